/*
 * Loads and saves the program's main settings and derives a few values from them. Load reads every
 * section through a SettingsReader, falling back to a default-constructed Options and bounding
 * numbers and text lengths. It then hands the Broadcast section to BroadcastOptions and returns
 * the reader's warnings. Save writes the same keys inside one IniFile::Batch, and the small
 * accessors at the end choose between automatic and stored values.
 */
#include "Options.h"

#include "SettingsReader.h"
#include "cat/CATFunctions.h"
#include "cat/Hamlib.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"

namespace {
constexpr int MaxText = 255;
constexpr int MaxRatio = 999; // the CW boxes take three digits
// The backup interval ceiling: one day in seconds, 86400.
constexpr int MaxInterval = 24 * 3600;

// Keys count from 1 while n counts from 0: n = 0 with "Text" gives Button1Text.
QString buttonKey(int n, const char* what) {
    return QString("Button%1%2").arg(n + 1).arg(what);
}
} // namespace

// Ten buttons: the fifth to ninth start empty and the tenth is $M.
std::array<ClusterButton, 10> Options::DefaultClusterButtons() {
    return {{{"&BYE", "BYE"},
             {"SH/DX", "SH/DX"},
             {"SH/U", "SH/U"},
             {"SH/WWV", "SH/WWV"},
             {},
             {},
             {},
             {},
             {},
             {"$M", "$M"}}};
}

QString Options::DefaultBackupDirectory() {
    return Platform::homeFolder() + "Backup/";
}

const QStringList& Options::StatisticsPages() {
    static const QStringList pages{"QSOs/QRB",         "QSO/h",
                                   "Points/h",         "Cumulative QSO/h",
                                   "Cumulative PTS/h", "Statistics by Azimuth",
                                   "QSO's by prefix",  "Worked UL Fields",
                                   "Worked UL-map"};
    return pages;
}

QStringList Options::Load(const IniFile& ini) {
    // d supplies each key's fallback, so a missing or rejected value keeps the built-in default.
    const Options d;
    SettingsReader r(ini);
    defaultUL = r.text("General", "DefaultUL", d.defaultUL, 2);
    loadDefaults = r.boolean("General", "LoadDefaults", d.loadDefaults);
    soundOnDupe = r.boolean("General", "SoundOnDupe", d.soundOnDupe);
    showDupeStatus = r.boolean("General", "ShowDupeStatus", d.showDupeStatus);
    colorSelectedInput = r.colour("General", "ColorSelectedInput", d.colorSelectedInput);
    bringToCallGlobaly = r.boolean("General", "BringToCallGlobaly", d.bringToCallGlobaly);
    edgeSize = r.integer("GeneralOptions", "EdgeSize", d.edgeSize, 0, 1000);

    dxClusters.clear();
    // These two are not Options fields with defaults: the count falls back to 0 and the stored
    // default to -1.
    const int count = r.integer("DXClusterList", "ClusterCount", 0, 0, 1000);
    const int stored = r.integer("DXCluster", "DefaultDXCluster", -1, INT_MIN, INT_MAX);
    // Blank entries are dropped; the default keeps pointing at the entry it named (none when
    // it named a blank one).
    defaultDXCluster = -1;
    for (int i = 1; i <= count; ++i) {
        const QString entry = r.text("DXClusterList", QString("Cluster%1").arg(i), {}, MaxText);
        if (entry.trimmed().isEmpty()) continue;
        // stored is zero-based against the one-based keys and is remapped to the compacted list.
        // With Cluster1 blank, Cluster2 filled and stored = 2, Cluster3 becomes index 1.
        if (i - 1 == stored) defaultDXCluster = int(dxClusters.size());
        dxClusters << entry.trimmed();
    }
    for (int n = 0; n < int(clusterButtons.size()); ++n) {
        // Each button falls back to d's slot at the same index.
        const ClusterButton& b = d.clusterButtons[n];
        clusterButtons[n].text = r.text("DXClusterButtons", buttonKey(n, "Text"), b.text, MaxText);
        clusterButtons[n].command =
            r.text("DXClusterButtons", buttonKey(n, "Command"), b.command, MaxText);
    }

    cwMacros.abbreviation = r.boolean("CW", "CWAbbreviation", d.cwMacros.abbreviation);
    cwMacros.addLeadingZero = r.boolean("CW", "AddLeadingZero", d.cwMacros.addLeadingZero);
    cwRatios.dashDot = r.integer("CW", "DashDotRatio", d.cwRatios.dashDot, 0, MaxRatio);
    cwRatios.pauseDashDot =
        r.integer("CW", "PauseBetweenDashDot", d.cwRatios.pauseDashDot, 0, MaxRatio);
    cwRatios.pauseChar =
        r.integer("CW", "PauseBetweenCharacters", d.cwRatios.pauseChar, 0, MaxRatio);
    cwRatios.pauseWords = r.integer("CW", "PauseBetweenWords", d.cwRatios.pauseWords, 0, MaxRatio);
    cwRatios.shortPause = r.integer("CW", "ShortPause", d.cwRatios.shortPause, 0, MaxRatio);
    // An empty box is shown as "~", which no message uses.
    const QString special = r.text("CW", "SpecialPauseCharacter", "^", 1);
    cwRatios.specialPause = special.isEmpty() ? QChar('~') : special[0];
    stopAutoCQ = r.boolean("CW", "StopAutoCQ", d.stopAutoCQ);

    autoMute = r.boolean("SSB", "AutoMute", d.autoMute);
    soundDevice = r.integer("SSB", "SoundDevice", d.soundDevice, 0, 255);
    messagesByOperator = r.boolean("SSB", "MessagesByOperator", d.messagesByOperator);

    clockShowTime = r.boolean("Clock", "ShowTime", d.clockShowTime);
    clockShowQSONumber = r.boolean("Clock", "ShowQSONumber", d.clockShowQSONumber);

    // keys() is indexed in step with statisticsVisible, so it must hold at least as many entries.
    for (int i = 0; i < int(statisticsVisible.size()); ++i)
        statisticsVisible[i] =
            r.boolean("Statistics", StatisticsOptions::keys()[i], d.statisticsVisible[i]);
    antennaAngle =
        r.integer("Statistics", "AntennaAngle", d.antennaAngle, StatisticsOptions::MinAntennaAngle,
                  StatisticsOptions::MaxAntennaAngle);

    oscillatorFreq =
        r.integer("CAT", "OscilatorFreq", d.oscillatorFreq, -MaxOscillatorFreq, MaxOscillatorFreq);
    const QStringList makers = CATFunctions::Manufacturers();
    manufacturer = r.text("CAT", "Manufacturer", d.manufacturer, MaxText,
                          [&](const QString& m) { return makers.contains(m); });
    modelType = r.text("CAT", "ModelType", d.modelType, MaxText, CATFunctions::IsModel);
    baudRate = r.text("CAT", "BaudRate", d.baudRate, MaxText, [](const QString& b) {
        bool ok = false;
        // Accepts brCustom or text that reads as a positive integer, such as 9600; 0 and
        // non-numbers are rejected.
        return b == "brCustom" || (b.toInt(&ok) > 0 && ok);
    });
    rigctldAddress = r.text("CAT", "RigctldAddress", d.rigctldAddress, MaxText);

    scaleColor = r.colour("BandMap", "ScaleColor", d.scaleColor);
    backGroundColor = r.colour("BandMap", "BackGroundColor", d.backGroundColor);
    markerColor = r.colour("BandMap", "MarkerColor", d.markerColor);
    newStationColor = r.colour("BandMap", "NewStationColor", d.newStationColor);
    dupeColor = r.colour("BandMap", "DupeColor", d.dupeColor);

    enableBackup = r.boolean("Backup", "EnableBackup", d.enableBackup);
    backupInterval = r.integer("Backup", "BackupInterval", d.backupInterval, 0, MaxInterval);
    backupDirectory = r.text("Backup", "BackupDirectory", d.backupDirectory, 4096);

    refreshInterval = r.integer("Network", "RefreshInterval", d.refreshInterval, 0, 7200);
    rotatorModel = r.text("Rotator", "Model", d.rotatorModel, MaxText, [](const QString& m) {
        // NONE stands for no rotator and passes alongside any model Hamlib can name.
        return m == "NONE" || Hamlib::RotatorModelNamed(m).has_value();
    });
    rotatorPort = r.text("Rotator", "Port", d.rotatorPort, MaxText);
    autoIP = r.boolean("Network", "AutoIP", d.autoIP);
    broadcast = r.text("Network", "Broadcast", d.broadcast, MaxText,
                       [](const QString& a) { return a.isEmpty() || IsIPv4Address(a); });
    autoNickname = r.boolean("Network", "AutoNickName", d.autoNickname);
    nickname = r.text("Network", "Nickname", d.nickname, MaxText);
    messageSound = r.boolean("Network", "MessageSound", d.messageSound);
    stationBroadcast.Load(r);
    return r.warnings();
}

void Options::Save(IniFile& ini) const {
    // The batch lives to the end of Save and so spans every write below.
    IniFile::Batch batch(ini);
    ini.writeString("General", "DefaultUL", defaultUL);
    ini.writeBool("General", "LoadDefaults", loadDefaults);
    ini.writeBool("General", "SoundOnDupe", soundOnDupe);
    ini.writeBool("General", "ShowDupeStatus", showDupeStatus);
    // Colours are written as decimal text through QString::number.
    ini.writeString("General", "ColorSelectedInput", QString::number(colorSelectedInput));
    ini.writeBool("General", "BringToCallGlobaly", bringToCallGlobaly);

    // Erased first, so that deleted entries leave no keys behind.
    ini.eraseSection("DXClusterList");
    // The count goes first, then Cluster1..ClusterN, matching the loop Load reads them with.
    ini.writeInteger("DXClusterList", "ClusterCount", int(dxClusters.size()));
    for (int i = 0; i < dxClusters.size(); ++i)
        ini.writeString("DXClusterList", QString("Cluster%1").arg(i + 1), dxClusters[i]);
    // Written even when -1, so a list without a default reads back the same.
    ini.writeInteger("DXCluster", "DefaultDXCluster", defaultDXCluster);
    for (int n = 0; n < int(clusterButtons.size()); ++n) {
        ini.writeString("DXClusterButtons", buttonKey(n, "Text"), clusterButtons[n].text);
        ini.writeString("DXClusterButtons", buttonKey(n, "Command"), clusterButtons[n].command);
    }

    ini.writeBool("CW", "CWAbbreviation", cwMacros.abbreviation);
    ini.writeBool("CW", "AddLeadingZero", cwMacros.addLeadingZero);
    ini.writeInteger("CW", "DashDotRatio", cwRatios.dashDot);
    ini.writeInteger("CW", "PauseBetweenDashDot", cwRatios.pauseDashDot);
    ini.writeInteger("CW", "PauseBetweenCharacters", cwRatios.pauseChar);
    ini.writeInteger("CW", "PauseBetweenWords", cwRatios.pauseWords);
    ini.writeInteger("CW", "ShortPause", cwRatios.shortPause);
    ini.writeString("CW", "SpecialPauseCharacter",
                    cwRatios.specialPause.isNull() ? QString("~") : QString(cwRatios.specialPause));
    ini.writeBool("CW", "StopAutoCQ", stopAutoCQ);

    ini.writeBool("SSB", "AutoMute", autoMute);
    ini.writeInteger("SSB", "SoundDevice", soundDevice);
    ini.writeBool("SSB", "MessagesByOperator", messagesByOperator);

    ini.writeBool("Clock", "ShowTime", clockShowTime);
    ini.writeBool("Clock", "ShowQSONumber", clockShowQSONumber);

    for (int i = 0; i < int(statisticsVisible.size()); ++i)
        ini.writeBool("Statistics", StatisticsOptions::keys()[i], statisticsVisible[i]);
    ini.writeInteger("Statistics", "AntennaAngle", antennaAngle);

    ini.writeInteger("CAT", "OscilatorFreq", oscillatorFreq);
    ini.writeString("CAT", "Manufacturer", manufacturer);
    ini.writeString("CAT", "ModelType", modelType);
    // An empty rate is saved as brCustom, which Load's check accepts.
    ini.writeString("CAT", "BaudRate", baudRate.isEmpty() ? QString("brCustom") : baudRate);
    ini.writeString("CAT", "RigctldAddress", rigctldAddress);

    ini.writeString("BandMap", "ScaleColor", QString::number(scaleColor));
    ini.writeString("BandMap", "BackGroundColor", QString::number(backGroundColor));
    ini.writeString("BandMap", "MarkerColor", QString::number(markerColor));
    ini.writeString("BandMap", "NewStationColor", QString::number(newStationColor));
    ini.writeString("BandMap", "DupeColor", QString::number(dupeColor));

    ini.writeBool("Backup", "EnableBackup", enableBackup);
    ini.writeInteger("Backup", "BackupInterval", backupInterval);
    ini.writeString("Backup", "BackupDirectory", backupDirectory);

    ini.writeInteger("Network", "RefreshInterval", refreshInterval);
    ini.writeBool("Network", "AutoIP", autoIP);
    ini.writeString("Network", "Broadcast", broadcast);
    ini.writeBool("Network", "AutoNickName", autoNickname);
    ini.writeString("Network", "Nickname", nickname);
    ini.writeBool("Network", "MessageSound", messageSound);
    // After the sections other programs of the field know, in their order.
    ini.writeString("Rotator", "Model", rotatorModel);
    ini.writeString("Rotator", "Port", rotatorPort);
    stationBroadcast.Save(ini);
}

QString Options::chatBroadcast(const QString& local) const {
    // With autoIP on, a non-empty local address wins; an empty one falls back to the stored
    // broadcast address.
    return autoIP && !local.isEmpty() ? local : broadcast;
}

QString Options::chatNickname(const QString& band) const {
    // The same rule for the nickname: the band name is used only when autoNickname is on and the
    // name is non-empty.
    return autoNickname && !band.isEmpty() ? band : nickname;
}

QString Options::defaultCluster() const {
    // -1 or any index past the list gives an empty string.
    return defaultDXCluster >= 0 && defaultDXCluster < dxClusters.size()
               ? dxClusters[defaultDXCluster]
               : QString();
}

int Options::catBaud() const {
    // A stored rate the model does not list is replaced by the model's default before conversion;
    // toInt gives 0 for text that is not a number.
    const QString rate = CATFunctions::BaudRates(modelType).contains(baudRate)
                             ? baudRate
                             : CATFunctions::DefaultBaudRate(modelType);
    return rate.toInt();
}

int Options::backupTimerMs() const {
    // Zero when backup is off or the interval is 0, otherwise milliseconds: 300 s gives 300000.
    return enableBackup && backupInterval > 0 ? backupInterval * 1000 : 0;
}

QString SelectedStationText(const QString& manufacturer, const QString& model,
                            const QString& baudRate) {
    QString s = "Selected station: " + manufacturer;
    // Parts are added only when present: ("Maker", "", "9600") gives "Selected station: Maker @
    // 9600 bps".
    if (!model.isEmpty()) s += " " + model;
    if (!baudRate.isEmpty()) s += " @ " + baudRate + " bps";
    return s;
}

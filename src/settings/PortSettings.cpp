/*
 * Reads and writes the port and keyer status settings, and turns stored port values into the names
 * of the machine's serial ports. Load passes every key through SettingsReader, so a missing key
 * gives the default and a damaged one gives the default plus a line in the returned list; Save
 * writes the same keys back. The CW COM port and the CAT port may each be held as an index into
 * systemPorts or as a port's own name; PortName resolves both forms, and cwPortName, catPortName,
 * shared and unknownPorts all build on it.
 */
#include "PortSettings.h"

#include "SettingsReader.h"
#include "core/Rounding.h"
#include "platform/IniFile.h"

namespace {
constexpr char Section[] = "_PortSetup";
} // namespace

QStringList PortSettings::Load(const IniFile& ini) {
    const PortSettings d;
    SettingsReader r(ini);
    // The range None..Lpt is 0..2; any other number gives the default None and a warning.
    cwPort = r.integer(Section, "CWPort", d.cwPort, None, Lpt);
    // A name, or the index an older file holds.
    const auto nameOrIndex = [](const QString& v) {
        bool isIndex = false;
        const int index = v.trimmed().toInt(&isIndex);
        // An integer from -1 to 255 passes as an index; any other text passes when it is not
        // blank, so "COM3" or "/dev/ttyS1" is taken as a name.
        return isIndex ? index >= -1 && index <= 255 : !v.trimmed().isEmpty();
    };
    const QString cw =
        r.text(Section, "CWComPort", QString::number(d.cwComPort), 255, nameOrIndex).trimmed();
    bool isIndex = false;
    const int index = cw.toInt(&isIndex);
    // Example: "2" gives cwComPort 2 and no name; "COM3" gives cwComPort -1 and the name "COM3",
    // which cwPortName then uses in place of the index.
    cwComPort = isIndex ? index : -1;
    cwComPortName = isIndex ? QString() : cw;
    cwLptPort = r.integer(Section, "CWLPTPort", d.cwLptPort, 0, 2);
    pttDelay = r.integer(Section, "PTTDelay", d.pttDelay, 0, 10000);
    speakerFreq = r.integer(Section, "SpeakerFreq", d.speakerFreq, 1, 20000);
    rigConnected = r.boolean(Section, "RigConnected", d.rigConnected);
    catPort = r.text(Section, "CATPort", d.catPort, 255).trimmed();
    // A blank value falls back to "-1", which PortName resolves to no port.
    if (catPort.isEmpty()) catPort = d.catPort;
    return r.warnings();
}

void PortSettings::Save(IniFile& ini) const {
    IniFile::Batch batch(ini);
    ini.writeInteger(Section, "CWPort", cwPort);
    // A name, when one is held, is written in place of the index, so the next Load reads it back
    // as a name.
    if (cwComPortName.isEmpty())
        ini.writeInteger(Section, "CWComPort", cwComPort);
    else
        ini.writeString(Section, "CWComPort", cwComPortName);
    ini.writeInteger(Section, "CWLPTPort", cwLptPort);
    ini.writeInteger(Section, "PTTDelay", pttDelay);
    ini.writeInteger(Section, "SpeakerFreq", speakerFreq);
    ini.writeBool(Section, "RigConnected", rigConnected);
    ini.writeString(Section, "CATPort", catPort);
}

int PortSettings::LptAddress(int index) {
    // Index 1 gives 0x278; 0, 2 and any other value give 0x378.
    return index == 1 ? 0x278 : 0x378;
}

QString PortSettings::PortName(const QString& indexOrName, const QStringList& systemPorts) {
    bool isIndex = false;
    const int index = indexOrName.toInt(&isIndex);
    // An index outside the list, such as "-1", or "5" with three ports, gives an empty name.
    if (!isIndex) return indexOrName.trimmed();
    return index >= 0 && index < systemPorts.size() ? systemPorts[index] : QString();
}

QString PortSettings::cwPortName(const QStringList& systemPorts) const {
    if (cwPort != Com) return {};
    return cwComPortName.isEmpty() ? PortName(QString::number(cwComPort), systemPorts)
                                   : cwComPortName;
}

QString PortSettings::catPortName(const QStringList& systemPorts) const {
    return rigConnected ? PortName(catPort, systemPorts) : QString();
}

bool PortSettings::shared(const QStringList& systemPorts) const {
    const QString cw = cwPortName(systemPorts);
    // Both sides are resolved against the same list, so CAT as index "0" and CW named as
    // systemPorts[0] count as shared. The CAT side is resolved whether or not rigConnected is set.
    return !cw.isEmpty() && cw == PortName(catPort, systemPorts);
}

int PortSettings::SpeakerDivisor(int hz) {
    // Example: 800 Hz gives 1193180 / 800 = 1491.475, rounded to 1491; zero or a negative
    // frequency gives 0.
    return hz > 0 ? int(RoundHalfEven(1193180.0 / hz)) : 0;
}

QStringList PortSettings::unknownPorts(const QStringList& systemPorts) const {
    QStringList warnings;
    const auto check = [&](bool used, const char* key, const QString& value) {
        bool isIndex = false;
        const int index = value.toInt(&isIndex);
        // Only an index at or past the end of the list warns. "-1" and names never warn, and
        // neither does cwComPort while a name is held, as it is -1 then.
        if (used && isIndex && index >= 0 && index >= systemPorts.size())
            warnings << QString("Settings: [%1] %2=%3 names no serial port of this computer")
                            .arg(Section, key, value);
    };
    check(rigConnected, "CATPort", catPort);
    check(cwPort == Com, "CWComPort", QString::number(cwComPort));
    return warnings;
}

QStringList KeyerStatusSettings::Load(const IniFile& ini) {
    const KeyerStatusSettings d;
    SettingsReader r(ini);
    // The pause is taken from 0 to 600000 ms, and the speed below from 5 to 70 WPM.
    autoRepeatPause = r.integer("KeyerStatus", "AutoRepeatPause", d.autoRepeatPause, 0, 600000);
    autoRepeat = r.boolean("KeyerStatus", "AutoRepeat", d.autoRepeat);
    ssbMonitor = r.boolean("KeyerStatus", "SSBMonitor", d.ssbMonitor);
    cwMonitor = r.boolean("KeyerStatus", "CWMonitor", d.cwMonitor);
    cwSpeed = r.integer("KeyerStatus", "CWSpeed", d.cwSpeed, 5, 70);
    return r.warnings();
}

void KeyerStatusSettings::Save(IniFile& ini) const {
    IniFile::Batch batch(ini);
    ini.writeInteger("KeyerStatus", "AutoRepeatPause", autoRepeatPause);
    ini.writeBool("KeyerStatus", "AutoRepeat", autoRepeat);
    ini.writeBool("KeyerStatus", "SSBMonitor", ssbMonitor);
    ini.writeBool("KeyerStatus", "CWMonitor", cwMonitor);
    ini.writeInteger("KeyerStatus", "CWSpeed", cwSpeed);
}

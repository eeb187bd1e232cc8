// The settings file as other programs and older files spell it: every key, section and
// default written out by hand, so that a key misspelt alike in reading and writing, or a
// default changed in the code, shows.
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "settings/Options.h"
#include "settings/PortSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// One line of a settings file, with its section, key and value all kept as raw text, so that the
// tables below spell each one just as a file would.
struct Key {
    const char *section, *key, *value;
};

// Builds ini text from the keys in their given order, opening a [section] header whenever a key's
// section differs from the one before it. The keys of one section must stand together, or that
// section is opened twice. Lines end in CR LF.
QByteArray FileOf(const std::vector<Key>& keys) {
    QByteArray text;
    QByteArray section;
    for (const Key& k : keys) {
        if (section != k.section) {
            section = k.section;
            text += "[" + section + "]\r\n";
        }
        // An empty value still writes the key followed by an equals sign with nothing after it, as
        // the blank button entries need.
        text += QByteArray(k.key) + "=" + k.value + "\r\n";
    }
    return text;
}

// Every option key, each away from its default.
const std::vector<Key> EveryKey = {
    {"General", "DefaultUL", "JO"},
    {"General", "LoadDefaults", "0"},
    {"General", "SoundOnDupe", "0"},
    {"General", "ShowDupeStatus", "0"},
    {"General", "ColorSelectedInput", "1193046"},
    {"General", "BringToCallGlobaly", "1"},
    {"DXClusterList", "ClusterCount", "2"},
    {"DXClusterList", "Cluster1", "dxc.example.org:7300"},
    {"DXClusterList", "Cluster2", "s50clx"},
    {"DXCluster", "DefaultDXCluster", "1"},
    {"DXClusterButtons", "Button1Text", "&BYE"},
    {"DXClusterButtons", "Button1Command", "BYE"},
    {"DXClusterButtons", "Button2Text", "SH/DX"},
    {"DXClusterButtons", "Button2Command", "SH/DX"},
    {"DXClusterButtons", "Button3Text", "SH/U"},
    {"DXClusterButtons", "Button3Command", "SH/U"},
    {"DXClusterButtons", "Button4Text", "SH/WWV"},
    {"DXClusterButtons", "Button4Command", "SH/WWV"},
    {"DXClusterButtons", "Button5Text", "SH/MYDX"},
    {"DXClusterButtons", "Button5Command", "sh/mydx"},
    {"DXClusterButtons", "Button6Text", ""},
    {"DXClusterButtons", "Button6Command", ""},
    {"DXClusterButtons", "Button7Text", ""},
    {"DXClusterButtons", "Button7Command", ""},
    {"DXClusterButtons", "Button8Text", ""},
    {"DXClusterButtons", "Button8Command", ""},
    {"DXClusterButtons", "Button9Text", ""},
    {"DXClusterButtons", "Button9Command", ""},
    {"DXClusterButtons", "Button10Text", "$M"},
    {"DXClusterButtons", "Button10Command", "$M"},
    {"CW", "CWAbbreviation", "0"},
    {"CW", "AddLeadingZero", "0"},
    {"CW", "DashDotRatio", "33"},
    {"CW", "PauseBetweenDashDot", "11"},
    {"CW", "PauseBetweenCharacters", "31"},
    {"CW", "PauseBetweenWords", "51"},
    {"CW", "ShortPause", "46"},
    {"CW", "SpecialPauseCharacter", "#"},
    {"SSB", "AutoMute", "0"},
    {"SSB", "SoundDevice", "2"},
    {"SSB", "MessagesByOperator", "1"},
    {"Clock", "ShowTime", "0"},
    {"Clock", "ShowQSONumber", "0"},
    {"Statistics", "VisibleQSOsQRB", "0"},
    {"Statistics", "VisibleQSOh", "1"},
    {"Statistics", "VisiblePointsh", "0"},
    {"Statistics", "VisibleCumulateiveQSOh", "1"},
    {"Statistics", "VisibleCumulativePTSh", "0"},
    {"Statistics", "StatisticsByAzimuth", "1"},
    {"Statistics", "QSOsByPrefix", "0"},
    {"Statistics", "WorkedULFIelds", "1"},
    {"Statistics", "WorkedULmap", "0"},
    {"Statistics", "AntennaAngle", "45"},
    {"CAT", "OscilatorFreq", "116000"},
    {"CAT", "Manufacturer", "ICOM"},
    {"CAT", "ModelType", "IC-275"},
    {"CAT", "BaudRate", "9600"},
    {"BandMap", "ScaleColor", "1"},
    {"BandMap", "BackGroundColor", "2"},
    {"BandMap", "MarkerColor", "3"},
    {"BandMap", "NewStationColor", "4"},
    {"BandMap", "DupeColor", "5"},
    {"Backup", "EnableBackup", "1"},
    {"Backup", "BackupInterval", "0"},
    {"Backup", "BackupDirectory", "/tmp/backup"},
    {"Network", "RefreshInterval", "10"},
    {"_PortSetup", "CWPort", "2"},
    {"_PortSetup", "CWComPort", "3"},
    {"_PortSetup", "CWLPTPort", "1"},
    {"_PortSetup", "PTTDelay", "150"},
    {"_PortSetup", "SpeakerFreq", "650"},
    {"_PortSetup", "RigConnected", "1"},
    {"_PortSetup", "CATPort", "1"},
    {"KeyerStatus", "AutoRepeatPause", "2500"},
    {"KeyerStatus", "AutoRepeat", "1"},
    {"KeyerStatus", "SSBMonitor", "1"},
    {"KeyerStatus", "CWMonitor", "1"},
    {"KeyerStatus", "CWSpeed", "28"},
};

// The defaults of every key, as an empty file gives them.
const std::vector<Key> Defaults = {
    {"General", "DefaultUL", "JN"},
    {"General", "LoadDefaults", "1"},
    {"General", "SoundOnDupe", "1"},
    {"General", "ShowDupeStatus", "1"},
    {"General", "ColorSelectedInput", "8454016"},
    {"General", "BringToCallGlobaly", "0"},
    {"DXClusterList", "ClusterCount", "0"},
    {"DXCluster", "DefaultDXCluster", "-1"},
    {"DXClusterButtons", "Button1Text", "&BYE"},
    {"DXClusterButtons", "Button1Command", "BYE"},
    {"DXClusterButtons", "Button2Text", "SH/DX"},
    {"DXClusterButtons", "Button2Command", "SH/DX"},
    {"DXClusterButtons", "Button3Text", "SH/U"},
    {"DXClusterButtons", "Button3Command", "SH/U"},
    {"DXClusterButtons", "Button4Text", "SH/WWV"},
    {"DXClusterButtons", "Button4Command", "SH/WWV"},
    {"DXClusterButtons", "Button5Text", ""},
    {"DXClusterButtons", "Button5Command", ""},
    {"DXClusterButtons", "Button9Text", ""},
    {"DXClusterButtons", "Button9Command", ""},
    {"DXClusterButtons", "Button10Text", "$M"},
    {"DXClusterButtons", "Button10Command", "$M"},
    {"CW", "CWAbbreviation", "1"},
    {"CW", "AddLeadingZero", "1"},
    {"CW", "DashDotRatio", "30"},
    {"CW", "PauseBetweenDashDot", "10"},
    {"CW", "PauseBetweenCharacters", "30"},
    {"CW", "PauseBetweenWords", "50"},
    {"CW", "ShortPause", "45"},
    {"CW", "SpecialPauseCharacter", "^"},
    {"SSB", "AutoMute", "1"},
    {"SSB", "SoundDevice", "0"},
    {"SSB", "MessagesByOperator", "0"},
    {"Clock", "ShowTime", "1"},
    {"Clock", "ShowQSONumber", "1"},
    {"Statistics", "VisibleQSOsQRB", "1"},
    {"Statistics", "VisibleQSOh", "1"},
    {"Statistics", "VisiblePointsh", "1"},
    {"Statistics", "VisibleCumulateiveQSOh", "1"},
    {"Statistics", "VisibleCumulativePTSh", "1"},
    {"Statistics", "StatisticsByAzimuth", "1"},
    {"Statistics", "QSOsByPrefix", "1"},
    {"Statistics", "WorkedULFIelds", "1"},
    {"Statistics", "WorkedULmap", "1"},
    {"Statistics", "AntennaAngle", "30"},
    {"CAT", "OscilatorFreq", "0"},
    {"CAT", "Manufacturer", "NONE"},
    {"CAT", "ModelType", "NONE"},
    {"CAT", "BaudRate", "1200"},
    {"BandMap", "ScaleColor", "16777088"},
    {"BandMap", "BackGroundColor", "0"},     // black
    {"BandMap", "MarkerColor", "16711680"},  // blue
    {"BandMap", "NewStationColor", "65280"}, // lime
    {"BandMap", "DupeColor", "255"},         // red
    {"Backup", "EnableBackup", "0"},
    {"Backup", "BackupInterval", "60"},
    {"Network", "RefreshInterval", "6"},
    {"_PortSetup", "CWPort", "0"},
    {"_PortSetup", "CWComPort", "0"},
    {"_PortSetup", "CWLPTPort", "0"},
    {"_PortSetup", "PTTDelay", "200"},
    {"_PortSetup", "SpeakerFreq", "800"},
    {"_PortSetup", "RigConnected", "0"},
    {"_PortSetup", "CATPort", "-1"},
    {"KeyerStatus", "AutoRepeatPause", "3000"},
    {"KeyerStatus", "AutoRepeat", "0"},
    {"KeyerStatus", "SSBMonitor", "0"},
    {"KeyerStatus", "CWMonitor", "0"},
    {"KeyerStatus", "CWSpeed", "20"},
};

// Writes all three settings groups into one IniFile, so that every key can be checked in a single
// place.
void SaveAll(IniFile& ini, const Options& o, const PortSettings& p, const KeyerStatusSettings& k) {
    o.Save(ini);
    p.Save(ini);
    k.Save(ini);
}
} // namespace

// Reads a file holding every key, checks that each value lands in its field, then saves to an
// empty file and expects every key back under the same section and spelling, with the same text.
TEST(OptionKeys, AFileWrittenKeyByKeyReadsAndIsWrittenBackTheSame) {
    const IniFile file = IniFile::fromBytes(FileOf(EveryKey));
    Options o;
    PortSettings p;
    KeyerStatusSettings k;
    // An empty result means no value drew a warning.
    EXPECT_TRUE(o.Load(file).isEmpty());
    EXPECT_TRUE(p.Load(file).isEmpty());
    EXPECT_TRUE(k.Load(file).isEmpty());

    EXPECT_EQ(o.defaultUL, "JO");
    EXPECT_FALSE(o.loadDefaults);
    EXPECT_FALSE(o.soundOnDupe);
    EXPECT_FALSE(o.showDupeStatus);
    // The value 1193046 in the file is 0x123456, read as an unsigned colour.
    EXPECT_EQ(o.colorSelectedInput, 0x123456u);
    EXPECT_TRUE(o.bringToCallGlobaly);
    // ClusterCount 2 makes Cluster1 and Cluster2 be read, in that order.
    EXPECT_EQ(o.dxClusters, (QStringList{"dxc.example.org:7300", "s50clx"}));
    // DefaultDXCluster counts from zero, so 1 picks the second entry, s50clx.
    EXPECT_EQ(o.defaultCluster(), "s50clx");
    // clusterButtons counts from zero, so index 4 holds Button5 and index 9 holds Button10.
    EXPECT_EQ(o.clusterButtons[4], (ClusterButton{"SH/MYDX", "sh/mydx"}));
    EXPECT_EQ(o.clusterButtons[9], (ClusterButton{"$M", "$M"}));
    EXPECT_FALSE(o.cwMacros.abbreviation);
    EXPECT_FALSE(o.cwMacros.addLeadingZero);
    // The five CW ratios differ from each other and from their defaults, so a value read into the
    // wrong field shows.
    EXPECT_EQ(o.cwRatios.dashDot, 33);
    EXPECT_EQ(o.cwRatios.pauseDashDot, 11);
    EXPECT_EQ(o.cwRatios.pauseChar, 31);
    EXPECT_EQ(o.cwRatios.pauseWords, 51);
    EXPECT_EQ(o.cwRatios.shortPause, 46);
    // SpecialPauseCharacter is kept as a single char.
    EXPECT_EQ(o.cwRatios.specialPause, '#');
    EXPECT_FALSE(o.autoMute);
    EXPECT_EQ(o.soundDevice, 2);
    EXPECT_TRUE(o.messagesByOperator);
    EXPECT_FALSE(o.clockShowTime);
    EXPECT_FALSE(o.clockShowQSONumber);
    // The nine Statistics flags, from VisibleQSOsQRB to WorkedULmap, fill the array in file order;
    // their alternating values catch two neighbours swapped.
    EXPECT_EQ(o.statistics().visible,
              (std::array<bool, 9>{false, true, false, true, false, true, false, true, false}));
    EXPECT_EQ(o.statistics().antennaAngle, 45);
    EXPECT_EQ(o.oscillatorFreq, 116000);
    EXPECT_EQ(o.manufacturer, "ICOM");
    EXPECT_EQ(o.modelType, "IC-275");
    EXPECT_EQ(o.baudRate, "9600");
    EXPECT_EQ(o.scaleColor, 1u);
    EXPECT_EQ(o.backGroundColor, 2u);
    EXPECT_EQ(o.markerColor, 3u);
    EXPECT_EQ(o.newStationColor, 4u);
    EXPECT_EQ(o.dupeColor, 5u);
    EXPECT_TRUE(o.enableBackup);
    EXPECT_EQ(o.backupInterval, 0);
    EXPECT_EQ(o.backupDirectory, "/tmp/backup");
    EXPECT_EQ(o.refreshInterval, 10);
    // CWPort 2 reads as PortSettings::Lpt.
    EXPECT_EQ(p.cwPort, PortSettings::Lpt);
    EXPECT_EQ(p.cwComPort, 3);
    EXPECT_EQ(p.cwLptPort, 1);
    EXPECT_EQ(p.pttDelay, 150);
    EXPECT_EQ(p.speakerFreq, 650);
    EXPECT_TRUE(p.rigConnected);
    // CATPort 1 is an index into the list given here, so the second port is chosen.
    EXPECT_EQ(p.catPortName({"/dev/ttyS0", "/dev/ttyS1"}), "/dev/ttyS1");
    // KeyerStatusSettings is compared whole; its values follow the KeyerStatus keys in file order.
    EXPECT_EQ(k, (KeyerStatusSettings{2500, true, true, true, 28}));

    // Written back, each key holds what the file held, under the same spelling.
    IniFile back = IniFile::fromBytes({});
    // Saving into an empty file means that each key checked below can only have come from Save.
    SaveAll(back, o, p, k);
    for (const Key& key : EveryKey) {
        // Whether the key exists is checked apart from its text, because an empty value such as
        // Button6Text reads the same whether it was written or is missing.
        EXPECT_TRUE(back.valueExists(key.section, key.key)) << key.section << " " << key.key;
        EXPECT_EQ(back.readString(key.section, key.key), key.value)
            << key.section << " " << key.key;
    }
}

// Loads an empty file, saves the result, and compares each written key with its entry in Defaults.
TEST(OptionKeys, AnEmptyFileGivesTheDefaultOfEveryKey) {
    const IniFile empty = IniFile::fromBytes({});
    Options o;
    PortSettings p;
    KeyerStatusSettings k;
    // Missing keys take their defaults without any warning.
    EXPECT_TRUE(o.Load(empty).isEmpty());
    EXPECT_TRUE(p.Load(empty).isEmpty());
    EXPECT_TRUE(k.Load(empty).isEmpty());
    IniFile written = IniFile::fromBytes({});
    SaveAll(written, o, p, k);
    // Defaults leaves out Button6 to Button8 and BackupDirectory, so none of these are checked in
    // this loop; the directory depends on the home folder and is checked below.
    for (const Key& key : Defaults) {
        EXPECT_TRUE(written.valueExists(key.section, key.key)) << key.section << " " << key.key;
        EXPECT_EQ(written.readString(key.section, key.key), key.value)
            << key.section << " " << key.key;
    }
    // With ClusterCount 0, no ClusterN keys are written at all.
    EXPECT_TRUE(written.keys("DXClusterList") == QStringList{"ClusterCount"});
    // The backup folder of the original's "C:\" is the home folder's own.
    EXPECT_EQ(written.readString("Backup", "BackupDirectory"), Platform::homeFolder() + "Backup/");
    // DefaultDXCluster -1 selects no cluster, which gives an empty name.
    EXPECT_EQ(o.defaultCluster(), "");
    // The timer is 0 here while BackupInterval is 60 and EnableBackup is 0.
    EXPECT_EQ(o.backupTimerMs(), 0);
}

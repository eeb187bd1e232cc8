#include "settings/Options.h"
#include "platform/IniFile.h"
#include "settings/PortSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Every option away from its default, so that a key that is not written or not read shows.
Options Changed() {
    Options o;
    o.defaultUL = "JO";
    o.loadDefaults = false;
    o.soundOnDupe = false;
    o.showDupeStatus = false;
    o.colorSelectedInput = 0x123456;
    o.bringToCallGlobaly = true;
    o.dxClusters = {"dxc.example.org:7300", "s50clx"};
    o.defaultDXCluster = 1;
    o.clusterButtons[4] = {"SH/MYDX", "sh/mydx"};
    o.clusterButtons[0] = {"", ""};
    o.cwMacros = {false, false};
    o.cwRatios = {33, 11, 31, 51, 46, '#'};
    o.stopAutoCQ = false;
    o.autoMute = false;
    o.soundDevice = 2;
    o.messagesByOperator = true;
    o.clockShowTime = false;
    o.clockShowQSONumber = false;
    o.statisticsVisible[3] = false;
    o.statisticsVisible[8] = false;
    o.antennaAngle = 45;
    o.oscillatorFreq = 116000;
    o.manufacturer = "ICOM";
    o.modelType = "IC-275";
    o.baudRate = "9600";
    o.rigctldAddress = "shack-pi:4532";
    o.rotatorModel = "Hamlib NET rotctl";
    o.rotatorPort = "shack-pi:4533";
    o.scaleColor = 1;
    o.backGroundColor = 2;
    o.markerColor = 3;
    o.newStationColor = 4;
    o.dupeColor = 5;
    o.enableBackup = true;
    o.backupInterval = 0;
    o.backupDirectory = "/tmp/backup";
    o.refreshInterval = 10;
    o.autoIP = false;
    o.broadcast = "10.1.2.255";
    o.autoNickname = false;
    o.nickname = "Janez";
    o.messageSound = false;
    return o;
}
} // namespace

TEST(Options, AnEmptyFileGivesEveryDefault) {
    const IniFile ini = IniFile::fromBytes({});
    Options o;
    o.defaultUL = "XX";
    EXPECT_TRUE(o.Load(ini).isEmpty());
    EXPECT_EQ(o, Options{});
    EXPECT_EQ(o.defaultUL, "JN");
    EXPECT_EQ(o.colorSelectedInput, 8454016u);
    EXPECT_EQ(o.defaultDXCluster, -1);
    EXPECT_EQ(o.defaultCluster(), "");
    EXPECT_EQ(o.clusterButtons[0], (ClusterButton{"&BYE", "BYE"}));
    EXPECT_EQ(o.clusterButtons[9], (ClusterButton{"$M", "$M"}));
    EXPECT_EQ(o.cwRatios.specialPause, '^');
    EXPECT_EQ(o.scaleColor, 16777088u);
    EXPECT_EQ(o.backupTimerMs(), 0);

    PortSettings p;
    p.cwPort = 2;
    EXPECT_TRUE(p.Load(ini).isEmpty());
    EXPECT_EQ(p, PortSettings{});
    KeyerStatusSettings k;
    EXPECT_TRUE(k.Load(ini).isEmpty());
    EXPECT_EQ(k, KeyerStatusSettings{});
}

TEST(Options, SaveAndLoadGiveTheSameSettings) {
    QTemporaryDir dir;
    const Options o = Changed();
    PortSettings p;
    p.cwPort = PortSettings::Lpt;
    p.cwComPort = 3;
    p.cwLptPort = 1;
    p.pttDelay = 150;
    p.speakerFreq = 650;
    p.rigConnected = true;
    p.catPort = "/dev/pts/7";
    const KeyerStatusSettings k{2500, true, true, true, 28};
    {
        IniFile ini(dir.filePath("Ostrelog.ini"));
        o.Save(ini);
        p.Save(ini);
        k.Save(ini);
    }
    IniFile ini(dir.filePath("Ostrelog.ini"));
    Options o2;
    PortSettings p2;
    KeyerStatusSettings k2;
    EXPECT_TRUE(o2.Load(ini).isEmpty());
    EXPECT_TRUE(p2.Load(ini).isEmpty());
    EXPECT_TRUE(k2.Load(ini).isEmpty());
    EXPECT_EQ(o2, o);
    EXPECT_EQ(p2, p);
    EXPECT_EQ(k2, k);
    // Sections in their fixed order; booleans as 1 and 0, colours in decimal.
    const QStringList sections = ini.sections();
    EXPECT_EQ(sections.mid(0, 11),
              (QStringList{"General", "DXClusterList", "DXCluster", "DXClusterButtons", "CW", "SSB",
                           "Clock", "Statistics", "CAT", "BandMap", "Backup"}));
    EXPECT_EQ(ini.readString("General", "LoadDefaults"), "0");
    EXPECT_EQ(ini.readString("General", "ColorSelectedInput"), "1193046");
    EXPECT_EQ(ini.readString("Statistics", "VisibleCumulateiveQSOh"), "0");
}

TEST(Options, DeletedClusterEntriesLeaveNoKeys) {
    IniFile ini = IniFile::fromBytes({});
    Options o;
    o.dxClusters = {"a:23", "b:23", "c:23"};
    o.Save(ini);
    o.dxClusters.removeAt(1);
    o.Save(ini);
    EXPECT_EQ(ini.keys("DXClusterList"), (QStringList{"ClusterCount", "Cluster1", "Cluster2"}));
    Options back;
    back.Load(ini);
    EXPECT_EQ(back.dxClusters, (QStringList{"a:23", "c:23"}));
}

TEST(Options, DefaultClusterOutsideTheListIsNone) {
    const struct {
        int count, stored, expected;
    } cases[] = {{2, 2, -1}, {2, 1, 1}, {2, 0, 0}, {0, 0, -1}, {3, -5, -1}};
    for (const auto& c : cases) {
        IniFile ini = IniFile::fromBytes({});
        ini.writeInteger("DXClusterList", "ClusterCount", c.count);
        for (int i = 1; i <= c.count; ++i)
            ini.writeString("DXClusterList", QString("Cluster%1").arg(i), QString("h%1").arg(i));
        ini.writeInteger("DXCluster", "DefaultDXCluster", c.stored);
        Options o;
        o.Load(ini);
        EXPECT_EQ(o.defaultDXCluster, c.expected) << c.count << " " << c.stored;
    }
}

// A hand-edited or damaged file opens with the defaults of the damaged keys and says which.
TEST(Options, GarbageValuesGiveDefaultsAndAWarning) {
    const QString longText(5000, 'x');
    const struct {
        const char *section, *key;
        QString value;
    } cases[] = {
        {"Backup", "BackupInterval", "-5"},
        {"Backup", "BackupInterval", "sixty"},
        {"Network", "RefreshInterval", "-1"},
        {"CW", "DashDotRatio", "abc"},
        {"CW", "ShortPause", "-3"},
        {"CW", "SpecialPauseCharacter", "^^"},
        {"General", "DefaultUL", "JNX"},
        {"General", "ColorSelectedInput", "green"},
        {"General", "SoundOnDupe", "yes"},
        {"CAT", "ModelType", "IC-9999"},
        {"CAT", "Manufacturer", "ACME"},
        {"CAT", "BaudRate", "fast"},
        {"Rotator", "Model", "ACME Twister"},
        {"Statistics", "AntennaAngle", "1000"},
        {"DXClusterList", "ClusterCount", "-2"},
        {"DXClusterButtons", "Button1Text", longText},
        {"SSB", "SoundDevice", "9999999999"},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::fromBytes({});
        ini.writeString(c.section, c.key, c.value);
        Options o;
        const QStringList warnings = o.Load(ini);
        EXPECT_EQ(o, Options{}) << c.section << " " << c.key;
        ASSERT_EQ(warnings.size(), 1) << c.section << " " << c.key;
        EXPECT_TRUE(warnings[0].contains(c.key)) << warnings[0].toStdString();
        EXPECT_LT(warnings[0].size(), 200);
    }
    const struct {
        const char* key;
        QString value;
    } ports[] = {{"CWPort", "7"},        {"PTTDelay", "-1"}, {"SpeakerFreq", "0"},
                 {"SpeakerFreq", "8OO"}, {"CWLPTPort", "3"}, {"CATPort", longText}};
    for (const auto& c : ports) {
        IniFile ini = IniFile::fromBytes({});
        ini.writeString("_PortSetup", c.key, c.value);
        PortSettings p;
        EXPECT_EQ(p.Load(ini).size(), 1) << c.key;
        EXPECT_EQ(p, PortSettings{}) << c.key;
    }
    IniFile ini = IniFile::fromBytes({});
    ini.writeString("KeyerStatus", "CWSpeed", "500");
    ini.writeString("KeyerStatus", "AutoRepeatPause", "soon");
    KeyerStatusSettings k;
    EXPECT_EQ(k.Load(ini).size(), 2);
    EXPECT_EQ(k, KeyerStatusSettings{});
}

TEST(Options, EmptyPauseCharacterReadsAsTilde) {
    IniFile ini = IniFile::fromBytes({});
    ini.writeString("CW", "SpecialPauseCharacter", "");
    Options o;
    EXPECT_TRUE(o.Load(ini).isEmpty());
    EXPECT_EQ(o.cwRatios.specialPause, '~');
}

TEST(Options, BackupRunsOnlyWhenEnabledWithAnInterval) {
    const struct {
        bool enabled;
        int interval, ms;
    } cases[] = {{true, 60, 60000}, {true, 0, 0}, {false, 60, 0}, {true, 1, 1000}};
    for (const auto& c : cases) {
        Options o;
        o.enableBackup = c.enabled;
        o.backupInterval = c.interval;
        EXPECT_EQ(o.backupTimerMs(), c.ms) << c.enabled << " " << c.interval;
    }
}

TEST(PortSettings, PortsByIndexOrNameAndSharing) {
    const QStringList system{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"};
    const struct {
        int cwPort, cwCom;
        bool rig;
        const char* cat;
        const char *cwName, *catName;
        bool shared;
    } cases[] = {
        {1, 2, true, "2", "/dev/ttyUSB0", "/dev/ttyUSB0", true},
        {1, 2, true, "0", "/dev/ttyUSB0", "/dev/ttyS0", false},
        {1, 5, true, "-1", "", "", false},
        {0, 2, true, "2", "", "/dev/ttyUSB0", false},
        {2, 0, false, "/dev/pts/3", "", "", false},
        {1, 1, true, "/dev/ttyS1", "/dev/ttyS1", "/dev/ttyS1", true},
        {1, 1, false, "1", "/dev/ttyS1", "", true},
    };
    for (const auto& c : cases) {
        PortSettings p;
        p.cwPort = c.cwPort;
        p.cwComPort = c.cwCom;
        p.rigConnected = c.rig;
        p.catPort = c.cat;
        EXPECT_EQ(p.cwPortName(system), c.cwName) << c.cat;
        EXPECT_EQ(p.catPortName(system), c.catName) << c.cat;
        EXPECT_EQ(p.shared(system), c.shared) << c.cat;
    }
    EXPECT_EQ(PortSettings::LptAddress(0), 0x378);
    EXPECT_EQ(PortSettings::LptAddress(1), 0x278);
    EXPECT_EQ(PortSettings::LptAddress(2), 0x378);
    EXPECT_EQ(PortSettings::SpeakerDivisor(800), 1491);
    EXPECT_EQ(PortSettings::SpeakerDivisor(0), 0);
}

// Each automatic chat setting gives way to the stored one only when it has nothing to give.
TEST(Options, ChatBroadcastAndNicknameFollowTheComputerAndTheBand) {
    Options o;
    o.broadcast = "10.1.2.255";
    o.nickname = "Janez";
    EXPECT_EQ(o.chatBroadcast("192.168.1.255"), "192.168.1.255");
    EXPECT_EQ(o.chatBroadcast(""), "10.1.2.255");
    EXPECT_EQ(o.chatNickname("144 MHz"), "144 MHz");
    EXPECT_EQ(o.chatNickname(""), "Janez");
    o.autoIP = false;
    o.autoNickname = false;
    EXPECT_EQ(o.chatBroadcast("192.168.1.255"), "10.1.2.255");
    EXPECT_EQ(o.chatNickname("144 MHz"), "Janez");
}

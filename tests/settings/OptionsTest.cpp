/*
 * Checks how the settings types read and write an INI file: Options, PortSettings and
 * KeyerStatusSettings each have Save and Load, and Load returns a list of warnings that is empty
 * when every key reads cleanly. A file written by Save and read back by Load must give equal
 * objects. A missing key gives its default. A damaged key also gives its default, plus exactly one
 * warning that names the key. SettingsReader is tested on its own, for window bounds checked
 * against a desktop rectangle and for checks of a whole file's text. The remaining tests cover
 * values derived from the settings: the default cluster index, the backup timer, port names and
 * port sharing, and the chat broadcast and nickname.
 */
#include "settings/Options.h"
#include "platform/IniFile.h"
#include "settings/PortSettings.h"
#include "settings/SettingsReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {
// Every option away from its default, so that a key that is not written or not read shows.
Options Changed() {
    Options o;
    o.defaultUL = "JO";
    o.loadDefaults = false;
    o.soundOnDupe = false;
    o.showDupeStatus = false;
    // Given in hex here; the round-trip test expects the file to hold its decimal form, 1193046.
    o.colorSelectedInput = 0x123456;
    o.bringToCallGlobaly = true;
    o.dxClusters = {"dxc.example.org:7300", "s50clx"};
    // Index 1 lies inside the two-entry list above; DefaultClusterOutsideTheListIsNone shows that
    // an index equal to the count reads back as -1, so this value must stay below the list's size.
    o.defaultDXCluster = 1;
    o.clusterButtons[4] = {"SH/MYDX", "sh/mydx"};
    // A blank text and command on the first button, so the round trip shows that empty values come
    // back empty rather than as the default button.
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
    // Manufacturer, model and rotator model must be names Load accepts;
    // GarbageValuesGiveDefaultsAndAWarning shows that an unknown one such as IC-9999 is reset with
    // a warning, which would break the round trip.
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
    // Backups are enabled but the interval is 0, a pair for which backupTimerMs gives 0, so the
    // round trip also keeps a flag that has no effect.
    o.backupInterval = 0;
    o.backupDirectory = "/tmp/backup";
    o.refreshInterval = 10;
    o.autoIP = false;
    // A full four-part address; a three-part one or one with a part above 255 is rejected on Load.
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
    // Set away from the default first, so the equality below proves that a missing key resets the
    // field instead of leaving it as it was.
    o.defaultUL = "XX";
    EXPECT_TRUE(o.Load(ini).isEmpty());
    EXPECT_EQ(o, Options{});
    EXPECT_EQ(o.defaultUL, "JN");
    EXPECT_EQ(o.colorSelectedInput, 8454016u);
    // -1 stands for no default cluster, and with it defaultCluster() gives an empty string.
    EXPECT_EQ(o.defaultDXCluster, -1);
    EXPECT_EQ(o.defaultCluster(), "");
    EXPECT_EQ(o.clusterButtons[0], (ClusterButton{"&BYE", "BYE"}));
    EXPECT_EQ(o.clusterButtons[9], (ClusterButton{"$M", "$M"}));
    EXPECT_EQ(o.cwRatios.specialPause, '^');
    EXPECT_EQ(o.scaleColor, 16777088u);
    // The default backup settings give no timer.
    EXPECT_EQ(o.backupTimerMs(), 0);

    PortSettings p;
    // Changed before Load for the same reason as defaultUL above: to show that PortSettings also
    // resets a key absent from the file.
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
        // The braces end this IniFile's lifetime before the same path is opened again below, so
        // the reading object sees the file as the writing one left it.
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
    // Only the first eleven sections are compared; the sections that follow, from later Options
    // keys and from the other two settings types, may come in any order.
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
    // The second Save writes two entries over three; the key list proves that Cluster3 is gone
    // rather than left behind with a stale host.
    EXPECT_EQ(ini.keys("DXClusterList"), (QStringList{"ClusterCount", "Cluster1", "Cluster2"}));
    Options back;
    back.Load(ini);
    EXPECT_EQ(back.dxClusters, (QStringList{"a:23", "c:23"}));
}

TEST(Options, DefaultClusterOutsideTheListIsNone) {
    // Each case stores count entries and an index counted from 0. With two entries, 2 is one past
    // the end and reads -1, while 1 and 0 are kept. Any index with an empty list reads -1, and so
    // does a negative index.
    const struct {
        int count, stored, expected;
    } cases[] = {{2, 2, -1}, {2, 1, 1}, {2, 0, 0}, {0, 0, -1}, {3, -5, -1}};
    for (const auto& c : cases) {
        IniFile ini = IniFile::fromBytes({});
        ini.writeInteger("DXClusterList", "ClusterCount", c.count);
        // Keys are numbered from 1 while the stored default counts from 0, so Cluster1 is index 0.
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
    // Longer than any text Load accepts; since the warning must stay under 200 characters, the
    // value cannot appear in it whole.
    const QString longText(5000, 'x');
    // Each value fails for its own reason: a negative or worded number, a number past the int
    // range, a pause character of two letters, a DefaultUL of three letters where the default has
    // two, an unknown model or manufacturer, an angle of 0 or 1000, a negative cluster count, or a
    // broadcast with a part above 255 or only three parts.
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
        {"Network", "Broadcast", "999.999.999.999"},
        {"Network", "Broadcast", "10.1.2"},
        {"Statistics", "AntennaAngle", "0"},
    };
    // Each case puts one damaged key in an otherwise empty file, so a bad key must neither change
    // another field nor raise a second warning.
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
    // In _PortSetup, CWPort 7 and CWLPTPort 3 are out of range, PTTDelay may not be negative,
    // SpeakerFreq must be above 0, and 8OO holds the letter O, not zeros.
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
    // Two bad keys in one file give two warnings, so Load goes on reading after the first failure.
    IniFile ini = IniFile::fromBytes({});
    ini.writeString("KeyerStatus", "CWSpeed", "500");
    ini.writeString("KeyerStatus", "AutoRepeatPause", "soon");
    KeyerStatusSettings k;
    EXPECT_EQ(k.Load(ini).size(), 2);
    EXPECT_EQ(k, KeyerStatusSettings{});
    // CWSpeed bounds exclude both 4 and 71; each warning quotes the key and the raw value as
    // key=value.
    const struct {
        const char *key, *value;
    } keyer[] = {{"CWSpeed", "4"}, {"CWSpeed", "71"}, {"AutoRepeatPause", "-1"}};
    for (const auto& c : keyer) {
        IniFile one = IniFile::fromBytes({});
        one.writeString("KeyerStatus", c.key, c.value);
        KeyerStatusSettings read;
        const QStringList warnings = read.Load(one);
        EXPECT_EQ(read, KeyerStatusSettings{}) << c.key << "=" << c.value;
        ASSERT_EQ(warnings.size(), 1) << c.key << "=" << c.value;
        EXPECT_TRUE(warnings[0].contains(QString(c.key) + "=" + c.value));
    }
}

// A boolean other than 0 and 1 reads as true, as the file was always read, and is named.
TEST(Options, BooleansOtherThanZeroAndOneAreNamed) {
    const struct {
        const char *section, *key, *value;
    } cases[] = {{"General", "BringToCallGlobaly", "2"},
                 {"Backup", "EnableBackup", "-1"},
                 {"Network", "AutoIP", "7"},
                 {"KeyerStatus", "AutoRepeat", "2"}};
    // Options and KeyerStatusSettings read the same file so that a warning from either is counted;
    // the type that does not own the key must add nothing, leaving exactly one warning.
    for (const auto& c : cases) {
        IniFile ini = IniFile::fromBytes({});
        ini.writeString(c.section, c.key, c.value);
        Options o;
        KeyerStatusSettings k;
        const QStringList warnings = o.Load(ini) + k.Load(ini);
        ASSERT_EQ(warnings.size(), 1) << c.key;
        EXPECT_EQ(warnings[0], QString("Settings: [%1] %2=%3 is not 0 or 1, it is read as 1")
                                   .arg(c.section, c.key, c.value));
    }
    // Values of 2 and -1 still set their flags, so only the warning tells them apart from 1.
    IniFile ini = IniFile::fromBytes("[General]\r\nBringToCallGlobaly=2\r\n"
                                     "[KeyerStatus]\r\nAutoRepeat=-1\r\n");
    Options o;
    o.Load(ini);
    EXPECT_TRUE(o.bringToCallGlobaly);
    KeyerStatusSettings k;
    k.Load(ini);
    EXPECT_TRUE(k.autoRepeat);
}

// A port in use given by an index that names no port here is named, and kept for the day the
// adapter is back; a name (the program offers it) and a port not in use say nothing.
TEST(PortSettings, AnIndexBeyondTheMachinesPortsIsNamed) {
    // Two ports here, so CAT index 99 and COM index 2 point past the list, while index 1 falls
    // inside it.
    const QStringList system{"/dev/ttyS0", "/dev/ttyUSB0"};
    const struct {
        bool rig;
        const char* cat;
        int cwPort, cwCom;
        QStringList expected;
    } cases[] = {
        {true,
         "99",
         0,
         0,
         {"Settings: [_PortSetup] CATPort=99 names no serial port of this computer"}},
        {false, "99", 0, 0, {}},
        {true, "1", 0, 0, {}},
        {true, "/dev/ttyACM7", 0, 0, {}},
        {false,
         "-1",
         PortSettings::Com,
         2,
         {"Settings: [_PortSetup] CWComPort=2 names no serial port of this computer"}},
        {false, "-1", PortSettings::Lpt, 2, {}},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::fromBytes({});
        ini.writeBool("_PortSetup", "RigConnected", c.rig);
        ini.writeString("_PortSetup", "CATPort", c.cat);
        ini.writeInteger("_PortSetup", "CWPort", c.cwPort);
        ini.writeInteger("_PortSetup", "CWComPort", c.cwCom);
        PortSettings p;
        // Load accepts these values; only unknownPorts, given the machine's list, reports them,
        // and catPort keeps the text as stored.
        EXPECT_TRUE(p.Load(ini).isEmpty()) << c.cat;
        EXPECT_EQ(p.unknownPorts(system), c.expected) << c.cat;
        EXPECT_EQ(p.catPort, c.cat);
    }
}

// A window's size beyond the desktop or below 1, or a place no screen has, is damaged: that
// key keeps the window's own value and is named. A place just off the desktop is not.
TEST(SettingsReader, WindowBoundsBeyondTheDesktopAreDamaged) {
    // A 1920 by 1080 desktop and a current window of 400 by 300 at (100, 50). A width of 1920
    // equals the desktop and is kept, while 1921 is one past it. A damaged key leaves the whole
    // rectangle at current.
    const QRect desktop(0, 0, 1920, 1080);
    const QRect current(100, 50, 400, 300);
    const struct {
        const char *key, *value;
        QRect expected;
    } cases[] = {
        {"FormWidth", "2147483647", current},
        {"FormHeight", "2147483647", current},
        {"FormWidth", "1921", current},
        {"FormHeight", "0", current},
        {"FormWidth", "-5", current},
        {"FormLeft", "2147483647", current},
        {"FormTop", "-2147483648", current},
        {"FormTop", "9999999999", current},
        {"FormWidth", "1920", {100, 50, 1920, 300}},
        {"FormHeight", "1", {100, 50, 400, 1}},
        {"FormLeft", "100000", {100000, 50, 400, 300}}, // brought back by the window
        {"FormTop", "-40", {100, -40, 400, 300}},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::fromBytes({});
        ini.writeString("QSOMap", c.key, c.value);
        SettingsReader read(ini);
        EXPECT_EQ(read.bounds("QSOMap", current, desktop), c.expected) << c.key << "=" << c.value;
        // No valid case yields exactly current, so equality with it marks the damaged cases.
        const bool damaged = c.expected == current;
        ASSERT_EQ(read.warnings().size(), damaged ? 1 : 0) << c.key << "=" << c.value;
        if (damaged) {
            EXPECT_EQ(read.warnings()[0],
                      QString("Settings: [QSOMap] %1=%2 is not valid, the default is used")
                          .arg(c.key, c.value));
        }
    }
}

// A window whose own smallest size exceeds a small desktop may come back at that size.
TEST(SettingsReader, AWindowsOwnSmallestSizeIsNoDamage) {
    // The desktop is 1024 by 600 and the window's smallest size is 1100 by 400. A width of 1100 is
    // past the desktop but equals the smallest size, so it is kept. A height of 700 exceeds both
    // 600 and 400, so it is damaged and the current 480 stays.
    IniFile ini = IniFile::fromBytes("[_Ostrelog]\r\nFormWidth=1100\r\nFormHeight=700\r\n");
    SettingsReader read(ini);
    EXPECT_EQ(read.bounds("_Ostrelog", {0, 0, 800, 480}, {0, 0, 1024, 600}, {1100, 400}),
              QRect(0, 0, 1100, 480));
    ASSERT_EQ(read.warnings().size(), 1);
    EXPECT_TRUE(read.warnings()[0].contains("FormHeight=700"));
}

// A file that is not a settings file at all (binary, foreign text) is said to be damaged once.
TEST(SettingsReader, AGarbageFileIsNamedOnce) {
    // 64 KiB of bytes from a fixed seed, so every run checks the same text; all its bad lines must
    // be gathered into one message that names the first.
    QByteArray garbage(64 * 1024, '\0');
    std::mt19937 random(35);
    for (char& b : garbage)
        b = char(random());
    const QStringList said = SettingsReader::checkText(garbage, "Ostrelog.ini");
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith("Settings: Ostrelog.ini is damaged: ")) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains("(the first is line 1)")) << said[0].toStdString();
    // bad counts the lines that are neither blank, a comment, a section nor key=value. A key
    // before any section, a line without "=", an unclosed bracket and a control character each
    // count once. An indented key and a value holding "=" are accepted.
    const struct {
        QByteArray text;
        int bad;
    } cases[] = {
        {"", 0},
        {"; comment\r\n\r\n[General]\r\nDefaultUL=JN\r\n[Empty]\r\n", 0},
        {"[General]\nDefaultUL=JN\n\tKey = value with = sign\n", 0},
        {"DefaultUL=JN\r\n[General]\r\n", 1},        // a key before any section
        {"[General]\r\njust words\r\n[Half\r\n", 2}, // no "=", an open bracket
        {"[General]\r\nKey=va\x01lue\r\n", 1},       // a control character
    };
    for (const auto& c : cases) {
        const QStringList s = SettingsReader::checkText(c.text, "Ostrelog.ini");
        // Any number of bad lines gives a single message, which states the count.
        ASSERT_EQ(s.size(), c.bad ? 1 : 0) << c.text.toStdString();
        if (c.bad) {
            EXPECT_TRUE(s[0].contains(QString(": %1 of its lines").arg(c.bad)))
                << s[0].toStdString();
        }
    }
}

TEST(Options, BlankClusterEntriesKeepTheDefaultOnItsEntry) {
    // Blank and whitespace-only entries are dropped, and the stored index follows its entry. In
    // the first case, index 2 named b:23, which sits at index 1 once the blank first entry is
    // gone. An index that named a blank entry reads -1.
    const struct {
        QStringList stored;
        int storedDefault;
        QStringList list;
        int expected;
    } cases[] = {
        {{"", "a:23", "b:23"}, 2, {"a:23", "b:23"}, 1},
        {{"a:23", "  ", "b:23", "c:23"}, 3, {"a:23", "b:23", "c:23"}, 2},
        {{"a:23", "", "b:23"}, 0, {"a:23", "b:23"}, 0},
        {{"a:23", "", "b:23"}, 1, {"a:23", "b:23"}, -1}, // it named a blank entry
        {{"a:23", "b:23"}, 2, {"a:23", "b:23"}, -1},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::fromBytes({});
        ini.writeInteger("DXClusterList", "ClusterCount", int(c.stored.size()));
        for (int i = 0; i < c.stored.size(); ++i)
            ini.writeString("DXClusterList", QString("Cluster%1").arg(i + 1), c.stored[i]);
        ini.writeInteger("DXCluster", "DefaultDXCluster", c.storedDefault);
        Options o;
        o.Load(ini);
        EXPECT_EQ(o.dxClusters, c.list) << c.storedDefault;
        EXPECT_EQ(o.defaultDXCluster, c.expected) << c.stored.join('|').toStdString();
    }
}

// An empty value is not counted as damage, unlike a two-letter one, and it gives '~', whereas an
// absent key gives '^'.
TEST(Options, EmptyPauseCharacterReadsAsTilde) {
    IniFile ini = IniFile::fromBytes({});
    ini.writeString("CW", "SpecialPauseCharacter", "");
    Options o;
    EXPECT_TRUE(o.Load(ini).isEmpty());
    EXPECT_EQ(o.cwRatios.specialPause, '~');
}

// The timer is the interval in seconds times 1000, so 60 gives 60000 and 1 gives 1000; it is 0
// when backups are disabled or the interval is 0.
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
    // Of the cwPort values shown, only 1 gives the CW line a name, and only when cwComPort indexes
    // the list (5 does not). CATPort is a list index or a path taken as written, and it is named
    // only with rigConnected. shared is true when both resolve to the same port, even in the last
    // case, where catPortName is empty; two empty names are not shared.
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
    // Index 1 gives 0x278, and the other indices shown, 0 and 2, give 0x378.
    EXPECT_EQ(PortSettings::LptAddress(0), 0x378);
    EXPECT_EQ(PortSettings::LptAddress(1), 0x278);
    EXPECT_EQ(PortSettings::LptAddress(2), 0x378);
    // A frequency of 0 gives 0 instead of dividing by zero.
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
    // With both automatic flags off, the stored values win even when the computer and the band
    // offer one.
    o.autoIP = false;
    o.autoNickname = false;
    EXPECT_EQ(o.chatBroadcast("192.168.1.255"), "10.1.2.255");
    EXPECT_EQ(o.chatNickname("144 MHz"), "Janez");
}

/*
 * Checks how Options and PortSettings carry the rig-control settings through the ini file: the
 * defaults from an empty file, a save and reload, the CAT port chosen by index or given by name,
 * the baud rate a model allows, and a transverter offset that reads as 0 with a warning once it
 * passes 250000000.
 */
#include "core/Bands.h"
#include "platform/IniFile.h"
#include "settings/Options.h"
#include "settings/PortSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CatSettings, DefaultsRoundTripAndHandEditedFiles) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Ostrelog.ini"));
    Options none;
    PortSettings noPorts;
    none.Load(ini);
    noPorts.Load(ini);
    EXPECT_EQ(none.modelType, "NONE");
    EXPECT_EQ(none.manufacturer, "NONE");
    EXPECT_EQ(none.oscillatorFreq, 0);
    EXPECT_FALSE(noPorts.rigConnected);
    // With no rig connected, the CAT port name is empty even when a port is offered.
    EXPECT_EQ(noPorts.catPortName({"/dev/ttyS0"}), "");

    Options s;
    s.manufacturer = "ICOM";
    s.modelType = "IC-275";
    s.oscillatorFreq = 116000;
    s.baudRate = "9600";
    PortSettings p;
    p.rigConnected = true;
    p.catPort = "/dev/serial/by-id/usb-FTDI-if00";
    s.Save(ini);
    p.Save(ini);
    Options back;
    PortSettings backPorts;
    // Fresh IniFile objects on the same path read back what Save wrote.
    back.Load(IniFile(ini.path()));
    backPorts.Load(IniFile(ini.path()));
    EXPECT_EQ(back.manufacturer, "ICOM");
    EXPECT_EQ(back.modelType, "IC-275");
    EXPECT_EQ(back.oscillatorFreq, 116000);
    EXPECT_TRUE(backPorts.rigConnected);
    EXPECT_EQ(backPorts.catPort, p.catPort);
    EXPECT_EQ(back.baudRate, "9600");
    // In the file, the key keeps the spelling OscilatorFreq.
    EXPECT_EQ(IniFile(ini.path()).readString("CAT", "OscilatorFreq"), "116000");
}

TEST(CatSettings, PortByIndexOrByName) {
    const QStringList ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    struct Case {
        bool connected;
        const char* catPort;
        const char* name;
    };
    // A number indexes the port list and must fall inside it, so 1 picks /dev/ttyUSB0 while 2 and
    // -1 give nothing; other text is used as the port name itself; with no rig connected the
    // result is always empty.
    const Case cases[] = {{true, "1", "/dev/ttyUSB0"},
                          {true, "0", "/dev/ttyS0"},
                          {true, "2", ""},
                          {true, "-1", ""},
                          {false, "1", ""},
                          {true, "/tmp/pty/ttyA", "/tmp/pty/ttyA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catPort);
        PortSettings s;
        s.rigConnected = c.connected;
        s.catPort = c.catPort;
        EXPECT_EQ(s.catPortName(ports).toStdString(), c.name);
    }
}

TEST(CatSettings, ChosenBaudRateWhenTheModelOffersIt) {
    struct Case {
        const char* model;
        const char* chosen;
        int baud;
    };
    // When the model does not offer the chosen rate, another rate is used: the FT-817 takes 4800
    // for 1200, the IC-735 takes 1200 for 9600, and the FT-920 takes 4800 for brCustom; NONE keeps
    // the chosen rate.
    const Case cases[] = {{"FT-817", "9600", 9600},     {"FT-817", "38400", 38400},
                          {"FT-817", "1200", 4800},     {"IC-275", "4800", 4800},
                          {"IC-735", "9600", 1200},     {"FT-847", "57600", 57600},
                          {"FT-920", "brCustom", 4800}, {"NONE", "9600", 9600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.chosen);
        Options s;
        s.modelType = c.model;
        s.baudRate = c.chosen;
        EXPECT_EQ(s.catBaud(), c.baud);
    }
}

// A microwave transverter's offset survives a restart: 248 GHz with a 2 m IF.
TEST(CatSettings, TransverterOffsetUpTo248GHzRoundTrips) {
    QTemporaryDir dir;
    struct Case {
        const char* stored;
        int read;
        bool warned;
    };
    const Case cases[] = {{"247856000", 247856000, false},
                          {"143856000", 143856000, false},
                          {"-247856000", -247856000, false},
                          {"250000000", 250000000, false},
                          {"250000001", 0, true},
                          {"999999999", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        IniFile ini(dir.filePath("Ostrelog.ini"));
        ini.writeString("CAT", "OscilatorFreq", c.stored);
        Options o;
        // Load's result is empty exactly when nothing was warned about.
        EXPECT_EQ(o.Load(IniFile(ini.path())).isEmpty(), !c.warned);
        EXPECT_EQ(o.oscillatorFreq, c.read);
    }
    Options o;
    o.oscillatorFreq = 247856000;
    IniFile ini(dir.filePath("Ostrelog.ini"));
    o.Save(ini);
    Options back;
    EXPECT_TRUE(back.Load(IniFile(ini.path())).isEmpty());
    EXPECT_EQ(back.oscillatorFreq, 247856000);
    // 144000 plus the offset 247856000 gives 248000000, which BandOfFrequency places in the 248
    // GHz band.
    EXPECT_EQ(OperatingFrequency(144000, back.oscillatorFreq), 248000000);
    EXPECT_EQ(BandOfFrequency(OperatingFrequency(144000, back.oscillatorFreq)), "248 GHz");
}

// "Port setup" while USB adapters come and go: the ports chosen stay the ports chosen.
#include "common/HomeFixture.h"

#include "platform/IniFile.h"
#include "settings/PortSettings.h"
#include "settings/gui/PortSetupUnit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct PortSetupDialogTest : HomeFixture {
    // Opens the dialog on this machine's list as it is now and closes it as the operator does.
    PortSettings openAndClose(const QStringList& system, const PortSettings& given,
                              bool cancel = true) {
        T_PortSetup dialog(system);
        dialog.setSettings(given);
        (cancel ? dialog.Cancel : dialog.OK)->click();
        return dialog.settings();
    }
    PortSettings reloaded(const PortSettings& s) {
        {
            IniFile ini(iniPath());
            s.Save(ini);
        }
        PortSettings back;
        EXPECT_TRUE(back.Load(IniFile(iniPath())).isEmpty());
        return back;
    }
};
} // namespace

TEST_F(PortSetupDialogTest, ChosenPortsStayPutWhenTheListChangesBetweenTwoOpens) {
    // An older settings file: CW on the second port, CAT on the first, by index.
    {
        IniFile ini(iniPath());
        ini.writeInteger("_PortSetup", "CWPort", PortSettings::Com);
        ini.writeInteger("_PortSetup", "CWComPort", 1);
        ini.writeBool("_PortSetup", "RigConnected", true);
        ini.writeString("_PortSetup", "CATPort", "0");
    }
    PortSettings s;
    ASSERT_TRUE(s.Load(IniFile(iniPath())).isEmpty());
    const QStringList first{"/dev/ttyS0", "/dev/ttyUSB0"};
    EXPECT_EQ(s.cwPortName(first), "/dev/ttyUSB0");
    EXPECT_EQ(s.catPortName(first), "/dev/ttyS0");

    // The index reads against the list of the day; closing stores the names.
    s = reloaded(openAndClose(first, s));
    EXPECT_EQ(IniFile(iniPath()).readString("_PortSetup", "CWComPort"), "/dev/ttyUSB0");
    EXPECT_EQ(IniFile(iniPath()).readString("_PortSetup", "CATPort"), "/dev/ttyS0");

    struct Case {
        const char* what;
        QStringList system;
        bool cancel;
    };
    const Case cases[] = {
        // An adapter plugged in sorts before the others; the indexes all move.
        {"adapter added", {"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"}, true},
        {"adapter added, OK", {"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"}, false},
        // The keyer's adapter is unplugged: it is not handed to another port.
        {"adapter lost", {"/dev/ttyS0"}, true},
        {"everything lost", {}, true},
        {"back again", first, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T_PortSetup dialog(c.system);
        dialog.setSettings(s);
        // The same ports are ticked, whatever their place in today's list.
        ASSERT_GE(dialog.ComPortButtons->checkedId(), 0);
        EXPECT_EQ(dialog.ComPortButtons->checkedButton()->text(), "/dev/ttyUSB0");
        ASSERT_GE(dialog.CATPortButtons->checkedId(), 0);
        EXPECT_EQ(dialog.CATPortButtons->checkedButton()->text(), "/dev/ttyS0");
        (c.cancel ? dialog.Cancel : dialog.OK)->click();
        s = reloaded(dialog.settings());
        EXPECT_EQ(s.cwPortName(c.system), "/dev/ttyUSB0");
        EXPECT_EQ(s.catPortName(c.system), "/dev/ttyS0");
        EXPECT_FALSE(s.shared(c.system));
    }

    // Choosing another port from today's list stores that port's name.
    T_PortSetup dialog(QStringList{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"});
    dialog.setSettings(s);
    dialog.show();
    QTest::mouseClick(dialog.CATPortButtons->button(0), Qt::LeftButton);
    dialog.OK->click();
    s = reloaded(dialog.settings());
    EXPECT_EQ(s.catPortName({"/dev/ttyS0"}), "/dev/ttyACM0");
    EXPECT_EQ(s.cwPortName({"/dev/ttyS0"}), "/dev/ttyUSB0");
}

TEST_F(PortSetupDialogTest, OlderIndexesAndNamesBothRead) {
    const QStringList system{"/dev/ttyS0", "/dev/ttyS1"};
    struct Case {
        const char* cwComPort;
        const char* cwName; // as the keyer gets it
        bool warned;
    };
    const Case cases[] = {{"0", "/dev/ttyS0", false},
                          {"1", "/dev/ttyS1", false},
                          {"7", "", false},
                          {"/dev/ttyUSB3", "/dev/ttyUSB3", false},
                          {"300", "/dev/ttyS0", true},
                          {"  ", "/dev/ttyS0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cwComPort);
        {
            IniFile ini(iniPath());
            ini.writeInteger("_PortSetup", "CWPort", PortSettings::Com);
            ini.writeString("_PortSetup", "CWComPort", c.cwComPort);
        }
        PortSettings s;
        EXPECT_EQ(s.Load(IniFile(iniPath())).isEmpty(), !c.warned);
        EXPECT_EQ(s.cwPortName(system), c.cwName);
    }
}

// The keyer in the running program: what the start-up's settings give it, and its status
// window opened from the View menu while the operator types.
#include "app/gui/OstrelogUnit.h"
#include "common/HomeFixture.h"
#include "common/PtyPair.h" // waitUntil
#include "common/TestSupport.h"
#include "keyer/gui/KeyerControl.h"
#include "keyer/gui/KeyerStatusUnit.h"
#include "log/gui/LogUnit.h"
#include "platform/IniFile.h"
#include "ui/TorvelDockGroup.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct KeyerMainWindowTest : HomeFixture {
    QString makeContest() {
        const QString path = home.filePath("c.vhf");
        ContestFile c;
        EXPECT_TRUE(c.create(path));
        EXPECT_TRUE(c.open(path));
        c.header.PCall = "Q9ABC";
        c.header.PWWL = "JN75DS";
        c.header.bands[2].Band = true;
        c.writeDescriptor();
        return path;
    }
    void settings(const std::function<void(IniFile&)>& write) {
        IniFile ini(iniPath());
        ini.writeString("Main", "LastOpened", makeContest());
        write(ini);
    }
    void activate(T_Ostrelog& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.logForm()->Call->setFocus();
    }
};
} // namespace

// The settings file's PTT delay reaches the keyer at start-up, with CW on a serial port: the
// port setup's abort at start-up does not cut Tune's wait for it.
TEST_F(KeyerMainWindowTest, StartUpGivesTheKeyerItsPttDelay) {
    settings([](IniFile& ini) {
        ini.writeInteger("_PortSetup", "CWPort", 1);
        ini.writeInteger("_PortSetup", "CWComPort", 0);
        ini.writeInteger("_PortSetup", "PTTDelay", 250);
    });
    T_Ostrelog w;
    w.firstShow();
    activate(w);
    TCWKeyer& keyer = w.keyerControl()->keyer();
    ASSERT_EQ(keyer.portKind(), KeyPortKind::Serial);
    KeyerTimeline timeline(clock);
    keyer.lineSwitched = [&](char line, bool on) { timeline.record(line, on); };
    QLineEdit* call = w.logForm()->Call;
    QTest::keyClick(call, Qt::Key_T, Qt::AltModifier);
    QTest::keyClick(call, Qt::Key_T, Qt::AltModifier);
    keyer.lineSwitched = nullptr;
    using E = KeyerTimeline::Event;
    EXPECT_EQ(
        timeline.events(),
        (std::vector<E>{{0, 'p', true}, {250, 'k', true}, {250, 'k', false}, {250, 'p', false}}));
    w.close();
}

// Opening "CW/Voice keyer status" leaves the operator's typing in the call field: digits typed
// next are the call's, not a new CW speed.
TEST_F(KeyerMainWindowTest, OpeningTheKeyerStatusKeepsTheFocusInTheCall) {
    settings([](IniFile&) {});
    T_Ostrelog w;
    w.firstShow();
    activate(w);
    T_KeyerStatus* status = w.keyerControl()->status();
    auto* group = qobject_cast<TTorvelDockGroup*>(status->parentWidget());
    ASSERT_TRUE(group);
    QLineEdit* call = w.logForm()->Call;
    for (int round = 0; round < 2; ++round) {
        if (!group->isHidden()) w.action("ViewKeyerStatus")->trigger();
        ASSERT_TRUE(group->isHidden());
        w.action("ViewKeyerStatus")->trigger();
        ASSERT_FALSE(group->isHidden());
        EXPECT_TRUE(waitUntil([&] {
            return QApplication::activeWindow() == &w && QApplication::focusWidget() == call;
        }));
        // Whatever comes late from the window's activation does not take the focus again.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), call) << round;
        QTest::keyClicks(call, "12");
        EXPECT_EQ(status->Hitrost->value(), 20);
        EXPECT_EQ(call->text(), round == 0 ? "12" : "1212");
    }
    w.close();
}

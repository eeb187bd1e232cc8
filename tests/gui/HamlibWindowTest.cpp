// The log window with radios and rotators through Hamlib, against real daemons (rigctld and
// rotctld with Hamlib's dummies) and against daemons that never answer or answer garbage.
#include "LogFormFixture.h"
#include "common/HomeFixture.h"

#include "app/gui/OstrelogUnit.h"
#include "cat/Hamlib.h"
#include "cat/HamlibStation.h"
#include "cat/Rotator.h"
#include "cat/Station.h"
#include "common/HamlibDaemon.h"
#include "common/PtyPair.h"
#include "common/RadioSimulator.h"
#include "core/Bands.h"
#include "core/Locator.h"
#include "platform/IniFile.h"
#include "platform/SerialLine.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <algorithm>

namespace {
// A daemon that takes connections and then never answers, or answers every line with noise.
class BrokenDaemon {
  public:
    explicit BrokenDaemon(bool garbage) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this, garbage] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++connections;
                if (!garbage) continue;
                QObject::connect(s, &QTcpSocket::readyRead, [s] {
                    s->readAll();
                    s->write("garbage 12ab;;\n\x01\xFF\n");
                });
            }
        });
    }
    QString address() const { return "127.0.0.1:" + QString::number(server_.serverPort()); }
    int connections = 0;

  private:
    QTcpServer server_;
};

struct HamlibLogTest : LogFormTest {
    // Poll intervals pass on the clock until the condition holds.
    bool pollUntil(const std::function<bool()>& condition, int polls = 20) {
        for (int i = 0; i < polls; ++i) {
            if (condition()) return true;
            clock.advance(form->station()->pollInterval());
            if (waitUntil(condition, 1000)) return true;
        }
        return condition();
    }
};

const QColor Green(0, 128, 0), Red(255, 0, 0);
} // namespace

TEST_F(HamlibLogTest, RigctldRadioAndLogFollowEachOther) {
    HamlibDaemon daemon(HamlibDaemon::Rig);
    if (!daemon.ok()) GTEST_SKIP() << daemon.why().toStdString();
    daemon.client({"F", "144300000", "M", "USB", "0"});
    options.rigctldAddress = daemon.address();
    open();
    form->switchCat(true, "Hamlib NET rigctl");
    ASSERT_EQ(form->station()->name(), "Hamlib NET rigctl");
    ASSERT_TRUE(pollUntil([&] { return form->currentBand() == "144 MHz"; }));
    EXPECT_EQ(form->LabelFrequency->text(), FrequencyText(144300));
    EXPECT_EQ(form->Mode->text(), "SSB");

    // A second program (a digital-mode program, a panadapter) moves the radio: the log follows.
    daemon.client({"F", "432210000", "M", "CW", "0"});
    ASSERT_TRUE(pollUntil([&] { return form->currentBand() == "432 MHz"; }));
    EXPECT_EQ(form->LabelFrequency->text(), FrequencyText(432210));
    EXPECT_EQ(form->Mode->text(), "CW");

    // The operator picks 144 MHz and FM: the radio goes there.
    form->Band->setCurrentIndex(form->Band->findText("144 MHz"));
    form->ModeCombo->setCurrentIndex(form->ModeCombo->findText("FM"));
    const double f = DefaultFrequency("144 MHz");
    ASSERT_TRUE(pollUntil([&] { return form->station()->frequency() == f; }));
    EXPECT_EQ(daemon.client({"f", "m"}).split('\n').mid(0, 2),
              QStringList({QString::number(qint64(f * 1000)), "FM"}));
    // The QSO keeps the radio's frequency.
    logQsoByKeys("Q1ABC", "5", "JN76TO");
    ASSERT_EQ(contest.logTable.recordCount(), 1);
    contest.logTable.last();
    EXPECT_EQ(contest.logTable.current().Freq, PlainFrequencyText(f));
    EXPECT_EQ(contest.logTable.current().Mode, "FM");
}

TEST_F(HamlibLogTest, SerialRadioThroughHamlibTakesTheCatPortOver) {
    PtyPair pair;
    if (!pair.ok()) GTEST_SKIP() << pair.why().toStdString();
    RadioSimulator radio("IC-275", pair.endB());
    ASSERT_TRUE(radio.ok()) << radio.why().toStdString();
    radio.hz = 144300000;
    open();
    form->setCatPort(form->RigPort());
    ASSERT_EQ(form->openRigPort(pair.endA()), "");
    form->switchCat(true, "Icom IC-275", 1200);
    ASSERT_EQ(form->station()->name(), "Icom IC-275");
    // Hamlib opens the line itself; the window's own port lets go of it.
    EXPECT_FALSE(form->RigPort()->isOpen());
    ASSERT_TRUE(pollUntil([&] { return form->currentBand() == "144 MHz"; }));
    EXPECT_EQ(form->LabelFrequency->text(), FrequencyText(144300));
    form->Band->setCurrentIndex(form->Band->findText("432 MHz"));
    const double f = DefaultFrequency("432 MHz");
    ASSERT_TRUE(pollUntil([&] { return radio.hz == qint64(f * 1000); })) << radio.hz;

    // The keyer's port is the keyer's: a Hamlib radio does not share it.
    RecordingSerialLine keyerPort;
    ASSERT_EQ(keyerPort.open("/dev/ttyS2", 9600), "");
    form->setCatPort(&keyerPort);
    form->switchCat(true, "Icom IC-275");
    EXPECT_EQ(form->statusText(), "The Icom IC-275 needs a CAT port of its own, not the keyer's");
    EXPECT_TRUE(keyerPort.written.empty());
}

TEST_F(HamlibLogTest, SilentOrGarbledDaemonLeavesTheEntryLineQuick) {
    for (const bool garbage : {false, true}) {
        SCOPED_TRACE(garbage ? "garbage" : "silent");
        BrokenDaemon daemon(garbage);
        options.rigctldAddress = daemon.address();
        open();
        std::vector<bool> ticks;
        form->switchCat(true, "Hamlib NET rigctl");
        QObject::connect(form.get(), &T_LogForm::rigPolled,
                         [&](bool answered) { ticks.push_back(answered); });
        ASSERT_TRUE(waitUntil([&] { return daemon.connections > 0; }));
        // While Hamlib waits on the daemon, every key of the entry line is handled at once.
        form->Call->setFocus();
        std::vector<qint64> keyTimes;
        for (const QChar ch : QString("Q1ABCDEF")) {
            QElapsedTimer t;
            t.start();
            QTest::keyClick(form->Call, ch.toLatin1());
            keyTimes.push_back(t.nsecsElapsed() / 1000);
        }
        EXPECT_EQ(form->Call->text(), "Q1ABCDEF");
        std::sort(keyTimes.begin(), keyTimes.end());
        EXPECT_LT(keyTimes[keyTimes.size() / 2], 5000) << "median key in microseconds";
        // Even the slowest key did not wait for Hamlib (a second and a half for each read).
        EXPECT_LT(keyTimes.back(), 500000);
        // No answer: the ticks count unanswered polls, and the caption will go red.
        for (int i = 0; i < 6; ++i) {
            const std::size_t n = ticks.size();
            clock.advance(form->station()->pollInterval());
            ASSERT_TRUE(waitUntil([&] { return ticks.size() > n; }));
        }
        EXPECT_FALSE(form->station()->answered());
        EXPECT_EQ(std::count(ticks.begin() + 1, ticks.end(), true), 0);
        form.reset();
    }
}

namespace {
struct HamlibCaptionTest : HomeFixture {
    QColor caption(T_Ostrelog& w) { return w.button("CAT")->palette().color(QPalette::ButtonText); }
    // Ticks pass until the caption has this colour.
    bool tickUntil(T_Ostrelog& w, const QColor& colour, int ticks = 20) {
        for (int i = 0; i < ticks; ++i) {
            clock.advance(w.logForm()->station()->pollInterval());
            if (waitUntil([&] { return caption(w) == colour; }, 400)) return true;
        }
        return false;
    }
    void settings(const QString& model, const QString& address) {
        IniFile ini(home.filePath("Ostrelog.ini"));
        ini.writeString("CAT", "Manufacturer", "Hamlib");
        ini.writeString("CAT", "ModelType", model);
        ini.writeString("CAT", "RigctldAddress", address);
    }
};
} // namespace

TEST_F(HamlibCaptionTest, CaptionGoesRedWhileRigctldIsDownAndGreenWhenItIsBack) {
    HamlibDaemon daemon(HamlibDaemon::Rig);
    if (!daemon.ok()) GTEST_SKIP() << daemon.why().toStdString();
    daemon.client({"F", "145500000"});
    settings("Hamlib NET rigctl", daemon.address());
    T_Ostrelog w;
    w.firstShow();
    T_LogForm& form = *w.logForm();
    w.button("CAT")->click();
    ASSERT_EQ(form.station()->name(), "Hamlib NET rigctl");
    ASSERT_TRUE(tickUntil(w, Green));
    ASSERT_TRUE(waitUntil([&] { return form.station()->frequency() == 145500; }));

    daemon.stop();
    // Fading, not jumping: the steps between green and red are passed on the way.
    std::vector<QColor> seen;
    for (int i = 0; i < 12 && caption(w) != Red; ++i) {
        clock.advance(form.station()->pollInterval());
        waitUntil([&] { return seen.empty() || caption(w) != seen.back(); }, 400);
        if (seen.empty() || caption(w) != seen.back()) seen.push_back(caption(w));
    }
    ASSERT_EQ(caption(w), Red);
    EXPECT_NE(std::find(seen.begin(), seen.end(), QColor(255, 128, 128)), seen.end());
    // Why, once (the main window is not shown here, so the label is read): nobody listens.
    EXPECT_TRUE(form.StatusMessage->text().startsWith("Hamlib NET rigctl: "))
        << form.StatusMessage->text().toStdString();
    EXPECT_EQ(form.StatusMessage->text(), "Hamlib NET rigctl: connection refused");
    EXPECT_EQ(form.station()->lostReason(), "connection refused");

    ASSERT_TRUE(daemon.start()) << daemon.why().toStdString();
    daemon.client({"F", "432100000"});
    ASSERT_TRUE(tickUntil(w, Green));
    ASSERT_TRUE(waitUntil([&] { return form.station()->frequency() == 432100; }));
    // ...and that it is back.
    EXPECT_EQ(form.StatusMessage->text(), "Hamlib NET rigctl answers again");
    EXPECT_EQ(form.station()->lostReason(), "");

    w.button("CAT")->click();
    EXPECT_EQ(caption(w), QColor(Qt::black));
    EXPECT_EQ(form.station()->name(), "NONE");
}

TEST_F(HamlibCaptionTest, SilentDaemonTurnsTheCaptionRed) {
    BrokenDaemon daemon(false);
    settings("Hamlib NET rigctl", daemon.address());
    T_Ostrelog w;
    w.firstShow();
    w.button("CAT")->click();
    EXPECT_TRUE(tickUntil(w, Red));
    EXPECT_EQ(w.logForm()->StatusMessage->text(), "Hamlib NET rigctl: no answer");
}

// A serial radio through Hamlib with "CAT port" not ticked: polled all the same, so that the
// caption fades to red as with our own drivers, and the status line says why.
TEST_F(HamlibCaptionTest, HamlibRadioWithoutACatPortFadesToRed) {
    settings("Icom IC-275", "localhost:4532");
    T_Ostrelog w;
    w.firstShow();
    T_LogForm& form = *w.logForm();
    EXPECT_EQ(form.catPort(), nullptr);
    w.button("CAT")->click();
    ASSERT_EQ(form.station()->name(), "Icom IC-275");
    EXPECT_EQ(form.StatusMessage->text(),
              "The Icom IC-275 has no CAT port: tick \"CAT port\" in Port setup");
    EXPECT_EQ(form.station()->pollInterval(), THamlib::PollMs);
    ASSERT_TRUE(tickUntil(w, Red));
    EXPECT_EQ(form.StatusMessage->text(), "Icom IC-275: no answer");
}

TEST_F(HamlibLogTest, TurnKeySendsTheHeadingAndTheAntennaHeadingFollows) {
    HamlibDaemon daemon(HamlibDaemon::Rotator);
    if (!daemon.ok()) GTEST_SKIP() << daemon.why().toStdString();
    open();
    // No rotator: nothing of it shows and its keys do nothing.
    EXPECT_FALSE(form->AntennaHeading->isVisible());
    QTest::keyClick(form->Call, Qt::Key_F12, Qt::AltModifier);
    EXPECT_EQ(form->statusText(), "");

    form->setRotator(std::make_unique<TRotator>(*Hamlib::RotatorModel(Hamlib::NetRotctl),
                                                daemon.address(), &clock));
    EXPECT_TRUE(form->AntennaHeading->isVisible());
    const auto heading = [&] { return form->AntennaHeading->text(); };
    auto degrees = [](int d) { return QString("Ant %1").arg(d) + QChar(0xB0); };
    ASSERT_TRUE(waitUntil([&] { return heading() == degrees(0); })) << heading().toStdString();
    // Nothing entered yet: nothing to turn to.
    QTest::keyClick(form->Call, Qt::Key_F12, Qt::AltModifier);
    EXPECT_EQ(form->statusText(), "No heading to turn the antenna to");

    // A station to the north-north-east; the dummy turns a few degrees a second.
    const QString locator = "JN77KX";
    const int target = Azimuth("JN75DS", locator);
    ASSERT_GT(target, 0);
    ASSERT_LT(target, 30);
    type(form->Call, "Q1ABC");
    type(form->Received_WWL, locator.mid(2));
    EXPECT_EQ(form->QSO_azimuth->text(), QString::number(target) + QChar(0xB0));
    QTest::keyClick(form->Received_WWL, Qt::Key_F12, Qt::AltModifier);
    // One reading a second on the clock; the dummy answers with where it is by now.
    const auto nextReading = [&] {
        const QString before = heading();
        clock.advance(TRotator::PollMs);
        waitUntil([&] { return heading() != before; }, 1500);
    };
    bool moving = false;
    for (int i = 0; i < 40 && heading() != degrees(target); ++i) {
        nextReading();
        moving = moving || heading() != degrees(0);
    }
    EXPECT_TRUE(moving);
    EXPECT_EQ(heading(), degrees(target));
    EXPECT_EQ(daemon.client({"p"}).split('\n').value(0).toDouble(), double(target));
    // The entry line keeps what was typed: the keys typed nothing.
    EXPECT_EQ(form->Received_WWL->text(), locator);

    // Ctrl+F12 stops a turn on its way.
    form->clearEntryLine();
    type(form->Received_WWL, "75DA"); // due south, far round
    ASSERT_EQ(form->azimuthTag(), 180);
    QTest::keyClick(form->Received_WWL, Qt::Key_F12, Qt::AltModifier);
    for (int i = 0; i < 10 && heading() == degrees(target); ++i)
        nextReading();
    ASSERT_NE(heading(), degrees(target));
    QTest::keyClick(form->Received_WWL, Qt::Key_F12, Qt::ControlModifier);
    // The stop goes before the next reading; the one after it finds the antenna still.
    nextReading();
    const QString stopped = heading();
    nextReading();
    EXPECT_EQ(heading(), stopped);
    EXPECT_NE(stopped, degrees(180));
}

TEST_F(HamlibCaptionTest, RotatorComesFromTheSettingsFile) {
    HamlibDaemon daemon(HamlibDaemon::Rotator);
    if (!daemon.ok()) GTEST_SKIP() << daemon.why().toStdString();
    {
        IniFile ini(home.filePath("Ostrelog.ini"));
        ini.writeString("Rotator", "Model", "Hamlib NET rotctl");
        ini.writeString("Rotator", "Port", daemon.address());
    }
    T_Ostrelog w;
    w.firstShow();
    ASSERT_NE(w.logForm()->rotator(), nullptr);
    EXPECT_TRUE(w.logForm()->AntennaHeading->isVisibleTo(w.logForm()));
    ASSERT_TRUE(waitUntil([&] { return w.logForm()->rotator()->heading().has_value(); }));
}

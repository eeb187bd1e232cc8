// The log window on a real serial line to a simulated radio: the radio follows the log and
// the log follows the radio.
#include "LogFormFixture.h"
#include "common/HomeFixture.h"

#include "app/gui/OstrelogUnit.h"
#include "cat/Station.h"
#include "common/PtyPair.h"
#include "common/RadioSimulator.h"
#include "core/Bands.h"
#include "keyer/gui/KeyerControl.h"
#include "platform/IniFile.h"
#include "platform/SerialLine.h"
#include "settings/PortSettings.h"

#include <QToolButton>

namespace {
struct LogFormCatTest : LogFormTest {
    std::unique_ptr<PtyPair> pair;
    std::unique_ptr<RadioSimulator> radio;

    // The window's RigPort on one end of a line, the radio on the other, CAT switched on.
    bool connect(const char* model) {
        pair = std::make_unique<PtyPair>();
        if (!pair->ok()) return false;
        radio = std::make_unique<RadioSimulator>(model, pair->endB());
        EXPECT_TRUE(radio->ok()) << radio->why().toStdString();
        form->setCatPort(form->RigPort());
        EXPECT_EQ(form->openRigPort(pair->endA()).toStdString(), "");
        form->switchCat(true, model);
        EXPECT_EQ(form->station()->name(), model);
        return true;
    }
    // Poll intervals pass on the clock until the condition holds.
    bool pollUntil(const std::function<bool()>& condition, int polls = 12) {
        for (int i = 0; i < polls; ++i) {
            if (condition()) return true;
            clock.advance(form->station()->pollInterval());
            // Most polls are answered at once; a loaded machine gets time.
            if (waitUntil(condition, 1000)) return true;
        }
        return condition();
    }
    void TearDown() override {
        form.reset();
        radio.reset();
        pair.reset();
        LogFormTest::TearDown();
    }
};
#define NEED_LINE()                                                                                \
    if (!pair || !pair->ok()) GTEST_SKIP() << (pair ? pair->why().toStdString() : "no line")
} // namespace

TEST_F(LogFormCatTest, RadioAndLogFollowEachOther) {
    struct Case {
        const char* model;
        int offset;
        qint64 radioHz; // where the radio starts
        double shown;   // what the window shows
        bool to432;     // the radio can go to 70 cm when the operator picks it
    };
    const Case cases[] = {
        {"IC-275", 0, 144300000, 144300, true},
        {"FT-817", 0, 144300000, 144300, true},
        {"FT-847", 0, 144300000, 144300, true},
        // HF radios behind a 2 m transverter.
        {"FT-1000MP", 116000, 28150000, 144150, false},
        {"FT-920", 116000, 28150000, 144150, false},
        {"IC-735", 116000, 28150000, 144150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        options.transverterOffset = c.offset;
        open();
        if (!connect(c.model)) NEED_LINE();
        radio->hz = c.radioHz;
        radio->mode = "USB";
        // The radio is on 2 m: the band, the frequency and the mode follow it.
        ASSERT_TRUE(pollUntil([&] { return form->currentBand() == "144 MHz"; }));
        EXPECT_EQ(form->LabelFrequency->text(), FrequencyText(c.shown));
        EXPECT_TRUE(form->LabelFrequency->isVisibleTo(form.get()));
        ASSERT_TRUE(pollUntil([&] { return form->Mode->text() == "SSB"; }));
        if (c.to432) {
            // The operator picks 432 MHz: the radio goes to the band's frequency.
            form->Band->setCurrentIndex(1);
            const double f = DefaultFrequency("432 MHz");
            ASSERT_TRUE(pollUntil([&] { return radio->hz == qint64(f * 1000); })) << radio->hz;
            ASSERT_TRUE(pollUntil([&] { return form->station()->frequency() == f; }));
            EXPECT_EQ(form->currentBand(), "432 MHz");
            EXPECT_EQ(form->LabelFrequency->text(), FrequencyText(f));
        }
        // The operator turns the dial back to 2 m in CW: the log follows.
        radio->hz = c.radioHz + 5000;
        radio->mode = "CW";
        ASSERT_TRUE(pollUntil([&] {
            return form->Mode->text() == "CW" &&
                   form->LabelFrequency->text() == FrequencyText(c.shown + 5);
        }));
        EXPECT_EQ(form->currentBand(), "144 MHz");
        // The QSO keeps the radio's own frequency.
        logQsoByKeys("Q1ABC", "5", "JN76TO");
        ASSERT_EQ(contest.logTable.recordCount(), 1);
        contest.logTable.last();
        EXPECT_EQ(contest.logTable.current().Freq,
                  PlainFrequencyText(double(c.radioHz + 5000) / 1000));
        EXPECT_EQ(contest.logTable.current().Mode, "CW");
        form.reset();
        radio.reset();
        pair.reset();
    }
}

TEST_F(LogFormCatTest, ModeTheOperatorPicksGoesToTheRadio) {
    open();
    if (!connect("IC-275")) NEED_LINE();
    radio->mode = "LSB";
    ASSERT_TRUE(pollUntil([&] { return form->station()->mode() == RigMode::LSB; }));
    struct Case {
        const char* logMode;
        const char* radioMode;
        int code;
    };
    // "SSB" keeps the lower sideband the radio is on.
    const Case cases[] = {{"SSB", "LSB", RigMode::LSB},
                          {"CW", "CW", RigMode::CW},
                          {"FM", "FM", RigMode::FM},
                          {"S/C", "USB", RigMode::USB},
                          {"C/S", "CW", RigMode::CW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logMode);
        form->ModeCombo->setCurrentIndex(form->ModeCombo->findText(c.logMode));
        // Until the radio reports it, a request is judged by the mode it last reported.
        ASSERT_TRUE(pollUntil([&] {
            return radio->mode == c.radioMode && form->station()->mode() == c.code;
        })) << radio->mode.toStdString();
        EXPECT_EQ(form->Mode->text(), c.logMode);
    }
}

// Alt+M pressed fast while the radio reports its mode between the keys: every step holds.
TEST_F(LogFormCatTest, ModeStepsHoldWhileTheRadioReportsBetweenKeys) {
    const QStringList steps{"CW", "S/C", "C/S", "AM", "FM", "RTTY", "SSTV", "ATV"};
    for (const char* model : {"FT-817", "IC-275", "FT-1000MP"}) {
        for (const bool answerBetweenKeys : {true, false}) {
            SCOPED_TRACE(std::string(model) + (answerBetweenKeys ? " answering" : " all keys"));
            open();
            if (!connect(model)) NEED_LINE();
            radio->mode = "USB";
            ASSERT_TRUE(pollUntil([&] {
                return form->Mode->text() == "SSB" && form->station()->mode() == RigMode::USB;
            }));
            form->Call->setFocus();
            for (const QString& expected : steps) {
                QTest::keyClick(form->Call, Qt::Key_M, Qt::AltModifier);
                EXPECT_EQ(form->Mode->text(), expected);
                if (!answerBetweenKeys) continue;
                // One poll and its answer before the next key.
                const int polls = radio->polls;
                clock.advance(form->station()->pollInterval());
                ASSERT_TRUE(
                    waitUntil([&] { return radio->polls > polls && form->station()->answered(); }));
                EXPECT_EQ(form->Mode->text(), expected);
            }
            // The radio settles on the last mode it has (FM); the log keeps ATV.
            ASSERT_TRUE(pollUntil([&] { return form->station()->mode() == RigMode::FM; }));
            for (int i = 0; i < 4; ++i) {
                const int polls = radio->polls;
                clock.advance(form->station()->pollInterval());
                waitUntil([&] { return radio->polls > polls && form->station()->answered(); });
            }
            EXPECT_EQ(form->Mode->text(), "ATV");
            EXPECT_EQ(radio->mode, "FM");
            // One more step comes round to SSB, and the radio follows.
            QTest::keyClick(form->Call, Qt::Key_M, Qt::AltModifier);
            EXPECT_EQ(form->Mode->text(), "SSB");
            ASSERT_TRUE(pollUntil([&] { return radio->mode == "USB"; }))
                << radio->mode.toStdString();
            form.reset();
            radio.reset();
            pair.reset();
        }
    }
}

// The FT-847 has no RTTY: nothing is sent, and the radio's next status leaves RTTY in the log.
TEST_F(LogFormCatTest, AModeTheRadioHasNotIsNotUndoneByItsNextStatus) {
    open();
    if (!connect("FT-847")) NEED_LINE();
    radio->mode = "USB";
    ASSERT_TRUE(pollUntil(
        [&] { return form->Mode->text() == "SSB" && form->station()->mode() == RigMode::USB; }));
    const int sets = radio->setCommands;
    form->ModeCombo->setCurrentIndex(form->ModeCombo->findText("RTTY"));
    EXPECT_EQ(form->Mode->text(), "RTTY");
    const int polls = radio->polls;
    ASSERT_TRUE(pollUntil([&] { return radio->polls >= polls + 4; }));
    EXPECT_EQ(form->Mode->text(), "RTTY");
    EXPECT_EQ(form->station()->mode(), RigMode::USB);
    EXPECT_EQ(radio->setCommands, sets);
    EXPECT_EQ(radio->mode, "USB");
    // CW is the radio's: it goes there.
    form->ModeCombo->setCurrentIndex(form->ModeCombo->findText("CW"));
    ASSERT_TRUE(pollUntil([&] { return radio->mode == "CW"; }));
    EXPECT_EQ(form->Mode->text(), "CW");
}

TEST_F(LogFormCatTest, AFrequencyTheRadioCannotTakeIsRefusedInTheStatusLine) {
    open();
    if (!connect("IC-735")) NEED_LINE();
    radio->hz = 14200000;
    ASSERT_TRUE(pollUntil([&] { return form->station()->frequency() == 14200; }));
    const int sets = radio->setCommands;
    type(form->Call, "144300");
    enter(form->Call);
    EXPECT_EQ(form->statusText(), "The IC-735 cannot be set to 144300 kHz");
    // Nothing went out as some other frequency.
    pollUntil([&] { return radio->setCommands > sets; }, 1);
    EXPECT_EQ(radio->setCommands, sets);
    EXPECT_EQ(radio->hz, 14200000);
}

TEST_F(LogFormCatTest, NoiseOnTheLineLeavesTheWindowWorking) {
    open();
    if (!connect("FT-817")) NEED_LINE();
    std::uint32_t seed = 99;
    QByteArray noise(256 * 1024, '\0');
    for (char& ch : noise) {
        seed = seed * 1103515245u + 12345u;
        ch = char(seed >> 16);
    }
    radio->inject(noise);
    radio->hz = 432100000;
    ASSERT_TRUE(pollUntil(
        [&] { return form->currentBand() == "432 MHz" && form->station()->frequency() == 432100; },
        40));
    EXPECT_LE(form->station()->receivedBytes().size(), form->station()->receiveLimit());
    type(form->Call, "Q1ABC");
    EXPECT_EQ(form->Call->text(), "Q1ABC");
}

TEST_F(LogFormCatTest, SwitchingOffGoesBackToNoRadio) {
    open();
    if (!connect("FT-817")) NEED_LINE();
    ASSERT_TRUE(pollUntil([&] { return form->station()->frequency() == 144300; }));
    form->switchCat(false);
    EXPECT_FALSE(form->catOn());
    EXPECT_EQ(form->station()->name(), "NONE");
    EXPECT_FALSE(form->RigPort()->isOpen());
    // Without a radio the band's frequency is applied at once and nothing is sent.
    const qsizetype heard = radio->heard.size();
    form->Band->setCurrentIndex(1);
    EXPECT_EQ(form->station()->frequency(), DefaultFrequency("432 MHz"));
    clock.advance(5000);
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(radio->heard.size(), heard);
}

namespace {
struct CatButtonTest : HomeFixture {
    QColor caption(T_Ostrelog& w) { return w.button("CAT")->palette().color(QPalette::ButtonText); }
};
} // namespace

TEST_F(CatButtonTest, CaptionFadesToRedWhileTheRadioIsSilentAndGreenWhenItAnswers) {
    PtyPair pair;
    if (!pair.ok()) GTEST_SKIP() << pair.why().toStdString();
    RadioSimulator radio("FT-817", pair.endB());
    {
        IniFile ini(home.filePath("Ostrelog.ini"));
        ini.writeString("CAT", "Manufacturer", "YAESU");
        ini.writeString("CAT", "ModelType", "FT-817");
        ini.writeInteger("CAT", "OscilatorFreq", 0);
        ini.writeBool("_PortSetup", "RigConnected", true);
        ini.writeString("_PortSetup", "CATPort", pair.endA());
    }
    T_Ostrelog w;
    w.firstShow();
    T_LogForm& form = *w.logForm();
    // CAT starts switched off, with the port open and no radio driver.
    EXPECT_FALSE(form.catOn());
    EXPECT_EQ(form.station()->name(), "NONE");
    EXPECT_TRUE(form.RigPort()->isOpen());
    EXPECT_EQ(caption(w), QColor(Qt::black));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(form.statusText(), "");

    w.button("CAT")->click();
    ASSERT_TRUE(form.catOn());
    ASSERT_EQ(form.station()->name(), "FT-817");
    auto tick = [&] {
        clock.advance(form.station()->pollInterval());
        // The tick has run once the poll reached the radio.
        const int polls = radio.polls;
        return waitUntil([&] { return radio.polls > polls; });
    };
    ASSERT_TRUE(tick());
    EXPECT_EQ(caption(w), QColor(0, 128, 0));
    ASSERT_TRUE(waitUntil([&] { return form.station()->frequency() == 144300; }));
    radio.answering = false;
    const QColor fading[] = {QColor(0, 128, 0),     QColor(0, 128, 64), QColor(128, 128, 0),
                             QColor(255, 128, 128), QColor(255, 0, 0),  QColor(255, 0, 0)};
    for (const QColor& expected : fading) {
        // Said once the caption is red, not before: one lost reply is no lost radio.
        if (caption(w) != QColor(255, 0, 0)) {
            EXPECT_EQ(form.StatusMessage->text(), "");
        }
        ASSERT_TRUE(tick());
        EXPECT_EQ(caption(w), expected);
    }
    // The status line says why (the main window is not shown here, so the label is read).
    EXPECT_EQ(form.StatusMessage->text(), "FT-817: no answer");
    radio.answering = true;
    radio.hz = 145500000;
    ASSERT_TRUE(tick());
    ASSERT_TRUE(waitUntil([&] { return form.station()->frequency() == 145500; }));
    ASSERT_TRUE(tick());
    EXPECT_EQ(caption(w), QColor(0, 128, 0));
    EXPECT_EQ(form.LabelFrequency->text(), FrequencyText(145500));
    EXPECT_EQ(form.StatusMessage->text(), "FT-817 answers again");

    w.button("CAT")->click();
    EXPECT_FALSE(form.catOn());
    EXPECT_EQ(caption(w), QColor(Qt::black));
    EXPECT_FALSE(form.RigPort()->isOpen());
}

TEST_F(CatButtonTest, APortThatCannotBeOpenedIsReported) {
    IniFile ini(home.filePath("Ostrelog.ini"));
    ini.writeString("CAT", "ModelType", "IC-275");
    ini.writeBool("_PortSetup", "RigConnected", true);
    ini.writeString("_PortSetup", "CATPort", "/nonexistent/ttyUSB3");
    T_Ostrelog w;
    w.firstShow();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains("ttyUSB3"));
    // Switching CAT on tries again and says so again; the driver runs all the same.
    w.button("CAT")->click();
    EXPECT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(w.logForm()->station()->name(), "IC-275");
}

TEST_F(LogFormCatTest, SharedKeyerPortCarriesCatAsTheDriverWantsIt) {
    open();
    // CW and CAT on one port: the keyer's line is the CAT port, its bytes come to the driver.
    RecordingSerialLine keyerPort;
    ASSERT_EQ(keyerPort.open("/dev/ttyS2", 9600), "");
    form->setCatPort(&keyerPort);
    form->switchCat(true, "FT-817");
    EXPECT_EQ(keyerPort.settings.portName, "/dev/ttyS2");
    EXPECT_EQ(keyerPort.settings.baud, 4800);
    EXPECT_EQ(keyerPort.settings.stopBits, StopBits::Two);
    EXPECT_EQ(keyerPort.settings.parity, Parity::None);
    // Its modem lines key the transmitter: opening raises them on Linux, so both drop (key
    // up, PTT off) and nothing else touches them.
    EXPECT_EQ(keyerPort.modemChanges, "dr");
    clock.advance(form->station()->pollInterval());
    ASSERT_TRUE(waitUntil([&] { return !keyerPort.written.empty(); }));
    EXPECT_EQ(keyerPort.written.back(), QByteArray::fromHex("0000000003"));
    form->CWPortRxChar(QByteArray::fromHex("4322000008"));
    EXPECT_EQ(form->LabelFrequency->text(), FrequencyText(432200));
    EXPECT_EQ(form->currentBand(), "432 MHz");
    EXPECT_EQ(form->Mode->text(), "FM");
    // Without a CAT port telegrams are dropped and the window carries on.
    form->setCatPort(nullptr);
    const std::size_t written = keyerPort.written.size();
    form->Band->setCurrentIndex(0);
    EXPECT_EQ(keyerPort.written.size(), written);
    // The rate chosen in the options, when the model offers it, wins over the default.
    form->setCatPort(&keyerPort);
    form->switchCat(true, "FT-817", 38400);
    EXPECT_EQ(keyerPort.settings.baud, 38400);
}

TEST_F(LogFormCatTest, RigPortHoldsDtrOnAndRtsOffAtTheDriversSettings) {
    // The window's own port is made through the platform, so a recording line stands in.
    RecordingSerialLine* line = nullptr;
    Platform::setSerialLineMaker([&] {
        auto l = std::make_unique<RecordingSerialLine>();
        line = l.get();
        return l;
    });
    open();
    Platform::setSerialLineMaker(nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(form->openRigPort("/dev/ttyUSB0"), "");
    EXPECT_EQ(line->settings.baud, 1200);
    EXPECT_EQ(line->settings.stopBits, StopBits::Two);
    EXPECT_EQ(line->modemChanges, "Dr");
    form->setCatPort(form->RigPort());
    struct Case {
        const char* model;
        int baud;
        StopBits stop;
    };
    const Case cases[] = {{"IC-275", 1200, StopBits::One},
                          {"IC-735", 1200, StopBits::One},
                          {"FT-817", 4800, StopBits::Two},
                          {"FT-1000MP", 4800, StopBits::Two}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        line->modemChanges.clear();
        form->switchCat(true, c.model);
        EXPECT_TRUE(line->isOpen());
        EXPECT_EQ(line->settings.portName, "/dev/ttyUSB0");
        EXPECT_EQ(line->settings.baud, c.baud);
        EXPECT_EQ(line->settings.stopBits, c.stop);
        EXPECT_EQ(line->settings.parity, Parity::None);
        EXPECT_EQ(line->settings.dataBits, 8);
        EXPECT_EQ(line->modemChanges, "Dr");
    }
    // A telegram reaches the port; received bytes reach the driver.
    line->written.clear();
    form->Band->setCurrentIndex(0);
    ASSERT_FALSE(line->written.empty());
    // Before the radio's first status the VFO-B form goes out.
    EXPECT_EQ(line->written.back().right(1), QByteArray(1, char(0x8A)));
    // An FT-1000MP status: flags, VFO A on 50150 kHz (5015000 x 16 in bytes 1..4), VFO B.
    QByteArray vfoA(16, '\0');
    vfoA.replace(1, 4, QByteArray::fromHex("04C85D80"));
    line->receive(QByteArray(5, '\0') + vfoA + QByteArray(16, '\0'));
    EXPECT_EQ(form->station()->frequency(), 50150);
    form->switchCat(false);
    EXPECT_FALSE(line->isOpen());
}

namespace {
// A real line that counts the key-downs and PTT switches it is given.
struct CountingLine : QtSerialLine {
    int dtrOn = 0, rtsOn = 0;
    bool setDtr(bool on) override {
        dtrOn += on;
        return QtSerialLine::setDtr(on);
    }
    bool setRts(bool on) override {
        rtsOn += on;
        return QtSerialLine::setRts(on);
    }
};
} // namespace

// CW and CAT on one serial port: the radio is polled and answers over the keyer's port, which
// opens at once, and the keyer keys that same line; back on two ports RigPort takes CAT over.
TEST_F(CatButtonTest, SharedCwAndCatPortCarriesTheRadioAndTheKeyer) {
    PtyPair pair;
    if (!pair.ok()) GTEST_SKIP() << pair.why().toStdString();
    RadioSimulator radio("FT-817", pair.endB());
    Platform::setSerialLineMaker([] { return std::make_unique<CountingLine>(); });
    QStringList system = QtSerialLine::availablePorts();
    system.sort();
    {
        IniFile ini(home.filePath("Ostrelog.ini"));
        ini.writeString("CAT", "Manufacturer", "YAESU");
        ini.writeString("CAT", "ModelType", "FT-817");
        ini.writeInteger("_PortSetup", "CWPort", PortSettings::Com);
        // The port the settings file names comes after the system's own.
        ini.writeInteger("_PortSetup", "CWComPort", int(system.size()));
        ini.writeBool("_PortSetup", "RigConnected", true);
        ini.writeString("_PortSetup", "CATPort", pair.endA());
    }
    {
        T_Ostrelog w;
        w.firstShow();
        T_LogForm& form = *w.logForm();
        TKeyerControl& keyer = *w.keyerControl();
        ASSERT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();
        auto* shared = dynamic_cast<CountingLine*>(keyer.sharedCatLine());
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(form.catPort(), shared);
        EXPECT_TRUE(shared->isOpen()); // before any CW
        EXPECT_EQ(shared->portName(), pair.endA());
        EXPECT_FALSE(form.RigPort()->isOpen());

        w.button("CAT")->click();
        const auto answered = [&](double kHz) {
            for (int i = 0; i < 12; ++i) {
                clock.advance(form.station()->pollInterval());
                if (waitUntil([&] { return form.station()->frequency() == kHz; }, 1000))
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(answered(144300));

        // The keyer keys that line: tune is PTT (RTS) and the key (DTR).
        keyer.keyer().SetTune(true);
        keyer.keyer().SetTune(false);
        EXPECT_EQ(shared->dtrOn, 1);
        EXPECT_EQ(shared->rtsOn, 1);
        EXPECT_TRUE(shared->isOpen());
        radio.hz = 144310000;
        ASSERT_TRUE(answered(144310));

        // CW to nowhere: the ports part, RigPort carries CAT and the radio still answers.
        PortSettings ports = w.portSettings();
        ports.cwPort = PortSettings::None;
        w.setPortSettings(ports);
        EXPECT_EQ(keyer.sharedCatLine(), nullptr);
        EXPECT_FALSE(shared->isOpen());
        EXPECT_EQ(form.catPort(), form.RigPort());
        EXPECT_TRUE(form.RigPort()->isOpen());
        radio.hz = 144320000;
        ASSERT_TRUE(answered(144320));
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();
    }
    Platform::setSerialLineMaker(nullptr);
}

// Another radio chosen in the options while radio control runs is driven at once.
TEST_F(CatButtonTest, ARadioChosenInTheOptionsIsDrivenAtOnce) {
    IniFile(home.filePath("Ostrelog.ini")).writeString("CAT", "ModelType", "FT-817");
    T_Ostrelog w;
    w.firstShow();
    w.button("CAT")->click();
    ASSERT_EQ(w.logForm()->station()->name(), "FT-817");
    Options o = w.options();
    o.manufacturer = "ICOM";
    o.modelType = "IC-275";
    w.setOptions(o);
    EXPECT_EQ(w.logForm()->station()->name(), "IC-275");
    EXPECT_TRUE(w.logForm()->catOn());
    // Switched off, a new choice waits for the CAT button.
    w.button("CAT")->click();
    o.modelType = "IC-735";
    w.setOptions(o);
    EXPECT_EQ(w.logForm()->station()->name(), "NONE");
}

// The chat window as the operator uses it, on a real socket over loopback.
#include "cluster/gui/ChatUnit.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"
#include "settings/Options.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {
struct ChatWindowTest : ::testing::Test {
    RecordingSpeaker speaker;
    RecordingPrompter prompter;
    ManualClock clock{QDateTime(QDate(2026, 12, 12), QTime(21, 7), Qt::UTC)};
    T_ChatForm form{clock, speaker, prompter, 0};
    int flashes = 0;
    Options options;

    void SetUp() override {
        form.flash = [this](QWidget*) { ++flashes; };
        form.Listen();
        ASSERT_TRUE(form.endpoint().listening());
        options.autoIP = false;
        options.broadcast = "127.0.0.1";
        form.ApplyOptions(options, "144 MHz");
    }
    QStringList history() const {
        const QString text = form.Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    bool waitForLines(int n) {
        return QTest::qWaitFor([&] { return history().size() >= n; }, 10000);
    }
    void say(const QString& text) {
        QTest::keyClicks(form.MessageEdit, text);
        QTest::keyClick(form.MessageEdit, Qt::Key_Return);
    }
};
} // namespace

TEST_F(ChatWindowTest, EnterSendsTheLineWhichComesBackLikeEveryOtherStations) {
    EXPECT_EQ(form.windowTitle(), "Chat Window");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    say("hello");
    EXPECT_EQ(form.MessageEdit->text(), "");
    // The sender writes nothing itself: its line arrives as its own broadcast.
    EXPECT_TRUE(history().isEmpty());
    ASSERT_TRUE(waitForLines(1));
    EXPECT_EQ(history(), QStringList{"<21:07>144 MHz: hello"});
    EXPECT_EQ(flashes, 0); // the window was active
    EXPECT_EQ(speaker.tones, (std::vector<RecordingSpeaker::Tone>{{1100, 30}}));

    // Hidden, it keeps listening; its host is no longer active, so it flashes.
    form.hide();
    form.AssignNickname("432 MHz");
    clock.advance(60'000);
    ASSERT_TRUE(form.SendChatLine("sked?"));
    ASSERT_TRUE(waitForLines(2));
    EXPECT_EQ(history().last(), "<21:08>432 MHz: sked?");
    EXPECT_EQ(flashes, 1);

    // Without the sound, and with a nickname of its own that the band leaves alone.
    options.messageSound = false;
    options.autoNickname = false;
    options.nickname = "Janez";
    form.ApplyOptions(options, "432 MHz");
    form.AssignNickname("1,3 GHz");
    ASSERT_TRUE(form.SendChatLine("qrv"));
    ASSERT_TRUE(waitForLines(3));
    EXPECT_EQ(history().last(), "<21:08>Janez: qrv");
    EXPECT_EQ(speaker.tones.size(), 2u);
}

TEST_F(ChatWindowTest, AFailedSendKeepsTheTextAndSaysWhy) {
    options.broadcast = "";
    form.ApplyOptions(options, "144 MHz");
    say("hello");
    EXPECT_EQ(form.MessageEdit->text(), "hello");
    EXPECT_EQ(prompter.messages, QStringList{"Invalid broadcast address: \"\""});
}

// A flood of datagrams, some binary and some 65,000 bytes long: the history keeps its last
// HistoryLines lines of bounded length, keys still reach the window between turns, and one turn
// beeps once however many lines it took.
TEST_F(ChatWindowTest, AFloodKeepsTheHistoryBoundedAndTheWindowTyping) {
    QSignalSpy turns(&form.endpoint(), &ChatEndpoint::linesReceived);
    QUdpSocket sender;
    const QByteArray big(65000, 'B');
    const QByteArray binary("\x00\xFF\x01\x02\r\n\x7F", 7);
    const int count = 10000;
    for (int i = 0; i < count; ++i) {
        const QByteArray d = i % 50 == 0  ? big
                             : i % 7 == 0 ? binary
                                          : "<21:07>x: " + QByteArray::number(i);
        sender.writeDatagram(d, QHostAddress::LocalHost, form.endpoint().port());
        if (i % 20 == 19) QCoreApplication::processEvents();
        if (i == count / 2) QTest::keyClicks(form.MessageEdit, "typed");
    }
    // The last datagram is small; once it is in, the flood is over.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return history().last() == "<21:07>x: " + QString::number(count - 1); }, 10000));
    EXPECT_EQ(form.MessageEdit->text(), "typed");
    int received = 0;
    for (const QList<QVariant>& turn : turns)
        received += int(turn.at(0).toStringList().size());
    ASSERT_GT(received, T_ChatForm::HistoryLines);
    EXPECT_EQ(form.Memo1->blockCount(), T_ChatForm::HistoryLines);
    for (QTextBlock b = form.Memo1->document()->begin(); b.isValid(); b = b.next()) {
        EXPECT_LE(b.text().size(), ChatMaxLineBytes);
        for (QChar c : b.text())
            ASSERT_GE(c.unicode(), 0x20);
    }
    EXPECT_EQ(speaker.tones.size(), size_t(turns.size()));
    EXPECT_LT(speaker.tones.size(), size_t(received));
}

// Two stations on one LAN segment: two network namespaces joined by a veth pair, a chat window
// in each on the real chat port, and ostrelog-tool listening and sending beside them.
#include "cluster/gui/ChatUnit.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"
#include "settings/Options.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sched.h>
#include <unistd.h>

namespace {
// Runs a command; its exit code, or -1 when it did not run.
int run(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit) return -1;
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return p.exitCode();
}

struct Lan {
    const QString a = QString("ostrelog-chat-%1-a").arg(getpid());
    const QString b = QString("ostrelog-chat-%1-b").arg(getpid());
    QString why; // empty once both namespaces stand

    Lan() {
        QString out;
        if (run("ip", {"netns", "add", a}, &out) != 0) {
            why = "network namespaces cannot be made here (ip netns add: " + out.trimmed() + ")";
            return;
        }
        const QList<QStringList> steps = {
            {"netns", "add", b},
            {"link", "add", "chat0", "netns", a, "type", "veth", "peer", "name", "chat0", "netns",
             b},
            {"-n", a, "addr", "add", "10.167.0.1/24", "broadcast", "10.167.0.255", "dev", "chat0"},
            {"-n", b, "addr", "add", "10.167.0.2/24", "broadcast", "10.167.0.255", "dev", "chat0"},
            {"-n", a, "link", "set", "chat0", "up"},
            {"-n", b, "link", "set", "chat0", "up"},
            {"-n", a, "link", "set", "lo", "up"},
            {"-n", b, "link", "set", "lo", "up"},
        };
        for (const QStringList& step : steps)
            if (run("ip", step, &out) != 0) {
                why = "ip " + step.join(' ') + ": " + out.trimmed();
                return;
            }
    }
    ~Lan() {
        run("ip", {"netns", "del", a});
        run("ip", {"netns", "del", b});
    }
    // Sockets made while the thread stands in a namespace stay there.
    template <typename F> bool inside(const QString& ns, F make) {
        const int home = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        const int there =
            open(("/var/run/netns/" + ns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        const bool ok = home >= 0 && there >= 0 && setns(there, CLONE_NEWNET) == 0;
        if (ok) make();
        if (home >= 0) setns(home, CLONE_NEWNET);
        if (home >= 0) close(home);
        if (there >= 0) close(there);
        return ok;
    }
    // Chat sockets bound to the chat port in the namespace.
    int chatSockets(const QString& ns) {
        QString out;
        run("ip", {"netns", "exec", ns, "ss", "-H", "-u", "-l", "-n", "sport = :6767"}, &out);
        return int(out.split('\n', Qt::SkipEmptyParts).size());
    }
};

struct Station {
    RecordingSpeaker speaker;
    RecordingPrompter prompter;
    ManualClock clock{QDateTime(QDate(2026, 12, 12), QTime(21, 30), Qt::UTC)};
    std::unique_ptr<T_ChatForm> form;

    void make(const QString& nickname) {
        form = std::make_unique<T_ChatForm>(clock, speaker, prompter);
        form->flash = [](QWidget*) {};
        form->Listen();
        Options o;
        o.autoIP = false;
        o.broadcast = "10.167.0.255";
        o.autoNickname = false;
        o.nickname = nickname;
        form->ApplyOptions(o, "144 MHz");
    }
    QStringList history() const {
        const QString text = form->Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
};
} // namespace

TEST(ChatLan, TwoStationsSeeEveryLineTheirOwnIncluded) {
    Lan lan;
    if (!lan.why.isEmpty()) GTEST_SKIP() << lan.why.toStdString();
    QTemporaryDir home;

    // The tool listens on B beside B's window.
    QProcess listener;
    listener.start("ip", {"netns", "exec", lan.b, OSTRELOG_TOOL_PATH, "--home", home.path(), "chat",
                          "--listen", "--seconds", "10"});
    ASSERT_TRUE(listener.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return lan.chatSockets(lan.b) == 1; }, 10000));

    Station a, b;
    ASSERT_TRUE(lan.inside(lan.a, [&] { a.make("A 144"); }));
    ASSERT_TRUE(lan.inside(lan.b, [&] { b.make("B 432"); }));
    ASSERT_TRUE(a.form->endpoint().listening());
    ASSERT_TRUE(b.form->endpoint().listening());
    ASSERT_EQ(lan.chatSockets(lan.b), 2);

    // A types its line; B's window stays hidden and sends one of its own.
    a.form->show();
    QTest::keyClicks(a.form->MessageEdit, "hello from A");
    QTest::keyClick(a.form->MessageEdit, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.history().size() == 1; }, 10000));
    ASSERT_TRUE(b.form->SendChatLine("qrv 432 B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.history().size() == 2; }, 10000));
    // The tool sends from A's side of the segment.
    ASSERT_EQ(run("ip", {"netns", "exec", lan.a, OSTRELOG_TOOL_PATH, "--home", home.path(), "chat",
                         "--send", "from the tool", "--nick", "T", "--broadcast", "10.167.0.255"}),
              0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return a.history().size() == 3 && b.history().size() == 3; }, 10000));

    const QStringList first{"<21:30>A 144: hello from A", "<21:30>B 432: qrv 432 B"};
    EXPECT_EQ(a.history().mid(0, 2), first);
    EXPECT_EQ(b.history().mid(0, 2), first);
    for (const Station* s : {&a, &b}) {
        EXPECT_TRUE(s->history()[2].endsWith(">T: from the tool")) << s->history()[2].toStdString();
        EXPECT_EQ(s->history()[2].size(), QString("<hh:mm>T: from the tool").size());
    }

    // Shown now, B's window has what came in while it was hidden.
    EXPECT_FALSE(b.form->isVisible());
    b.form->show();
    EXPECT_TRUE(b.form->Memo1->isVisible());
    EXPECT_EQ(b.history().size(), 3);

    // The tool printed every line as the windows show them, and stopped after its seconds.
    ASSERT_TRUE(listener.waitForFinished(20000));
    EXPECT_EQ(listener.exitCode(), 0);
    const QStringList printed =
        QString::fromLatin1(listener.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(printed, b.history());
}

// Thousands of garbage datagrams from one station, then quiet: the other station's window and
// the tool beside it read on until their sockets are empty, and a real line sent afterwards is
// shown within a second by both.
TEST(ChatLan, AfterAFloodARealLineStillShowsWithinASecond) {
    Lan lan;
    if (!lan.why.isEmpty()) GTEST_SKIP() << lan.why.toStdString();
    QTemporaryDir home;
    QProcess listener;
    listener.start("ip", {"netns", "exec", lan.b, OSTRELOG_TOOL_PATH, "--home", home.path(), "chat",
                          "--listen", "--seconds", "20"});
    ASSERT_TRUE(listener.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return lan.chatSockets(lan.b) == 1; }, 10000));
    Station b;
    ASSERT_TRUE(lan.inside(lan.b, [&] { b.make("B 432"); }));
    std::unique_ptr<QUdpSocket> sender;
    ASSERT_TRUE(lan.inside(lan.a, [&] {
        sender = std::make_unique<QUdpSocket>();
        sender->bind(QHostAddress::AnyIPv4, 0);
    }));
    const QHostAddress group("10.167.0.255");
    QByteArray printed;
    const auto heardBoth = [&](const QString& line) {
        printed += listener.readAllStandardOutput();
        const QStringList h = b.history();
        return !h.isEmpty() && h.last() == line && printed.endsWith((line + "\n").toLatin1());
    };

    for (int i = 0; i < 3000; ++i)
        sender->writeDatagram(QByteArray(200, char('a' + i % 26)), group, ChatEndpoint::Port);
    // The flood is over once a mark sent after it is heard (sent again in case a full buffer
    // dropped it).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (heardBoth("mark")) return true;
            sender->writeDatagram("mark", group, ChatEndpoint::Port);
            return false;
        },
        15000));
    EXPECT_GT(b.history().size(), ChatEndpoint::MaxPerTurn);

    QElapsedTimer since;
    since.start();
    sender->writeDatagram("<21:30>A 144: real line", group, ChatEndpoint::Port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heardBoth("<21:30>A 144: real line"); }, 1000))
        << printed.right(200).toStdString();
    EXPECT_LT(since.elapsed(), 1000);
    listener.kill();
    listener.waitForFinished();
}

#include "HamlibDaemon.h"

#include "PtyPair.h"

#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// Port 0 makes the system choose; the probe closes on return and frees the number, or 0 comes back
// if listening failed.
int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}
} // namespace

HamlibDaemon::HamlibDaemon(Kind kind) : kind_(kind) {
    port_ = freePort();
    start();
}

HamlibDaemon::~HamlibDaemon() {
    stop();
}

bool HamlibDaemon::start() {
    const QString program = kind_ == Rig ? "rigctld" : "rotctld";
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        why_ = program + " is not installed (package libhamlib-utils)";
        return ok_ = false;
    }
    process_.start(program, {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port_)});
    if (!process_.waitForStarted(5000)) {
        why_ = program + " did not start";
        return ok_ = false;
    }
    // Listening once a connection is taken.
    ok_ = waitUntil(
        [&] {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(port_));
            return s.waitForConnected(200);
        },
        10000);
    if (!ok_) why_ = program + " did not listen on port " + QString::number(port_);
    return ok_;
}

void HamlibDaemon::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    // Killed if it ignores terminate for 5 s.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString HamlibDaemon::client(const QStringList& commands) const {
    QProcess p;
    // Model 2 with -r sends the commands to this daemon's address.
    p.start(kind_ == Rig ? "rigctl" : "rotctl", QStringList{"-m", "2", "-r", address()} + commands);
    // The event loop runs meanwhile: the program under test keeps answering its own events.
    waitUntil([&] { return p.state() == QProcess::NotRunning; }, 10000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

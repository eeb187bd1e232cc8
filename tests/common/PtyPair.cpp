/*
 * The constructor starts socat linking two raw pseudo-terminals at endA() and endB(), reads its
 * merged output until it reports the data transfer loop, and sets ok_ only then; waitUntil() polls
 * a condition while the event loop runs.
 */
#include "PtyPair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>

PtyPair::PtyPair() {
    const QString socat = QStandardPaths::findExecutable("socat");
    if (socat.isEmpty()) {
        why_ = "socat is not installed (scripts/install-deps installs it)";
        return;
    }
    socat_.setProcessChannelMode(QProcess::MergedChannels);
    socat_.start(socat,
                 {"-d", "-d", "pty,raw,echo=0,link=" + endA(), "pty,raw,echo=0,link=" + endB()});
    // socat says so on stderr once both ends exist and bytes flow.
    QByteArray log;
    QDeadlineTimer deadline(10000);
    while (!log.contains("starting data transfer loop")) {
        if (socat_.state() == QProcess::NotRunning || deadline.hasExpired() ||
            !socat_.waitForReadyRead(int(deadline.remainingTime()))) {
            why_ = "socat did not start: " + QString::fromLocal8Bit(log);
            return;
        }
        log += socat_.readAll();
    }
    ok_ = true;
}

PtyPair::~PtyPair() {
    if (socat_.state() != QProcess::NotRunning) {
        socat_.terminate();
        // Killed if it ignores terminate for 3 s; the second wait reaps it.
        if (!socat_.waitForFinished(3000)) socat_.kill();
        socat_.waitForFinished(3000);
    }
}

bool waitUntil(const std::function<bool()>& condition, int deadlineMs) {
    QDeadlineTimer deadline(deadlineMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // Pending events are handled between checks, for up to 20 ms a round.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

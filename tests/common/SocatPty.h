#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Two linked pseudo-terminals made by socat, living as long as this object.
struct SocatPty {
    QTemporaryDir dir;
    QProcess socat;
    QString a, b;
    QString error; // why the pair could not be made

    SocatPty() {
        a = dir.filePath("ttyA");
        b = dir.filePath("ttyB");
        socat.setProcessChannelMode(QProcess::SeparateChannels);
        socat.setReadChannel(QProcess::StandardError); // socat reports there
        socat.start("socat", {"-d", "-d", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
        if (!socat.waitForStarted(5000)) {
            error = "socat cannot be started";
            return;
        }
        QByteArray log;
        while (!log.contains("starting data transfer loop")) {
            if (!socat.waitForReadyRead(5000)) {
                error = "socat made no pseudo-terminals: " + QString::fromLocal8Bit(log);
                return;
            }
            log += socat.readAllStandardError();
        }
    }
    ~SocatPty() {
        socat.terminate();
        socat.waitForFinished(5000);
    }
};

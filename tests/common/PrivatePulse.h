#pragma once
// A private PulseAudio server for the audio tests: one null sink "tones" (mono, 48 kHz) that
// is the default output, and its monitor, as the source "mic", the default input. It starts with
// the test and stops with it; `error` says why when it cannot start.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

struct PrivatePulse {
    QTemporaryDir dir;
    QProcess server;
    QString address;
    QString error;

    PrivatePulse() {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
            QStandardPaths::findExecutable("parec").isEmpty()) {
            error = "pulseaudio and parec are not installed (scripts/install-deps)";
            return;
        }
        const QString socket = dir.filePath("native");
        address = "unix:" + socket;
        QFile script(dir.filePath("null.pa"));
        script.open(QIODevice::WriteOnly);
        script.write("load-module module-null-sink sink_name=tones rate=48000 channels=1\n"
                     "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                     socket.toLocal8Bit() +
                     "\nset-default-sink tones\n"
                     // Qt lists no monitor as an input: a plain source in front of it.
                     "load-module module-remap-source master=tones.monitor source_name=mic\n"
                     "set-default-source mic\n");
        script.close();
        server.setProcessEnvironment(environment());
        server.start("pulseaudio",
                     {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                      "--use-pid-file=no", "-F", script.fileName()});
        if (!server.waitForStarted(5000)) {
            error = "pulseaudio cannot be started";
            return;
        }
        // Ready when a client gets an answer.
        for (int i = 0; i < 200; ++i) {
            QProcess info;
            info.setProcessEnvironment(environment());
            info.start("pactl", {"info"});
            if (info.waitForFinished(5000) && info.exitCode() == 0) return;
            if (server.state() != QProcess::Running) break;
        }
        error = "pulseaudio did not answer: " + QString::fromLocal8Bit(server.readAll());
    }
    ~PrivatePulse() {
        server.terminate();
        server.waitForFinished(5000);
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path());
        env.insert("XDG_RUNTIME_DIR", dir.path());
        env.insert("PULSE_SERVER", address);
        return env;
    }
};

// One server a process: Qt's sound back end stays with the first server it reached, so the
// audio tests of one program share it. It stops when the program ends.
inline PrivatePulse& SharedPulse() {
    static PrivatePulse pulse;
    return pulse;
}

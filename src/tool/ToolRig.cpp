// Rig control commands: rig-telegram (the bytes a driver sends) and rig (talk to a radio).
#include "ToolCommand.h"

#include "cat/CATFunctions.h"
#include "cat/CatCodec.h"
#include "cat/Station.h"
#include "platform/Platform.h"
#include "platform/SerialLine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {
QString hexLine(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

std::unique_ptr<TStation> station(const QString& model) {
    const QStringList models = CATFunctions::AllModels().mid(1);
    if (!models.contains(model))
        throw UsageError{"unknown model: " + model + " (one of " + models.join(", ") + ")"};
    return CATFunctions::CreateStation(model);
}

double frequencyOption(const QString& text) {
    bool ok = false;
    const double kHz = text.toDouble(&ok);
    if (!ok || !(kHz > 0)) throw UsageError{"not a frequency in kHz: " + text};
    return kHz;
}

int modeOption(const QString& text) {
    const int code = RigModeFromText(text);
    if (code < 0) throw UsageError{"not a rig mode code: " + text};
    return code;
}

int rigTelegram(QStringList& args) {
    const QString model = requireOption(args, "--model");
    const auto freq = takeOption(args, "--set-freq");
    const auto mode = takeOption(args, "--set-mode");
    const bool poll = takeFlag(args, "--poll");
    expectNoMore(args);
    if (int(bool(freq)) + int(bool(mode)) + int(poll) != 1)
        throw UsageError{"give one of --set-freq, --set-mode, --poll"};
    const std::unique_ptr<TStation> s = station(model);
    if (poll) {
        // An Icom asks for frequency and mode in turn: one round of both.
        const QByteArray first = s->BuildPoll();
        out(hexLine(first));
        const QByteArray second = s->BuildPoll();
        if (second != first) out(hexLine(second));
        return 0;
    }
    if (freq) {
        const double kHz = frequencyOption(*freq);
        if (const QString why = s->CannotTune(kHz); !why.isEmpty()) {
            err(why);
            return 1;
        }
        out(hexLine(s->BuildSetFrequency(kHz)));
        return 0;
    }
    const int code = modeOption(*mode);
    const QByteArray t = s->BuildSetMode(code);
    if (t.isEmpty()) {
        err(QStringLiteral("The %1 has no mode %2").arg(model).arg(code));
        return 1;
    }
    out(hexLine(t));
    return 0;
}

int rig(QStringList& args) {
    const QString model = requireOption(args, "--model");
    const QString port = requireOption(args, "--port");
    const auto baudText = takeOption(args, "--baud");
    const auto freq = takeOption(args, "--set-freq");
    const auto mode = takeOption(args, "--set-mode");
    const auto secondsText = takeOption(args, "--seconds");
    expectNoMore(args);
    const std::unique_ptr<TStation> s = station(model);
    int baud = s->baudRate();
    if (baudText) {
        bool ok = false;
        baud = baudText->toInt(&ok);
        if (!ok || baud <= 0) throw UsageError{"not a baud rate: " + *baudText};
    }
    double seconds = 3;
    if (secondsText) {
        bool ok = false;
        seconds = secondsText->toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 3600)
            throw UsageError{"not a time in seconds: " + *secondsText};
    }
    const std::optional<double> kHz = freq ? std::optional(frequencyOption(*freq)) : std::nullopt;
    const std::optional<int> code = mode ? std::optional(modeOption(*mode)) : std::nullopt;
    if (kHz) {
        if (const QString why = s->CannotTune(*kHz); !why.isEmpty()) {
            err(why);
            return 1;
        }
    }

    const std::unique_ptr<SerialLine> serial = Platform::newSerialLine();
    SerialLine& line = *serial;
    const QString why = line.open(port, baud, s->lineParity(), 8, s->lineStopBits());
    if (!why.isEmpty()) {
        err(why);
        return 1;
    }
    // As the CAT port: DTR held on (it powers some interfaces), RTS off.
    line.setDtr(true);
    line.setRts(false);
    bool reported = false;
    s->OnSendTelegram = [&](const QByteArray& b) { line.write(b); };
    s->OnChangeFrequency = [&](double f) {
        reported = true;
        out("freq=" + PlainFrequencyText(f));
        fflush(stdout);
    };
    s->OnChangeMode = [&](int m) {
        reported = true;
        out("mode=" + RigModeName(m));
        fflush(stdout);
    };
    s->OnStatus = [](const QString& text) { err(text); };
    line.onReceived = [&](const QByteArray& b) { s->ReceiveData(b); };
    line.onError = [](const QString& text) { err(text); };

    if (kHz) s->SetFrequency(*kHz);
    if (code) s->SetMode(*code);
    s->Poll();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    line.close();
    if (!reported) {
        err("no answer from the radio");
        return 1;
    }
    return 0;
}

const ToolRegistration rigTelegramCommand{{
    "rig-telegram",
    "rig-telegram --model M (--set-freq KHZ | --set-mode CODE | --poll)   bytes a driver sends",
    rigTelegram,
}};

const ToolRegistration rigCommand{{
    "rig",
    "rig --model M --port P [--baud B] [--set-freq KHZ] [--set-mode CODE] [--seconds S]",
    rig,
}};
} // namespace

// Rig control commands: rig-telegram (the bytes a driver sends), rig (talk to a radio, ours or
// Hamlib's), rig-models (every model offered) and rotate (turn an antenna rotator).
#include "ToolCommand.h"

#include "cat/CATFunctions.h"
#include "cat/CatCodec.h"
#include "cat/Hamlib.h"
#include "cat/Rotator.h"
#include "cat/Station.h"
#include "core/Locator.h"
#include "core/Rounding.h"
#include "platform/Platform.h"
#include "platform/SerialLine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// E.g. the bytes 0xFE 0x0A give "FE 0A".
QString hexLine(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

std::unique_ptr<TStation> station(const QString& model) {
    // The first entry of AllModels is not a model that can be chosen, and the error message lists
    // the rest.
    const QStringList models = CATFunctions::AllModels().mid(1);
    if (!models.contains(model))
        throw UsageError{"unknown model: " + model + " (one of " + models.join(", ") + ")"};
    return CATFunctions::CreateStation(model);
}

// The id must be a whole number that Hamlib knows, as a rotator or as a radio depending on the
// flag.
int hamlibIdOption(const QString& text, bool rotator) {
    bool ok = false;
    const int id = text.toInt(&ok);
    const bool known =
        ok && (rotator ? bool(Hamlib::RotatorModel(id)) : bool(Hamlib::RigModel(id)));
    if (!known)
        throw UsageError{QStringLiteral("not a Hamlib %1 model: %2 (see rig-models)")
                             .arg(rotator ? "rotator" : "radio", text)};
    return id;
}

// Runs the event loop until done() or the seconds have passed.
void runFor(double seconds, const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(int(seconds * 1000));
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(20);
    loop.exec();
}

double secondsOption(QStringList& args, double fallback) {
    const auto text = takeOption(args, "--seconds");
    if (!text) return fallback;
    bool ok = false;
    const double seconds = text->toDouble(&ok);
    // Accepted range is above 0 up to 3600 seconds.
    if (!ok || seconds <= 0 || seconds > 3600) throw UsageError{"not a time in seconds: " + *text};
    return seconds;
}

double frequencyOption(const QString& text) {
    bool ok = false;
    const double kHz = text.toDouble(&ok);
    // !(kHz > 0) also rejects NaN, which fails every comparison.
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
    // Exactly one of the three must be given.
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
    // An empty telegram means the model has no such mode.
    if (t.isEmpty()) {
        err(QStringLiteral("The %1 has no mode %2").arg(model).arg(code));
        return 1;
    }
    out(hexLine(t));
    return 0;
}

int rig(QStringList& args) {
    const auto hamlib = takeOption(args, "--hamlib");
    // --model is only required when --hamlib is not given.
    const QString model = hamlib ? QString() : requireOption(args, "--model");
    const QString port = requireOption(args, "--port");
    const auto baudText = takeOption(args, "--baud");
    const auto freq = takeOption(args, "--set-freq");
    const auto mode = takeOption(args, "--set-mode");
    const double seconds = secondsOption(args, 3);
    expectNoMore(args);
    const std::unique_ptr<TStation> s =
        hamlib ? CATFunctions::CreateHamlibStation(hamlibIdOption(*hamlib, false)) : station(model);
    int baud = s->baudRate();
    if (baudText) {
        bool ok = false;
        baud = baudText->toInt(&ok);
        if (!ok || baud <= 0) throw UsageError{"not a baud rate: " + *baudText};
    }
    // Frequency and mode are checked before any line is opened, so bad values fail as usage
    // errors.
    const std::optional<double> kHz = freq ? std::optional(frequencyOption(*freq)) : std::nullopt;
    const std::optional<int> code = mode ? std::optional(modeOption(*mode)) : std::nullopt;
    if (kHz) {
        if (const QString why = s->CannotTune(*kHz); !why.isEmpty()) {
            err(why);
            return 1;
        }
    }

    // Created even when the station opens its own line; it is closed at the end either way.
    const std::unique_ptr<SerialLine> serial = Platform::newSerialLine();
    if (s->OpensOwnLine()) {
        // Hamlib opens the line itself, at the model's rate unless one is given.
        s->Open(port, baudText ? baud : 0);
    } else {
        const QString why = serial->open(port, baud, s->lineParity(), 8, s->lineStopBits());
        if (!why.isEmpty()) {
            err(why);
            return 1;
        }
        // As the CAT port: DTR held on (it powers some interfaces), RTS off.
        serial->setDtr(true);
        serial->setRts(false);
        // The callbacks capture serial and s by reference; both live until rig returns.
        s->OnSendTelegram = [&](const QByteArray& b) { serial->write(b); };
        serial->onReceived = [&](const QByteArray& b) { s->ReceiveData(b); };
        serial->onError = [](const QString& text) { err(text); };
    }
    // Only an answer reported by the radio sets this; sending alone does not count.
    bool reported = false;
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

    // Any settings are sent before the poll, so the answers read afterwards show their result.
    if (kHz) s->SetFrequency(*kHz);
    if (code) s->SetMode(*code);
    s->Poll();
    // The check never ends early: the loop runs the full time, printing every answer as it
    // arrives.
    runFor(seconds, [] { return false; });
    serial->close();
    if (!reported) {
        err("no answer from the radio");
        return 1;
    }
    return 0;
}

// Our makers' models come first, with the model name in the id column; "NONE" and "Hamlib" are
// skipped, and Hamlib's radios follow in id order.
int rigModels(QStringList& args) {
    expectNoMore(args);
    for (const QString& maker : CATFunctions::Manufacturers()) {
        if (maker == "NONE" || maker == "Hamlib") continue;
        for (const QString& model : CATFunctions::Models(maker))
            out(model + "\t" + maker + "\t" + model);
    }
    std::vector<HamlibModel> hamlib = Hamlib::RigModels();
    std::sort(hamlib.begin(), hamlib.end(), [](auto& a, auto& b) { return a.id < b.id; });
    for (const HamlibModel& m : hamlib)
        out(QString::number(m.id) + "\t" + m.maker + "\t" + m.model);
    return 0;
}

// The smaller angle between two headings.
double headingGap(double a, double b) {
    // E.g. 350 and 10: |350−10| = 340, and min(340, 20) = 20.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

int rotate(QStringList& args) {
    const auto to = takeOption(args, "--to");
    const auto locator = takeOption(args, "--locator");
    const auto from = takeOption(args, "--from");
    const bool get = takeFlag(args, "--get");
    const int id = hamlibIdOption(requireOption(args, "--rotator"), true);
    const QString port = requireOption(args, "--port");
    // By default --get waits 10 s and a turn waits 120 s.
    const double seconds = secondsOption(args, get ? 10 : 120);
    expectNoMore(args);
    // Exactly one target kind, and --from only together with --locator.
    if (int(bool(to)) + int(bool(locator)) + int(get) != 1 || bool(locator) != bool(from))
        throw UsageError{"give one of --to DEG, --locator L --from HOME_LOCATOR, --get"};
    std::optional<double> target;
    if (to) {
        bool ok = false;
        target = to->toDouble(&ok);
        if (!ok || *target < 0 || *target > 360)
            throw UsageError{"not a heading in degrees: " + *to};
    } else if (locator) {
        const int azimuth = Azimuth(from->toUpper(), locator->toUpper());
        if (azimuth == NoAzimuth) throw UsageError{"no heading from " + *from + " to " + *locator};
        target = azimuth;
    }

    // The model exists, since hamlibIdOption checked it above.
    TRotator rotator(*Hamlib::RotatorModel(id), port);
    QString failure;
    rotator.OnStatus = [&](const QString& text) { failure = text; };
    if (target) rotator.TurnTo(*target);
    // With --get any heading counts as reached; with a target the heading must be within 1 degree
    // of it.
    const auto reached = [&] {
        const auto h = rotator.heading();
        return h && (!target || headingGap(*h, *target) < 1.0);
    };
    // A rotator that stops answering ends the wait at once.
    runFor(seconds, [&] { return reached() || !failure.isEmpty(); });
    if (const auto h = rotator.heading())
        out("heading=" + QString::number(RoundHalfEven(*h) % 360));
    if (!failure.isEmpty()) err(failure);
    if (reached()) return 0;
    // A status failure has already been printed; otherwise the message tells whether the rotator
    // answered at all.
    if (failure.isEmpty())
        err(rotator.heading() ? QString("the rotator did not reach %1 degrees").arg(*target)
                              : QString("no answer from the rotator"));
    return 1;
}

const ToolRegistration rigTelegramCommand{{
    "rig-telegram",
    "rig-telegram --model M (--set-freq KHZ | --set-mode CODE | --poll)   bytes a driver sends",
    rigTelegram,
}};

const ToolRegistration rigCommand{{
    "rig",
    "rig (--model M | --hamlib MODEL_ID) --port P|HOST:PORT [--baud B] [--set-freq KHZ] "
    "[--set-mode CODE] [--seconds S]",
    rig,
}};

const ToolRegistration rigModelsCommand{{
    "rig-models",
    "rig-models   our radio models, then Hamlib's: id<TAB>maker<TAB>model",
    rigModels,
}};

const ToolRegistration rotateCommand{{
    "rotate",
    "rotate (--to DEG | --locator L --from HOME_LOCATOR | --get) --rotator MODEL_ID "
    "--port P|HOST:PORT [--seconds S]   prints heading=DEG reached",
    rotate,
}};
} // namespace

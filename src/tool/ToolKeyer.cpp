// Keys a text on the CW keyer from the command line, so that an operator can test the
// interface and the timing can be checked from outside.
#include "ToolCommand.h"

#include "keyer/CWKeyerUnit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/ParallelPort.h"
#include "platform/Platform.h"
#include "platform/Speaker.h"
#include "settings/Options.h"
#include "settings/PortSettings.h"

#include <csignal>
#include <future>

namespace {
// Written only by the signal handler and polled by the wait loop; volatile sig_atomic_t is the
// type a handler may set.
volatile std::sig_atomic_t Interrupted = 0;
// Only sets the flag; the abort itself is done from the wait loop, not inside the handler.
void Interrupt(int) {
    Interrupted = 1;
}

// No --wpm gives the fallback; otherwise the value must be a whole number from 5 to 70, so "80" or
// "fast" is a usage error.
int takeSpeed(QStringList& args, int fallback) {
    const auto text = takeOption(args, "--wpm");
    if (!text) return fallback;
    bool ok = false;
    const int wpm = text->toInt(&ok);
    if (!ok || wpm < 5 || wpm > 70) throw UsageError{"--wpm takes 5 to 70: " + *text};
    return wpm;
}

const ToolRegistration cw{{
    "cw",
    "cw TEXT [--wpm N] [--port none|/dev/ttyX|/dev/parportN] [--timeline] [--virtual]\n"
    "                              keys the text; --timeline prints ms, line and state",
    [](QStringList& args) {
        // The home folder may have been changed by --home in RunTool before this command runs.
        const IniFile ini(Platform::homeFolder() + "Ostrelog.ini");
        KeyerStatusSettings status;
        status.Load(ini);
        // Without --wpm, the speed stored in the keyer status settings is used.
        const int wpm = takeSpeed(args, status.cwSpeed);
        const QString port = takeOption(args, "--port").value_or("none");
        const bool printTimeline = takeFlag(args, "--timeline");
        const bool virtualTime = takeFlag(args, "--virtual");
        // The text is taken after every option, so an option's value is not taken as the text; a
        // text starting with "--" is not seen as a positional.
        const QString text = takePositional(args, "text to send");
        expectNoMore(args);

        SystemClock systemClock;
        ManualClock manualClock;
        // Both clocks are built; --virtual picks the manual one, and the timeline records against
        // the same clock as the keyer.
        Clock& clock = virtualTime ? static_cast<Clock&>(manualClock) : systemClock;
        SilentSpeaker speaker;
        QtKeyerSerialPort serialPort;
        SerialKeyLine serial(serialPort);
        PpdevParallelPort parallelPort;
        ParallelKeyLine parallel(parallelPort);
        KeyerTimeline timeline(clock);
        TCWKeyer keyer(clock, speaker, serial, parallel);
        Options options;
        PortSettings ports;
        // Warnings from both settings loads go to stderr and the command goes on.
        for (const QString& warning : options.Load(ini) + ports.Load(ini))
            err(warning);
        keyer.SetTiming(options.cwRatios);
        keyer.setSpeed(wpm);
        keyer.setPttDelay(ports.pttDelay);
        keyer.setHasKeyboardSource(false);

        // "none" keys no port; a /dev/parport path is opened here, and failure ends with 1; any
        // other text is passed to the keyer as a serial port name, whose errors arrive through
        // portError.
        if (port == "none") {
            keyer.setPortKind(KeyPortKind::None);
        } else if (port.startsWith("/dev/parport")) {
            const QString error = parallel.open(port);
            if (!error.isEmpty()) {
                err(error);
                return 1;
            }
            keyer.setPortKind(KeyPortKind::Parallel);
        } else {
            keyer.setPortKind(KeyPortKind::Serial);
            keyer.setSerialPortName(port);
        }

        QString portError;
        std::promise<void> ended;
        // The callbacks capture locals by reference; the keyer is stopped below, before those
        // locals go out of scope.
        keyer.lineSwitched = [&](char line, bool on) { timeline.record(line, on); };
        keyer.portError = [&](const QString& e) { portError = e; };
        keyer.messageEnded = [&] { ended.set_value(); };
        keyer.start();
        // With an empty text the keyer is started and stopped at once, with no wait and no signal
        // handlers.
        if (!text.isEmpty()) {
            // Ctrl+C or a kill ends the message at the next element, with key and PTT released:
            // a parallel port would otherwise stay keyed after the program is gone.
            Interrupted = 0;
            // The previous handlers are kept and put back once the message has ended.
            const auto previousInt = std::signal(SIGINT, Interrupt);
            const auto previousTerm = std::signal(SIGTERM, Interrupt);
            keyer.AddText(text);
            std::future<void> done = ended.get_future();
            bool aborted = false;
            // Checks every 50 ms; an interrupt aborts only once, and the loop still waits for
            // messageEnded.
            while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                if (Interrupted && !aborted) {
                    keyer.AbortSending();
                    aborted = true;
                }
            std::signal(SIGINT, previousInt);
            std::signal(SIGTERM, previousTerm);
        }
        keyer.stop();

        if (printTimeline)
            for (const auto& e : timeline.events())
                out(QString("%1\t%2\t%3")
                        .arg(e.ms)
                        .arg(e.line == 'k' ? "key" : "ptt")
                        .arg(e.on ? 1 : 0));
        // A port error is reported after the timeline, so the events seen before it are still
        // printed.
        if (!portError.isEmpty()) {
            err(portError);
            return 1;
        }
        return 0;
    },
}};
} // namespace

// Peak memory on the 100,000-QSO contest, each figure taken in a child process so that the
// benchmark's own data does not count: the program's main window shown at the contest's band
// (log view, rules, partial search over a call library of about 100,000 stations, and every
// window the program opens with them), then also after a callsign is typed (the partial search
// reads the whole log), beside the same window on an empty contest; and ostrelog-tool's info,
// list and score, beside its --version. Counter: the child's maxrss_MiB; the time is the
// child's whole run.
#include "app/gui/OstrelogUnit.h"
#include "library/CallLibrary.h"
#include "log/ContestFile.h"
#include "log/gui/LogUnit.h"
#include "platform/FileChooser.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/gui/SoundSpeaker.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
// The program's home folder: its settings and the call library, with an empty contest beside
// the big one.
struct WindowHome {
    QTemporaryDir dir{QDir::tempPath() + "/ostrelog-bench-home-XXXXXX"};
    QString emptyContest = dir.filePath("empty.vhf");
    int libraryStations = 0;
    QString error;

    WindowHome() {
        if (!Bench::bigContest().ok) {
            error = "the 100,000-QSO contest was not built";
            return;
        }
        ContestFile c;
        if (!c.create(emptyContest) || !c.open(emptyContest)) {
            error = "empty contest not created";
            return;
        }
        c.header.PCall = "Q9ABC";
        c.header.PWWL = "JN75DS";
        c.header.bands[2].Band = true;
        c.writeDescriptor();
        // Without MASTER.SCP the window is measured with an empty library (the counter says).
        const QString libraryFile = dir.filePath("master.vhf");
        if (Bench::makeLibraryFile(libraryFile).isEmpty()) {
            CallLibrary library;
            if (library.attach(dir.path()) && library.importFile(libraryFile).ok)
                libraryStations = library.size();
        }
    }
};

WindowHome& home() {
    static WindowHome h;
    return h;
}

// Opens the main window on the contest in a child process, as the program starts.
void windowPeak(benchmark::State& state, const QString& contest, int qsos, bool typed) {
    WindowHome& h = home();
    if (!h.error.isEmpty()) return state.SkipWithError(h.error.toStdString().c_str());
    IniFile(h.dir.filePath("Ostrelog.ini")).writeString("Main", "LastOpened", contest);
    double mib = 0;
    for (auto _ : state)
        mib = Bench::childPeakMiB(QCoreApplication::applicationFilePath(),
                                  {Bench::WindowChildArgument, h.dir.path(), QString::number(qsos),
                                   typed ? "typed" : "shown"});
    if (mib < 0) return state.SkipWithError("the window did not show the contest's band");
    state.counters["qsos"] = qsos;
    state.counters["typed"] = typed;
    state.counters["library_stations"] = h.libraryStations;
    state.counters["maxrss_MiB"] = mib;
}
} // namespace

int Bench::windowChild(const QString& homeFolder, int qsos, bool typed) {
    Platform::setHomeFolder(homeFolder);
    RecordingPrompter prompter;
    ScriptedFileChooser files;
    // The program's own speaker: it opens no sound until its first tone.
    SoundSpeaker speaker;
    Platform::setPrompter(&prompter);
    Platform::setFiles(&files);
    Platform::setSpeaker(&speaker);
    int rc = 0;
    {
        T_Ostrelog main;
        // Its first showing opens the last contest at its band.
        main.show();
        QApplication::processEvents();
        // Every window painted once, as on a screen: the grid reads the rows it shows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->grab();
        // A callsign of the contest typed a key at a time.
        if (typed)
            for (QChar c : QString("Q3A1")) {
                QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
                QApplication::sendEvent(main.logForm()->Call, &press);
                QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
                QApplication::sendEvent(main.logForm()->Call, &release);
                QApplication::processEvents();
            }
        if (typed && main.logForm()->Call->text() != "Q3A1") {
            std::fprintf(stderr, "the call was not typed\n");
            rc = 4;
        }
        if (!main.contest().isOpen() || main.contest().logTable.recordCount() != qsos) {
            std::fprintf(stderr, "the window does not show the contest's %d QSOs\n", qsos);
            rc = 2;
        }
        for (const QString& m : prompter.messages + prompter.questions) {
            std::fprintf(stderr, "the window asked: %s\n", qPrintable(m));
            rc = 3;
        }
    }
    Platform::setPrompter(nullptr);
    Platform::setFiles(nullptr);
    Platform::setSpeaker(nullptr);
    return rc;
}

// Arguments: the contest's QSOs (0 or 100,000); whether a call is typed.
static void BM_Memory_Window(benchmark::State& state) {
    const bool typed = state.range(1) != 0;
    if (state.range(0) == 0)
        windowPeak(state, home().emptyContest, 0, typed);
    else
        windowPeak(state, Bench::bigContest().vhf, Bench::BigContest::Qsos, typed);
}
BENCHMARK(BM_Memory_Window)
    ->ArgsProduct({{0, Bench::BigContest::Qsos}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

static void BM_Memory_Tool(benchmark::State& state, const QStringList& args) {
    Bench::BigContest& big = Bench::bigContest();
    if (!big.ok) return state.SkipWithError("the 100,000-QSO contest was not built");
    QStringList withFile = args;
    if (args[0] != "--version") withFile.insert(1, big.vhf);
    double mib = 0;
    for (auto _ : state)
        mib = Bench::childPeakMiB(OSTRELOG_TOOL_PATH, withFile);
    if (mib < 0) return state.SkipWithError("ostrelog-tool failed");
    state.counters["maxrss_MiB"] = mib;
}
BENCHMARK_CAPTURE(BM_Memory_Tool, version, QStringList{"--version"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memory_Tool, info, QStringList{"info"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memory_Tool, list, QStringList{"list"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memory_Tool, score, QStringList{"score", "--band", "144 MHz"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The chat window under a flood: one turn of the event loop takes in at most MaxPerTurn
// datagrams, each shown as one line of at most ChatMaxLineBytes, into a history already at its
// cap. The time of a turn is how long a key typed during the flood waits at most.
#include "cluster/gui/ChatUnit.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

namespace {
void BM_ChatFloodTurn(benchmark::State& state) {
    ManualClock clock;
    SilentSpeaker speaker;
    RecordingPrompter prompter;
    T_ChatForm form(clock, speaker, prompter, 0);
    form.flash = [](QWidget*) {};
    form.resize(360, 220);
    form.show();
    // Datagrams of 65,000 bytes as the socket hands them over; with argument 1 half of them are
    // binary (shown as replacement characters, which the font may have to look up elsewhere).
    QStringList turn;
    for (int i = 0; i < ChatEndpoint::MaxPerTurn; ++i) {
        QByteArray d(65000, state.range(0) && i % 2 ? '\x01' : 'x');
        turn << ChatLineText(d);
    }
    for (int i = 0; i < T_ChatForm::HistoryLines / ChatEndpoint::MaxPerTurn + 1; ++i)
        emit form.endpoint().linesReceived(turn);
    for (auto _ : state) {
        emit form.endpoint().linesReceived(turn);
        QCoreApplication::processEvents(); // and the repaint it asks for
        benchmark::DoNotOptimize(form.Memo1->blockCount());
    }
    state.SetItemsProcessed(state.iterations() * ChatEndpoint::MaxPerTurn);
}
BENCHMARK(BM_ChatFloodTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

/*
 * Runs the benchmarks under a QApplication, or, given the window-child argument with a home
 * folder, QSO count and mode, acts as that child and returns its code.
 */
#include "BenchSupport.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    // Offscreen unless a platform is already chosen, so windows show without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], Bench::WindowChildArgument) == 0)
        return Bench::windowChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                                  qstrcmp(argv[4], "typed") == 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <random>
#include <vector>

class CallLibrary;
class ContestFile;
class T_LogForm;
struct QsoRecord;

// Helpers the benchmarks share.
namespace Bench {
// CPU time of this thread: what an action costs, without the waits a busy machine adds.
double threadCpuMs();
// The value below which the fraction p of the samples lie.
double percentile(std::vector<double> v, double p);
// Fills each band with count QSOs of random library stations, one transaction a band.
void fillLogFromLibrary(ContestFile& contest, const CallLibrary& library, std::mt19937& rng,
                        const std::vector<QString>& bands, int count);
// Writes a library file of about 100,000 stations from MASTER.SCP (tools/make-library);
// gives the reason when that fails.
QString makeLibraryFile(const QString& path);
// What the operator types: n callsigns of the library, every other one already in the log.
std::vector<QString> typedCallMix(const ContestFile& contest, const CallLibrary& library,
                                  std::mt19937& rng, int n);
// Shows the log window over its contest, ready for typing into the call field.
void showLogForm(T_LogForm& form);

// Peak memory of this process so far.
double maxRssMiB();
// Runs the program to its end with its standard output thrown away; its own peak memory (not
// this process's, which a child started from here would inherit as its peak), or a negative
// value when it could not be started or did not exit with 0.
double childPeakMiB(const QString& program, const QStringList& args);

// The made-up QSO number i of the big contest's one band.
QsoRecord bigContestQso(int i);
// One contest of 100,000 QSOs on one band (144 MHz), made once per process.
struct BigContest {
    static constexpr int Qsos = 100000;
    static inline const QString Band = QStringLiteral("144 MHz");
    QTemporaryDir dir{QDir::tempPath() + "/ostrelog-bench-big-XXXXXX"};
    QString vhf = dir.filePath("big.vhf");
    QString dat = dir.filePath("big.dat");
    bool ok = false;
    BigContest();
};
BigContest& bigContest();

// The argument that makes the benchmark program the child of the window's memory benchmark:
// it shows the program's main window over the home folder given next, types a callsign when
// the last argument is "typed", and exits with 0 when the window's band has the number of QSOs
// given before it.
inline constexpr const char* WindowChildArgument = "--memory-window-child";
int windowChild(const QString& homeFolder, int qsos, bool typed);
} // namespace Bench

#pragma once
#include "log/Contest.h"
#include "log/ContestHeader.h"
#include "log/QsoRecord.h"
#include "stats/BandStatistics.h"

#include <QString>
#include <QStringList>
#include <vector>

class ContestFile;
class CountryTable;

// The contest report (.rep), a one-page account of one band, and the notes file (.txt) with
// the operators' remarks. Both are 8-bit text with CR LF.
namespace ContestReport {

inline constexpr const char* ReportFilter = "VHF contest report|*.rep";
inline constexpr const char* NotesFilter = "Notes text file|*.txt";

// A row of the QSOs-by-prefix table: prefix in 5 characters, count and points in 15, the
// percentage in 5.
QString countryRow(const PrefixRow& row);
// The nine distance lines with the country rows beside them from column 38, then the rest of
// the country rows, each after 37 spaces.
QStringList distanceLines(const DistanceCounts& counts, const std::vector<PrefixRow>& rows);
// The best QSOs by points, at most ten.
QStringList bestQsoLines(const std::vector<QsoRecord>& qsos);

// The worked squares around the home square, north row first; rows end at their last filled
// cell. count: distinct squares worked by QSOs with points (the home square only when worked).
// QSOs whose locator does not start with a square (letter, letter, digit, digit) are left out.
struct SquareMap {
    int count = 0;
    QStringList rows;
};
SquareMap squareMap(const QString& homeLocator, const std::vector<QsoRecord>& qsos);

// The whole report. The summary must be recounted over the same QSOs (band-index order).
QStringList reportLines(const ContestHeader& header, const QString& band, const TContest& summary,
                        const std::vector<QsoRecord>& qsos, const CountryTable& countries);
// The notes: a QSO line for each QSO with a remark, in band-index order.
QStringList notesLines(const ContestHeader& header, const QString& band,
                       const std::vector<QsoRecord>& qsos);

struct Result {
    bool ok = false;
    QString message;
};
// Recounts the band and writes its report; an earlier file stays as it was on failure.
Result writeReport(ContestFile& contest, const QString& band, const QString& path,
                   const CountryTable& countries);
Result writeNotes(ContestFile& contest, const QString& band, const QString& path);

} // namespace ContestReport

/*
 * Builds the contest report and the notes for one band as lists of text lines, then writes them as
 * 8-bit text with CR LF through FileWrite::replace. bandRows opens a cursor on the contest's table
 * narrowed to the band, recounts the summary from that cursor when asked, and copies its rows.
 * reportLines lays out the header fields, the summary totals, the distance and prefix tables, the
 * ten best QSOs and a map of worked squares. A TableError while reading ends the write with its
 * message before the file is touched.
 */
#include "ContestReport.h"

#include "core/Bands.h"
#include "library/Country.h"
#include "log/ContestFile.h"
#include "platform/FileWrite.h"
#include "platform/Text8.h"

#include <algorithm>
#include <map>

namespace ContestReport {

namespace {

// A zero or negative count gives no spaces, so an overlong value pushes the following columns
// right instead of failing.
QString spaces(qsizetype n) {
    return n > 0 ? QString(n, ' ') : QString();
}

const QString Rule = QString(64, '-');

// Each label is 15 characters wide, so a distance count starts in column 16.
const char* const DistanceTexts[DistanceClassCount] = {
    "    < 100 km : ", "100 - 200 km : ", "200 - 300 km : ", "300 - 400 km : ", "400 - 500 km : ",
    "500 - 600 km : ", "600 - 700 km : ", "700 - 800 km : ", "    > 800 km : "};

// Column and row of a square on the map; false for anything that is not a square.
bool squareCell(const QString& square, int* x, int* y) {
    // A square is letter, letter, digit, digit; any further characters are ignored.
    if (square.size() < 4) return false;
    const QChar a = square[0].toUpper(), b = square[1].toUpper();
    const QChar c = square[2], d = square[3];
    // The bound on the unicode value is needed because isDigit also accepts digits outside ASCII.
    if (a < 'A' || a > 'Z' || b < 'A' || b > 'Z' || !c.isDigit() || !d.isDigit() ||
        c.unicode() > '9' || d.unicode() > '9')
        return false;
    *x = 10 * (a.unicode() - 'A') + (c.unicode() - '0');
    *y = 10 * (b.unicode() - 'A') + (d.unicode() - '0');
    return true;
}

QByteArray encodeLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += Text8::encode(l) + "\r\n";
    return out;
}

Result writeFile(const QString& path, const QByteArray& bytes) {
    // Every byte reaches the disk before the old file is replaced; on failure it stays.
    Result r;
    // An empty message from FileWrite::replace means success.
    r.message = FileWrite::replace(path, bytes);
    r.ok = r.message.isEmpty();
    return r;
}

// contestType is set from the header before the recount, and RebuildSummary reads the same
// narrowed cursor whose rows are then copied, so the summary and the rows cover the same QSOs.
std::vector<QsoRecord> bandRows(ContestFile& contest, const QString& band, TContest* summary) {
    LogCursor rules;
    rules.setTable(contest.folder(), contest.tableName());
    rules.open();
    ContestFile::setBandRange(rules, band);
    if (summary) {
        summary->contestType = std::uint8_t(contest.header.scoringType());
        RebuildSummary(*summary, rules);
    }
    return std::vector<QsoRecord>(rules.rows());
}

} // namespace

QString countryRow(const PrefixRow& row) {
    // Prefix "DL", 12 QSOs, 3400 points, 25 %: "DL" and 3 spaces, "12", 15-2-4 = 9 spaces, "3400",
    // 3 spaces, "25"; the points end in column 20 and the percentage in column 25.
    const QString count = QString::number(row.sum);
    const QString points = QString::number(row.points);
    const QString percent = QString::number(row.percentPoints);
    return row.prefix + spaces(5 - row.prefix.size()) + count +
           spaces(15 - count.size() - points.size()) + points + spaces(5 - percent.size()) +
           percent;
}

QStringList distanceLines(const DistanceCounts& counts, const std::vector<PrefixRow>& rows) {
    QStringList out;
    // One country row goes beside each of the nine distance lines; 15 + count + (22 - count) = 37
    // characters come before it, which is why the remaining rows follow after 37 spaces.
    size_t next = 0;
    for (int k = 0; k < DistanceClassCount; ++k) {
        const QString count = QString::number(counts[size_t(k)]);
        QString line = DistanceTexts[k] + count;
        if (next < rows.size()) line += spaces(22 - count.size()) + countryRow(rows[next++]);
        out << line;
    }
    for (; next < rows.size(); ++next)
        out << spaces(37) + countryRow(rows[next]);
    return out;
}

QStringList bestQsoLines(const std::vector<QsoRecord>& qsos) {
    std::vector<const QsoRecord*> order;
    order.reserve(qsos.size());
    for (const QsoRecord& q : qsos)
        order.push_back(&q);
    const size_t shown = std::min<size_t>(10, order.size());
    // Only the first ten places are sorted; the rest stay unordered.
    std::partial_sort(order.begin(), order.begin() + qsizetype(shown), order.end(),
                      [](const QsoRecord* a, const QsoRecord* b) {
                          if (a->QSO_points != b->QSO_points) return a->QSO_points > b->QSO_points;
                          // The pointers point into one vector, so comparing them keeps the input
                          // order among equal points.
                          return a < b; // band-index order among equals
                      });
    QStringList out;
    for (size_t i = 0; i < shown; ++i) {
        const QsoRecord& q = *order[i];
        out << q.Call + spaces(16 - q.Call.size()) + q.Received_WWL.left(4) + spaces(12) +
                   QString::number(q.QSO_points);
    }
    return out;
}

SquareMap squareMap(const QString& homeLocator, const std::vector<QsoRecord>& qsos) {
    SquareMap map;
    // Keyed by (y, x), so the first key has the smallest row and the last key the largest.
    std::map<std::pair<int, int>, QString> cells; // (y, x) -> square
    for (const QsoRecord& q : qsos) {
        int x = 0, y = 0;
        // A locator too short for a square stays off the map instead of stopping the report.
        if (q.QSO_points <= 0 || !squareCell(q.Received_WWL, &x, &y)) continue;
        // emplace keeps the first QSO for a cell, so a square worked twice is counted once.
        cells.emplace(std::make_pair(y, x), q.Received_WWL.left(4).toUpper());
    }
    // Counted before the home square is added, so home counts only when a QSO worked it.
    map.count = int(cells.size());
    const QString home = homeLocator.left(4).toUpper();
    int hx = 0, hy = 0;
    const bool hasHome = squareCell(home, &hx, &hy);
    if (hasHome) cells.emplace(std::make_pair(hy, hx), home);
    if (cells.empty()) return map;
    // The column range must be scanned over all cells, since the keys are ordered by row first.
    int minX = cells.begin()->first.second, maxX = minX;
    for (const auto& [key, square] : cells) {
        minX = std::min(minX, key.second);
        maxX = std::max(maxX, key.second);
    }
    const int minY = cells.begin()->first.first, maxY = cells.rbegin()->first.first;
    for (int y = maxY; y >= minY; --y) {
        QString row;
        qsizetype filled = 0; // length up to the last cell that is not blank
        for (int x = minX; x <= maxX; ++x) {
            const auto it = cells.find({y, x});
            const bool worked = it != cells.end();
            // Every cell is five characters. The home cell opens with "<" and the cell east of it
            // with ">", blank when unworked, so the home square stands as "<JN58>" inside the row.
            if (hasHome && y == hy && x == hx) {
                row += "<" + home;
            } else if (hasHome && y == hy && x == hx + 1) {
                row += ">" + (worked ? it->second : spaces(4));
            } else if (worked) {
                row += " " + it->second;
            } else {
                row += spaces(5);
                // Blank cells do not advance filled, so truncate cuts the trailing blanks.
                continue;
            }
            filled = row.size();
        }
        row.truncate(filled);
        map.rows << row;
    }
    return map;
}

QStringList reportLines(const ContestHeader& h, const QString& band, const TContest& s,
                        const std::vector<QsoRecord>& qsos, const CountryTable& countries) {
    // Used when the band's position lies outside 1 to 15 of the header's band table.
    static const BandEquipment none;
    const int n = BandPosition(band);
    const BandEquipment& b = (n >= 1 && n <= 15) ? h.bands[size_t(n - 1)] : none;
    QStringList out;
    const QString title = "Contest report: " + h.PCall + " from " + h.PWWL + " at " + band;
    out << title << QString(title.size(), '=') << QString();
    out << "Contest       : " + h.TName << "Date          : " + h.TDateStart + "/" + h.TDateEnd
        << QString();
    out << "Call          : " + h.PCall << "UL            : " + h.PWWL << QString();
    out << "Frequency     : " + band << "Category      : " + b.PSect;
    out << (h.PAdr2.isEmpty() ? "Location      : " + h.PAdr1
                              : "Location      :" + h.PAdr1 + " - " + h.PAdr2);
    out << Rule;
    out << "QSOs          : " + QString::number(s.qsoCount)
        << "Valid QSOs    : " + QString::number(s.scoringQsoCount)
        << "Sum of dist.  : " + QString::number(s.score) + " km"
        << "QRB/QSO       : " + QString::number(s.average)
        << "ODX           : " + s.odxCall + " from " + s.odxLocator + " at " +
               QString::number(s.odxDistance) + " km";
    out << Rule;
    out << "Antenna(s)    : " + b.SAnte
        << "RX/TX         : " + b.RX + "/" + b.TX + " - " + b.SPowe + "W";
    out << QString();
    const QStringList ops = h.operatorLines();
    if (ops.isEmpty()) {
        // Without operators the rule stands on the "OP's:" line itself.
        out << "OP's:" + Rule;
    } else {
        out << "OP's:" + ops[0];
        for (qsizetype i = 1; i < ops.size(); ++i)
            out << ops[i];
        out << Rule;
    }
    out << QString() << QString();
    out << "QSO's/QRB:                           QSO's/DXCC      Pts   %Pts" << QString();
    // Both tables are counted over the same QSOs; the summary's points sum is the base of the
    // percentages.
    out << distanceLines(DistanceClasses(qsos), PrefixPass(qsos, countries, s.pointsSum));
    out << QString() << QString() << QString() << "Top ten per QRB:";
    out << bestQsoLines(qsos);
    out << QString() << QString();
    const SquareMap map = squareMap(h.PWWL, qsos);
    out << "Worked UL fields - " + QString::number(map.count) << QString();
    out << map.rows;
    return out;
}

QStringList notesLines(const ContestHeader& h, const QString& band,
                       const std::vector<QsoRecord>& qsos) {
    QStringList out;
    const QString title = "Notes for: " + h.PCall + " from " + h.PWWL + " at " + band;
    out << title << "Contest " + h.TName + " on " + h.TDateStart + "/" + h.TDateEnd
        << QString(title.size(), '=') << QString() << QString();
    for (const QsoRecord& q : qsos)
        if (!q.Remarks.isEmpty())
            out << q.Time.toString("hh:mm:ss") + " - " + q.Call + " : " + q.Remarks;
    return out;
}

Result writeReport(ContestFile& contest, const QString& band, const QString& path,
                   const CountryTable& countries) {
    // Checked before any table is opened.
    if (!contest.isOpen()) return {false, "No contest is open"};
    QByteArray text;
    try {
        TContest summary;
        const std::vector<QsoRecord> qsos = bandRows(contest, band, &summary);
        // The text is built in full before writeFile runs, so a table error leaves an earlier file
        // as it was.
        text = encodeLines(reportLines(contest.header, band, summary, qsos, countries));
    } catch (const TableError& e) {
        return {false, e.message};
    }
    return writeFile(path, text);
}

Result writeNotes(ContestFile& contest, const QString& band, const QString& path) {
    if (!contest.isOpen()) return {false, "No contest is open"};
    QByteArray text;
    try {
        // No summary is needed for the notes, so nullptr skips the recount.
        text = encodeLines(notesLines(contest.header, band, bandRows(contest, band, nullptr)));
    } catch (const TableError& e) {
        return {false, e.message};
    }
    return writeFile(path, text);
}

} // namespace ContestReport

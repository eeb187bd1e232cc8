/*
 * Checks an EDI contest log and returns findings (line, severity, text) sorted by line. Check
 * walks the lines once: leading blank or "#" lines, the first-line key, header lines matched
 * against EdiReader::HeaderKeys for repeats, order, misspellings and missing keys, then the values
 * of TDate, PCall, PWWLo and PBand. The QSO lines after "[QSORecords;N]" are checked field by
 * field and recounted, and the totals and the longest QSO are compared with the claimed CQSOs,
 * CQSOP, CToSc and CODXC values. Finally EdiReader::Read runs on the same bytes, and its refusal
 * is added as an error unless one is already given at that line.
 */
#include "EdiCheck.h"

#include "EdiReader.h"
#include "core/Callsign.h"
#include "core/Locator.h"
#include "log/ContestHeader.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <optional>

namespace EdiCheck {

QString SeverityText(Severity s) {
    return s == Severity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

QString FindingLine(const Finding& f) {
    return QString::number(f.line) + '\t' + SeverityText(f.severity) + '\t' + f.text;
}

int ErrorCount(const std::vector<Finding>& findings) {
    return int(std::count_if(findings.begin(), findings.end(),
                             [](const Finding& f) { return f.severity == Severity::Error; }));
}

// Every finding that is not an error counts as a warning.
QString SummaryLine(const std::vector<Finding>& findings) {
    const int errors = ErrorCount(findings);
    return "errors=" + QString::number(errors) +
           " warnings=" + QString::number(int(findings.size()) - errors);
}

namespace {

// Edit distance with a single row: diagonal keeps the previous row's value at j-1 before it is
// overwritten. "PBAND=" against "PBNAD=" gives 2, two substitutions.
int editDistance(const QString& a, const QString& b) {
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row.back();
}

QString shortened(const QString& s) {
    return s.size() > 40 ? s.left(40) + "..." : s;
}

QString quoted(const QString& s) {
    return "'" + shortened(s) + "'";
}

bool allDigits(const QString& s) {
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// Trims, then parses; nullopt for empty or non-numeric text.
std::optional<qlonglong> number(const QString& s) {
    bool ok = false;
    const qlonglong v = s.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

bool isLocator(const QString& s) {
    // Only six-character locators in upper case match; a four-character square does not.
    static const QRegularExpression re("^[A-R]{2}[0-9]{2}[A-X]{2}$");
    return re.match(s).hasMatch();
}

// At least three characters of upper-case letters and digits, optionally in "/"-separated parts,
// with at least one digit and one letter: "DL1ABC/P" passes, "ABC" fails.
bool isCallsign(const QString& s) {
    static const QRegularExpression re("^[A-Z0-9]+(/[A-Z0-9]+)*$");
    static const QRegularExpression digit("[0-9]"), letter("[A-Z]");
    return s.size() >= 3 && re.match(s).hasMatch() && digit.match(s).hasMatch() &&
           letter.match(s).hasMatch();
}

// Two-digit years from 80 up are 19xx, the others 20xx: "990101" is 1999-01-01, "240315" is
// 2024-03-15. An impossible month or day gives an invalid date.
QDate ediDate(const QString& s) {
    if (s.size() != 6 || !allDigits(s)) return {};
    const int yy = s.left(2).toInt();
    return QDate(yy >= 80 ? 1900 + yy : 2000 + yy, s.mid(2, 2).toInt(), s.mid(4, 2).toInt());
}

QDate longDate(const QString& s) {
    if (s.size() != 8 || !allDigits(s)) return {};
    return QDate(s.left(4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
}

bool isLeadIn(const QString& line) {
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith('#');
}

QString withoutTrailingBlanks(QString t) {
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

// The fifteen fields: the last is the rest of the line after the fourteenth ";".
QStringList qsoFields(const QString& line, int* count) {
    // count receives the raw number of ";"-separated parts. With 16 parts, f[14] is parts 14 and
    // 15 joined by ";"; with fewer than 15, empty fields are added, so f[0] to f[14] always exist.
    QStringList f = line.split(';');
    *count = int(f.size());
    if (f.size() > 15) {
        const QString rest = f.mid(14).join(';');
        f = f.mid(0, 14);
        f << rest;
    }
    while (f.size() < 15)
        f << QString();
    return f;
}

// Indices into EdiReader::HeaderKeys, all below 38, the size of seen; Remarks is the highest key
// and ends the header.
enum Key {
    First = 0,
    TDate = 2,
    PCall = 3,
    PWWLo = 4,
    PBand = 9,
    CQSOs = 27,
    CQSOP = 28,
    CWWLs = 29,
    CToSc = 35,
    CODXC = 36,
    Remarks = 37,
};

class Checker {
  public:
    explicit Checker(std::vector<Finding>& out) : out_(out) {}
    void error(int line, const QString& text) { out_.push_back({line, Severity::Error, text}); }
    void warning(int line, const QString& text) { out_.push_back({line, Severity::Warning, text}); }

  private:
    std::vector<Finding>& out_;
};

} // namespace

// Compared in upper case; only a key within distance 2 is suggested, the first one found at the
// smallest distance winning. Empty when none is that close; an exact key suggests itself.
QString SuggestedKey(const QString& key) {
    const QStringList& keys = EdiReader::HeaderKeys();
    QString best;
    int bestDistance = 3;
    for (const QString& k : keys) {
        const int d = editDistance(key.toUpper(), k.toUpper());
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<Finding> Check(const QByteArray& bytes, const QString& fileName) {
    std::vector<Finding> findings;
    Checker c(findings);
    const QStringList lines = EdiReader::Lines(bytes);
    const QStringList& keys = EdiReader::HeaderKeys();
    // Findings about what the file lacks are placed at this line.
    const int end = int(lines.size()) + 1; // the line after the last
    int at = 0;

    while (at < lines.size() && isLeadIn(lines[at]))
        ++at;
    // Only when lead-in lines exist and some other line follows them.
    if (at > 0 && at < lines.size()) c.warning(1, "text before the " + keys[First] + " line");

    // Header lines by key.
    std::array<int, 38> seen{}; // line of each key, 0 when absent
    QHash<int, QString> values;
    bool headerOk = at < lines.size();
    if (!headerOk) {
        c.error(end, "no " + keys[First] + " line: not an EDI file");
    } else {
        const QString first = withoutTrailingBlanks(lines[at]);
        // "should be" when the first line is a near miss of the first key, "must be" otherwise.
        if (first != keys[First]) {
            const QString hint = SuggestedKey(first) == keys[First]
                                     ? " (should be '" + keys[First] + "')"
                                     : " (must be '" + keys[First] + "')";
            c.error(at + 1, "first line " + quoted(first) + hint);
        }
        seen[First] = at + 1;
        ++at;
    }
    int lastKey = 0;
    for (; headerOk && at < lines.size(); ++at) {
        const QString& text = lines[at];
        const int no = at + 1;
        // The header ends at the record line, at the Remarks key or at a misspelling of it.
        if (text.startsWith("[QSORecords;")) break;
        const QString whole = withoutTrailingBlanks(text);
        if (whole == keys[Remarks]) {
            seen[Remarks] = no;
            ++at;
            break;
        }
        const qsizetype eq = text.indexOf('=');
        // The key keeps its "=" to match keys such as "PCall="; a line without "=" is matched
        // whole.
        const QString key = eq >= 0 ? text.left(eq + 1) : whole;
        const int k = int(keys.indexOf(key));
        // Only keys between First and Remarks are value lines; every other line goes on to the
        // misspelling check.
        if (k > First && k < Remarks) {
            if (seen[size_t(k)])
                c.warning(no, quoted(key) + " given twice (first at line " +
                                  QString::number(seen[size_t(k)]) + ")");
            else if (k < lastKey)
                c.warning(no, quoted(key) + " out of order (after '" + keys[lastKey] + "')");
            seen[size_t(k)] = no;
            values[k] = text.mid(eq + 1);
            lastKey = std::max(lastKey, k);
            continue;
        }
        if (key == "LSoft=") continue; // the logging program, written by other loggers
        const QString suggestion = SuggestedKey(key.trimmed());
        // An exact key outside the value range suggests itself and is reported as unknown.
        if (!suggestion.isEmpty() && suggestion != key) {
            c.error(no, "misspelt key " + quoted(key) + " (should be '" + suggestion + "')");
            // Told once: the key it stands for is not missing as well.
            // Its value is still checked.
            if (const int meant = int(keys.indexOf(suggestion));
                meant > First && meant < Remarks && !seen[size_t(meant)]) {
                seen[size_t(meant)] = no;
                values[meant] = eq >= 0 ? text.mid(eq + 1) : QString();
            }
            // A misspelt remarks key ends the header like the true one.
            if (suggestion == keys[Remarks]) {
                seen[Remarks] = no;
                ++at;
                break;
            }
        } else {
            c.error(no, "unknown header line " + quoted(text));
        }
    }
    // What is missing is told at the line closing the header, as the import does.
    const int headerEnd = seen[Remarks] ? seen[Remarks] : std::min(at + 1, end);
    if (headerOk) {
        for (int k = 1; k <= Remarks; ++k) {
            if (seen[size_t(k)]) continue;
            // A missing PBand is an error; any other missing key is a warning.
            if (k == PBand)
                c.error(headerEnd, "header line 'PBand=' missing: the file names no band");
            else
                c.warning(headerEnd, "header line '" + keys[k] + "' missing");
        }
    }

    // Header values.
    auto value = [&](int k) { return values.value(k).trimmed(); };
    QDate start, last;
    if (seen[TDate]) {
        static const QRegularExpression re(R"(^(\d{8});(\d{8})$)");
        const auto m = re.match(value(TDate));
        if (m.hasMatch()) {
            start = longDate(m.captured(1));
            last = longDate(m.captured(2));
        }
        if (!start.isValid() || !last.isValid() || last < start) {
            c.error(seen[TDate], "TDate= " + quoted(value(TDate)) +
                                     " is not a start and end date as YYYYMMDD;YYYYMMDD");
            // Cleared so that QSO dates are not checked against a range that could not be read.
            start = last = QDate();
        }
    }
    const QString home = value(PWWLo).toUpper();
    // PWWLo is checked as written, so a lower-case locator is an error there, while home,
    // upper-cased, still serves for distances.
    if (seen[PCall]) {
        if (value(PCall).isEmpty())
            c.error(seen[PCall], "PCall= is empty");
        else if (!isCallsign(value(PCall)))
            c.error(seen[PCall], "PCall= " + quoted(value(PCall)) + " is not a callsign");
    }
    if (seen[PWWLo]) {
        if (value(PWWLo).isEmpty())
            c.error(seen[PWWLo], "PWWLo= is empty");
        else if (!isLocator(value(PWWLo)))
            c.error(seen[PWWLo], "PWWLo= " + quoted(value(PWWLo)) + " is not a locator");
    }
    if (seen[PBand]) {
        if (value(PBand).isEmpty())
            c.error(seen[PBand], "PBand= is empty");
        else if (EdiReader::BandOfDesignation(values.value(PBand)).isEmpty())
            c.error(seen[PBand], "PBand= " + quoted(values.value(PBand)) + " is not a band");
    }

    // Remarks up to the record line.
    while (at < lines.size() && !lines[at].startsWith("[QSORecords;"))
        ++at;
    struct Recount {
        qint64 qsos = 0, points = 0, km = 0;
        int odxKm = 0;
        QStringList odxCalls; // scoring QSOs at the greatest distance
    } recount;
    if (headerOk && at >= lines.size())
        c.error(end, "no [QSORecords;N] line: the file holds no QSOs");
    if (at < lines.size()) {
        const int countLine = at + 1;
        const QString recordLine = lines[at];
        // The text between "[QSORecords;" (12 characters) and the last character:
        // "[QSORecords;25]" gives "25". Without a closing "]" a character is still dropped and the
        // error below is given.
        const QString countText = recordLine.mid(12, recordLine.size() - 13);
        const auto announced = number(countText);
        if (!announced || *announced < 0 || !recordLine.endsWith(']'))
            c.error(countLine, quoted(countText) + " is not a valid number of QSO's");
        ++at;
        QHash<QString, int> calls; // base call -> first line
        int held = 0;
        // QSO lines run to the next line starting with "["; each one, empty or not, counts toward
        // held, which is compared with N.
        for (; at < lines.size() && !lines[at].startsWith('['); ++at) {
            const int no = at + 1;
            const QString& line = lines[at];
            ++held;
            if (line.trimmed().isEmpty() || line.trimmed() == ";") {
                c.warning(no, "empty QSO line");
                continue;
            }
            int fieldCount = 0;
            const QStringList f = qsoFields(line, &fieldCount);
            if (fieldCount != 15)
                c.error(no, QString::number(fieldCount) + " fields instead of 15");
            const QString dateText = f[0].trimmed();
            QDate date = ediDate(dateText);
            // An eight-digit date is taken with a warning, so its range is still checked.
            if (!date.isValid() && longDate(dateText).isValid()) {
                date = longDate(dateText);
                c.warning(no, "date " + quoted(dateText) + " has four digits of year (YYMMDD)");
            }
            if (!date.isValid())
                c.error(no, "date " + quoted(f[0]) + " is not a date as YYMMDD");
            else if (start.isValid() && (date < start || date > last))
                c.error(no, "date " + quoted(dateText) + " lies outside TDate= " +
                                start.toString("yyyyMMdd") + ";" + last.toString("yyyyMMdd"));
            const QString timeText = f[1].trimmed();
            // QTime rejects impossible times such as "2460".
            if (timeText.size() != 4 || !allDigits(timeText) ||
                !QTime(timeText.left(2).toInt(), timeText.mid(2, 2).toInt()).isValid())
                c.error(no, "time " + quoted(f[1]) + " is not a time as HHMM");
            const QString call = f[2].trimmed().toUpper();
            if (call.isEmpty())
                c.error(no, "no callsign");
            else if (!isCallsign(call))
                c.warning(no, "callsign " + quoted(f[2]) + " looks wrong");
            if (!f[3].trimmed().isEmpty()) {
                const auto mode = number(f[3]);
                if (!mode)
                    c.error(no, "mode code " + quoted(f[3]) + " is not a number");
                else if (*mode < 0 || *mode > 9)
                    c.warning(no, "mode code " + quoted(f[3]) + " is not one of 0 to 9");
            }
            // Fields 5 and 7 hold the sent and received numbers; a trailing "/" is dropped and 0
            // to 32767 is accepted.
            for (int idx : {5, 7}) {
                const QString what = idx == 5 ? "sent" : "received";
                QString t = f[idx].trimmed();
                if (t.endsWith('/')) t.chop(1);
                if (t.isEmpty()) {
                    c.warning(no, "no " + what + " QSO number");
                    continue;
                }
                const auto v = number(t);
                if (!v || *v < 0 || *v > 32767)
                    c.error(no, what + " QSO number " + quoted(f[idx]) + " is not a number");
            }
            const QString wwl = f[9].trimmed().toUpper();
            if (wwl.isEmpty())
                c.warning(no, "no locator");
            else if (!isLocator(wwl))
                c.error(no, "locator " + quoted(f[9]) + " is not a locator");
            // The distance is 0 unless both locators are valid; empty points default to the
            // distance.
            const int km = isLocator(home) && isLocator(wwl) ? Distance(home, wwl) : 0;
            qint64 points = km;
            if (!f[10].trimmed().isEmpty()) {
                const auto v = number(f[10]);
                if (!v)
                    c.error(no, "points " + quoted(f[10]) + " are not a number");
                else
                    points = *v;
            }
            const bool dupeMark = !f[14].trimmed().isEmpty();
            if (!call.isEmpty()) {
                const QString base = BaseCall(call);
                const auto before = calls.constFind(base);
                // A later QSO with the same base call is warned of unless field 14 is filled; only
                // the first line is kept for each base call.
                if (before != calls.constEnd() && !dupeMark)
                    c.warning(no, call +
                                      " logged twice without the duplicate mark (first at line " +
                                      QString::number(*before) + ")");
                else if (before == calls.constEnd())
                    calls.insert(base, no);
            }
            ++recount.qsos;
            recount.points += points;
            // Only QSOs with points add to the km sum and the longest QSO; ties at the greatest
            // distance gather all their calls, so two QSOs at 612 km are both listed.
            if (points > 0) {
                recount.km += km;
                if (km > recount.odxKm) {
                    recount.odxKm = km;
                    recount.odxCalls.clear();
                }
                if (km == recount.odxKm) recount.odxCalls << call;
            }
        }
        // Compared only when the announced count could be read.
        if (announced && *announced >= 0 && *announced != held)
            c.error(countLine, "the record count " + QString::number(*announced) +
                                   " disagrees with the " + QString::number(held) + " QSO lines");
        if (at >= lines.size() || !lines[at].startsWith("[END;"))
            c.warning(std::min(at + 1, end), "no [END;...] closing line");
    }

    // Claimed totals against the recount (the points of a QSO default to its distance).
    auto claimed = [&](int k) -> std::optional<qlonglong> {
        // The first ";"-separated part of the value; nullopt when the key is absent or that part
        // is no number.
        if (!seen[size_t(k)]) return std::nullopt;
        return number(values.value(k).section(';', 0, 0));
    };
    auto disagree = [&](int k, const QString& what, qlonglong counted) {
        c.warning(seen[size_t(k)], quoted(keys[k] + values.value(k)) + " disagrees with the " +
                                       what + " of the QSO lines: " + QString::number(counted));
    };
    // A claimed value that cannot be read disagrees too.
    if (const auto v = claimed(CQSOs); seen[CQSOs] && (!v || *v != recount.qsos))
        disagree(CQSOs, "count", recount.qsos);
    if (const auto v = claimed(CQSOP); seen[CQSOP] && (!v || *v != recount.points))
        disagree(CQSOP, "points sum", recount.points);
    if (seen[CToSc]) {
        const qlonglong multipliers = claimed(CWWLs).value_or(0);
        const auto v = claimed(CToSc);
        // A distance contest claims the km sum; a multiplier contest points times locators.
        if (!v || (*v != recount.points && *v != recount.km &&
                   !(multipliers > 0 && *v == recount.points * multipliers)))
            disagree(CToSc, "score", recount.points);
    }
    if (seen[CODXC]) {
        const QStringList odx = values.value(CODXC).split(';');
        const QString odxCall = odx.value(0).trimmed().toUpper();
        const auto km = number(odx.value(2));
        const bool none = recount.odxCalls.isEmpty();
        // CODXC is read as call;locator;km; the km may differ from the recount by 1 and the call
        // must be one of the tied longest. Without scoring QSOs, 0 km and an empty call are
        // expected.
        const bool ok =
            km &&
            (none ? (*km == 0 && odxCall.isEmpty())
                  : (std::abs(*km - recount.odxKm) <= 1 && recount.odxCalls.contains(odxCall)));
        if (!ok)
            c.warning(seen[CODXC], quoted("CODXC=" + values.value(CODXC)) +
                                       " disagrees with the longest QSO of the lines: " +
                                       (none ? QString("none")
                                             : recount.odxCalls.value(0) + " at " +
                                                   QString::number(recount.odxKm) + " km"));
    }

    // Whatever the import refuses is an error here too, at the line it names.
    const EdiReader::Result read = EdiReader::Read(bytes, fileName, ContestHeader());
    if (!read.ok) {
        // Skipped when an error is already given at the line the import names.
        const bool named = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.severity == Severity::Error && f.line == read.line;
        });
        if (!named) c.error(read.line, read.message);
    }
    // stable_sort keeps the findings of one line in the order they were added.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings;
}

} // namespace EdiCheck

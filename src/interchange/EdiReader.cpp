/*
 * Turns the bytes of an EDI file into a contest header and one band's QSO list, stopping at the
 * first fault with its line and message. Read decodes the bytes and splits them into numbered
 * lines. It skips a lead-in, collects the header values by key, applies them in a fixed order onto
 * a copy of the given header, takes the remarks, and parses exactly as many QSO lines as the
 * record line announces. The Reader helper writes each failure into that same Result. The small
 * parsers return empty or invalid values, which Read turns into messages.
 */
#include "EdiReader.h"

#include "core/Bands.h"
#include "core/Locator.h"
#include "platform/Text8.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace EdiReader {

// Index 0 is the first line and index 37 is "[Remarks]". Indexes 1 to 36 are six-character keys
// that Read compares with a line's first six characters. Read's indexes depend on this order: 9
// for PBand, 20 and 21 for the operators, 26 for SAntH.
const QStringList& HeaderKeys() {
    static const QStringList keys{
        "[REG1TEST;1]", "TName=", "TDate=", "PCall=", "PWWLo=", "PExch=",   "PAdr1=", "PAdr2=",
        "PSect=",       "PBand=", "PClub=", "RName=", "RCall=", "RAdr1=",   "RAdr2=", "RPoCo=",
        "RCity=",       "RCoun=", "RPhon=", "RHBBS=", "MOpe1=", "MOpe2=",   "STXEq=", "SPowe=",
        "SRXEq=",       "SAnte=", "SAntH=", "CQSOs=", "CQSOP=", "CWWLs=",   "CWWLB=", "CExcs=",
        "CExcB=",       "CDXCs=", "CDXCB=", "CToSc=", "CODXC=", "[Remarks]"};
    return keys;
}

QString BandOfDesignation(const QString& value) {
    if (FindBand(value)) return value;
    // A number with an optional unit: "145", "432MHz", "1.3 GHz", "1,3 GHz".
    static const QRegularExpression re(R"(^\s*(\d+(?:[.,]\d+)?)\s*(MHZ|GHZ|M|G)?\s*$)",
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(value);
    if (!m.hasMatch()) return {};
    QString number = m.captured(1);
    number.replace(',', '.');
    const double v = number.toDouble();
    const QString unit = m.captured(2).toUpper();
    auto bandOfMHz = [](double mhz) { return BandOfFrequency(mhz * 1000.0); };
    // The match ignores case, so the unit is uppercased before its first letter picks the scale.
    // "1,3 GHz" becomes 1.3 and then 1300 MHz, and the lambda scales that by 1000 for
    // BandOfFrequency.
    if (unit.startsWith('G')) return bandOfMHz(v * 1000.0);
    if (unit.startsWith('M')) return bandOfMHz(v);
    // No unit: MHz, else GHz for the small numbers of the microwave bands.
    QString band = bandOfMHz(v);
    // A plain number that no band holds as MHz, and that is under 300, is tried again as GHz. For
    // example, "10" becomes 10000 MHz when no band holds 10 MHz.
    if (band.isEmpty() && v < 300) band = bandOfMHz(v * 1000.0);
    return band;
}

QString ModeOfCode(const QString& code, bool* ok) {
    *ok = true;
    const QString t = code.trimmed();
    if (t.isEmpty()) return QString::fromLatin1(NoModeText);
    bool isNumber = false;
    const qlonglong n = t.toLongLong(&isNumber);
    if (!isNumber) {
        *ok = false;
        return {};
    }
    // Every whole number reads with ok true. 1 to 9 go through the EDI mode table, and others such
    // as 0, 12 or -1 give no mode. Only text that is not a number fails.
    return (n >= 1 && n <= 9) ? ModeFromEdiNumber(int(n)) : QString::fromLatin1(NoModeText);
}

QString HeaderErrorMessage(const QString& fileName, int line, const QString& expected) {
    return "Error: file " + fileName + " is not an vaild edi file (line" + QString::number(line) +
           " must be '" + expected + "')";
}

namespace {

// Keys of other loggers that carry nothing for us ("LSoft=": the logging program).
bool isForeignKey(const QString& found) {
    return found == "LSoft=";
}

struct Line {
    int number; // in the file, from 1
    QString text;
};

// Lines ended by CR LF, LF or CR; a last line without an ending counts too.
std::vector<Line> splitLines(const QString& text) {
    std::vector<Line> out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != '\r' && c != '\n') continue;
        // A line's number is its index plus one. CR LF counts as one ending, but "a\r\rb" gives an
        // empty line between "a" and "b". A final ending adds no empty last line.
        out.push_back({int(out.size()) + 1, text.mid(start, i - start)});
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) out.push_back({int(out.size()) + 1, text.mid(start)});
    return out;
}

QString decode(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom)) {
        // A byte-order mark means UTF-8 text.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString t = utf8(bytes.mid(3));
        // The bytes after the mark are read as 8-bit text when they are not valid UTF-8. The mark
        // is dropped either way.
        if (!utf8.hasError()) return t;
        return Text8::decode(bytes.mid(3));
    }
    return Text8::decode(bytes);
}

// Read uses this only before the first line, so blank or '#' lines later in the file are not
// skipped.
bool isLeadIn(const QString& line) {
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith('#');
}

// Holds a reference to the caller's Result, so fail and failHeader change it and return a copy.
// Both clear the QSOs read so far, so a failed Read hands back none.
class Reader {
  public:
    Reader(const QString& fileName, Result& r) : fileName_(fileName), r_(r) {}

    Result fail(int line, const QString& what) {
        r_.ok = false;
        r_.qsos.clear();
        r_.line = line;
        r_.message = "Error: file " + fileName_ + " is not an vaild edi file (line" +
                     QString::number(line) + ": " + what + ")";
        return r_;
    }
    Result failHeader(int line, const QString& expected) {
        r_.ok = false;
        r_.qsos.clear();
        r_.line = line;
        r_.message = HeaderErrorMessage(fileName_, line, expected);
        return r_;
    }

  private:
    QString fileName_;
    Result& r_;
};

// The range check is inclusive on the trimmed text. Other characters, or a value out of range,
// give nothing.
std::optional<int> number(const QString& field, int low, int high) {
    const QString t = field.trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < low || v > high) return std::nullopt;
    return int(v);
}

// Long values are shortened in messages.
QString shortened(const QString& s) {
    return s.size() > 40 ? s.left(40) + "..." : s;
}

QString quoted(const QString& s) {
    return "'" + shortened(s) + "'";
}

bool allDigits(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

QDate qsoDate(const QString& field) {
    const QString t = field.trimmed();
    // Only digits are accepted, with length 6 (yyMMdd) or 8 (yyyyMMdd). A day that does not exist
    // gives an invalid date. For example, "850612" is 12 June 1985 and "260502" is 2 May 2026.
    if (!allDigits(t)) return {};
    if (t.size() == 6) {
        // Two-digit years: 80..99 are the last century, the rest this one.
        const int yy = t.left(2).toInt();
        return QDate(yy >= 80 ? 1900 + yy : 2000 + yy, t.mid(2, 2).toInt(), t.mid(4, 2).toInt());
    }
    if (t.size() == 8) return QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
    return {};
}

QTime qsoTime(const QString& field) {
    const QString t = field.trimmed();
    // Exactly four digits are accepted. "930" and "2460" both give an invalid time.
    if (t.size() != 4 || !allDigits(t)) return {};
    return QTime(t.left(2).toInt(), t.mid(2, 2).toInt());
}

bool isEmptyRecord(const QString& line) {
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == ';' || c.isSpace(); });
}

// The fifteen fields; the last is the rest of the line after the fourteenth ";".
QStringList qsoFields(const QString& line) {
    QStringList f;
    qsizetype start = 0;
    for (int k = 0; k < 14; ++k) {
        const qsizetype semi = line.indexOf(';', start);
        if (semi < 0) {
            f << line.mid(start);
            // Moving start past the end makes the check below add an empty fifteenth field rather
            // than repeat the text. A line with 13 separators thus gives 14 fields plus an empty
            // one, and shorter lines are padded to fifteen.
            start = line.size() + 1;
            break;
        }
        f << line.mid(start, semi - start);
        start = semi + 1;
    }
    if (f.size() == 14) f << (start <= line.size() ? line.mid(start) : QString());
    while (f.size() < 15)
        f << QString();
    return f;
}

} // namespace

QStringList Lines(const QByteArray& bytes) {
    QStringList out;
    for (Line& l : splitLines(decode(bytes)))
        out << std::move(l.text);
    return out;
}

Result Read(const QByteArray& bytes, const QString& fileName, const ContestHeader& header) {
    Result r;
    // The result starts from the contest's header, so a key the file leaves out keeps the
    // contest's value.
    r.header = header;
    Reader rd(fileName, r);
    const std::vector<Line> lines = splitLines(decode(bytes));
    size_t at = 0;
    while (at < lines.size() && isLeadIn(lines[at].text))
        ++at;

    ContestHeader& h = r.header;
    const QStringList& keys = HeaderKeys();
    constexpr int RemarksIndex = 37;
    // Past the end, the line named is one after the last line.
    auto lineNo = [&](size_t i) {
        return i < lines.size() ? lines[i].number : int(lines.size()) + 1;
    };
    // Whole lines; blanks at the end are not part of them.
    auto wholeLine = [](QString t) {
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return t;
    };
    if (at >= lines.size()) return rd.failHeader(lineNo(at), keys[0]);
    if (const QString first = wholeLine(lines[at].text); first != keys[0])
        return rd.failHeader(lineNo(at), keys[0]);
    ++at;

    // Header lines up to "[Remarks]" (or straight to the records). Each must carry one of our
    // keys; other loggers leave some out or change their order, so they are taken by key and
    // applied in our order. A key left out leaves its target as it was.
    struct Value {
        QString text;
        int line;
    };
    std::array<std::optional<Value>, 38> values;
    QStringList operators; // MOpe1 and MOpe2 in the order of the file
    int last = 0;          // the last key read: the message names the one after it
    bool remarks = false;
    // A key met twice keeps its later value. MOpe1 and MOpe2 lines all go to the operator list in
    // file order.
    for (;; ++at) {
        if (at >= lines.size())
            return rd.failHeader(lineNo(at), last + 1 <= RemarksIndex ? keys[last + 1]
                                                                      : QString("[QSORecords;"));
        const QString& text = lines[at].text;
        if (wholeLine(text) == keys[RemarksIndex]) {
            remarks = true;
            ++at;
            break;
        }
        if (text.startsWith("[QSORecords;")) break;
        const QString found = text.left(6);
        int k = -1;
        for (int i = 1; i < RemarksIndex && k < 0; ++i)
            if (found == keys[i]) k = i;
        if (k < 0 && isForeignKey(found)) continue;
        // Any other prefix fails, naming the key expected after the last one read, at most
        // "[Remarks]".
        if (k < 0) return rd.failHeader(lines[at].number, keys[std::min(last + 1, RemarksIndex)]);
        const QString v = text.mid(6);
        if (k == 20 || k == 21)
            operators << v;
        else
            values[size_t(k)] = Value{v, lines[at].number};
        last = k;
    }
    const int headerEnd = lineNo(at - (remarks ? 1 : 0));

    // With onlyWhenGiven, an empty file value leaves the target alone, as for PAdr2, RAdr2 and
    // SPowe. Otherwise an empty value clears the target.
    auto apply = [&](int k, QString& target, bool onlyWhenGiven = false) {
        const auto& v = values[size_t(k)];
        if (v && (!onlyWhenGiven || !v->text.isEmpty())) target = v->text;
    };
    apply(1, h.TName);
    if (const auto& d = values[2]) {
        const QString& v = d->text;
        // TDate is read by position, so "20260502;20260503" gives "02.05.2026" and "03.05.2026".
        // That is the day.month.year form parseHeaderDate reads.
        h.TDateStart = v.mid(6, 2) + "." + v.mid(4, 2) + "." + v.mid(0, 4);
        h.TDateEnd = v.mid(15, 2) + "." + v.mid(13, 2) + "." + v.mid(9, 4);
    }
    apply(3, h.PCall);
    // The locator is set before the QSOs are read, because each QSO's distance is measured from
    // it.
    if (values[4]) h.PWWL = values[4]->text.trimmed().toUpper();
    apply(6, h.PAdr1);
    apply(7, h.PAdr2, true);
    // PBand is the one required key. When it is absent, the message names the line of "[Remarks]"
    // or of the record line.
    if (!values[9]) return rd.failHeader(headerEnd, keys[9]);
    r.band = BandOfDesignation(values[9]->text);
    if (r.band.isEmpty())
        return rd.failHeader(values[9]->line, "Unknown frequency " + shortened(values[9]->text));
    r.bandNumber = BandPosition(r.band);
    // PSect and the station lines go to this band's equipment, so they can only be applied once
    // the band is known.
    BandEquipment& b = h.bands[size_t(r.bandNumber - 1)];
    b.Band = true;
    apply(8, b.PSect);
    apply(10, h.PClub);
    apply(11, h.RName);
    apply(12, h.RCall);
    apply(13, h.RAdr1);
    apply(14, h.RAdr2, true);
    apply(15, h.RPoCo);
    apply(16, h.RCity);
    apply(17, h.RCoun);
    apply(18, h.RPhon);
    apply(19, h.RHBBS);
    // The file's operator lines join the list once: importing the file again adds none.
    if (!operators.isEmpty()) {
        QStringList lines = h.operatorLines();
        for (const QString& op : operators)
            if (!lines.contains(op)) lines << op;
        h.setOperatorLines(lines);
    }
    apply(22, b.TX);
    apply(23, b.SPowe, true);
    apply(24, b.RX);
    apply(25, b.SAnte);
    if (const auto& ant = values[26]) {
        const QString& v = ant->text;
        const qsizetype semi = v.indexOf(';');
        // The value is split at the first ';', so "10;250" gives 10 and 250. With no ';', the
        // whole value is the height above ground and the sea height is cleared.
        b.HeightAboveGround = semi < 0 ? v : v.left(semi);
        b.HeightAboveSea = semi < 0 ? QString() : v.mid(semi + 1);
    }
    // The claimed totals (CQSOs= to CODXC=) are recounted from the QSOs.

    // Remarks up to the record line.
    QStringList remarkLines;
    while (at < lines.size() && lines[at].text.left(12) != "[QSORecords;")
        remarkLines << lines[at++].text;
    if (at >= lines.size()) return rd.failHeader(lineNo(at), "[QSORecords;");
    // Without a "[Remarks]" line, the band's comment lines stay as they were.
    if (remarks) h.setCommentLines(r.bandNumber, remarkLines);

    const int countLine = lines[at].number;
    const QString recordLine = lines[at].text;
    // The count lies between the 12-character prefix and the last character, which must be ']'.
    // "[QSORecords;42]" gives "42".
    const QString countText = recordLine.mid(12, recordLine.size() - 13);
    const auto count = number(countText, 0, std::numeric_limits<int>::max());
    if (!count || !recordLine.endsWith(']'))
        return rd.fail(countLine, quoted(countText) + " is not a valid number of QSO's");
    ++at;

    const size_t available = lines.size() - at;
    // The reserve is capped at the lines left, so a huge announced count reserves no more than the
    // file holds.
    r.qsos.reserve(std::min(size_t(*count), available));
    QHash<QString, int> seen; // the table's primary key: one row per key
    for (int i = 0; i < *count; ++i, ++at) {
        // A section line (the closing "[END;...]") where a QSO should be: the count is wrong.
        if (at >= lines.size() || lines[at].text.startsWith('['))
            return rd.fail(lineNo(at), "QSO line missing: the file announces " +
                                           QString::number(*count) + " QSO's and holds " +
                                           QString::number(i));
        const int no = lines[at].number;
        // A record with no value at all (blank, or ";" alone) holds no QSO: counted, skipped.
        if (isEmptyRecord(lines[at].text)) continue;
        const QStringList f = qsoFields(lines[at].text);
        QsoRecord q;
        q.Date = qsoDate(f[0]);
        if (!q.Date.isValid()) return rd.fail(no, quoted(f[0]) + " is not a valid date");
        q.Time = qsoTime(f[1]);
        if (!q.Time.isValid()) return rd.fail(no, quoted(f[1]) + " is not a valid time");
        q.Call = f[2];
        bool modeOk = false;
        q.Mode = ModeOfCode(f[3], &modeOk);
        if (!modeOk) return rd.fail(no, quoted(f[3]) + " is not a valid mode code");
        q.Band = r.band;
        q.Sent_RST = f[4];
        q.Received_RST = f[6];
        for (int idx : {5, 7}) {
            int value = 0;
            QString text = f[idx].trimmed();
            // Some loggers end the number with "/" (UcxLog): "012/".
            if (text.endsWith('/')) text.chop(1);
            if (!text.isEmpty()) {
                const auto v = number(text, 0, 32767);
                if (!v) return rd.fail(no, quoted(f[idx]) + " is not a valid QSO number");
                value = *v;
            }
            (idx == 5 ? q.Sent_QSO_number : q.Received_QSO_number) = value;
        }
        q.Received_Exchange = f[8];
        q.Received_WWL = f[9];
        q.QSO_distance = Distance(h.PWWL, q.Received_WWL);
        // Empty points take the distance.
        if (f[10].trimmed().isEmpty()) {
            q.QSO_points = q.QSO_distance;
        } else {
            const auto v =
                number(f[10], std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            if (!v) return rd.fail(no, quoted(f[10]) + " is not a valid number of points");
            q.QSO_points = *v;
        }
        q.New_Exchange = f[11];
        q.New_WWL = f[12];
        q.New_DXCC = f[13];
        q.Duplicate_QSO = f[14];
        q.cutToWidths();
        // The key is date, time, sent number and call. A second QSO with the same key fails,
        // naming the line of the first.
        const QString key = q.Date.toString(Qt::ISODate) + '|' + q.Time.toString("hhmm") + '|' +
                            QString::number(q.Sent_QSO_number) + '|' + q.Call;
        const auto before = seen.constFind(key);
        if (before != seen.constEnd())
            return rd.fail(no, "the same QSO as line " + QString::number(*before));
        seen.insert(key, no);
        r.qsos.push_back(std::move(q));
    }
    // Whatever follows (the closing line) is not needed.
    r.ok = true;
    return r;
}

} // namespace EdiReader

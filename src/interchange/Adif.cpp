/*
 * Converts log QSOs to ADIF text and ADIF records back into QSOs. On export, exportBand reads one
 * band's rows and fileText writes a header followed by qsoLines for each QSO, built from field and
 * frequencyMHz. On import, importFile streams records from AdifReader::Read through recordToQso
 * straight into the table, while recordsToQsos does the same conversion without storing anything.
 * Both import paths give each band's sent numbers through a per-band counter that starts after the
 * QSOs already there. Band names are mapped between ADIF names, our table's names and frequencies,
 * and helpers propose a per-band file name.
 */
#include "Adif.h"

#include "core/Bands.h"
#include "core/Callsign.h"
#include "log/ContestFile.h"
#include "log/QsoPosting.h"
#include "platform/Clock.h"
#include "platform/FileWrite.h"
#include "platform/Platform.h"
#include "platform/Text8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace Adif {

// The length counts QString characters: field("MODE", "CW") gives "<MODE:2>CW", and an empty value
// still gives "<MODE:0>".
QString field(const QString& tag, const QString& value) {
    return "<" + tag + ":" + QString::number(value.size()) + ">" + value;
}

// Converts a kHz text to MHz by moving the decimal mark as text, so no rounding can creep in.
// Either '.' or ',' counts as the mark; a second mark, a sign or any other character gives an
// empty result.
QString frequencyMHz(const QString& kHz) {
    const QString t = kHz.trimmed();
    QString whole, fraction;
    bool inFraction = false;
    for (QChar c : t) {
        if (c >= '0' && c <= '9') {
            (inFraction ? fraction : whole) += c;
        } else if ((c == '.' || c == ',') && !inFraction) {
            inFraction = true;
        } else {
            return {};
        }
    }
    if (whole.isEmpty() && fraction.isEmpty()) return {};
    // kHz to MHz: the decimal mark moves three places to the left, exactly.
    if (whole.size() < 3) whole = whole.rightJustified(3, '0');
    QString mhz = whole.left(whole.size() - 3);
    QString decimals = whole.right(3) + fraction;
    // Leading zeros go, but one is kept before the mark.
    while (mhz.size() > 1 && mhz.startsWith('0'))
        mhz.remove(0, 1);
    if (mhz.isEmpty()) mhz = "0";
    while (decimals.endsWith('0'))
        decimals.chop(1);
    return decimals.isEmpty() ? mhz : mhz + "." + decimals;
}

QString firstLine() {
    return "Ostrelog " + Platform::versionText() + " ADIF export";
}

namespace {

// The wavelength names of the ADIF band list that lie on bands of our table.
const QList<QPair<QString, QString>>& adifBandNames() {
    // Pairs of an ADIF band name and the log's band name, searched in both directions.
    static const QList<QPair<QString, QString>> names{
        {"6M", "50 MHz"},     {"4M", "70 MHz"},     {"2M", "144 MHz"},  {"70CM", "432 MHz"},
        {"23CM", "1,3 GHz"},  {"13CM", "2,3 GHz"},  {"9CM", "3,4 GHz"}, {"6CM", "5,7 GHz"},
        {"3CM", "10 GHz"},    {"1.25CM", "24 GHz"}, {"6MM", "47 GHz"},  {"4MM", "76 GHz"},
        {"2.5MM", "120 GHz"}, {"2MM", "144 GHz"},   {"1MM", "248 GHz"}};
    return names;
}

} // namespace

// Gives the ADIF name in lower case, or an empty text when the band is not in the list.
QString adifBandOfBand(const QString& band) {
    for (const auto& [adif, ours] : adifBandNames())
        if (ours == band) return adif.toLower();
    return {};
}

// Writes one QSO as four text lines ending in <eor>. An invalid date or time becomes an empty
// field, and both serial numbers and QRB are written even when they are zero.
QStringList qsoLines(const QsoRecord& q, const QString& contestName) {
    const QString date = q.Date.isValid() ? q.Date.toString("yyyyMMdd") : QString();
    const QString time = q.Time.isValid() ? q.Time.toString("hhmm") : QString();
    const QString mhz = frequencyMHz(q.Freq);
    // Without a frequency (a QSO from an EDI file) the band tells readers where it was.
    const QString band = mhz.isEmpty() ? field("BAND", adifBandOfBand(q.Band)) : QString();
    return {field("Call", q.Call) + field("QSO_DATE", date) + field("TIME_ON", time) +
                field("FREQ", mhz) + field("MODE", q.Mode) + band,
            field("RST_SENT", q.Sent_RST) + field("STX", QString::number(q.Sent_QSO_number)) +
                field("RST_RCVD", q.Received_RST) +
                field("SRX", QString::number(q.Received_QSO_number)),
            field("GRIDSQUARE", q.Received_WWL) + field("QRB", QString::number(q.QSO_distance)) +
                field("CONTEST_ID", contestName),
            "<eor>"};
}

// Writes the first line, the version and <eoh>, then each QSO's lines. Each line is encoded with
// Text8 and ended with CR LF; the reserve is only a size guess.
QByteArray fileText(const ContestHeader& header, const std::vector<QsoRecord>& qsos) {
    QByteArray out;
    out.reserve(qsizetype(256 + qsos.size() * 200));
    auto line = [&out](const QString& l) { out += Text8::encode(l) + "\r\n"; };
    line(firstLine());
    line("<adif_ver:4>1.00");
    line("<eoh>");
    for (const QsoRecord& q : qsos)
        for (const QString& l : qsoLines(q, header.TName))
            line(l);
    return out;
}

// Writes the open contest's QSOs of one band as an ADIF file. A table error or a failed write
// comes back in message, and ok is set only when FileWrite::replace returns no message.
ExportResult exportBand(ContestFile& contest, const QString& band, const QString& path) {
    ExportResult r;
    if (!contest.isOpen()) {
        r.message = "No contest is open";
        return r;
    }
    QByteArray text;
    try {
        LogCursor view;
        view.setTable(contest.folder(), contest.tableName());
        view.open();
        ContestFile::setBandRange(view, band);
        text = fileText(contest.header, std::vector<QsoRecord>(view.rows()));
        r.qsoCount = int(view.rows().size());
    } catch (const TableError& e) {
        r.message = e.message;
        return r;
    }
    r.message = FileWrite::replace(path, text);
    r.ok = r.message.isEmpty();
    return r;
}

// The ADIF names are tried first, then the table's full and short names in any case, so "2M" and
// "2m" both give "144 MHz".
QString bandOfAdifBand(const QString& value) {
    const QString v = value.trimmed().toUpper();
    if (v.isEmpty()) return {};
    for (const auto& [adif, ours] : adifBandNames())
        if (v == adif) return ours;
    // Our own names and short names, whatever their case.
    for (const BandInfo& b : BandTable)
        if (v == QString(b.name).toUpper() || v == QString(b.shortName).toUpper()) return b.name;
    return {};
}

// FREQ is in MHz while BandOfFrequency takes kHz, hence the factor 1000. An unreadable, zero or
// negative value gives no band.
QString bandOfAdifFrequency(const QString& mhz) {
    bool ok = false;
    const double v = mhz.trimmed().toDouble(&ok);
    if (!ok || v <= 0) return {};
    return BandOfFrequency(v * 1000.0);
}

namespace {

// This is also true for an empty text, which is why the callers check the length first.
bool digitsOnly(const QString& s) {
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Cuts long values to 20 characters plus "..." so error messages stay short.
QString quoted(const QString& s) {
    return "'" + (s.size() > 20 ? s.left(20) + "..." : s) + "'";
}

} // namespace

// Turns one ADIF record into a QSO, or refuses it and fills error, when given, with the line and a
// message. The checks run in order: date, time, band, contest band, then field widths. Only after
// all of them pass is nextNumber called, so a refused record uses up no serial number.
std::optional<QsoRecord> recordToQso(const AdifReader::Record& rec, const QString& fileName,
                                     const QStringList* contestBands,
                                     const std::function<int(const QString& band)>& nextNumber,
                                     ImportResult* error) {
    using namespace AdifReader;
    auto fail = [&](int line, const QString& what) {
        if (error) {
            error->ok = false;
            error->line = line;
            error->message = ErrorMessage(fileName, line, what);
        }
        return std::nullopt;
    };
    QsoRecord q;
    const QString date = rec.value(QsoDate).trimmed();
    // Only exactly eight digits are read as a date, and an impossible month or day leaves it
    // invalid.
    if (date.size() == 8 && digitsOnly(date))
        q.Date = QDate(date.left(4).toInt(), date.mid(4, 2).toInt(), date.mid(6, 2).toInt());
    if (!q.Date.isValid()) return fail(rec.line, quoted(date) + " is not a valid QSO_DATE");
    const QString time = rec.value(TimeOn).trimmed();
    // Four or more digits are accepted, but only hours and minutes are read. Seconds are dropped,
    // and "2460" stays invalid.
    if (time.size() >= 4 && digitsOnly(time))
        q.Time = QTime(time.left(2).toInt(), time.mid(2, 2).toInt());
    if (!q.Time.isValid()) return fail(rec.line, quoted(time) + " is not a valid TIME_ON");
    // A band our table does not know would hide the QSO on every band.
    q.Band = bandOfAdifBand(rec.value(Band));
    // byBand records which tag supplied the band, so a contest-band error points at that tag's
    // line.
    const bool byBand = !q.Band.isEmpty();
    if (!byBand) q.Band = bandOfAdifFrequency(rec.value(Freq));
    // The error names the tag that was present but unusable, checking BAND first.
    if (q.Band.isEmpty()) {
        if (rec.has[Band] && !rec.value(Band).isEmpty())
            return fail(rec.line, "BAND " + quoted(rec.value(Band)) + " is not a band of the log");
        if (rec.has[Freq] && !rec.value(Freq).isEmpty())
            return fail(rec.line,
                        "FREQ " + quoted(rec.value(Freq)) + " is not on a band of the log");
        return fail(rec.line, "the QSO has neither BAND nor FREQ");
    }
    // Nor would a band the contest does not have: no window shows it.
    if (contestBands && !contestBands->contains(q.Band))
        return fail(rec.lineOf(byBand ? Band : Freq), q.Band + " is not a band of this contest");
    // Values are taken whole or not at all: a cut call would be another station.
    const std::pair<Tag, Col> stored[] = {{Call, Col::Call},
                                          {Mode, Col::Mode},
                                          {RstSent, Col::Sent_RST},
                                          {RstRcvd, Col::Received_RST}};
    QString values[4];
    for (size_t k = 0; k < 4; ++k) {
        const auto [tag, column] = stored[k];
        values[k] = rec.value(tag).trimmed();
        const int width = LogColumns::width(column);
        // A value longer than its log column refuses the whole record.
        if (values[k].size() > width)
            return fail(rec.lineOf(tag), QString(TagName(tag)) + " " + quoted(values[k]) +
                                             " is longer than the " + QString::number(width) +
                                             " characters the log holds");
    }
    q.Sent_QSO_number = nextNumber(q.Band);
    q.Call = values[0];
    q.BaseCall = BaseCall(q.Call);
    q.Mode = values[1];
    q.Sent_RST = values[2];
    q.Received_RST = values[3];
    return q;
}

// Converts every record without a contest-band check and without storing anything. Each band's
// numbers start after bandCount(band) and rise by one: a band with 12 QSOs gives 13, 14 and so on.
// The first refused record ends the run, and nothing is returned.
std::optional<std::vector<QsoRecord>>
recordsToQsos(const std::vector<AdifReader::Record>& records, const QString& fileName,
              const std::function<int(const QString& band)>& bandCount, ImportResult* error) {
    std::vector<QsoRecord> out;
    out.reserve(records.size());
    QHash<QString, int> next; // the next sent number of each band
    auto nextNumber = [&](const QString& band) {
        auto it = next.find(band);
        if (it == next.end()) it = next.insert(band, bandCount(band) + 1);
        return (*it)++;
    };
    // Every record of the run gets this one timestamp.
    const QDateTime now = Platform::clock().localNow();
    for (const AdifReader::Record& rec : records) {
        auto q = recordToQso(rec, fileName, nullptr, nextNumber, error);
        if (!q) return std::nullopt;
        q->Last_updated = now;
        out.push_back(std::move(*q));
    }
    return out;
}

namespace {
// Ends the stream of an import that refused a record: nothing of it is stored.
struct RefusedRecord {};
} // namespace

// Imports a file into the open contest in one append stream: each record is checked against the
// contest's bands, numbered, stamped and stored as it is read. The first refused record, a read
// failure or a file with no record throws RefusedRecord out of the stream.
ImportResult importFile(ContestFile& contest, const QString& path) {
    ImportResult r;
    if (!contest.isOpen()) {
        r.message = "No contest is open";
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.message = "Cannot open file " + path + ": " + f.errorString();
        return r;
    }
    const QString name = QFileInfo(path).fileName();
    const QStringList bands = contest.header.contestBandNames();
    try {
        LogCursor writer;
        writer.setTable(contest.folder(), contest.tableName());
        writer.open();
        // Each band's numbers go on from its highest stored one, as the entry line's do.
        const auto stored = writer.bandNumbers();
        QHash<QString, int> next;
        auto nextNumber = [&](const QString& band) {
            auto it = next.find(band);
            if (it == next.end()) {
                const auto s = stored.find(band);
                // A band with stored QSOs continues from QsoPosting::NextSentNumber; a band with
                // none starts at 1.
                it = next.insert(band, s == stored.end() ? 1
                                                         : QsoPosting::NextSentNumber(
                                                               s->second.count, s->second.highest));
            }
            return (*it)++;
        };
        const QDateTime now = Platform::clock().localNow();
        AdifReader::Result read;
        writer.appendStream([&](const LogCursor::RowSink& store) {
            read = AdifReader::Read(f, name, [&](const AdifReader::Record& rec) {
                auto q = recordToQso(rec, name, &bands, nextNumber, &r);
                if (!q) return false;
                q->Last_updated = now;
                store(*q);
                ++r.qsoCount;
                return true;
            });
            // The reader's own message, when it has one, replaces any message recordToQso set.
            if (!read.ok) {
                if (!read.message.isEmpty()) {
                    r.message = read.message;
                    r.line = read.line;
                }
                throw RefusedRecord{};
            }
            if (r.qsoCount == 0) {
                r.message = "Error: ADIF file " + name + " holds no QSO record: nothing imported";
                throw RefusedRecord{};
            }
        });
    } catch (const RefusedRecord&) {
        // qsoCount goes back to 0, so the result reports nothing imported.
        r.ok = false;
        r.qsoCount = 0;
        return r;
    } catch (const TableError& e) {
        r.message = e.message;
        r.qsoCount = 0;
        return r;
    }
    r.ok = true;
    return r;
}

QString importStatusText(int count) {
    return "Imported " + QString::number(count) + " QSO's";
}

// Makes a band name fit for a file name: spaces are dropped, ',' and '.' become '.', and any other
// character that is not an ASCII letter or digit becomes '_'. "1,3 GHz" gives "1.3GHz".
QString bandFileTag(const QString& band) {
    QString tag;
    for (const QChar c : band) {
        if (c == ' ') continue;
        if (c == ',' || c == '.')
            tag += '.';
        else
            tag += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar('_');
    }
    return tag;
}

// Uses the contest file's folder and base name, plus "_" and the band tag when there is one:
// contest "cup.edi" with ".adi" and "144 MHz" gives "cup_144MHz.adi".
QString proposedPath(const QString& contestPath, const QString& extension, const QString& band) {
    if (contestPath.isEmpty()) return {};
    const QFileInfo fi(contestPath);
    const QString tag = bandFileTag(band);
    return fi.dir().filePath(fi.completeBaseName() + (tag.isEmpty() ? "" : "_" + tag) + extension);
}

} // namespace Adif

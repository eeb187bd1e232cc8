#include "Adif.h"

#include "core/Bands.h"
#include "core/Callsign.h"
#include "log/ContestFile.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Text8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace Adif {

QString field(const QString& tag, const QString& value) {
    return "<" + tag + ":" + QString::number(value.size()) + ">" + value;
}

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
    static const QList<QPair<QString, QString>> names{
        {"6M", "50 MHz"},     {"4M", "70 MHz"},     {"2M", "144 MHz"},  {"70CM", "432 MHz"},
        {"23CM", "1,3 GHz"},  {"13CM", "2,3 GHz"},  {"9CM", "3,4 GHz"}, {"6CM", "5,7 GHz"},
        {"3CM", "10 GHz"},    {"1.25CM", "24 GHz"}, {"6MM", "47 GHz"},  {"4MM", "76 GHz"},
        {"2.5MM", "120 GHz"}, {"2MM", "144 GHz"},   {"1MM", "248 GHz"}};
    return names;
}

} // namespace

QString adifBandOfBand(const QString& band) {
    for (const auto& [adif, ours] : adifBandNames())
        if (ours == band) return adif.toLower();
    return {};
}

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
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        r.message = f.errorString();
        if (r.message.isEmpty()) r.message = "Cannot write " + path;
        return r;
    }
    r.ok = true;
    return r;
}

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

QString bandOfAdifFrequency(const QString& mhz) {
    bool ok = false;
    const double v = mhz.trimmed().toDouble(&ok);
    if (!ok || v <= 0) return {};
    return BandOfFrequency(v * 1000.0);
}

namespace {

bool digitsOnly(const QString& s) {
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

QString quoted(const QString& s) {
    return "'" + (s.size() > 20 ? s.left(20) + "..." : s) + "'";
}

} // namespace

std::optional<std::vector<QsoRecord>>
recordsToQsos(const std::vector<AdifReader::Record>& records, const QString& fileName,
              const std::function<int(const QString& band)>& bandCount, ImportResult* error) {
    using namespace AdifReader;
    std::vector<QsoRecord> out;
    out.reserve(records.size());
    QHash<QString, int> next; // the next sent number of each band
    const QDateTime now = Platform::clock().localNow();
    auto fail = [&](const Record& rec, const QString& what) {
        if (error) {
            error->ok = false;
            error->line = rec.line;
            error->message = ErrorMessage(fileName, rec.line, what);
        }
        return std::nullopt;
    };
    for (const Record& rec : records) {
        QsoRecord q;
        const QString date = rec.value(QsoDate).trimmed();
        if (date.size() == 8 && digitsOnly(date))
            q.Date = QDate(date.left(4).toInt(), date.mid(4, 2).toInt(), date.mid(6, 2).toInt());
        if (!q.Date.isValid()) return fail(rec, quoted(date) + " is not a valid QSO_DATE");
        const QString time = rec.value(TimeOn).trimmed();
        if (time.size() >= 4 && digitsOnly(time))
            q.Time = QTime(time.left(2).toInt(), time.mid(2, 2).toInt());
        if (!q.Time.isValid()) return fail(rec, quoted(time) + " is not a valid TIME_ON");
        // A band our table does not know would hide the QSO on every band.
        q.Band = bandOfAdifBand(rec.value(Band));
        if (q.Band.isEmpty()) q.Band = bandOfAdifFrequency(rec.value(Freq));
        if (q.Band.isEmpty()) {
            if (rec.has[Band] && !rec.value(Band).isEmpty())
                return fail(rec, "BAND " + quoted(rec.value(Band)) + " is not a band of the log");
            if (rec.has[Freq] && !rec.value(Freq).isEmpty())
                return fail(rec,
                            "FREQ " + quoted(rec.value(Freq)) + " is not on a band of the log");
            return fail(rec, "the QSO has neither BAND nor FREQ");
        }
        auto it = next.find(q.Band);
        if (it == next.end()) it = next.insert(q.Band, bandCount(q.Band) + 1);
        q.Sent_QSO_number = (*it)++;
        q.Call = rec.value(Call);
        q.BaseCall = BaseCall(q.Call);
        q.Mode = rec.value(Mode);
        q.Sent_RST = rec.value(RstSent);
        q.Received_RST = rec.value(RstRcvd);
        q.Last_updated = now;
        q.cutToWidths();
        out.push_back(std::move(q));
    }
    return out;
}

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
    const QByteArray bytes = f.readAll();
    f.close();
    const QString name = QFileInfo(path).fileName();
    const AdifReader::Result read = AdifReader::Read(bytes, name);
    if (!read.ok) {
        r.message = read.message;
        r.line = read.line;
        return r;
    }
    try {
        LogCursor counter;
        counter.setTable(contest.folder(), contest.tableName());
        counter.open();
        auto bandCount = [&counter](const QString& band) {
            ContestFile::setBandRange(counter, band);
            return counter.recordCount();
        };
        const auto qsos = recordsToQsos(read.records, name, bandCount, &r);
        if (!qsos) return r;
        counter.appendRecords(*qsos);
        r.qsoCount = int(qsos->size());
    } catch (const TableError& e) {
        r.message = e.message;
        return r;
    }
    r.ok = true;
    return r;
}

QString importStatusText(int count) {
    return "Imported " + QString::number(count) + " QSO's";
}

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

QString proposedPath(const QString& contestPath, const QString& extension, const QString& band) {
    if (contestPath.isEmpty()) return {};
    const QFileInfo fi(contestPath);
    const QString tag = bandFileTag(band);
    return fi.dir().filePath(fi.completeBaseName() + (tag.isEmpty() ? "" : "_" + tag) + extension);
}

} // namespace Adif

/*
 * Builds the REG1TEST text of one band and writes it to disk. exportBand runs bandText, which
 * checks the header dates, recounts the band over its own cursor and hands the summary and the
 * rows to fileText. writeText then puts the bytes in place. fileText lays out the header in a
 * fixed order from the contest header and the summary, then the band's remarks, the counted QSO
 * lines from qsoLine and the closing line. Each line is encoded as 8-bit text and ended with CR
 * LF.
 */
#include "EdiExport.h"

#include "Adif.h"
#include "core/Bands.h"
#include "log/ContestFile.h"
#include "platform/FileWrite.h"
#include "platform/Text8.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace EdiExport {

std::optional<QDate> parseHeaderDate(const QString& text) {
    static const QRegularExpression dmy(R"(^\s*(\d{1,2})[./-](\d{1,2})[./-](\d{4}|\d{2})\s*$)");
    const auto m = dmy.match(text);
    if (m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2) year += 2000;
        const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid()) return d;
        return std::nullopt;
    }
    // The EDI file's own form, as an import or a copied TDate line brings it.
    static const QRegularExpression edi(R"(^\s*(\d{4})(\d{2})(\d{2})\s*$)");
    const auto e = edi.match(text);
    if (e.hasMatch()) {
        const QDate d(e.captured(1).toInt(), e.captured(2).toInt(), e.captured(3).toInt());
        if (d.isValid()) return d;
        return std::nullopt;
    }
    // "2026-05-02" reaches this point because the first pattern needs one or two digits before the
    // separator. After ISO, the system locale's short form is the last try.
    const QDate iso = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (iso.isValid()) return iso;
    const QDate local = QLocale::system().toDate(text.trimmed(), QLocale::ShortFormat);
    if (local.isValid()) return local;
    return std::nullopt;
}

QString invalidDateMessage(const QString& text) {
    return "'" + text + "' is not a valid date";
}

QString qsoNumberText(int number) {
    const QString s = QString::number(number);
    // Non-negative numbers under three digits get leading zeros, so 7 gives "007" and 42 gives
    // "042". 123, 1234 and negatives such as -7 keep their plain digits.
    return number >= 0 && s.size() < 3 ? s.rightJustified(3, '0') : s;
}

QString qsoLine(const QsoRecord& q) {
    // An invalid date or time leaves its field empty instead of dropping the line. Every line
    // therefore keeps fifteen fields and fourteen separators, which the reader's qsoFields splits
    // back.
    const QString date = q.Date.isValid() ? q.Date.toString("yyMMdd") : QString();
    const QString time = q.Time.isValid() ? q.Time.toString("hhmm") : QString();
    const QStringList fields{date,
                             time,
                             q.Call,
                             QString::number(ModeEdiNumber(q.Mode)),
                             q.Sent_RST,
                             qsoNumberText(q.Sent_QSO_number),
                             q.Received_RST,
                             qsoNumberText(q.Received_QSO_number),
                             q.Received_Exchange,
                             q.Received_WWL,
                             QString::number(q.QSO_points),
                             q.New_Exchange,
                             q.New_WWL,
                             q.New_DXCC,
                             q.Duplicate_QSO};
    return fields.join(';');
}

QString closingLine() {
    return QString("[END;") + ContestFile::Signature + "]";
}

std::optional<QByteArray> fileText(const ContestHeader& h, int n, const TContest& s,
                                   const std::vector<QsoRecord>& qsos, QString* error) {
    // No text is built unless both dates read. When both fail, the start date names the message.
    const auto start = parseHeaderDate(h.TDateStart);
    const auto end = parseHeaderDate(h.TDateEnd);
    if (!start || !end) {
        if (error) *error = invalidDateMessage(!start ? h.TDateStart : h.TDateEnd);
        return std::nullopt;
    }
    static const BandEquipment none;
    // Band numbers 1 to 15 index the header's equipment. Any other number takes an empty default,
    // so PSect and the S-lines come out empty.
    const BandEquipment& b = (n >= 1 && n <= 15) ? h.bands[size_t(n - 1)] : none;
    const QStringList ops = h.operatorLines();
    const QString mope1 = ops.isEmpty() ? h.PCall : ops[0];
    const QString mope2 = ops.size() >= 2 ? ops[1] : QString();

    // The lines follow EdiReader's HeaderKeys key by key. TDate is written as YYYYMMDD;YYYYMMDD
    // whatever form the operator typed.
    QStringList lines{"[REG1TEST;1]",
                      "TName=" + h.TName,
                      "TDate=" + start->toString("yyyyMMdd") + ";" + end->toString("yyyyMMdd"),
                      "PCall=" + h.PCall,
                      "PWWLo=" + h.PWWL,
                      "PExch=",
                      "PAdr1=" + h.PAdr1,
                      "PAdr2=" + h.PAdr2,
                      "PSect=" + b.PSect,
                      "PBand=" + BandName(n),
                      "PClub=" + h.PClub,
                      "RName=" + h.RName,
                      "RCall=" + h.RCall,
                      "RAdr1=" + h.RAdr1,
                      "RAdr2=" + h.RAdr2,
                      "RPoCo=" + h.RPoCo,
                      "RCity=" + h.RCity,
                      "RCoun=" + h.RCoun,
                      "RPhon=" + h.RPhon,
                      "RHBBS=" + h.RHBBS,
                      "MOpe1=" + mope1,
                      "MOpe2=" + mope2,
                      "STXEq=" + b.TX,
                      "SPowe=" + b.SPowe,
                      "SRXEq=" + b.RX,
                      "SAnte=" + b.SAnte,
                      "SAntH=" + b.HeightAboveGround + ";" + b.HeightAboveSea,
                      "CQSOs=" + QString::number(s.qsoCount) + ";1",
                      "CQSOP=" + QString::number(s.pointsSum),
                      "CWWLs=" + QString::number(s.multiplierCount) + ";0;1",
                      "CWWLB=",
                      "CExcs=;;",
                      "CExcB=",
                      "CDXCs=;;",
                      "CDXCB=",
                      "CToSc=" + QString::number(s.score),
                      "CODXC=" + s.odxCall + ";" + s.odxLocator + ";" +
                          QString::number(s.odxDistance),
                      "[Remarks]"};
    lines += h.commentLines(n);
    // The announced count is the number of QSOs passed in. The summary's qsoCount goes separately
    // into CQSOs.
    lines << "[QSORecords;" + QString::number(qsos.size()) + "]";
    QByteArray out;
    out.reserve(qsizetype(4096 + qsos.size() * 64));
    for (const QString& l : lines)
        out += Text8::encode(l) + "\r\n";
    for (const QsoRecord& q : qsos)
        out += Text8::encode(qsoLine(q)) + "\r\n";
    out += Text8::encode(closingLine()) + "\r\n";
    return out;
}

std::optional<QByteArray> bandText(ContestFile& contest, const QString& band, Result& r) {
    const int n = BandPosition(band);
    if (n == 0) {
        r.message = "Unknown band " + band;
        return std::nullopt;
    }
    if (!contest.isOpen()) {
        r.message = "No contest is open";
        return std::nullopt;
    }
    QString error;
    // The dates are checked before anything is recounted or written.
    if (!parseHeaderDate(contest.header.TDateStart) || !parseHeaderDate(contest.header.TDateEnd)) {
        // fileText is called only for its message here. With a date that does not read, it returns
        // before the empty summary or the band is used.
        fileText(contest.header, n, TContest(), {}, &error);
        r.message = error;
        return std::nullopt;
    }
    std::optional<QByteArray> text;
    try {
        // A cursor of our own on the band, so that the log window's views keep their range.
        LogCursor rules;
        rules.setTable(contest.folder(), contest.tableName());
        rules.open();
        // The summary and the QSO list below both come from this band-ranged cursor, which keeps
        // them over the same QSOs as fileText requires.
        ContestFile::setBandRange(rules, band);
        TContest summary;
        // The scoring type is set before RebuildSummary recounts with it.
        summary.contestType = std::uint8_t(contest.header.scoringType());
        RebuildSummary(summary, rules);
        text = fileText(contest.header, n, summary, std::vector<QsoRecord>(rules.rows()), &error);
        r.qsoCount = summary.qsoCount;
    } catch (const TableError& e) {
        r.message = e.message;
        return std::nullopt;
    }
    if (!text) r.message = error;
    return text;
}

Result writeText(const QString& path, const QByteArray& text, int qsoCount) {
    Result r;
    r.qsoCount = qsoCount;
    // The system's reason when the disk refuses it; an old file of that name stays whole.
    r.message = FileWrite::replace(path, text);
    // A non-empty message from FileWrite::replace marks the failure. In that case ok stays false,
    // while qsoCount is still reported.
    if (!r.message.isEmpty()) return r;
    r.ok = true;
    return r;
}

Result exportBand(ContestFile& contest, const QString& band, const QString& path) {
    Result r;
    const auto text = bandText(contest, band, r);
    if (!text) return r;
    return writeText(path, *text, r.qsoCount);
}

QString proposedPath(const QString& contestPath, const QString& band) {
    return Adif::proposedPath(contestPath, ".edi", band);
}

} // namespace EdiExport

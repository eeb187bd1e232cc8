#include "EdiImport.h"

#include "EdiReader.h"
#include "core/Callsign.h"
#include "log/ContestFile.h"
#include "log/QsoPosting.h"

#include <QFile>
#include <QFileInfo>

namespace EdiImport {

QString statusText(int count) {
    return "Imported " + QString::number(count) + " QSO's";
}

Result importFile(ContestFile& contest, const QString& path) {
    Result r;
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

    EdiReader::Result read = EdiReader::Read(bytes, QFileInfo(path).fileName(), contest.header);
    if (!read.ok) {
        r.message = read.message;
        r.line = read.line;
        return r;
    }
    // The dupe check looks QSOs up by base call, and the log shows the heading: both are
    // filled as posting fills them, from the file's own station locator.
    for (QsoRecord& q : read.qsos) {
        q.BaseCall = BaseCall(q.Call);
        const auto tags = TagsOfLocator(read.header.PWWL, q.Received_WWL);
        q.QSO_azimuth = tags ? tags->heading : 361;
    }
    // Header and rows change together. The new descriptor is written beside the old one, the
    // rows are stored with its mark, and only then does it take the old one's place: cut off
    // anywhere, the next open finds both old or both new.
    const int count = int(read.qsos.size());
    const ContestHeader before = contest.header;
    contest.header = read.header;
    const qint32 mark = contest.stageDescriptor();
    if (mark == 0) {
        contest.header = before;
        r.message = contest.descriptorError();
        return r;
    }
    try {
        contest.tekmovanjeTable.replaceBand(read.band, std::move(read.qsos), mark);
    } catch (const TableError& e) {
        contest.discardDescriptor();
        contest.header = before;
        r.message = e.message;
        return r;
    }
    if (!contest.commitDescriptor()) {
        // The rows are stored; the staged header goes in at the next open.
        r.message = contest.descriptorError();
        return r;
    }
    r.ok = true;
    r.band = read.band;
    r.qsoCount = count;
    return r;
}

} // namespace EdiImport

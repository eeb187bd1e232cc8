#include "Contest.h"

#include "LogTable.h"
#include "core/Locator.h"
#include "core/Rounding.h"

#include <algorithm>
#include <vector>

bool TContest::isCounted(const QString& locator) const {
    return std::binary_search(counted.begin(), counted.end(), locator);
}

void RebuildSummary(TContest& c, LogCursor& rules) {
    if (!rules.active()) return;
    rules.refresh();
    c.score = c.multiplierCount = c.kmSum = c.pointsSum = 0;
    c.scoringQsoCount = c.average = c.odxDistance = c.odxSerial = 0;
    c.odxCall.clear();
    c.odxLocator.clear();
    c.counted.clear();

    // Sums are kept wide and narrowed at the end, so that a huge log cannot overflow midway.
    qint64 kmSum = 0, pointsSum = 0;
    std::vector<QsoRecord> changed;
    qint32 count = 0;
    // Each row's few columns are read from its packed form: this runs at every posting.
    rules.forEachPacked([&](const RowStore& rows, RowStore::Slot s) {
        ++count;
        const auto points = qint32(rows.number(s, Col::QSO_points));
        const bool scores = points > 0;
        if (c.contestType == 1) {
            // A multiplier locator is six plain letters and digits: other texts are not
            // made strings of.
            const std::string_view bytes = rows.text(s, Col::Received_WWL);
            const QString wwl = scores && bytes.size() == 6
                                    ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
                                    : QString();
            const bool marked = !rows.text(s, Col::New_WWL).empty();
            if (!wwl.isEmpty() && IsMultiplierLocator(wwl) && !c.isCounted(wwl)) {
                if (!marked) {
                    changed.push_back(rows.record(s));
                    changed.back().New_WWL = "N";
                }
                c.counted.insert(std::lower_bound(c.counted.begin(), c.counted.end(), wwl), wwl);
            } else if (marked) {
                changed.push_back(rows.record(s));
                changed.back().New_WWL.clear();
            }
        }
        pointsSum += points;
        if (scores) {
            const auto km = qint32(rows.number(s, Col::QSO_distance));
            kmSum += km;
            ++c.scoringQsoCount;
            if (km > c.odxDistance) {
                c.odxDistance = km;
                c.odxCall = rows.string(s, Col::Call);
                c.odxLocator = rows.string(s, Col::Received_WWL);
                c.odxSerial = int(rows.number(s, Col::Sent_QSO_number));
            }
        }
    });
    c.qsoCount = count;
    if (!changed.empty()) rules.updateRecords(changed);

    // Sums and score in 64 bits: type-1 points times multipliers outgrow 32 bits.
    c.kmSum = kmSum;
    c.pointsSum = pointsSum;
    c.multiplierCount = qint32(c.counted.size());
    if (c.scoringQsoCount > 0) c.average = qint32(RoundHalfEven(double(kmSum) / c.scoringQsoCount));
    c.score = c.contestType == 1 ? pointsSum * c.multiplierCount : c.kmSum;
    c.recounted = true;
}

QString ScoreLineText(const TContest& c) {
    if (!c.recounted) return "ODX info";
    return "ODX:  " + c.odxCall + "  " + c.odxLocator + "  " + QString::number(c.odxDistance) +
           " km " + "Points: " + QString::number(c.score) + " " + QString::number(c.average) +
           " km/QSO";
}

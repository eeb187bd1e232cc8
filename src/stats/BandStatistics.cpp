/*
 * Counts a band's scoring QSOs two ways: by 100 km distance class, and by country base prefix with
 * call-area digits and a rounded share of the band's points. Both passes skip QSOs without points.
 * The prefix pass keeps its rows in first-seen order, finds them through a hash of prefix to row
 * index, and sorts them by prefix only at the end.
 */
#include "BandStatistics.h"

#include "core/Rounding.h"
#include "library/Country.h"
#include "library/Prefix.h"

#include <QHash>
#include <algorithm>

int DistanceClassOf(qint32 km) {
    if (km <= 0) return -1;
    // Integer division picks the class and the last class takes everything beyond: 250 km gives 2,
    // 950 km gives 9, capped to 8.
    return std::min(int(km / 100), DistanceClassCount - 1);
}

DistanceCounts DistanceClasses(const std::vector<QsoRecord>& qsos) {
    DistanceCounts counts{};
    for (const QsoRecord& q : qsos) {
        if (q.QSO_points <= 0) continue;
        const int c = DistanceClassOf(q.QSO_distance);
        if (c >= 0) ++counts[size_t(c)];
    }
    return counts;
}

std::vector<PrefixRow> PrefixPass(const std::vector<QsoRecord>& qsos, const CountryTable& countries,
                                  qint64 bandPointsSum) {
    std::vector<PrefixRow> rows;
    QHash<QString, size_t> byPrefix;
    for (const QsoRecord& q : qsos) {
        if (q.QSO_points <= 0) continue;
        const QString digit = CountryPrefixOfCall(q.Call).digit;
        const QString base = countries.basePrefix(q.Call);
        auto it = byPrefix.constFind(base);
        if (it == byPrefix.constEnd()) {
            // The hash stores the new row's position in rows, so the stored index stays valid as
            // later rows are appended.
            it = byPrefix.insert(base, rows.size());
            rows.push_back(PrefixRow{base, {}, 0, 0, 0});
        }
        PrefixRow& row = rows[*it];
        const int d = digit.isEmpty() ? 0 : digit[0].digitValue();
        // A missing or non-digit area digit is counted under 0.
        ++row.digits[size_t(d >= 0 && d <= 9 ? d : 0)];
        ++row.sum;
        row.points += q.QSO_points;
    }
    // The hash indices are not used after this, so reordering the rows is harmless.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PrefixRow& a, const PrefixRow& b) { return a.prefix < b.prefix; });
    for (PrefixRow& row : rows)
        row.percentPoints =
            bandPointsSum == 0 ? 0 : int(RoundHalfEven(double(row.points) * 100.0 / bandPointsSum));
    return rows;
}

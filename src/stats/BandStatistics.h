#pragma once
#include "log/QsoRecord.h"

#include <QString>
#include <array>
#include <vector>

class CountryTable;

// Pure passes over the QSOs of one band (band-index order) that the statistics window and the
// contest report share.

// QSOs with points above 0 by distance: 1-99, 100-199, ..., 700-799 and 800 km or more.
// A QSO of 0 km is in no class.
inline constexpr int DistanceClassCount = 9;
using DistanceCounts = std::array<int, DistanceClassCount>;
DistanceCounts DistanceClasses(const std::vector<QsoRecord>& qsos);
// The class of a distance (0..8); -1 for 0 km and below.
int DistanceClassOf(qint32 km);

// One row of the QSOs-by-prefix table.
struct PrefixRow {
    QString prefix;               // the country's base prefix; empty for calls of no country
    std::array<int, 10> digits{}; // QSOs by call-area digit
    int sum = 0;
    qint64 points = 0;
    int percentPoints = 0; // share of the band's points sum, whole percent
};

// QSOs with points above 0 by country base prefix, sorted by prefix. The percentage divides by
// the band's points sum (all QSOs, as the contest summary counts it); 0 when that is 0.
std::vector<PrefixRow> PrefixPass(const std::vector<QsoRecord>& qsos, const CountryTable& countries,
                                  qint64 bandPointsSum);

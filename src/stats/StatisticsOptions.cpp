/*
 * Holds the settings-file key of each statistics page in page order, built once on the first call.
 */
#include "StatisticsOptions.h"

const std::array<const char*, StatisticsOptions::PageCount>& StatisticsOptions::keys() {
    static const std::array<const char*, PageCount> k{
        "VisibleQSOsQRB",         "VisibleQSOh",           "VisiblePointsh",
        "VisibleCumulateiveQSOh", "VisibleCumulativePTSh", "StatisticsByAzimuth",
        "QSOsByPrefix",           "WorkedULFIelds",        "WorkedULmap"};
    return k;
}

#include "StatisticsOptions.h"

#include "platform/IniFile.h"

namespace {
const QString Section = "Statistics";
}

const std::array<const char*, StatisticsOptions::PageCount>& StatisticsOptions::keys() {
    static const std::array<const char*, PageCount> k{
        "VisibleQSOsQRB",         "VisibleQSOh",           "VisiblePointsh",
        "VisibleCumulateiveQSOh", "VisibleCumulativePTSh", "StatisticsByAzimuth",
        "QSOsByPrefix",           "WorkedULFIelds",        "WorkedULmap"};
    return k;
}

void StatisticsOptions::Load(const IniFile& ini) {
    for (int i = 0; i < PageCount; ++i)
        visible[size_t(i)] = ini.readBool(Section, keys()[size_t(i)], true);
    antennaAngle = ini.readInteger(Section, "AntennaAngle", 30);
}

void StatisticsOptions::Save(IniFile& ini) const {
    for (int i = 0; i < PageCount; ++i)
        ini.writeBool(Section, keys()[size_t(i)], visible[size_t(i)]);
    ini.writeInteger(Section, "AntennaAngle", antennaAngle);
}

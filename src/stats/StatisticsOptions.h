#pragma once
#include <QString>
#include <array>

class IniFile;

// The statistics options of the settings file: which pages are shown and the antenna angle.
struct StatisticsOptions {
    static constexpr int PageCount = 9;
    // Page visibility in page order, each under its own key.
    std::array<bool, PageCount> visible{true, true, true, true, true, true, true, true, true};
    int antennaAngle = 30;

    static const std::array<const char*, PageCount>& keys();
    void Load(const IniFile& ini);
    void Save(IniFile& ini) const;
};

#pragma once
#include <QString>
#include <array>

// The statistics options: which pages are shown and the antenna angle. The options of the
// settings file (section "Statistics") read and write them, under these keys and limits.
struct StatisticsOptions {
    static constexpr int PageCount = 9;
    static constexpr int MinAntennaAngle = 1, MaxAntennaAngle = 360; // degrees
    // Page visibility in page order, each under its own key.
    std::array<bool, PageCount> visible{true, true, true, true, true, true, true, true, true};
    int antennaAngle = 30;

    // The keys keep their historic spelling: existing files use them.
    static const std::array<const char*, PageCount>& keys();
    static bool validAngle(int degrees) {
        return degrees >= MinAntennaAngle && degrees <= MaxAntennaAngle;
    }
};

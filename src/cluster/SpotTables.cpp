#include "SpotTables.h"

#include "ClusterLines.h"

#include <algorithm>

SpotIntake SpotTables::AddBandMapSpot(const QString& call, const QString& time, const QString& freq,
                                      const QString& spotter, const WorkedCheck& worked) {
    const std::optional<double> kHz = ReadSpotFreq(freq);
    if (!kHz) return SpotIntake::BadFreq;
    // A row without a readable time could neither be replaced nor aged: never take it.
    const std::optional<QTime> at = ReadSpotTime(time);
    if (!at) return SpotIntake::BadTime;
    const QString band = ClusterBandOf(*kHz);

    SpotIntake result = SpotIntake::Added;
    const auto same = std::find_if(bandMap_.begin(), bandMap_.end(),
                                   [&](const BandMapRow& r) { return r.Call == call; });
    if (same != bandMap_.end()) {
        // Time of day only: after midnight a spot is not later than one of late evening.
        if (*at <= same->Time) return SpotIntake::NotLater;
        if (size_t(same - bandMap_.begin()) < sortedCount_) --sortedCount_;
        bandMap_.erase(same);
        result = SpotIntake::Replaced;
    }
    appendBandMapRow({call, *at, *kHz, band, worked ? worked(call, band) : false, spotter, {}});
    if (spotAdded) spotAdded();
    return result;
}

void SpotTables::appendBandMapRow(BandMapRow row) {
    // Every row the band map gains is also a new row of the spot list.
    packetSpots_.push_back({row.Call, row.Freq, row.Band, row.DeCall, row.Time, row.Duplicate_QSO});
    bandMap_.push_back(std::move(row));
}

qint64 SpotAgeMs(const QTime& spot, const QTime& now) {
    constexpr qint64 day = 24LL * 3600 * 1000;
    const qint64 age = (now.msecsSinceStartOfDay() - spot.msecsSinceStartOfDay()) % day;
    return age < 0 ? age + day : age;
}

void SpotTables::Age(const QTime& now) {
    std::erase_if(packetSpots_,
                  [&](const PacketSpotRow& r) { return SpotAgeMs(r.Time, now) > SpotMaxAgeMs; });
    // Removing rows keeps the order of the rest, and so the sorted part stays sorted.
    size_t kept = 0, keptSorted = 0;
    for (size_t i = 0; i < bandMap_.size(); ++i) {
        if (SpotAgeMs(bandMap_[i].Time, now) > SpotMaxAgeMs) continue;
        if (i < sortedCount_) ++keptSorted;
        if (kept != i) bandMap_[kept] = std::move(bandMap_[i]);
        ++kept;
    }
    bandMap_.resize(kept);
    sortedCount_ = keptSorted;
}

void SpotTables::SortByOffset(double currentKHz) {
    const auto before = [](const BandMapRow& a, const BandMapRow& b) {
        if (*a.OffSet != *b.OffSet) return *a.OffSet < *b.OffSet;
        return a.Time < b.Time;
    };
    if (sortedFor_ != currentKHz) {
        sortedCount_ = 0;
        sortedFor_ = currentKHz;
    }
    if (sortedCount_ == 0) {
        for (BandMapRow& r : bandMap_)
            r.OffSet = std::abs(currentKHz - r.Freq);
        std::stable_sort(bandMap_.begin(), bandMap_.end(), before);
    } else {
        // Only the rows added since the last pass need a place.
        for (size_t i = sortedCount_; i < bandMap_.size(); ++i) {
            bandMap_[i].OffSet = std::abs(currentKHz - bandMap_[i].Freq);
            const auto end = bandMap_.begin() + qsizetype(i);
            const auto at = std::upper_bound(bandMap_.begin(), end, bandMap_[i], before);
            std::rotate(at, end, end + 1);
        }
    }
    sortedCount_ = bandMap_.size();
}

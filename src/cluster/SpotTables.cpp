#include "SpotTables.h"

#include <algorithm>

SpotIntake SpotTables::intake(const QString& call, const QString& time, const QString& freq,
                              const QString& spotter, const WorkedCheck& worked) {
    const std::optional<double> kHz = ReadSpotFreq(freq);
    if (!kHz) return SpotIntake::BadFreq;
    // A row without a readable time could neither be replaced nor aged: never take it.
    const std::optional<QTime> at = ReadSpotTime(time);
    if (!at) return SpotIntake::BadTime;
    const QString band = ClusterBandOf(*kHz);

    SpotIntake result = SpotIntake::Added;
    const auto same = latest_.find(call);
    if (same != latest_.end()) {
        // Time of day only: after midnight a spot is not later than one of late evening.
        if (*at <= same.value()) return SpotIntake::NotLater;
        same.value() = *at;
        ++replaced_;
        result = SpotIntake::Replaced;
    } else {
        latest_.insert(call, *at);
    }
    const bool done = worked ? worked(call, band) : false;
    // Every row the band map gains is also a new row of the spot list.
    packetSpots_.push_back({call, *kHz, band, spotter, *at, done});
    bandMap_.push_back({call, *at, *kHz, band, done, spotter, {}});
    return result;
}

void SpotTables::dropReplaced() {
    if (replaced_ == 0) return;
    // Removing rows keeps the order of the rest, and so the sorted part stays sorted.
    size_t kept = 0, keptSorted = 0;
    for (size_t i = 0; i < bandMap_.size(); ++i) {
        if (latest_.value(bandMap_[i].Call) != bandMap_[i].Time) continue;
        if (i < sortedCount_) ++keptSorted;
        if (kept != i) bandMap_[kept] = std::move(bandMap_[i]);
        ++kept;
    }
    bandMap_.resize(kept);
    sortedCount_ = keptSorted;
    replaced_ = 0;
}

SpotIntake SpotTables::AddBandMapSpot(const QString& call, const QString& time, const QString& freq,
                                      const QString& spotter, const WorkedCheck& worked) {
    const SpotIntake result = intake(call, time, freq, spotter, worked);
    dropReplaced();
    if ((result == SpotIntake::Added || result == SpotIntake::Replaced) && spotAdded) spotAdded();
    return result;
}

std::vector<SpotIntake> SpotTables::AddBandMapSpots(const QList<SpotText>& spots,
                                                    const WorkedCheck& worked) {
    std::vector<SpotIntake> results;
    results.reserve(size_t(spots.size()));
    bool any = false;
    for (const SpotText& s : spots) {
        results.push_back(intake(s.call, s.time, s.freq, s.spotter, worked));
        any = any || results.back() == SpotIntake::Added || results.back() == SpotIntake::Replaced;
    }
    dropReplaced();
    if (any && spotAdded) spotAdded();
    return results;
}

bool SpotTables::RecheckWorked(const WorkedCheck& worked) {
    if (!worked) return false;
    bool changed = false;
    const auto recheck = [&](auto& rows) {
        for (auto& r : rows) {
            const bool now = worked(r.Call, r.Band);
            changed = changed || now != r.Duplicate_QSO;
            r.Duplicate_QSO = now;
        }
    };
    recheck(bandMap_);
    recheck(packetSpots_);
    return changed;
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
        if (SpotAgeMs(bandMap_[i].Time, now) > SpotMaxAgeMs) {
            latest_.remove(bandMap_[i].Call);
            continue;
        }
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
        sortedCount_ = 0; // every offset is stale
        sortedFor_ = currentKHz;
    }
    // Only the rows added since the last pass need an offset and a place: sorted among
    // themselves, then merged (both stable, so ties keep the order they came in).
    const auto from = bandMap_.begin() + qsizetype(sortedCount_);
    for (auto r = from; r != bandMap_.end(); ++r)
        r->OffSet = std::abs(currentKHz - r->Freq);
    std::stable_sort(from, bandMap_.end(), before);
    std::inplace_merge(bandMap_.begin(), from, bandMap_.end(), before);
    sortedCount_ = bandMap_.size();
}

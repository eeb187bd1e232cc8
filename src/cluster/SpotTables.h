#pragma once
#include "ClusterLines.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <vector>

// The two in-memory spot tables: one row per spotted call for the band map, one row per
// accepted spot for the spot list. They live as long as the program and are never stored.

struct BandMapRow {
    QString Call;
    QTime Time;
    double Freq = 0;
    QString Band;
    bool Duplicate_QSO = false;
    QString DeCall;
    std::optional<double> OffSet; // written by the band map's recompute
};

struct PacketSpotRow {
    QString Call;
    double Freq = 0;
    QString Band;
    QString DeCall;
    QTime Time;
    bool Duplicate_QSO = false;
};

enum class SpotIntake : quint8 {
    Added,    // new row on the band map (and in the spot list)
    Replaced, // a later spot of a call already on the band map
    NotLater, // the call is on the band map with the same or a later time: nothing changes
    BadFreq,  // the frequency does not read as a number
    BadTime,  // the time does not read as hh:mm
};

// Spots older than this (ten minutes of the one-minute timer) are removed.
constexpr qint64 SpotMaxAgeMs = 600000;

class SpotTables {
  public:
    // Whether the call is in the log on the band; an empty band asks about every band.
    using WorkedCheck = std::function<bool(const QString& call, const QString& band)>;

    // Takes in one spot: its band, the replace-by-later-time rule, the already-worked
    // check, then a row in both tables.
    SpotIntake AddBandMapSpot(const QString& call, const QString& time, const QString& freq,
                              const QString& spotter, const WorkedCheck& worked = {});
    // Many spots at once, each taken in as above, with one spotAdded at the end: a flood costs
    // a lookup and an append per spot, never a pass over the tables per spot.
    std::vector<SpotIntake> AddBandMapSpots(const QList<SpotText>& spots,
                                            const WorkedCheck& worked = {});

    // The log changed: every spot's worked mark is looked at again. True when one changed.
    bool RecheckWorked(const WorkedCheck& worked);

    // Removes rows older than ten minutes at the UTC time of day now (modulo one day).
    void Age(const QTime& now);

    // The band map's pass: the offsets from the frequency, then nearest first (ties by time).
    void SortByOffset(double currentKHz);

    const std::vector<BandMapRow>& BandMapTable() const { return bandMap_; }
    const std::vector<PacketSpotRow>& PacketSpotsTable() const { return packetSpots_; }

    // Called after every accepted spot (the band map recomputes).
    std::function<void()> spotAdded;

  private:
    SpotIntake intake(const QString& call, const QString& time, const QString& freq,
                      const QString& spotter, const WorkedCheck& worked);
    void dropReplaced();

    std::vector<BandMapRow> bandMap_;
    // The time of each call's band-map row. A row replaced by a later spot stays in the table
    // until the end of its batch, told apart by its older time, and is then removed in one pass.
    QHash<QString, QTime> latest_;
    size_t replaced_ = 0;
    // The first sortedCount_ rows are in order for sortedFor_: new spots are then merged in
    // instead of sorting the whole table again.
    std::optional<double> sortedFor_;
    size_t sortedCount_ = 0;
    std::vector<PacketSpotRow> packetSpots_;
};

// Age in milliseconds of a spot of time "spot" at time of day "now", modulo one day.
qint64 SpotAgeMs(const QTime& spot, const QTime& now);

#pragma once
#include "BandMapUnit.h"
#include "DXClusterUnit.h"
#include "PacketSpotsUnit.h"
#include "log/gui/LogHooks.h"

#include <QObject>

// The cluster's windows and spot tables as the main window and the log window see them: the
// log window moves the band map and the spot list's band through the spot-list hook.
class TClusterControl : public QObject, public TSpotListHook, public TClusterHook {
    Q_OBJECT
  public:
    TClusterControl(Clock& clock, QObject* parent = nullptr);

    void MoveBandMap(double kHz) override { bandMap.SetFrequency(kHz); }
    void FollowBand(const QString& band) override { packetSpots.FollowBand(band); }
    void AddBandMapSpot(const QString& call, const QString& time, const QString& freq,
                        const QString& spotter) override {
        cluster.AddBandMapSpot(call, time, freq, spotter);
    }
    bool connected() const override { return cluster.connected(); }
    // Alt+A and the main window's "SPOT" while connected: the announce dialog takes it on.
    void AnnounceSpot() override { emit announceSpotRequested(); }
    // Options applied: hosts, buttons and band-map colours.
    void ApplyOptions(const Options& options);

    SpotTables spots;
    T_DXCluster cluster{spots};
    T_PacketSpots packetSpots;
    T_BandMap bandMap{spots};

  signals:
    void announceSpotRequested();
};

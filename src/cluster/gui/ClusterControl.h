#pragma once
#include "AddSpotUnit.h"
#include "BandMapUnit.h"
#include "ChatUnit.h"
#include "DXClusterUnit.h"
#include "PacketSpotsUnit.h"
#include "log/gui/LogHooks.h"

#include <QObject>

// The cluster's windows, spot tables, announce dialog and chat as the main window and the log
// window see them: the log window moves the band map and the spot list's band, announces spots
// and skeds and renames the chat through its hooks.
class TClusterControl : public QObject,
                        public TSpotListHook,
                        public TClusterHook,
                        public TChatHook {
    Q_OBJECT
  public:
    TClusterControl(Clock& clock, Speaker& speaker, Prompter& prompter,
                    quint16 chatPort = ChatEndpoint::Port, QObject* parent = nullptr);

    void MoveBandMap(double kHz) override { bandMap.SetFrequency(kHz); }
    void FollowBand(const QString& band) override { packetSpots.FollowBand(band); }
    void AddBandMapSpot(const QString& call, const QString& time, const QString& freq,
                        const QString& spotter) override {
        cluster.AddBandMapSpot(call, time, freq, spotter);
    }
    bool connected() const override { return cluster.connected(); }
    void AnnounceSpot(const QString& frequency, const QString& call) override;
    void AssignNickname(const QString& band) override { chat.AssignNickname(band); }
    void SendSked(const QString& call, const QString& remarks) override;
    // Options applied: hosts, buttons and band-map colours.
    void ApplyOptions(const Options& options);

    SpotTables spots;
    T_DXCluster cluster{spots};
    T_PacketSpots packetSpots;
    T_BandMap bandMap{spots};
    T_AddSpot addSpot;
    T_ChatForm chat;
};

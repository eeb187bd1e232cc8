#pragma once
#include "AddSpotUnit.h"
#include "BandMapUnit.h"
#include "ChatUnit.h"
#include "DXClusterUnit.h"
#include "PacketSpotsUnit.h"
#include "log/gui/LogHooks.h"

#include <QObject>
#include <functional>
#include <optional>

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
    // A QSO was posted, edited or deleted, or the shared log re-read: spots of calls now in the
    // log (or no longer) change their marks.
    void LogChanged() override;
    bool connected() const override { return cluster.connected(); }
    void AnnounceSpot(const QString& frequency, const QString& call) override;
    void AssignNickname(const QString& band) override { chat.AssignNickname(band); }
    void SendSked(const QString& call, const QString& remarks) override;
    // Options applied: hosts, buttons and band-map colours.
    void ApplyOptions(const Options& options);
    // A contest was opened (no bands: none is open): the spot list offers its bands, and the
    // spots are marked against its log.
    void ContestOpened(const QStringList& bands);
    // The log's change count; the marks are looked at again only when it moved.
    std::function<qint64()> logGeneration;

    SpotTables spots;
    T_DXCluster cluster{spots};
    T_PacketSpots packetSpots;
    T_BandMap bandMap{spots};
    T_AddSpot addSpot;
    T_ChatForm chat;

  private:
    std::optional<qint64> markedAt_;
};

/*
 * Ties the cluster window, spot list, band map, announce helper and chat together around one
 * shared SpotTables. Cluster signals drive the spot list's append and recolour and the band map's
 * recompute. Log changes pass through logGeneration, so worked marks are rechecked only when that
 * count moved.
 */
#include "ClusterControl.h"

TClusterControl::TClusterControl(Clock& clock, Speaker& speaker, Prompter& prompter,
                                 quint16 chatPort, QObject* parent)
    : QObject(parent), packetSpots(spots, clock), chat(clock, speaker, prompter, chatPort) {
    // Both listeners hear every intake. The spot list only appends new rows, while the band map
    // recomputes in full.
    connect(&cluster, &T_DXCluster::spotsChanged, &packetSpots, &T_PacketSpots::SpotsAdded);
    connect(&cluster, &T_DXCluster::spotsChanged, &bandMap, &T_BandMap::Recompute);
    connect(&cluster, &T_DXCluster::marksChanged, &packetSpots, &T_PacketSpots::MarksChanged);
    connect(&cluster, &T_DXCluster::marksChanged, &bandMap, &T_BandMap::Recompute);
}

void TClusterControl::ContestOpened(const QStringList& bands) {
    packetSpots.RebuildBands(bands);
    // Forgetting the last count makes the next LogChanged recheck, even when the new contest's log
    // reports the same count as the old one.
    markedAt_.reset();
    LogChanged();
}

void TClusterControl::LogChanged() {
    // Without a logGeneration callback, every call rechecks the marks.
    if (logGeneration) {
        const qint64 now = logGeneration();
        if (markedAt_ == now) return;
        markedAt_ = now;
    }
    cluster.RecheckWorked();
}

void TClusterControl::ApplyOptions(const Options& options) {
    cluster.UpdateClusterHosts(options);
    cluster.UpdateClusterButtons(options);
    bandMap.SetColours(options);
}

void TClusterControl::AnnounceSpot(const QString& frequency, const QString& call) {
    // Nothing is announced while the node is not connected. The announce helper may also refuse,
    // giving no line.
    if (!cluster.connected()) return;
    if (const auto line = addSpot.AnnounceSpot(frequency, call)) cluster.SendClusterLine(*line);
}

void TClusterControl::SendSked(const QString& call, const QString& remarks) {
    // Skeds go out through chat whatever the cluster's state. An empty result sends nothing.
    if (const auto line = addSpot.AnnounceSked(call, remarks)) chat.SendChatLine(*line);
}

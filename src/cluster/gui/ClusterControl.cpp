#include "ClusterControl.h"

TClusterControl::TClusterControl(Clock& clock, QObject* parent)
    : QObject(parent), packetSpots(spots, clock) {
    connect(&cluster, &T_DXCluster::spotsChanged, &packetSpots, &T_PacketSpots::Refresh);
    connect(&cluster, &T_DXCluster::spotsChanged, &bandMap, &T_BandMap::Recompute);
}

void TClusterControl::ApplyOptions(const IniFile& settings) {
    const ClusterOptions options = ClusterOptions::Load(settings);
    cluster.UpdateClusterHosts(options);
    cluster.UpdateClusterButtons(options);
    bandMap.SetColours(BandMapColours::Load(settings));
}

#include "ClusterControl.h"

TClusterControl::TClusterControl(Clock& clock, QObject* parent)
    : QObject(parent), packetSpots(spots, clock) {
    connect(&cluster, &T_DXCluster::spotsChanged, &packetSpots, &T_PacketSpots::SpotsAdded);
    connect(&cluster, &T_DXCluster::spotsChanged, &bandMap, &T_BandMap::Recompute);
}

void TClusterControl::ApplyOptions(const Options& options) {
    cluster.UpdateClusterHosts(options);
    cluster.UpdateClusterButtons(options);
    bandMap.SetColours(options);
}

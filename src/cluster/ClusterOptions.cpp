/*
 * Reads the cluster host list, the default host index, the ten command buttons and the five
 * band-map colours from an IniFile. Every value falls back to the struct's built-in default when
 * its key is absent. Colours are kept as one integer with red in the low byte, so colourOf packs
 * the default the same way before reading it.
 */
#include "ClusterOptions.h"

#include "platform/IniFile.h"

namespace {
Rgb colourOf(const IniFile& ini, const char* key, const Rgb& def) {
    // For example, the default {128, 255, 255} packs to 0xFFFF80, and the value read is split back
    // into its three bytes by shifting and masking.
    const int bgr = def.red | def.green << 8 | def.blue << 16;
    const int v = ini.readInteger("BandMap", key, bgr);
    return {v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff};
}
} // namespace

ClusterOptions ClusterOptions::Load(const IniFile& ini) {
    ClusterOptions o;
    const int count = ini.readInteger("DXClusterList", "ClusterCount", 0);
    // Hosts are read as Cluster1 to ClusterCount; empty entries are skipped, which shifts the
    // index of every later host down by one.
    for (int i = 1; i <= count; ++i) {
        const QString entry = ini.readString("DXClusterList", "Cluster" + QString::number(i));
        if (!entry.isEmpty()) o.hosts << entry;
    }
    o.defaultHost = ini.readInteger("DXCluster", "DefaultDXCluster", -1);
    // An index outside the list that was read becomes -1, including any index at all when no host
    // was read.
    if (o.defaultHost < 0 || o.defaultHost >= o.hosts.size()) o.defaultHost = -1;
    for (int n = 0; n < 10; ++n) {
        const QString b = "Button" + QString::number(n + 1);
        // Button1 to Button10 map to indexes 0 to 9, and each keeps its shipped caption and
        // command unless its key exists.
        o.captions[n] = ini.readString("DXClusterButtons", b + "Text", o.captions[n]);
        o.commands[n] = ini.readString("DXClusterButtons", b + "Command", o.commands[n]);
    }
    return o;
}

QString ClusterOptions::defaultEntry() const {
    return defaultHost >= 0 && defaultHost < hosts.size() ? hosts[defaultHost] : QString();
}

QString FillStationCall(QString text, const QString& stationCall) {
    // The text is taken by value so replace edits only the copy; the case-insensitive match also
    // replaces "$m".
    return text.replace(QLatin1String("$M"), stationCall, Qt::CaseInsensitive);
}

BandMapColours BandMapColours::Load(const IniFile& ini) {
    BandMapColours c;
    c.scale = colourOf(ini, "ScaleColor", c.scale);
    c.background = colourOf(ini, "BackGroundColor", c.background);
    c.marker = colourOf(ini, "MarkerColor", c.marker);
    c.newStation = colourOf(ini, "NewStationColor", c.newStation);
    c.dupe = colourOf(ini, "DupeColor", c.dupe);
    return c;
}

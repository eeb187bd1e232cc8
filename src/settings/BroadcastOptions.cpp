/*
 * Reads, writes and parses the Broadcast settings section. Load takes each key through a
 * SettingsReader, using a default-constructed BroadcastOptions for fallbacks, and Save writes the
 * same keys to the IniFile. ParseBroadcastDestinations both vets the Destinations text during Load
 * and turns it into host and port pairs for callers.
 */
#include "BroadcastOptions.h"

#include "SettingsReader.h"
#include "platform/IniFile.h"

#include <QSysInfo>

QString BroadcastOptions::DefaultStationName() {
    const QString name = QSysInfo::machineHostName();
    // An empty host name falls back to the fixed name OSTRELOG.
    return name.isEmpty() ? QString("OSTRELOG") : name;
}

void BroadcastOptions::Load(SettingsReader& r) {
    const BroadcastOptions d;
    enabled = r.boolean(Section, "Enabled", d.enabled);
    // The parser serves as the validator, so Destinations only takes text, up to 1000 characters,
    // that parses in full.
    destinations = r.text(Section, "Destinations", d.destinations, 1000, [](const QString& t) {
        return ParseBroadcastDestinations(t).has_value();
    });
    contacts = r.boolean(Section, "Contacts", d.contacts);
    radio = r.boolean(Section, "Radio", d.radio);
    spots = r.boolean(Section, "Spots", d.spots);
    stationName = r.text(Section, "StationName", d.stationName, 64);
}

void BroadcastOptions::Save(IniFile& ini) const {
    ini.writeBool(Section, "Enabled", enabled);
    ini.writeString(Section, "Destinations", destinations);
    ini.writeBool(Section, "Contacts", contacts);
    ini.writeBool(Section, "Radio", radio);
    ini.writeBool(Section, "Spots", spots);
    ini.writeString(Section, "StationName", stationName);
}

std::optional<std::vector<BroadcastDestination>> ParseBroadcastDestinations(const QString& text) {
    std::vector<BroadcastDestination> out;
    for (const QString& raw : text.split(';', Qt::SkipEmptyParts)) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty()) continue;
        BroadcastDestination d;
        d.port = BroadcastOptions::DefaultPort;
        // The last ":" parts host and port, so that a bracketed IPv6 address reads as well.
        const int colon = entry.lastIndexOf(':');
        QString host = entry;
        // A trailing ] means a bracketed host with no port: "[::1]" keeps DefaultPort, while
        // "[::1]:5000" takes port 5000 and host ::1.
        if (colon >= 0 && !entry.endsWith(']')) {
            bool ok = false;
            const int port = entry.mid(colon + 1).toInt(&ok);
            // One bad entry rejects the whole list, not just that entry.
            if (!ok || port < 1 || port > 65535) return std::nullopt;
            d.port = quint16(port);
            host = entry.left(colon);
        }
        if (host.startsWith('[') && host.endsWith(']')) host = host.mid(1, host.size() - 2);
        if (host.isEmpty() || host.contains(' ') || host.contains('\t')) return std::nullopt;
        d.host = host;
        out.push_back(d);
    }
    return out;
}

#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class IniFile;
class SettingsReader;

// One place the station's broadcasts go to.
struct BroadcastDestination {
    QString host;
    quint16 port = 0;
    bool operator==(const BroadcastDestination&) const = default;
};

// The XML datagrams other programs of the station read (score boards, rotator controllers,
// log collectors): section "Broadcast" of the settings file. Scripts write these keys too.
struct BroadcastOptions {
    static constexpr const char* Section = "Broadcast";
    static constexpr quint16 DefaultPort = 12060;

    bool enabled = false;
    QString destinations = "127.0.0.1:12060"; // "host:port" entries separated by ";"
    bool contacts = true;
    bool radio = true;
    bool spots = true;
    QString stationName = DefaultStationName();

    bool operator==(const BroadcastOptions&) const = default;

    // The computer's host name.
    static QString DefaultStationName();

    void Load(SettingsReader& reader);
    void Save(IniFile& ini) const;
};

// "host:port;host:port" -> the destinations; a missing port is the default one. Nothing when
// an entry does not read (no host, a port outside 1..65535, a space inside a host).
std::optional<std::vector<BroadcastDestination>> ParseBroadcastDestinations(const QString& text);

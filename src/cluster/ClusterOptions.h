#pragma once
#include <QString>
#include <QStringList>
#include <array>

class IniFile;

// The cluster's settings as the options keep them in Ostrelog.ini.
struct ClusterOptions {
    QStringList hosts;    // "host" or "host:port"
    int defaultHost = -1; // index into hosts; -1 when none is chosen
    // The shipped command buttons.
    std::array<QString, 10> captions{"&BYE", "SH/DX", "SH/U", "SH/WWV", "", "", "", "", "", "$M"};
    std::array<QString, 10> commands{"BYE", "SH/DX", "SH/U", "SH/WWV", "", "", "", "", "", "$M"};

    static ClusterOptions Load(const IniFile& ini);
    // The default entry, or an empty text when none is set (or the index is out of range).
    QString defaultEntry() const;
};

// "$M" (either case of m) becomes the station callsign.
QString FillStationCall(QString text, const QString& stationCall);

// The band map's five colours ("BandMap" section), stored as 0x00BBGGRR.
struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};
struct BandMapColours {
    Rgb scale{128, 255, 255};
    Rgb background{0, 0, 0};
    Rgb marker{0, 0, 255};
    Rgb newStation{0, 255, 0};
    Rgb dupe{255, 0, 0};

    static BandMapColours Load(const IniFile& ini);
};

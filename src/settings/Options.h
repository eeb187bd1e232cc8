#pragma once
#include <QString>
#include <QStringList>
#include <array>

#include "BroadcastOptions.h"
#include "keyer/KeyerMessages.h"
#include "keyer/Morse.h"
#include "stats/StatisticsOptions.h"

class IniFile;

// One of the ten command buttons of the DX cluster window.
struct ClusterButton {
    QString text, command;
    bool operator==(const ClusterButton&) const = default;
};

// The settings of the options dialog, as the settings file holds them. The dialog edits a
// copy and hands it back; Apply spreads it to the windows that use it.
struct Options {
    // General
    QString defaultUL = "JN";
    bool loadDefaults = true;
    bool soundOnDupe = true;
    bool showDupeStatus = true;
    quint32 colorSelectedInput = 8454016; // 0x00BBGGRR
    bool bringToCallGlobaly = false;
    // DX cluster: entries "host" or "host:port", the default's index, the window's buttons
    QStringList dxClusters;
    int defaultDXCluster = -1;
    std::array<ClusterButton, 10> clusterButtons = DefaultClusterButtons();
    // CW
    CWMacroOptions cwMacros;
    CWRatios cwRatios;
    bool stopAutoCQ = true; // a typed call stops the F1 auto-repeat
    // SSB
    bool autoMute = true;
    int soundDevice = 0;
    bool messagesByOperator = false;
    // Clock
    bool clockShowTime = true;
    bool clockShowQSONumber = true;
    // Statistics: the pages shown, in the order of StatisticsPages
    std::array<bool, StatisticsOptions::PageCount> statisticsVisible = StatisticsOptions{}.visible;
    int antennaAngle = 30;
    // CAT
    int oscillatorFreq = 0; // kHz
    // Both ways, so that a 2 m or 70 cm IF reaches the 248 GHz band.
    static constexpr int MaxOscillatorFreq = 250'000'000;
    QString manufacturer = "NONE";
    QString modelType = "NONE";
    QString baudRate = "1200";                 // "brCustom" when none is chosen
    QString rigctldAddress = "localhost:4532"; // host:port for "Hamlib NET rigctl"
    // Rotator, a Hamlib model by name ("NONE": the station has none); its serial port, or
    // host:port of rotctld for "Hamlib NET rotctl"
    QString rotatorModel = "NONE";
    QString rotatorPort = "localhost:4533";
    // BandMap, 0x00BBGGRR
    quint32 scaleColor = 16777088;
    quint32 backGroundColor = 0x000000;
    quint32 markerColor = 0xFF0000;
    quint32 newStationColor = 0x00FF00;
    quint32 dupeColor = 0x0000FF;
    // Backup
    bool enableBackup = false;
    int backupInterval = 60; // s
    QString backupDirectory = DefaultBackupDirectory();
    // Network
    int refreshInterval = 6; // half seconds
    // Tool windows: the border zone of every docked group, in pixels (read, never written)
    int edgeSize = 10;
    // Network chat: the broadcast address (derived from the computer's address while autoIP
    // is on) and the nickname (the log window's band name while autoNickname is on)
    bool autoIP = true;
    QString broadcast;
    bool autoNickname = true;
    QString nickname;
    bool messageSound = true;
    // The XML datagrams for the station's other programs (not the chat's broadcast above)
    BroadcastOptions stationBroadcast;

    bool operator==(const Options&) const = default;

    static std::array<ClusterButton, 10> DefaultClusterButtons();
    static QString DefaultBackupDirectory();
    // The statistics pages as the options list them (their keys: StatisticsOptions::keys()).
    static const QStringList& StatisticsPages();

    // Missing keys give defaults; damaged ones give defaults and a line in the result.
    QStringList Load(const IniFile& ini);
    void Save(IniFile& ini) const;

    // What the statistics window and the tool's statistics take.
    StatisticsOptions statistics() const { return {statisticsVisible, antennaAngle}; }
    // The default cluster entry; empty when the index is outside the list.
    QString defaultCluster() const;
    // The CAT port speed for the model: the chosen rate when the model offers it, else the
    // model's default (a radio set to 9600 baud is not reached at 4800).
    int catBaud() const;
    // The backup timer's interval in ms; 0 while backup is off.
    int backupTimerMs() const;
    // The chat's broadcast address: with autoIP, the one of the computer's address when it
    // has one (given here), else the stored one.
    QString chatBroadcast(const QString& local) const;
    // The chat's nickname: with autoNickname, the band's name when there is one.
    QString chatNickname(const QString& band) const;
};

// The station summary line of the options dialog ("Selected station: ...").
QString SelectedStationText(const QString& manufacturer, const QString& model,
                            const QString& baudRate);

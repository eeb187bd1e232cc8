#pragma once
#include <QString>
#include <QStringList>

class IniFile;

// Where CW is keyed and which serial port carries CAT ("_PortSetup"), and the keyer status
// window's settings ("KeyerStatus").
struct PortSettings {
    enum CwPort { None = 0, Com = 1, Lpt = 2 };
    int cwPort = None;
    int cwComPort = 0; // index among the machine's serial ports (an older file)
    // The CW port by its name, kept when set: an index moves to another port when an adapter
    // comes or goes between two starts.
    QString cwComPortName;
    int cwLptPort = 0;     // LPT1..LPT3
    int pttDelay = 200;    // ms
    int speakerFreq = 800; // Hz
    bool rigConnected = false;
    // "CATPort": a port's own name ("/dev/ttyUSB0", a pseudo-terminal), which stays put when
    // adapters come and go, or (an older file) the index of a serial port of this machine
    // (-1 none).
    QString catPort = "-1";
    bool operator==(const PortSettings&) const = default;

    QStringList Load(const IniFile& ini);
    void Save(IniFile& ini) const;

    static int LptAddress(int index);
    // The port named by an index or a name among the machine's ports; empty for none.
    static QString PortName(const QString& indexOrName, const QStringList& systemPorts);
    QString cwPortName(const QStringList& systemPorts) const;
    // Empty unless "CAT port" is ticked.
    QString catPortName(const QStringList& systemPorts) const;
    // CW on COM and CAT on the same port.
    bool shared(const QStringList& systemPorts) const;
    // The keyer speaker's timer divisor for the tone; 0 for a frequency that gives none.
    static int SpeakerDivisor(int hz);
    // A port in use given by an index that names no port of this machine ("CATPort=99"):
    // a warning each. The value is kept: the adapter may be plugged in later.
    QStringList unknownPorts(const QStringList& systemPorts) const;
};

struct KeyerStatusSettings {
    int autoRepeatPause = 3000; // ms
    bool autoRepeat = false;
    bool ssbMonitor = false;
    bool cwMonitor = false;
    int cwSpeed = 20; // WPM
    bool operator==(const KeyerStatusSettings&) const = default;

    QStringList Load(const IniFile& ini);
    void Save(IniFile& ini) const;
};

#pragma once
#include <QString>
#include <QStringList>

class IniFile;

// The radio settings of the settings file: the model and transverter oscillator of the "CAT"
// section, and whether and where the CAT port is connected ("_PortSetup").
struct CatSettings {
    QString manufacturer = "NONE";
    QString model = "NONE";
    QString baudRate = "1200"; // the rate chosen among the model's rates
    int transverterOffset = 0; // kHz added to the radio's frequency
    bool rigConnected = false;
    // "CATPort": the index of a serial port of this machine (-1 none), or a port's own name
    // ("/dev/ttyUSB0", "/dev/serial/by-id/..."), which stays put when adapters come and go.
    QString catPort = "-1";

    void Load(const IniFile& ini);
    void Save(IniFile& ini) const;
    // The port speed for the model: the chosen rate when the model offers it, else the
    // model's default (a radio set to 9600 baud is not reached at 4800).
    int baudFor(const QString& model) const;
    // The CAT port's name among the machine's ports; empty when there is none.
    QString catPortName(const QStringList& systemPorts) const;
};

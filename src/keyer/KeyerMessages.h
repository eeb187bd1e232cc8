#pragma once
#include <QString>
#include <QTime>
#include <array>

class IniFile;

// The ten function-key messages: CW texts with macros and voice wave files.
struct KeyerMessages {
    static constexpr int Count = 10;
    std::array<QString, Count> cw;
    std::array<QString, Count> voice;
    bool operator==(const KeyerMessages&) const = default;

    static KeyerMessages Defaults();
    // "CWKeyer" and "SSBKeyer", keys MessageF1..MessageF10; defaults for missing keys.
    static KeyerMessages Load(const IniFile& ini);
    void Save(IniFile& ini) const;
};

// The CW options that shape the sent report and number.
struct CWMacroOptions {
    bool abbreviation = true; // 599 as 5NN, leading zeros as T
    bool addLeadingZero = true;
    bool operator==(const CWMacroOptions&) const = default;
};

// What the macros stand for when a function key is pressed.
struct MacroValues {
    QString myCall;     // $M
    QTime localTime;    // $H
    QString sentReport; // $R
    QString sentNumber; // $N
    QString myLocator;  // $U
    CWMacroOptions options;
};

// "GA" after 12:00:00 and before 18:00:00, "GE" after 18:00:00 and before 23:59:59, else "GM".
QString Greeting(const QTime& local);
QString SentReportText(const QString& report, const CWMacroOptions& o);
// Numbers shorter than three characters padded with "000" or "TTT" when asked to.
QString SentNumberText(const QString& number, const CWMacroOptions& o);
// The message in upper case with $M, $H, $R, $N and $U replaced; $C and $K are left for the
// keyer, which reads the call and the keyboard while it sends.
QString ExpandMacros(const QString& message, const MacroValues& v);

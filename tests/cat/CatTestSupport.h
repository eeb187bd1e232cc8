/*
 * Helpers shared by the CAT tests: printing QStrings in gtest failures, converting between spaced
 * hex text and bytes, and a recorder that collects every TStation callback in the order it fires.
 */
#pragma once
#include "cat/Station.h"

#include <QByteArray>
#include <QString>
#include <ostream>
#include <vector>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// "FE FE 10" -> bytes, and back in the tool's form.
inline QByteArray hex(const char* text) {
    // Spaces are removed before QByteArray::fromHex, so "FE FE 10" and "FEFE10" give the same
    // bytes.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
inline QString spaced(const QByteArray& bytes) {
    // Upper-case pairs separated by spaces, the same form the case tables use, so a whole telegram
    // can be compared as one text.
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Keeps every event a driver fires.
struct StationEvents {
    std::vector<QByteArray> sent;
    std::vector<double> frequencies;
    std::vector<int> modes;
    std::vector<bool> ticks;
    std::vector<QString> status;
    // Replaces any callbacks already set on the station. Each lambda captures this, so the
    // recorder must outlive every event the station fires.
    void attach(TStation& s) {
        s.OnSendTelegram = [this](const QByteArray& b) { sent.push_back(b); };
        s.OnChangeFrequency = [this](double f) { frequencies.push_back(f); };
        s.OnChangeMode = [this](int m) { modes.push_back(m); };
        s.OnRig = [this](bool a) { ticks.push_back(a); };
        s.OnStatus = [this](const QString& t) { status.push_back(t); };
    }
};

#pragma once
#include <QString>

// Spot lines laid out as the common node programs send them.

// "DX de SPOTTER:   FREQ  CALL         COMMENT                        hhmmZ": the frequency
// ends in column 24, the call starts in 27, the time in 71.
inline QString Announcement(const QString& spotter, const QString& freq, const QString& call,
                            const QString& comment, const QString& hhmm, const QString& tail = {}) {
    QString s = "DX de " + spotter + ":";
    s += freq.rightJustified(24 - s.size(), ' ');
    s += "  " + call.leftJustified(13, ' ') + comment.leftJustified(31, ' ', true);
    return s + hhmm + "Z" + tail;
}

// A line of the answer to "SH/DX": "  FREQ  CALL  dd-Mon-yyyy hhmmZ  comment  <SPOTTER>".
inline QString Listing(const QString& freq, const QString& call, const QString& hhmm,
                       const QString& comment, const QString& spotter) {
    return freq.rightJustified(10, ' ') + "  " + call.leftJustified(12, ' ') + "12-Dec-2026 " +
           hhmm + "Z  " + comment.leftJustified(30, ' ') + "<" + spotter + ">";
}

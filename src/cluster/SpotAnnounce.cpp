/*
 * Builds the proposed spot frequency and the one-line texts sent for a spot or a sked.
 */
#include "SpotAnnounce.h"

#include "core/Rounding.h"

QString ProposedSpotFrequency(double kHz) {
    const QString general = QString::number(kHz, 'g', 7);
    // For example, 10368100 kHz formats as "1.03681e+07", so the value is rounded half-even to
    // whole kHz instead.
    if (!general.contains('e')) return general;
    return QString::number(RoundHalfEven(kHz));
}

QString SpotAnnounceLine(const QString& frequency, const QString& call, const QString& remarks) {
    return "DX " + SkedLine(frequency, call, remarks);
}

QString SkedLine(const QString& frequency, const QString& call, const QString& remarks) {
    return frequency + " " + call + " " + remarks;
}

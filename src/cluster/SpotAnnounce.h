#pragma once
#include <QString>

// The texts of a spot announcement and a sked.

// The frequency the spot dialog proposes: kHz with at most seven significant digits; from
// 10 GHz up, where seven digits no longer reach the decimal point, the whole number of kHz
// (the cluster reads no exponent).
QString ProposedSpotFrequency(double kHz);
// The cluster command: "DX " frequency, call and remarks, each after one blank; empty remarks
// leave the trailing blank.
QString SpotAnnounceLine(const QString& frequency, const QString& call, const QString& remarks);
// The chat line of a sked: frequency, call and remarks, each after one blank.
QString SkedLine(const QString& frequency, const QString& call, const QString& remarks);

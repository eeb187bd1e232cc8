/*
 * Holds static tables for bands, modes and FM channel plans, with lookups that match names exactly
 * and give nullptr, 0, an empty string or a default when nothing matches. Frequencies are kHz
 * doubles, while band limits are MHz and are multiplied by 1000 when compared. Band sets are
 * 15-bit masks with position 1 in the highest bit, convertible to and from "0"/"1" text. The radio
 * helpers translate between log and rig modes, and between dial and operating frequency through
 * the transverter offset.
 */
#include "Bands.h"

#include "Rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Rows are in position order. BandAt indexes by position minus one, so each row's position must
// equal its index plus one.
const std::array<BandInfo, BandCount> BandTable = {{
    {1, "50 MHz", "6m", 50, 54, 50150},
    {2, "70 MHz", "4m", 70, 70.5, 70200},
    {3, "144 MHz", "2m", 144, 148, 144300},
    {4, "432 MHz", "70cm", 430, 440, 432200},
    {5, "1,3 GHz", "23cm", 1240, 1300, 1296200},
    {6, "2,3 GHz", "13cm", 2300, 2450, 2320200},
    {7, "3,4 GHz", "3.4GHz", 3400, 3600, 3400100},
    {8, "5,7 GHz", "5.7GHz", 5650, 5850, 5760200},
    {9, "10 GHz", "3cm", 10000, 10500, 10368200},
    {10, "24 GHz", "24GHz", 24000, 24250, 24048200},
    {11, "47 GHz", "47GHz", 47000, 47200, 47000000},
    {12, "76 GHz", "76GHz", 75500, 81000, 76000000},
    {13, "120 GHz", "120GHz", 120000, 120000, 120000000},
    {14, "144 GHz", "144GHz", 142000, 148000, 144000000},
    {15, "248 GHz", "248GHz", 241000, 250000, 248000000},
}};

// Lookups scan in table order, and the first match wins.
const std::array<ModeInfo, ModeCount> ModeTable = {{
    {"SSB", 1, 2, 2, 2, RigMode::USB},
    {"CW", 2, 3, 3, 3, RigMode::CW},
    {"S/C", 3, 2, 3, 2, RigMode::USB},
    {"C/S", 4, 3, 2, 3, RigMode::CW},
    {"AM", 5, 1, 2, 2, RigMode::AM},
    {"FM", 6, 1, 2, 2, RigMode::FM},
    {"RTTY", 7, 1, 0, 0, RigMode::None},
    {"SSTV", 8, 1, 0, 0, RigMode::None},
    {"ATV", 9, 1, 0, 0, RigMode::None},
}};

// Each plan's band text must equal a BandTable name, because FmChannel finds the plan through
// BandOfFrequency.
const std::array<FmChannelPlan, 3> FmChannelPlans = {{
    {"50 MHz", 51000, 10, 41, 59, 51},
    {"144 MHz", 145000, 12.5, 16, 47, 40},
    {"432 MHz", 430000, 12.5, 272, 286, 280},
}};

// ---- Bands ------------------------------------------------------------------------------

const BandInfo* FindBand(const QString& band) {
    // The comparison is exact and case-sensitive: "144 MHz" matches, "144MHz" does not.
    for (const BandInfo& b : BandTable)
        if (band == QLatin1String(b.name)) return &b;
    return nullptr;
}

const BandInfo* BandAt(int position) {
    if (position < 1 || position > BandCount) return nullptr;
    return &BandTable[static_cast<size_t>(position - 1)];
}

QString BandOfFrequency(double kHz) {
    // Both limits are inclusive and the first row wins. Example: 432000 kHz lies in 430000 to
    // 440000 and gives "432 MHz".
    for (const BandInfo& b : BandTable)
        if (b.lowestMHz * 1000 <= kHz && kHz <= b.highestMHz * 1000)
            return QString::fromLatin1(b.name);
    return {};
}

QString PlainFrequencyText(double kHz) {
    QString s = QString::number(kHz, 'f', 3);
    // Zeros and then a bare point are trimmed. Examples: "144300.000" becomes "144300", and
    // "14250.120" becomes "14250.12".
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s;
}

double DefaultFrequency(const QString& band) {
    const BandInfo* b = FindBand(band);
    return b ? b->defaultKHz : 0;
}

int BandPosition(const QString& band) {
    const BandInfo* b = FindBand(band);
    return b ? b->position : 0;
}

QString BandName(int position) {
    const BandInfo* b = BandAt(position);
    return b ? QString::fromLatin1(b->name) : QString();
}

QString BandShortName(int position) {
    const BandInfo* b = BandAt(position);
    return b ? QString::fromLatin1(b->shortName) : QString();
}

QString FrequencyText(double kHz, const QLocale& locale) {
    const QString unit = QStringLiteral(" kHz");
    // NaN and infinities are left to the locale's own text.
    if (!std::isfinite(kHz)) return locale.toString(kHz) + unit;
    // Eight significant digits first; the exponent tells how many integer digits remain.
    char sig[64];
    // "%.7e" rounds to eight significant digits. atoi reads the exponent after 'e', sign included,
    // e.g. "1.4430000e+05" gives 5.
    std::snprintf(sig, sizeof sig, "%.7e", kHz);
    const char* e = std::strchr(sig, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    // An exponent of 8 or more means at least 100 000 000 kHz after rounding. Example: 120000000
    // gives mantissa "1.2" and "1.2E8 kHz".
    if (exponent >= 8) {
        // More than eight integer digits: general scientific form, "1.2E8".
        QString mantissa = QString::fromLatin1(sig, static_cast<int>(e - sig));
        if (mantissa.contains('.')) {
            while (mantissa.endsWith('0'))
                mantissa.chop(1);
            if (mantissa.endsWith('.')) mantissa.chop(1);
        }
        mantissa.replace('.', locale.decimalPoint());
        return mantissa + 'E' + QString::number(exponent) + unit;
    }
    // The decimals keep the total at eight significant digits: exponent 5 gives 2, 6 gives 1 and 7
    // gives 0, and values below 1 kHz keep 2. Example: 1296200.456 has exponent 6, rounds to
    // "1296200.5" and prints "1,296,200.50 kHz".
    const int decimals = exponent < 0 ? 2 : std::min(2, 7 - exponent);
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, kHz);
    // The rounded text is parsed back, so the locale adds grouping and its own decimal sign and
    // pads to two decimals.
    return locale.toString(std::strtod(fixed, nullptr), 'f', 2) + unit;
}

// ---- Band bit sets ------------------------------------------------------------------------

BandBits BandBit(int position) {
    if (position < 1 || position > BandCount) return 0;
    // Position 1 shifts by 14 to give 16384; position 15 gives 1.
    return static_cast<BandBits>(1u << (BandCount - position));
}

BandBits BandBit(const QString& band) {
    return BandBit(BandPosition(band));
}

QString BandBitsText(int bits) {
    QString text(BandCount, '0');
    for (int p = 1; p <= BandCount; ++p)
        if (bits & BandBit(p)) text[p - 1] = '1';
    return text;
}

BandBits BandBitsFromText(const QString& text) {
    BandBits bits = 0;
    // A shorter text leaves the later bands clear, and characters past the fifteenth are ignored.
    for (int p = 1; p <= BandCount && p <= text.size(); ++p)
        if (text[p - 1] == '1') bits |= BandBit(p);
    return bits;
}

std::vector<QrvDisplayItem> QrvDisplayItems(const QString& libraryFlags, const QString& logFlags) {
    std::vector<QrvDisplayItem> items;
    if (libraryFlags.size() != BandCount || logFlags.size() != BandCount) return items;
    for (int p = 1; p <= BandCount; ++p) {
        const bool inLog = logFlags[p - 1] == QChar('1');
        // A band shows when either flag is set, and the log flag decides its colour. Example:
        // library "010000000000000" with an all-"0" log gives " 4m", not in log.
        if (inLog || libraryFlags[p - 1] == QChar('1'))
            items.push_back({' ' + BandShortName(p), inLog});
    }
    return items;
}

// ---- Radio and transverter --------------------------------------------------------------

QString BandToFollow(double operatingKHz, const QString& selectedBand) {
    const QString band = BandOfFrequency(operatingKHz);
    // The result is empty both when no band holds the frequency and when it is already the
    // selected band.
    return band.isEmpty() || band == selectedBand ? QString() : band;
}

double RadioFrequencyForBand(const QString& newBand, double operatingKHz, int offsetKHz) {
    const BandInfo* b = FindBand(newBand);
    // An unknown band, or an operating frequency already inside the new band, gives 0, so the
    // radio is not moved.
    if (!b || BandOfFrequency(operatingKHz) == newBand) return 0;
    // The default is converted to a dial frequency. Example: "432 MHz" with offset 404000 gives
    // 432200 minus 404000, which is 28200.
    return RadioFrequency(b->defaultKHz, offsetKHz);
}

// ---- Modes ----------------------------------------------------------------------------------

const ModeInfo* FindMode(const QString& mode) {
    for (const ModeInfo& m : ModeTable)
        if (mode == QLatin1String(m.name)) return &m;
    return nullptr;
}

int ModeFactor(const QString& mode) {
    const ModeInfo* m = FindMode(mode);
    // An unknown mode weighs 1.
    return m ? m->factor : 1;
}

int ModeEdiNumber(const QString& mode) {
    const ModeInfo* m = FindMode(mode);
    return m ? m->ediNumber : 0;
}

QString ModeFromEdiNumber(int number) {
    for (const ModeInfo& m : ModeTable)
        if (m.ediNumber == number) return QString::fromLatin1(m.name);
    // No matching number gives "NONE".
    return QString::fromLatin1(NoModeText);
}

int SentReportDigits(const QString& mode) {
    const ModeInfo* m = FindMode(mode);
    return m ? m->sentDigits : 0;
}

int ReceivedReportDigits(const QString& mode) {
    const ModeInfo* m = FindMode(mode);
    return m ? m->receivedDigits : 0;
}

QString DefaultReport(int digits) {
    if (digits == 2) return QStringLiteral("59");
    if (digits == 3) return QStringLiteral("599");
    return {};
}

int RadioModeForMode(const QString& mode, int currentRadioMode) {
    const ModeInfo* m = FindMode(mode);
    if (!m) return RigMode::None;
    // A USB mode turns into LSB when the radio already reports LSB. Example: "SSB" with current
    // LSB gives 1.
    if (m->radioMode == RigMode::USB && currentRadioMode == RigMode::LSB) return RigMode::LSB;
    return m->radioMode;
}

QString ModeForRadioMode(int radioMode, const QString& currentMode) {
    switch (radioMode) {
    case RigMode::LSB:
    case RigMode::USB:
    case RigMode::Other920:
        // All three sideband codes log as "SSB", but an "S/C" log mode is kept.
        return currentMode == QLatin1String("S/C") ? currentMode : QStringLiteral("SSB");
    case RigMode::CW:
        return currentMode == QLatin1String("C/S") ? currentMode : QStringLiteral("CW");
    case RigMode::FM:
        return QStringLiteral("FM");
    default:
        // Any other rig mode gives an empty string, and the log keeps its mode.
        return {};
    }
}

bool IsCwMode(const QString& mode) {
    return mode == QLatin1String("CW") || mode == QLatin1String("C/S");
}

bool IsVoiceMessageMode(const QString& mode) {
    return mode == QLatin1String("SSB") || mode == QLatin1String("S/C") ||
           mode == QLatin1String("FM");
}

bool ShowsVoicePanel(const QString& mode) {
    return IsVoiceMessageMode(mode) || mode == QLatin1String("AM");
}

// ---- FM channels ------------------------------------------------------------------------------

const FmChannelPlan* FindFmChannelPlan(const QString& band) {
    for (const FmChannelPlan& p : FmChannelPlans)
        if (band == QLatin1String(p.band)) return &p;
    return nullptr;
}

int FmChannel(int kHz) {
    const FmChannelPlan* plan = FindFmChannelPlan(BandOfFrequency(kHz));
    if (!plan) return 0;
    // Example: 145500 kHz on the 144 MHz plan gives (145500 minus 145000) divided by 12.5, which
    // is 40.
    const int64_t channel = RoundHalfEven((kHz - plan->baseKHz) / plan->stepKHz);
    // Channels outside the plan's range give 0. Example: 144500 kHz gives -40, so 0.
    return channel >= plan->first && channel <= plan->last ? static_cast<int>(channel) : 0;
}

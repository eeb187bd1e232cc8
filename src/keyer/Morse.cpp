#include "Morse.h"

#include "core/Rounding.h"

namespace {
// Characters in binary-tree order: position p codes as the binary digits of p + 1 after the
// leading 1, 0 a dot and 1 a dash. '*' holds places that carry no character.
constexpr char MorseTable[] =
    "ETIANMSURWDKGOHVF*L*PJBXCYZQ**54*3***2 *+****16=/*****7***8*90************?**";
static_assert(sizeof(MorseTable) - 1 == 77);

int tenths(int dot, int value) {
    return int(RoundHalfEven(double(dot) * value / 10.0));
}
} // namespace

int KeyerTiming::GapLength(QChar symbol) const {
    if (symbol == 'B') return elementGap;
    if (symbol == 'C') return charGap;
    // The space is tested first: a space chosen as the pause character is a word gap.
    if (symbol == ' ') return wordGap;
    if (symbol == specialPause) return shortPause;
    return 0;
}

KeyerTiming TimingFor(int wpm, const CWRatios& r) {
    KeyerTiming t;
    t.dot = int(RoundHalfEven(60000.0 / (qMax(wpm, 1) * 48)));
    t.dash = tenths(t.dot, r.dashDot);
    t.elementGap = tenths(t.dot, r.pauseDashDot);
    t.charGap = tenths(t.dot, r.pauseChar);
    t.wordGap = tenths(t.dot, r.pauseWords);
    t.shortPause = tenths(t.dot, r.shortPause);
    t.specialPause = r.specialPause;
    return t;
}

QString MorseCode(QChar c) {
    int position = 0;
    for (int i = 0; MorseTable[i]; ++i)
        if (c == QLatin1Char(MorseTable[i])) {
            position = i + 1;
            break;
        }
    QString code;
    const unsigned n = unsigned(position) + 1;
    int top = 31;
    while (top > 0 && !(n & (1u << top)))
        --top;
    for (int bit = top - 1; bit >= 0; --bit)
        code += (n & (1u << bit)) ? '-' : '.';
    return code;
}

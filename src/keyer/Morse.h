#pragma once
#include <QChar>
#include <QString>

// The six CW ratios of the options, in tenths of a dot, and the short-pause character.
struct CWRatios {
    int dashDot = 30;
    int pauseDashDot = 10;
    int pauseChar = 30;
    int pauseWords = 50;
    int shortPause = 45;
    QChar specialPause = '^';
    bool operator==(const CWRatios&) const = default;
};

// Element and gap lengths in ms for one speed.
struct KeyerTiming {
    int dot = 0;
    int dash = 0;
    int elementGap = 0; // 'B'
    int charGap = 0;    // 'C'
    int wordGap = 0;    // ' '
    int shortPause = 0; // the special pause character
    QChar specialPause = '^';
    bool operator==(const KeyerTiming&) const = default;

    // Pause for a symbol: 'B', 'C', space or the special pause character; 0 for any other.
    int GapLength(QChar symbol) const;
};

// Every length rounded to the nearest ms, halves to even (20 WPM: a dot of 62 ms).
KeyerTiming TimingFor(int wpm, const CWRatios& ratios);

// The code of a character as dots and dashes (".-" for "A"); empty for a character the
// table does not know, lower-case letters included.
QString MorseCode(QChar c);

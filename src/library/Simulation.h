#pragma once
#include "CallLibrary.h"

#include <QString>
#include <optional>
#include <random>
#include <vector>

class Clock;

// The rules of the contest simulation: how long to wait before the next invented QSO and
// which station it is. The window types the result into the log window.
namespace Simulation {

// The pause before the next QSO in ms: from the shorter pause up to, not including, the
// longer one (both in whole seconds, either order); exactly that pause when both are equal.
struct Interval {
    std::optional<int> ms;
    QString error; // when a field is not a whole number of seconds: the conversion message
};
Interval NextInterval(const QString& minSeconds, const QString& maxSeconds, std::mt19937& random);

// A generator seeded from the clock, as every tick seeds it anew.
std::mt19937 SeededFrom(const Clock& clock);

struct Qso {
    QString call;
    QString receivedNumber; // 0 to 999
    QString locator;
};
// One station of the library, drawn uniformly, with a random received number.
Qso Draw(const std::vector<LibraryRecord>& library, std::mt19937& random);

} // namespace Simulation

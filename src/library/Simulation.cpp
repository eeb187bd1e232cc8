#include "Simulation.h"

#include "platform/Clock.h"

#include <algorithm>
#include <limits>

namespace Simulation {

namespace {
// Whole seconds that still fit the timer in ms. A pause of 0 or less means nothing: 0 would
// post QSO after QSO without a pause, each with its synced write.
std::optional<int> seconds(const QString& text, QString* error) {
    bool ok = false;
    const int s = text.trimmed().toInt(&ok);
    if (!ok) {
        *error = "'" + text + "' is not a valid integer value";
        return std::nullopt;
    }
    if (s < 1 || s > std::numeric_limits<int>::max() / 1000) {
        *error = "'" + text + "' is not a valid pause: whole seconds from 1 are needed";
        return std::nullopt;
    }
    return s;
}
} // namespace

Interval NextInterval(const QString& minSeconds, const QString& maxSeconds, std::mt19937& random) {
    Interval r;
    const auto lo = seconds(minSeconds, &r.error);
    if (!lo) return r;
    const auto hi = seconds(maxSeconds, &r.error);
    if (!hi) return r;
    const int from = std::min(*lo, *hi) * 1000;
    const int to = std::max(*lo, *hi) * 1000;
    if (from == to) {
        r.ms = from;
        return r;
    }
    r.ms = std::uniform_int_distribution<int>(from, to - 1)(random);
    return r;
}

std::mt19937 SeededFrom(const Clock& clock) {
    const quint64 t = quint64(clock.utcNow().toMSecsSinceEpoch()) ^ quint64(clock.ticks());
    std::seed_seq seed{quint32(t), quint32(t >> 32)};
    return std::mt19937(seed);
}

Qso Draw(const std::vector<LibraryRecord>& library, std::mt19937& random) {
    Q_ASSERT(!library.empty());
    const auto at = std::uniform_int_distribution<size_t>(0, library.size() - 1)(random);
    const LibraryRecord& r = library[at];
    const int number = std::uniform_int_distribution<int>(0, 999)(random);
    // Typed, a call comes in capitals whatever the library holds.
    return {r.Call.toUpper(), QString::number(number), r.WWL};
}

} // namespace Simulation

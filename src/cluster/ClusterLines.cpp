/*
 * Takes cluster input apart in stages, without I/O. TelnetFilter strips and refuses telnet
 * commands byte by byte. LineAssembler holds text until its CR LF. TakeClusterText hands each
 * complete line to ParseSpotLine, which reads two spot formats by character position. The
 * remaining functions read a spot's frequency and time texts, name the cluster band, split host
 * entries and fill in the station call.
 */
#include "ClusterLines.h"

#include <QLocale>
#include <cmath>

namespace {
constexpr quint8 IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;

QString withoutBlanks(QString s) {
    s.remove(' ');
    return s;
}
} // namespace

QByteArray TelnetFilter::feed(const QByteArray& chunk, QByteArray& reply) {
    QByteArray data;
    // The output is never longer than the chunk, because command bytes are only ever removed.
    data.reserve(chunk.size());
    for (const char c : chunk) {
        const auto b = static_cast<quint8>(c);
        // A byte's meaning depends on the state left by the bytes before it, including those of
        // earlier chunks.
        switch (state_) {
        case State::Data:
            if (b == IAC)
                state_ = State::Command;
            else
                data.append(c);
            break;
        case State::Command:
            if (b == IAC) {
                // IAC IAC is an escaped data byte 255; it is kept as one byte.
                data.append(c);
                state_ = State::Data;
            } else if (b == WILL || b == WONT || b == DO || b == DONT) {
                verb_ = b;
                state_ = State::Option;
            } else {
                // Any other command byte (two bytes with its IAC) is dropped. SB starts a
                // subnegotiation, whose content is skipped.
                state_ = b == SB ? State::Sub : State::Data;
                subLength_ = 0;
            }
            break;
        case State::Option:
            // Refuse: "don't" to what the node will do, "won't" to what it asks of us. A
            // refusal needs no answer, which also keeps two refusing ends from looping.
            if (verb_ == WILL || verb_ == DO) {
                // WILL requests take indices 256 to 511 and DO requests take 0 to 255. For option
                // 24, WILL maps to 280 and DO maps to 24. WONT and DONT get no answer.
                const size_t request = (verb_ == WILL ? 256u : 0u) + b;
                if (!refused_.test(request)) {
                    refused_.set(request);
                    reply.append(char(IAC));
                    reply.append(char(verb_ == WILL ? DONT : WONT));
                    reply.append(c);
                }
            }
            state_ = State::Data;
            break;
        case State::Sub:
            if (b == IAC)
                state_ = State::SubCommand;
            else if (++subLength_ > MaxSubnegotiation)
                state_ = State::Data; // never closed: give up on it
            break;
        case State::SubCommand:
            // IAC SE ends the subnegotiation; IAC followed by any other byte stays inside it.
            state_ = b == SE ? State::Data : State::Sub;
            break;
        }
    }
    return data;
}

void LineAssembler::append(const QString& text) {
    pending_ += text;
    // Below the cap nothing is dropped, however long the unended text is.
    if (pending_.size() <= MaxPending) return;
    // Keep the complete lines; drop only the unended tail that went past the cap.
    const qsizetype lastEnd = pending_.lastIndexOf(QLatin1String("\r\n"));
    const qsizetype keep = lastEnd < 0 ? 0 : lastEnd + 2;
    const bool trailingCr = pending_.endsWith('\r');
    // The total can pass the cap while the unended tail alone is still within it, for example when
    // many complete lines are waiting. Nothing is dropped then.
    if (pending_.size() - keep <= MaxPending) return;
    pending_.truncate(keep);
    // The CR is put back only when the tail ended in a lone CR. If the text had ended in CR LF,
    // the tail would have been empty and the function would already have returned.
    if (trailingCr) pending_ += '\r';
}

std::optional<QString> LineAssembler::peekLine() const {
    // peekLine and consumeLine both search for the first CR LF, so consumeLine removes exactly the
    // line peekLine returned. With no CR LF pending, consumeLine does nothing.
    const qsizetype end = pending_.indexOf(QLatin1String("\r\n"));
    if (end < 0) return std::nullopt;
    return pending_.left(end);
}

void LineAssembler::consumeLine() {
    const qsizetype end = pending_.indexOf(QLatin1String("\r\n"));
    if (end >= 0) pending_.remove(0, end + 2);
}

std::optional<SpotText> ParseSpotLine(const QString& input) {
    if (input.size() < MinSpotLine) return std::nullopt;
    QString line = input;
    const qsizetype de = line.indexOf(QLatin1String("DX de"));
    // Text before "DX de" is cut off so that the fixed columns count from its D.
    if (de > 0) line.remove(0, de);

    if (line.startsWith(QLatin1String("DX de"))) {
        // Fixed columns (counted from 1): spotter from 7 to its colon, the frequency after
        // the colon up to column 24, the call in 27-39, the time "hhmm" in 71-74.
        const qsizetype colon = line.indexOf(':');
        SpotText s;
        // Without a colon after column 6 the spotter is empty.
        s.spotter = colon > 6 ? line.mid(6, colon - 6) : QString();
        const qsizetype freqFrom = colon + 1;
        // For "DX de PA3ABC:    144300.0 ..." the colon is at index 12, so the frequency is taken
        // from indices 13 to 23 and its blanks are removed.
        s.freq = freqFrom < 24 ? withoutBlanks(line.mid(freqFrom, 24 - freqFrom)) : QString();
        s.call = withoutBlanks(line.mid(26, 13));
        s.time = line.mid(70, 2) + ':' + line.mid(72, 2);
        return s;
    }

    // A listing line must end in '>' and contain both "Z  " and a dot; anything else is not a
    // spot.
    if (!line.endsWith('>') || !line.contains(QLatin1String("Z  ")) || !line.contains('.'))
        return std::nullopt;
    // "  144300.0  DL1ABC      12-Dec-2026 1234Z  comment   <PA3ABC>"
    SpotText s;
    const qsizetype dot = line.indexOf('.');
    // This keeps one digit after the dot. In the example below, "  144300.0" becomes "144300.0",
    // and the call is then read up to the next blank.
    s.freq = withoutBlanks(line.left(dot + 2));
    line.remove(0, dot + 4);
    const qsizetype blank = line.indexOf(' ');
    s.call = withoutBlanks(line.left(blank + 1));
    line.remove(0, blank + 2);
    const qsizetype z = line.indexOf(QLatin1String("Z  "));
    // The four characters before "Z  " give the time, "1234" becoming "12:34"; with fewer than
    // four before it, the time is empty.
    s.time = z >= 4 ? line.mid(z - 4, 2) + ':' + line.mid(z - 2, 2) : QString();
    line.remove(0, line.lastIndexOf('<') + 1);
    // What lies between the last '<' and the final '>' is the spotter.
    s.spotter = line.left(line.size() - 1);
    return s;
}

QString ClusterBandOf(double kHz) {
    struct Range {
        const char* name;
        double from, to;
    };
    // The cluster's own ranges: wider at 120 and 144 GHz than the logging bands.
    static constexpr Range ranges[] = {
        {"50 MHz", 50000, 54000},          {"70 MHz", 70000, 70500},
        {"144 MHz", 144000, 148000},       {"432 MHz", 430000, 440000},
        {"1,3 GHz", 1240000, 1300000},     {"2,3 GHz", 2300000, 2450000},
        {"3,4 GHz", 3400000, 3600000},     {"5,7 GHz", 5650000, 5850000},
        {"10 GHz", 10000000, 10500000},    {"24 GHz", 24000000, 24250000},
        {"47 GHz", 47000000, 47200000},    {"76 GHz", 75500000, 81000000},
        {"120 GHz", 119980000, 120000000}, {"144 GHz", 142000000, 149000000},
        {"248 GHz", 241000000, 250000000},
    };
    for (const Range& r : ranges)
        if (kHz >= r.from && kHz <= r.to) return QString::fromLatin1(r.name);
    return {};
}

std::optional<double> ReadSpotFreq(const QString& text) {
    // Plain "digits[.digits]" only: the number reader alone would take signs and exponents.
    qsizetype digits = 0, points = 0;
    for (const QChar c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && points == 0)
            ++points;
        else
            return std::nullopt;
    }
    // "." alone has no digit and is refused; "12." and ".5" pass.
    if (digits == 0) return std::nullopt;
    bool ok = false;
    // The C locale makes "." the decimal point, whatever locale the user has.
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<QTime> ReadSpotTime(const QString& text) {
    // A text that does not fit the format, or an hour such as 25, gives an invalid time and so
    // nothing.
    const QTime t = QTime::fromString(text, QStringLiteral("hh:mm"));
    if (!t.isValid()) return std::nullopt;
    return t;
}

void TakeClusterText(LineAssembler& lines, const QString& text,
                     const std::function<void(const SpotText&)>& spot) {
    lines.append(text);
    while (const std::optional<QString> line = lines.peekLine()) {
        // Each line is consumed before it is parsed, so a line that is not a spot still leaves the
        // assembler.
        lines.consumeLine();
        if (const std::optional<SpotText> s = ParseSpotLine(*line)) spot(*s);
    }
}

ClusterHost ParseClusterEntry(const QString& entry) {
    const qsizetype colon = entry.indexOf(':');
    // An entry without a colon is the host alone, on port 23.
    if (colon < 0) return {entry.trimmed(), 23};
    bool ok = false;
    const uint port = entry.mid(colon + 1).trimmed().toUInt(&ok);
    // Only the first colon splits the entry. A port that does not read as a number, or is above
    // 65535, falls back to 23: "node:7300" gives 7300 and "node:x" gives 23.
    return {entry.left(colon).trimmed(), quint16(ok && port <= 65535 ? port : 23)};
}

QString FillStationCall(QString text, const QString& stationCall) {
    // Every occurrence is replaced, not just the first.
    return text.replace(QLatin1String("$M"), stationCall, Qt::CaseInsensitive);
}

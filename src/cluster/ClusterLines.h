#pragma once
#include <QByteArray>
#include <QString>
#include <QTime>
#include <bitset>
#include <functional>
#include <optional>

// What a cluster node sends, taken apart without any I/O: telnet option bytes are answered and
// removed, the text is cut into CR LF lines, and spot lines are read by their columns.

// Removes telnet commands from received bytes and refuses every option the node asks for or
// offers (we speak plain text only). Keeps its state between chunks, so a command split over
// two chunks is still recognised.
class TelnetFilter {
  public:
    // A subnegotiation longer than this never ends: it is dropped and what follows is text again,
    // so that one unclosed "IAC SB" cannot swallow the rest of the session.
    static constexpr int MaxSubnegotiation = 512;

    // The data bytes of the chunk; the answers to send back are appended to reply.
    QByteArray feed(const QByteArray& chunk, QByteArray& reply);

  private:
    enum class State : quint8 { Data, Command, Option, Sub, SubCommand };
    State state_ = State::Data;
    quint8 verb_ = 0;
    int subLength_ = 0;
    // Each request is refused once: a node repeating it endlessly gets no endless answers.
    std::bitset<512> refused_; // DO or WILL, times 256 options
};

// Received text waiting for its CR LF. A lone CR or LF does not end a line. A node that never
// sends a line end must not grow memory: past MaxPending characters the unended text is
// dropped (a CR at its end is kept, in case its LF is in the next chunk).
class LineAssembler {
  public:
    static constexpr qsizetype MaxPending = 65536;
    void append(const QString& text);
    // The next complete line, without its CR LF; nothing when no CR LF is pending.
    std::optional<QString> peekLine() const;
    void consumeLine();
    const QString& pending() const { return pending_; }

  private:
    QString pending_;
};

// A spot as the node gives it: texts, not yet read as numbers.
struct SpotText {
    QString call;
    QString time; // "hh:mm"
    QString freq; // kHz, "." as decimal point
    QString spotter;
    bool operator==(const SpotText&) const = default;
};

// Lines shorter than this are never spots (prompts, answers, banners).
constexpr int MinSpotLine = 75;

// Reads one line (without CR LF) as a DX announcement ("DX de ...", anywhere in the line) or
// as a line of a spot listing (ending in ">"). Nothing for any other line.
std::optional<SpotText> ParseSpotLine(const QString& line);

// The cluster's own band of a frequency in kHz, or an empty text.
QString ClusterBandOf(double kHz);

// "144300.0" -> 144300.0; nothing unless the text is plain digits with at most one decimal
// point (no sign, exponent or blank).
std::optional<double> ReadSpotFreq(const QString& text);
// "12:34" -> 12:34; nothing when the text is not a time of day.
std::optional<QTime> ReadSpotTime(const QString& text);

// Takes received text through the line assembler: every complete line goes to recognition at
// once, and each spot found is handed on. A line that fails to read is dropped alone; the
// lines after it are not held back.
void TakeClusterText(LineAssembler& lines, const QString& text,
                     const std::function<void(const SpotText&)>& spot);

// An entry of the cluster list: "host" (telnet port 23) or "host:port".
struct ClusterHost {
    QString host;
    quint16 port = 23;
};
ClusterHost ParseClusterEntry(const QString& entry);

// "$M" (either case of m) becomes the station callsign, in command texts and button captions.
QString FillStationCall(QString text, const QString& stationCall);

/*
 * Reads ADIF data through a block-buffered byte source that counts lines. It skips an optional
 * byte-order mark and, when the data does not start with "<", a header up to "<EOH>". It then
 * scans for "<NAME:LENGTH[:TYPE]>" specifiers, keeping the values of the eight known tags in the
 * current record and skipping the bytes of any other tag. An "<EOR>", or the end of the data,
 * closes the record and hands it to the caller's take callback. The byte-array overload wraps the
 * bytes in a QBuffer and collects the records into the result.
 */
#include "AdifReader.h"

#include "platform/Text8.h"

#include <QBuffer>
#include <QIODevice>
#include <array>

namespace AdifReader {

// The array is indexed by the Tag enum, so its order must match the enum's; t must lie below
// TagCount.
const char* TagName(Tag t) {
    static constexpr std::array<const char*, TagCount> names{
        "CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE", "RST_SENT", "RST_RCVD", "FREQ"};
    return names[size_t(t)];
}

QString ErrorMessage(const QString& fileName, int line, const QString& what) {
    return "Error: ADIF file " + fileName + ", line " + QString::number(line) + ": " + what;
}

namespace {

// Longest tag name taken as one: longer text after "<" is no tag.
constexpr int MaxNameLength = 64;
// What is kept of a tag's length part: a longer one is no length anyway.
constexpr int MaxTagHeadLength = 64;

// Compares case-insensitively with each name read; -1 for any other tag, whose value Read then
// skips.
int tagOf(const QByteArray& name) {
    for (int t = 0; t < TagCount; ++t)
        if (qstricmp(name.constData(), TagName(Tag(t))) == 0) return t;
    return -1;
}

// Printable ASCII without the specifier's delimiters: a space ends a name, so "< CALL" is no tag.
bool isNameChar(int c) {
    return c > ' ' && c != '<' && c != '>' && c != ':' && c < 0x7F;
}

// Caps text quoted in error messages at 20 characters, so an overlong name or length does not
// flood the message.
QString shortened(const QByteArray& s) {
    const QString t = QString::fromLatin1(s);
    return t.size() > 20 ? t.left(20) + "..." : t;
}

QString tagText(const QByteArray& name) {
    return shortened(name).toUpper();
}

// The bytes of a file read in blocks, with the line of the next byte. Lines end with CR LF,
// LF or CR.
class Source {
  public:
    explicit Source(QIODevice& in) : in_(in) {}

    // -1 at the end of the input or after a failed read; the byte is not consumed.
    int peek() {
        if (at_ == buffer_.size() && !fill()) return -1;
        return static_cast<unsigned char>(buffer_[at_]);
    }
    int get() {
        const int c = peek();
        if (c < 0) return c;
        ++at_;
        ++consumed_;
        // A CR counts as a line end only when no LF follows it, so CR LF advances the line once:
        // in "A\r\nB" the count goes to 2 at the LF.
        if (c == '\n' || (c == '\r' && peek() != '\n')) ++line_;
        return c;
    }
    int line() const { return line_; }
    // Bytes left in a file of known size; -1 for a stream.
    qint64 remaining() const { return in_.isSequential() ? -1 : in_.size() - consumed_; }
    bool failed() const { return failed_; }

  private:
    // Reads up to 64 KiB. After a read of zero or less it is done for good and tries no further
    // read; failed is set only for a negative result, an error rather than the end.
    bool fill() {
        if (done_) return false;
        buffer_.resize(1 << 16);
        const qint64 n = in_.read(buffer_.data(), buffer_.size());
        at_ = 0;
        if (n <= 0) {
            done_ = true;
            failed_ = n < 0;
            buffer_.clear();
            return false;
        }
        buffer_.resize(n);
        return true;
    }

    QIODevice& in_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    qint64 consumed_ = 0;
    int line_ = 1;
    bool done_ = false, failed_ = false;
};

} // namespace

Result Read(QIODevice& in, const QString& fileName, const Take& take) {
    Result r;
    Source src(in);
    // Marks the result not ok with the line and message and returns it, so each fault can simply
    // return fail(...).
    auto fail = [&](int line, const QString& what) {
        r.ok = false;
        r.line = line;
        r.message = ErrorMessage(fileName, line, what);
        return r;
    };
    // No message here: the taker that returned false gives the reason.
    auto stopped = [&] {
        r.ok = false;
        return r;
    };

    // A byte-order mark is no text of the file.
    if (src.peek() == 0xEF) {
        // Each byte of the UTF-8 mark is skipped only when present, so a partial mark is dropped
        // too.
        src.get();
        if (src.peek() == 0xBB) src.get();
        if (src.peek() == 0xBF) src.get();
    }
    if (src.peek() != '<') {
        static constexpr char eoh[] = "<EOH>";
        int matched = 0;
        while (matched < 5) {
            const int c = src.get();
            if (c < 0) return fail(src.line(), "no <EOH> closes the header: not an ADIF file");
            // Lower-case letters are folded to upper case; a mismatching "<" restarts the match at
            // 1, since it may begin the marker: "<<EOH>" still matches.
            if ((c >= 'a' && c <= 'z' ? c - 32 : c) == eoh[matched])
                ++matched;
            else
                matched = c == '<' ? 1 : 0;
        }
    }

    Record current;
    bool started = false;
    // False when the taker stopped the reading.
    auto closeRecord = [&] {
        started = false;
        // A record without a call is not counted or handed on, and current is not cleared, so its
        // values stay for the next record.
        if (current.value(Call).isEmpty()) return true;
        ++r.recordCount;
        const bool goOn = take(current);
        current = Record();
        return goOn;
    };
    for (;;) {
        int c = src.get();
        if (c < 0) break;
        if (c != '<') continue;
        const int tagLine = src.line();
        QByteArray name;
        // Up to one character more than MaxNameLength is collected, so an overlong name is
        // recognised and dropped below.
        while ((c = src.peek()) >= 0 && isNameChar(c) && name.size() <= MaxNameLength)
            name += char(src.get());
        // A "<" of plain text between fields.
        if (name.isEmpty() || name.size() > MaxNameLength || (c != ':' && c != '>')) continue;
        // Consumes the ':' or '>' that ended the name.
        src.get();
        if (c == '>') {
            // A tag without a length acts only as "<EOR>"; "<EOH>" or any other such tag here is
            // ignored.
            if (qstricmp(name.constData(), "EOR") == 0 && !closeRecord()) return stopped();
            continue;
        }
        // The length ends at the first ":" (a type indicator follows) or ">".
        QByteArray head;
        bool closed = false;
        while ((c = src.get()) >= 0) {
            if (c == '>') {
                closed = true;
                break;
            }
            // Bytes past the cap are consumed but not kept; a kept head longer than nine digits
            // fails the length check anyway.
            if (head.size() < MaxTagHeadLength) head += char(c);
        }
        if (!closed) return fail(tagLine, "the tag <" + tagText(name) + ": is not closed by '>'");
        const qsizetype colon = head.indexOf(':');
        const QByteArray lengthText = (colon < 0 ? head : head.left(colon)).trimmed();
        // At most nine digits are taken as a length. For "<CALL:5:S>" the head is "5:S" and the
        // length text "5".
        bool isNumber = !lengthText.isEmpty() && lengthText.size() <= 9;
        for (char d : lengthText)
            isNumber = isNumber && d >= '0' && d <= '9';
        if (!isNumber)
            return fail(tagLine, "'" + shortened(lengthText) +
                                     "' is not a valid length of the tag <" + tagText(name) + ">");
        const qint64 length = lengthText.toLongLong();
        const QString pastEnd = "the value of the tag <" + tagText(name) + "> (" +
                                QString::fromLatin1(lengthText) +
                                " characters) runs past the end of the file";
        const qint64 left = src.remaining();
        // For data of known size a length beyond the bytes left is refused before any byte is
        // read; for a stream the loops below find the end.
        if (left >= 0 && length > left) return fail(tagLine, pastEnd);
        // The record's line is that of its first field with a length, whatever its tag.
        if (!started) {
            current.line = tagLine;
            started = true;
        }
        const int t = tagOf(name);
        if (t < 0) {
            // Not one of ours: skipped, never held.
            for (qint64 k = 0; k < length; ++k)
                if (src.get() < 0) return fail(tagLine, pastEnd);
            continue;
        }
        // The limit applies only to tags that are kept; skipped values may be of any length.
        if (length > MaxValueLength)
            return fail(tagLine, "the value of the tag <" + tagText(name) + "> (" +
                                     QString::fromLatin1(lengthText) +
                                     " characters) is longer than the log holds");
        QByteArray value;
        value.reserve(length);
        for (qint64 k = 0; k < length; ++k) {
            if ((c = src.get()) < 0) return fail(tagLine, pastEnd);
            value += char(c);
        }
        // A tag repeated in one record overwrites the earlier value and its line.
        current.values[t] = Text8::decode(value).toUpper();
        current.has[t] = true;
        current.lines[t] = tagLine;
    }
    // A failed read is reported even when records were already handed on.
    if (src.failed()) return fail(src.line(), "the file could not be read: " + in.errorString());
    // A last record that the file does not close still counts.
    if (!closeRecord()) return stopped();
    r.ok = true;
    return r;
}

Result Read(const QByteArray& bytes, const QString& fileName) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    std::vector<Record> records;
    Result r = Read(buffer, fileName, [&records](const Record& rec) {
        records.push_back(rec);
        return true;
    });
    // On failure the records are dropped, though recordCount still tells how many were taken.
    if (r.ok) r.records = std::move(records);
    return r;
}

} // namespace AdifReader

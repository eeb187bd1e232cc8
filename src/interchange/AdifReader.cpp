#include "AdifReader.h"

#include "platform/Text8.h"

#include <array>

namespace AdifReader {

const char* TagName(Tag t) {
    static constexpr std::array<const char*, TagCount> names{
        "CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE", "RST_SENT", "RST_RCVD", "FREQ"};
    return names[size_t(t)];
}

QString ErrorMessage(const QString& fileName, int line, const QString& what) {
    return "Error: ADIF file " + fileName + ", line " + QString::number(line) + ": " + what;
}

namespace {

// Longest tag name taken as one: longer text after "<" is not a data specifier.
constexpr qsizetype MaxNameLength = 64;

int tagOf(QStringView name) {
    for (int t = 0; t < TagCount; ++t)
        if (name.compare(QLatin1String(TagName(Tag(t))), Qt::CaseInsensitive) == 0) return t;
    return -1;
}

bool isNameChar(QChar c) {
    return c > ' ' && c != '<' && c != '>' && c != ':' && c.unicode() < 0x7F;
}

// Line numbers of positions that only move forward.
class LineCounter {
  public:
    explicit LineCounter(const QString& text) : text_(text) {}
    int at(qsizetype pos) {
        for (; seen_ < pos && seen_ < text_.size(); ++seen_) {
            const QChar c = text_[seen_];
            if (c == '\n' || (c == '\r' && (seen_ + 1 >= text_.size() || text_[seen_ + 1] != '\n')))
                ++line_;
        }
        return line_;
    }

  private:
    const QString& text_;
    qsizetype seen_ = 0;
    int line_ = 1;
};

QString tagText(QStringView name) {
    return name.toString().toUpper();
}

QString shortened(const QString& s) {
    return s.size() > 20 ? s.left(20) + "..." : s;
}

} // namespace

Result Read(const QByteArray& bytes, const QString& fileName) {
    Result r;
    static const QByteArray bom("\xEF\xBB\xBF");
    const QString text = Text8::decode(bytes.startsWith(bom) ? bytes.mid(3) : bytes);
    LineCounter lines(text);
    auto fail = [&](qsizetype pos, const QString& what) {
        r.ok = false;
        r.records.clear();
        r.line = lines.at(pos);
        r.message = ErrorMessage(fileName, r.line, what);
        return r;
    };

    qsizetype pos = 0;
    if (!text.startsWith('<')) {
        const qsizetype eoh = text.indexOf(QLatin1String("<EOH>"), 0, Qt::CaseInsensitive);
        if (eoh < 0) return fail(text.size(), "no <EOH> closes the header: not an ADIF file");
        pos = eoh + 5;
    }

    Record current;
    bool started = false;
    auto closeRecord = [&] {
        if (!current.value(Call).isEmpty()) {
            r.records.push_back(current);
            current = Record();
        }
        started = false;
    };
    const qsizetype n = text.size();
    while (true) {
        const qsizetype lt = text.indexOf('<', pos);
        if (lt < 0) break;
        qsizetype i = lt + 1;
        while (i < n && i - lt - 1 <= MaxNameLength && isNameChar(text[i]))
            ++i;
        const qsizetype nameLength = i - lt - 1;
        if (nameLength == 0 || nameLength > MaxNameLength || i >= n ||
            (text[i] != ':' && text[i] != '>')) {
            pos = lt + 1; // a "<" of plain text between fields
            continue;
        }
        const QStringView name = QStringView(text).mid(lt + 1, nameLength);
        if (text[i] == '>') {
            if (name.compare(QLatin1String("EOR"), Qt::CaseInsensitive) == 0) closeRecord();
            pos = i + 1;
            continue;
        }
        // The length ends at the first ":" (a type indicator follows) or ">".
        const qsizetype gt = text.indexOf('>', i + 1);
        if (gt < 0)
            return fail(lt, "the tag <" + shortened(tagText(name)) + ": is not closed by '>'");
        qsizetype colon = i + 1;
        while (colon < gt && text[colon] != ':')
            ++colon;
        const QStringView lengthText = QStringView(text).mid(i + 1, colon - i - 1).trimmed();
        bool isNumber = !lengthText.isEmpty() && lengthText.size() <= 9;
        for (QChar c : lengthText)
            isNumber = isNumber && c >= '0' && c <= '9';
        if (!isNumber)
            return fail(lt, "'" + shortened(lengthText.toString()) +
                                "' is not a valid length of the tag <" + shortened(tagText(name)) +
                                ">");
        const qsizetype length = lengthText.toLongLong();
        if (length > n - gt - 1)
            return fail(lt, "the value of the tag <" + shortened(tagText(name)) + "> (" +
                                lengthText.toString() +
                                " characters) runs past the end of the file");
        if (!started) {
            current.line = lines.at(lt);
            started = true;
        }
        const int t = tagOf(name);
        if (t >= 0) {
            current.values[t] = text.mid(gt + 1, length).toUpper();
            current.has[t] = true;
        }
        pos = gt + 1 + length;
    }
    // A last record that the file does not close still counts.
    closeRecord();
    r.ok = true;
    return r;
}

} // namespace AdifReader

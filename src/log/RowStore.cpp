/*
 * Packs each log row into bytes inside 64 KiB blocks and reads single columns back by walking that
 * packed form, so a pass over many rows never builds whole records. add() writes the numbers into
 * a scratch buffer with Writer, sizes every text (turning repeated short ones into word codes
 * through word()), reserves exactly that many bytes with place(), then writes the row; an indexed
 * store also files the new slot under its rowId in byRowId_ or far_. Readers find the row with
 * row(), jump over varints with Reader::skip and over earlier texts with seekText and bytesAt. The
 * views text() returns point into the blocks or into words_, so they last only until clear() or
 * the store's end.
 */
#include "RowStore.h"

#include <algorithm>
#include <array>
#include <cstring>

// A packed row:
//   one byte: the length of the numbers that follow;
//   the numbers as variable-length integers: rowId, Date, Time, the five integer columns,
//   Last_updated's date and time;
//   the 17 texts in column order, each a first byte and the bytes it calls for:
//     below 0x80: the length of the bytes that follow;
//     0x80 to 0xEF: a word of the store's list (a band, mode, report, operator: the few texts
//       that repeat row after row);
//     0xFC: the call's text (a base call mostly is); 0xFD: null;
//     0xFE: a two-byte length and the bytes follow; 0xFF: a four-byte length.

namespace {
// A row's start inside its block is kept in the low 16 bits of its offset, so a block holds at
// most 64 KiB.
constexpr size_t BlockBytes = 64 * 1024;
constexpr int TextCount = 17;
// Length bytes stay below 0x80 and word codes stop at 0xEF, so the writer never emits 0xF0 to
// 0xFB.
constexpr unsigned char FirstWord = 0x80, SameAsCall = 0xFC, Null = 0xFD, Long16 = 0xFE,
                        Long32 = 0xFF;
// 0xF0 - 0x80 leaves 112 word codes, shared by all the text columns; texts longer than 16 bytes
// are always written out in full.
constexpr size_t MaxWords = 0xF0 - FirstWord, MaxWordBytes = 16;

// The text columns in column order, as columns and as a record's fields.
constexpr std::array<Col, TextCount> textCols{
    Col::Band,          Col::Freq,         Col::Call,         Col::BaseCall,
    Col::Mode,          Col::Sent_RST,     Col::Received_RST, Col::Received_Exchange,
    Col::Received_WWL,  Col::New_Exchange, Col::New_WWL,      Col::New_DXCC,
    Col::Duplicate_QSO, Col::Remarks,      Col::Sent_QSL,     Col::Received_QSL,
    Col::Operator,
};
// Index i here names the same column as index i of textCols; record() and add(QsoRecord) depend on
// the two arrays matching.
constexpr std::array<QString QsoRecord::*, TextCount> textFields{
    &QsoRecord::Band,          &QsoRecord::Freq,
    &QsoRecord::Call,          &QsoRecord::BaseCall,
    &QsoRecord::Mode,          &QsoRecord::Sent_RST,
    &QsoRecord::Received_RST,  &QsoRecord::Received_Exchange,
    &QsoRecord::Received_WWL,  &QsoRecord::New_Exchange,
    &QsoRecord::New_WWL,       &QsoRecord::New_DXCC,
    &QsoRecord::Duplicate_QSO, &QsoRecord::Remarks,
    &QsoRecord::Sent_QSL,      &QsoRecord::Received_QSL,
    &QsoRecord::Operator,
};
// Positions of Call and BaseCall within textCols, used by the SameAsCall shortcut.
constexpr int CallText = 2, BaseCallText = 3;
// The texts that repeat: kept as words of the store's list.
constexpr std::array<bool, TextCount> wordText = [] {
    std::array<bool, TextCount> w{};
    // Worked out at compile time; every column not listed stays false and is always written as
    // plain bytes.
    for (int i = 0; i < TextCount; ++i)
        switch (textCols[size_t(i)]) {
        case Col::Band:
        case Col::Mode:
        case Col::Sent_RST:
        case Col::Received_RST:
        case Col::New_Exchange:
        case Col::New_WWL:
        case Col::New_DXCC:
        case Col::Duplicate_QSO:
        case Col::Sent_QSL:
        case Col::Received_QSL:
        case Col::Operator:
            w[size_t(i)] = true;
            break;
        default:
            break;
        }
    return w;
}();

// The place of each column among the texts, or among the numbers after rowId.
constexpr std::array<int, ColumnCount> slotOf = [] {
    // Example: Mode gets 4 (its place among the texts) and QSO_points also gets 4 (its place among
    // the numbers after rowId); seekText and number() each read only their own kind of column.
    std::array<int, ColumnCount> s{};
    for (int i = 0; i < TextCount; ++i)
        s[size_t(textCols[size_t(i)])] = i;
    s[size_t(Col::Date)] = 0;
    s[size_t(Col::Time)] = 1;
    s[size_t(Col::Sent_QSO_number)] = 2;
    s[size_t(Col::Received_QSO_number)] = 3;
    s[size_t(Col::QSO_points)] = 4;
    s[size_t(Col::QSO_distance)] = 5;
    s[size_t(Col::QSO_azimuth)] = 6;
    s[size_t(Col::Last_updated)] = 7;
    return s;
}();

// Day numbers near today pack into three bytes.
constexpr qint64 DayBase = 2451545; // 2000-01-01

// Folds the sign into bit 0 so small negatives stay short: 0 becomes 0, -1 becomes 1, 1 becomes 2,
// -2 becomes 3.
quint64 zigzag(qint64 v) {
    return (quint64(v) << 1) ^ quint64(v >> 63);
}
// Undoes zigzag: 3 gives 1 ^ -1, which is -2.
qint64 unzigzag(quint64 v) {
    return qint64(v >> 1) ^ -qint64(v & 1);
}

struct Writer {
    unsigned char* p;
    void varint(quint64 v) {
        // Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300
        // is written as 0xAC 0x02.
        while (v >= 0x80) {
            *p++ = (unsigned char)(v | 0x80);
            v >>= 7;
        }
        *p++ = (unsigned char)v;
    }
    // 0 for none, else the value moved up by one.
    void date(const QDate& d) { varint(d.isValid() ? zigzag(d.toJulianDay() - DayBase) + 1 : 0); }
    // Whole seconds (as the table keeps times) pack shorter than milliseconds.
    void time(const QTime& t) {
        // 0 is kept for an invalid time, so every valid time is stored one higher.
        if (!t.isValid()) return varint(0);
        const quint64 ms = quint64(t.msecsSinceStartOfDay());
        // Bit 0 says whether the value is whole seconds or milliseconds: 12:00:00 gives 43200 << 1
        // = 86400, stored as 86401, while 12:00:00.5 gives (43200500 << 1) | 1, plus one.
        varint((ms % 1000 == 0 ? (ms / 1000) << 1 : (ms << 1) | 1) + 1);
    }
};

struct Reader {
    const unsigned char* p;
    quint64 varint() {
        quint64 v = 0;
        int shift = 0;
        // Gathers seven bits per byte until it reaches a byte with the high bit clear; that last
        // byte supplies the top bits.
        while (*p & 0x80) {
            v |= quint64(*p++ & 0x7F) << shift;
            shift += 7;
        }
        return v | (quint64(*p++) << shift);
    }
    void skip() {
        // Steps over one varint without decoding it, so a column reader can reach its field
        // cheaply.
        while (*p++ & 0x80) {
        }
    }
    QDate date() {
        const quint64 v = varint();
        // v - 1 removes the writer's +1 before the zigzag is undone.
        return v == 0 ? QDate() : QDate::fromJulianDay(unzigzag(v - 1) + DayBase);
    }
    QTime time() {
        const quint64 v = varint();
        if (v == 0) return {};
        const quint64 x = v - 1;
        // Bit 0 of x chooses between milliseconds and whole seconds, mirroring Writer::time.
        return QTime::fromMSecsSinceStartOfDay(int(x & 1 ? x >> 1 : (x >> 1) * 1000));
    }
    QDateTime updated() {
        const QDate d = date();
        const QTime t = time();
        // Last_updated is null only when both its date and its time are missing.
        return d.isValid() || t.isValid() ? QDateTime(d, t, Qt::UTC) : QDateTime();
    }
};

size_t lengthBytes(size_t n) {
    // Has to match the writer's length encoding: 200 bytes take 3 (Long16 plus two bytes), 70000
    // take 5.
    return n < FirstWord ? 1 : n <= 0xFFFF ? 3 : 5;
}
} // namespace

RowStore::RowStore(bool indexed) : indexed_(indexed) {}

void RowStore::clear() {
    // clear() leaves byRowId_ and far_ as they are, so only an unindexed store, which never fills
    // them, may be cleared.
    Q_ASSERT(!indexed_);
    // The first block holds at least a block's bytes, also when it was one row's own.
    if (blocks_.size() > 1) blocks_.resize(1);
    // The next add starts again at slot 0, at the start of block 0.
    used_ = 0;
    offsets_.clear();
}
RowStore::~RowStore() = default;

// A row's place: its block in the high 16 bits, its start in the block in the low ones.
char* RowStore::place(size_t bytes) {
    // used_ is set to a full block so that the next ordinary row opens a new block instead of
    // writing into this one.
    if (bytes > BlockBytes) {
        // A row larger than a block (only from a foreign program's very long text) gets its own.
        blocks_.push_back(std::make_unique<char[]>(bytes));
        used_ = BlockBytes;
        offsets_.push_back(std::uint32_t(blocks_.size() - 1) << 16);
        return blocks_.back().get();
    }
    // A row never spans two blocks; one that does not fit in what is left of the last block starts
    // a new block.
    if (blocks_.empty() || used_ + bytes > BlockBytes) {
        // The block number has to fit in the high 16 bits of the offset.
        if (blocks_.size() >= 0x10000) throw std::length_error("too many rows in memory");
        blocks_.push_back(std::make_unique<char[]>(BlockBytes));
        used_ = 0;
    }
    // Example: block 2 with 1000 bytes already used gives the offset 0x000203E8.
    offsets_.push_back(std::uint32_t(blocks_.size() - 1) << 16 | std::uint32_t(used_));
    char* at = blocks_.back().get() + used_;
    used_ += bytes;
    return at;
}

RowStore::Slot RowStore::add(const Fields& f) {
    // Ten varints of at most ten bytes each fit here, and their total, at most 100, fits the row's
    // one-byte length field.
    unsigned char numbers[10 * 11];
    Writer w{numbers};
    w.varint(quint64(f.rowId));
    w.date(f.date);
    w.time(f.time);
    for (int n : f.numbers)
        w.varint(zigzag(n));
    w.date(f.updatedDate);
    w.time(f.updatedTime);
    const size_t numberBytes = size_t(w.p - numbers);

    const std::string_view call = f.texts[CallText];
    // When BaseCall equals Call and neither is null, it is written as the single byte SameAsCall
    // and read back from Call.
    const bool baseIsCall =
        !f.nulls[CallText] && !f.nulls[BaseCallText] && f.texts[BaseCallText] == call;
    int words[TextCount];
    size_t bytes = 1 + numberBytes;
    // This pass only counts bytes so that place() can reserve the exact size. word() is called
    // here and may add a word, and the writing pass reuses words[] from it.
    for (int i = 0; i < TextCount; ++i) {
        words[i] = -1;
        if (f.nulls[i] || (i == BaseCallText && baseIsCall)) {
            bytes += 1;
            continue;
        }
        if (wordText[size_t(i)]) words[i] = word(i, f.texts[i]);
        // Example: a 6-byte call costs 7 bytes, while a band found in the word list costs 1.
        bytes += words[i] >= 0 ? 1 : lengthBytes(f.texts[i].size()) + f.texts[i].size();
    }

    // The slot is the index of the offset that place() is about to push.
    const auto slot = Slot(offsets_.size());
    auto* p = reinterpret_cast<unsigned char*>(place(bytes));
    *p++ = (unsigned char)numberBytes;
    std::memcpy(p, numbers, numberBytes);
    p += numberBytes;
    for (int i = 0; i < TextCount; ++i) {
        // Has to follow the counting pass branch for branch, or the row would overrun or underfill
        // its reserved bytes.
        if (f.nulls[i]) {
            *p++ = Null;
            continue;
        }
        if (i == BaseCallText && baseIsCall) {
            *p++ = SameAsCall;
            continue;
        }
        if (words[i] >= 0) {
            *p++ = (unsigned char)(FirstWord + words[i]);
            continue;
        }
        const size_t n = f.texts[i].size();
        // Extended lengths are written least significant byte first, as bytesAt reads them.
        if (n < FirstWord) {
            *p++ = (unsigned char)n;
        } else if (n <= 0xFFFF) {
            *p++ = Long16;
            *p++ = (unsigned char)n;
            *p++ = (unsigned char)(n >> 8);
        } else {
            *p++ = Long32;
            for (int k = 0; k < 4; ++k)
                *p++ = (unsigned char)(n >> (8 * k));
        }
        std::memcpy(p, f.texts[i].data(), n);
        p += n;
    }

    // An unindexed store keeps no rowId lookup.
    if (!indexed_) return slot;
    // rowIds are mostly 1 to the row count: a plain table, grown for them as they come, in any
    // order. One far beyond the rows read (a sparse table) goes to the map.
    if (f.rowId >= 0 &&
        (size_t(f.rowId) < byRowId_.size() || f.rowId < 2 * qint64(offsets_.size()) + (1 << 20))) {
        // Example: with 1000 rows, rowId 5000 goes into the table and rowId 2000000 goes to far_.
        // The table grows to at least 1.5 times its size.
        if (size_t(f.rowId) >= byRowId_.size())
            byRowId_.resize(std::max(size_t(f.rowId) + 1, byRowId_.size() * 3 / 2), NoSlot);
        byRowId_[size_t(f.rowId)] = slot;
        // A rowId that once went to far_ but now fits the table loses its map entry, so the map
        // holds only rowIds outside the table.
        if (!far_.empty()) far_.erase(f.rowId);
    } else {
        // Adding a rowId again replaces its slot; the earlier row stays in its block for any view
        // still holding it.
        far_[f.rowId] = slot;
    }
    return slot;
}

RowStore::Slot RowStore::add(const QsoRecord& r) {
    Fields f;
    f.rowId = r.rowId;
    f.date = r.Date;
    f.time = r.Time;
    f.numbers[0] = r.Sent_QSO_number;
    f.numbers[1] = r.Received_QSO_number;
    f.numbers[2] = r.QSO_points;
    f.numbers[3] = r.QSO_distance;
    f.numbers[4] = r.QSO_azimuth;
    f.updatedDate = r.Last_updated.date();
    f.updatedTime = r.Last_updated.time();
    // The UTF-8 buffers have to outlive add(f), because f.texts are views into them. A null
    // QString sets the null flag, while an empty one stays a zero-length text.
    std::array<QByteArray, TextCount> bytes;
    for (int i = 0; i < TextCount; ++i) {
        const QString& s = r.*textFields[size_t(i)];
        f.nulls[i] = s.isNull();
        bytes[size_t(i)] = s.toUtf8();
        f.texts[i] =
            std::string_view(bytes[size_t(i)].constData(), size_t(bytes[size_t(i)].size()));
    }
    return add(f);
}

int RowStore::word(int text, std::string_view bytes) {
    if (bytes.size() > MaxWordBytes) return -1;
    // Mostly the same word as the last row's.
    int& last = lastWord_[size_t(text)];
    // lastWord_ caches the last word seen for each column, so a column that repeats row after row
    // skips the search through up to 112 words.
    if (last >= 0 && words_[size_t(last)] == bytes) return last;
    for (size_t k = 0; k < words_.size(); ++k)
        if (words_[k] == bytes) return last = int(k);
    if (words_.size() >= MaxWords) return -1;
    // A deque keeps its existing strings in place when it grows, so views handed out by text()
    // stay valid.
    words_.emplace_back(bytes);
    return last = int(words_.size() - 1);
}

RowStore::Slot RowStore::find(qint64 rowId) const {
    // A NoSlot entry in the table falls through to the map.
    if (rowId >= 0 && size_t(rowId) < byRowId_.size() && byRowId_[size_t(rowId)] != NoSlot)
        return byRowId_[size_t(rowId)];
    if (far_.empty()) return NoSlot;
    const auto it = far_.find(rowId);
    return it == far_.end() ? NoSlot : it->second;
}

void RowStore::forget(qint64 rowId) {
    // Only the lookup is dropped; the packed bytes remain, and slots held elsewhere still read
    // them.
    if (rowId >= 0 && size_t(rowId) < byRowId_.size()) byRowId_[size_t(rowId)] = NoSlot;
    far_.erase(rowId);
}

const unsigned char* RowStore::row(Slot s) const {
    const std::uint32_t o = offsets_[s];
    return reinterpret_cast<const unsigned char*>(blocks_[o >> 16].get()) + (o & 0xFFFF);
}

std::string_view RowStore::bytesAt(const unsigned char*& p, unsigned char first) const {
    // A word code consumes no bytes after it; any other first byte is either the length itself or
    // a marker for a longer length field.
    if (first >= FirstWord && first < SameAsCall) return words_[first - FirstWord];
    size_t n = first;
    if (first == Long16) {
        n = size_t(p[0]) | size_t(p[1]) << 8;
        p += 2;
    } else if (first == Long32) {
        n = size_t(p[0]) | size_t(p[1]) << 8 | size_t(p[2]) << 16 | size_t(p[3]) << 24;
        p += 4;
    }
    const std::string_view out(reinterpret_cast<const char*>(p), n);
    p += n;
    return out;
}

unsigned char RowStore::seekText(Slot s, Col c, const unsigned char*& p) const {
    const unsigned char* r = row(s);
    // The row's first byte is the length of its numbers, so this lands on the first text.
    p = r + 1 + *r;
    // Walks every earlier text, so Operator, the 17th, costs 16 steps; Null and SameAsCall have no
    // bytes to step over. c has to be a text column.
    for (int i = 0;; ++i) {
        const unsigned char first = *p++;
        if (i == slotOf[size_t(c)]) return first;
        if (first != SameAsCall && first != Null) bytesAt(p, first);
    }
}

qint64 RowStore::rowId(Slot s) const {
    return qint64(Reader{row(s) + 1}.varint());
}

std::string_view RowStore::text(Slot s, Col c) const {
    const unsigned char* p = nullptr;
    const unsigned char first = seekText(s, c, p);
    if (first == Null) return {};
    // The SameAsCall byte is resolved by reading Call's own bytes.
    if (first == SameAsCall) return text(s, Col::Call);
    return bytesAt(p, first);
}

QString RowStore::string(Slot s, Col c) const {
    const unsigned char* p = nullptr;
    const unsigned char first = seekText(s, c, p);
    if (first == Null) return QString();
    const std::string_view b = first == SameAsCall ? text(s, Col::Call) : bytesAt(p, first);
    return QString::fromUtf8(b.data(), qsizetype(b.size()));
}

qint64 RowStore::number(Slot s, Col c) const {
    Reader r{row(s) + 1};
    r.skip(); // rowId
    r.skip(); // Date
    r.skip(); // Time
    // Example: Sent_QSO_number (slot 2) skips nothing more, while QSO_azimuth (slot 6) skips four
    // more varints; c has to be one of the five integer columns.
    for (int i = 2; i < slotOf[size_t(c)]; ++i)
        r.skip();
    return unzigzag(r.varint());
}

QDate RowStore::date(Slot s) const {
    Reader r{row(s) + 1};
    r.skip();
    return r.date();
}

QTime RowStore::time(Slot s) const {
    Reader r{row(s) + 1};
    r.skip();
    r.skip();
    return r.time();
}

QDateTime RowStore::updated(Slot s) const {
    Reader r{row(s) + 1};
    // Skips rowId, Date, Time and the five integers, eight varints in all.
    for (int i = 0; i < 8; ++i)
        r.skip();
    return r.updated();
}

// Decodes every field in one pass, rather than seeking from the row's start for each column.
QsoRecord RowStore::record(Slot s) const {
    const unsigned char* p = row(s);
    Reader r{p + 1};
    QsoRecord q;
    q.rowId = qint64(r.varint());
    q.Date = r.date();
    q.Time = r.time();
    q.Sent_QSO_number = int(unzigzag(r.varint()));
    q.Received_QSO_number = int(unzigzag(r.varint()));
    q.QSO_points = qint32(unzigzag(r.varint()));
    q.QSO_distance = qint32(unzigzag(r.varint()));
    q.QSO_azimuth = int(unzigzag(r.varint()));
    q.Last_updated = r.updated();
    for (size_t i = 0; i < TextCount; ++i) {
        const unsigned char first = *r.p++;
        if (first == Null) continue;
        if (first == SameAsCall) {
            // Call comes before BaseCall, so it is already decoded here.
            q.*textFields[i] = q.Call;
            continue;
        }
        const std::string_view b = bytesAt(r.p, first);
        q.*textFields[i] = QString::fromUtf8(b.data(), qsizetype(b.size()));
    }
    return q;
}

QVariant RowStore::value(Slot s, Col c) const {
    switch (c) {
    case Col::Date:
        return date(s);
    case Col::Time:
        return time(s);
    case Col::Last_updated:
        return updated(s);
    default:
        return LogColumns::isText(c) ? QVariant(string(s, c)) : QVariant(int(number(s, c)));
    }
}

int RowStore::compare(Slot a, Slot b, Col c) const {
    // Every case returns -1, 0 or 1.
    auto order = [](auto x, auto y) { return x == y ? 0 : (x < y ? -1 : 1); };
    switch (c) {
    case Col::Date: {
        const QDate x = date(a), y = date(b);
        return x == y ? 0 : order(x.toJulianDay(), y.toJulianDay());
    }
    case Col::Time: {
        const QTime x = time(a), y = time(b);
        // An invalid time counts as -1 and sorts before midnight.
        return order(x.isValid() ? x.msecsSinceStartOfDay() : -1,
                     y.isValid() ? y.msecsSinceStartOfDay() : -1);
    }
    case Col::Last_updated: {
        // Its fields, as the table's text orders them.
        const QDateTime x = updated(a), y = updated(b);
        const int d = order(x.date().toJulianDay(), y.date().toJulianDay());
        if (d != 0) return d;
        return order(x.time().isValid() ? x.time().msecsSinceStartOfDay() : -1,
                     y.time().isValid() ? y.time().msecsSinceStartOfDay() : -1);
    }
    default:
        if (LogColumns::isText(c)) {
            // Compares raw UTF-8 bytes as memcmp does; null and empty both give an empty view and
            // compare equal.
            const int d = text(a, c).compare(text(b, c));
            return d == 0 ? 0 : (d < 0 ? -1 : 1);
        }
        return order(number(a, c), number(b, c));
    }
}

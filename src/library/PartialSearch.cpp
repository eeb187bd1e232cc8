/*
 * Partial-callsign search over the open log and the call library, with a dupe check and a
 * placement of the result on screen. search splits the typed text into a base call, a suffix and
 * '?'-separated fragments, and runs the dupe check; locatorSearch instead sets up a search by
 * exact locator. build then makes the list, either in full (a log pass, then a merged library
 * scan) or by refining the previous list, and examine collects locators, bands and a first
 * candidate from it. Both sources are scanned as '\n'-separated byte buffers: the library's own,
 * and the log's, which syncLogBytes rebuilds only when the log changes.
 */
#include "PartialSearch.h"

#include "CallLibrary.h"
#include "Prefix.h"
#include "core/Bands.h"
#include "core/Callsign.h"
#include "log/LogTable.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Entries hold at most this many callsign bytes. Longer calls are cut, both in entries and in the
// log's call buffer.
constexpr size_t MaxCall = 15;

// Latin-1 bytes of a short text; other characters become '?'.
size_t toBytes(const QString& s, char* buf, size_t cap) {
    // Stops after cap characters. The return value is the number of bytes written.
    const size_t n = std::min(size_t(s.size()), cap);
    const QChar* d = s.constData();
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = d[i].unicode();
        buf[i] = u < 256 ? char(u) : '?';
    }
    return n;
}

std::string bytesOf(const QString& s) {
    std::string out(size_t(s.size()), '\0');
    out.resize(toBytes(s, out.data(), out.size()));
    return out;
}

// The first place of needle in the bytes, or nullptr. Callsign pieces are short and the
// library's callsigns sit in one buffer, so candidates are found 16 bytes at a time by
// their first two characters.
const char* findPiece(const char* hay, size_t n, std::string_view needle) {
    // Empty needles, and needles longer than the bytes, are never found. A one-byte needle goes
    // straight to memchr.
    const size_t m = needle.size();
    if (m == 0 || m > n) return nullptr;
    if (m == 1) return static_cast<const char*>(std::memchr(hay, needle[0], n));
    const size_t last = n - m;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i second = _mm_set1_epi8(needle[1]);
    // Each block tests 16 positions for the needle's first byte and, one byte on, its second. The
    // bound i + 17 <= n keeps the shifted load at i + 1 inside the n bytes. Example: n = 40 runs
    // blocks at i = 0 and 16, then the loop below takes i = 32 up to last.
    for (; i + 17 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + 1));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second))));
        while (mask) {
            const size_t pos = i + size_t(__builtin_ctz(mask));
            // Set bits come in ascending order and later blocks start higher. The first candidate
            // past last therefore means the needle fits nowhere further on.
            if (pos > last) return nullptr;
            if (std::memcmp(hay + pos + 2, needle.data() + 2, m - 2) == 0) return hay + pos;
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= last; ++i)
        if (hay[i] == needle[0] && std::memcmp(hay + i + 1, needle.data() + 1, m - 1) == 0)
            return hay + i;
    return nullptr;
}

// "Contains" as the search means it: an empty piece is never found.
bool holds(std::string_view text, std::string_view piece) {
    return !piece.empty() && text.find(piece) != std::string_view::npos;
}

// Earlier in the ByBaseCall index (within one base call): Date, Time, Sent_QSO_number.
bool earlier(const QsoRecord& a, const QsoRecord& b) {
    // An invalid time sorts before every valid one, and rowId breaks the last tie, so no two rows
    // compare equal.
    if (a.Date != b.Date) return a.Date.toJulianDay() < b.Date.toJulianDay();
    const int ta = a.Time.isValid() ? a.Time.msecsSinceStartOfDay() : -1;
    const int tb = b.Time.isValid() ? b.Time.msecsSinceStartOfDay() : -1;
    if (ta != tb) return ta < tb;
    if (a.Sent_QSO_number != b.Sent_QSO_number) return a.Sent_QSO_number < b.Sent_QSO_number;
    return a.rowId < b.rowId;
}
} // namespace

void PartialSearch::setLibrary(const CallLibrary* library) {
    library_ = library;
    reset();
}

void PartialSearch::reset() {
    clearLists();
    drawn_.clear();
    lastText_.clear();
    lastBand_.clear();
    libraryGeneration_ = library_ ? library_->generation() : -1;
}

void PartialSearch::clearLists() {
    logMatches_.clear();
    logSuffixMatches_.clear();
    librarySuffixMatches_.clear();
    result_.clear();
}

void PartialSearch::clearOutputs() {
    dupeFound_ = false;
    dupeCall_.clear();
    dupeSent_ = dupeReceived_ = 0;
    // Without a dupe, the reported date and time are the clock's local now.
    const QDateTime now = Platform::clock().localNow();
    dupeDate_ = now.date();
    dupeTime_ = now.time();
    firstCandidate_.clear();
    firstCandidateBase_.clear();
    locators_.clear();
    libraryBands_ = workedBands_ = 0;
}

QString PartialSearch::libraryBandsText() const {
    return BandBitsText(libraryBands_);
}

QString PartialSearch::workedBandsText() const {
    return BandBitsText(workedBands_);
}

QStringList PartialSearch::entries() const {
    QStringList out;
    out.reserve(qsizetype(result_.size()));
    for (const Entry& e : result_)
        out << QString::fromLatin1(e.key().data(), qsizetype(e.key().size()));
    return out;
}

// ---- search -------------------------------------------------------------------------------

bool PartialSearch::search(const QString& text, const QString& band, int currentNumber) {
    mode_ = Mode::Call;
    typedSuffix_.clear();
    clearOutputs();
    text_ = text;
    if (text.size() < 2) return false;

    typedBaseQ_ = BaseCall(text);
    typedBase_ = bytesOf(typedBaseQ_);
    baseSuffix_ = bytesOf(CallSuffix(typedBaseQ_));
    // The typed suffix is used for matching only when it has two or more characters. baseSuffix_
    // keeps even a one-character suffix for the library suffix scan.
    if (baseSuffix_.size() >= 2) typedSuffix_ = baseSuffix_;
    band_ = band;
    currentNumber_ = currentNumber;
    fragments_.clear();
    for (const QString& f : text.split('?', Qt::SkipEmptyParts))
        fragments_.push_back(bytesOf(f));

    // Dupe check along the base call: the first scoring QSO of this station on this band,
    // leaving out the QSO being edited (the one carrying the current number).
    if (log_ && log_->active()) {
        syncLogBytes();
        const RowList& rows = log_->rows();
        std::optional<QsoRecord> dupe;
        // Rows whose call or other base call has the base call's bytes; each is then compared
        // as it stands.
        const std::string line = '\n' + bytesOf(typedBaseQ_) + '\n';
        std::vector<size_t> candidates;
        auto lookIn = [&](const std::string& text, const std::vector<uint32_t>& starts,
                          const std::vector<uint32_t>* rowOf) {
            for (const char* hit = findPiece(text.data(), text.size(), line); hit;
                 hit = findPiece(hit + 1, size_t(text.data() + text.size() - hit - 1), line)) {
                // at is the offset just past the leading '\n', the start of the matched entry.
                // upper_bound over the entry starts, minus one, gives that entry's index. Example:
                // starts {1, 8, 15} and a hit at offset 7 give at = 8 and k = 1. For the base
                // buffer, baseRow turns k into a row; an index beyond it becomes rows.size(),
                // which is skipped below.
                const auto at = uint32_t(hit - text.data() + 1);
                const size_t k =
                    size_t(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
                candidates.push_back(rowOf ? (k < rowOf->size() ? (*rowOf)[k] : rows.size()) : k);
            }
        };
        // A row whose base call equals its short, plain call is only in the call buffer; the
        // others are in the base buffer. One row may be listed twice, but only the earliest
        // matching row is kept.
        lookIn(logBytes_.calls, logBytes_.callOff, nullptr);
        lookIn(logBytes_.bases, logBytes_.baseOff, &logBytes_.baseRow);
        for (const size_t i : candidates) {
            if (i >= rows.size()) continue;
            QsoRecord r = rows[i];
            // The byte match only narrows the rows. The row must also have exactly this base call,
            // be on the searched band, score points, and not be the QSO carrying the current
            // number.
            if (r.BaseCall != typedBaseQ_) continue;
            if (r.Band != band_ || r.QSO_points == 0 || r.Sent_QSO_number == currentNumber_)
                continue;
            if (!dupe || earlier(r, *dupe)) dupe = std::move(r);
        }
        if (dupe) {
            dupeFound_ = true;
            dupeCall_ = dupe->Call;
            dupeSent_ = dupe->Sent_QSO_number;
            dupeReceived_ = dupe->Received_QSO_number;
            dupeDate_ = dupe->Date;
            dupeTime_ = dupe->Time;
        }
    }
    return true;
}

void PartialSearch::locatorSearch(const QString& locator, const QString& band) {
    mode_ = Mode::Locator;
    wantedLocator_ = locator;
    wantedLocatorB_ = bytesOf(locator);
    band_ = band;
}

// ---- helpers ------------------------------------------------------------------------------

bool PartialSearch::fragmentsMatch(std::string_view c) const {
    // Fragments are found left to right, each after the start of the one before. Example: "AB"
    // then "BC" match "ABC", but "BC" then "AB" do not. With no fragments every callsign matches.
    size_t from = 0;
    for (const std::string& f : fragments_) {
        if (from > c.size()) return false;
        const size_t q = c.find(f, from);
        if (q == std::string_view::npos) return false;
        // The next piece is looked for from the second character of this one on.
        from = q + 1;
    }
    return true;
}

void PartialSearch::addLocator(const QString& wwl) {
    // Locators keep the order they were first seen in; empty and repeated ones are skipped.
    if (!wwl.isEmpty() && !locators_.contains(wwl)) locators_ << wwl;
}

void PartialSearch::addLocator(std::string_view wwl) {
    addLocator(QString::fromLatin1(wwl.data(), qsizetype(wwl.size())));
}

void PartialSearch::setCandidate(const QString& call) {
    firstCandidate_ = call;
    firstCandidateBase_ = BaseCall(call);
}

PartialSearch::Entry PartialSearch::logEntry(const QString& call, std::string_view bytes, int cls) {
    Entry e;
    // The cut callsign is followed by '=' and the class digit (1 for this band, 2 for another
    // band, 3 for the library). Base and suffix positions are clamped so they never point past the
    // cut.
    e.len = uint8_t(std::min(bytes.size(), MaxCall));
    std::memcpy(e.s, bytes.data(), e.len);
    e.s[e.len] = '=';
    e.s[e.len + 1] = char('0' + cls);
    e.cls = uint8_t(cls);
    const auto [at, n] = CallLibrary::basePlace(call);
    e.baseOff = uint8_t(std::min(at, int(e.len)));
    e.baseLen = uint8_t(std::min(n, int(e.len) - e.baseOff));
    e.sufOff = uint8_t(std::min(CallLibrary::suffixStart(call), int(e.len)));
    return e;
}

PartialSearch::Entry PartialSearch::libraryEntry(int p) const {
    Entry e;
    const std::string_view c = library_->callAt(p);
    e.len = uint8_t(std::min(c.size(), MaxCall));
    std::memcpy(e.s, c.data(), e.len);
    e.s[e.len] = '=';
    e.s[e.len + 1] = '3';
    e.cls = 3;
    const std::string_view b = library_->baseAt(p);
    // The base view points into the callsign, so its distance from the start is the base offset.
    // The suffix offset is the callsign length minus the suffix length. lib keeps the position for
    // later lookups without a search.
    e.baseOff = uint8_t(std::min(size_t(b.data() - c.data()), size_t(e.len)));
    e.baseLen = uint8_t(std::min(b.size(), size_t(e.len - e.baseOff)));
    e.sufOff = uint8_t(std::min(c.size() - library_->suffixAt(p).size(), size_t(e.len)));
    e.lib = p;
    return e;
}

void PartialSearch::scanLibrary(std::string_view needle, bool fragments,
                                std::vector<int>& out) const {
    out.clear();
    if (needle.empty() || library_->size() == 0) return;
    const std::string& buf = library_->callBuffer();
    const std::vector<uint32_t>& offs = library_->callOffsets();
    const char* b = buf.data();
    const size_t end = buf.size();
    size_t from = 0;
    size_t p = 0;
    // Hits come in buffer order, so the record index p only moves forward. After a hit the search
    // resumes at the next record's start, so each record is reported at most once, in ascending
    // order.
    while (from < end) {
        const char* hit = findPiece(b + from, end - from, needle);
        if (!hit) break;
        const size_t off = size_t(hit - b);
        while (offs[p + 1] <= off)
            ++p;
        if (!fragments || fragmentsMatch(library_->callAt(int(p)))) out.push_back(int(p));
        from = offs[p + 1];
    }
}

std::pair<size_t, size_t> PartialSearch::logRowsOf(const QString& call) const {
    // The view is in the table's byte order of callsigns.
    const RowList& rows = log_->rows();
    const QByteArray c = call.toUtf8();
    const std::string_view key(c.constData(), size_t(c.size()));
    // This is a binary search for the first row whose Call text is not below the key, then a walk
    // over the equal rows. The range is empty (lo == hi) when the call is not in the log.
    size_t lo = 0, hi = rows.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (rows.text(mid, Col::Call) < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    hi = lo;
    while (hi < rows.size() && rows.text(hi, Col::Call) == key)
        ++hi;
    return {lo, hi};
}

// ---- the log's bytes ----------------------------------------------------------------------

void PartialSearch::syncLogBytes() {
    LogBytes& b = logBytes_;
    const RowList& rows = log_->rows();
    const qint64 generation = log_->generation();
    const qint64 first = rows.empty() ? 0 : rows.rowId(0);
    const qint64 last = rows.empty() ? 0 : rows.rowId(rows.size() - 1);
    // The cached buffers are kept while the log object, its generation, its row count and the row
    // ids at both ends are unchanged.
    if (b.log == log_ && b.generation == generation && b.rows == rows.size() &&
        b.firstRowId == first && b.lastRowId == last)
        return;
    b.log = log_;
    b.generation = generation;
    b.rows = rows.size();
    b.firstRowId = first;
    b.lastRowId = last;
    // Both buffers start with '\n' and their offset lists with 1. Entry k therefore runs from
    // off[k] to off[k+1] - 1, its '\n' last, and the final offset is the buffer's end.
    b.calls.assign(1, '\n');
    b.bases.assign(1, '\n');
    b.callOff.assign(1, 1);
    b.baseOff.assign(1, 1);
    b.baseRow.clear();
    b.callOff.reserve(rows.size() + 1);
    b.calls.reserve(rows.size() * 9);
    // The table's UTF-8 as Latin-1: the same bytes for a callsign of plain letters.
    auto append = [](std::string& to, std::string_view utf8, size_t cap) {
        // ASCII bytes are copied as they are. Anything else is decoded from UTF-8 and written as
        // Latin-1 with '?', so each character takes one byte.
        if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
            to.append(utf8.substr(0, cap));
        } else {
            const QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            const size_t at = to.size();
            to.resize(at + std::min(size_t(s.size()), cap));
            toBytes(s, to.data() + at, cap);
        }
        to += '\n';
    };
    uint32_t row = 0;
    rows.forEachSlot([&](RowStore::Slot s) {
        const RowStore& store = rows.store();
        const std::string_view call = store.text(s, Col::Call);
        const std::string_view base = store.text(s, Col::BaseCall);
        append(b.calls, call, MaxCall);
        b.callOff.push_back(uint32_t(b.calls.size()));
        const bool plain =
            std::all_of(call.begin(), call.end(), [](char c) { return (c & 0x80) == 0; });
        // A row gets a base entry only when its call entry cannot stand for its base call: the
        // base differs, the call was cut to MaxCall, or the call is not plain ASCII.
        if (base != call || call.size() > MaxCall || !plain) {
            append(b.bases, base, std::string_view::npos);
            b.baseOff.push_back(uint32_t(b.bases.size()));
            b.baseRow.push_back(row);
        }
        ++row;
    });
}

void PartialSearch::logRowsHolding(std::initializer_list<std::string_view> pieces,
                                   std::vector<int>& out) {
    out.clear();
    const std::string& calls = logBytes_.calls;
    const std::vector<uint32_t>& starts = logBytes_.callOff;
    for (const std::string_view piece : pieces) {
        if (piece.empty()) continue;
        // Each piece scans the whole buffer and adds each row that holds it once. The sort and
        // unique at the end merge the pieces' rows into ascending row indexes.
        size_t from = 0, p = 0;
        while (from < calls.size()) {
            const char* hit = findPiece(calls.data() + from, calls.size() - from, piece);
            if (!hit) break;
            const size_t off = size_t(hit - calls.data());
            while (starts[p + 1] <= off)
                ++p;
            out.push_back(int(p));
            from = starts[p + 1];
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// ---- the log pass -------------------------------------------------------------------------

void PartialSearch::logPass() {
    logMatches_.clear();
    logSuffixMatches_.clear();
    accepted_.clear();
    syncLogBytes();
    const RowList& rows = log_->rows();
    // A row is taken only when its callsign holds the first fragment, the typed base call or
    // the typed suffix; without a fragment or a base call every row is looked at.
    if (fragments_.empty() || typedBase_.empty()) {
        logHits_.resize(rows.size());
        std::iota(logHits_.begin(), logHits_.end(), 0);
    } else {
        logRowsHolding({fragments_.front(), typedBase_, typedSuffix_}, logHits_);
    }
    // A row's columns are read only for the rows its callsign's bytes let through.
    const QByteArray band = band_.toUtf8();
    auto bandMark = [&](size_t i) {
        return rows.text(i, Col::Band) == std::string_view(band.constData(), size_t(band.size()))
                   ? 1
                   : 2;
    };
    for (const int i : logHits_) {
        const std::string_view c = logBytes_.call(size_t(i));
        bool take = fragmentsMatch(c);
        // A row that fails the fragments still counts when its base is the typed base call. A call
        // without "/" must equal it; one with "/" is compared by BaseCall. So "OK1ABC/P" counts
        // for "OK1ABC", but "OK1ABCD" does not.
        if (!take && c.find(typedBase_) != std::string_view::npos)
            take = c.find('/') == std::string_view::npos
                       ? c == typedBase_
                       : BaseCall(rows.string(size_t(i), Col::Call)) == typedBaseQ_;
        if (take) {
            const QString call = rows.string(size_t(i), Col::Call);
            logMatches_.push_back(logEntry(call, c, bandMark(size_t(i))));
            accepted_.push_back(i);
            // The first row accepted, in row order, becomes the candidate, with its received
            // locator.
            if (firstCandidate_.isEmpty()) {
                setCandidate(call);
                addLocator(rows.string(size_t(i), Col::Received_WWL));
            }
        } else if (holds(c, typedSuffix_)) {
            const QString call = rows.string(size_t(i), Col::Call);
            // The typed suffix must stand in the row's own suffix, not just anywhere in the call.
            if (holds(c.substr(size_t(CallLibrary::suffixStart(call))), typedSuffix_)) {
                logSuffixMatches_.push_back(logEntry(call, c, bandMark(size_t(i))));
                accepted_.push_back(i);
            }
        }
    }
    // Whole entries are sorted, so "=1" comes before "=2" for one callsign.
    for (auto* list : {&logMatches_, &logSuffixMatches_}) {
        std::sort(list->begin(), list->end(),
                  [](const Entry& a, const Entry& b) { return a.key() < b.key(); });
        list->erase(std::unique(list->begin(), list->end(),
                                [](const Entry& a, const Entry& b) { return a.key() == b.key(); }),
                    list->end());
    }
}

namespace {
template <class E> void appendFirstPerCall(const std::vector<E>& from, std::vector<E>& to) {
    // The list must be sorted by key, so each callsign's first entry is its "=1" one when it was
    // worked on this band.
    for (size_t i = 0; i < from.size(); ++i)
        if (i == 0 || from[i].call() != from[i - 1].call()) to.push_back(from[i]);
}
} // namespace

// ---- building the list -------------------------------------------------------------------

void PartialSearch::markLibraryInLog() {
    const int n = library_->size();
    // A library record is marked when its callsign is among the log's matches or suffix matches,
    // so the station is not listed twice.
    inLog_.assign(size_t(n), 0);
    for (const auto* list : {&logMatches_, &logSuffixMatches_})
        for (const Entry& e : *list)
            for (int p = library_->lowerBound(e.call()); p < n && library_->callAt(p) == e.call();
                 ++p)
                inLog_[size_t(p)] = 1;
}

void PartialSearch::fullBuild() {
    clearLists();
    if (fragments_.empty()) return;
    logPass();
    appendFirstPerCall(logMatches_, result_);

    markLibraryInLog();
    const int n = library_->size();
    scanLibrary(fragments_.front(), true, hits_);
    // The suffix scan uses baseSuffix_, even a one-character one, and ignores the fragments. An
    // empty suffix gives no hits.
    scanLibrary(baseSuffix_, false, suffixHits_);
    // Both walks are one walk in library order.
    size_t i = 0, j = 0;
    // Two ascending position lists are merged; a position in both is taken once, as a fragment
    // hit. Example: hits {3, 9} and suffix hits {5, 9} visit 3 (fragment), 5 (suffix), then 9
    // (fragment).
    while (i < hits_.size() || j < suffixHits_.size()) {
        const int fp = i < hits_.size() ? hits_[i] : n;
        const int sp = j < suffixHits_.size() ? suffixHits_[j] : n;
        const int p = std::min(fp, sp);
        const bool fragment = p == fp;
        if (fp == p) ++i;
        if (sp == p) ++j;
        const std::string_view c = library_->callAt(p);
        // Records of one callsign are adjacent, so a record whose callsign equals the previous
        // one's is a station already handled.
        const bool listed = inLog_[size_t(p)] || (p > 0 && library_->callAt(p - 1) == c);
        if (fragment) {
            if (!listed) {
                result_.push_back(libraryEntry(p));
                if (firstCandidate_.isEmpty()) {
                    setCandidate(QString::fromLatin1(c.data(), qsizetype(c.size())));
                    addLocator(library_->wwlAt(p));
                }
            }
        } else if (!listed) {
            librarySuffixMatches_.push_back(libraryEntry(p));
        }
        // libraryBands_ takes the QRV of the last visited record of the typed base call, not the
        // union.
        if (library_->baseAt(p) == typedBase_) {
            addLocator(library_->wwlAt(p));
            libraryBands_ = library_->qrvAt(p);
        }
    }
    appendFirstPerCall(logSuffixMatches_, result_);
    result_.insert(result_.end(), librarySuffixMatches_.begin(), librarySuffixMatches_.end());
}

void PartialSearch::refine() {
    // Refining adds nothing. It keeps only entries that still match the fragments, have exactly
    // the typed base call, or hold the typed suffix in their own suffix.
    std::erase_if(result_, [this](const Entry& e) {
        return !fragmentsMatch(e.call()) && e.base() != typedBase_ &&
               !holds(e.suffix(), typedSuffix_);
    });
    // A first locator from the first listed station of the same prefix.
    const QString prefix = PrefixWithoutDigit(typedBaseQ_);
    if (prefix.isEmpty()) return;
    const RowList& rows = log_->rows();
    for (const Entry& e : result_) {
        if (!locators_.isEmpty()) break;
        const QString call = e.callText();
        if (PrefixWithoutDigit(call) != prefix) continue;
        const auto [a, b] = logRowsOf(call);
        if (a < b && !rows[a].Received_WWL.isEmpty()) {
            addLocator(rows[a].Received_WWL);
        } else {
            const int p = e.lib >= 0 ? e.lib : library_->find(e.call());
            if (p >= 0) addLocator(library_->wwlAt(p));
        }
    }
}

void PartialSearch::examine() {
    const RowList& rows = log_->rows();
    for (const Entry& e : result_) {
        // An entry of the typed base call adds the locator and band bit of each of its log rows.
        // Each library record of exactly that callsign adds its locator and ORs its QRV in.
        if (e.base() == typedBase_) {
            const QString call = e.callText();
            const auto [a, b] = logRowsOf(call);
            for (size_t k = a; k < b; ++k) {
                addLocator(rows[k].Received_WWL);
                workedBands_ |= BandBit(rows[k].Band);
            }
            // A library record of this very callsign makes it the candidate: what a guess of
            // another base call collected goes. Without a record the guess stands; with no
            // guess at all (a refined list) nothing collected for the station is dropped.
            for (int p = library_->lowerBound(e.call());
                 p < library_->size() && library_->callAt(p) == e.call(); ++p) {
                if (firstCandidateBase_ != typedBaseQ_) {
                    if (!firstCandidate_.isEmpty()) locators_.clear();
                    setCandidate(call);
                }
                addLocator(library_->wwlAt(p));
                libraryBands_ |= library_->qrvAt(p);
            }
        } else if (firstCandidate_.isEmpty() && e.call().starts_with(typedBase_)) {
            const QString call = e.callText();
            setCandidate(call);
            bool fromLog = false;
            if (e.cls != 3) {
                const auto [a, b] = logRowsOf(call);
                if (a < b) {
                    addLocator(rows[a].Received_WWL);
                    fromLog = true;
                }
            }
            if (!fromLog) {
                const int p = library_->find(e.call());
                if (p >= 0) addLocator(library_->wwlAt(p));
            }
        }
    }
}

void PartialSearch::locatorBuild() {
    clearLists();
    const RowList& rows = log_->rows();
    const RowStore& store = rows.store();
    const QByteArray wanted = wantedLocator_.toUtf8();
    const std::string_view wantedBytes(wanted.constData(), size_t(wanted.size()));
    char buf[MaxCall + 1];
    rows.forEachSlot([&](RowStore::Slot s) {
        // Only rows whose received locator equals the wanted one, byte for byte, are taken. Their
        // calls are cut to MaxCall bytes in buf.
        if (store.text(s, Col::Received_WWL) != wantedBytes) return;
        const QString call = store.string(s, Col::Call);
        logMatches_.push_back(logEntry(call, std::string_view(buf, toBytes(call, buf, MaxCall)),
                                       store.string(s, Col::Band) == band_ ? 1 : 2));
    });
    std::sort(logMatches_.begin(), logMatches_.end(),
              [](const Entry& a, const Entry& b) { return a.key() < b.key(); });
    appendFirstPerCall(logMatches_, result_);
    markLibraryInLog();
    std::string_view previous;
    bool any = false;
    // A library record is skipped when its station is already listed from the log, or when its
    // callsign matches the last one added.
    for (int p = 0; p < library_->size(); ++p) {
        if (library_->wwlAt(p) != wantedLocatorB_) continue;
        const std::string_view c = library_->callAt(p);
        if (inLog_[size_t(p)] || (any && c == previous)) continue;
        result_.push_back(libraryEntry(p));
        previous = c;
        any = true;
    }
}

void PartialSearch::build() {
    refined_ = false;
    if (!log_ || !log_->active() || !library_) return;
    // A rebuilt library makes the stored positions stale (Entry::lib, inLog_), so all state is
    // reset and this build is a full one.
    if (library_->generation() != libraryGeneration_) reset();
    if (mode_ == Mode::Call) {
        // Refining only narrows the previous list. It is used when the same text, or that text
        // plus one character, is searched on the same band. A suffix of exactly two characters, or
        // an empty base call, forces a full build. Example: "OK1A" after "OK1" refines; "OK1"
        // after "OK1A" does not.
        const bool refine = typedSuffix_.size() != 2 && !typedBase_.empty() && band_ == lastBand_ &&
                            !lastText_.isEmpty() &&
                            (lastText_ == text_ || lastText_ == text_.chopped(1));
        if (refine) {
            this->refine();
            refined_ = true;
        } else {
            fullBuild();
        }
        examine();
        lastText_ = text_;
        lastBand_ = band_;
    } else {
        locatorBuild();
        // Clearing the last text makes the next call search build in full.
        lastText_.clear();
        lastBand_.clear();
    }
}

void PartialSearch::computeHidden() {
    // Recomputes locators and library bands for the typed base call without touching the result
    // list. It reruns logPass, which replaces the log match lists and accepted_.
    if (!log_ || !log_->active() || !library_ || fragments_.empty()) return;
    logPass();
    const RowList& rows = log_->rows();
    scanLibrary(fragments_.front(), true, hits_);
    size_t cur = 0;
    auto callAtCursor = [&]() { return logBytes_.call(size_t(accepted_[cur])); };
    // Library hits and accepted log rows are both in callsign order, so one cursor steps through
    // the log rows alongside the hits.
    for (const int p : hits_) {
        const std::string_view c = library_->callAt(p);
        // The log cursor stays on its last row once it runs out.
        while (cur + 1 < accepted_.size() && callAtCursor() < c)
            ++cur;
        if (library_->baseAt(p) != typedBase_) continue;
        const QString logWwl =
            accepted_.empty() ? QString() : rows.string(size_t(accepted_[cur]), Col::Received_WWL);
        const std::string_view w = library_->wwlAt(p);
        // A library locator is appended unless the list's last locator equals the cursor row's
        // received locator. libraryBands_ keeps the last record's QRV.
        if (locators_.isEmpty() || locators_.last() != logWwl)
            locators_ << QString::fromLatin1(w.data(), qsizetype(w.size()));
        libraryBands_ = library_->qrvAt(p);
    }
}

// ---- placing ------------------------------------------------------------------------------

void PartialSearch::layout(const Metrics& m) {
    drawn_.clear();
    // Nothing is placed when a line has no height, the area is narrower than one pixel, or it is
    // lower than one line.
    if (m.lineHeight <= 0 || m.height < m.lineHeight || m.width <= 0) return;
    int narrowest = 1 << 30;
    // narrowest is the smallest positive advance of printable ASCII. With no positive advance it
    // stays huge, and the check below stops at the first entry.
    for (int c = 0x21; c < 0x7F; ++c)
        if (m.advance[size_t(c)] > 0) narrowest = std::min(narrowest, m.advance[size_t(c)]);
    int x = 0, y = 0, column = 0;
    for (const Entry& e : result_) {
        // When the next line would cross the bottom, a new column starts to the right of this
        // column's widest entry plus ColumnGap. Example: a lineHeight of 14 and a height of 40
        // give two lines per column, at y 0 and 14.
        if (y + m.lineHeight > m.height) {
            x += column + Metrics::ColumnGap;
            y = 0;
            column = 0;
        }
        if (x + narrowest > m.width) break; // nothing fits any more
        int w = 0;
        // The width counts only the callsign bytes, not the '=' and class digit after them.
        for (uint8_t k = 0; k < e.len; ++k)
            w += m.advance[static_cast<unsigned char>(e.s[k])];
        if (x + w > m.width) continue; // skipped; the next one may be narrower
        drawn_.push_back({x, y, x + w, y + m.lineHeight, e.callText(), e.cls});
        y += m.lineHeight;
        column = std::max(column, w);
    }
}

#pragma once
#include "QsoRecord.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The rows of one log table as this program last read or wrote them, each packed into a few
// dozen bytes: numbers as variable-length integers, texts as their UTF-8 bytes. A row is
// written once and never changed; a changed row is a new one. Every view of the table holds
// row numbers (slots) into one store, so a row that several views show is kept once.
class RowStore {
  public:
    using Slot = std::uint32_t;
    static constexpr Slot NoSlot = 0xFFFFFFFFu;

    // The fields of one row before it is packed: the texts as bytes, so that rows read from
    // the table are packed without making strings of them.
    struct Fields {
        qint64 rowId = 0;
        QDate date;
        QTime time;
        int numbers[5] = {}; // Sent_QSO_number, Received_QSO_number, QSO_points, distance, azimuth
        QDate updatedDate;
        QTime updatedTime;
        std::string_view texts[17]; // in column order
        bool nulls[17] = {};
    };

    // indexed: rows are found by their rowId (a table's store); a store for one row at a time
    // (a pass that keeps nothing) is not.
    explicit RowStore(bool indexed = true);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Packs the row; it becomes the row of its rowId.
    Slot add(const Fields& f);
    Slot add(const QsoRecord& r);
    // The slot holding the row of this rowId, NoSlot when there is none.
    Slot find(qint64 rowId) const;
    // The row of this rowId is gone.
    void forget(qint64 rowId);
    size_t size() const { return offsets_.size(); }
    // Empties an unindexed store, keeping its first block for the next row.
    void clear();

    QsoRecord record(Slot s) const;
    qint64 rowId(Slot s) const;
    // A text column's bytes (empty for a null).
    std::string_view text(Slot s, Col c) const;
    QString string(Slot s, Col c) const;
    // An integer column.
    qint64 number(Slot s, Col c) const;
    QDate date(Slot s) const;
    QTime time(Slot s) const;
    QDateTime updated(Slot s) const; // Last_updated
    // Any column, as QsoRecord::value gives it.
    QVariant value(Slot s, Col c) const;
    // The order of two rows on one column, as the table's indexes sort it.
    int compare(Slot a, Slot b, Col c) const;

  private:
    const unsigned char* row(Slot s) const;
    char* place(size_t bytes);
    // The word of the store's list with these bytes, added when there is room; -1 when none.
    int word(int text, std::string_view bytes);
    // The first byte of column c's text in the row; p is then at the bytes that follow it.
    unsigned char seekText(Slot s, Col c, const unsigned char*& p) const;
    // The bytes of the text whose first byte was first; p moves past them.
    std::string_view bytesAt(const unsigned char*& p, unsigned char first) const;

    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = 0;                    // bytes used of the last block
    std::vector<std::uint32_t> offsets_; // each slot's block and place in it
    std::deque<std::string> words_;      // kept in place: texts point into them
    int lastWord_[17] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<Slot> byRowId_;            // rowId -> slot for the usual small rowIds
    std::unordered_map<qint64, Slot> far_; // the others
    bool indexed_;
};

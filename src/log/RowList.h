#pragma once
#include "QsoRecord.h"
#include "RowStore.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// The rows of a cursor in its index order: slots into the table's store of packed rows. Kept
// in chunks of a bounded size, so that a row sorting anywhere in a large band is placed or
// taken out by moving at most one chunk. A copy shares the chunks until one of the two changes
// them, so that views of the same rows (the log view and the rules on one band) hold them once.
// A row is handed out as a record made on each call; a pass over many rows that needs a few
// columns reads them with text(), number() or value().
class RowList {
  public:
    using Slot = RowStore::Slot;

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = QsoRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QsoRecord;
        struct Arrow {
            QsoRecord record;
            const QsoRecord* operator->() const { return &record; }
        };

        const_iterator() = default;
        QsoRecord operator*() const { return (*list_)[index_]; }
        Arrow operator->() const { return {**this}; }
        QsoRecord operator[](difference_type n) const { return *(*this + n); }
        size_t index() const { return index_; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator t = *this;
            ++*this;
            return t;
        }
        const_iterator& operator--() {
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator t = *this;
            --*this;
            return t;
        }
        const_iterator& operator+=(difference_type n) {
            index_ = size_t(difference_type(index_) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return difference_type(a.index_) - difference_type(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

      private:
        friend class RowList;
        const_iterator(const RowList* l, size_t i) : list_(l), index_(i) {}
        const RowList* list_ = nullptr;
        size_t index_ = 0;
    };
    using value_type = QsoRecord;
    using iterator = const_iterator;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    QsoRecord operator[](size_t i) const { return store_->record(slot(i)); }
    QsoRecord front() const { return (*this)[0]; }
    QsoRecord back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    // A plain copy, for readers that take the rows as a vector (a whole band: not per keystroke).
    operator std::vector<QsoRecord>() const;

    // One column of row i, without making the record.
    Slot slot(size_t i) const;
    qint64 rowId(size_t i) const { return store_->rowId(slot(i)); }
    std::string_view text(size_t i, Col c) const { return store_->text(slot(i), c); }
    QString string(size_t i, Col c) const { return store_->string(slot(i), c); }
    qint64 number(size_t i, Col c) const { return store_->number(slot(i), c); }
    QVariant value(size_t i, Col c) const { return store_->value(slot(i), c); }
    const RowStore& store() const { return *store_; }
    // Each row's slot in order: a pass over many rows without finding each one's chunk.
    template <typename F> void forEachSlot(F&& visit) const {
        for (const auto& chunk : chunks_)
            for (const Slot s : *chunk)
                visit(s);
    }

    // The store the slots point into; the list is emptied when it is another one.
    void setStore(std::shared_ptr<RowStore> store);
    void clear();
    void push_back(Slot s);
    void insert(size_t at, Slot s);
    void erase(size_t at);

  private:
    struct Place {
        size_t chunk, offset;
    };
    Place place(size_t i) const;
    void renumberFrom(size_t chunk);
    using Chunk = std::vector<Slot>;
    // The chunk to change, first copied when another list shares it.
    Chunk& own(size_t chunk);

    std::shared_ptr<RowStore> store_;
    std::vector<std::shared_ptr<Chunk>> chunks_; // none of them empty
    std::vector<size_t> starts_;                 // index of each chunk's first row
    size_t size_ = 0;
};

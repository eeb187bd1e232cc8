#pragma once
#include "QsoRecord.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// The rows of a cursor in its index order. Kept in chunks of a bounded size, so that a row
// sorting anywhere in a large band is placed or taken out by moving at most one chunk, and
// reading the table never needs one block of memory for the whole band. A copy shares the
// chunks until one of the two changes them, so that views of the same rows (the log view and
// the rules on one band) hold them once.
class RowList {
  public:
    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = QsoRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const QsoRecord*;
        using reference = const QsoRecord&;

        const_iterator() = default;
        reference operator*() const { return (*list_->chunks_[chunk_])[offset_]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        const_iterator& operator++() {
            ++index_;
            if (++offset_ == list_->chunks_[chunk_]->size()) {
                ++chunk_;
                offset_ = 0;
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator t = *this;
            ++*this;
            return t;
        }
        const_iterator& operator--() {
            --index_;
            if (offset_ == 0) {
                --chunk_;
                offset_ = list_->chunks_[chunk_]->size();
            }
            --offset_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator t = *this;
            --*this;
            return t;
        }
        const_iterator& operator+=(difference_type n) {
            *this = list_->iteratorAt(size_t(difference_type(index_) + n));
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
        const_iterator(const RowList* l, size_t i, size_t c, size_t o)
            : list_(l), index_(i), chunk_(c), offset_(o) {}
        const RowList* list_ = nullptr;
        size_t index_ = 0, chunk_ = 0, offset_ = 0;
    };
    using value_type = QsoRecord;
    using iterator = const_iterator;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const QsoRecord& operator[](size_t i) const;
    const QsoRecord& front() const { return chunks_.front()->front(); }
    const QsoRecord& back() const { return chunks_.back()->back(); }
    const_iterator begin() const { return {this, 0, 0, 0}; }
    const_iterator end() const { return {this, size_, chunks_.size(), 0}; }
    // A plain copy, for readers that take the rows as a vector (a whole band: not per keystroke).
    operator std::vector<QsoRecord>() const { return {begin(), end()}; }

    void clear();
    void push_back(QsoRecord r);
    void insert(size_t at, QsoRecord r);
    void erase(size_t at);

  private:
    struct Place {
        size_t chunk, offset;
    };
    Place place(size_t i) const;
    const_iterator iteratorAt(size_t i) const;
    void renumberFrom(size_t chunk);
    using Chunk = std::vector<QsoRecord>;
    // The chunk to change, first copied when another list shares it.
    Chunk& own(size_t chunk);

    std::vector<std::shared_ptr<Chunk>> chunks_; // none of them empty
    std::vector<size_t> starts_;                 // index of each chunk's first row
    size_t size_ = 0;
};

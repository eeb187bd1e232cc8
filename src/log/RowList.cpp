/*
 * Holds an ordered list of row slots split into chunks of shared vectors, with starts_ giving each
 * chunk's first overall index. place turns an index into a chunk and offset by binary search on
 * starts_. insert and erase change one chunk, splitting an overfull one or dropping an empty one,
 * then renumberFrom recomputes the starts after it. Chunks are copy-on-write: own copies a chunk
 * before writing while another holder shares it. Records are read through store_, so setStore
 * empties the list when the store changes.
 */
#include "RowList.h"

#include <QtGlobal>
#include <algorithm>

namespace {
// Rows a chunk holds before it is split: few enough that moving them is cheap, many enough
// that finding a chunk stays a short search.
constexpr size_t ChunkRows = 2048;
} // namespace

RowList::Place RowList::place(size_t i) const {
    Q_ASSERT(i < size_);
    const auto c =
        size_t(std::upper_bound(starts_.begin(), starts_.end(), i) - starts_.begin()) - 1;
    return {c, i - starts_[c]};
}

RowList::Slot RowList::slot(size_t i) const {
    const Place p = place(i);
    return (*chunks_[p.chunk])[p.offset];
}

RowList::operator std::vector<QsoRecord>() const {
    std::vector<QsoRecord> out;
    out.reserve(size_);
    for (const auto& chunk : chunks_)
        for (const Slot s : *chunk)
            out.push_back(store_->record(s));
    return out;
}

void RowList::setStore(std::shared_ptr<RowStore> store) {
    if (store != store_) clear();
    store_ = std::move(store);
}

RowList::Chunk& RowList::own(size_t chunk) {
    std::shared_ptr<Chunk>& c = chunks_[chunk];
    // A chunk shared with another holder is copied, so the write never shows through the other
    // list.
    if (c.use_count() > 1) c = std::make_shared<Chunk>(*c);
    return *c;
}

void RowList::clear() {
    chunks_.clear();
    starts_.clear();
    size_ = 0;
}

void RowList::push_back(Slot r) {
    if (chunks_.empty() || chunks_.back()->size() >= ChunkRows) {
        chunks_.push_back(std::make_shared<Chunk>());
        chunks_.back()->reserve(ChunkRows);
        starts_.push_back(size_);
    }
    own(chunks_.size() - 1).push_back(r);
    ++size_;
}

void RowList::insert(size_t at, Slot r) {
    if (at >= size_) return push_back(r);
    const Place p = place(at);
    Chunk& chunk = own(p.chunk);
    chunk.insert(chunk.begin() + std::ptrdiff_t(p.offset), r);
    ++size_;
    // A chunk is split once it exceeds 4096 rows: the first 2048 stay, and the rest move to a new
    // chunk whose placeholder start 0 renumberFrom corrects.
    if (chunk.size() > 2 * ChunkRows) {
        auto tail = std::make_shared<Chunk>(std::make_move_iterator(chunk.begin() + ChunkRows),
                                            std::make_move_iterator(chunk.end()));
        chunk.resize(ChunkRows);
        chunks_.insert(chunks_.begin() + std::ptrdiff_t(p.chunk) + 1, std::move(tail));
        starts_.insert(starts_.begin() + std::ptrdiff_t(p.chunk) + 1, 0);
    }
    renumberFrom(p.chunk + 1);
}

void RowList::erase(size_t at) {
    const Place p = place(at);
    Chunk& chunk = own(p.chunk);
    chunk.erase(chunk.begin() + std::ptrdiff_t(p.offset));
    --size_;
    size_t from = p.chunk + 1;
    // An emptied chunk is dropped, so starts_ is renumbered from that chunk's index.
    if (chunk.empty()) {
        chunks_.erase(chunks_.begin() + std::ptrdiff_t(p.chunk));
        starts_.erase(starts_.begin() + std::ptrdiff_t(p.chunk));
        from = p.chunk;
    }
    renumberFrom(from);
}

void RowList::renumberFrom(size_t chunk) {
    for (size_t c = chunk; c < chunks_.size(); ++c)
        starts_[c] = c == 0 ? 0 : starts_[c - 1] + chunks_[c - 1]->size();
}

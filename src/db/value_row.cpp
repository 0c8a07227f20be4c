#include "db/value_row.h"

#include <array>
#include <utility>

namespace db::detail {

namespace {

// A few blocks kept for the next rows of this thread: enough for the rows a post or a scroll has
// in hand at once (the record in edit, its copy, the row it replaces). Rows wider than the widest
// table are not kept.
constexpr std::size_t kKeptBlocks = 6;
constexpr std::size_t kWidestKept = 512;

struct Block {
    QVariant* data = nullptr;
    std::size_t capacity = 0;
};

// Plain thread-local storage (no destructor of its own, so it can still be reached while the
// thread's other objects go); the blocks are freed when the thread ends, and rows dropped after
// that free their blocks at once.
thread_local std::array<Block, kKeptBlocks> kept{};
thread_local bool closed = false;

void freeBlock(QVariant* block) noexcept
{
    ::operator delete(block);
}

struct FreeAtThreadEnd {
    ~FreeAtThreadEnd()
    {
        for (Block& b : kept)
            freeBlock(std::exchange(b.data, nullptr));
        closed = true;
    }
};

} // namespace

QVariant* ValueRow::takeBlock(std::size_t& capacity)
{
    // A kept block as wide as asked and not more than twice it, so that narrow rows do not hold
    // the wide blocks.
    for (Block& b : kept)
        if (b.data && b.capacity >= capacity && b.capacity <= 2 * capacity) {
            capacity = b.capacity;
            return std::exchange(b.data, nullptr);
        }
    return static_cast<QVariant*>(::operator new(capacity * sizeof(QVariant)));
}

void ValueRow::giveBack(QVariant* block, std::size_t capacity) noexcept
{
    if (capacity <= kWidestKept && !closed) {
        thread_local FreeAtThreadEnd freeAtEnd;
        for (Block& b : kept)
            if (!b.data) {
                b = {block, capacity};
                return;
            }
    }
    freeBlock(block);
}

void ValueRow::grow(std::size_t capacity)
{
    QVariant* block = takeBlock(capacity);
    // QVariant is relocatable (Qt moves it by its bytes in its own containers): the values move
    // to the new block as they are, and the old block is given back without dropping them.
    for (std::size_t i = 0; i < size_; ++i)
        placeBytes(block + i, data_[i]);
    if (data_)
        giveBack(data_, capacity_);
    data_ = block;
    capacity_ = capacity;
}

} // namespace db::detail

#pragma once

// The rows a view holds around its cursor, in order: added and dropped at both ends and reached by
// position in constant time, on a ring of slots that is kept (a view that stands on one row after
// another reuses its slot instead of freeing and taking a block each time). A row dropped stays in
// its slot until a row added takes the slot, so that a walk reads its next rows over the buffers
// of those it let go of. Every field read of a view in Browse reaches its record through here.

#include <cstddef>
#include <utility>
#include <vector>

#include "db/view_sql.h"

namespace db::detail {

class RecordWindow {
public:
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    Record& operator[](std::size_t i) noexcept { return slots_[(head_ + i) & mask_]; }
    const Record& operator[](std::size_t i) const noexcept { return slots_[(head_ + i) & mask_]; }
    Record& front() noexcept { return (*this)[0]; }
    Record& back() noexcept { return (*this)[count_ - 1]; }

    void clear()
    {
        for (std::size_t i = 0; i < count_; ++i)
            (*this)[i] = Record{};
        head_ = 0;
        count_ = 0;
    }
    void push_back(Record record)
    {
        if (count_ == slots_.size())
            grow();
        (*this)[count_] = std::move(record);
        ++count_;
    }
    void push_front(Record record)
    {
        if (count_ == slots_.size())
            grow();
        head_ = (head_ - 1) & mask_;
        slots_[head_] = std::move(record);
        ++count_;
    }
    // A row added at the back or the front: the slot it takes, holding the row that slot held
    // last (one let go of, its buffers for the caller to write the new row over) or a blank one.
    Record& grow_back()
    {
        if (count_ == slots_.size())
            grow();
        ++count_;
        return back();
    }
    Record& grow_front()
    {
        if (count_ == slots_.size())
            grow();
        head_ = (head_ - 1) & mask_;
        ++count_;
        return slots_[head_];
    }
    // The first or last row let go of: its slot keeps it, buffers and all, for a row added later.
    void drop_front() noexcept
    {
        head_ = (head_ + 1) & mask_;
        --count_;
    }
    void drop_back() noexcept { --count_; }
    // No rows, and none kept for rows to come.
    void release()
    {
        std::vector<Record>().swap(slots_);
        head_ = 0;
        count_ = 0;
        mask_ = 0;
    }
    // The rows of a range, moved in, in place of the window's.
    template <class Iterator> void assign(Iterator first, Iterator last)
    {
        clear();
        for (; first != last; ++first)
            push_back(*first);
    }

private:
    // Twice the slots (a power of two, so that a position is masked, not divided), in order.
    void grow()
    {
        std::vector<Record> bigger(slots_.empty() ? 4 : 2 * slots_.size());
        for (std::size_t i = 0; i < count_; ++i)
            bigger[i] = std::move((*this)[i]);
        slots_.swap(bigger);
        head_ = 0;
        mask_ = slots_.size() - 1;
    }

    std::vector<Record> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::size_t mask_ = 0;
};

} // namespace db::detail

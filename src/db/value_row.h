#pragma once

// The values of one row as a view holds it, one QVariant per field, in one block. Copying and
// dropping rows is much of what a post and a scroll do with values, and QVariant's own copy and
// destructor call into Qt and through the value type's functions for every value. Here a value
// that holds nothing or a plain number, date or time is copied as its bytes and dropped without a
// call; others (texts, byte arrays, moments) go through QVariant as before. Blocks of the usual row
// sizes are kept per thread for the next row instead of being freed, so a view that writes or reads
// row after row does not take a new block each time. Internal to db.

#include <QDate>
#include <QTime>
#include <QVariant>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace db::detail {

static_assert(std::is_trivially_copyable_v<QDate> && std::is_trivially_copyable_v<QTime>);

// A value whose bytes are the whole of it: invalid, or a number, date or time held in place. It
// is copied by its bytes and needs no destruction.
inline bool heldInPlace(const QVariant& v) noexcept
{
    const QVariant::Private& d = v.data_ptr();
    if (d.is_shared)
        return false;
    if (d.packedType == 0)
        return true;
    switch (d.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QTime: return true;
    default: return false;
    }
}

class ValueRow {
public:
    ValueRow() noexcept = default;
    explicit ValueRow(std::size_t size) { resize(size); }
    ValueRow(const ValueRow& other) { copyFrom(other); }
    ValueRow(ValueRow&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0))
    {
    }
    ValueRow& operator=(const ValueRow& other)
    {
        if (this != &other) {
            dropValues();
            copyFrom(other);
        }
        return *this;
    }
    ValueRow& operator=(ValueRow&& other) noexcept
    {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    ~ValueRow() { release(); }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    QVariant& operator[](std::size_t i) noexcept { return data_[i]; }
    const QVariant& operator[](std::size_t i) const noexcept { return data_[i]; }
    QVariant* begin() noexcept { return data_; }
    QVariant* end() noexcept { return data_ + size_; }
    const QVariant* begin() const noexcept { return data_; }
    const QVariant* end() const noexcept { return data_ + size_; }

    // The first values kept, the others dropped or added blank.
    void resize(std::size_t size)
    {
        if (size > capacity_)
            grow(size);
        while (size_ > size)
            drop(data_[--size_]);
        for (; size_ < size; ++size_)
            new (data_ + size_) QVariant();
    }
    // All values blank, as many as given (the block is kept).
    void reset(std::size_t size)
    {
        dropValues();
        resize(size);
    }
    void clear() noexcept { dropValues(); }

private:
    static void drop(QVariant& v) noexcept
    {
        if (!heldInPlace(v))
            v.~QVariant();
    }
    // A QVariant at `at` with the bytes of `v`: a copy of a value held in place, or the move of
    // any value whose old place is then given up without dropping it (QVariant is relocatable).
    static void placeBytes(QVariant* at, const QVariant& v) noexcept
    {
        new (at) QVariant();
        at->data_ptr() = v.data_ptr();
    }
    static void copyInto(QVariant* at, const QVariant& v)
    {
        if (heldInPlace(v))
            placeBytes(at, v);
        else
            new (at) QVariant(v);
    }
    void dropValues() noexcept
    {
        while (size_ > 0)
            drop(data_[--size_]);
    }
    void copyFrom(const ValueRow& other)
    {
        if (other.size_ > capacity_)
            grow(other.size_);
        for (; size_ < other.size_; ++size_)
            copyInto(data_ + size_, other.data_[size_]);
    }
    void release() noexcept
    {
        dropValues();
        if (data_)
            giveBack(data_, capacity_);
        data_ = nullptr;
        capacity_ = 0;
    }
    void grow(std::size_t capacity); // moves the values to a block of at least that many

    // Blocks kept per thread (value_row.cpp).
    static QVariant* takeBlock(std::size_t& capacity);
    static void giveBack(QVariant* block, std::size_t capacity) noexcept;

    QVariant* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace db::detail

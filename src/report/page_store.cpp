/*
 * Keeps the prepared pages of a report in memory in a compact form and rebuilds them on demand.
 * add replaces each item's look with an index into a style table shared by all pages, writes only
 * what differs from earlier items of the page, and deflates the result; page inflates the bytes
 * and replays them in the same order. The style and image tables only grow, so an index written
 * into an old page stays valid. release drops a page's bytes but keeps its slot, and bytes_
 * follows the approximate memory in use.
 */
#include "report/page_store.h"

#include <QStringEncoder>
#include <cstring>
#include <zlib.h>

namespace report::detail {

namespace {

// An item's bytes: its style number (varint), a flags byte, then the parts the flags name.
enum ItemFlags : unsigned char {
    kOwnBox = 1,   // x, width and height follow (else those of the previous item of its style)
    kOwnTop = 2,   // y follows (else the previous item's)
    kHasLines = 4, // the text lines follow
};

// zlib's fastest level with a small window and hash: a page packs to a quarter or less.
constexpr int kLevel = 1;
// pack and unpack must use the same value. Raw deflate carries no header or checksum, which is why
// pack stores the length itself.
constexpr int kWindowBits = -13; // raw deflate, 8 KB window
constexpr int kMemLevel = 6;

// Serves the hash alone: an invalid colour and a fully transparent black both give 0, and
// operator== tells them apart by comparing the QColor values.
unsigned rgbaOf(const QColor& c)
{
    return c.isValid() ? c.rgba() : 0u;
}

// One bit a side: left and bottom together give 1 | 8 = 9. Used for equality as well as for the
// hash.
unsigned frameBits(const Frame& f)
{
    return unsigned(f.left) | unsigned(f.top) << 1 | unsigned(f.right) << 2 | unsigned(f.bottom) << 3;
}

unsigned fontBits(const FontSpec& f)
{
    return unsigned(f.bold) | unsigned(f.italic) << 1 | unsigned(f.underline) << 2 | unsigned(f.strikeOut) << 3;
}

// Seven bits a byte, lowest first, the top bit meaning that more follow. 300 is written as AC 02:
// the cast keeps the low byte of 300 | 0x80, then 300 >> 7 leaves 2. Values below 128 take one
// byte.
void putVarint(QByteArray& out, quint64 value)
{
    while (value >= 0x80) {
        out.append(char(value | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// Copies the bits unchanged, so a position reads back exactly. The byte order is the machine's
// own, which is enough for data that is packed and unpacked in memory.
void putDouble(QByteArray& out, double value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

// Walks a byte array it does not own; the array must outlive the reader and stay unchanged. A
// varint or byte asked for at the end of the data reads as 0.
class Reader {
public:
    explicit Reader(const QByteArray& data) : at_(data.constData()), end_(data.constData() + data.size()) { }
    bool atEnd() const { return at_ >= end_; }
    // Reverses putVarint: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    quint64 varint()
    {
        quint64 value = 0;
        int shift = 0;
        while (at_ < end_) {
            const auto byte = static_cast<unsigned char>(*at_++);
            value |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                break;
            shift += 7;
        }
        return value;
    }
    unsigned char byte() { return at_ < end_ ? static_cast<unsigned char>(*at_++) : 0; }
    double real()
    {
        double value = 0;
        if (end_ - at_ >= qsizetype(sizeof value))
            std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    // The length counts UTF-8 bytes, not characters, and is cut to what is left.
    QString utf8(qsizetype length)
    {
        length = std::min<qsizetype>(length, end_ - at_);
        QString text = QString::fromUtf8(at_, length);
        at_ += length;
        return text;
    }

private:
    const char* at_;
    const char* end_;
};

} // namespace

// One compressor kept for the life of the store; pack resets it for each page instead of
// allocating its state again. When initialisation fails, ready stays false and pages are stored
// uncompressed.
struct PageStore::Deflater {
    z_stream stream{};
    bool ready = false;
    Deflater()
    {
        ready = deflateInit2(&stream, kLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&stream);
    }
};

PageStore::PageStore() : deflater_(std::make_unique<Deflater>())
{
}

// Defined here, where Deflater is a complete type, as the unique_ptr needs in order to delete it.
PageStore::~PageStore() = default;

// A packed page: the raw length (4 bytes), then the deflated bytes; a raw length with the top bit
// set is followed by the raw bytes themselves (when the compressor could not be used).
QByteArray PageStore::pack(const QByteArray& raw)
{
    // The top bit is the marker for raw storage, so 31 bits remain for the length and a page's raw
    // bytes must stay below 2 GiB.
    const auto length = quint32(raw.size());
    QByteArray packed;
    if (deflater_->ready && deflateReset(&deflater_->stream) == Z_OK) {
        z_stream& z = deflater_->stream;
        // deflateBound gives the worst case, so a single call with Z_FINISH has room to complete.
        // The 4 extra bytes hold the length.
        packed.resize(qsizetype(4 + deflateBound(&z, uLong(raw.size()))));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
        z.avail_in = uInt(raw.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data() + 4);
        z.avail_out = uInt(packed.size() - 4);
        if (deflate(&z, Z_FINISH) == Z_STREAM_END) {
            packed.resize(qsizetype(4 + z.total_out));
            // Gives back the worst-case space, which would otherwise stay allocated for as long as
            // the page is kept.
            packed.squeeze();
            std::memcpy(packed.data(), &length, 4);
            return packed;
        }
    }
    // 100 raw bytes are marked 0x80000064, and unpack returns what follows the first 4 bytes as it
    // is.
    const quint32 stored = length | 0x80000000u;
    packed.resize(4);
    std::memcpy(packed.data(), &stored, 4);
    packed.append(raw);
    return packed;
}

// Any failure gives an empty array, which page() turns into a page without items. The stream is a
// local one, so reading does not disturb the compressor that pack reuses.
QByteArray PageStore::unpack(const QByteArray& packed)
{
    if (packed.size() < 4)
        return {};
    quint32 length = 0;
    std::memcpy(&length, packed.constData(), 4);
    if (length & 0x80000000u)
        return packed.mid(4);
    QByteArray raw(qsizetype(length), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, kWindowBits) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData() + 4));
    z.avail_in = uInt(packed.size() - 4);
    z.next_out = reinterpret_cast<Bytef*>(raw.data());
    z.avail_out = uInt(raw.size());
    const int result = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return result == Z_STREAM_END ? raw : QByteArray();
}

// A field left out here would let styleOf merge two different looks into one style, and items
// would read back with the wrong one.
bool operator==(const ItemStyle& a, const ItemStyle& b)
{
    return a.kind == b.kind && a.background == b.background && frameBits(a.frame) == frameBits(b.frame)
        && a.frame.widthPx == b.frame.widthPx && a.frame.color == b.frame.color && a.font == b.font
        && a.alignment == b.alignment && a.lineHeight == b.lineHeight && a.pageData == b.pageData
        && a.prefix == b.prefix && a.onlyWhenSeveralPages == b.onlyWhenSeveralPages && a.orientation == b.orientation
        && a.lineWidthPx == b.lineWidthPx && a.lineColor == b.lineColor && a.image == b.image
        && a.imageMode == b.imageMode;
}

// Equal styles must hash alike, so hash only what operator== compares. Colours are reduced to 8
// bits a channel; a collision that causes is settled by operator==.
size_t qHash(const ItemStyle& s, size_t seed)
{
    return qHashMulti(seed, int(s.kind), rgbaOf(s.background), frameBits(s.frame), s.frame.widthPx,
                      rgbaOf(s.frame.color), s.font.family, s.font.pointSize, fontBits(s.font), rgbaOf(s.font.color),
                      int(s.alignment), s.lineHeight, int(s.pageData), s.prefix, s.onlyWhenSeveralPages,
                      int(s.orientation), s.lineWidthPx, rgbaOf(s.lineColor), s.image, int(s.imageMode));
}

// Copies of one QImage share a cache key, so a logo repeated on each page is stored and counted
// once. The same picture loaded twice has two keys and two entries. A null image gives -1, which
// page() checks before indexing.
int PageStore::imageOf(const QImage& image)
{
    if (image.isNull())
        return -1;
    const auto found = imageIndex_.constFind(image.cacheKey());
    if (found != imageIndex_.cend())
        return found.value();
    const int index = int(images_.size());
    images_.push_back(image);
    imageIndex_.insert(image.cacheKey(), index);
    bytes_ += std::size_t(image.sizeInBytes());
    return index;
}

int PageStore::styleOf(const PreparedItem& item)
{
    ItemStyle style;
    style.kind = item.kind;
    style.background = item.background;
    style.frame = item.frame;
    style.onlyWhenSeveralPages = item.onlyWhenSeveralPages;
    // Copies just the fields the item's kind uses. The rest keep their defaults, so a leftover
    // font on a line, for example, does not create a second style.
    switch (item.kind) {
    case Element::Kind::Text:
        style.font = item.font;
        style.alignment = item.alignment;
        style.lineHeight = item.lineHeight;
        style.pageData = item.pageData;
        style.prefix = item.prefix;
        break;
    case Element::Kind::Line:
        style.orientation = item.orientation;
        style.lineWidthPx = item.lineWidthPx;
        style.lineColor = item.lineColor;
        break;
    case Element::Kind::Image:
        style.image = imageOf(item.image);
        style.imageMode = item.imageMode;
        break;
    case Element::Kind::Shape: break;
    }
    const auto found = styleIndex_.constFind(style);
    if (found != styleIndex_.cend())
        return found.value();
    const int index = int(styles_.size());
    // The index takes its copy before the style is moved into the table.
    styleIndex_.insert(style, index);
    styles_.push_back(std::move(style));
    bytes_ += sizeof(ItemStyle) + 64;
    return index;
}

void PageStore::add(const PreparedPage& page)
{
    buffer_.clear();
    StoredPage stored;
    // The box of the previous item of each style on this page: a page reads back on its own.
    struct Box {
        double x = 0, width = 0, height = 0;
        bool set = false;
    };
    std::vector<Box> boxes(styles_.size());
    double previousTop = 0;
    bool topSet = false;
    QStringEncoder encoder(QStringEncoder::Utf8);
    for (const PreparedItem& item : page.items) {
        const int style = styleOf(item);
        // styleOf may just have added a style. The resize comes before the reference below is
        // taken, since growing the vector would invalidate it.
        if (std::size_t(style) >= boxes.size())
            boxes.resize(styles_.size());
        Box& box = boxes[std::size_t(style)];
        unsigned char flags = 0;
        // In a table, a column keeps its x, width and height from row to row, so its box is
        // written once a page. The top is tracked across all styles, so cells that follow each
        // other on one row write it once.
        if (!box.set || box.x != item.rect.x() || box.width != item.rect.width() || box.height != item.rect.height())
            flags |= kOwnBox;
        if (!topSet || previousTop != item.rect.y())
            flags |= kOwnTop;
        // A date, time or page number has no stored lines; its style carries the kind of data and
        // the prefix.
        const bool text = item.kind == Element::Kind::Text && item.pageData == SystemData::None;
        if (text)
            flags |= kHasLines;
        // Kept outside the packed bytes, so it can be known without unpacking the page.
        if (item.pageData == SystemData::PageCount)
            stored.showsPageCount = true;
        // An item that repeats its style's box and the last top costs 2 bytes when the style
        // number is below 128; a new box adds 24 and a new top 8.
        putVarint(buffer_, quint64(style));
        buffer_.append(char(flags));
        if (flags & kOwnBox) {
            putDouble(buffer_, item.rect.x());
            putDouble(buffer_, item.rect.width());
            putDouble(buffer_, item.rect.height());
            box = {item.rect.x(), item.rect.width(), item.rect.height(), true};
        }
        if (flags & kOwnTop) {
            putDouble(buffer_, item.rect.y());
            previousTop = item.rect.y();
            topSet = true;
        }
        if (text) {
            putVarint(buffer_, quint64(item.lines.size()));
            for (const QString& line : item.lines) {
                // requiredSpace is an upper bound; the real length comes from the end pointer and
                // is written before the text.
                scratch_.resize(encoder.requiredSpace(line.size()));
                char* end = encoder.appendToBuffer(scratch_.data(), line);
                const qsizetype length = end - scratch_.data();
                putVarint(buffer_, quint64(length));
                buffer_.append(scratch_.constData(), length);
            }
        }
    }
    stored.packed = pack(buffer_);
    bytes_ += std::size_t(stored.packed.size()) + sizeof(StoredPage);
    pages_.push_back(std::move(stored));
}

PreparedPage PageStore::page(int index) const
{
    PreparedPage page;
    const StoredPage& stored = pages_.at(std::size_t(index));
    // A packed page has at least its 4 length bytes, so empty means released, and the result has
    // no items.
    if (stored.packed.isEmpty())
        return page;
    const QByteArray data = unpack(stored.packed);
    Reader in(data);
    std::vector<QRectF> boxes(styles_.size());
    double top = 0;
    while (!in.atEnd()) {
        const std::size_t styleIndex = std::size_t(in.varint());
        const unsigned char flags = in.byte();
        if (styleIndex >= styles_.size())
            break; // never written so; stop rather than read garbage
        const ItemStyle& style = styles_[styleIndex];
        QRectF& box = boxes[styleIndex];
        // The reads must keep the order add writes in: x, width, height, then y. The box's own y
        // stays 0 because the top is held separately.
        if (flags & kOwnBox) {
            const double x = in.real();
            const double width = in.real();
            const double height = in.real();
            box = QRectF(x, 0, width, height);
        }
        if (flags & kOwnTop)
            top = in.real();
        PreparedItem item;
        item.kind = style.kind;
        item.rect = QRectF(box.x(), top, box.width(), box.height());
        item.background = style.background;
        item.frame = style.frame;
        item.onlyWhenSeveralPages = style.onlyWhenSeveralPages;
        item.font = style.font;
        item.alignment = style.alignment;
        item.lineHeight = style.lineHeight;
        item.pageData = style.pageData;
        item.prefix = style.prefix;
        item.orientation = style.orientation;
        item.lineWidthPx = style.lineWidthPx;
        item.lineColor = style.lineColor;
        if (style.image >= 0)
            item.image = images_[std::size_t(style.image)];
        item.imageMode = style.imageMode;
        if (flags & kHasLines) {
            const quint64 count = in.varint();
            // The cap limits what a wrong count could allocate up front; longer lists are still
            // read in full.
            item.lines.reserve(qsizetype(std::min<quint64>(count, 4096)));
            for (quint64 i = 0; i < count && !in.atEnd(); ++i)
                item.lines << in.utf8(qsizetype(in.varint()));
        }
        page.items.push_back(std::move(item));
    }
    return page;
}

void PageStore::release(int index)
{
    StoredPage& stored = pages_.at(std::size_t(index));
    // Subtracts the packed bytes alone, since the StoredPage entry stays and later pages keep
    // their indices. Releasing a page again subtracts 0.
    bytes_ -= std::size_t(stored.packed.size());
    stored.packed = QByteArray();
}

} // namespace report::detail

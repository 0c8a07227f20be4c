#pragma once

// Keeping laid-out pages compactly (internal to the report engine). What items share — kind,
// colours, frame, font, alignment, page data, picture — is a style stored once per report; an item
// keeps its style number, its position (only what differs from the item before it of the same
// style) and its text lines as UTF-8. Each page is one deflated block, made by one compressor kept
// for the whole report (setting a compressor up per page costs more than packing the page).

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <cstddef>
#include <memory>
#include <vector>

#include "report/prepared_report.h"

namespace report::detail {

struct ItemStyle {
    Element::Kind kind = Element::Kind::Shape;
    QColor background;
    Frame frame;
    FontSpec font;
    Alignment alignment = Alignment::Left;
    double lineHeight = 0;
    SystemData pageData = SystemData::None;
    QString prefix;
    bool onlyWhenSeveralPages = false;
    Qt::Orientation orientation = Qt::Horizontal;
    double lineWidthPx = 1;
    QColor lineColor;
    int image = -1; // in the store's pictures
    ImageMode imageMode = ImageMode::Stretch;
};

bool operator==(const ItemStyle& a, const ItemStyle& b);
size_t qHash(const ItemStyle& style, size_t seed = 0);

class PageStore {
public:
    PageStore();
    ~PageStore();
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    int pageCount() const { return int(pages_.size()); }
    void add(const PreparedPage& page);
    PreparedPage page(int index) const;
    bool showsPageCount(int index) const { return pages_.at(std::size_t(index)).showsPageCount; }
    void release(int index);
    std::size_t bytes() const { return bytes_; }

private:
    struct StoredPage {
        QByteArray packed;
        bool showsPageCount = false;
    };

    int styleOf(const PreparedItem& item);
    int imageOf(const QImage& image);
    QByteArray pack(const QByteArray& raw);
    static QByteArray unpack(const QByteArray& packed);

    struct Deflater;
    std::unique_ptr<Deflater> deflater_;
    std::vector<StoredPage> pages_;
    std::vector<ItemStyle> styles_;
    QHash<ItemStyle, int> styleIndex_;
    std::vector<QImage> images_;
    QHash<qint64, int> imageIndex_;
    std::size_t bytes_ = 0;
    QByteArray buffer_;  // the page being packed
    QByteArray scratch_; // one line as UTF-8
};

} // namespace report::detail

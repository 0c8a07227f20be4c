#pragma once

// Bands: horizontal strips of a report page that hold elements. A report has a title (first page),
// a page header and a column header (every page), a detail band walked over its rows with groups
// and sub-details, a summary (after the last row) and a page footer (every page).

#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "report/elements.h"

namespace report {

class RowSource;

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetail,
    GroupFooter,
    Summary,
    PageFooter,
    Child,
};

class Band {
public:
    explicit Band(BandKind kind, double heightMm = 0);
    virtual ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return kind_; }

    double height = 0; // mm; grows when a text of the band grows
    bool enabled = true;
    QColor color;               // background; invalid: none
    bool alignToBottom = false; // summary, group footer: placed at the foot of the page body
    // Runs each time before the band is laid out (for a detail band: before each row). It may show,
    // hide, move or retext elements, add elements and change the height; false leaves the band out
    // this time.
    std::function<bool(Band&)> beforePrint;

    // Elements, drawn in the order added.
    template <class T> T& add(std::unique_ptr<T> element)
    {
        T& ref = *element;
        elements_.push_back(std::move(element));
        return ref;
    }
    Text& addText(const QRectF& rectMm, const QString& text, const FontSpec& font = {},
                  Alignment alignment = Alignment::Left);
    Text& addField(const QRectF& rectMm, const QString& field, const FontSpec& font = {},
                   Alignment alignment = Alignment::Left);
    Text& addSystem(const QRectF& rectMm, SystemData data, const QString& prefix = {}, const FontSpec& font = {},
                    Alignment alignment = Alignment::Left);
    Line& addLine(const QRectF& rectMm, Qt::Orientation orientation = Qt::Horizontal, double widthPx = 1);
    Shape& addRectangle(const QRectF& rectMm, const Frame& frame, const QColor& fill = {});
    Image& addImage(const QRectF& rectMm, const QImage& image, ImageMode mode = ImageMode::Stretch);

    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    void clearElements() { elements_.clear(); }
    Element* find(const QString& name) const;
    template <class T> T* findAs(const QString& name) const { return dynamic_cast<T*>(find(name)); }

    // A band printed right after this one whenever this one prints.
    Band& addChild(double heightMm = 0);
    const std::vector<std::unique_ptr<Band>>& children() const { return children_; }

private:
    BandKind kind_;
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<std::unique_ptr<Band>> children_;
};

class DataBand;

// A group of a data band: rows with the same key follow one another under a header, closed by a
// footer. The footer's field texts show the group's last row.
struct Group {
    std::function<QVariant(const RowSource&)> key;
    std::unique_ptr<Band> header;
    std::unique_ptr<Band> footer;
};

// The key of a group by a field's value. The engine sees which field such a key reads and reads it
// with the layout's other fields.
struct FieldKey {
    QString field;
    QVariant operator()(const RowSource& row) const;
};
std::function<QVariant(const RowSource&)> byField(const QString& field);

// A band printed once per row of its source. The report's detail band walks the report's source;
// a sub-detail walks, after each row of its master, the master's child source of the given name,
// between its own header and footer.
class DataBand : public Band {
public:
    DataBand(BandKind kind, double heightMm = 0);
    ~DataBand() override;

    RowSource* source = nullptr; // the detail band's rows
    QString childName;           // a sub-detail's rows: the master's child of this name
    QColor alternateColor;       // when valid: the background of every second row (2nd, 4th, …)
    bool printIfEmpty = false;   // a sub-detail's header and footer also without rows

    // Groups, outermost first.
    Group& addGroup(std::function<QVariant(const RowSource&)> key, double headerMm = 0, double footerMm = 0);
    const std::deque<Group>& groups() const { return groups_; }

    DataBand& addSubDetail(const QString& childName, double heightMm = 0);
    const std::vector<std::unique_ptr<DataBand>>& subDetails() const { return subDetails_; }

    // A sub-detail's header and footer (created on first use).
    Band& header();
    Band& footer();
    Band* headerIfAny() const { return header_.get(); }
    Band* footerIfAny() const { return footer_.get(); }

private:
    std::deque<Group> groups_;
    std::vector<std::unique_ptr<DataBand>> subDetails_;
    std::unique_ptr<Band> header_;
    std::unique_ptr<Band> footer_;
};

} // namespace report

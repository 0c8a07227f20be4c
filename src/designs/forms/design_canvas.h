#pragma once

// The drawing surface of the designers: stacked bands (a header, a line, a footer band in the
// document designer; one band in the single-band designers), each a panel whose height follows its
// design field, holding one small edit control per design object at the object's stored position
// in whole pixels of the unscaled designer (1/96 inch). The canvas knows bands and objects, not the
// store: it tells its host what the user did (an object dragged and released, right-clicked, typed
// into; a band's menu asked for) and the host writes the rows.

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <vector>

namespace db {
class Table;
}

namespace designs {

// How an object looks on the canvas, read from its row of fd_nesne.
struct ObjectLook {
    qint64 number = 0;
    QString band; // PARENTI
    QString type; // TURU
    QString text; // ALAN_TITLE_MEMO
    QRect geometry;
    QFont font;
    QColor color;
    int alignment = 0; // HIZALAMA: 0 left, 1 centre, 2 right
};
ObjectLook lookOfRow(const db::Table& objects);
// The toolkit's alignment for a stored alignment code; other codes leave the left alignment.
Qt::Alignment alignmentOfCode(int code);
// `font`, made smaller in half points (down to 5 points) until `title` fits `room` (pixels) on one
// line: how a data field's title is shown in a box narrower than the title.
QFont fittedTitleFont(const QFont& font, const QString& title, const QSizeF& room);

// One object on the canvas: a multi-line edit with the object's number, read-only for data
// objects. The left button drags it inside its band; the host is told when the button is released.
class DesignObjectEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DesignObjectEdit(const ObjectLook& look, QWidget* band);

    qint64 number() const { return number_; }
    const QString& type() const { return type_; }
    // Shows the look again (the row was written elsewhere); styles are only ever added, as the
    // designer always did.
    void apply(const ObjectLook& look, bool addStylesOnly);
    // The only text line, kept without telling the host (a data field's title).
    void showText(const QString& text);
    void setAlignmentCode(int code);

signals:
    void released(qint64 number, Qt::MouseButton button);
    void moved(qint64 number, int left, int top);
    void pressed(qint64 number);
    void typed(qint64 number, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 number_;
    QString type_;
    bool dragging_ = false;
    bool loading_ = false;
    QPoint pressGlobal_;
    QPoint pressPos_;
    QPoint placeFor(const QPoint& global) const;
    void showInFittingFont();
    QFont printFont_; // the object's own font, as it prints
};

// A band of the canvas: coloured rules at its top and bottom edge and a vertical caption.
struct BandLayout {
    QString name;    // "FAT_UST", "SATIR", "FAT_ALT" (the PARENTI of its objects)
    QString caption; // written one letter a line at the band's left edge
    QColor rule;     // colour of the rules
    int ruleTop = 4; // their thickness
    int ruleBottom = 4;
    QString hint;
    int height = 0;
    // The band sits inside a holder panel of its own (the document designer's line band).
    QString holder;
};

class DesignBand : public QWidget {
    Q_OBJECT
public:
    DesignBand(const BandLayout& layout, QWidget* parent);
    const BandLayout& bandLayout() const { return layout_; }

signals:
    void menuRequested(const QString& band, const QPoint& global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    BandLayout layout_;
};

class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    DesignCanvas(std::vector<BandLayout> bands, int width, QWidget* parent = nullptr);

    DesignBand* band(const QString& name) const;
    // The band's top inside the canvas (the offset of its objects).
    int bandTop(const QString& name) const;
    void setBandHeight(const QString& name, int height);
    int bandHeight(const QString& name) const;

    void clearObjects();
    // The page's printable width in pixels: drawn as the paper's edge on every band, and no object
    // is dragged past it (0: the whole band).
    void setPrintableWidth(int width);
    int printableWidth() const { return printableWidth_; }
    // A control for the object in its band; an object of another band gets none (nullptr).
    DesignObjectEdit* addObject(const ObjectLook& look);
    DesignObjectEdit* object(qint64 number) const;
    std::vector<DesignObjectEdit*> objects() const;

signals:
    void objectReleased(qint64 number, Qt::MouseButton button);
    void objectMoved(qint64 number, int left, int top);
    void objectPressed(qint64 number);
    void objectTyped(qint64 number, const QString& text);
    void bandMenuRequested(const QString& band, const QPoint& global);
    // The area around a band held in its own panel (the line band's).
    void holderMenuRequested(const QString& band, const QPoint& global);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int printableWidth_ = 0;
    void layoutBands();
    struct Slot {
        DesignBand* band;
        QWidget* holder; // the band itself when it has no holder
    };
    std::vector<Slot> bands_;
};

} // namespace designs

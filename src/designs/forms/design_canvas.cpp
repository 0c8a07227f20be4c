#include "designs/forms/design_canvas.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "db/table.h"
#include "platform/colors.h"

namespace designs {

namespace {

// The band's property holding the page's printable width (pixels).
const char* const kPrintableWidth = "kvPrintableWidth";

int whole(const db::Table& t, const char* name)
{
    return int(std::lround(t.fieldByName(QLatin1String(name)).asFloat()));
}

// The least point size a data field's title is shrunk to.
constexpr qreal kSmallestTitleSize = 5.0;

} // namespace

QFont fittedTitleFont(const QFont& font, const QString& title, const QSizeF& room)
{
    QFont fitted = font;
    const auto fits = [&](const QFont& f) {
        const QFontMetricsF metrics(f);
        return metrics.horizontalAdvance(title) <= room.width() && metrics.height() <= room.height();
    };
    qreal size = fitted.pointSizeF();
    if (size <= 0)
        return fitted; // a pixel-sized font: left as it is
    while (!fits(fitted) && size > kSmallestTitleSize) {
        size = std::max(kSmallestTitleSize, size - 0.5);
        fitted.setPointSizeF(size);
    }
    return fitted;
}

Qt::Alignment alignmentOfCode(int code)
{
    switch (code) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

ObjectLook lookOfRow(const db::Table& o)
{
    ObjectLook look;
    look.number = o.fieldByName("AUTO_FD_NESNE_NO").asInteger();
    look.band = o.fieldByName("PARENTI").asString();
    look.type = o.fieldByName("TURU").asString();
    look.text = o.fieldByName("ALAN_TITLE_MEMO").asString();
    look.geometry = QRect(whole(o, "SOL"), whole(o, "UST"), whole(o, "GENISLIK"), whole(o, "YUKSEKLIK"));
    look.color = platform::colors::fromTColorText(o.fieldByName("F_COLOR").asString());
    if (const QString name = o.fieldByName("F_NAME").asString(); !name.isEmpty())
        look.font.setFamily(name);
    if (const int size = whole(o, "F_SIZE"); size > 0)
        look.font.setPointSize(size);
    look.font.setBold(o.fieldByName("F_BOLD").asBoolean());
    look.font.setItalic(o.fieldByName("F_ITALIC").asBoolean());
    look.font.setUnderline(o.fieldByName("F_UNDERLINE").asBoolean());
    look.font.setStrikeOut(o.fieldByName("F_STRIKEOUT").asBoolean());
    look.alignment = o.fieldByName("HIZALAMA").isNull() ? 0 : int(o.fieldByName("HIZALAMA").asInteger());
    return look;
}

// ---- DesignObjectEdit ----

DesignObjectEdit::DesignObjectEdit(const ObjectLook& look, QWidget* band)
    : QPlainTextEdit(band), number_(look.number), type_(look.type)
{
    setObjectName(QStringLiteral("nesne_%1").arg(look.number));
    setFrameShape(QFrame::Box);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    viewport()->setCursor(Qt::PointingHandCursor);
    setCursor(Qt::PointingHandCursor);
    document()->setDocumentMargin(1);
    verticalScrollBar()->setFixedWidth(10);
    setReadOnly(look.type == QLatin1String("VERI"));
    setTabChangesFocus(true);
    apply(look, false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_ && !isReadOnly())
            emit typed(number_, toPlainText());
    });
}

void DesignObjectEdit::apply(const ObjectLook& look, bool addStylesOnly)
{
    QFont f = look.font;
    if (addStylesOnly) {
        const QFont old = font();
        f.setBold(f.bold() || old.bold());
        f.setItalic(f.italic() || old.italic());
        f.setUnderline(f.underline() || old.underline());
        f.setStrikeOut(f.strikeOut() || old.strikeOut());
    }
    printFont_ = f;
    QPalette p = palette();
    p.setColor(QPalette::Text, look.color.isValid() ? look.color : QColor(Qt::black));
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
    setGeometry(look.geometry);
    setReadOnly(look.type == QLatin1String("VERI"));
    type_ = look.type;
    if (toPlainText() != look.text)
        showText(look.text);
    showInFittingFont();
    setAlignmentCode(look.alignment);
}

void DesignObjectEdit::showInFittingFont()
{
    // A data field prints its value, not its title: a title wider or taller than the box is shown
    // smaller, whole, rather than cut (the stored font is not touched).
    if (type_ != QLatin1String("VERI")) {
        setFont(printFont_);
        return;
    }
    const qreal margins = 2 * document()->documentMargin();
    const QSizeF room(viewport()->width() - margins - 1, viewport()->height() - margins); // 1: the caret
    setFont(fittedTitleFont(printFont_, toPlainText(), room));
}

void DesignObjectEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event); // the text area has its new size here
    showInFittingFont();
}

void DesignObjectEdit::showText(const QString& text)
{
    loading_ = true;
    setPlainText(text);
    loading_ = false;
    setAlignmentCode(-1);
}

void DesignObjectEdit::setAlignmentCode(int code)
{
    static const char* const kProperty = "kvAlignment";
    if (code >= 0)
        setProperty(kProperty, code);
    const Qt::Alignment a = alignmentOfCode(property(kProperty).toInt());
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(a);
    loading_ = true;
    document()->setDefaultTextOption(option);
    // The blocks already there take the alignment too.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(a);
    all.mergeBlockFormat(block);
    loading_ = false;
}

QPoint DesignObjectEdit::placeFor(const QPoint& global) const
{
    QPoint p = pressPos_ + (global - pressGlobal_);
    if (const QWidget* band = parentWidget()) {
        // Inside the band and the paper's printable width, so that nothing prints cut.
        int right = band->width();
        if (const int printable = band->property(kPrintableWidth).toInt(); printable > 0)
            right = std::min(right, printable);
        p.setX(std::clamp(p.x(), 0, std::max(0, right - width())));
        p.setY(std::clamp(p.y(), 0, std::max(0, band->height() - height())));
    }
    return p;
}

void DesignObjectEdit::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        pressGlobal_ = event->globalPosition().toPoint();
        pressPos_ = pos();
        emit pressed(number_);
        QPlainTextEdit::mousePressEvent(event); // the caret goes where the text was pressed
        return;
    }
    event->accept();
}

void DesignObjectEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        event->accept();
        return;
    }
    // No grid, no snapping: the object follows the pointer inside its band.
    move(placeFor(event->globalPosition().toPoint()));
    event->accept();
}

void DesignObjectEdit::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton && dragging_) {
        dragging_ = false;
        move(placeFor(event->globalPosition().toPoint()));
        event->accept();
        emit moved(number_, x(), y());
    } else {
        event->accept();
    }
    emit released(number_, button);
}

void DesignObjectEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button opens the object's property panel (on release), never the edit menu.
    event->accept();
}

// ---- DesignBand ----

DesignBand::DesignBand(const BandLayout& layout, QWidget* parent) : QWidget(parent), layout_(layout)
{
    setObjectName(layout.name);
    setToolTip(layout.hint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void DesignBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(0, 0, width(), layout_.ruleTop, layout_.rule);
    painter.fillRect(0, height() - layout_.ruleBottom, width(), layout_.ruleBottom, layout_.rule);
    // The paper's printable edge, and beyond it what does not print.
    if (const int printable = property(kPrintableWidth).toInt(); printable > 0 && printable < width()) {
        painter.fillRect(printable, 0, width() - printable, height(), QColor(232, 232, 232));
        painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
        painter.drawLine(printable, 0, printable, height());
    }
    // The caption one letter a line at the left edge; the letters are not clipped to their line, so
    // that the dots of Ü and Ö stay. A band too low for that (the line band at its 35 px) reads its
    // caption turned upwards along the edge instead.
    QFont f = font();
    f.setPointSize(7);
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(layout_.rule);
    const QFontMetrics metrics(f);
    const int step = metrics.height() - 2;
    // Below the top rule by the room the dots of a first Ü take.
    const int top = layout_.ruleTop + 3;
    const int room = height() - layout_.ruleBottom - top;
    if (step * int(layout_.caption.size()) <= room) {
        int y = top;
        for (const QChar c : layout_.caption) {
            painter.drawText(QRect(1, y, 9, step), Qt::AlignCenter | Qt::TextDontClip, QString(c));
            y += step;
        }
    } else {
        painter.save();
        painter.translate(1, top + room);
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, room, 9), Qt::AlignCenter | Qt::TextDontClip, layout_.caption);
        painter.restore();
    }
}

void DesignBand::contextMenuEvent(QContextMenuEvent* event)
{
    emit menuRequested(layout_.name, event->globalPos());
    event->accept();
}

// ---- DesignCanvas ----

DesignCanvas::DesignCanvas(std::vector<BandLayout> bands, int width, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    setFixedWidth(width);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    for (const BandLayout& layout : bands) {
        QWidget* holder = nullptr;
        if (!layout.holder.isEmpty()) {
            holder = new QWidget(this);
            holder->setObjectName(layout.holder);
            holder->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(holder, &QWidget::customContextMenuRequested, this,
                    [this, holder, name = layout.name](const QPoint& at) {
                        emit holderMenuRequested(name, holder->mapToGlobal(at));
                    });
        }
        auto* band = new DesignBand(layout, holder ? holder : this);
        connect(band, &DesignBand::menuRequested, this, &DesignCanvas::bandMenuRequested);
        bands_.push_back({band, holder ? holder : band});
    }
    for (Slot& s : bands_)
        s.band->resize(width, s.band->bandLayout().height);
    layoutBands();
}

void DesignCanvas::layoutBands()
{
    // The bands one under the other; a held band 2 pixels into its holder, which is 3 higher than
    // the band: the area is the bands' heights plus 3.
    int y = 0;
    for (Slot& s : bands_) {
        const int h = s.band->height();
        if (s.holder != s.band) {
            s.holder->setGeometry(0, y, width(), h + 3);
            s.band->setGeometry(0, 2, width(), h);
            y += h + 3;
        } else {
            s.band->setGeometry(0, y, width(), h);
            y += h;
        }
    }
    const bool held = std::any_of(bands_.begin(), bands_.end(), [](const Slot& s) { return s.holder != s.band; });
    setFixedHeight(held ? y : y + 3);
}

DesignBand* DesignCanvas::band(const QString& name) const
{
    for (const Slot& s : bands_)
        if (s.band->bandLayout().name == name)
            return s.band;
    return nullptr;
}

int DesignCanvas::bandTop(const QString& name) const
{
    for (const Slot& s : bands_)
        if (s.band->bandLayout().name == name)
            return s.holder == s.band ? s.band->y() : s.holder->y() + 2;
    return 0;
}

void DesignCanvas::setBandHeight(const QString& name, int height)
{
    if (DesignBand* b = band(name)) {
        b->resize(b->width(), std::max(0, height));
        layoutBands();
    }
}

int DesignCanvas::bandHeight(const QString& name) const
{
    const DesignBand* b = band(name);
    return b ? b->height() : 0;
}

void DesignCanvas::setPrintableWidth(int width)
{
    printableWidth_ = std::max(0, width);
    for (Slot& s : bands_) {
        s.band->setProperty(kPrintableWidth, printableWidth_);
        s.band->update();
    }
}

void DesignCanvas::clearObjects()
{
    // Taken off the band at once, freed when the event that asked for it is over.
    for (DesignObjectEdit* o : objects()) {
        o->hide();
        o->setParent(nullptr);
        o->deleteLater();
    }
}

DesignObjectEdit* DesignCanvas::addObject(const ObjectLook& look)
{
    DesignBand* b = band(look.band);
    if (!b)
        return nullptr; // a band this designer does not have: the object stays off the screen
    auto* o = new DesignObjectEdit(look, b);
    connect(o, &DesignObjectEdit::released, this, &DesignCanvas::objectReleased);
    connect(o, &DesignObjectEdit::moved, this, &DesignCanvas::objectMoved);
    connect(o, &DesignObjectEdit::pressed, this, &DesignCanvas::objectPressed);
    connect(o, &DesignObjectEdit::typed, this, &DesignCanvas::objectTyped);
    o->show();
    return o;
}

DesignObjectEdit* DesignCanvas::object(qint64 number) const
{
    for (DesignObjectEdit* o : objects())
        if (o->number() == number)
            return o;
    return nullptr;
}

std::vector<DesignObjectEdit*> DesignCanvas::objects() const
{
    std::vector<DesignObjectEdit*> all;
    for (const Slot& s : bands_)
        for (DesignObjectEdit* o : s.band->findChildren<DesignObjectEdit*>(QString(), Qt::FindDirectChildrenOnly))
            all.push_back(o);
    return all;
}

void DesignCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

} // namespace designs

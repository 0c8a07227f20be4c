/*
 * Builds the floating panels a designer lays over its canvas, and the font dialog they open. An
 * object panel loads the row of one object into its controls while `filling_` is set. After that
 * it writes each change at once to the row of `number_`, so showObject has to run before the user
 * edits anything. For a stored geometry, field, alignment or font it then emits a signal, from
 * which the host updates the canvas. The heights panel has no storing code of its own, because its
 * edits are bound to the data source of the current design.
 */
#include "designs/forms/design_panels.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "platform/colors.h"
#include "ui/db_line_edit.h"
#include "ui/errors.h"
#include "ui/field_binder.h"

namespace designs {

namespace {

// The index is shared by the captions, `geometry_` and the parts array in storeGeometry: 0 top, 1
// left, 2 height, 3 width. Reordering one of them alone would store a value in the wrong field.
const char* const kGeometryFields[] = {"UST", "SOL", "YUKSEKLIK", "GENISLIK"};
const char* const kGeometryCaptions[] = {"Üst ", "Sol ", "Yükseklik", "Genişlik"};
// Box b stands for border number b + 1 and is read from the field LOGICAL(b + 1), so the third
// caption, the bottom border, belongs to LOGICAL3.
const char* const kBorderCaptions[] = {"Sol", "Üst", "Alt", "Sağ", "Kenarlık Çerçevesi Kalın Olsun"};

// A combo box selects its first item when items are added to an empty list, so the index goes back
// to -1 and the list shows nothing until an object is loaded.
QComboBox* newList(const char* name, const QStringList& items)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

// The item texts are UTF-8 literals with Turkish letters, so they are decoded as UTF-8 and not as
// Latin-1.
QStringList listOf(std::span<const char* const> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

} // namespace

// ---- FontColorDialog ----

FontColorDialog::FontColorDialog(const FontChoice& start, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(QStringLiteral("Yazı Tipi"));
    auto* form = new QFormLayout(this);
    family_ = new QFontComboBox;
    family_->setObjectName(QStringLiteral("yazi_tipi"));
    family_->setEditable(true);
    // The stored name stays as it is written, also where this machine has no such font (a design
    // drawn here prints on others).
    if (!start.name.isEmpty()) {
        family_->setCurrentFont(QFont(start.name));
        // The text is set last because choosing the font may put another family name into the
        // edit, and choice() reads the edit text.
        family_->setEditText(start.name);
    }
    form->addRow(QStringLiteral("Yazı Tipi:"), family_);
    size_ = new QSpinBox;
    size_->setObjectName(QStringLiteral("boyut"));
    size_->setRange(1, 144);
    // The spin box takes whole sizes from 1 to 144: a stored 9.5 becomes 10, 200 is held at 144,
    // and zero or a negative size starts at 8.
    size_->setValue(start.size > 0 ? int(std::lround(start.size)) : 8);
    form->addRow(QStringLiteral("Boyut:"), size_);
    auto* styles = new QHBoxLayout;
    const char* const captions[] = {"Kalın", "İtalik", "Altı Çizili", "Üstü Çizili"};
    const bool on[] = {start.bold, start.italic, start.underline, start.strikeOut};
    for (int i = 0; i < 4; ++i) {
        styles_[i] = new QCheckBox(QString::fromUtf8(captions[i]));
        styles_[i]->setChecked(on[i]);
        styles->addWidget(styles_[i]);
    }
    form->addRow(QStringLiteral("Stil:"), styles);
    colorButton_ = new QToolButton;
    colorButton_->setObjectName(QStringLiteral("renk"));
    colorButton_->setText(QStringLiteral("Renk..."));
    colorButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    form->addRow(QStringLiteral("Renk:"), colorButton_);
    // The text is kept beside the parsed colour. If it cannot be parsed, the swatch shows the
    // window text colour, but choice() still returns the original text until another colour is
    // picked.
    colorText_ = start.color;
    color_ = platform::colors::fromTColorText(start.color);
    if (!color_.isValid())
        color_ = platform::colors::fromTColorText(kWindowTextColor);
    showColor();
    connect(colorButton_, &QToolButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(color_, this, QStringLiteral("Renk"));
        // A cancelled colour dialog returns an invalid colour, which must not replace the current
        // one or clear the kept text.
        if (chosen.isValid())
            setColor(chosen);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void FontColorDialog::setColor(const QColor& color)
{
    color_ = color;
    // With the kept text empty, choice() builds the colour text from `color_`; leaving it filled
    // would return the old colour.
    colorText_.clear();
    showColor();
}

void FontColorDialog::showColor()
{
    QPixmap swatch(16, 16);
    swatch.fill(color_);
    colorButton_->setIcon(QIcon(swatch));
}

// A blank or all-space name falls back to the family of the combo box's current font, so an
// emptied edit does not by itself yield an empty font name.
FontChoice FontColorDialog::choice() const
{
    FontChoice c;
    c.color = colorText_.isEmpty() ? colorText(color_) : colorText_;
    c.name = family_->currentText().trimmed();
    if (c.name.isEmpty())
        c.name = family_->currentFont().family();
    c.size = size_->value();
    c.bold = styles_[0]->isChecked();
    c.italic = styles_[1]->isChecked();
    c.underline = styles_[2]->isChecked();
    c.strikeOut = styles_[3]->isChecked();
    return c;
}

// Runs modally on a local dialog, so the choice is copied out before the dialog is destroyed.
std::optional<FontChoice> FontColorDialog::ask(const FontChoice& start, QWidget* parent)
{
    FontColorDialog dialog(start, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

// ---- FloatingPanel ----

FloatingPanel::FloatingPanel(QWidget* parent) : QFrame(parent)
{
}

// Starts a drag by remembering both the cursor and the panel position; mouseMoveEvent computes
// from these two fixed points, so rounding or clamping in one move does not add up over the next
// ones.
void FloatingPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    pressGlobal_ = event->globalPosition().toPoint();
    pressPos_ = pos();
    event->accept();
}

void FloatingPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // Global coordinates are needed because the panel moves under the cursor, which shifts local
    // ones. A panel at (100, 50) pressed at (400, 300) and dragged to (430, 290) goes to (130,
    // 40).
    QPoint p = pressPos_ + (event->globalPosition().toPoint() - pressGlobal_);
    if (const QWidget* host = parentWidget()) {
        // Keeps the whole panel inside its host: 300 wide in a host of 800, x stays within 0 to
        // 500. The inner max matters when the panel is larger than the host, since std::clamp
        // needs an upper bound not below the lower one; the panel then sits at 0.
        p.setX(std::clamp(p.x(), 0, std::max(0, host->width() - width())));
        p.setY(std::clamp(p.y(), 0, std::max(0, host->height() - height())));
    }
    move(p);
    event->accept();
}

void FloatingPanel::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QFrame::mouseReleaseEvent(event);
}

// ---- ObjectPanel ----

ObjectPanel::ObjectPanel(core::TData& data, Kind kind, FieldList fields, QWidget* parent)
    : FloatingPanel(parent), data_(data), kind_(kind), list_(fields)
{
    // The handlers connected below read `number_` when they run, not when they are connected, so
    // one panel serves one object after another without reconnecting.
    setObjectName(kind == Kind::HeaderField     ? QStringLiteral("Frame1_F")
                      : kind == Kind::LineField ? QStringLiteral("Frame2_F")
                                                : QStringLiteral("Frame3_F"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xc8, 0xdc, 0xf5));
    setPalette(p);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(3);
    int row = 0;
    // A text panel leaves `fields_` null, so code that loads the field list has to test the
    // pointer first.
    if (kind != Kind::Text) {
        // The empty first title stands for no field, so list index n means choice n - 1: index 3
        // passes 2 to chooseObjectField, and the empty entry passes -1.
        QStringList titles{QString()};
        for (const FieldChoice& c : list_.choices)
            titles << QString::fromUtf8(c.title);
        fields_ = newList("ComboBox_alan_title", titles);
        fields_->setMaxVisibleItems(20);
        grid->addWidget(new QLabel(QStringLiteral("Alan Adı")), row, 0);
        grid->addWidget(fields_, row++, 1, 1, 3);
        connect(fields_, &QComboBox::activated, this, [this](int index) {
            if (filling_)
                return;
            ui::runReported([&] {
                const QString title = chooseObjectField(data_, number_, list_, index - 1);
                emit titleChosen(number_, title);
            });
        });
    }
    for (int i = 0; i < 4; ++i) {
        geometry_[i] = new QLineEdit;
        geometry_[i]->setObjectName(QStringLiteral("DBEdit_%1").arg(QLatin1String(kGeometryFields[i])));
        // With a validator, editingFinished is not emitted for an empty or half-typed number such
        // as a lone minus sign; such text reaches storeGeometry only through commitGeometry.
        geometry_[i]->setValidator(new QIntValidator(-9999, 99999, geometry_[i]));
        geometry_[i]->setAlignment(Qt::AlignRight);
        geometry_[i]->setMaximumWidth(60);
        // Two pairs of caption and edit share a grid row. For i = 3 the caption goes to row + 1,
        // column 2, and the edit to column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(kGeometryCaptions[i])), row + i / 2, (i % 2) * 2);
        grid->addWidget(geometry_[i], row + i / 2, (i % 2) * 2 + 1);
        connect(geometry_[i], &QLineEdit::editingFinished, this, [this, i] { storeGeometry(i); });
    }
    row += 2;
    alignment_ = newList("ComboBox_hizalama", listOf(kAlignmentItems));
    grid->addWidget(new QLabel(QStringLiteral("Hizalama")), row, 0);
    grid->addWidget(alignment_, row++, 1, 1, 3);
    connect(alignment_, &QComboBox::activated, this, [this](int index) {
        if (filling_)
            return;
        ui::runReported([&] {
            // The signal depends on the result of the store, so the host is not told of an
            // alignment the store did not report as written.
            if (storeObjectAlignment(data_, number_, index))
                emit alignmentChosen(number_, listCode(index));
        });
    });
    overflow_ = newList("ComboBox_sigmayinca", listOf(kOverflowItems));
    grid->addWidget(new QLabel(QStringLiteral("Sığmadığında")), row, 0);
    grid->addWidget(overflow_, row++, 1, 1, 3);
    // The overflow is a printing matter: the control on the canvas does not change.
    connect(overflow_, &QComboBox::activated, this, [this](int index) {
        if (!filling_)
            ui::runReported([&] { storeObjectOverflow(data_, number_, index); });
    });
    grid->addWidget(new QLabel(QStringLiteral("Kenarlık")), row, 0);
    auto* boxes = new QHBoxLayout;
    for (int b = 0; b < 5; ++b) {
        borders_[b] = new QCheckBox(QString::fromUtf8(kBorderCaptions[b]));
        borders_[b]->setObjectName(QStringLiteral("CheckBox_kenarlik%1").arg(b + 1));
        // Uses clicked and not toggled, so setChecked in showObject does not write to the row.
        // Border numbers start at 1, hence b + 1.
        connect(borders_[b], &QCheckBox::clicked, this, [this, b](bool on) {
            if (!filling_)
                ui::runReported([&] { storeObjectBorder(data_, number_, b + 1, on); });
        });
        if (b < 4)
            boxes->addWidget(borders_[b]);
    }
    grid->addLayout(boxes, row++, 1, 1, 3);
    // The thick-frame box takes a row of its own over all four columns, as its caption is much
    // longer than the others.
    grid->addWidget(borders_[4], row++, 0, 1, 4);
    font_ = new QPushButton(QStringLiteral("Yazı Tipi   "));
    font_->setObjectName(QStringLiteral("SpeedButton1"));
    delete_ = new QPushButton(QStringLiteral("Sil"));
    delete_->setObjectName(QStringLiteral("Button_sil"));
    close_ = new QPushButton(QStringLiteral("Çıkış"));
    close_->setObjectName(QStringLiteral("Button_cikis"));
    close_->setToolTip(QStringLiteral("Çıkış..   (Esc)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(font_);
    buttons->addStretch();
    buttons->addWidget(delete_);
    buttons->addWidget(close_);
    grid->addLayout(buttons, row++, 0, 1, 4);
    connect(font_, &QPushButton::clicked, this, [this] { ui::runReported([this] { chooseFontNow(); }); });
    connect(delete_, &QPushButton::clicked, this, &ObjectPanel::deleteRequested);
    connect(close_, &QPushButton::clicked, this, &ObjectPanel::closeRequested);
    // The panel is sized while still hidden, because it floats over its host and gets no size from
    // a layout there.
    adjustSize();
    hide();
}

// Loads by moving the object table to the row of this number and reading the current record. When
// the row is not found, the function returns before touching the controls.
void ObjectPanel::showObject(qint64 number)
{
    number_ = number;
    if (!locateObject(data_, number))
        return;
    const db::Table& o = data_.fd_nesne();
    filling_ = true;
    if (fields_) {
        const QString field = o.fieldByName("ALAN_ADI").asString();
        const QString title = o.fieldByName("ALAN_TITLE_MEMO").asString();
        const int at = fields_->findText(title, Qt::MatchExactly);
        // An object without a field, or with a title that is not in this panel's list, shows the
        // empty first entry.
        fields_->setCurrentIndex(field.isEmpty() || at < 0 ? 0 : at);
    }
    for (int i = 0; i < 4; ++i) {
        const db::Field& f = o.fieldByName(QLatin1String(kGeometryFields[i]));
        // A null field shows as an empty edit, and a fraction is rounded for display only: 12.6
        // shows as 13. The row keeps 12.6 unless the user types, since storeGeometry skips
        // unmodified edits.
        geometry_[i]->setText(f.isNull() ? QString() : QString::number(std::lround(f.asFloat())));
        geometry_[i]->setModified(false);
    }
    for (int b = 0; b < 5; ++b)
        borders_[b]->setChecked(o.fieldByName(QStringLiteral("LOGICAL%1").arg(b + 1)).asBoolean());
    filling_ = false;
    // Called after the flag is cleared because showPlacement raises and clears `filling_` itself;
    // calling it within the block above would end the protection early.
    showPlacement(number);
}

// Refreshes the field list along with alignment and overflow, and makes this object the target of
// later edits.
void ObjectPanel::showPlacement(qint64 number)
{
    number_ = number;
    if (!locateObject(data_, number))
        return;
    const db::Table& o = data_.fd_nesne();
    filling_ = true;
    auto code = [&](const char* name) {
        const db::Field& f = o.fieldByName(QLatin1String(name));
        // A null code selects the first entry of the list.
        return f.isNull() ? 0 : listCode(int(f.asInteger()));
    };
    alignment_->setCurrentIndex(code("HIZALAMA"));
    overflow_->setCurrentIndex(code("SIGMAYINCA"));
    // findText returns -1 for an unknown title, which the max turns into the empty first entry.
    if (fields_)
        fields_->setCurrentIndex(std::max(0, fields_->findText(o.fieldByName("ALAN_TITLE_MEMO").asString())));
    filling_ = false;
}

void ObjectPanel::storeGeometry(int i)
{
    if (filling_ || !geometry_[i]->isModified())
        return;
    // Cleared before the store, so Return followed by the loss of focus, or by commitGeometry,
    // does not write the same value twice.
    geometry_[i]->setModified(false);
    bool ok = false;
    const int value = geometry_[i]->text().toInt(&ok);
    if (!ok)
        return; // an emptied edit leaves the field as it was
    // Just the edited part gets a value and the other three stay nullopt: typing 40 in the height
    // edit (i = 2) sets `g.height` alone.
    Geometry g;
    std::optional<int>* parts[] = {&g.top, &g.left, &g.height, &g.width};
    *parts[i] = value;
    ui::runReported([&] {
        if (storeObjectGeometry(data_, number_, g))
            emit objectChanged(number_);
    });
}

// Needed when a panel closes without its edit losing the focus. Edits not typed in since the last
// load or store are skipped.
void ObjectPanel::commitGeometry()
{
    for (int i = 0; i < 4; ++i)
        storeGeometry(i);
}

void ObjectPanel::writeBorders()
{
    try {
        // Writes the four boxes as they stand, changed or not. The fifth, thick frame, is left out
        // and is stored only by its own click.
        for (int b = 1; b <= 4; ++b)
            storeObjectBorder(data_, number_, b, borders_[b - 1]->isChecked());
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}

void ObjectPanel::chooseFontNow()
{
    // The row has to be current before fontChoiceOf reads it. The store after the dialog goes by
    // `number_` again and not by the table's position.
    if (!locateObject(data_, number_))
        return;
    FontChoice start;
    start.color = kWindowTextColor;
    start.name = QStringLiteral("Arial");
    start.size = 8;
    const std::optional<FontChoice> chosen = chooseFont(fontChoiceOf(data_.fd_nesne(), start), window());
    if (!chosen)
        return;
    if (storeObjectFont(data_, number_, *chosen))
        emit objectChanged(number_);
}

// ---- HeightsPanel ----

HeightsPanel::HeightsPanel(core::TData& data, QWidget* parent) : FloatingPanel(parent)
{
    setObjectName(QStringLiteral("Frame4_F"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // The selectors go by the object name set above, so renaming the panel would lose the dark
    // background and the white captions.
    setStyleSheet(QStringLiteral("#Frame4_F { background: #000080; } #Frame4_F QLabel { color: white; }"));
    auto* grid = new QGridLayout(this);
    // The order fixes the meaning of edit(i) and must match the captions; the first two are in
    // millimetres and the other three in pixels, which the unit label derives from i < 2.
    const char* const fields[] = {"KAGIT_BOYU", "KAGIT_ENI", "USTPANEL_YUKSEKLIK", "SATIR_YUKSEKLIK",
                                  "ALTPANEL_YUKSEKLIK"};
    const char* const captions[] = {"Fatura Kağıdı Yüksekliği", "Fatura Kağıdı Genişliği", "Fatura Üstü Yüksekliği",
                                    "Fatura Satırı Yüksekliği", "Fatura Altı Yüksekliği"};
    // Used only while the edits are made; the edits themselves live on as children of the panel
    // through the grid.
    QHash<QString, QWidget*> controls;
    ui::FieldBinder binder(&data.source(QStringLiteral("f_dzyn_S")), controls);
    for (int i = 0; i < 5; ++i) {
        edits_[i] = binder.make<ui::DbLineEdit>(fields[i]);
        edits_[i]->setMaximumWidth(70);
        auto* caption = new QLabel(QString::fromUtf8(captions[i]));
        caption->setBuddy(edits_[i]);
        grid->addWidget(caption, i, 0);
        grid->addWidget(edits_[i], i, 1);
        grid->addWidget(new QLabel(i < 2 ? QStringLiteral("M.Metre") : QStringLiteral("Pixel")), i, 2);
    }
    close_ = new QPushButton(QStringLiteral("Kapat"));
    close_->setObjectName(QStringLiteral("Button_kapat"));
    close_->setToolTip(QStringLiteral("Kapat..(Esc)"));
    grid->addWidget(close_, 5, 1, 1, 2);
    connect(close_, &QPushButton::clicked, this, &HeightsPanel::closeRequested);
    adjustSize();
    hide();
}

} // namespace designs

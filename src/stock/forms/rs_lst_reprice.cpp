/*
 * Runs a bulk price change in two stages from a small panel that can be dragged over the list. The
 * preview has planned prices written for the listed cards, and the finishing step then copies
 * those into the chosen purchase or sale price. Choosing another setting or typing a value
 * recalculates the example on a price of 100 and hides the finishing button, so a new preview must
 * come first. The card keys, the planned column, the editable grid and the button refresh come
 * from the host's callbacks, while the price arithmetic and the card writes are done by functions
 * of the stock namespace.
 */
#include "stock/forms/rs_lst_reprice.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>

#include "core/data/data_modules.h"
#include "core/helpers/run_notices.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"
#include "ui/messages.h"

namespace {

// Both sale combos share this list, and settings() passes on only the chosen position, so the
// order of the items carries meaning and must match what priceTagOf expects.
QStringList saleItems()
{
    return {QStringLiteral("Satış Fiyatı-1"), QStringLiteral("Satış Fiyatı-2"), QStringLiteral("Satış Fiyatı-3"),
            QStringLiteral("Satış Fiyatı-4")};
}

// The value edit's number by the program's one rule ("12,5", "1.250,5", "1.000" a thousand); 0
// while it holds no number (the preview refuses to start then).
double amountOf(const QString& typed)
{
    return db::format::parseNumber(typed).value_or(0.0);
}

QString amountText(double value, int decimals)
{
    // Turkish notation with a fixed number of decimals: 1234.5 with two decimals becomes
    // "1.234,50".
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', decimals);
}

// The change value: four decimals kept, shown as ",0.000;-,0.000".
const QString kValueFormat = QStringLiteral(",0.000;-,0.000");

// Rounds to four decimals by scaling: 12.34567 becomes 123456.7, then 123457, then 12.3457. Text
// without a number gives 0.
double valueOf(const QString& typed)
{
    return std::round(amountOf(typed) * 10000) / 10000;
}

} // namespace

// Builds all the controls first and connects them last. The shared handler reads every control
// through settings(), so a signal sent by a setCurrentIndex during building would reach pointers
// that are not filled yet.
RepricingPanel::RepricingPanel(core::TData& data, Host host, QWidget* parent)
    : QFrame(parent), data_(data), host_(std::move(host))
{
    setObjectName(QStringLiteral("Panel_Fiyat_Artir_Azalt"));
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setCursor(Qt::SizeAllCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);

    auto* head = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Toplu Fiyatlandırma"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title, 1);
    auto* close = new QPushButton(QStringLiteral("X"));
    close->setObjectName(QStringLiteral("SpeedButton3"));
    close->setFixedWidth(28);
    head->addWidget(close);
    layout->addLayout(head);

    // "Fiyatı": kind, value, direction.
    auto* price = new QGroupBox(QStringLiteral("Fiyatı"));
    auto* priceLayout = new QHBoxLayout(price);
    kind_ = new QComboBox;
    kind_->setObjectName(QStringLiteral("ComboBox_FIYAT_DEGISIM_KRITERI"));
    kind_->addItems({QStringLiteral("Yüzde(%)"), QStringLiteral("Rakamsal ")});
    kind_->setCurrentIndex(0);
    priceLayout->addWidget(kind_);
    value_ = new QLineEdit(db::format::formatFloat(kValueFormat, 0));
    value_->setObjectName(QStringLiteral("CurrencyEdit_FIYAT_DEGISIM_ORANI"));
    value_->setAlignment(Qt::AlignRight);
    // Accepts digits and points, then at most one comma with up to four decimals. A minus sign
    // cannot be typed, because raising or lowering is chosen by the direction buttons.
    value_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*(,[0-9]{0,4})?")), value_));
    value_->setFixedWidth(80);
    priceLayout->addWidget(value_);
    auto* directionBox = new QWidget;
    direction_ = radioGroup(QStringLiteral("RadioGroup_FIYAT_ARTIR_AZALT"),
                            {QStringLiteral("Artır"), QStringLiteral("Azalt")}, 0, directionBox);
    priceLayout->addWidget(directionBox);
    layout->addWidget(price);

    // "Kaynak" and "Hedef".
    auto* sides = new QHBoxLayout;
    // Builds one side of the panel and stores its controls through the two reference parameters,
    // so source_, sourceSale_, target_ and targetSale_ are set by the two calls below. Both sides
    // start on the sale price, item 1, with the first sale price chosen.
    auto side = [&](const QString& caption, const QString& group, const QString& combo, QButtonGroup*& buttons,
                    QComboBox*& sale) {
        auto* box = new QGroupBox(caption);
        auto* boxLayout = new QVBoxLayout(box);
        auto* radios = new QWidget;
        buttons = radioGroup(group, {QStringLiteral("Alış Fiyatı"), QStringLiteral("Satış Fiyatı")}, 1, radios);
        boxLayout->addWidget(radios);
        sale = new QComboBox;
        sale->setObjectName(combo);
        sale->addItems(saleItems());
        sale->setCurrentIndex(0);
        boxLayout->addWidget(sale);
        sides->addWidget(box);
    };
    side(QStringLiteral("Kaynak"), QStringLiteral("RadioGroup_Fiyat_Kaynak"),
         QStringLiteral("ComboBox_kaynak_satis_ise"), source_, sourceSale_);
    side(QStringLiteral("Hedef"), QStringLiteral("RadioGroup_Fiyat_Hedef"), QStringLiteral("ComboBox_hedef_satis_ise"),
         target_, targetSale_);
    layout->addLayout(sides);

    auto* roundingRow = new QHBoxLayout;
    roundingRow->addWidget(new QLabel(QStringLiteral("Küsürat Hassasiyeti :")));
    rounding_ = new QComboBox;
    rounding_->setObjectName(QStringLiteral("ComboBox_KUSURAT_HASSASIYET"));
    rounding_->addItems(stock::roundingItems());
    rounding_->setCurrentIndex(2);
    roundingRow->addWidget(rounding_, 1);
    layout->addLayout(roundingRow);

    // "ÖRNEK ": the sample 100 and its result.
    auto* example = new QGroupBox(QStringLiteral("ÖRNEK "));
    auto* exampleLayout = new QGridLayout(example);
    exampleSource_ = new QLabel;
    exampleLayout->addWidget(exampleSource_, 0, 0);
    exampleLayout->addWidget(new QLabel(QStringLiteral("100")), 0, 1, Qt::AlignRight);
    exampleTargetCaption_ = new QLabel;
    exampleLayout->addWidget(exampleTargetCaption_, 1, 0);
    exampleResult_ = new QLabel;
    exampleResult_->setObjectName(QStringLiteral("Label_ornek_sonuc"));
    exampleResult_->setFont(bold);
    exampleLayout->addWidget(exampleResult_, 1, 1, Qt::AlignRight);
    layout->addWidget(example);

    auto* buttons = new QHBoxLayout;
    preview_ = new QPushButton(QStringLiteral("Önce Önizleme Oluştur "));
    preview_->setObjectName(QStringLiteral("oxbutton_Onizleme_Olustur"));
    buttons->addWidget(preview_);
    // The finishing button sits in its own container, which starts hidden and is shown by a
    // successful preview.
    finishing_ = new QWidget;
    finishing_->setObjectName(QStringLiteral("Panel_islemi_tamamla"));
    auto* finishingLayout = new QHBoxLayout(finishing_);
    finishingLayout->setContentsMargins(0, 0, 0, 0);
    finish_ = new QPushButton(QStringLiteral("İşlemi Tamamla"));
    finish_->setObjectName(QStringLiteral("oxButton_islemi_tamamla"));
    finishingLayout->addWidget(finish_);
    finishing_->setVisible(false);
    buttons->addWidget(finishing_);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(preview_, &QPushButton::clicked, this, [this] { oxbutton_Onizleme_OlusturClick(); });
    connect(finish_, &QPushButton::clicked, this, [this] { oxButton_islemi_tamamlaClick(); });
    // currentIndexChanged also fires when code changes the index, while idClicked needs a click on
    // the button; setChoice takes this into account.
    for (QComboBox* c : {kind_, sourceSale_, targetSale_, rounding_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { RadioGroup_Fiyat_KaynakClick(); });
    for (QButtonGroup* g : {direction_, source_, target_})
        connect(g, &QButtonGroup::idClicked, this, [this] { RadioGroup_Fiyat_KaynakClick(); });
    // textEdited fires for the user's typing but not for setText, so putting the display form into
    // the edit below neither runs this nor hides the finishing button.
    connect(value_, &QLineEdit::textEdited, this, [this] {
        value4_ = valueOf(value_->text());
        RadioGroup_Fiyat_KaynakClick();
    });
    // Out of the edit, the value shows in its display form; it keeps its four decimals.
    connect(value_, &QLineEdit::editingFinished, this, [this] {
        // Text that cannot be parsed stays as typed, so malformed input is still there for the
        // preview to refuse and for the user to correct.
        if (!db::format::parseNumber(value_->text()))
            return;
        value4_ = valueOf(value_->text());
        value_->setText(db::format::formatFloat(kValueFormat, value4_));
    });
    adjustSize();
    // The panel starts hidden, and its toggle decides by isVisible().
    hide();
}

// The button ids are the item positions, so checkedId() gives 0 for the first choice and 1 for the
// second. The group and its widget carry the same object name; a lookup with findChild tells them
// apart by type.
QButtonGroup* RepricingPanel::radioGroup(const QString& name, const QStringList& items, int checked, QWidget* into)
{
    auto* group = new QButtonGroup(into);
    group->setObjectName(name);
    into->setObjectName(name);
    auto* layout = new QHBoxLayout(into);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items.at(i));
        radio->setChecked(i == checked);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return group;
}

QComboBox* RepricingPanel::combo(const QString& objectName) const
{
    return findChild<QComboBox*>(objectName);
}

// Uses click() rather than setChecked(), because only a click sends idClicked and so refreshes the
// example and withdraws the finishing step. The group name and the item must exist, since neither
// pointer is tested.
void RepricingPanel::setChoice(const QString& groupName, int item)
{
    auto* group = findChild<QButtonGroup*>(groupName);
    group->button(item)->click();
}

// Reads the controls into one set of settings, used by the example and by both stages. The value
// comes from value4_ while the edit shows its display form: with 12.3456 held and "12,346" shown,
// 12.3456 is returned. Any other text is parsed anew, which also covers a value set without
// typing.
stock::Repricing RepricingPanel::settings() const
{
    stock::Repricing r;
    r.mode = kind_->currentIndex() == 0 ? stock::PriceChange::Percent : stock::PriceChange::Amount;
    r.direction = direction_->checkedId() == 0 ? stock::PriceDirection::Raise : stock::PriceDirection::Lower;
    // The shown text rounds to three decimals; the value is the one typed, to four.
    r.value = db::format::formatFloat(kValueFormat, value4_) == value_->text() ? value4_ : valueOf(value_->text());
    r.digit = stock::roundingDigit(rounding_->currentIndex());
    r.source = stock::priceTagOf(source_->checkedId(), sourceSale_->currentIndex());
    r.target = stock::priceTagOf(target_->checkedId(), targetSale_->currentIndex());
    return r;
}

// Works as a toggle: a press while the panel shows hides it and withdraws the finishing step,
// without a question.
void RepricingPanel::SpeedButton_toplufiyatlandirClick()
{
    if (isVisible()) {
        hide();
        finishing_->setVisible(false);
        return;
    }
    ui::messages().information(QStringLiteral("Bilgilendirme"),
                               QStringLiteral("Aşağıdaki Filtre Kriterlerinden, istediğiniz kayıtları FİLTRE yaparak "
                                              "fiyat güncellemesi yapabilirsiniz."));
    if (host_.editableGrid)
        host_.editableGrid();
    adjustSize();
    // Each opening returns the panel to this place, whatever position it was dragged to before.
    // raise() is needed because it is a child widget lying over others of the same parent.
    move(184, 112);
    show();
    raise();
    // Fills the example from the current settings, since the constructor leaves its labels empty.
    RadioGroup_Fiyat_KaynakClick();
}

// The common handler for every setting on the panel, not only the price source. The finishing step
// goes first, because planned prices from an earlier preview no longer match the new settings.
void RepricingPanel::RadioGroup_Fiyat_KaynakClick()
{
    finishing_->setVisible(false);
    const stock::Repricing r = settings();
    exampleSource_->setText(stock::priceCaption(r.source));
    exampleTargetCaption_->setText(stock::priceCaption(r.target));
    const double result = stock::yeni_fiyatimiz(r.mode, r.direction, 100, r.value, r.digit);
    // A negative rounding digit is the number of decimals to show: -2 gives two, while 0 or a
    // positive digit gives none.
    exampleResult_->setText(amountText(result, std::max(0, -r.digit)));
    // Red marks a result that has not been previewed with these settings; a successful preview
    // turns it black.
    exampleResult_->setStyleSheet(QStringLiteral("color: red"));
}

// First stage: checks the value, collects the listed keys, asks about long lists and has the
// planned prices written. The finishing button appears only at the very end, so each early return
// leaves it unoffered by this run.
void RepricingPanel::oxbutton_Onizleme_OlusturClick()
{
    const QString typed = value_->text();
    // The text is checked before settings() is called, because there unreadable text would quietly
    // count as 0. The two refused kinds get different wording, and the focus returns to the edit.
    if (const db::format::NumberReading number = db::format::readNumber(typed);
        number.kind == db::format::NumberText::Malformed || number.kind == db::format::NumberText::TooLarge) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               db::refusedValueText(QStringLiteral("Fiyatı"), typed,
                                                    number.kind == db::format::NumberText::TooLarge
                                                        ? db::RefusedAs::TooLarge
                                                        : db::RefusedAs::Number));
        value_->setFocus();
        return;
    }
    const stock::Repricing r = settings();
    exampleSource_->setText(stock::priceCaption(r.source));
    exampleTargetCaption_->setText(stock::priceCaption(r.target));
    // Without a callback the list counts as empty and ends in the same message as a list with no
    // cards.
    const std::vector<QVariant> keys = host_.listedKeys ? host_.listedKeys() : std::vector<QVariant>{};
    if (keys.empty()) {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Listenizde, Fiyatı Güncellenecek Ürün Bulunamadı.."));
        return;
    }
    // Exactly 100 cards go on without a question, 101 ask first; any answer but Yes stops before
    // anything is written.
    if (keys.size() > 100
        && ui::messages().question(
               QStringLiteral("Onayla"),
               QStringLiteral("Dilerseniz aşağıdaki Fitre Kriterlerine değer girerek sadece belli kriterdeki "
                              "kayıtları güncelleyebilirsiniz.\r\rŞu an tüm kayıtlarda işlem yapılacak.   "
                              "Devam Edilsin Mi?"),
               ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
        return;
    stock::RepricingResult result;
    {
        core::RunWarnings warnings;
        result = stock::planPrices(data_, keys, r);
        // Called before the result is examined, so the screen's buttons are refreshed after a
        // failed or cancelled run too.
        if (host_.afterWrite)
            host_.afterWrite();
        warnings.show();
    }
    // Failure is tested before cancellation, and a refused run ends without a message from here.
    if (!result.ok()) {
        if (!result.refused)
            ui::messages().warning(QStringLiteral("Uyarı"), result.error);
        return;
    }
    // A cancelled run may already have written some planned prices, so the message gives their
    // count, and the steps that follow a complete preview are left out.
    if (result.cancelled) {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QStringLiteral("İşlem İptal Edildi.\r\rPlanlanan Fiyatı Yazılan Stok Sayısı: %1").arg(result.changed));
        return;
    }
    // Kept for the finishing step, which asks its question about zero prices only when this is
    // set.
    zeroPrice_ = result.zeroPrice;
    // The column's heading follows the chosen target price, so it must be set again on each
    // preview.
    host_.plannedColumn(stock::plannedColumnTitle(r.target), true);
    // The list returns to its first card, but only if the table is open.
    if (data_.stok().isActive())
        data_.stok().first();
    finishing_->setVisible(true);
    exampleResult_->setStyleSheet(QStringLiteral("color: black"));
}

// Second stage: copies the planned prices already on the cards, so the percentage or amount is not
// calculated again. The target is read from the controls once more; it still matches the preview,
// because changing it would have hidden this button.
void RepricingPanel::oxButton_islemi_tamamlaClick()
{
    const stock::PriceTag target = settings().target;
    if (ui::messages().question(QStringLiteral("Onayla"), stock::finishQuestion(target), ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    // Zeros are copied unless the preview reported a zero price and the user declines. This
    // question has no Cancel, so either answer carries on.
    bool copyZeros = true;
    if (zeroPrice_)
        copyZeros = ui::messages().question(QStringLiteral("Onayla"), stock::zeroQuestion(target), ui::Buttons::YesNo)
            == ui::Answer::Yes;
    // The keys are asked for again rather than kept from the preview. This relies on
    // hideFinishing() being called when the filter runs, so that the list is still the one
    // previewed.
    const std::vector<QVariant> keys = host_.listedKeys ? host_.listedKeys() : std::vector<QVariant>{};
    stock::RepricingResult result;
    {
        core::RunWarnings warnings;
        result = stock::applyPlannedPrices(data_, keys, target, copyZeros);
        if (host_.afterWrite)
            host_.afterWrite();
        warnings.show();
    }
    if (!result.ok()) {
        if (!result.refused)
            ui::messages().warning(QStringLiteral("Uyarı"), result.error);
        // After a failure the panel and its finishing button stay, so the step can be started
        // again.
        return;
    }
    if (result.cancelled) {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QStringLiteral("İşlem İptal Edildi.\r\rFiyatı Güncellenen Stok Sayısı: %1").arg(result.changed));
        return;
    }
    ui::messages().information(QStringLiteral("Bilgilendirme"), stock::finishedMessage(target, int(keys.size())));
    finishing_->setVisible(false);
    hide();
    // The work is complete, so the planned column is hidden; the empty title leaves its heading
    // unchanged.
    host_.plannedColumn(QString(), false);
}

// Closes the panel after a confirmation. Only the display is reset: planned prices that a preview
// has written to the cards are not touched here.
void RepricingPanel::SpeedButton3Click()
{
    if (ui::messages().question(QStringLiteral("Onayla"),
                                QStringLiteral("Toplu Fiyatlandırma İşleminiz İptal Edilsin Mi?"),
                                ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    hide();
    finishing_->setVisible(false);
    host_.plannedColumn(QString(), false);
}

// For the screen to call when the listed cards change, as the finishing step is valid only for the
// list that was previewed.
void RepricingPanel::hideFinishing()
{
    finishing_->setVisible(false);
}

void RepricingPanel::mousePressEvent(QMouseEvent* event)
{
    // Remembers the grabbed point in the panel's own coordinates, which the move handler
    // subtracts.
    if (event->button() == Qt::LeftButton)
        dragFrom_ = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void RepricingPanel::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports held buttons through buttons(); its button() is always NoButton.
    if (event->buttons() & Qt::LeftButton) {
        // Keeps the grabbed point under the pointer: grabbed at (10, 5) and now at (30, 15), the
        // offset (20, 10) moves a panel at (184, 112) to (204, 122).
        QPoint to = mapToParent(event->position().toPoint() - dragFrom_);
        if (QWidget* p = parentWidget()) {
            // Keeps the whole panel inside its parent: a 300 wide panel in a 1000 wide parent can
            // have x from 0 to 700. The inner max matters when the panel is larger than the
            // parent, since std::clamp needs an upper bound not below the lower one.
            to.setX(std::clamp(to.x(), 0, std::max(0, p->width() - width())));
            to.setY(std::clamp(to.y(), 0, std::max(0, p->height() - height())));
        }
        move(to);
    }
    QFrame::mouseMoveEvent(event);
}

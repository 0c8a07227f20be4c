/*
 * Builds and runs a two-sided settings form for invoices, one block for sales and one for
 * purchases, with both sides served by the same code. InvoiceSide picks the Block that holds a
 * side's controls and the set of field names they are bound to. The constructor opens the row,
 * builds the controls and connects them. Each show then fills what depends on the current day or
 * on other tables: lists, account data and sample dates. From there, signals of the bound controls
 * and of the data source keep the derived displays in step. Closing moves the focus first and then
 * asks about pending edits.
 */
#include "core/forms/ia_fd1_U.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/helpers/currency_symbols.h"
#include "core/rule_context.h"
#include "core/settings/company_settings.h"
#include "core/settings/state_words_global.h"
#include "db/data_source.h"
#include "db/query.h"
#include "db/table.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"

namespace fields = core::company_fields;

using core::InvoiceSide;

namespace {

constexpr int kStrip = 20; // width of a collapsed panel
// Used both to write the invoice date and to parse it back in updateSampleDates, so the two must
// keep the same format.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// An invalid date gives an empty text, so a sample date that does not apply shows as a blank box.
QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(kDateFormat) : QString();
}

// For display only: without a focus policy the box is left out of the Tab order and a click does
// not move the focus into it.
QLineEdit* readOnlyEdit()
{
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The entries are 0 to 15 without gaps, then 30, 60 and 90. They must stay plain numbers, because
// updateSampleDates turns the chosen text into a count of days.
QStringList dueDayItems()
{
    QStringList items;
    for (int i = 0; i <= 15; ++i)
        items << QString::number(i);
    return items << QStringLiteral("30") << QStringLiteral("60") << QStringLiteral("90");
}

// A panel that collapses to a strip: the frame stays, its contents hide.
void setCollapsed(QWidget* panel, bool collapsed)
{
    // The name must match the one given in panel(); without a match the contents would stay
    // visible inside the narrow strip. Only direct children are searched, so nothing deeper in the
    // panel can be taken for them.
    if (QWidget* contents = panel->findChild<QWidget*>(QStringLiteral("contents"), Qt::FindDirectChildrenOnly))
        contents->setVisible(!collapsed);
    // A collapsed panel is also disabled, so its controls cannot take the focus until it is
    // expanded again.
    panel->setEnabled(!collapsed);
    if (collapsed)
        panel->setFixedWidth(kStrip);
    else {
        // setFixedWidth set both the minimum and the maximum, so both have to be released;
        // otherwise the panel would stay 20 pixels wide.
        panel->setMinimumWidth(0);
        panel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// Wraps the contents in an outer frame so that setCollapsed can hide the inner group while the
// frame remains as the strip. The frame has no parent until the caller adds it to a layout.
QWidget* panel(const QString& title, QLayout* contentsLayout)
{
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* contents = new QGroupBox(title);
    contents->setObjectName(QStringLiteral("contents"));
    contents->setLayout(contentsLayout);
    outer->addWidget(contents);
    return frame;
}

} // namespace

Tia_fd1_F::Tia_fd1_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("ia_fd1_F"));
    whileShown(core::ruleContext().invoiceDefaults);
    if (!data_.dty_ayar().isActive())
        data_.dty_ayar().open();

    auto* main = new QVBoxLayout(this);
    auto* blocks = new QHBoxLayout;
    blocks->addWidget(buildBlock(InvoiceSide::Sales));
    blocks->addWidget(buildBlock(InvoiceSide::Purchase));
    main->addLayout(blocks);
    main->addWidget(buildDiscountExample());

    // Has no size and so is not seen, yet it accepts the focus, which done() relies on.
    sink_ = new QWidget(this);
    sink_->setFocusPolicy(Qt::StrongFocus);
    sink_->setFixedSize(0, 0);

    db::DataSource* source = &data_.source(QStringLiteral("dty_ayar_S"));
    navigator_ = ui::newSaveCancelNavigator();
    ui::bindNavigator(*navigator_, source);
    exit_ = ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral("Çıkış"));

    setCloseButtons(ui::Buttons::YesNo);
    addEditedSource(ui::editedSource(*source));

    // The shown account follows its number, whoever changes it.
    connect(source, &db::DataSource::recordChanged, this, [this](db::Field* changed) {
        const InvoiceSide sides[] = {InvoiceSide::Sales, InvoiceSide::Purchase};
        // A null field is taken as a change of the whole record and refreshes both sides.
        // Otherwise only the side whose account field changed runs its query again.
        for (const InvoiceSide side : sides)
            if (!changed || changed->name() == QLatin1String(core::invoiceDefaultsFields(side).account))
                showAccount(side);
    });
    // The check is kept outside this object and captures this, so the destructor has to remove it.
    core::setInvoiceDefaultsCheck([this](db::Table& row) {
        core::checkCurrencyPricing(row, data_.dvz_brm_2(), [this](InvoiceSide side) {
            // The panel has to be expanded before the focus is set, since the symbol box cannot
            // take it while its panel is hidden and disabled.
            showSpecial(side);
            block(side).symbol->setFocus();
        });
    });
    bindKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Right), [this] { showSpecial(focusedSide()); });
    bindKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Left), [this] { showGeneral(focusedSide()); });
    bindKey(QKeyCombination(Qt::Key_F9), [this] { pickAccount(focusedSide()); });
}

Tia_fd1_F::~Tia_fd1_F()
{
    // Without this, a later post of the row could call into the destroyed screen.
    core::setInvoiceDefaultsCheck({});
}

// Fills the side's entry in blocks_; buildGeneral and buildSpecial add their own controls to the
// same entry.
QWidget* Tia_fd1_F::buildBlock(InvoiceSide side)
{
    Block& b = blocks_[index(side)];
    const core::InvoiceDefaultsFields& f = core::invoiceDefaultsFields(side);
    db::DataSource* source = &data_.source(QStringLiteral("dty_ayar_S"));
    const bool sales = side == InvoiceSide::Sales;

    auto* box = new QGroupBox(sales ? QStringLiteral("SATIŞ FATURASI") : QStringLiteral("ALIŞ FATURASI"));
    auto* layout = new QVBoxLayout(box);
    b.on = new ui::DbCheckBox(
        sales ? QStringLiteral("Satış Faturasında; Aşağıda Belirtilen Özel Ayar Seçeneklerini Kullan")
              : QStringLiteral("Alış Faturasında; Aşağıda Belirtilen Pratik Özel Ayar Seçeneklerini Kullan"));
    b.on->bind(source, QLatin1String(f.on));
    layout->addWidget(b.on);

    auto* panels = new QHBoxLayout;
    b.general = buildGeneral(side);
    b.special = buildSpecial(side);
    b.slide = new QPushButton(QStringLiteral(">"));
    b.slide->setFixedWidth(24);
    b.slide->setFocusPolicy(Qt::NoFocus);
    connect(b.slide, &QPushButton::clicked, this, [this, side] { slide(side); });
    panels->addWidget(b.general, 1);
    panels->addWidget(b.slide);
    panels->addWidget(b.special, 1);
    layout->addLayout(panels);
    // Comes last because it uses both panels and the slide button, and its text on that button
    // sets the starting state.
    showGeneral(side);
    return box;
}

QWidget* Tia_fd1_F::buildGeneral(InvoiceSide side)
{
    Block& b = blocks_[index(side)];
    const core::InvoiceDefaultsFields& f = core::invoiceDefaultsFields(side);
    db::DataSource* source = &data_.source(QStringLiteral("dty_ayar_S"));

    auto* form = new QFormLayout;
    auto* accountRow = new QHBoxLayout;
    b.account = new ui::DbLineEdit;
    b.account->bind(source, QLatin1String(f.account));
    b.find = new QPushButton(QStringLiteral("(F9)"));
    // With no finder the button is greyed out, but the F9 key stays bound, so pickAccount tests
    // the hook again.
    b.find->setEnabled(bool(hooks_.findAccount));
    connect(b.find, &QPushButton::clicked, this, [this, side] { pickAccount(side); });
    accountRow->addWidget(b.account);
    accountRow->addWidget(b.find);
    form->addRow(QStringLiteral("Auto.Cari No"), accountRow);
    for (QLineEdit*& e : b.accountData)
        e = readOnlyEdit();
    form->addRow(QStringLiteral("Tic.Ünvanı"), b.accountData[0]);
    auto* names = new QHBoxLayout;
    names->addWidget(b.accountData[1]);
    names->addWidget(b.accountData[2]);
    form->addRow(QStringLiteral("Adı  - Soyadı"), names);
    form->addRow(QStringLiteral("Adresi"), b.accountData[3]);
    auto* tax = new QHBoxLayout;
    tax->addWidget(b.accountData[4]);
    tax->addWidget(b.accountData[5]);
    form->addRow(QStringLiteral("V.D. - Hes.No"), tax);

    // Its words are not set here but at each show, so the list follows the current state words.
    b.state = new ui::DbComboBox;
    b.state->bind(source, QLatin1String(f.state));
    form->addRow(QStringLiteral("Hesap"), b.state);
    b.vat = new ui::DbComboBox;
    b.vat->setItems({QStringLiteral("Dahil"), QStringLiteral("Hariç")});
    b.vat->bind(source, QLatin1String(f.vat));
    form->addRow(QStringLiteral("Kdv"), b.vat);
    b.invoiceDate = readOnlyEdit();
    form->addRow(QStringLiteral("Fatura Tarihi"), b.invoiceDate);
    b.waybill = new ui::DbCheckBox(QStringLiteral("İrsaliye Tarihi; Fatura Tarihiyle Aynı Tarih Olarak Gelsin"));
    b.waybill->bind(source, QLatin1String(f.waybill));
    // Connected after bind, so a state change during binding cannot reach updateSampleDates, which
    // needs the waybill date box and the due date controls that are created later.
    connect(b.waybill, &QCheckBox::stateChanged, this, [this, side] { updateSampleDates(side); });
    form->addRow(b.waybill);
    b.waybillDate = readOnlyEdit();
    form->addRow(QStringLiteral("İrsaliye Tarihi"), b.waybillDate);
    return panel(QStringLiteral("GENEL"), form);
}

QWidget* Tia_fd1_F::buildSpecial(InvoiceSide side)
{
    Block& b = blocks_[index(side)];
    const core::InvoiceDefaultsFields& f = core::invoiceDefaultsFields(side);
    db::DataSource* source = &data_.source(QStringLiteral("dty_ayar_S"));

    auto* layout = new QVBoxLayout;
    b.currency = new ui::DbCheckBox(QStringLiteral("Döviz Fiyatlandırması Kullan"));
    b.currency->bind(source, QLatin1String(f.currency));
    // clicked comes only from the user, while stateChanged also comes when the code or a loaded
    // record changes the box. The question about missing currencies therefore hangs on the first,
    // and showing the group on the second.
    connect(b.currency, &QCheckBox::clicked, this, [this, side] { currencyClicked(side); });
    connect(b.currency, &QCheckBox::stateChanged, this, [this, side] { updateCurrencyGroup(side); });
    layout->addWidget(b.currency);
    b.currencyGroup = new QWidget;
    auto* currency = new QFormLayout(b.currencyGroup);
    currency->setContentsMargins(16, 0, 0, 0);
    b.symbol = new ui::DbComboBox;
    b.symbol->bind(source, QLatin1String(f.symbol));
    currency->addRow(QStringLiteral("Dvz.Simgesi"), b.symbol);
    b.accountCurrency = new ui::DbCheckBox(QStringLiteral("Faturayı Carinin Döviz Hesabına İşle"));
    b.accountCurrency->bind(source, QLatin1String(f.accountCurrency));
    currency->addRow(b.accountCurrency);
    layout->addWidget(b.currencyGroup);

    b.due = new ui::DbCheckBox(QStringLiteral("Vade Tarihi; Fatura Tarihinden"));
    b.due->bind(source, QLatin1String(f.due));
    connect(b.due, &QCheckBox::stateChanged, this, [this, side] { updateSampleDates(side); });
    layout->addWidget(b.due);
    auto* days = new QHBoxLayout;
    b.dueDays = new ui::DbComboBox;
    b.dueDays->setItems(dueDayItems());
    b.dueDays->bind(source, QLatin1String(f.dueDays));
    b.dueDays->setMaximumWidth(70);
    connect(b.dueDays, &QComboBox::currentTextChanged, this, [this, side] { updateSampleDates(side); });
    days->addWidget(b.dueDays);
    days->addWidget(new QLabel(QStringLiteral("gün sonrası olarak gelsin")));
    days->addStretch();
    layout->addLayout(days);
    auto* dueRow = new QFormLayout;
    b.dueDate = readOnlyEdit();
    dueRow->addRow(QStringLiteral("Vade Tarihi"), b.dueDate);
    layout->addLayout(dueRow);

    const bool sales = side == InvoiceSide::Sales;
    b.openNew = new ui::DbCheckBox(
        sales ? QStringLiteral("Menüden -> Satış Faturası tıklandığında\nYeni Fatura Kaydı Otomatik Gelsin")
              : QStringLiteral("Menüden -> Alış Faturası tıklandığında\nYeni Fatura Kaydı Otomatik Gelsin"));
    b.openNew->bind(source, QLatin1String(f.openNew));
    layout->addWidget(b.openNew);
    layout->addStretch();
    return panel(QStringLiteral("ÖZEL"), layout);
}

QWidget* Tia_fd1_F::buildDiscountExample()
{
    auto* box = new QGroupBox;
    auto* layout = new QHBoxLayout(box);
    discountBox_ = new ui::DbCheckBox(QStringLiteral("Fatura Altı İskonto Yapılırken Ürün İskontosunu Dikkate Alma"));
    // Bound to a different source from the rest of the screen. The navigator and the close
    // question set up in the constructor work on dty_ayar_S, so they neither post nor cancel this
    // box.
    discountBox_->bind(&data_.source(QStringLiteral("i_ayar_S")),
                       QString::fromLatin1(fields::kDiscountIgnoresLineDiscounts));
    connect(discountBox_, &QCheckBox::stateChanged, this, [this] { updateDiscountExample(); });
    layout->addWidget(discountBox_, 1);
    auto* example = new QGridLayout;
    example->addWidget(new QLabel(QStringLiteral("Örnek Önizleme ;")), 0, 0, 1, 2);
    auto row = [example](int r, const QString& caption, QLabel* value) {
        example->addWidget(new QLabel(caption), r, 0);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        example->addWidget(value, r, 1);
    };
    row(1, QStringLiteral("Ara Tutar :"), new QLabel(QStringLiteral("100.000.000")));
    exampleDiscount_ = new QLabel;
    row(2, QStringLiteral("Ürün İsk. Tutarı :"), exampleDiscount_);
    row(3, QStringLiteral("Fatura Altı İskonto % :"), new QLabel(QStringLiteral("10")));
    exampleTotal_ = new QLabel;
    row(4, QStringLiteral("Genel Toplam :"), exampleTotal_);
    layout->addLayout(example);
    return box;
}

// Order matters here: the invoice date must be in its box before updateSampleDates reads it, and
// the general panels must be open before the size is adjusted and the sales account takes the
// focus.
void Tia_fd1_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    const QStringList stateWords = core::hesap_kelimeleri().comboWords();
    const QDate today = QDate::currentDate();
    for (const InvoiceSide side : {InvoiceSide::Sales, InvoiceSide::Purchase}) {
        Block& b = blocks_[index(side)];
        b.state->setItems(stateWords);
        showAccount(side);
        b.invoiceDate->setText(dateText(today));
        updateSampleDates(side);
        updateCurrencyGroup(side);
        fillSymbols(side);
        showGeneral(side);
    }
    updateDiscountExample();
    adjustSize();
    blocks_[0].account->setFocus();
}

// Looks up the card by the number in the row and fills the six boxes. With no open row, an empty
// row, a number of 0 or below, or no matching card, the boxes are blanked, so data of an earlier
// account never lingers.
void Tia_fd1_F::showAccount(InvoiceSide side)
{
    Block& b = blocks_[index(side)];
    db::Table& row = data_.dty_ayar();
    const qint64 number = row.isActive() && !row.isEmpty()
        ? qint64(row.fieldByName(core::invoiceDefaultsFields(side).account).asFloat())
        : 0;
    QStringList shown(6);
    if (number > 0) {
        db::Query q(data_.cari().database(),
                    QStringLiteral("SELECT TICARIUNVANI, ADI, SOYADI, IS_ADRESI, VERGIDAIRESI, VERGINO FROM cari "
                                   "WHERE AUTO_CARINO = ?"));
        q.addBindValue(number);
        q.open();
        if (!q.isEmpty())
            for (int i = 0; i < 6; ++i)
                shown[i] = q.field(i).asString().simplified();
    }
    for (int i = 0; i < 6; ++i) {
        b.accountData[std::size_t(i)]->setText(shown.at(i));
        // Shows the start of a text that is longer than its box.
        b.accountData[std::size_t(i)]->setCursorPosition(0);
    }
}

// A choice is written to the row as a pending edit, and no choice leaves the row as it was. The
// card is read again in both cases.
void Tia_fd1_F::pickAccount(InvoiceSide side)
{
    if (!hooks_.findAccount)
        return;
    const std::optional<qint64> chosen = hooks_.findAccount();
    if (chosen) {
        data_.cari().locate(QStringLiteral("AUTO_CARINO"), {*chosen});
        db::Table& row = data_.dty_ayar();
        // The row must be in edit mode before the field is set; a row already being edited keeps
        // its other pending changes.
        if (!row.isEditing())
            row.edit();
        row.fieldByName(core::invoiceDefaultsFields(side).account).setValue(*chosen);
    }
    showAccount(side);
}

bool Tia_fd1_F::showsSpecial(InvoiceSide side) const
{
    // The button's text is the only record of which panel is open, so it must be changed only
    // together with the panels, as showGeneral and showSpecial do.
    return blocks_[index(side)].slide->text() != QLatin1String(">");
}

void Tia_fd1_F::slide(InvoiceSide side)
{
    if (showsSpecial(side))
        showGeneral(side);
    else
        showSpecial(side);
}

void Tia_fd1_F::showGeneral(InvoiceSide side)
{
    Block& b = blocks_[index(side)];
    setCollapsed(b.special, true);
    setCollapsed(b.general, false);
    b.slide->setText(QStringLiteral(">"));
    b.slide->setToolTip(QStringLiteral("Özel Bilgileri Göster(Ctrl+ ->)"));
}

void Tia_fd1_F::showSpecial(InvoiceSide side)
{
    Block& b = blocks_[index(side)];
    setCollapsed(b.general, true);
    setCollapsed(b.special, false);
    b.slide->setText(QStringLiteral("<"));
    b.slide->setToolTip(QStringLiteral("Genel Bilgileri Göster(Ctrl+ <-)"));
}

// Runs at each show and again after the currency cards were opened, so new symbols appear without
// reopening the screen.
void Tia_fd1_F::fillSymbols(InvoiceSide side)
{
    blocks_[index(side)].symbol->setItems(core::currencySymbols(data_.dvz_brm().database()));
}

// Lets the box be ticked only when at least one currency exists. Unticking needs no check.
void Tia_fd1_F::currencyClicked(InvoiceSide side)
{
    Block& b = blocks_[index(side)];
    if (!b.currency->isChecked())
        return;
    // A separate query that needs one row at most, so the current position in the dvz_brm table is
    // not disturbed.
    db::Query any(data_.dvz_brm().database(), QStringLiteral("SELECT 1 FROM dvz_brm LIMIT 1"));
    any.open();
    if (!any.isEmpty())
        return;
    const ui::Answer answer = ui::messages().question(
        QStringLiteral("Uyarı"),
        QStringLiteral("Hiç Döviz Kaydınız Yok!\r\rDöviz Fiyatlandırmasını Kullanabilmeniz İçin\rDöviz Kaydı "
                       "Yapmalısınız.\r\rDöviz Kaydını Şimdi Yapmak İster Misiniz?"),
        ui::Buttons::YesNoCancel);
    // Yes without a currencyCards hook opens nothing and, like the other answers, just ends with
    // the box cleared.
    if (answer == ui::Answer::Yes && hooks_.currencyCards) {
        hooks_.currencyCards();
        fillSymbols(side);
    }
    // The click does not count, whatever the answer.
    db::Table& row = data_.dty_ayar();
    if (!row.isEditing())
        row.edit();
    // Even if a currency was just added, the user has to tick the box again. Clearing it with
    // setChecked does not emit clicked, so this method is not entered a second time.
    row.fieldByName(core::invoiceDefaultsFields(side).currency).setAsBoolean(false);
    b.currency->setChecked(false);
    updateCurrencyGroup(side);
}

void Tia_fd1_F::updateSampleDates(InvoiceSide side)
{
    Block& b = blocks_[index(side)];
    // The box is the source of the date here, so before the first show, when it is empty, the
    // parsed date is invalid.
    const QDate invoiceDate = QDate::fromString(b.invoiceDate->text(), kDateFormat);
    b.waybillDate->setText(dateText(core::sampleWaybillDate(invoiceDate, b.waybill->isChecked())));
    // With "30" chosen, 30 days are passed on; a text that is not a number counts as 0.
    b.dueDate->setText(
        dateText(core::sampleDueDate(invoiceDate, b.due->isChecked(), b.dueDays->currentText().toInt())));
}

void Tia_fd1_F::updateCurrencyGroup(InvoiceSide side)
{
    Block& b = blocks_[index(side)];
    b.currencyGroup->setVisible(b.currency->isChecked());
}

void Tia_fd1_F::updateDiscountExample()
{
    const bool ignoreItemDiscount = discountBox_->isChecked();
    exampleDiscount_->setText(ignoreItemDiscount ? QStringLiteral("10.000.000") : QStringLiteral("9.000.000"));
    exampleTotal_->setText(ignoreItemDiscount ? QStringLiteral("80.000.000") : QStringLiteral("81.000.000"));
}

// Tells the shortcuts which side they act on. Only the purchase side is tested, so a focus
// elsewhere, such as on the discount box, or no focus at all counts as sales.
InvoiceSide Tia_fd1_F::focusedSide() const
{
    const QWidget* focus = focusWidget();
    const Block& purchase = blocks_[1];
    for (const QWidget* w : {purchase.general, purchase.special, static_cast<QWidget*>(purchase.on)})
        if (focus && (focus == w || w->isAncestorOf(focus)))
            return InvoiceSide::Purchase;
    return InvoiceSide::Sales;
}

void Tia_fd1_F::done(int result)
{
    sink_->setFocus(); // a typed value not yet in its field is written
    // Asked after the focus has moved, so that a value typed last also counts as a pending edit.
    // When it returns false, the base done() is not reached and the screen stays open.
    if (!confirmClose())
        return;
    ui::Screen::done(result);
}

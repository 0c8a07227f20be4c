/*
 * Moves a quantity of one stock card from one variant to another. The constructor builds the
 * controls, the first show fills their lists from the data, and the finder then chooses the card.
 * The controls hold the state: transfer() reads them into one stock::Transfer, which complete()
 * checks and writes before it closes the screen. Changes to a variant control rebuild the
 * description of both sides on the way. The finder and the variant picker come in as hooks, and a
 * button whose hook is empty is disabled.
 */
#include "stock/forms/s_virman_U.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/forms/transfer_buttons.h"
#include "core/helpers/currency_symbols.h"
#include "core/settings/program_options.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"
#include "stock/card_form_rules.h"
#include "stock/movement_entry.h"
#include "stock/stock_state.h"
#include "stock/variant_names.h"
#include "stock/forms/run_reported.h"
#include "ui/errors.h"
#include "ui/field_control.h"
#include "ui/heading.h"
#include "ui/messages.h"

namespace {

// The shown text is also the stored value, because transfer() parses the edits back: a price
// filled in from the card keeps two decimals.
QString amountText(double value)
{
    return db::format::formatFloat(QStringLiteral(",0.00;-,0.00"), value);
}

// An editable list: a name outside the list may be typed, and NoInsert keeps Enter from adding it
// to the items. The length limit sits on the inner line edit, so it also cuts texts that are set
// by code or chosen from the list.
QComboBox* listBox(int maxLength)
{
    auto* box = new QComboBox;
    box->setEditable(true);
    box->lineEdit()->setMaxLength(maxLength);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QLineEdit* textEdit(int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setMaxLength(maxLength);
    return edit;
}

// Takes the texts as they stand, untrimmed. Both the live description and the finished transfer
// are read through this function, so the two work from the same values.
stock::TransferSide sideOf(const Ts_virman_F::Side& s)
{
    stock::TransferSide side;
    side.renk = s.renk->currentText();
    side.bedenno = s.bedenno->currentText();
    side.depono = s.depono->currentText();
    side.partino = s.partino->text();
    side.renkkodu = s.renkkodu->text();
    side.hrktKodu = s.hrktKodu->text();
    side.ozelKodu = s.ozelKodu->text();
    side.aciklama = s.aciklama->text();
    return side;
}

} // namespace

// hooks_ has to be filled before build() runs, because build() and buildSide() enable their
// buttons according to which hooks are set.
Ts_virman_F::Ts_virman_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("s_virman_F"));
    setShownName(stock::stok_virman_ekrani);
    build();
}

Ts_virman_F::~Ts_virman_F() = default;

// Searches the whole widget tree by object name and gives null for an unknown name, so the names
// set in build() and buildSide() are part of the screen's interface.
QPushButton* Ts_virman_F::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void Ts_virman_F::build()
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("STOK HAREKET VİRMAN İŞLEMİ"), QString()));

    auto* header = new QGroupBox;
    auto* grid = new QGridLayout(header);
    auto* find = new QPushButton(QStringLiteral("Stok &Bul"));
    find->setObjectName(QStringLiteral("Button_stok_bul"));
    find->setToolTip(QStringLiteral("F5"));
    // An auto-default button in a dialog is pressed by Enter; this keeps Enter in an edit from
    // opening the finder.
    find->setAutoDefault(false);
    find->setEnabled(bool(hooks_.stockFinder));
    connect(find, &QPushButton::clicked, this, [this] { stock::runReported([this] { chooseStock(); }); });
    grid->addWidget(find, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Adı / Cinsi")), 0, 1);
    name_ = new QLabel(QStringLiteral("Öncelikle Stok Seçiniz.."));
    name_->setObjectName(QStringLiteral("Label_cinsi"));
    name_->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
    grid->addWidget(name_, 0, 2, 1, 5);
    // Carries the key of the chosen card as text. The text "0" means that no card is chosen yet;
    // pickVariant() tests for it, and complete() tests the number read from it.
    key_ = new QLabel(QStringLiteral("0"), this); // never laid out: owned by the screen
    key_->setObjectName(QStringLiteral("Label_stokno"));
    key_->hide();

    quantity_ = new QLineEdit(amountText(1));
    quantity_->setObjectName(QStringLiteral("Edit_miktar"));
    quantity_->setAlignment(Qt::AlignRight);
    unit_ = new QLabel;
    grid->addWidget(new QLabel(QStringLiteral("Miktarı")), 1, 1);
    grid->addWidget(quantity_, 1, 2);
    grid->addWidget(unit_, 1, 3);
    secondCaption_ = new QLabel;
    secondQuantity_ = new QLineEdit(amountText(0));
    secondQuantity_->setObjectName(QStringLiteral("Edit_miktar2"));
    secondQuantity_->setAlignment(Qt::AlignRight);
    secondUnit_ = new QLabel;
    grid->addWidget(secondCaption_, 1, 4);
    grid->addWidget(secondQuantity_, 1, 5);
    grid->addWidget(secondUnit_, 1, 6);

    price_ = new QLineEdit(amountText(0));
    price_->setObjectName(QStringLiteral("Edit_fiyat"));
    price_->setAlignment(Qt::AlignRight);
    currency_ = new QComboBox;
    currency_->setObjectName(QStringLiteral("ComboBox_parabirimi"));
    currency_->setEditable(true);
    grid->addWidget(new QLabel(QStringLiteral("Birim Fiyatı")), 2, 1);
    grid->addWidget(price_, 2, 2);
    grid->addWidget(currency_, 2, 3);

    date_ = new QDateEdit(QDate::currentDate());
    date_->setObjectName(QStringLiteral("DateEdit_tarih"));
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date_->setCalendarPopup(true);
    time_ = new QLineEdit;
    time_->setObjectName(QStringLiteral("MaskEdit_saat"));
    // The mask requires the first digit and leaves the others optional. text() drops the blanks
    // but keeps the colons, so a time of which just 12 was typed reads as "12::". The check is
    // left to checkTransfer(), and complete() puts the focus back here when it reports a bad time.
    time_->setInputMask(QStringLiteral("90:00:00;_"));
    time_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    grid->addWidget(new QLabel(QStringLiteral("İşlem Tarihi")), 3, 1);
    grid->addWidget(date_, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("İşlem Saati")), 3, 4);
    grid->addWidget(time_, 3, 5);
    kind_ = listBox(15);
    kind_->setObjectName(QStringLiteral("ComboBox_islemturu"));
    kind_->addItems(stock::movementKinds());
    // The box is editable, so this text is set even if movementKinds() does not contain it.
    kind_->setCurrentText(QStringLiteral("Virman"));
    grid->addWidget(new QLabel(QStringLiteral("İşlem Türü")), 4, 1);
    grid->addWidget(kind_, 4, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    main->addWidget(header);

    auto* sides = new QHBoxLayout;
    // The exit side must be built first: each call appends five labels to variantCaptions_, and
    // fillLists() finds them by position.
    sides->addWidget(buildSide(exit_, QStringLiteral("ÇIKIŞ BİLGİSİ"), 1));
    sides->addWidget(buildSide(entry_, QStringLiteral("GİRİŞ BİLGİSİ"), 2));
    main->addLayout(sides, 1);

    main->addLayout(core::newTransferButtonRow(this, QStringLiteral("Button_tamamla"), QStringLiteral("Button_kapat"),
                                               [this] { complete(); }));

    // The key does not pass through the button, so the handler tests the button's state itself;
    // without a finder hook F5 does nothing.
    bindKey(QKeySequence(Qt::Key_F5), [this, find] {
        if (find->isEnabled())
            chooseStock();
    });
    resize(860, 560);
}

// Builds either side with the same code; number 1 is the exit side and the other value the entry
// side. The number picks the suffix of the object names, which keeps the twins apart, as in
// ComboBox_Renk_Cikis and ComboBox_Renk_Giris. Call it once per side, since it also appends to
// variantCaptions_.
QWidget* Ts_virman_F::buildSide(Side& side, const QString& title, int number)
{
    auto* box = new QGroupBox(title);
    box->setObjectName(number == 1 ? QStringLiteral("GroupBox_cikis") : QStringLiteral("GroupBox_giris"));
    auto* layout = new QHBoxLayout(box);
    auto* form = new QFormLayout;
    const QString suffix = number == 1 ? QStringLiteral("_Cikis") : QStringLiteral("_Giris");
    // Returns the widget with its own type, so creating, naming and storing fit in one assignment.
    const auto named = [&suffix](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name) + suffix);
        return widget;
    };
    side.renk = named(listBox(15), "ComboBox_Renk");
    side.bedenno = named(listBox(15), "ComboBox_Beden");
    side.depono = named(listBox(25), "ComboBox_Depo");
    side.partino = named(textEdit(25), "Edit_Parti");
    side.renkkodu = named(textEdit(25), "Edit_RKodu");
    side.hrktKodu = named(textEdit(25), "Edit_HrktKodu");
    side.ozelKodu = named(textEdit(25), "Edit_OzelKodu");
    side.aciklama = named(textEdit(253), "Edit_Aciklama");
    // The label starts empty and is remembered for fillLists(), which sets the text from the
    // program options when the screen is first shown.
    const auto caption = [this](const QString& text) {
        auto* label = new QLabel(text);
        variantCaptions_ << label;
        return label;
    };
    // The order of these five rows must match the captions array in fillLists(). The three rows
    // after them have fixed captions and stay out of variantCaptions_, which keeps the count at
    // five per side.
    form->addRow(caption(QString()), side.renk);
    form->addRow(caption(QString()), side.bedenno);
    form->addRow(caption(QString()), side.depono);
    form->addRow(caption(QString()), side.partino);
    form->addRow(caption(QString()), side.renkkodu);
    form->addRow(QStringLiteral("Hrkt.Kodu"), side.hrktKodu);
    form->addRow(QStringLiteral("Özel Kodu"), side.ozelKodu);
    form->addRow(QStringLiteral("Açıklama"), side.aciklama);
    layout->addLayout(form, 1);
    side.pick = new QPushButton(QStringLiteral("Stok\nMiktar\nGrubu\nSeç"));
    side.pick->setObjectName(number == 1 ? QStringLiteral("Button_alt_grup_cikis")
                                         : QStringLiteral("Button_alt_grup_giris"));
    side.pick->setToolTip(QStringLiteral("Stok Miktarı Detaylarını Görüntüle.. "));
    side.pick->setAutoDefault(false);
    side.pick->setEnabled(bool(hooks_.variantPicker));
    // number is captured by value, because the parameter is gone by the time the button is
    // clicked.
    connect(side.pick, &QPushButton::clicked, this,
            [this, number] { stock::runReported([this, number] { pickVariant(number); }); });
    layout->addWidget(side.pick);
    // These five controls feed the description. Their signals also fire when code changes the
    // text, so pickVariant() triggers a rebuild as well, and fillLists() has to block them while
    // it adds items.
    for (QComboBox* box : {side.renk, side.bedenno, side.depono})
        connect(box, &QComboBox::currentTextChanged, this, [this] { rebuildDescriptions(); });
    for (QLineEdit* edit : {side.partino, side.renkkodu})
        connect(edit, &QLineEdit::textChanged, this, [this] { rebuildDescriptions(); });
    return box;
}

// A window can be shown more than once; prepared_ limits the filling and the automatic finder to
// the first time. It is set before the work starts, so a failed filling is not tried again at the
// next show. The zero timer delays the finder until this handler has returned and the event loop
// runs, so the modal finder does not start inside the show event.
void Ts_virman_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    prepared_ = true;
    stock::runReported([this] { fillLists(); });
    // The stock is chosen first, once the screen shows.
    if (hooks_.stockFinder)
        QTimer::singleShot(0, this, [this] { stock::runReported([this] { chooseStock(); }); });
}

void Ts_virman_F::fillLists()
{
    // The own currency is put first and preselected. clear() also empties the edit text, so the
    // selection is set again after the items are in.
    const QString own = accounts::ownCurrencySymbol();
    currency_->clear();
    currency_->addItem(own);
    currency_->addItems(core::currencySymbols(data_));
    currency_->setCurrentText(own);
    secondCaption_->setText(
        stock::captionLabel(core::programOptions().captions.secondQuantity, QStringLiteral("Miktar-2")));
    const stock::VariantNames names = stock::variantNames(data_);
    // Adding items to an empty combo box selects the first one. Index -1 takes that back, so both
    // sides start without a variant, and the blocked signals keep the passing selection from
    // reaching the descriptions.
    for (const Side* side : {&exit_, &entry_}) {
        for (QComboBox* box : {side->renk, side->bedenno, side->depono})
            box->blockSignals(true);
        side->renk->addItems(names.colours);
        side->bedenno->addItems(names.sizes);
        side->depono->addItems(names.depots);
        for (QComboBox* box : {side->renk, side->bedenno, side->depono}) {
            box->setCurrentIndex(-1);
            box->blockSignals(false);
        }
    }
    const QString captions[] = {
        stock::captionLabel(core::programOptions().captions.colour, QStringLiteral("Renk")),
        stock::captionLabel(core::programOptions().captions.size, QStringLiteral("Beden")),
        stock::captionLabel(core::programOptions().captions.depot, QStringLiteral("Depo")),
        stock::captionLabel(core::programOptions().captions.batch, QStringLiteral("Parti No")),
        stock::captionLabel(core::programOptions().captions.colourCode, QStringLiteral("Renk Kodu"))};
    // The labels lie as 0 to 4 for the exit side and 5 to 9 for the entry side. For i = 7 the
    // remainder is 2, the depot caption, which is the third row of the entry side.
    for (int i = 0; i < variantCaptions_.size(); ++i)
        variantCaptions_[i]->setText(captions[i % 5]);
}

// Fills the stock's values from a newly chosen card. A cancelled finder, or a card that cannot be
// located, leaves the earlier choice and the edits untouched. After a choice the quantities go
// back to 1 and 0, while the variant texts of both sides stay.
void Ts_virman_F::chooseStock()
{
    if (!hooks_.stockFinder || !hooks_.stockFinder())
        return;
    // The finder leaves its choice as the current row of stok_2. The values are read from stok,
    // which is therefore moved to the same key first.
    db::Table& card = data_.stok();
    if (!card.locate(QStringLiteral("AUTO_STOKNO"), {data_.stok_2().fieldByName("AUTO_STOKNO").value()}))
        return;
    name_->setText(card.fieldByName("CINSI").asString());
    name_->setStyleSheet(QStringLiteral("color: black; font-weight: bold"));
    quantity_->setText(amountText(1));
    unit_->setText(card.fieldByName("BIRIMI").asString());
    price_->setText(amountText(card.fieldByName("KPB_ALIS").asFloat()));
    secondQuantity_->setText(amountText(0));
    secondUnit_->setText(card.fieldByName("BIRIM2").asString());
    key_->setText(QString::number(card.fieldByName("AUTO_STOKNO").asInteger()));
    quantity_->setFocus();
}

void Ts_virman_F::pickVariant(int side)
{
    // The destructor rebuilds the descriptions on every way out of this method, including the
    // early returns and an exception.
    struct Rebuild {
        Ts_virman_F* screen;
        ~Rebuild() { screen->rebuildDescriptions(); }
    } rebuild{this};
    // Without a card there are no variants to pick from, so the finder is offered first. The key
    // is tested again afterwards because the finder may have been cancelled.
    if (key_->text() == QLatin1String("0")) {
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Lütfen, Hareket Edecek Ürünü Seçiniz."));
        chooseStock();
        if (key_->text() == QLatin1String("0"))
            return;
    }
    if (!hooks_.variantPicker)
        return;
    // The picker works on the current row of Data.stok, which may have moved since the card was
    // chosen, so the row is set again from the stored key.
    data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {key_->text().toLongLong()});
    const std::optional<stock::Variant> chosen = hooks_.variantPicker(side);
    if (!chosen)
        return;
    // Side holds pointers, so the widgets can be changed through a const reference.
    const Side& s = side == 1 ? exit_ : entry_;
    // Each text that changes rebuilds the descriptions at once, from a mix of old and new values.
    // The guard's run at the end sees all five new ones.
    s.depono->setCurrentText(chosen->depono);
    s.partino->setText(chosen->partino);
    s.renk->setCurrentText(chosen->renk);
    s.renkkodu->setText(chosen->renkkodu);
    s.bedenno->setCurrentText(chosen->bedenno);
}

// Both sides get the same text, and it replaces whatever was typed into the descriptions; a text
// of one's own lasts until the next variant change. The description edits are not connected to
// this method, so setting them does not call it again.
void Ts_virman_F::rebuildDescriptions()
{
    const QString text = stock::transferDescription(sideOf(exit_), sideOf(entry_));
    exit_.aciklama->setText(text);
    entry_.aciklama->setText(text);
}

// A quantity or price of 0 may stand for a typed 0 or for a text that could not be read.
// complete() calls numbersRead() to tell the two apart before anything is written.
stock::Transfer Ts_virman_F::transfer() const
{
    stock::Transfer t;
    t.stockNo = key_->text().toLongLong();
    t.quantity = db::format::parseNumber(quantity_->text()).value_or(0.0);
    t.unit = unit_->text();
    t.secondQuantity = db::format::parseNumber(secondQuantity_->text()).value_or(0.0);
    t.secondUnit = secondUnit_->text();
    t.unitPrice = db::format::parseNumber(price_->text()).value_or(0.0);
    t.currency = currency_->currentText();
    t.date = date_->date();
    t.timeText = time_->text();
    t.kind = kind_->currentText();
    t.exit = sideOf(exit_);
    t.entry = sideOf(entry_);
    return t;
}

// The quantities and the price must read as numbers (an empty edit is 0).
bool Ts_virman_F::numbersRead()
{
    // Stops at the first edit that fails: with a malformed quantity and a malformed price, the
    // quantity alone is reported and gets the focus. Readings other than Malformed and TooLarge
    // pass.
    for (QLineEdit* edit : {quantity_, secondQuantity_, price_}) {
        const QString text = edit->text().trimmed();
        const db::format::NumberReading number = db::format::readNumber(text);
        if (number.kind == db::format::NumberText::Malformed || number.kind == db::format::NumberText::TooLarge) {
            ui::messages().warning(QStringLiteral("Uyarı"),
                                   db::refusedValueText(ui::controlCaption(edit), text,
                                                        number.kind == db::format::NumberText::TooLarge
                                                            ? db::RefusedAs::TooLarge
                                                            : db::RefusedAs::Number));
            edit->setFocus();
            return false;
        }
    }
    return true;
}

// The checks run from the cheapest to the write: a chosen card, the rules of checkTransfer(), the
// readability of the numbers, then writeTransfer(). Each refusal returns with the screen open and
// the input kept.
void Ts_virman_F::complete()
{
    stock::Transfer t = transfer();
    if (t.stockNo == 0) {
        stock::tellTransferRefusal(stock::TransferRefusal::NoStock, t);
        // A choice made here does not continue the transfer; the user looks over the new values
        // and presses the button again.
        chooseStock();
        return;
    }
    if (const std::optional<stock::TransferRefusal> refusal = stock::checkTransfer(t)) {
        stock::tellTransferRefusal(*refusal, t);
        if (*refusal == stock::TransferRefusal::NoCurrency || *refusal == stock::TransferRefusal::UnknownCurrency)
            currency_->setFocus();
        else if (*refusal == stock::TransferRefusal::BadTime)
            time_->setFocus();
        return;
    }
    // The short circuit matters: writeTransfer() must not run when a number was unreadable,
    // because t then holds 0 in its place. If the write gives false, the screen stays open.
    if (!numbersRead() || !stock::writeTransfer(data_, t))
        return;
    const QString name = data_.stok().fieldByName("CINSI").asString();
    stock::tellTransferDone(t, name);
    // Set after the write and before the screen closes, because the caller reads it once exec()
    // has returned.
    transferMade_ = true;
    data_.stok_2().locate(QStringLiteral("AUTO_STOKNO"), {t.stockNo});
    accept();
}

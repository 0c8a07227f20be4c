/*
 * Finds a stock card for the screen that asks, in one of two ways. Shown as a dialog, it sorts,
 * positions or filters the stok_2 table by the typed text until the user confirms a row; called
 * through yalanci_showmodal, it looks a scanned barcode up without being shown. Both ways leave
 * their result in choice_. closeWork then saves the settings and removes the filter, once per
 * form, whether hiding, scanning or destruction gets there first. Flags in the application state
 * tell whether the finder has been shown and whether its filter is on.
 */
#include "stock/forms/s_bul_U.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/settings/company_settings.h"
#include "core/settings/invoice_side_defaults.h"
#include "core/settings/program_options.h"
#include "db/table.h"
#include "stock/card_filters.h"
#include "stock/field_names.h"
#include "stock/finder.h"
#include "stock/forms/form_parts.h"
#include "stock/forms/run_reported.h"
#include "stock/forms/uyari_U.h"
#include "stock/movement_entry.h"
#include "stock/stock_state.h"
#include "ui/db_check_box.h"
#include "ui/db_grid.h"
#include "ui/db_radio_group.h"
#include "ui/heading.h"
#include "ui/messages.h"

namespace fields = stock::fields;

namespace {

platform::AppState& state()
{
    return platform::appState();
}

// Names the part of the barcode that should have been the quantity and then the whole scanned
// text. The two-argument arg() fills both places in one pass, so a percent sign in the scanned
// text is not taken for a placeholder.
QString weighedQuantityRefusal(const stock::WeighedSplit& split, const QString& text)
{
    return QStringLiteral("Okutulan Tartılı Barkodun Miktar Bölümü (%1) Sayı Değil: %2\n\n"
                          "Barkod İşlenmedi. Lütfen Barkodu Tekrar Okutunuz.")
        .arg(split.quantityText, text);
}

} // namespace

Ts_bul_F::Ts_bul_F(core::TData& data, Hooks hooks, QWidget* parent, stock::FinderRequest request)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks)), request_(request)
{
    setObjectName(QStringLiteral("s_bul_F"));
    build();
}

// An exception must not leave a destructor, so the close work goes through runReported here too.
Ts_bul_F::~Ts_bul_F()
{
    // The scanner entry never shows the dialog; its close work runs here.
    if (!closed_)
        stock::runReported([this] { closeWork(); });
}

// Finds a button by its object name, and returns null if none has it. Renaming btn_yenistokekle in
// build() would therefore break prepare(), which uses the result unchecked.
QPushButton* Ts_bul_F::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void Ts_bul_F::build()
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("STOK ARAMA FORMU"), QStringLiteral("Panel_baslik"),
                                   {.scale = 1.3, .centered = true}));

    auto* top = new QHBoxLayout;
    auto* searchBox = new QVBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("Aranacak Kelime"));
    edit_ = new QLineEdit;
    edit_->setObjectName(QStringLiteral("Edit1"));
    edit_->setToolTip(QStringLiteral("Aranacak Bilgi.."));
    edit_->setMinimumWidth(260);
    searchLabel->setBuddy(edit_);
    searchBox->addWidget(searchLabel);
    searchBox->addWidget(edit_);
    auto* boxes = new QHBoxLayout;
    // Two boxes with one caption stand side by side and prepare() shows one of them. This one is
    // bound to a settings field, so its state is kept; the plain one below lasts as long as the
    // form.
    boundZero_ = new ui::DbCheckBox(QStringLiteral("0 Kalanı Gösterme"));
    boundZero_->setObjectName(QStringLiteral("DBCheckBox_0_gosterme"));
    boundZero_->bind(&data_.source(QStringLiteral("dty_ayar_S")),
                     QString::fromLatin1(core::invoice_default_fields::kFinderHidesZero));
    zero_ = new QCheckBox(QStringLiteral("0 Kalanı Gösterme"));
    zero_->setObjectName(QStringLiteral("CheckBox_0_gosterme"));
    return_ = new QCheckBox(QStringLiteral("Satış İadesi"));
    return_->setObjectName(QStringLiteral("CheckBox_iade"));
    boxes->addWidget(boundZero_);
    boxes->addWidget(zero_);
    boxes->addWidget(return_);
    boxes->addStretch();
    searchBox->addLayout(boxes);
    top->addLayout(searchBox, 1);

    criterion_ = new ui::DbRadioGroup(QStringLiteral("Arama Kriteri"));
    criterion_->setObjectName(QStringLiteral("DBRadioGroup1"));
    criterion_->setItems({QStringLiteral("Stok Kodu"), QStringLiteral("Adı / Cinsi"), QStringLiteral("Grubu"),
                          QStringLiteral("Türü"), QStringLiteral("Birimi")});
    criterion_->bind(&data_.source(QStringLiteral("dty_ayar_S")), QStringLiteral("S_BUL_DEFAULTINDEXI"));
    // Three columns, as the dialog has them.
    if (auto* rows = criterion_->layout()) {
        // Item i goes to row i / 3 and column i % 3: items 0 to 2 fill the first row, and item 4
        // lands in row 1, column 1. The loop's 5 must match the number of items set above.
        auto* grid = new QGridLayout;
        for (int i = 0; i < 5; ++i) {
            QRadioButton* item = criterion_->item(i);
            rows->removeWidget(item);
            grid->addWidget(item, i / 3, i % 3);
            connect(item, &QRadioButton::clicked, this,
                    [this, i] { stock::runReported([this, i] { criterionClicked(i); }); });
        }
        // A widget that already has a layout does not accept another, so the old one is deleted
        // before setLayout. The radio buttons survive this, as a layout does not own its widgets.
        delete rows;
        criterion_->setLayout(grid);
    }
    top->addWidget(criterion_);

    auto bigButton = [this](const char* objectName, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(objectName));
        b->setToolTip(hint);
        // Inside a dialog Enter can press an auto-default button, and here Enter belongs to
        // confirm(). Without focus on click, the cursor also stays in the search edit.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(90, 56);
        return b;
    };
    QPushButton* filter = bigButton("oxButton_filtrele", QStringLiteral("Aramayı\nFiltrele"), QString());
    connect(filter, &QPushButton::clicked, this, [this] { stock::runReported([this] { filtrele(); }); });
    QPushButton* newStock = bigButton("btn_yenistokekle", QStringLiteral("Yeni\nStok\nEkle"), QString());
    connect(newStock, &QPushButton::clicked, this, [this] { stock::runReported([this] { yeniStokEkle(); }); });
    top->addWidget(filter);
    top->addWidget(newStock);
    main->addLayout(top);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("stok_2_S")));
    // The order matters to prepare(), which retitles columns 3 and 4 by position. A column
    // inserted ahead of them would receive the wrong title.
    grid_->setColumns({{QStringLiteral("CINSI"), QStringLiteral("Stok  Adı / Cinsi"), 260},
                       {QStringLiteral("KALAN_MIKTAR"), QStringLiteral(" Kalan Miktar"), 110},
                       {QStringLiteral("BIRIMI"), QStringLiteral(" Birimi"), 70},
                       {QStringLiteral("BIRIM2_KALAN_MIKTAR"), QStringLiteral("Kalan Miktar-2"), 120},
                       {QStringLiteral("BIRIM2"), QStringLiteral("2.Birimi"), 70},
                       {QStringLiteral("GRUBU"), QStringLiteral(" Grubu"), 110},
                       {QStringLiteral("STOKKODU"), QStringLiteral(" Stok Kodu"), 110},
                       {QStringLiteral("TURU"), QStringLiteral(" Türü"), 90},
                       {QString::fromLatin1(fields::kCardBarcodeText), QStringLiteral(" Barkodu"), 120}});
    grid_->setEditable(false);
    grid_->setRowSelect(true);
    grid_->installEventFilter(this);
    // A double click points at a row, so it counts as a choice from the list and the row need not
    // match the typed text.
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { stock::runReported([this] { confirm(true); }); });
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* saveGrid = menu->addAction(QStringLiteral("Izgara Şablonunu Kaydet"));
    connect(saveGrid, &QAction::triggered, this, [this] { stock::runReported([this] { saveLayout(); }); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(grid_->viewport()->mapToGlobal(at)); });
    grid_->attachLayout(*this, QStringLiteral("DBGrid1"));
    main->addWidget(grid_, 1);

    serialPanel_ = new QWidget;
    serialPanel_->setObjectName(QStringLiteral("Panel_yinele"));
    auto* serial = new QHBoxLayout(serialPanel_);
    serial->setContentsMargins(0, 0, 0, 0);
    auto* serialBox = new ui::DbCheckBox(QStringLiteral("Seri İşlem Yapıyorum, Arama Formu Tekrar Tekrar Gelsin"));
    serialBox->setObjectName(QStringLiteral("DBCheckBox_yinele"));
    serialBox->setToolTip(QStringLiteral("Fatura Formlarında, Stok Seçim İşlemini Hızlandırır.\n\n"
                                         "Seçim Bittiğinde, Gelen Formu  İPTAL(Esc) İşlemiyle Kapatabilirsiniz."));
    serialBox->bind(&data_.source(QStringLiteral("i_ayar_S")), QString::fromLatin1(core::company_fields::kSerialEntry));
    automaticVariants_ = new QCheckBox(QStringLiteral("Miktar Alt Gruplarını Otomatik Görüntüle"));
    automaticVariants_->setObjectName(QStringLiteral("CheckBox_stokmiktarini_goster"));
    automaticVariants_->setChecked(true);
    serial->addWidget(serialBox);
    serial->addWidget(automaticVariants_);
    serial->addStretch();
    serialPanel_->hide();
    main->addWidget(serialPanel_);

    auto* bottom = new QHBoxLayout;
    const auto [ok, cancel] = stock::makeChoiceButtons();
    connect(ok, &QPushButton::clicked, this, [this] { stock::runReported([this] { confirm(false); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { stock::runReported([this] { iptal(); }); });
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    bottom->addStretch();
    main->addLayout(bottom);

    // textEdited reports the user's typing but not setText(), so filling in a scanned text does
    // not move the list.
    connect(edit_, &QLineEdit::textEdited, this, [this] { stock::runReported([this] { konumlan(); }); });
    edit_->installEventFilter(this);
    // clicked is likewise a user action, so loading or setting a box does not filter. The flag is
    // set at the end of the first show; until then a click changes the box and nothing else.
    for (QCheckBox* box : {static_cast<QCheckBox*>(boundZero_), zero_})
        connect(box, &QCheckBox::clicked, this, [this] {
            if (platform::isSet(stock::stok_bul_gosterildi))
                stock::runReported([this] { filtrele(); });
        });
    resize(900, 560);
}

// Handles the keys of the search edit and the list before the widgets see them. Returning true
// ends the event, which keeps Enter from also reaching the dialog's default button.
bool Ts_bul_F::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == edit_ || watched == grid_) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries the keypad modifier; with it masked out, both Enter keys pass
        // the test for no modifiers, while Ctrl+Enter still does not.
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            const bool fromList = watched == grid_;
            stock::runReported([this, fromList] { confirm(fromList); });
            return true;
        }
        // Down in the search edit moves into the list; the other arrows walk it from the edit.
        if (watched == edit_ && mods == Qt::NoModifier && key->key() == Qt::Key_Down) {
            grid_->setFocus();
            return true;
        }
        if (watched == edit_ && mods == Qt::NoModifier
            && (key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
            // Moves the table's current row while the focus stays in the edit: Up goes back one
            // card, Page Up goes back 10 and Page Down goes forward 10.
            db::Table& cards = data_.stok_2();
            stock::runReported([&] {
                if (key->key() == Qt::Key_Up)
                    cards.prior();
                else
                    cards.moveBy(key->key() == Qt::Key_PageUp ? -10 : 10);
            });
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

bool Ts_bul_F::zeroBoxChecked() const
{
    // isHidden() tells what prepare() set on the box itself. isVisible() would also be false while
    // the dialog is not on screen, and the wrong box could be read.
    return boundZero_->isHidden() ? zero_->isChecked() : boundZero_->isChecked();
}

// Fits the form to the screen that is open behind it: the captions, the zero box in use, the
// return box and the serial entry panel. It has to run before the first filtering, which reads the
// zero box chosen here.
void Ts_bul_F::prepare()
{
    choice_ = {};
    const bool sales = ui::isShown(stock::satis_faturasi_ekrani);
    const bool purchase = ui::isShown(stock::alis_faturasi_ekrani);
    const bool production = ui::isShown(stock::uretim_formu_ekrani);
    // The box is ticked from the request even if it ends up hidden below; tamam() counts it only
    // while it is visible.
    return_->setChecked(request_.returnDocument);
    button(QStringLiteral("btn_yenistokekle"))->setVisible(!ui::isShown(stock::urun_plani_ekrani));
    stock::orderFinderList(data_.stok_2(), stock::finderCriterion(data_));
    grid_->setColumnTitle(
        3, stock::captionLabel(core::programOptions().captions.secondQuantity, QStringLiteral("Kalan Miktar-2")).trimmed());
    grid_->setColumnTitle(4, stock::captionLabel(core::programOptions().captions.secondUnit, QStringLiteral("2.Birimi")).trimmed());
    // The wording follows the open document, and sales is tested first, so it decides when both
    // invoice screens are shown.
    if (sales)
        return_->setText(QStringLiteral("Alış İadesi Yap"));
    else if (purchase)
        return_->setText(QStringLiteral("Satış İadesi Al"));
    return_->setVisible(sales || purchase);
    const bool lineEntry = sales || purchase || production;
    serialPanel_->setVisible(lineEntry);
    automaticVariants_->setVisible(lineEntry);
    // The stored option is loaded only for line entry; otherwise the box is set to the state it
    // already has. closeWork() mirrors this and does not save the option while the box is hidden.
    automaticVariants_->setChecked(lineEntry ? core::programSwitches().showVariantsAutomatically
                                             : automaticVariants_->isChecked());
    // Purchase counts as line entry above but not here, so a purchase invoice gets the serial
    // panel together with the plain, unsaved zero box.
    const bool bound = sales || production;
    boundZero_->setVisible(bound);
    zero_->setVisible(!bound);
}

void Ts_bul_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    prepared_ = true;
    // A saved tick in the bound box takes effect at once, before the user touches anything. The
    // shown flag is set after this block, and also when the block reported an error.
    stock::runReported([this] {
        prepare();
        if (!boundZero_->isHidden() && boundZero_->isChecked())
            filtrele();
        edit_->setFocus();
    });
    state().setFlag(stock::stok_bul_gosterildi, true);
}

// Closing a dialog hides it, so accepting and cancelling both pass here. The close work leaves
// choice_ alone, and the caller can still read it afterwards.
void Ts_bul_F::hideEvent(QHideEvent* event)
{
    stock::runReported([this] { closeWork(); });
    ui::Screen::hideEvent(event);
}

// A new sort order puts the rows elsewhere, so the typed text is looked up again and the
// remembered position is renewed with it.
void Ts_bul_F::criterionClicked(int criterion)
{
    stock::orderFinderList(data_.stok_2(), criterion);
    konumlan();
}

void Ts_bul_F::konumlan()
{
    if (scannerMode_)
        return;
    stock::seekFinderList(data_.stok_2(), edit_->text());
    // Remembers the card the text led to. confirm() compares it with the current card to tell a
    // row found by typing from one the user moved to.
    placedOn_ = currentKey();
    edit_->setFocus();
}

// Gives an invalid QVariant when there is no current card. Two invalid values compare equal, so
// callers that compare keys must rule out an empty list first, as confirm() does.
QVariant Ts_bul_F::currentKey() const
{
    db::Table& cards = data_.stok_2();
    return !cards.isActive() || cards.isEmpty() ? QVariant() : cards.fieldByName("AUTO_STOKNO").value();
}

void Ts_bul_F::filtrele()
{
    auto& s = state();
    s.setFlag(stock::sifir_kalanlari_gosterme, zeroBoxChecked());
    // closeWork() reads this flag to decide how the filter is taken off again. It is set before
    // filtering, so it holds even if applying the filter raises an error.
    s.setFlag(stock::stok_bul_filtre_aktif, true);
    db::Table& cards = data_.stok_2();
    stock::applyFinderFilter(cards, {edit_->text(), s.flag(stock::sifir_kalanlari_gosterme)});
    cards.first();
    // The first row left by the filter counts as found by the text, so confirm() still checks it
    // against what was typed.
    placedOn_ = currentKey();
}

void Ts_bul_F::confirm(bool fromList)
{
    db::Table& cards = data_.stok_2();
    const QString typed = edit_->text();
    // The card the text placed the list on is taken only when it matches the text: the nearest
    // card is never chosen in place of one that does not exist.
    const bool empty = !cards.isActive() || cards.isEmpty();
    const bool placedByText = !empty && currentKey() == placedOn_;
    // Say the text led to card 7. Enter in the edit takes card 7 only if finderRowMatches agrees;
    // after Page Down the current card is another one, moved to on purpose, and is taken
    // unchecked. With a typed text an empty list is refused even from the list, while an empty
    // text passes straight on.
    if (!typed.isEmpty() && (empty || (!fromList && placedByText && !stock::finderRowMatches(cards, typed)))) {
        ui::messages().warning(QStringLiteral("STOK BULUNAMADI"), stock::finderNoMatchText(typed));
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    tamam();
}

void Ts_bul_F::tamam()
{
    // Must be read before accept(): isVisible() is false once the dialog is hidden, and a return
    // line would be lost. On an empty list the form still closes as accepted, but with chosen
    // false.
    choice_ = {.chosen = !data_.stok_2().isEmpty(), .returnLine = return_->isVisible() && return_->isChecked()};
    stock::keepChoiceUnfiltered(data_.stok_2());
    accept();
}

void Ts_bul_F::iptal()
{
    reject();
}

void Ts_bul_F::done(int result)
{
    // QDialog brings the cancel button, Esc and the window's close button here as Rejected, so
    // clearing the choice in this one place covers them all. An accepted result keeps what tamam()
    // stored.
    if (result == QDialog::Rejected)
        choice_ = {};
    ui::Screen::done(result);
}

// Starts a new stock card in one of two ways, after checking the right S_G. With the stock card
// screen open, the finder closes and that screen goes into insert; otherwise the hook opens a card
// and the key it returns becomes the choice.
void Ts_bul_F::yeniStokEkle()
{
    if (!core::hasRight(QStringLiteral("S_G"))) {
        ui::messages().warning(QStringLiteral("YETKİNİZ YOK!"),
                               QStringLiteral("Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return;
    }
    if (ui::isShown(stock::stok_karti_ekrani)) {
        // Opened from the stock card: the finder gives way and the card starts a new one.
        iptal();
        db::Table& card = data_.stok();
        // An edit in progress is cancelled and its unsaved changes are dropped. A card already
        // being inserted is not in the Edit state, so it is neither cancelled nor replaced:
        // isEditing() stays true and insert() is skipped.
        if (card.state() == db::DataSetState::Edit)
            card.cancel();
        if (!card.isEditing())
            card.insert();
        return;
    }
    if (!hooks_.stockCard)
        return;
    // The card posted there is the finder's choice.
    const qint64 key = hooks_.stockCard();
    // A key of 0 means that no card came back, and the finder stays open as it was.
    if (key == 0)
        return;
    stock::runReported([&] {
        db::Table& cards = data_.stok_2();
        // The table is read again so that it contains the new card, and the filter is dealt with
        // before locate(), since the new card need not fit the earlier search. If it is not found,
        // the finder stays open.
        cards.refresh();
        stock::keepChoiceUnfiltered(cards);
        if (cards.locate(QStringLiteral("AUTO_STOKNO"), {key}))
            tamam();
    });
}

// Answers a scan without showing the dialog. Found fills the choice with the weighed quantity and
// the variant; the other outcomes leave it reset, so the caller must look at chosen. The close
// work runs before the return, and the destructor then does not repeat it.
stock::StockPick Ts_bul_F::yalanci_showmodal(const QString& scannedText)
{
    // Set before anything else, because konumlan() and closeWork() both test it: the scan must not
    // move the list or save an option whose box was never prepared.
    scannerMode_ = true;
    choice_ = {};
    edit_->setText(scannedText);
    const stock::ScanResult scan = stock::lookUpBarcode(data_, scannedText);
    switch (scan.outcome) {
    case stock::ScanOutcome::Found:
        choice_ = {.chosen = true, .weighedQuantity = scan.weighedQuantity(), .variant = scan.variant};
        break;
    case stock::ScanOutcome::Unknown:
        if (hooks_.unknownBarcode)
            hooks_.unknownBarcode(scannedText);
        else
            Tuyari_F::showFor(scannedText, this);
        break;
    case stock::ScanOutcome::BadQuantity:
        ui::messages().warning(QStringLiteral("Uyarı"), weighedQuantityRefusal(scan.split, scannedText));
        break;
    case stock::ScanOutcome::Empty: break;
    }
    closeWork();
    return choice_;
}

// Saves the settings and takes the filter off the shared stok_2 table. closed_ is set at the
// start, so later calls return at once, even if this one stops halfway with an error.
void Ts_bul_F::closeWork()
{
    if (closed_)
        return;
    closed_ = true;
    auto& s = state();
    // Clears the filter flag when the function is left, by an exception too. Clearing it directly
    // at this point would be too early, as the last test below still reads it.
    struct Clear {
        ~Clear()
        {
            auto& s = platform::appState();
            s.setFlag(stock::stok_bul_filtre_aktif, false);
        }
    } clear;
    // Comes before the settings are posted, so that a value still waiting in a bound box is part
    // of what gets saved.
    ui::commitPendingValues();
    stock::postFinderSettings(data_);
    if (prepared_ && !scannerMode_ && !automaticVariants_->isHidden())
        stock::writeAutomaticVariantOption(core::Data2(), automaticVariants_->isChecked());
    db::Table& cards = data_.stok_2();
    // With the finder's own filter on, the current card is to be kept while the filter goes. A
    // filter found without the flag is simply cleared, and an unfiltered or closed table is left
    // alone.
    if (cards.isActive() && cards.isFiltered() && s.flag(stock::stok_bul_filtre_aktif))
        stock::keepChoiceUnfiltered(cards);
    else if (cards.isActive() && cards.isFiltered())
        stock::clearCardFilter(cards);
}

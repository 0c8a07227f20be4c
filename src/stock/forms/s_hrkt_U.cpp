/*
 * Edits the stock movements of the current card on a record page and in a grid over the same rows,
 * with two sliding panels that offer the card's prices. build() makes the controls once and
 * registers the bound ones by field name in controls_; the first show fills lists, captions and
 * currency state. Scrolling, the currency tick and the radios all lead to updateCurrencyControls()
 * and updatePriceSides(), which work out the state from the current row. The open panel is
 * described by panel_, slidingIn_ and tick_, and slideTimer_ moves it on. Prices and rates are
 * worked out by stock:: functions.
 */
#include "stock/forms/s_hrkt_U.h"

#include <QApplication>
#include <utility>
#include <QButtonGroup>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/forms/currency_card_offer.h"
#include "core/forms/movement_sides.h"
#include "core/helpers/currency_symbols.h"
#include "core/settings/program_options.h"
#include "db/errors.h"
#include "db/table.h"
#include "stock/card_form_rules.h"
#include "stock/field_names.h"
#include "stock/forms/s_hkur_U.h"
#include "stock/movement_entry.h"
#include "stock/permissions.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "stock/variant_names.h"
#include "ui/alt_letters.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_grid.h"
#include "ui/field_binder.h"
#include "ui/db_image.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/db_radio_group.h"
#include "ui/db_screen.h"
#include "stock/forms/run_reported.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/pending_value.h"
#include "ui/messages.h"
#include "ui/navigator.h"

namespace {

using platform::isSet;

// The two name lists and the titles run in parallel: index 0 is the purchase price, 1 to 4 are the
// sale prices. buildPanel() and openPanel() loop over them with a fixed count of 5, so a new entry
// has to go into all three lists and both loops.
const char* const kOwnPrices[] = {"KPB_ALIS", "KPB_SATIS_1", "KPB_SATIS_2", "KPB_SATIS_3", "KPB_SATIS_4"};
const char* const kForeignPrices[] = {"DOVIZ_ALIS", "DOVIZ_SATIS_1", "DOVIZ_SATIS_2", "DOVIZ_SATIS_3", "DOVIZ_SATIS_4"};
const char* const kPriceTitles[] = {"Alış Fiyatı", "Satış Fiyatı-1", "Satış Fiyatı-2", "Satış Fiyatı-3",
                                    "Satış Fiyatı-4"};

// Where a sliding panel stands after each tick (in, then out).
constexpr int kSlideIn[] = {-518, -390, -262, -134, 3};
// slideStep() uses the tick as the index and stops at tick 4, so both lists need five entries. A
// panel is 300 wide: at -390 its right edge is still at -90, and at -262 its last 38 pixels show,
// so the third tick is the first one the user sees.
constexpr int kSlideOut[] = {147, 277, 403, 531, 700};
constexpr int kPanelTop = 6;

} // namespace

// A requested new movement is only remembered here. The insert waits for prepareOnShow(), when the
// controls and lists are ready.
Ts_hrkt_F::Ts_hrkt_F(core::TData& data, Hooks hooks, QWidget* parent, Start start)
    : core::RecordScreen(
        data,
        {.formName = QStringLiteral("s_hrkt_F"),
         .shownName = stock::stok_hareket_formu_ekrani,
         .sourceName = QStringLiteral("s_hrkt_S"),
         .unsavedText = QStringLiteral("Stok Hareketindeki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin.")},
        parent),
      hooks_(std::move(hooks)), newMovementAtShow_(start == Start::NewMovement)
{
    whileShown(stock::ruleContext().movementForm);
    build();
}

// The program-wide focus signal is let go first: the dialog's own destructor hides the window,
// which moves the focus while this screen's members are already gone.
Ts_hrkt_F::~Ts_hrkt_F()
{
    disconnect(focusWatch_);
}

// Null stands for Panel::None; openPanel(), slideStep() and wrapSalePriceFocus() all test for it
// before using the frame.
QFrame* Ts_hrkt_F::panelFrame(Panel panel) const
{
    return panel == Panel::Own ? ownPanel_ : panel == Panel::Foreign ? foreignPanel_ : nullptr;
}

// ---- Building -------------------------------------------------------------------------------------

void Ts_hrkt_F::build()
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("STOK HAREKET FORMU"), QString()));

    auto* card = new QGroupBox(QStringLiteral("Stok Bilgileri"));
    auto* cardLine = new QHBoxLayout(card);
    // The object names come out as DBText_stokkodu and DBText_cinsi. The stretch goes to the name
    // that starts with C, so CINSI takes the spare width and STOKKODU keeps its own size.
    for (const char* name : {"STOKKODU", "CINSI"}) {
        auto* label = new ui::DbLabel;
        label->setObjectName(QStringLiteral("DBText_") + QLatin1String(name).toString().toLower());
        label->bind(&data_.source(QStringLiteral("stok_S")), QLatin1String(name));
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        cardLine->addWidget(label, name[0] == 'C' ? 1 : 0);
        cardLine->addSpacing(12);
    }
    main->addWidget(card);

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(buildRecordPage(), QStringLiteral("&HAREKET BİLGİLERİ"));
    pages_->addTab(buildGridPage(), QStringLiteral("&TÜM HAREKETLERİ"));
    ui::assignAltLetters(*pages_);
    main->addWidget(pages_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(makeNavigator({.captioned = true}));
    bottom->addStretch();
    // These buttons take no focus, so a click leaves the cursor in the field being typed in and
    // that field is not left. This is why refusedWhileEditing() commits pending values before it
    // decides.
    auto side = [&](const char* name, const QString& text, const QString& hint, std::function<void()> command) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, command = std::move(command)] { stock::runReported(command); });
        bottom->addWidget(b);
        return b;
    };
    side("Button_stok_bul", QStringLiteral("Stok &Bul"), QStringLiteral("F5"), [this] {
        findStock();
    })->setEnabled(bool(hooks_.stockFinder));
    // Whether the button works is decided once, here. It needs a hook that opens the card, or a
    // card form already on screen; in the second case openStockCard() just closes this form.
    side("Button_stok_karti", QStringLiteral("Stok &Kartı"), QStringLiteral("F6"), [this] {
        openStockCard();
    })->setEnabled(bool(hooks_.stockCard) || ui::isShown(stock::stok_karti_ekrani));
    main->addLayout(bottom);

    // The shortcuts ask the button whether it is enabled, so key and button always follow the same
    // condition.
    bindKey(QKeySequence(Qt::Key_F5), [this] {
        if (button(QStringLiteral("Button_stok_bul"))->isEnabled())
            findStock();
    });
    bindKey(QKeySequence(Qt::Key_F6), [this] {
        if (button(QStringLiteral("Button_stok_karti"))->isEnabled())
            openStockCard();
    });

    connect(&data_.source(QStringLiteral("s_hrkt_S")), &db::DataSource::scrolled, this, [this] { afterScroll(); });
    slideTimer_ = new QTimer(this);
    slideTimer_->setInterval(200);
    connect(slideTimer_, &QTimer::timeout, this, [this] { stock::runReported([this] { slideStep(); }); });
    // The sale prices of a shown panel form a ring: leaving the fourth for a control outside
    // them goes back to the first, and leaving the first foreign one goes on to the fourth.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget* old, QWidget* now) { wrapSalePriceFocus(old, now); });
    resize(1000, 640);
}

// Acts when a price of the open panel loses the focus. A panel that is sliding out is left alone,
// because slideStep() is then moving the focus to the price button and must not have it pulled
// back.
void Ts_hrkt_F::wrapSalePriceFocus(QWidget* old, QWidget* now)
{
    if (!old || panel_ == Panel::None || (slideTimer_->isActive() && !slidingIn_))
        return;
    QFrame* frame = panelFrame(panel_);
    if (!frame || !frame->isVisible() || old->parentWidget() != frame)
        return;
    const QString left = controls_.key(old);
    const bool own = panel_ == Panel::Own;
    const QString first = QLatin1String(own ? "KPB_SATIS_1" : "DOVIZ_SATIS_1");
    const QString last = QLatin1String(own ? "KPB_SATIS_4" : "DOVIZ_SATIS_4");
    // Prices two and three, the purchase prices and KPB_SATIS_1 have no target, so leaving them
    // moves the focus as usual.
    const QString target = left == last ? first : (!own && left == first ? last : QString());
    if (target.isEmpty())
        return;
    // Within the sale prices the focus moves freely.
    const QString reached = now ? controls_.key(now) : QString();
    // KPB_ALIS sits in the same frame but its name lacks SATIS, so going from KPB_SATIS_4 to it
    // counts as leaving the sale prices and ends at KPB_SATIS_1.
    if (now && now->parentWidget() == frame && reached.contains(QLatin1String("SATIS")))
        return;
    // setFocus() raises focusChanged again and re-enters this method. The nested call has as its
    // old widget the control just reached, which is null, outside the frame or a purchase price,
    // so it returns early and no loop arises.
    if (QWidget* price = control(target); price && price->isEnabled())
        price->setFocus(Qt::OtherFocusReason);
}

QWidget* Ts_hrkt_F::buildRecordPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    db::DataSource* movements = &data_.source(QStringLiteral("s_hrkt_S"));
    // Widgets made through the binder are tied to s_hrkt_S and entered in controls_, which is how
    // control() finds them by field name later.
    ui::FieldBinder fields(movements, controls_);
    auto bind = [&](QWidget* w, ui::FieldControl& control, const char* name) {
        fields.bind(w, control, QLatin1String(name));
    };
    auto lineEdit = [&](const char* name) { return fields.make<ui::DbLineEdit>(name); };
    auto number = [&](const char* name) { return fields.make<ui::DbCurrencyEdit>(name); };
    auto combo = [&](const char* name) { return fields.make<ui::DbComboBox>(name); };
    // The variant labels start empty and get their texts in applyCaptions(). That method looks
    // them up by the same keys and does not test for a missing one, so a renamed key must change
    // in both places.
    auto caption = [&](const char* key, const QString& text) {
        auto* l = new QLabel(text);
        captions_.insert(QLatin1String(key), l);
        return l;
    };

    auto* columns = new QHBoxLayout(page);

    // Left: quantities, direction, variant.
    auto* left = new QVBoxLayout;
    auto* quantity = new QGroupBox(QStringLiteral("Miktar-1"));
    auto* quantityLine = new QHBoxLayout(quantity);
    quantityLine->addWidget(number("MIKTAR"));
    auto* unit = new ui::DbLabel;
    unit->bind(movements, QStringLiteral("BIRIM"));
    quantityLine->addWidget(unit);
    left->addWidget(quantity);
    secondQuantity_ = new QGroupBox(QStringLiteral("Miktar-2"));
    auto* secondLine = new QHBoxLayout(secondQuantity_);
    secondLine->addWidget(number("BIRIM2_MIKTARI"));
    auto* unit2 = new ui::DbLabel;
    unit2->bind(movements, QStringLiteral("BIRIM2"));
    secondLine->addWidget(unit2);
    left->addWidget(secondQuantity_);
    // TUTAR_TUR is true for goods going out; openPanel() and slideStep() read it that way to
    // choose which card prices to offer.
    auto* direction = new ui::DbRadioGroup(QStringLiteral("Hrkt.Türü"));
    direction->setItems({QStringLiteral("Çıkış"), QStringLiteral("Giriş")});
    bind(direction, *direction, "TUTAR_TUR");
    left->addWidget(direction);
    auto* variant = new QFormLayout;
    variant->addRow(caption("DEPONO", QString()), combo("DEPONO"));
    variant->addRow(caption("PARTINO", QString()), lineEdit("PARTINO"));
    variant->addRow(caption("RENK", QString()), combo("RENK"));
    variant->addRow(caption("RENKKODU", QString()), lineEdit("RENKKODU"));
    variant->addRow(caption("BEDENNO", QString()), combo("BEDENNO"));
    left->addLayout(variant);
    left->addStretch();
    columns->addLayout(left, 3);

    // Middle: codes, dates, kind, document, flags.
    auto* middle = new QFormLayout;
    auto* key = lineEdit("AUTO_STOKHAREKETNO");
    key->setReadOnlyControl(true);
    middle->addRow(QStringLiteral("Auto.No"), key);
    middle->addRow(QStringLiteral("Hrkt.Kodu"), lineEdit("HRKT_KODU"));
    middle->addRow(QStringLiteral("Özel Kodu"), lineEdit("OZELKODU"));
    auto* date = new ui::DbDateEdit;
    bind(date, *date, "ISL_TRH");
    middle->addRow(QStringLiteral("İşlem Tarihi"), date);
    auto* time = new ui::DbTimeEdit;
    bind(time, *time, "ISL_SAAT");
    middle->addRow(QStringLiteral("İşlem Saati"), time);
    auto* due = new ui::DbDateEdit;
    bind(due, *due, "VADE_TRH");
    middle->addRow(QStringLiteral("Vade Tarihi"), due);
    auto* kind = combo("ISL_TUR");
    kind->setItems(stock::movementKinds());
    middle->addRow(QStringLiteral("İşlem Türü"), kind);
    middle->addRow(QStringLiteral("Evrak No"), lineEdit("EVRAKNO"));
    middle->addRow(QStringLiteral("Açıklama"), lineEdit("ACIKLAMA"));
    auto* collected = new ui::DbCheckBox(QStringLiteral("Evrak Tahsil Edilmiştir."));
    bind(collected, *collected, stock::fields::kMovementCollected);
    auto* scrap = new ui::DbCheckBox(QStringLiteral("Fire Hareketidir."));
    bind(scrap, *scrap, stock::fields::kMovementWaste);
    auto* flags = new QVBoxLayout;
    flags->addWidget(collected);
    flags->addWidget(scrap);
    auto* flagsInfo = new QPushButton(QStringLiteral("Bilgi.."));
    flagsInfo->setObjectName(QStringLiteral("Button_bilgi_bayrak"));
    flagsInfo->setAutoDefault(false);
    flagsInfo->setFocusPolicy(Qt::NoFocus);
    connect(flagsInfo, &QPushButton::clicked, this, [] {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Evrağın Tahsil Edilip-Edilmemesi Stok Bakiyesini Değiştirmez.\r\r"
                                                  "Fire Hareketleri, Stok Kalan Miktarına Dahil Edilmez."));
    });
    auto* flagsLine = new QHBoxLayout;
    flagsLine->addLayout(flags);
    flagsLine->addWidget(flagsInfo);
    middle->addRow(flagsLine);
    columns->addLayout(middle, 4);

    // Right: currency, prices, account, stamps.
    auto* right = new QVBoxLayout;
    foreignBox_ = new ui::DbCheckBox(QStringLiteral("Dövizli İşlem "));
    bind(foreignBox_, *foreignBox_, "DOVIZLI_ISLEM");
    // clicked() comes from the user alone. A tick that changes because another row became current
    // does not run the handler; afterScroll() covers that case.
    connect(foreignBox_, &QCheckBox::clicked, this, [this] { stock::runReported([this] { foreignBoxClicked(); }); });
    right->addWidget(foreignBox_);

    currencyLine_ = new QWidget;
    auto* radios = new QHBoxLayout(currencyLine_);
    radios->setContentsMargins(0, 0, 0, 0);
    auto* entered = new ui::DbRadioGroup(QStringLiteral("İşlem"));
    entered->setItems({QStringLiteral("Kpb"), QStringLiteral("Dvz")});
    bind(entered, *entered, "ISLEM");
    auto* held = new ui::DbRadioGroup(QStringLiteral("Hesap"));
    held->setItems({QStringLiteral("Kpb"), QStringLiteral("Dvz")});
    // HESAP stores false for Kpb and true for Dvz, so its values are given explicitly. ISLEM runs
    // the other way: updatePriceSides() takes true as the own currency.
    held->setValues({false, true});
    bind(held, *held, "HESAP");
    for (ui::DbRadioGroup* radio : {entered, held}) {
        connect(radio->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this, [this, radio] {
            stock::runReported([this, radio] {
                // The choice must be in the row first, because updatePriceSides() reads ISLEM from
                // the table and priceRadioClicked() gets nothing but the data module.
                radio->commitValue();
                updatePriceSides();
                stock::priceRadioClicked(data_);
            });
        });
        radios->addWidget(radio);
    }
    auto* currencyInfo = new QPushButton(QStringLiteral("Bilgi"));
    currencyInfo->setObjectName(QStringLiteral("Button_bilgi_doviz"));
    currencyInfo->setAutoDefault(false);
    currencyInfo->setFocusPolicy(Qt::NoFocus);
    connect(currencyInfo, &QPushButton::clicked, this, [] {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QStringLiteral("Dövizli İşlemler Programda Şu Şekilde Hesaplanır;\r\r"
                           "Kpb (yerel para) olarak girilen tutarın döviz karşılığı, döviz satış kuru ile;\r"
                           "Döviz olarak girilen tutarın Kpb karşılığı, döviz alış kuru ile hesaplanır."));
    });
    radios->addWidget(currencyInfo);
    right->addWidget(currencyLine_);

    // Unlike the buttons at the bottom, these can take the focus, since closePanel() and
    // slideStep() hand it back to them when a panel goes away.
    const auto priceButton = [&](const char* name, Panel panel) {
        auto* b = new QPushButton(QStringLiteral("..."));
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QStringLiteral("Stok Kartındaki Fiyatlar"));
        b->setAutoDefault(false);
        b->setMaximumWidth(32);
        connect(b, &QPushButton::clicked, this,
                [this, panel] { stock::runReported([this, panel] { openPanel(panel); }); });
        return b;
    };
    ownGroup_ = new QGroupBox(QStringLiteral("Fiyatı"));
    ownGroup_->setObjectName(QStringLiteral("GroupBox_kpb"));
    auto* ownLine = new QHBoxLayout(ownGroup_);
    auto* ownPrice = number("KPB_FIYATI");
    // textEdited() fires for typing only, so a price that the program puts into the edit is not
    // treated as typed. The text is passed along because the field itself may not have been
    // written yet. The foreign price works the same way.
    connect(ownPrice, &QLineEdit::textEdited, this,
            [this](const QString& text) { stock::runReported([this, text] { stock::ownPriceTyped(data_, text); }); });
    ownLine->addWidget(ownPrice);
    ownSymbol_ = new QLabel;
    ownLine->addWidget(ownSymbol_);
    ownLine->addWidget(priceButton("Button_kpb_fiyatlari", Panel::Own));
    right->addWidget(ownGroup_);

    foreignGroup_ = new QGroupBox(QStringLiteral("Döviz Karşılığı"));
    foreignGroup_->setObjectName(QStringLiteral("GroupBox_dvz"));
    auto* foreignLine = new QHBoxLayout(foreignGroup_);
    auto* foreignPrice = number("DVZ_FIYATI");
    connect(foreignPrice, &QLineEdit::textEdited, this, [this](const QString& text) {
        stock::runReported([this, text] { stock::foreignPriceTyped(data_, text); });
    });
    foreignLine->addWidget(foreignPrice);
    symbolCombo_ = combo("DVZ_SIMGESI");
    symbolCombo_->setMinimumWidth(70);
    connect(symbolCombo_, &QComboBox::activated, this, [this] {
        stock::runReported([this] {
            // The right is checked before commitValue(), so the check comes ahead of any change to
            // the row.
            stock::requireMovementEditRight(data_.s_hrkt());
            symbolCombo_->commitValue();
        });
    });
    foreignLine->addWidget(symbolCombo_);
    foreignLine->addWidget(priceButton("Button_dvz_fiyatlari", Panel::Foreign));
    auto* rate = new QPushButton(QStringLiteral("Kur"));
    rate->setObjectName(QStringLiteral("Button_kur"));
    rate->setToolTip(QStringLiteral("Bu Harekete Ait Döviz Kuru"));
    rate->setAutoDefault(false);
    rate->setMaximumWidth(48);
    connect(rate, &QPushButton::clicked, this, [this] { stock::runReported([this] { rateButton(); }); });
    foreignLine->addWidget(rate);
    right->addWidget(foreignGroup_);

    auto* account = new QGroupBox(QStringLiteral("Cari Hesap"));
    auto* accountLine = new QHBoxLayout(account);
    auto* accountName = new ui::DbLabel;
    accountName->setObjectName(QStringLiteral("CARI_ADI_SOYADI"));
    accountName->bind(movements, QStringLiteral("CARI_ADI_SOYADI"));
    accountName->setWordWrap(true);
    accountLine->addWidget(accountName, 1);
    auto* accountButton = new QPushButton(QStringLiteral("..."));
    accountButton->setObjectName(QStringLiteral("Button_cari"));
    accountButton->setToolTip(QStringLiteral("Cari Seç"));
    accountButton->setAutoDefault(false);
    accountButton->setMaximumWidth(32);
    accountButton->setEnabled(bool(hooks_.accountFinder));
    connect(accountButton, &QPushButton::clicked, this, [this] { stock::runReported([this] { linkAccount(); }); });
    accountLine->addWidget(accountButton);
    right->addWidget(account);

    addStamps(right);
    right->addStretch();
    columns->addLayout(right, 4);

    // The panels are children of the page but belong to none of its layouts. That lets move()
    // place them freely over the three columns, and raise() in openPanel() brings them to the
    // front.
    ownPanel_ = buildPanel(true);
    ownPanel_->setParent(page);
    foreignPanel_ = buildPanel(false);
    foreignPanel_->setParent(page);
    for (QFrame* p : {ownPanel_, foreignPanel_})
        p->hide();
    return page;
}

// Makes one panel of five read-only prices bound to the card, not to the movement. Each price has
// this form as its event filter, which turns a click or Enter into a pick.
QFrame* Ts_hrkt_F::buildPanel(bool own)
{
    auto* panel = new QFrame;
    panel->setObjectName(own ? QStringLiteral("Panel_kpb_fiyatlari") : QStringLiteral("Panel_dvz_fiyatlari"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    auto* form = new QFormLayout(panel);
    auto* title = new QLabel(own ? QStringLiteral("Stok Kartındaki Kpb Fiyatları")
                                 : QStringLiteral("Stok Kartındaki Döviz Fiyatları"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    form->addRow(title);
    const char* const* names = own ? kOwnPrices : kForeignPrices;
    for (int i = 0; i < 5; ++i) {
        auto* price = new ui::DbCurrencyEdit;
        price->setObjectName(QLatin1String(names[i]));
        price->bind(&data_.source(QStringLiteral("stok_S")), QLatin1String(names[i]));
        price->setReadOnlyControl(true);
        price->setProperty("kvKeepsEnter", true);
        price->installEventFilter(this);
        // The panel prices share controls_ with the movement's fields. That works because the
        // names differ, as KPB_ALIS does from KPB_FIYATI, and because eventFilter() can turn the
        // widget back into the card field's name.
        controls_.insert(QLatin1String(names[i]), price);
        form->addRow(QString::fromUtf8(kPriceTitles[i]), price);
    }
    panel->adjustSize();
    // No layout sizes the frame, so it gets its size here: a fixed width of 300 and the height its
    // rows ask for.
    panel->resize(300, panel->sizeHint().height());
    return panel;
}

QWidget* Ts_hrkt_F::buildGridPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* layout = new QVBoxLayout(page);
    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    // The grid uses the same data source as the record page, so choosing a row here changes the
    // record shown there. Its columns are set later, in fillLists(), because they need the
    // currency symbols.
    grid_->setDataSource(&data_.source(QStringLiteral("s_hrkt_S")));
    grid_->setEditable(true);
    layout->addWidget(grid_);
    return page;
}

// ---- Showing --------------------------------------------------------------------------------------

void Ts_hrkt_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    // Show events can come more than once for the same window. Only the first one prepares the
    // form, so a later one does not return to the first page or insert another movement.
    if (prepared_)
        return;
    prepared_ = true;
    stock::runReported([this] { prepareOnShow(); });
}

// The order counts. The symbol list is filled and the controls are matched to the current row
// before a new movement may be inserted, and the focus is set last because the insert can change
// both row and page.
void Ts_hrkt_F::prepareOnShow()
{
    pages_->setCurrentIndex(0);
    fillLists();
    ownSymbol_->setText(accounts::ownCurrencySymbol());
    updateCurrencyControls();
    updatePriceSides();
    applyCaptions();
    showStampsAsSet();
    // std::exchange() clears the request while reading it, so it is served once.
    insertWhenAsked(true, std::exchange(newMovementAtShow_, false));
    control(QStringLiteral("KPB_FIYATI"))->setFocus();
}

// Runs at the first show and again after the currency card was offered with success, so that new
// symbols reach both the combo box and the grid.
void Ts_hrkt_F::fillLists()
{
    const QStringList symbols = core::currencySymbols(data_);
    {
        // Replacing the items can disturb the combo's value. The flag is held for just this block,
        // and the guard lets it go at the closing brace.
        const platform::FlagGuard quiet(stock::karsilik_hesabini_durdur);
        symbolCombo_->setItems(symbols);
    }
    const stock::VariantNames names = stock::variantNames(data_);
    // The casts are not tested, so DEPONO, RENK and BEDENNO must remain DbComboBox controls in
    // buildRecordPage().
    qobject_cast<ui::DbComboBox*>(control(QStringLiteral("DEPONO")))->setItems(names.depots);
    qobject_cast<ui::DbComboBox*>(control(QStringLiteral("RENK")))->setItems(names.colours);
    qobject_cast<ui::DbComboBox*>(control(QStringLiteral("BEDENNO")))->setItems(names.sizes);

    auto column = [](const char* name, const QString& title, int width, QStringList pick = {}) {
        ui::GridColumn c{QLatin1String(name), title, width};
        c.pickList = std::move(pick);
        return c;
    };
    grid_->setColumns(
        {column("ISL_TRH", QStringLiteral(" İşl.Tarihi"), 80), column("ISL_SAAT", QStringLiteral(" İşl. Saati"), 70),
         column("ISLEM", QStringLiteral(" İşlem"), 50), column("HESAP", QStringLiteral(" Hesap"), 50),
         column("KPB_FIYATI", QStringLiteral(" Kpb Fiyatı"), 90),
         column("DVZ_FIYATI", QStringLiteral(" Döviz Fiyatı"), 90),
         column("DVZ_SIMGESI", QStringLiteral(" Dvz.Simgesi"), 80, symbols),
         column("MIKTAR", QStringLiteral(" Miktar"), 70), column("KPB_TUTARI", QStringLiteral(" Kpb Tutarı"), 90),
         column("DVZ_TUTARI", QStringLiteral(" Döviz Tutarı"), 90),
         column("TUTAR_TUR", QStringLiteral(" Hrkt.Türü"), 70),
         column("ISL_TUR", QStringLiteral(" İşlem Türü"), 80, stock::movementKinds()),
         column("VADE_TRH", QStringLiteral(" Vade Tarihi"), 80),
         column("AUTO_STOKHAREKETNO", QStringLiteral(" Bilg.Kodu"), 70),
         column("HRKT_KODU", QStringLiteral(" Hrkt.Kodu"), 90), column("OZELKODU", QStringLiteral(" Özel Kodu"), 90),
         column("EVRAKNO", QStringLiteral(" Evrak No"), 90), column("ACIKLAMA", QStringLiteral(" Açıklama"), 160),
         column("CARI_ADI_SOYADI", QStringLiteral(" Cari Adı - Soyadı"), 180)});
    // The columns are found by field name, so they can be reordered above without touching this
    // loop. It must follow setColumns(), since it looks through the columns just set.
    for (const char* readOnly : {"KPB_TUTARI", "DVZ_TUTARI", "AUTO_STOKHAREKETNO", "CARI_ADI_SOYADI"})
        for (int i = 0; i < int(grid_->columns().size()); ++i)
            if (grid_->columns()[std::size_t(i)].field == QLatin1String(readOnly))
                grid_->setColumnReadOnly(i, true);
}

void Ts_hrkt_F::applyCaptions()
{
    captions_.value(QStringLiteral("DEPONO"))
        ->setText(stock::captionLabel(core::programOptions().captions.depot, QStringLiteral("Depo")));
    captions_.value(QStringLiteral("PARTINO"))
        ->setText(stock::captionLabel(core::programOptions().captions.batch, QStringLiteral("Parti No")));
    captions_.value(QStringLiteral("RENK"))
        ->setText(stock::captionLabel(core::programOptions().captions.colour, QStringLiteral("Renk")));
    captions_.value(QStringLiteral("RENKKODU"))
        ->setText(stock::captionLabel(core::programOptions().captions.colourCode, QStringLiteral("Renk Kodu")));
    captions_.value(QStringLiteral("BEDENNO"))
        ->setText(stock::captionLabel(core::programOptions().captions.size, QStringLiteral("Beden")));
    secondQuantity_->setTitle(
        stock::captionLabel(core::programOptions().captions.secondQuantity, QStringLiteral("Miktar-2")));
}

// Called at the first show and after a return from the stock card. At the first show
// insertsAtShow() may decide for an insert without a request; later a request is required.
void Ts_hrkt_F::insertWhenAsked(bool atShow, bool requested)
{
    if (!atShow && !requested)
        return;
    db::Table& card = data_.stok();
    db::Table& movements = data_.s_hrkt();
    // An inactive or empty card table means there is no card to add a movement to. The flag also
    // keeps movements.isEmpty() from being asked in that case.
    const bool cardCurrent = card.isActive() && !card.isEmpty();
    const bool mayAdd = stock::stockRight(stock::StockRight::AddMovement);
    // A movement already being inserted is kept, so a second request does not start another one
    // over it.
    if (!stock::insertsAtShow(cardCurrent, cardCurrent && !movements.isEmpty(), requested, mayAdd)
        || movements.state() == db::DataSetState::Insert)
        return;
    // An open edit is cancelled, which drops its changes, before the new row starts.
    if (movements.state() == db::DataSetState::Edit)
        movements.cancel();
    movements.insert();
    pages_->setCurrentIndex(0);
}

// ---- Currency controls and price sides ------------------------------------------------------------

void Ts_hrkt_F::updateCurrencyControls()
{
    foreignBox_->show();
    const db::Table& t = data_.s_hrkt();
    // An inactive table counts as not foreign, and the short circuit keeps the field from being
    // read then. The tick box itself stays visible, as it is the way to bring the other controls
    // back.
    const bool foreign = t.isActive() && t.fieldByName("DOVIZLI_ISLEM").asBoolean();
    currencyLine_->setVisible(foreign);
    foreignGroup_->setVisible(foreign);
}

void Ts_hrkt_F::updatePriceSides()
{
    const db::Table& t = data_.s_hrkt();
    // Own currency is the default: an inactive table or an empty ISLEM counts as a price entered
    // in Kpb.
    const bool ownEntered = !t.isActive() || t.fieldByName("ISLEM").isNull() || t.fieldByName("ISLEM").asBoolean();
    ownGroup_->setTitle(ownEntered ? QStringLiteral("Fiyatı") : QStringLiteral("Kpb Karşılığı"));
    foreignGroup_->setTitle(ownEntered ? QStringLiteral("Döviz Karşılığı") : QStringLiteral("Fiyatı"));
    // The two calls get opposite values, so exactly one side counts as entered and the other as
    // its counterpart. With ISLEM false, for example, DVZ_FIYATI is the entered price and the own
    // group is titled "Kpb Karşılığı". The rate button is in neither list and is not affected. The
    // grid columns are given the same state.
    core::setSideEntered({control(QStringLiteral("KPB_FIYATI")), button(QStringLiteral("Button_kpb_fiyatlari"))},
                         ownEntered);
    core::setSideEntered(
        {control(QStringLiteral("DVZ_FIYATI")), button(QStringLiteral("Button_dvz_fiyatlari")), symbolCombo_},
        !ownEntered);
    core::setGridSides(*grid_, ownEntered, QStringLiteral("KPB_FIYATI"),
                       {QStringLiteral("DVZ_FIYATI"), QStringLiteral("DVZ_SIMGESI")});
}

// Scrolling can happen before the form is first shown. It is ignored until then, because
// prepareOnShow() makes both updates itself.
void Ts_hrkt_F::afterScroll()
{
    if (!prepared_)
        return;
    updateCurrencyControls();
    updatePriceSides();
}

void Ts_hrkt_F::foreignBoxClicked()
{
    // The tick goes into the row first, because the tests below read DOVIZLI_ISLEM from the table
    // and not from the box.
    foreignBox_->commitValue();
    db::Table& t = data_.s_hrkt();
    if (t.isEditing() && stock::currencyCardNeededForTick(data_, t.fieldByName("DOVIZLI_ISLEM").asBoolean())) {
        if (core::offerCurrencyCard(hooks_.currencyCard))
            fillLists();
    }
    // The field is read afresh here, after the currency card may have been open. The two updates
    // come last so that they show whatever foreignDealingUnticked() leaves in the row.
    if (t.isEditing() && !t.fieldByName("DOVIZLI_ISLEM").asBoolean())
        stock::foreignDealingUnticked(data_);
    updateCurrencyControls();
    updatePriceSides();
}

// ---- Price panels ---------------------------------------------------------------------------------

void Ts_hrkt_F::openPanel(Panel panel)
{
    QFrame* frame = panelFrame(panel);
    if (!frame)
        return;
    // A direction still pending in its control has to reach the row, or the wrong prices would be
    // offered below.
    ui::commitPendingValues();
    const bool out = data_.s_hrkt().fieldByName("TUTAR_TUR").asBoolean();
    // cardPriceOffered() decides by name and direction. A price it turns down is disabled and
    // painted like the background; pickPrice() and wrapSalePriceFocus() rely on that disabled
    // state.
    for (int i = 0; i < 5; ++i) {
        const QString name = QLatin1String((panel == Panel::Own ? kOwnPrices : kForeignPrices)[i]);
        QWidget* price = control(name);
        const bool offered = stock::cardPriceOffered(name, out);
        price->setEnabled(offered);
        core::paintBase(price, offered ? QColor(Qt::white) : frame->palette().color(QPalette::Window));
    }
    (panel == Panel::Own ? foreignPanel_ : ownPanel_)->hide();
    // Resetting the tick matters when a panel is opened while another is still sliding: the
    // movement starts over at index 0 and cannot run past the five positions.
    panel_ = panel;
    slidingIn_ = true;
    tick_ = 0;
    // The panel waits left of the page, out of sight; slideStep() shows it at the first tick.
    frame->move(-700, kPanelTop);
    frame->raise();
    slideTimer_->start();
}

// Without slide, as for Esc, the panel vanishes at once and the focus returns to its button. With
// slide, as after a pick, the direction is turned and the timer does the rest, so panel_ stays set
// until the last tick.
void Ts_hrkt_F::closePanel(bool slide)
{
    if (panel_ == Panel::None)
        return;
    if (!slide) {
        slideTimer_->stop();
        ownPanel_->hide();
        foreignPanel_->hide();
        // panel_ is cleared before the focus moves, so wrapSalePriceFocus() sees no open panel and
        // leaves the focus on the button. The copy remembers which button that is.
        const Panel closed = panel_;
        panel_ = Panel::None;
        button(closed == Panel::Own ? QStringLiteral("Button_kpb_fiyatlari") : QStringLiteral("Button_dvz_fiyatlari"))
            ->setFocus();
        return;
    }
    slidingIn_ = false;
    tick_ = 0;
    slideTimer_->start();
}

bool Ts_hrkt_F::sliding() const
{
    return slideTimer_->isActive();
}

// Runs every 200 ms while a panel moves, so a full slide takes five ticks, or one second.
void Ts_hrkt_F::slideStep()
{
    QFrame* frame = panelFrame(panel_);
    if (!frame) {
        slideTimer_->stop();
        return;
    }
    // The value before the increment is used, so the ticks run from 0 to 4 and the timer stops at
    // 4, the last index of both position lists.
    const int tick = tick_++;
    if (slidingIn_) {
        frame->show();
        const bool out = data_.s_hrkt().fieldByName("TUTAR_TUR").asBoolean();
        // The focus goes to the first price that suits the direction: for the own panel
        // KPB_SATIS_1 when goods go out and KPB_ALIS when they come in. It is set on every tick of
        // the way in, after show(), since a hidden widget cannot hold it.
        const char* first =
            panel_ == Panel::Own ? (out ? "KPB_SATIS_1" : "KPB_ALIS") : (out ? "DOVIZ_SATIS_1" : "DOVIZ_ALIS");
        control(QLatin1String(first))->setFocus();
        frame->move(kSlideIn[tick], kPanelTop);
        if (tick >= 4)
            slideTimer_->stop();
        return;
    }
    button(panel_ == Panel::Own ? QStringLiteral("Button_kpb_fiyatlari") : QStringLiteral("Button_dvz_fiyatlari"))
        ->setFocus();
    frame->move(kSlideOut[tick], kPanelTop);
    // Until this last tick panel_ still names the panel, so Esc during the slide closes it at once
    // and does not reach the form.
    if (tick >= 4) {
        slideTimer_->stop();
        ownPanel_->hide();
        foreignPanel_->hide();
        panel_ = Panel::None;
    }
}

// Prices that openPanel() disabled are refused, whether they were clicked or chosen with Enter.
// The panel starts to close before the price is taken, so it slides away however pickCardPrice()
// turns out.
void Ts_hrkt_F::pickPrice(const QString& cardField)
{
    QWidget* price = control(cardField);
    if (!price || !price->isEnabled())
        return;
    closePanel(true);
    stock::pickCardPrice(data_, cardField);
}

// Handles events of widgets placed directly in one of the two panels and passes all others to the
// base class. Returning true ends the event here, so the edit does not process the release or the
// Enter key as well.
bool Ts_hrkt_F::eventFilter(QObject* watched, QEvent* event)
{
    auto* price = qobject_cast<QWidget*>(watched);
    if (price && price->parentWidget()
        && (price->parentWidget() == ownPanel_ || price->parentWidget() == foreignPanel_)) {
        const QString name = controls_.key(price);
        // The release counts as the pick, whichever mouse button it was.
        if (event->type() == QEvent::MouseButtonRelease) {
            stock::runReported([this, name] { pickPrice(name); });
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are
            // tested. Other keys, such as Tab, go on to the base class and move the focus as
            // usual.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                stock::runReported([this, name] { pickPrice(name); });
                return true;
            }
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

void Ts_hrkt_F::keyPressEvent(QKeyEvent* event)
{
    // With a panel open, Esc closes just the panel. Without the early return the base class would
    // get the key too; the next Esc goes there, because panel_ is None by then.
    if (event->key() == Qt::Key_Escape && panel_ != Panel::None) {
        closePanel(false);
        event->accept();
        return;
    }
    ui::Screen::keyPressEvent(event);
}

// ---- Buttons --------------------------------------------------------------------------------------

void Ts_hrkt_F::rateButton()
{
    // The refusal is judged from the row, so a date or symbol still being typed must be written
    // first.
    ui::commitPendingValues();
    const db::Table& t = data_.s_hrkt();
    if (const std::optional<stock::RateRefusal> refusal = stock::rateWindowRefusal(t)) {
        core::showRateRefusal(*refusal, pages_, symbolCombo_, control(QStringLiteral("ISL_TRH")),
                              control(QStringLiteral("ISL_SAAT")));
        return;
    }
    // The window can live on the stack because exec() returns only when it has been closed.
    Ts_hkur_F rates(data_, hooks_.currencyCard, this);
    rates.exec();
}

// findStock() and openStockCard() ask this before they leave the current card or form; true means
// they must stop.
bool Ts_hrkt_F::refusedWhileEditing()
{
    // A value still being typed counts.
    ui::commitPendingValues();
    return core::RecordScreen::refusedWhileEditing();
}

void Ts_hrkt_F::findStock()
{
    if (refusedWhileEditing() || !hooks_.stockFinder)
        return;
    // The finder moves Data.stok_2, not the table this form works on, so Data.stok is placed on
    // the same AUTO_STOKNO afterwards. If nothing was chosen, the current card stays.
    if (hooks_.stockFinder())
        data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {data_.stok_2().fieldByName("AUTO_STOKNO").value()});
    updateCurrencyControls();
    updatePriceSides();
}

void Ts_hrkt_F::openStockCard()
{
    if (refusedWhileEditing())
        return;
    if (ui::isShown(stock::stok_karti_ekrani)) {
        // The card opened this form: back to it.
        reject();
        return;
    }
    if (!hooks_.stockCard)
        return;
    // The card's new-movement button comes back here with its request.
    const bool newMovement = hooks_.stockCard();
    // Passing false for atShow means that a return without a request inserts nothing, even when
    // the card has no movements.
    insertWhenAsked(false, newMovement);
    updateCurrencyControls();
    updatePriceSides();
}

void Ts_hrkt_F::linkAccount()
{
    if (!hooks_.accountFinder)
        return;
    // An empty result means no account was chosen, and the movement is left as it was.
    if (const auto chosen = hooks_.accountFinder())
        stock::linkAccount(data_, chosen->first, chosen->second);
}

/*
 * Builds and runs the stock card dialog: four tab pages bound to the current row of Data.stok, a
 * quantity summary under them and a column of command buttons. The constructor lays out the
 * widgets and only then registers the form as the card view of the stock rules, which call back
 * after a card is inserted, posted, cancelled, deleted or scrolled. The first show sets the
 * variant filter flags, fills the drop-downs and settles what is visible and enabled; hiding
 * clears those flags again. Commands that lead to other screens go out through the hooks or close
 * the card when the target screen is already open.
 */
#include "stock/forms/s_kart_U.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/forms/picture_panel.h"
#include "core/helpers/currency_symbols.h"
#include "db/data_source.h"
#include "stock/card_form_rules.h"
#include "stock/field_names.h"
#include "stock/forms/s_brkd_U.h"
#include "stock/forms/s_brm_U.h"
#include "stock/forms/s_grup_U.h"
#include "stock/forms/s_klt_U.h"
#include "stock/forms/s_tptn_U.h"
#include "stock/forms/s_tur_U.h"
#include "stock/name_case.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "stock/variant_row_commands.h"
#include "ui/alt_letters.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_grid.h"
#include "ui/db_image.h"
#include "ui/db_line_edit.h"
#include "ui/db_memo.h"
#include "ui/db_navigation.h"
#include "ui/db_radio_group.h"
#include "ui/errors.h"
#include "ui/field_binder.h"
#include "ui/layout_store.h"
#include "ui/navigator.h"
#include "ui/page_focus.h"

namespace {

using platform::isSet;

// Given to the PicturePanel together with the card's own data source, so the picture follows the
// same row as the bound controls.
constexpr core::PictureFields kPhoto{"FOTO_YOLU", "FOTO_TRANSPARENT", "FOTO_ORTALA_UZAT"};

// A combo box of the card on `name`, with its own object name (the combo boxes are editable).
ui::DbComboBox* namedCombo(ui::FieldBinder& fields, const char* name, const char* objectName)
{
    auto* c = fields.make<ui::DbComboBox>(name);
    // The object name is separate from the field name: control() finds the combo by its field,
    // findChild by this name.
    c->setObjectName(QLatin1String(objectName));
    return c;
}

// Choices for the days before expiry: each day from 1 to 15, then 20, 30, 60 and 90, which makes
// 19 entries.
QStringList warningDays()
{
    QStringList days;
    for (int d = 1; d <= 15; ++d)
        days << QString::number(d);
    days << QStringLiteral("20") << QStringLiteral("30") << QStringLiteral("60") << QStringLiteral("90");
    return days;
}

QFont bigger(QFont font, double factor)
{
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// The drop-downs filled from each code table.
struct CodeList {
    const char* table;
    // Card fields whose combo boxes offer the same names; an unused slot is nullptr and
    // fillCodeList skips it.
    const char* fields[2];
};
// A field listed here must have a DbComboBox made on one of the pages, because fillCodeList looks
// it up by field name and casts it without a check. The two unit fields share s_birim, so one read
// of that table can serve both.
const CodeList kCodeLists[] = {{"s_birim", {"BIRIMI", "BIRIM2"}},
                               {"s_tur", {"TURU", nullptr}},
                               {"s_grup", {"GRUBU", nullptr}},
                               {"s_kalite", {"KALITE", nullptr}},
                               {"s_toptanci", {"TOPTANCISI", nullptr}}};

} // namespace

// Stops at the first of the listed screens that is shown. The answer decides whether the barcode
// label button is visible when the card opens, and it is one of the two inputs of
// cardButtonStates.
bool stock::productionOrInstalmentScreenOpen()
{
    for (ui::ScreenName screen : {uretim_listesi_ekrani, uretim_formu_ekrani, taksitli_satis_ekrani,
                                  taksitli_alis_ekrani, taksit_listesi_ekrani, taksit_hareket_raporu_ekrani})
        if (ui::isShown(screen))
            return true;
    return false;
}

// The base class is told not to ask about stok_S by itself (asksAboutSource is false), because the
// edited source added in the body covers the card and its barcodes with a single question.
Ts_kart_F::Ts_kart_F(core::TData& data, Hooks hooks, QWidget* parent, Start start)
    : core::RecordScreen(data,
                         {.formName = QStringLiteral("s_kart_F"),
                          .shownName = stock::stok_karti_ekrani,
                          .sourceName = QStringLiteral("stok_S"),
                          .unsavedText = stock::cardUnsavedText(),
                          .asksAboutSource = false},
                         parent),
      hooks_(std::move(hooks))
{
    whileShown(stock::ruleContext().cardForm);
    newCardForFinder_ = start == Start::NewCardForFinder;
    // The callback placed in newCardForFinder keeps the key it is given in cardForFinder_. The
    // insert itself waits for prepareOnShow, when the controls are ready for a new row.
    if (newCardForFinder_)
        forFinder_.emplace(stock::ruleContext().newCardForFinder, [this](qint64 key) { cardForFinder_ = key; });
    // Needs hooks_ to be filled already: the pages take the picture picker and the enabled state
    // of several buttons from the hooks as they are at this moment.
    build();

    // One question for the card and its barcodes: Yes posts both (card first), No cancels both.
    ui::EditedSource both;
    // One pending row is enough to raise the question, so post and cancel below test each dataset
    // separately and touch only the one being edited.
    both.pending = [this] { return data_.stok().isEditing() || data_.s_barkod().isEditing(); };
    both.post = [this] {
        if (data_.stok().isEditing())
            data_.stok().post();
        if (data_.s_barkod().isEditing())
            data_.s_barkod().post();
    };
    // The reverse of the posting order: the barcodes are dropped before the card they belong to.
    both.cancel = [this] {
        if (data_.s_barkod().isEditing())
            data_.s_barkod().cancel();
        if (data_.stok().isEditing())
            data_.stok().cancel();
    };
    addEditedSource(std::move(both));
    // Comes last because the view methods the rules may call from now on use the pages, the photo
    // panel and the buttons, which exist only after build().
    stock::setStockCardView(this);
}

Ts_kart_F::~Ts_kart_F()
{
    // The destructor body runs before the members are destroyed, so the rules lose their pointer
    // to the form while it is still whole.
    stock::setStockCardView(nullptr);
}

QAction* Ts_kart_F::action(const QString& objectName) const
{
    // Searches the whole child tree, which is needed because the actions belong to the menus and
    // the menus to the form. An unknown name gives nullptr.
    return findChild<QAction*>(objectName);
}

// Runs a command and reports a std::exception to the user, since an exception must not travel out
// of a Qt slot or event handler. The command ends at the step that threw; what it had done before
// that stays done.
void Ts_kart_F::runGuarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}

// ---- Building ---------------------------------------------------------------------------------

void Ts_kart_F::build()
{
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("STOK KART KAYDI"));
    title->setObjectName(QStringLiteral("Label_baslik"));
    title->setFont(bigger(title->font(), 1.1));
    top->addWidget(title);
    auto* name = new ui::DbLabel;
    name->setObjectName(QStringLiteral("DBText_cinsi"));
    name->bind(&data_.source(QStringLiteral("stok_S")), QStringLiteral("CINSI"));
    name->setFont(bigger(name->font(), 1.4));
    name->setAlignment(Qt::AlignCenter);
    top->addWidget(name, 1);
    main->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // The order of the tabs has to agree with the page constants GeneralPage, PricePage and
    // QuantityPage, which are passed to setCurrentIndex as tab positions.
    pages_->addTab(buildGeneralPage(), QStringLiteral("&GENEL BİLGİLER"));
    pages_->addTab(buildPrivatePage(), QStringLiteral("Ö&ZEL BİLGİLER"));
    pages_->addTab(buildPricePage(), QStringLiteral("&FİYAT BİLGİLERİ"));
    pages_->addTab(buildQuantityPage(), QStringLiteral("MİKTAR BİLGİLERİ"));
    left->addWidget(pages_, 1);
    left->addWidget(buildSummary());
    middle->addLayout(left, 1);
    middle->addLayout(buildSideButtons());
    main->addLayout(middle, 1);

    addFooter(main);

    buildMenus();
    // The key asks the button first, so F5 does nothing whenever updateButtonStates has disabled
    // the search.
    bindKey(QKeySequence(Qt::Key_F5), [this] {
        if (button(QStringLiteral("Button_stok_bul"))->isEnabled())
            findStock();
    });
    variantGrid_->attachLayout(*this, QStringLiteral("DBGrid_altmiktarlar"));
    // With no stored position the window is left where the system puts it. Both pos() and move()
    // count the window frame, so saving and restoring repeatedly does not make the form creep.
    addLayoutPart(
        [this](ui::LayoutStore& store) {
            if (store.contains(QStringLiteral("position")))
                move(store.value(QStringLiteral("position")).toPoint());
        },
        [this](ui::LayoutStore& store) { store.setValue(QStringLiteral("position"), pos()); });
    // Has to follow the addTab calls above, as it works on the pages that pages_ holds at this
    // point.
    ui::assignAltLetters(*pages_);
    // A page opened (Alt with its letter, a click) starts on its first field, not where the last
    // card was left.
    ui::focusFirstFieldOnPageChange(*pages_);
    resize(980, 660);
}

QWidget* Ts_kart_F::buildGeneralPage()
{
    db::DataSource* source = &data_.source(QStringLiteral("stok_S"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* row = new QHBoxLayout(page);
    auto* form = new QFormLayout;
    // The binder enters each control in controls_ under its field name. prepareOnShow,
    // fillCodeList and codeNameAdded rely on that when they ask control() for a field.
    ui::FieldBinder fields(source, controls_);
    auto edit = [&](const char* name, const char* objectName = nullptr) {
        auto* e = fields.make<ui::DbLineEdit>(name);
        if (objectName)
            e->setObjectName(QLatin1String(objectName));
        return e;
    };
    auto combo = [&](const char* name, const char* objectName) { return namedCombo(fields, name, objectName); };
    auto* number = edit("AUTO_STOKNO");
    // This is the key by which findStock locates a card, so it is shown but cannot be edited and
    // takes no part in the Enter and Tab order.
    number->setReadOnlyControl(true);
    number->setFocusPolicy(Qt::NoFocus);
    number->setMaximumWidth(120);
    form->addRow(QStringLiteral("Bilg.Kodu:"), number);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(edit("CINSI", "DBEdit_adi"), 1);
    caseButton_ = new QToolButton;
    caseButton_->setObjectName(QStringLiteral("oxButton_charcase"));
    caseButton_->setText(QStringLiteral("A"));
    // Without focus of its own the button leaves the caret in the name while it is clicked, so the
    // case can be changed several times in a row during typing.
    caseButton_->setFocusPolicy(Qt::NoFocus);
    caseButton_->setToolTip(QStringLiteral("Büyük / küçük harf"));
    caseButton_->setFixedWidth(caseButton_->sizeHint().height() + 4);
    connect(caseButton_, &QToolButton::clicked, this, [this] { runGuarded([this] { changeNameCase(); }); });
    nameRow->addWidget(caseButton_);
    form->addRow(QStringLiteral("Adı / Cinsi"), nameRow);
    form->addRow(QStringLiteral("Stok Kodu"), edit("STOKKODU"));
    form->addRow(QStringLiteral("Grubu"), combo("GRUBU", "DBComboBox_Grubu"));
    form->addRow(QStringLiteral("Türü"), combo("TURU", "DBComboBox_Turu"));
    form->addRow(QStringLiteral("1. Birimi"), combo("BIRIMI", "DBComboBox_Birimi"));
    form->addRow(QStringLiteral("2. Birimi"), combo("BIRIM2", "DBComboBox_birim2"));
    form->addRow(QStringLiteral("Özel Kod1"), edit("OZKOD1"));
    form->addRow(QStringLiteral("Özel Kod2"), edit("OZKOD2"));
    auto* kind = new ui::DbRadioGroup;
    kind->setItems({QStringLiteral("Hammadde"), QStringLiteral("Üretim")});
    // Values go by position: the first choice stores false and the second true. The toggled
    // handler below listens to item(1), so production must stay the second entry.
    kind->setValues({false, true});
    fields.bind(kind, *kind, QString::fromLatin1(stock::fields::kProduced));
    kind->setObjectName(QStringLiteral("DBRadioGroup_uretim"));
    // The cast relies on DbRadioGroup laying out its buttons in a box layout; the test only covers
    // a group without a layout.
    auto* kindLayout = static_cast<QBoxLayout*>(kind->layout());
    if (kindLayout)
        kindLayout->setDirection(QBoxLayout::LeftToRight);
    // The production button follows the choice at once, before the value reaches the card.
    connect(kind->item(1), &QRadioButton::toggled, this,
            [this](bool production) { button(QStringLiteral("oxButton_uretim"))->setVisible(production); });
    form->addRow(QString(), kind);
    row->addLayout(form, 3);

    auto* right = new QVBoxLayout;
    auto* photoBox = new QGroupBox(QStringLiteral("Foto"));
    auto* photoLayout = new QGridLayout(photoBox);
    photo_ = new core::PicturePanel(data_, *source, kPhoto);
    photo_->setFixedSize(200, 150);
    // The picker comes from the hooks, so whoever opens the card can decide how a picture file is
    // chosen.
    photo_->setPicker(hooks_.pickPicture);
    photoLayout->addWidget(photo_, 0, 0, Qt::AlignCenter);
    right->addWidget(photoBox);

    auto* barcodeBox = new QGroupBox(QStringLiteral("Barkodları"));
    auto* barcodeLayout = new QVBoxLayout(barcodeBox);
    barcodeGrid_ = new ui::DbGrid;
    barcodeGrid_->setObjectName(QStringLiteral("DBGrid_barkod"));
    barcodeGrid_->setDataSource(&data_.source(QStringLiteral("s_barkod_S")));
    barcodeGrid_->setColumns({{QStringLiteral("BARKOD_NUMARASI"), QStringLiteral("Barkodları"), 180}});
    barcodeGrid_->setRowSelect(true);
    // The grid is for display only: barcodes are edited in the dialog that a click on it opens,
    // and keyboard users reach that dialog through the button below.
    barcodeGrid_->setFocusPolicy(Qt::NoFocus);
    // Mouse events of an item view arrive at its viewport, not at the grid widget, so the filter
    // is installed there and eventFilter compares against the same viewport.
    barcodeGrid_->viewport()->installEventFilter(this);
    barcodeLayout->addWidget(barcodeGrid_, 1);
    auto* barcodes = new QPushButton(QStringLiteral("Barkod Numaraları"));
    barcodes->setObjectName(QStringLiteral("Button_barkod_numaralari"));
    // Reached from the keyboard too: Enter after the last field of the page stops on it.
    barcodes->setFocusPolicy(Qt::TabFocus);
    connect(barcodes, &QPushButton::clicked, this, [this] { runGuarded([this] { openBarcodes(); }); });
    barcodeLayout->addWidget(barcodes);
    right->addWidget(barcodeBox, 1);
    row->addLayout(right, 2);
    return page;
}

QWidget* Ts_kart_F::buildPrivatePage()
{
    db::DataSource* source = &data_.source(QStringLiteral("stok_S"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* row = new QHBoxLayout(page);
    ui::FieldBinder fields(source, controls_);
    auto edit = [&](const char* name) { return fields.make<ui::DbLineEdit>(name); };
    auto date = [&](const char* name) { return fields.make<ui::DbDateEdit>(name); };
    auto check = [&](const char* name, const QString& caption) { return fields.make<ui::DbCheckBox>(name, caption); };
    auto combo = [&](const char* name, const char* objectName) { return namedCombo(fields, name, objectName); };

    auto* left = new QVBoxLayout;
    auto* limits = new QGroupBox(QStringLiteral("Stokta Bulunması Gereken;"));
    auto* limitsForm = new QFormLayout(limits);
    limitsForm->addRow(QStringLiteral("Minimum Miktar"), edit("ALTLIMIT"));
    limitsForm->addRow(QStringLiteral("Maximum Miktar"), edit("USTLIMIT"));
    left->addWidget(limits);
    auto* place = new QGroupBox(QStringLiteral("Stoğun Bulunduğu;"));
    auto* placeForm = new QFormLayout(place);
    placeForm->addRow(QStringLiteral("Yer No"), edit("YERNO"));
    placeForm->addRow(QStringLiteral("Raf No"), edit("RAFNO"));
    left->addWidget(place);
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("İmal Tarihi"), date("IMALTARIHI"));
    dates->addRow(QStringLiteral("Son Kull. Tarihi"), date("SONKULTARIHI"));
    dates->addRow(QStringLiteral("Kayıt Tarihi"), date("KAYITTARIHI"));
    left->addLayout(dates);
    left->addStretch();
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(check("LIMITSINIRLARI_UYARISI", QStringLiteral("Bulunması Gereken Limit Aşılınca Uyar")));
    right->addWidget(check("EKSIYEDUSME_UYARISI", QStringLiteral("(-) Eksiye Düşünce Uyar")));
    right->addWidget(check("SONKULLANMATARIH_UYARISI", QStringLiteral("Son Kullanma Tarihi Geçtiğinde Uyar")));
    auto* early = new QHBoxLayout;
    early->addWidget(check(stock::fields::kEarlyExpiryWarning, QStringLiteral("Son Kullanma Tarihi Geçmeden Uyar")));
    auto* days = combo(stock::fields::kEarlyExpiryDays, "DBComboBox_gun");
    // These choices are fixed, so this combo does not appear in kCodeLists and fillCodeLists
    // leaves it alone.
    days->setItems(warningDays());
    days->setMaximumWidth(70);
    early->addWidget(days);
    early->addWidget(new QLabel(QStringLiteral("Gün Önce")));
    early->addStretch();
    right->addLayout(early);
    auto* names = new QFormLayout;
    // This combo and the next start empty; fillCodeLists gives them the names from s_kalite and
    // s_toptanci when the form is first shown.
    names->addRow(QStringLiteral("Kalitesi"), combo("KALITE", "DBComboBox_kalite"));
    names->addRow(QStringLiteral("Toptancısı"), combo("TOPTANCISI", "DBComboBox_toptanci"));
    auto* remark = fields.make<ui::DbMemo>("ACIKLAMA");
    remark->setMaximumHeight(90);
    names->addRow(QStringLiteral("Açıklama"), remark);
    right->addLayout(names);
    auto* web = check(stock::fields::kHiddenOnWeb, QStringLiteral("Sitede Gösterme"));
    web->setToolTip(QStringLiteral("Open Card vb. uygulamalarda gösterme.."));
    right->addWidget(web);
    right->addStretch();
    row->addLayout(right, 1);
    return page;
}

QWidget* Ts_kart_F::buildPricePage()
{
    db::DataSource* source = &data_.source(QStringLiteral("stok_S"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto* layout = new QVBoxLayout(page);
    ui::FieldBinder fields(source, controls_);
    auto amount = [&](const char* name) { return fields.make<ui::DbCurrencyEdit>(name); };
    auto rate = [&](const char* name) {
        auto* e = fields.make<ui::DbLineEdit>(name);
        e->setMaximumWidth(90);
        return e;
    };

    auto* vat = new QHBoxLayout;
    vat->addWidget(new QLabel(QStringLiteral("Alış Kdvsi %")));
    vat->addWidget(rate("A_KDV"));
    vat->addSpacing(16);
    vat->addWidget(new QLabel(QStringLiteral("Satış Kdvsi %")));
    vat->addWidget(rate("S_KDV"));
    vat->addStretch();
    layout->addLayout(vat);

    auto* currencyRow = new QHBoxLayout;
    currencyBox_ = fields.make<ui::DbCheckBox>("DOVIZFIYATLARINI_KULLAN", QStringLiteral("Döviz Fiyatlarını Kullan"));
    currencyBox_->setObjectName(QStringLiteral("DBCheckBox_doviz"));
    // Uses clicked and not toggled: clicked comes only from the user, whereas toggled would also
    // fire when scrolling to another card changes the box, and could then raise the currency card
    // question unasked.
    connect(currencyBox_, &QCheckBox::clicked, this, [this] { runGuarded([this] { currencyBoxClicked(); }); });
    currencyRow->addWidget(currencyBox_);
    currencyRow->addSpacing(16);
    symbolCaption_ = new QLabel(QStringLiteral("Dvz.Simgesi"));
    currencyRow->addWidget(symbolCaption_);
    symbolCombo_ = namedCombo(fields, "DOVIZ_PARASIMGE", "DBComboBox_dvz_simge");
    symbolCombo_->setMaximumWidth(90);
    currencyRow->addWidget(symbolCombo_);
    currencyRow->addStretch();
    layout->addLayout(currencyRow);

    // Position i labels the i-th field of both price panels, so ownNames and foreignNames must
    // keep this order: the purchase price, then sale prices 1 to 4.
    const QString captions[] = {QStringLiteral("Alış Fiyatı"), QStringLiteral("Satış Fiyatı"),
                                QStringLiteral("Satış Fiyatı-2"), QStringLiteral("Satış Fiyatı-3"),
                                QStringLiteral("Satış Fiyatı-4")};
    auto pricePanel = [&](QWidget* panel, ui::DbLabel* symbol, const char* const names[5]) {
        auto* form = new QFormLayout(panel);
        symbol->setFont(bigger(symbol->font(), 1.0));
        form->addRow(QString(), symbol);
        for (int i = 0; i < 5; ++i)
            form->addRow(captions[i], amount(names[i]));
    };
    auto* prices = new QHBoxLayout;
    auto* own = new QGroupBox;
    own->setObjectName(QStringLiteral("Panel_kpb_fiyatlari"));
    auto* ownSymbol = new ui::DbLabel;
    // The own currency symbol is read from i_ayar_S and is the same whichever card is current,
    // while the foreign symbol below is bound to the card and changes with it.
    ownSymbol->bind(&data_.source(QStringLiteral("i_ayar_S")), QStringLiteral("KPBSIMGE"));
    const char* const ownNames[5] = {"KPB_ALIS", "KPB_SATIS_1", "KPB_SATIS_2", "KPB_SATIS_3", "KPB_SATIS_4"};
    pricePanel(own, ownSymbol, ownNames);
    prices->addWidget(own);
    auto* foreign = new QGroupBox;
    foreign->setObjectName(QStringLiteral("Panel_dvz_fiyatlari"));
    auto* foreignSymbol = new ui::DbLabel;
    foreignSymbol->bind(source, QStringLiteral("DOVIZ_PARASIMGE"));
    const char* const foreignNames[5] = {"DOVIZ_ALIS", "DOVIZ_SATIS_1", "DOVIZ_SATIS_2", "DOVIZ_SATIS_3",
                                         "DOVIZ_SATIS_4"};
    pricePanel(foreign, foreignSymbol, foreignNames);
    // Kept because the foreign prices are shown and hidden together with the symbol caption and
    // combo; the own price panel needs no pointer, as it stays visible.
    currencyPanel_ = foreign;
    prices->addWidget(foreign);
    layout->addLayout(prices);

    auto* includes = fields.make<ui::DbCheckBox>("FIYATLARA_KDV_DHL_HRC", QStringLiteral("Fiyatlara Kdv Dahildir"));
    layout->addWidget(includes);

    auto* discounts = new QGroupBox;
    discounts->setObjectName(QStringLiteral("Panel_fat_iskonto"));
    auto* discountRow = new QHBoxLayout(discounts);
    discountRow->addWidget(new QLabel(QStringLiteral("Alış Faturası İsk.%")));
    discountRow->addWidget(rate("A_ISK"));
    discountRow->addSpacing(16);
    discountRow->addWidget(new QLabel(QStringLiteral("Satış Faturası İsk.%")));
    discountRow->addWidget(rate("S_ISK"));
    discountRow->addStretch();
    layout->addWidget(discounts);
    layout->addStretch();
    return page;
}

QWidget* Ts_kart_F::buildQuantityPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    auto* layout = new QVBoxLayout(page);
    auto* caption = new QLabel(QStringLiteral("STOK ALT GRUP MİKTAR BİLGİLERİ"));
    caption->setFont(bigger(caption->font(), 1.0));
    layout->addWidget(caption);
    variantGrid_ = new ui::DbGrid;
    variantGrid_->setObjectName(QStringLiteral("DBGrid_altmiktarlar"));
    // The rows of this grid are narrowed by the two scrap depot flags, which prepareOnShow sets
    // and hideEvent clears.
    variantGrid_->setDataSource(&data_.source(QStringLiteral("sh_bky_S")));
    auto column = [](const char* name, const QString& title, int width = 90) {
        return ui::GridColumn{QLatin1String(name), title, width};
    };
    // The titles given here are defaults: applyVariantCaptions replaces a title when the stock
    // rules supply a caption for its field. The widths come from the lambda's default of 90 unless
    // one is passed.
    variantGrid_->setColumns(
        {column("RENK", QStringLiteral("RENK")), column("BEDENNO", QStringLiteral("BEDENNO")),
         column("DEPONO", QStringLiteral("DEPONO")), column("PARTINO", QStringLiteral("PARTINO")),
         column("RENKKODU", QStringLiteral("RENKKODU")), column("KALAN_MIKTAR", QStringLiteral("Kalan Miktar")),
         column("BIRIMI", QStringLiteral("Birimi"), 60),
         column("BIRIM2_KALAN_MIKTAR", QStringLiteral("2.Birim Kalan"), 120),
         column("BIRIM2", QStringLiteral("2.Birim"), 60), column("DEV_MIKTAR", QStringLiteral("Devreden")),
         column("TOPGIREN", QStringLiteral("Toplam Giren")), column("TOPCIKAN", QStringLiteral("Toplam Çıkan")),
         column("BIRIM2_DEV_MIKTAR", QStringLiteral("2. Birim Devreden"), 120),
         column("BIRIM2_MIKTARI_GIREN", QStringLiteral("2. Birim Toplam Giren"), 140),
         column("BIRIM2_MIKTARI_CIKAN", QStringLiteral("2. Birim Toplam Çıkan"), 140),
         column("KPB_TOPGIRISTUTARI", QStringLiteral("KPB Toplam Giriş Tutarı"), 150),
         column("KPB_TOPCIKISTUTARI", QStringLiteral("KPB Toplam Çıkış Tutarı"), 150)});
    variantGrid_->setRowSelect(true);
    variantGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this point in viewport coordinates, so it is mapped through the
    // viewport; mapping it through the grid would shift the menu by the size of the headers. The
    // menu is made later, in buildMenus, and is read only when the signal comes.
    connect(variantGrid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { variantMenu_->popup(variantGrid_->viewport()->mapToGlobal(at)); });
    connect(variantGrid_, &QAbstractItemView::doubleClicked, this, [this] {
        if (hooks_.variantPicker)
            runGuarded(hooks_.variantPicker);
    });
    layout->addWidget(variantGrid_, 1);
    auto* buttons = new QHBoxLayout;
    // Whether a button is usable is settled once, while the page is built. Its command runs
    // through runGuarded, so a failing export or report ends in a message.
    auto add = [&](const char* objectName, const QString& text, bool usable, std::function<void()> run) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(objectName));
        b->setEnabled(usable);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, run = std::move(run)] { runGuarded(run); });
        buttons->addWidget(b);
    };
    // The button is disabled when its hook is empty, which is what lets the command call the hook
    // without testing it. The same holds for the scrap depots button below.
    add("SpeedButton_excele_gonder", QStringLiteral("Excele Gönder"), bool(hooks_.exportVariants),
        [this] { hooks_.exportVariants(); });
    add("Button_fire_gruplari", QStringLiteral("Fire Gruplarını Göster"), bool(hooks_.scrapDepots),
        [this] { hooks_.scrapDepots(); });
    // Usable in two cases: a report hook is given, or the movement report is already on screen. In
    // the second case oldMovements closes the card to return to that report and needs no hook.
    add("Button_fire_hareketleri", QStringLiteral("Fire Hareketlerini Göster"),
        bool(hooks_.movementReport) || ui::isShown(stock::stok_hareket_raporu_ekrani), [this] { scrapMovements(); });
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

QWidget* Ts_kart_F::buildSummary()
{
    db::DataSource* source = &data_.source(QStringLiteral("stok_S"));
    summary_ = new QGroupBox;
    summary_->setObjectName(QStringLiteral("Panel_miktarlar"));
    summary_->setToolTip(QStringLiteral("MİKTAR BİLGİLERİ"));
    summary_->setCursor(Qt::PointingHandCursor);
    // The filter turns a click on the summary into a jump to the quantity page, which the hand
    // cursor above announces.
    summary_->installEventFilter(this);
    auto* grid = new QGridLayout(summary_);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(18);
    const QString captions[] = {QStringLiteral("DEVREDEN MİKTAR"), QStringLiteral("GİREN MİKTAR"),
                                QStringLiteral("ÇIKAN MİKTAR"), QStringLiteral("KALAN MİKTAR")};
    // Each list holds four figures and then their unit. The unit has no caption, hence four
    // captions but five values in a line.
    const char* const first[] = {"DEV_MIKTAR", "HRKT_GIREN", "HRKT_CIKAN", "KALAN_MIKTAR", "BIRIMI"};
    const char* const second[] = {"BIRIM2_DEV_MIKTAR", "BIRIM2_HRKT_GIREN", "BIRIM2_HRKT_CIKAN", "BIRIM2_KALAN_MIKTAR",
                                  "BIRIM2"};
    for (int c = 0; c < 4; ++c) {
        auto* caption = new QLabel(captions[c]);
        caption->setAlignment(Qt::AlignRight);
        grid->addWidget(caption, 0, c);
    }
    int line = 1;
    // The arrays decay to pointers here and lose their length, so both must keep the five entries
    // the inner loop counts on. Lines start at 1 because row 0 holds the captions.
    for (const auto* names : {first, second}) {
        for (int c = 0; c < 5; ++c) {
            auto* value = new ui::DbLabel;
            value->setObjectName(QStringLiteral("Toplam_") + QLatin1String(names[c]));
            value->bind(source, QLatin1String(names[c]));
            // Figures are aligned right under their captions; the unit in the fifth column is
            // aligned left so that it stands directly beside the remaining quantity.
            value->setAlignment(c < 4 ? Qt::AlignRight : Qt::AlignLeft);
            if (c == 3)
                value->setFont(bigger(value->font(), 1.0));
            grid->addWidget(value, line, c);
        }
        ++line;
    }
    // Column 5 holds nothing. Giving it the stretch makes it take the spare width, so the figures
    // stay together at the left.
    grid->setColumnStretch(5, 1);
    return summary_;
}

QLayout* Ts_kart_F::buildSideButtons()
{
    auto* side = new QVBoxLayout;
    // Returns the button so that a caller can adjust it further. Most of these buttons get their
    // enabled state from updateButtonStates, which must be able to find them under the object
    // names given here.
    auto add = [&](const char* objectName, const QString& text, const QString& hint, std::function<void()> run) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(objectName));
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(150);
        connect(b, &QPushButton::clicked, this, [this, run = std::move(run)] { runGuarded(run); });
        side->addWidget(b);
        return b;
    };
    add("Button_yeni_hareket", QStringLiteral("&Yeni S.Hrkt."), QStringLiteral("Stok Hareket Formu..    (Alt+ Y)"),
        [this] { newMovement(); });
    add("Button_eski_hareketler", QStringLiteral("&Eski Hareketleri"),
        QStringLiteral("Stok Eski Hareketleri..           (Alt+ E)"), [this] { oldMovements(); });
    add("Button_siparisler", QStringLiteral("&Siparişler"),
        QStringLiteral("Bu Ürünün Siparişini Veren Müşteriler\nBu Ürünü Siparişi Ettiğimiz Tedarikçiler"),
        [this] { openOrders(); });
    // The check for an unsaved row comes first, so its refusal is given before the hook is
    // considered, and a label is not made from values that are still being edited.
    add("Button_raf_etiketi", QStringLiteral("Ürün Raf &Etiketi"), QStringLiteral("Ürün Raf Etiketi"), [this] {
        if (!refusedWhileUnsaved() && hooks_.shelfLabel)
            hooks_.shelfLabel();
    });
    add("Button_barkod_yazdir", QStringLiteral("&Barkod Yazdır"), QStringLiteral("Barkod Etiketi Yazdır"), [this] {
        if (hooks_.barcodeLabel)
            hooks_.barcodeLabel();
    });
    add("Button_stok_bul", QStringLiteral("Stok &Bul"), QStringLiteral("Stok Arama Formunu Aç..     (F5)"),
        [this] { findStock(); });
    // The menu opens at a fixed point of the form, chosen in the coordinates of the 980 by 660
    // layout; moving the button column or changing the size calls for a new point.
    add("Button_parametreler", QStringLiteral("&Parametreler"),
        QStringLiteral("Stok Parametreleri..          (Alt+ P)"),
        [this] { parametersMenu_->popup(mapToGlobal(QPoint(670, 235))); });
    side->addSpacing(12);
    auto* production = add("oxButton_uretim", QStringLiteral("Üretiminde Kullanılacak\nMalzemeler"),
                           QStringLiteral("Üretiminde Kullanılacak Malzemeler"), [this] {
                               if (hooks_.billOfMaterials)
                                   hooks_.billOfMaterials();
                           });
    // Two separate conditions: the hook decides whether the button is enabled, the card decides
    // whether it is visible. It starts hidden, and updateProductionButton or the radio group of
    // the general page, which looks it up by name, shows it for a produced item.
    production->setEnabled(bool(hooks_.billOfMaterials));
    production->hide();
    side->addStretch();
    // Leaves by reject(), the same way as Esc, so both keep to one closing path.
    add("Button_cikis", QStringLiteral("ÇIKIŞ"), QStringLiteral("Esc"), [this] { reject(); });
    return side;
}

void Ts_kart_F::buildMenus()
{
    // Returns the action so that its enabled or visible state can be set in the same statement.
    // The object name is the one action() searches for.
    auto item = [this](QMenu* menu, const char* name, const QString& text, std::function<void()> run) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, run = std::move(run)] { runGuarded(run); });
        return a;
    };

    parametersMenu_ = new QMenu(this);
    parametersMenu_->setObjectName(QStringLiteral("PopupMenu_parametreler"));
    item(parametersMenu_, "StokBirimleri1", QStringLiteral("Stok Birimleri"),
         [this] { openCodeTable(QStringLiteral("s_birim")); });
    item(parametersMenu_, "StokTurleri1", QStringLiteral("Stok Türleri"),
         [this] { openCodeTable(QStringLiteral("s_tur")); });
    item(parametersMenu_, "StokGruplari1", QStringLiteral("Stok Grupları"),
         [this] { openCodeTable(QStringLiteral("s_grup")); });
    parametersMenu_->addSeparator();
    item(parametersMenu_, "StokKaliteleri1", QStringLiteral("Stok Kaliteleri"),
         [this] { openCodeTable(QStringLiteral("s_kalite")); });
    item(parametersMenu_, "Toptancilar1", QStringLiteral("Toptancılar"),
         [this] { openCodeTable(QStringLiteral("s_toptanci")); });
    parametersMenu_->addSeparator();
    // Disabled for good when no barcode finder is given. With one, the command still refuses to
    // run while a row is unsaved.
    item(parametersMenu_, "Barkodlar1", QStringLiteral("Barkodlar"), [this] {
        if (!refusedWhileUnsaved() && hooks_.barcodeFinder)
            hooks_.barcodeFinder();
    })->setEnabled(bool(hooks_.barcodeFinder));

    variantMenu_ = new QMenu(this);
    variantMenu_->setObjectName(QStringLiteral("PopupMenu_altmiktar"));
    item(variantMenu_, "StokAltKirimMiktarBilgisiniGncelle1",
         QStringLiteral("Aktif Kayıt, Alt Kırım Miktar Bilgisini Güncelle"),
         [this] { stock::recomputeCurrentVariantRow(data_); });
    // Starts hidden; prepareOnShow makes it visible unless the screen envanter_raporu_ekrani is
    // open at that moment.
    item(variantMenu_, "TumAltKrmlarnMiktarBilgisiniGncelle1",
         QStringLiteral("Tüm Alt Kırımların Miktar Bilgisini Güncelle"),
         [this] { stock::recomputeAllVariantRows(data_); })
        ->setVisible(false);
    item(variantMenu_, "AktifKaydSil1", QStringLiteral("Aktif Kaydı Sil"),
         [this] { stock::deleteCurrentVariantRow(data_); });
    item(variantMenu_, "IzgaraSablonunuKaydet1", QStringLiteral("Izgara Şablonunu Kaydet"), [this] { saveLayout(); });
}

// ---- Showing and closing ----------------------------------------------------------------------

void Ts_kart_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    // Show events can come again, for instance when the window is restored after being minimised.
    // Preparing a second time would throw the user back to the first page and, with
    // newCardForFinder_ set, cancel an edit in progress.
    if (prepared_)
        return;
    // Set before the work starts, so a preparation that throws is reported once and not repeated
    // at the next show.
    prepared_ = true;
    // Follows the base class call because updateButtonStates, used inside, returns at once unless
    // the card counts as shown.
    runGuarded([this] { prepareOnShow(); });
    // Showing the dialog hands the focused name a tab focus, which selects all of it: the caret
    // goes to the end instead, so that a key typed at once does not replace the name.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, once the current show handling has finished. If the focus has
        // moved to another control by then, nothing is touched.
        if (auto* name = qobject_cast<QLineEdit*>(control(QStringLiteral("CINSI"))); name && name == focusWidget()) {
            name->deselect();
            name->end(false);
        }
    });
}

void Ts_kart_F::prepareOnShow()
{
    auto& state = platform::appState();
    db::Table& rows = data_.sh_bky();
    // The filter goes off before the flags change and on again after them, so the rows are
    // filtered afresh with both new values. On this form scrap depots are hidden, not shown alone.
    rows.setFiltered(false);
    state.setFlag(stock::sadece_fire_depolari, false);
    state.setFlag(stock::fire_depolarini_gizle, true);
    rows.setFiltered(true);

    action(QStringLiteral("TumAltKrmlarnMiktarBilgisiniGncelle1"))->setVisible(!ui::isShown(stock::envanter_raporu_ekrani));
    // Has to come before updateButtonStates, which can hide this button but never shows it.
    button(QStringLiteral("Button_barkod_yazdir"))->setVisible(!stock::productionOrInstalmentScreenOpen());
    // The page is turned before the focus is set, because a page change moves the focus by itself.
    pages_->setCurrentIndex(GeneralPage);
    control(QStringLiteral("CINSI"))->setFocus();
    updateProductionButton();
    updateButtonStates();
    // The isActive test must stand first: without an open dataset there is no row to read, and the
    // form then shows own currency prices only.
    const bool foreign = data_.stok().isActive() && data_.stok().fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean();
    currencyBox_->show();
    for (QWidget* w : {currencyPanel_, static_cast<QWidget*>(symbolCaption_), static_cast<QWidget*>(symbolCombo_)})
        w->setVisible(foreign);
    fillCodeLists();
    fillCurrencySymbols();
    applyVariantCaptions();
    showStampsAsSet();
    showPhoto();
    // Comes after the lists, captions and photo are in place. A card in Edit is cancelled and an
    // insert begun; one already in Insert is kept, so a new card is not started twice; in any
    // other state the insert follows directly.
    if (newCardForFinder_) {
        db::Table& card = data_.stok();
        if (card.state() == db::DataSetState::Edit)
            card.cancel();
        if (card.state() != db::DataSetState::Insert)
            card.insert();
    }
}

void Ts_kart_F::hideEvent(QHideEvent* event)
{
    ui::Screen::hideEvent(event);
    auto& state = platform::appState();
    // The flags are application state and outlive the form. Left set, they would go on steering
    // the filter of the variant rows after the card has gone.
    state.setFlag(stock::fire_depolarini_gizle, false);
    state.setFlag(stock::sadece_fire_depolari, false);
    // The flags are already cleared here, so a failure to lift the filter does not leave them set.
    // The exception is caught because it must not leave an event handler.
    try {
        data_.sh_bky().setFiltered(false);
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}

void Ts_kart_F::fillCodeLists()
{
    for (const CodeList& list : kCodeLists)
        fillCodeList(QLatin1String(list.table));
}

void Ts_kart_F::fillCodeList(const QString& table, bool firstUnitOnly)
{
    // Refills the combos of one code table; a table not in kCodeLists changes nothing. With
    // firstUnitOnly, s_birim refills BIRIMI and leaves the items of BIRIM2 as they are; the other
    // tables are not affected by it.
    for (const CodeList& list : kCodeLists) {
        if (table != QLatin1String(list.table))
            continue;
        // Read only after the table has matched, and once for all of its fields, so refreshing one
        // list does not read the other tables.
        const QStringList names = stock::codeNames(data_.table(table));
        for (const char* name : list.fields) {
            if (!name || (firstUnitOnly && QLatin1String(name) == QLatin1String("BIRIM2")))
                continue;
            auto* combo = static_cast<ui::DbComboBox*>(control(QLatin1String(name)));
            combo->setItems(names);
        }
    }
}

void Ts_kart_F::fillCurrencySymbols()
{
    // Called at the first show and again after the currency card has been open, since symbols may
    // have been added there.
    symbolCombo_->setItems(core::currencySymbols(data_));
}

void Ts_kart_F::applyVariantCaptions()
{
    const auto& columns = variantGrid_->columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        // An empty caption means the rules have no name of their own for the field, and the title
        // set in buildQuantityPage stays.
        const QString caption = stock::variantFieldCaption(columns[std::size_t(i)].field);
        if (!caption.isEmpty())
            variantGrid_->setColumnTitle(i, caption);
    }
}

// ---- The rules of the form --------------------------------------------------------------------

void Ts_kart_F::updateButtonStates()
{
    // The card callbacks can lead here while the form is not on screen; the states are then left
    // alone, as prepareOnShow sets them at the first show.
    if (!ui::isShown(stock::stok_karti_ekrani))
        return;
    // The rules decide from two facts, whether a card exists and whether a production or
    // instalment screen is open. On top of that each button needs its hook. The two movement
    // buttons also accept that their screen is already open, because they then close the card to
    // go back to it.
    const stock::CardButtonStates states =
        stock::cardButtonStates(stock::cardsExist(data_), stock::productionOrInstalmentScreenOpen());
    auto set = [this](const char* name, bool enabled) { button(QLatin1String(name))->setEnabled(enabled); };
    set("Button_yeni_hareket", states.commands && (hooks_.movementForm || ui::isShown(stock::stok_hareket_formu_ekrani)));
    set("Button_eski_hareketler", states.commands && (hooks_.movementReport || ui::isShown(stock::stok_hareket_raporu_ekrani)));
    set("Button_stok_bul", states.commands && hooks_.stockFinder);
    set("Button_raf_etiketi", states.commands && hooks_.shelfLabel);
    set("Button_siparisler", states.commands && hooks_.orders);
    set("Button_barkod_yazdir", states.barcodeLabel && hooks_.barcodeLabel);
    // Only ever hides. The button is made visible in one place, prepareOnShow, so once hidden here
    // it stays so for the life of the form.
    if (states.barcodeLabelHidden)
        button(QStringLiteral("Button_barkod_yazdir"))->hide();
}

void Ts_kart_F::updateCurrencyControls()
{
    const bool shown = stock::currencyControlsShown(data_);
    // The tick box is shown whatever the rule says, because it is the control that brings the
    // other three back.
    currencyBox_->show();
    for (QWidget* w : {currencyPanel_, static_cast<QWidget*>(symbolCaption_), static_cast<QWidget*>(symbolCombo_)})
        w->setVisible(shown);
}

void Ts_kart_F::currencyBoxClicked()
{
    // A click is ignored while doviz_gorunumu_ayarlaniyor is set, so the display is not rearranged
    // in the middle of another adjustment.
    if (isSet(stock::doviz_gorunumu_ayarlaniyor))
        return;
    // The click's value reaches the field first, so that the rule sees what the box shows.
    if (currencyBox_->hasPendingValue() && !currencyBox_->commitValue())
        return;
    // Reached only when the value has been accepted by the field. Only Yes, with a hook given,
    // opens the currency card; No and Cancel both keep the tick and go on to the update at the
    // end. For a box just unticked the rule receives false and the controls are updated in the
    // same way.
    const bool ticked = currencyBox_->isChecked();
    if (stock::currencyCardNeededForTick(data_, ticked)
        && ui::messages().question(QStringLiteral("Uyarı"), stock::currencyCardQuestion(), ui::Buttons::YesNoCancel)
            == ui::Answer::Yes
        && hooks_.currencyCard) {
        hooks_.currencyCard();
        fillCurrencySymbols();
    }
    updateCurrencyControls();
}

bool Ts_kart_F::refusedWhileUnsaved()
{
    // True means the calling command has to stop. Commands ask this before opening another screen
    // or moving to another card.
    return refusedWhileEditing();
}

void Ts_kart_F::updateProductionButton()
{
    db::Table& card = data_.stok();
    // Sets the button from the stored value. The radio group may have switched it earlier, before
    // its value reached the card, so posting and scrolling bring it back in line here. With no
    // open dataset it is hidden.
    button(QStringLiteral("oxButton_uretim"))
        ->setVisible(card.isActive() && card.fieldByName(stock::fields::kProduced).asBoolean());
}

void Ts_kart_F::changeNameCase()
{
    db::Table& card = data_.stok();
    // The field can be written only in an editing state, so a click on an untouched card starts an
    // edit that still has to be saved or cancelled.
    if (!card.isEditing())
        card.edit();
    // The caption of the button is the memory of the cycle: the step is chosen from the present
    // caption, and the caption it returns selects the step of the next click. Changing the text
    // elsewhere would break the sequence.
    const stock::NameCaseStep step = stock::nameCaseStep(caseButton_->text(), card.fieldByName("CINSI").asString());
    card.fieldByName("CINSI").setAsString(step.name);
    caseButton_->setText(step.nextCaption);
}

// ---- Commands ---------------------------------------------------------------------------------

void Ts_kart_F::newMovement()
{
    // The unsaved row is checked before the existence of cards, and either refusal ends the
    // command with nothing opened.
    if (refusedWhileUnsaved() || stock::refusedWithoutCards(data_))
        return;
    if (ui::isShown(stock::stok_hareket_formu_ekrani)) {
        // The card was opened from the movement form: back to it, with the request.
        newMovementRequested_ = true;
        // The request is recorded before the dialog closes, because the movement form can look at
        // it only after the card has returned control.
        reject();
        return;
    }
    // The button is disabled in this case; the test covers calls that do not come from the button.
    if (!hooks_.movementForm)
        return;
    hooks_.movementForm();
}

void Ts_kart_F::oldMovements(bool scrapOnly)
{
    if (refusedWhileUnsaved() || stock::refusedWithoutCards(data_))
        return;
    // When the report is already open the card was reached from it, or lies over it, so closing
    // the card is enough and no second report is opened.
    if (ui::isShown(stock::stok_hareket_raporu_ekrani)) {
        reject();
        return;
    }
    if (!hooks_.movementReport)
        return;
    hooks_.movementReport(scrapOnly);
}

void Ts_kart_F::scrapMovements()
{
    oldMovements(true);
}

void Ts_kart_F::findStock()
{
    if (refusedWhileUnsaved() || !hooks_.stockFinder)
        return;
    // The finder leaves its choice as the current row of stok_2, a dataset apart from this form's
    // own. Only the key is taken over, and stok is then moved to the card with the same key. When
    // the finder returns false the card stays where it is.
    if (hooks_.stockFinder()) {
        const QVariant chosen = data_.stok_2().fieldByName("AUTO_STOKNO").value();
        data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {chosen});
    }
    updateProductionButton();
}

void Ts_kart_F::openOrders()
{
    if (!hooks_.orders)
        return;
    hooks_.orders();
    // The query is closed as soon as the hook returns, so the orders screen must have finished
    // with genel_sorgu_Q by then; a hook that returns while its screen is still open would lose
    // its rows.
    data_.genel_sorgu_Q().close();
}

void Ts_kart_F::openBarcodes()
{
    // Does not ask about an unsaved card: the card and its barcodes may be pending together, and
    // the joint question set up in the constructor settles both.
    Ts_barkod_F barcodes(data_, this);
    barcodes.exec();
}

void Ts_kart_F::openCodeTable(const QString& table)
{
    if (refusedWhileUnsaved())
        return;
    std::unique_ptr<ui::Screen> form;
    // The names are those of kCodeLists. A new code table needs a branch here for its form and an
    // entry there for its combos; an unknown name returns without opening anything.
    if (table == QLatin1String("s_grup"))
        form = std::make_unique<Ts_grup_F>(data_, this);
    else if (table == QLatin1String("s_birim"))
        form = std::make_unique<Ts_brm_F>(data_, this);
    else if (table == QLatin1String("s_tur"))
        form = std::make_unique<Ts_tur_F>(data_, this);
    else if (table == QLatin1String("s_kalite"))
        form = std::make_unique<Ts_klt_F>(data_, this);
    else if (table == QLatin1String("s_toptanci"))
        form = std::make_unique<Ts_tptn_F>(data_, this);
    else
        return;
    form->exec();
    // The form is destroyed before the names are read again, so whatever it does to the table
    // while closing is already in effect.
    form.reset();
    fillCodeList(table, true);
}

// ---- The photo --------------------------------------------------------------------------------

ui::DbImage* Ts_kart_F::photo() const
{
    // This and the photo methods below pass straight on to photo_, so they may be used only after
    // buildGeneralPage has created the panel.
    return photo_->image();
}

QLabel* Ts_kart_F::photoCaption() const
{
    return photo_->caption();
}

QMenu* Ts_kart_F::photoMenu() const
{
    return photo_->menu();
}

void Ts_kart_F::showPhoto()
{
    photo_->showRow();
}

void Ts_kart_F::updatePhotoMenu()
{
    photo_->updateMenu();
}

void Ts_kart_F::photoClicked()
{
    photo_->clicked();
}

void Ts_kart_F::loadPhoto()
{
    photo_->load();
}

bool Ts_kart_F::eventFilter(QObject* watched, QEvent* event)
{
    // The grid pointer is tested before its viewport is asked for. A release of any mouse button
    // opens the barcodes, and returning true keeps the event from the grid.
    if (barcodeGrid_ && watched == barcodeGrid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        runGuarded([this] { openBarcodes(); });
        return true;
    }
    // The first test matters before the summary is built: a null watched would otherwise equal the
    // null summary_.
    if (watched && watched == summary_ && event->type() == QEvent::MouseButtonRelease) {
        pages_->setCurrentIndex(QuantityPage);
        return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

// ---- What the rules ask of the form -----------------------------------------------------------

void Ts_kart_F::cardInserted()
{
    // The picture of the card left behind is removed first, then the form goes to the name. The
    // page is turned before the focus is set, as in prepareOnShow.
    photo_->clear();
    pages_->setCurrentIndex(GeneralPage);
    control(QStringLiteral("CINSI"))->setFocus();
}

void Ts_kart_F::cardPosted()
{
    // Posting the first card of an empty table makes cardsExist true, so this is where the command
    // buttons can become usable.
    updateButtonStates();
    updateCurrencyControls();
    updateProductionButton();
}

void Ts_kart_F::cardCancelled()
{
    updateButtonStates();
    // After a cancelled insert an earlier card is current again; its picture, cleared by
    // cardInserted, has to be drawn anew.
    showPhoto();
}

void Ts_kart_F::cardDeleted()
{
    // With the last card gone, the commands that need a card are to be disabled.
    updateButtonStates();
}

void Ts_kart_F::cardScrolled()
{
    updateCurrencyControls();
    updateProductionButton();
    // During an insert the picture stays as cardInserted left it, empty, and is not redrawn from
    // the new row.
    if (data_.stok().state() != db::DataSetState::Insert)
        showPhoto();
}

void Ts_kart_F::productionChanged()
{
    updateProductionButton();
}

void Ts_kart_F::focusCurrencySymbol()
{
    // The order matters: turning the page moves the focus to its first field, so focusing the
    // symbol first would be undone.
    pages_->setCurrentIndex(PricePage);
    symbolCombo_->setFocus();
}

void Ts_kart_F::codeNameAdded(const QString& fieldName, const QString& name)
{
    // The cast gives null both for a field without a control and for one that is not a combo, and
    // such a call is ignored. The comparison is exact in case, so KG is still added where kg is
    // listed.
    auto* combo = qobject_cast<ui::DbComboBox*>(control(fieldName));
    if (!combo || combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    // setItems replaces the whole list, so the present items are collected and the new name put at
    // the end: KG and ADET plus KUTU become KG, ADET, KUTU. The list is not sorted here; the next
    // fillCodeList for this field reads it from the table again.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    combo->setItems(items << name);
}

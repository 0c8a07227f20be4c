/*
 * Edits the company settings row (i_ayar) and the program options row (prg_ayar) on one tabbed
 * screen. The constructor builds and binds the controls, and the first show fills in defaults,
 * picks the page and remembers the decimal settings. Saving posts both rows, and loading the
 * options into the program's variables closes their table, which is then opened again. Leaving
 * goes through closeSettings, which can refuse; after that it compares the decimals with the
 * remembered ones and reapplies the formats if they differ. A first setup, when the settings are
 * compulsory, hides some controls and saves without asking.
 */
#include "core/forms/i_ayar_U.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/data/table_walk.h"
#include "core/forms/ia_fd2_U.h"
#include "core/forms/ia_sd1_U.h"
#include "core/rule_context.h"
#include "core/settings/auto_code.h"
#include "core/settings/company_settings.h"
#include "core/settings/company_settings_rules.h"
#include "core/settings/option_loader.h"
#include "core/settings/program_options.h"
#include "core/settings/settings_globals.h"
#include "core/startup/globals.h"
#include "db/errors.h"
#include "ui/alt_letters.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/keys.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"
#include "ui/page_focus.h"
#include "ui/pending_value.h"

namespace {

namespace fields = core::company_fields;
namespace option_fields = core::program_option_fields;

const QString kWarning = QStringLiteral("Uyarı");

// Pairs a code block with the text of its check box; the caption is UTF-8 and is decoded where the
// box is made.
struct BlockCaption {
    core::CodeBlock block;
    const char* caption;
};

// Both ends are included: numbers(3, 7) gives "3", "4", "5", "6", "7". A start above the end gives
// an empty list.
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

Ti_ayar_F::Ti_ayar_F(core::TData& data, core::TData2& data2, Hooks hooks, core::InvoiceSettingsPage page,
                     QWidget* parent)
    : ui::Screen(parent), data_(data), data2_(data2), hooks_(std::move(hooks)), page_(page)
{
    setObjectName(QStringLiteral("i_ayar_F"));
    whileShown(core::ruleContext().companySettings);
    // Read once, because closeSettings clears the program's flag; this screen keeps to the mode it
    // started in.
    firstSetup_ = platform::appState().flag(core::isyeri_ayarlari_zorunlu);
    // prg_ayar is opened on show; its controls bind now and follow when it opens.
    build();
    // Lets the settings rules point at the refused field. The tab is changed before the focus is
    // set, since a control on a hidden page cannot take it, and the two currency symbols are
    // unlocked because they are normally read-only.
    core::setSettingsRefusalFocus([this](const QString& f) {
        tabs_->setCurrentIndex(FinancialTab);
        if (f == QLatin1String("KPBSIMGE") || f == QLatin1String(fields::kSmallCurrencySymbol))
            makeWritable(f);
        if (QWidget* w = control(f))
            w->setFocus();
    });
    bindKey(ui::keys::kSave, [this] { Kaydet(); });
    // Commit::No keeps a half-typed value from being written to the field just before the change
    // is thrown away.
    bindKey(
        ui::keys::kCancel, [this] { Iptal_Et(); }, Commit::No);
}

// The registered callback holds this screen's pointer, so it is replaced by an empty one before
// the object goes.
Ti_ayar_F::~Ti_ayar_F()
{
    core::setSettingsRefusalFocus({});
}

// Creates the controls tab by tab. The local helpers bind a control and enter it in controls_ in
// one step, and they use the settings source when no other is given. The member pointers set on
// the way are what the show and close steps work with later.
void Ti_ayar_F::build()
{
    db::DataSource* settings = &data_.source(QStringLiteral("i_ayar_S"));
    db::DataSource* options = &data2_.source(QStringLiteral("prg_ayar_S"));

    // Option fields are entered with the prefix "prg_ayar.", so a column name found in both tables
    // cannot clash. A bare name therefore means a settings field, which is how the control() calls
    // here use it.
    auto check = [&](const char* name, const QString& caption, db::DataSource* source = nullptr) {
        auto* box = new ui::DbCheckBox(caption);
        box->bind(source ? source : settings, QString::fromLatin1(name));
        controls_.insert(source == options ? QStringLiteral("prg_ayar.") + QString::fromLatin1(name)
                                           : QString::fromLatin1(name),
                         box);
        return box;
    };
    auto edit = [&](const char* name, db::DataSource* source = nullptr) {
        auto* e = new ui::DbLineEdit;
        e->bind(source ? source : settings, QString::fromLatin1(name));
        controls_.insert(
            source == options ? QStringLiteral("prg_ayar.") + QString::fromLatin1(name) : QString::fromLatin1(name), e);
        return e;
    };
    // The list holds suggestions only: the box is editable, so another value can be typed.
    auto combo = [&](const char* name, const QStringList& items, db::DataSource* source = nullptr) {
        auto* c = new ui::DbComboBox;
        c->setItems(items);
        c->setEditable(true);
        c->bind(source ? source : settings, QString::fromLatin1(name));
        controls_.insert(
            source == options ? QStringLiteral("prg_ayar.") + QString::fromLatin1(name) : QString::fromLatin1(name), c);
        return c;
    };
    // Makes the controls of one automatic numbering block: a switch and, under it, a group with
    // prefix, suffix, next number, width and the resulting code. The field names come from
    // codeBlockFields, so one routine serves all the blocks.
    auto blocks = [&](QVBoxLayout* page, std::initializer_list<BlockCaption> list) {
        for (const BlockCaption& b : list) {
            const core::CodeBlockFields& f = core::codeBlockFields(b.block);
            ui::DbCheckBox* onOff = check(f.onOff, QString::fromUtf8(b.caption));
            auto* group = new QGroupBox;
            auto* form = new QFormLayout(group);
            form->addRow(QStringLiteral("Başa Ekle :"), edit(f.prefix));
            form->addRow(QStringLiteral("Sona Ekle :"), edit(f.suffix));
            form->addRow(QStringLiteral("Verilmeye Hazır No :"), edit(f.nextNumber));
            form->addRow(QStringLiteral("Basamağa Tamamla :"), combo(f.width, numbers(3, 7)));
            // Shown for information; the user changes it through the other fields of the group.
            auto* code = edit(f.offeredCode);
            code->setReadOnlyControl(true);
            form->addRow(QStringLiteral("Verilecek Kod :"), code);
            // These two blocks take at most five characters in the prefix and five in the next
            // number. The casts rely on edit() having just entered line edits under those names.
            if (b.block == core::CodeBlock::T || b.block == core::CodeBlock::TH) {
                static_cast<QLineEdit*>(control(QString::fromLatin1(f.prefix)))->setMaxLength(5);
                static_cast<QLineEdit*>(control(QString::fromLatin1(f.nextNumber)))->setMaxLength(5);
            }
            blockGroups_.insert(QString::fromLatin1(f.onOff), group);
            // toggled fires only when the state changes, so prepareOnShow sets the first
            // visibility itself.
            connect(onOff, &QCheckBox::toggled, group, &QWidget::setVisible);
            page->addWidget(onOff);
            page->addWidget(group);
        }
    };
    // Tabs get their index from the order of these calls. StockTab, InvoicesTab and FinancialTab
    // are used as indexes elsewhere, so moving a page means changing them too.
    auto page = [&](const QString& title) {
        auto* w = new QWidget;
        auto* layout = new QVBoxLayout(w);
        tabs_->addTab(w, title);
        return layout;
    };

    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("İŞYERİ AYARLARI"), QStringLiteral("Label_baslik"), {.scale = 1.3}));
    tabs_ = new QTabWidget;
    tabs_->setUsesScrollButtons(false); // every tab title whole: the screen is as wide as its tabs
    main->addWidget(tabs_);

    // Stock.
    QVBoxLayout* stock = page(QStringLiteral("&Stok Ayarları"));
    blocks(
        stock,
        {{core::CodeBlock::S, "Stok Kodunu Otomatik Ver"}, {core::CodeBlock::SH, "Stok Hareket Kodunu Otomatik Ver"}});
    auto* stockForm = new QFormLayout;
    stockForm->addRow(QStringLiteral("Standart Kdv Oranı % :"), edit("F_STANDARTKDV"));
    stock->addLayout(stockForm);
    ui::DbCheckBox* decimalQuantities =
        check(fields::kDecimalQuantities, QStringLiteral("Stok Miktarı Hanesi Ondalıklı Olsun"));
    stock->addWidget(decimalQuantities);
    auto* quantityGroup = new QGroupBox(QStringLiteral("Stok Miktarı Küsürat Hassasiyeti ; "));
    auto* quantityForm = new QFormLayout(quantityGroup);
    quantityForm->addRow(QStringLiteral("Miktar-1"), combo(option_fields::kQuantityDecimals, numbers(0, 4), options));
    quantityForm->addRow(QStringLiteral("Miktar-2"), combo(option_fields::kSecondUnitDecimals, numbers(0, 4), options));
    quantityBox_ = quantityGroup;
    stock->addWidget(quantityGroup);
    connect(decimalQuantities, &QCheckBox::toggled, this, [this] { updateQuantityBox(); });
    auto* weighed = new QPushButton(QStringLiteral("Tartılı Ürünleri Barkod Ayarı  >>"));
    connect(weighed, &QPushButton::clicked, this, [this] { openWeighedBarcodes(); });
    stock->addWidget(weighed);
    stock->addStretch();

    // Accounts.
    QVBoxLayout* accounts = page(QStringLiteral("&Cari Ayarları"));
    blocks(
        accounts,
        {{core::CodeBlock::C, "Cari Kodunu Otomatik Ver"}, {core::CodeBlock::CH, "Cari Hareket Kodunu Otomatik Ver"}});
    accounts->addWidget(check(fields::kSeparateDebitCredit,
                              QStringLiteral("Cari Ayrıntılı Hesap Extresinde ve Kasa Raporunda Borç "
                                             "Alacak Alanları Ayrı Görünsün")));
    accounts->addWidget(check(fields::kRepeatedDocumentNumberNotice,
                              QStringLiteral("Cari Hareket Kaydında, aynı evrak numarası başka bir kayıta "
                                             "daha verilirse bilgilendirileyim.")));
    accounts->addStretch();

    // Invoices.
    QVBoxLayout* invoices = page(QStringLiteral("&Fatura Ayarları"));
    blocks(invoices,
           {{core::CodeBlock::F, "Fatura Kodunu Otomatik Ver"},
            {core::CodeBlock::FH, "Fatura Hareket Kodunu Otomatik Ver"}});
    auto* invoiceForm = new QFormLayout;
    invoiceForm->addRow(QStringLiteral("Verilmeye Hazır Fatura No :"), edit("F_VERILECEKNO"));
    invoiceForm->addRow(QStringLiteral("Verilmeye Hazır İrsaliye No :"), edit(fields::kNextWaybillNumber));
    // Made directly and not through edit(), so controls_ keeps the stock tab's box under this
    // field name. Both boxes are bound to the same field and source.
    auto* vat2 = new ui::DbLineEdit; // the same rate shown on the stock tab
    vat2->bind(settings, QStringLiteral("F_STANDARTKDV"));
    invoiceForm->addRow(QStringLiteral("Standart Kdv Oranı % :"), vat2);
    invoices->addLayout(invoiceForm);
    invoices->addWidget(check(fields::kVatWithholding,
                              QStringLiteral("Faturalandırmada; KDV Tevkifat İşlemleri de "
                                             "Gerçekleştirebilmek İstiyorum")));
    invoices->addWidget(
        check(fields::kProfitWithoutVat, QStringLiteral("Kar - Zarar hesaplamasını KDV Hariç olarak gerçekleştir")));
    invoices->addWidget(check(fields::kPurchaseKeepsCardPrice,
                              QStringLiteral("Alış Faturasındaki fiyat, Stok Kart Kaydındaki alış "
                                             "fiyatına otomatik kaydetmesin")));
    auto* invoiceButtons = new QHBoxLayout;
    specialButton_ = new QPushButton(QStringLiteral("Özel Ayarlar >>"));
    connect(specialButton_, &QPushButton::clicked, this, [this] { openSpecialSettings(); });
    defaultsButton_ = new QPushButton(QStringLiteral("Varsayılan Ayarlar >>"));
    // Without the hook the button would have nothing to open, so it is not shown.
    defaultsButton_->setVisible(bool(hooks_.invoiceDefaults));
    connect(defaultsButton_, &QPushButton::clicked, this, [this] {
        if (hooks_.invoiceDefaults)
            hooks_.invoiceDefaults();
    });
    invoiceButtons->addWidget(specialButton_);
    invoiceButtons->addWidget(defaultsButton_);
    invoices->addLayout(invoiceButtons);
    invoices->addStretch();

    // Instalments.
    QVBoxLayout* instalments = page(QStringLiteral("&Taksit Ayarları"));
    blocks(instalments,
           {{core::CodeBlock::T, "Taksit Kodunu Otomatik Ver"},
            {core::CodeBlock::TH, "Taksit Hareket Kodunu Otomatik Ver"}});
    instalments->addWidget(
        check(fields::kSmallInstalmentSheet, QStringLiteral("Taksit Takip Çizelgesini Küçük Kağıda Çıkar")));
    instalments->addStretch();

    // Warehouse: the program options.
    QVBoxLayout* warehouse = page(QStringLiteral(" Depo Ayarları  "));
    auto* captions = new QGroupBox(QStringLiteral("Alış Satış Formlarında da Görüntülenecek Alan İsimleri"));
    auto* captionForm = new QFormLayout(captions);
    // Each caption is labelled with what it names (the caption's own default), not the field name.
    const std::pair<const char*, const char*> captionFields[] = {
        {option_fields::kDepotCaption, "Depo No"},
        {option_fields::kBatchCaption, "Parti No"},
        {option_fields::kColourCaption, "Renk"},
        {option_fields::kColourCodeCaption, "Renk Kodu"},
        {option_fields::kSizeCaption, "Beden No"},
        {option_fields::kSpecialCodeCaption, "Özel Kodu"},
        {option_fields::kSecondQuantityCaption, "2. Birim Miktarı"},
        {option_fields::kSecondUnitCaption, "2. Birim"}};
    for (const auto& [name, caption] : captionFields)
        captionForm->addRow(QString::fromUtf8(caption) + QStringLiteral(" :"), edit(name, options));
    warehouse->addWidget(captions);
    const std::pair<const char*, const char*> switches[] = {
        {option_fields::kProductionKeepsCardPrice, "Üretim Birim Maliyetini, Stok Kartı Alış Fiyatına İşlemesin"},
        {option_fields::kSubcontractInCurrency, "Fason Üretimde, Tutarı Fasoncunun Döviz Hesabına İşle"},
        {option_fields::kKeepEmptyVariants, "Stokta Olmayan Varyant Kayıtları Silinmesin"},
        {option_fields::kWarnVariantShortage,
         "Satış Faturasında, Stok Miktar Alt Grubu kalmayan veya eksi(-)ye düşenleri uyar"},
        {option_fields::kWarnMissingVariants, "Satış Faturasında, Stok Miktar Alt Grubu oluşmamış kayıtlarda uyarsın"},
        {option_fields::kRefuseMissingVariants,
         "Satış Faturasında, Stok Miktar Alt Grubu oluşmamış kayıtlarda satış engellensin"},
        {option_fields::kShowCashShares, "Nakit % ve Vadeli % Alanları Görüntülensin"},
        {option_fields::kGrossQuantityToStock,
         "Faturadan \"Miktarı (Brüt)\" alanına değer girilirse, stok hareketine bu değer işlensin"}};
    for (const auto& [name, caption] : switches)
        warehouse->addWidget(check(name, QString::fromUtf8(caption), options));
    warehouse->addStretch();

    // Financial.
    QVBoxLayout* financial = page(QStringLiteral("F&inansal Ayarlar"));
    auto* currency = new QFormLayout;
    currency->addRow(QStringLiteral("Adı :"), edit("KPBADI"));
    auto* symbolRow = new QHBoxLayout;
    ui::DbLineEdit* symbol = edit("KPBSIMGE");
    // Locked against casual change once a currency is set; makeWritable opens it when the symbol
    // is empty or refused.
    symbol->setReadOnlyControl(true);
    symbolHint_ = new QLabel(QStringLiteral("( Örn: TL )"));
    symbolRow->addWidget(symbol);
    symbolRow->addWidget(symbolHint_);
    currency->addRow(QStringLiteral("Simgesi :"), symbolRow);
    auto* smallRow = new QHBoxLayout;
    ui::DbLineEdit* smallSymbol = edit(fields::kSmallCurrencySymbol);
    smallSymbol->setReadOnlyControl(true);
    smallSymbolHint_ = new QLabel(QStringLiteral("( Örn: kr )"));
    smallRow->addWidget(smallSymbol);
    smallRow->addWidget(smallSymbolHint_);
    currency->addRow(QStringLiteral("Küçük Simgesi :"), smallRow);
    // Goes through combo() to be bound and entered like the others, then is limited to fixed
    // choices because the stored value differs from the text shown.
    ui::DbComboBox* rate = combo("FATURADA_DOVIZ_KURU", {});
    rate->setEditable(false);
    // Stored as "SATIS" / "ALIS"; empty shows both rates on the invoices' rate screens.
    rate->setChoices({{QString(), QString()},
                      {QStringLiteral("Döviz Satış Kurunu Kullan"), QStringLiteral("SATIS")},
                      {QStringLiteral("Döviz Alış  Kurunu Kullan"), QStringLiteral("ALIS")}});
    currency->addRow(QStringLiteral("Faturada Döviz Kuru :"), rate);
    currency->addRow(QStringLiteral("KPB Küsürat Hassasiyeti :"), combo(fields::kOwnDecimals, numbers(0, 4)));
    currency->addRow(QStringLiteral("Döviz Birimi Küsürat Hassasiyeti :"),
                     combo(fields::kForeignDecimals, numbers(0, 4)));
    financial->addLayout(currency);
    auto* spreadsheet = new QGroupBox(QStringLiteral("Excele Gönderimde Küsürat Hassasiyeti ; "));
    auto* spreadsheetForm = new QFormLayout(spreadsheet);
    spreadsheetForm->addRow(QStringLiteral("Küsürat :"),
                            combo(option_fields::kSpreadsheetDecimals, numbers(0, 4), options));
    spreadsheetForm->addRow(
        QStringLiteral("Ayraç :"),
        combo(option_fields::kSpreadsheetSeparator, {QStringLiteral(","), QStringLiteral(".")}, options));
    spreadsheetBox_ = spreadsheet;
    financial->addWidget(spreadsheet);
    financial->addStretch();

    // Appearance.
    QVBoxLayout* appearance = page(QStringLiteral("&Görünüm"));
    ui::DbCheckBox* transparent = check("FOTO/LOGO_TRANSPARENT", QStringLiteral("Transparent Olsun"));
    ui::DbCheckBox* stretched = check("FOTO/LOGO_ORTALA_UZAT", QStringLiteral("Uzatılmış"));
    photoPreview_ = new QLabel;
    photoPreview_->setFixedSize(60, 50);
    photoPreview_->setFrameShape(QFrame::Box);
    appearance->addWidget(transparent);
    appearance->addWidget(stretched);
    appearance->addWidget(photoPreview_);
    // Fills the two member pointers passed by reference and returns the frame for the layout. The
    // picture is a plain child without a layout, so its place comes from updatePreviews.
    auto preview = [&](QFrame*& frame, QLabel*& picture) {
        frame = new QFrame;
        frame->setFixedSize(81, 62);
        frame->setFrameShape(QFrame::Box);
        picture = new QLabel(frame);
        picture->setAutoFillBackground(true);
        picture->setFrameShape(QFrame::Panel);
        return frame;
    };
    appearance->addWidget(new QLabel(QStringLiteral("Program Açılışında Ana Menü Görünümü")));
    ui::DbCheckBox* mainMaximised = check(fields::kMainFormMaximised, QStringLiteral("Ekranı Kaplasın"));
    appearance->addWidget(mainMaximised);
    appearance->addWidget(preview(mainPreviewFrame_, mainPreview_));
    appearance->addWidget(new QLabel(QStringLiteral("Rapor Formları Görünümü")));
    ui::DbCheckBox* reportsMaximised = check(fields::kReportsMaximised, QStringLiteral("Ekranı Kaplasın"));
    appearance->addWidget(reportsMaximised);
    appearance->addWidget(preview(reportPreviewFrame_, reportPreview_));
    appearance->addWidget(check(fields::kReportsOpenEmpty, QStringLiteral("Açılışında İçeriği Boş Gelsin")));
    appearance->addWidget(check(fields::kQuickAccessBar, QStringLiteral("Hızlı Erişim Butonları Olsun")));
    appearance->addWidget(check(fields::kInfoSlipPreview, QStringLiteral("Bilgi Fişine tıklandığında, önce önizle")));
    appearance->addWidget(check(fields::kInfoSlipAutoPrint,
                                QStringLiteral("Satış yapıldığında, Bilgi Fişini varsayılan default "
                                               "yazıcıdan Otomatik Yazdır")));
    appearance->addWidget(check(fields::kPrintWithoutPreview,
                                QStringLiteral("Fatura, Teklif, Sipariş yazdırmak istendiğinde, önizleme "
                                               "yapmadan varsayılan yazıcıdan hemen Yazdır")));
    appearance->addStretch();
    for (ui::DbCheckBox* box : {transparent, stretched, mainMaximised, reportsMaximised})
        connect(box, &QCheckBox::toggled, this, [this] { updatePreviews(); });

    navigator_ = ui::newSaveCancelNavigator();
    // The navigator follows the settings source; the options row is posted and cancelled by this
    // class's own methods.
    ui::bindNavigator(*navigator_, settings);
    ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral(" ÇIKIŞ "));
    ui::assignAltLetters(*tabs_);
    ui::focusFirstFieldOnPageChange(*tabs_);
}

// Showing the screen again must not reset the tab or the remembered values, so the preparation
// runs once.
void Ti_ayar_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (!prepared_) {
        prepared_ = true;
        prepareOnShow();
    }
}

// Sets up the screen from the open settings row. The order matters: defaults are written before
// the code groups and the remembered values are read, the page is chosen before the focus is
// placed, and the first setup's hiding comes last so that nothing above shows those controls
// again.
void Ti_ayar_F::prepareOnShow()
{
    db::Table& s = data_.i_ayar();
    updatePreviews();
    // An existing symbol means the company's currency was set before, so the examples beside the
    // boxes are no longer needed. Otherwise the row is put into edit mode and some appearance
    // settings are switched on.
    if (!s.fieldByName("KPBSIMGE").asString().isEmpty()) {
        symbolHint_->hide();
        smallSymbolHint_->hide();
    } else {
        makeWritable(QStringLiteral("KPBSIMGE"));
        if (!s.isEditing())
            s.edit();
        for (const char* name :
             {fields::kQuickAccessBar, fields::kGuideChecked, fields::kReportsMaximised, fields::kMainFormMaximised})
            s.fieldByName(name).setAsBoolean(true);
    }
    // Checked separately, because a company can have its main symbol while the small one is still
    // empty.
    if (s.fieldByName(fields::kSmallCurrencySymbol).asString().isEmpty())
        makeWritable(QString::fromLatin1(fields::kSmallCurrencySymbol));
    // The row is already being edited here: the same empty symbol led to the edit() above. The
    // defaults stay unsaved until the user saves or closes.
    if (s.fieldByName("KPBSIMGE").asString().isEmpty()) {
        s.fieldByName("KPBADI").setAsString(QStringLiteral("TÜRK LİRASI"));
        s.fieldByName("KPBSIMGE").setAsString(QStringLiteral("TL"));
        s.fieldByName(fields::kSmallCurrencySymbol).setAsString(QStringLiteral("kr"));
    }
    for (const core::CodeBlockFields& f : core::codeBlocks())
        blockGroups_.value(QString::fromLatin1(f.onOff))->setVisible(s.fieldByName(f.onOff).asBoolean());
    tabs_->setCurrentIndex(StockTab);

    // The state closeSettings compares with. Two of the figures come from the loaded program
    // options and not from prg_ayar, so that table need not be open yet.
    remembered_.decimalQuantities = s.fieldByName(fields::kDecimalQuantities).asBoolean();
    remembered_.quantityDecimals = core::programOptions().quantityDecimals;
    remembered_.secondUnitDecimals = core::programOptions().secondUnitDecimals;
    remembered_.ownDecimals = s.fieldByName(fields::kOwnDecimals).value();
    remembered_.foreignDecimals = s.fieldByName(fields::kForeignDecimals).value();

    if (page_ == core::InvoiceSettingsPage::Defaults) {
        tabs_->setCurrentIndex(InvoicesTab);
        // A zero timer lets the show event finish before the next window opens on top. Having this
        // screen as the timer's context drops the call if the screen is destroyed first.
        if (hooks_.invoiceDefaults)
            QTimer::singleShot(0, this, [this] { hooks_.invoiceDefaults(); });
    } else if (page_ == core::InvoiceSettingsPage::Special) {
        tabs_->setCurrentIndex(InvoicesTab);
        QTimer::singleShot(0, this, [this] { openSpecialSettings(); });
    }
    if (s.fieldByName("KPBSIMGE").asString().isEmpty()) {
        tabs_->setCurrentIndex(FinancialTab);
        control(QStringLiteral("KPBSIMGE"))->setFocus();
    } else if (QWidget* first = ui::firstTypingField(tabs_->currentWidget())) {
        // The screen opens in the first box of its page that takes text: what is typed at once
        // goes there.
        first->setFocus();
    }
    // The option controls have been bound since build() and need the open table to show and accept
    // values.
    if (!data2_.prg_ayar().isActive())
        data2_.prg_ayar().open();

    // Hidden along with them is the navigator's Cancel, as the compulsory settings are to be
    // filled in and not dropped.
    if (firstSetup_) {
        // Only the settings tables are open before the first setup is saved.
        specialButton_->hide();
        defaultsButton_->hide();
        navigator_->setButtonVisible(ui::Navigator::Button::Cancel, false);
        spreadsheetBox_->hide();
        quantityBox_->hide();
    } else {
        updateQuantityBox();
    }
}

// Shows the two quantity precision boxes only while decimal quantities are ticked.
void Ti_ayar_F::updateQuantityBox()
{
    // Ticking the box during a first setup would otherwise bring back the group that prepareOnShow
    // has hidden.
    if (firstSetup_)
        return;
    quantityBox_->setVisible(
        static_cast<QCheckBox*>(control(QString::fromLatin1(fields::kDecimalQuantities)))->isChecked());
}

// Redraws the small models of the main and report windows and the photo sample from the check
// boxes, not from the table, so a tick shows before it is saved.
void Ti_ayar_F::updatePreviews()
{
    auto place = [](QFrame* frame, QLabel* picture, bool fills) {
        if (fills)
            picture->setGeometry(frame->rect());
        else
            picture->setGeometry(14, 9, 53, 44);
    };
    auto checked = [this](const char* name) {
        return static_cast<QCheckBox*>(control(QString::fromLatin1(name)))->isChecked();
    };
    place(mainPreviewFrame_, mainPreview_, checked(fields::kMainFormMaximised));
    place(reportPreviewFrame_, reportPreview_, checked(fields::kReportsMaximised));
    photoPreview_->setScaledContents(checked("FOTO/LOGO_ORTALA_UZAT"));
    photoPreview_->setAttribute(Qt::WA_TranslucentBackground, checked("FOTO/LOGO_TRANSPARENT"));
    // The label's own background is painted only when transparency is off; the two settings have
    // to stay opposite.
    photoPreview_->setAutoFillBackground(!checked("FOTO/LOGO_TRANSPARENT"));
}

// Opens a locked line edit and gives it a white background to show that it takes text. An unknown
// name or another kind of control fails the cast and is passed over.
void Ti_ayar_F::makeWritable(const QString& name)
{
    if (auto* e = qobject_cast<ui::DbLineEdit*>(control(name))) {
        e->setReadOnlyControl(false);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::white);
        e->setPalette(p);
    }
}

// The message comes first and the focus is moved after it has been answered, so the user lands in
// the field to correct. A field without a control here still gets the message and the tab.
void Ti_ayar_F::refuse(const QString& name, const QString& message)
{
    ui::messages().warning(kWarning, message);
    tabs_->setCurrentIndex(FinancialTab);
    if (name == QLatin1String("KPBSIMGE") || name == QLatin1String(fields::kSmallCurrencySymbol))
        makeWritable(name);
    if (QWidget* w = control(name))
        w->setFocus();
}

// Posts whichever of the two rows is being edited, the settings first; if they fail, the options
// are not tried. Returns true when nothing failed, also when there was nothing to post.
bool Ti_ayar_F::postBoth(bool loadOptions)
{
    db::Table& s = data_.i_ayar();
    db::Table& o = data2_.prg_ayar();
    try {
        if (s.isEditing())
            s.post();
        // Noted before the post, which ends the editing state.
        const bool optionsEdited = o.isActive() && o.isEditing();
        if (optionsEdited) {
            o.post();
            if (loadOptions)
                core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(data2_);
        }
    } catch (const db::Abort&) {
        // Abort ends the operation quietly, so no second message is shown; other exceptions are
        // reported.
        return false;
    } catch (const std::exception& e) {
        ui::reportError(e);
        return false;
    }
    return true;
}

// Saves and stays open. Loading the options into the program's variables closes prg_ayar, so it is
// opened again for the controls still on screen; whether it was being edited has to be asked
// before postBoth.
void Ti_ayar_F::Kaydet()
{
    const bool optionsEdited = data2_.prg_ayar().isActive() && data2_.prg_ayar().isEditing();
    if (postBoth(true) && optionsEdited && !data2_.prg_ayar().isActive())
        data2_.prg_ayar().open();
}

// Drops the unsaved changes of both rows; cancel is called only on a row being edited.
void Ti_ayar_F::Iptal_Et()
{
    if (data_.i_ayar().isEditing())
        data_.i_ayar().cancel();
    if (data2_.prg_ayar().isActive() && data2_.prg_ayar().isEditing())
        data2_.prg_ayar().cancel();
}

// Decides whether the screen may close and carries out what closing requires. Any false leaves it
// open. The steps run in this order: pending input, required symbols, saving or dropping, the
// currency rules, and then the effects on the rest of the program.
bool Ti_ayar_F::closeSettings()
{
    // A typed value not yet in its field is written first.
    setFocus();
    if (!ui::commitPendingValues())
        return false;
    db::Table& s = data_.i_ayar();
    db::Table& o = data2_.prg_ayar();
    // Asked even when nothing was changed, so the screen cannot be left without a currency symbol.
    // Both symbol boxes are unlocked, as the small one is usually entered together with the main
    // one.
    if (s.fieldByName("KPBSIMGE").asString().isEmpty()) {
        refuse(QStringLiteral("KPBSIMGE"), QStringLiteral("Kendi Para Biriminizin Simgesini Girmelisiniz!"));
        makeWritable(QString::fromLatin1(fields::kSmallCurrencySymbol));
        return false;
    }
    if (s.fieldByName(fields::kSmallCurrencySymbol).asString().isEmpty()) {
        refuse(QString::fromLatin1(fields::kSmallCurrencySymbol),
               QStringLiteral("Kendi Para Biriminizin Küçük Simgesini Girmelisiniz!"));
        return false;
    }
    if (s.isEditing() || (o.isActive() && o.isEditing())) {
        // A first setup is saved without a question. Later on, Yes saves, and any other answer
        // drops the changes and goes on closing.
        if (firstSetup_) {
            if (!postBoth(true))
                return false;
        } else if (ui::messages().question(QStringLiteral("Soru"), ui::Screen::defaultCloseQuestion())
                   == ui::Answer::Yes) {
            if (!postBoth(true))
                return false;
        } else {
            Iptal_Et();
        }
    }
    // The comparison further down reads core::programOptions(), so the open row is copied there
    // first.
    if (o.isActive())
        core::copyOpenProgramOptionsAndClose(o);
    // Runs after the save or cancel, so it judges the values that will remain. A refusal names the
    // field, and refuse() takes the user to it.
    if (const std::optional<core::SettingsRefusal> refusal = core::currencySettingsRefusal(s)) {
        refuse(refusal->field, refusal->message);
        if (!o.isActive())
            o.open(); // the screen stays: its option controls show the table again
        return false;
    }

    // A caller's hook takes the place of the standard routine; the two are not both run.
    const auto apply = [this] {
        if (hooks_.applyDecimalFormats)
            hooks_.applyDecimalFormats();
        else
            core::ondalik_formatlarini_uygula(data_, data2_);
    };
    // Formats are reapplied only on a real difference. With quantity decimals remembered as 2 and
    // now 3, apply() runs; if they were changed and set back to 2, this test finds nothing to do.
    if (s.fieldByName(fields::kDecimalQuantities).asBoolean() != remembered_.decimalQuantities
        || core::programOptions().quantityDecimals != remembered_.quantityDecimals
        || core::programOptions().secondUnitDecimals != remembered_.secondUnitDecimals)
        apply();
    if (s.fieldByName(fields::kOwnDecimals).value() != remembered_.ownDecimals
        || s.fieldByName(fields::kForeignDecimals).value() != remembered_.foreignDecimals)
        apply();
    // Called at each successful close, changed or not, with the present value of the setting.
    if (hooks_.quickBar)
        hooks_.quickBar(s.fieldByName(fields::kQuickAccessBar).asBoolean());
    // Reached only when nothing above refused, so the compulsory setup stays in force until valid
    // settings are in place.
    platform::appState().setFlag(core::isyeri_ayarlari_zorunlu, false);
    core::ruleContext().companySettings = false;
    return true;
}

// Closing is held back here: without the base class's done() the screen remains open for the
// correction.
void Ti_ayar_F::done(int result)
{
    if (!closeSettings())
        return;
    ui::Screen::done(result);
}

// Runs modally over this screen and works on the same TData.
void Ti_ayar_F::openWeighedBarcodes()
{
    Tia_sd1_F screen(data_, this);
    screen.exec();
}

void Ti_ayar_F::openSpecialSettings()
{
    {
        // The inner block destroys the special settings screen before the table is checked. If
        // prg_ayar was closed meanwhile, it is opened again so that this screen's option controls
        // have their row.
        Tia_fd2_F screen(data_, data2_, this);
        screen.exec();
    }
    if (!data2_.prg_ayar().isActive())
        data2_.prg_ayar().open();
}

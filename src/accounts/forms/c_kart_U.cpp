/*
 * Shows and edits one account card on four tabbed pages and starts collections, payments, the
 * balance, the statement, the finder and address labels through hooks. The constructor builds the
 * controls, bound by field name to cari_S, and then connects to that source's signals. From there
 * on row, state and field changes refresh the light, photo, lists and buttons, but only while the
 * screen is visible; the first show does the initial refresh once. newCard_ keeps a new card as
 * the insert left it, so that another insert can tell an untouched card from one with entries.
 * Commands that open other screens are refused while a row is being edited.
 */
#include "accounts/forms/c_kart_U.h"

#include <QAction>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/account_flags.h"
#include "accounts/card_form_rules.h"
#include "accounts/field_names.h"
#include "accounts/forms/form_parts.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "core/company/provinces.h"
#include "core/data/data_modules.h"
#include "core/forms/picture_panel.h"
#include "core/helpers/currency_symbols.h"
#include "core/rights/rights.h"
#include "db/data_source.h"
#include "db/query.h"
#include "db/table.h"
#include "core/helpers/currency_symbols.h"
#include "ui/alt_letters.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_image.h"
#include "ui/db_line_edit.h"
#include "ui/db_memo.h"
#include "ui/db_navigation.h"
#include "ui/db_radio_group.h"
#include "ui/field_binder.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/messages.h"
#include "ui/navigator.h"
#include "ui/page_focus.h"
#include "ui/open_file.h"
#include "ui/pending_value.h"

namespace fields = accounts::fields;

namespace {

using platform::appState;

constexpr core::PictureFields kPhoto{"FOTO_YOLU", "FOTO_TRANSPARENT", "FOTO_ORTALA_UZAT"};

// Reads the names from the database on each call. Rows whose name is NULL or empty are left out,
// so the combo gets no blank line, and a table without names gives an empty list. The ORDER BY
// names the TR_NOCASE collation, so the connection must know it.
QStringList accountGroups()
{
    db::Query q(accounts::companyDatabase(),
                QStringLiteral("SELECT GRUPADI FROM c_grup WHERE GRUPADI IS NOT NULL AND GRUPADI <> '' "
                               "ORDER BY GRUPADI COLLATE TR_NOCASE"));
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.field(0).asString();
    return names;
}

// Any light other than Red and Lime comes out yellow. The radius of 9 px is half of the label's
// fixed 18 px, which makes the square label a circle; the two numbers have to change together.
QString lightStyle(accounts::QualityLight light)
{
    const char* colour = light == accounts::QualityLight::Red ? "red"
        : light == accounts::QualityLight::Lime               ? "lime"
                                                              : "yellow";
    return QStringLiteral("background:%1; border:1px solid gray; border-radius:9px;").arg(QLatin1String(colour));
}

} // namespace

Tc_kart_F::Tc_kart_F(core::TData& data, Hooks hooks, bool newAccountForFinder, QWidget* parent)
    : core::RecordScreen(
        data,
        {.formName = QStringLiteral("c_kart_F"),
         .shownName = accounts::c_kart_F_ekrani,
         .sourceName = QStringLiteral("cari_S"),
         .unsavedText = QStringLiteral("Cari Karttaki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin.")},
        parent),
      hooks_(std::move(hooks))
{
    whileShown(accounts::ruleContext().cardForm);
    newAccountForFinder_ = newAccountForFinder;
    // The receiver is registered only when the screen was opened to create an account for the
    // finder. The key handed to it is kept in accountForFinder_.
    if (newAccountForFinder_)
        forFinder_.emplace(accounts::ruleContext().newAccountForFinder,
                           [this](double key) { accountForFinder_ = key; });
    build();
    // Comes after build() because the connected handlers use the light, the pages, the photo and
    // the bound controls created there.
    followState();
}

Tc_kart_F::~Tc_kart_F() = default;

// Searches the whole tree of children by object name and gives null when no action has that name,
// so the caller has to test the result.
QAction* Tc_kart_F::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

// Makes a control of the wanted type for one field of cari_S. The binder also gets controls_, and
// later code fetches the controls with control() under the same field names, so a field name used
// here must match the one asked for there.
template <typename Control> Control* Tc_kart_F::bound(const char* field)
{
    return ui::FieldBinder(&data_.source(QStringLiteral("cari_S")), controls_).make<Control>(field);
}

// ---- Building ---------------------------------------------------------------------------------

void Tc_kart_F::build()
{
    db::DataSource* source = &data_.source(QStringLiteral("cari_S"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("CARİ KART KAYDI"), QStringLiteral("Label_baslik"), {.scale = 1.3}));
    auto* header = new QHBoxLayout;
    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    for (const char* name : {"TICARIUNVANI", "ADI", "SOYADI"}) {
        auto* label = new ui::DbLabel;
        label->setObjectName(QStringLiteral("DBText_") + QLatin1String(name));
        label->bind(source, QLatin1String(name));
        label->setFont(big);
        // The trade title gets stretch 3 against 1 each for the first name and surname, so it
        // takes about three fifths of the width that the fixed-size light leaves.
        header->addWidget(label, QLatin1String(name) == QLatin1String("TICARIUNVANI") ? 3 : 1);
    }
    light_ = new QLabel;
    light_->setObjectName(QStringLiteral("Shape_kalite"));
    light_->setFixedSize(18, 18);
    light_->setToolTip(QStringLiteral("Performansı"));
    header->addWidget(light_);
    main->addLayout(header);

    auto* middle = new QHBoxLayout;
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(buildGeneralPage(), QStringLiteral("&GENEL BİLGİLER"));
    pages_->addTab(buildEDocumentPage(), QStringLiteral("&E - BİLGİLER"));
    pages_->addTab(buildPrivatePage(), QStringLiteral("Ö&ZEL BİLGİLER"));
    pages_->addTab(buildAccountPage(), QStringLiteral("&HESAP BİLGİLERİ"));
    ui::assignAltLetters(*pages_);
    ui::focusFirstFieldOnPageChange(*pages_);
    middle->addWidget(pages_, 1);
    middle->addLayout(buildToolBar());
    main->addLayout(middle, 1);

    addFooter(main);
    // The navigator's F4 goes through the card's own insert.
    QAction* add = navigator()->action(ui::Navigator::Button::Insert);
    // Drops the navigator's own slots on this action. Left connected, one F4 would run the
    // navigator's insert as well as insertCard(), which itself ends by triggering the navigator,
    // and the check for an untouched card would be bypassed.
    disconnect(add, &QAction::triggered, navigator(), nullptr);
    connect(add, &QAction::triggered, this, [this] { insertCard(); });

    bindKey(QKeySequence(Qt::Key_F9), [this] {
        // The shortcut is separate from the button, so the button's state is tested here; F9 then
        // does nothing whenever updateButtonStates() has disabled the finder.
        if (button(QStringLiteral("ToolButtonCARIBUL"))->isEnabled())
            ui::runReported([this] { findAccount(); });
    });
    resize(1000, 650);
}

QWidget* Tc_kart_F::buildGeneralPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* row = new QHBoxLayout(page);
    auto* form = new QFormLayout;
    auto edit = [this](const char* name) { return bound<ui::DbLineEdit>(name); };
    auto memo = [this](const char* name) {
        auto* m = bound<ui::DbMemo>(name);
        m->setMaximumHeight(60);
        return m;
    };
    form->addRow(QStringLiteral("Cari Kodu"), edit("CARIKODU"));
    form->addRow(QStringLiteral("Adı"), edit("ADI"));
    form->addRow(QStringLiteral("Soyadı"), edit("SOYADI"));
    form->addRow(QStringLiteral("Tic. Ünvanı"), edit("TICARIUNVANI"));
    auto* group = bound<ui::DbComboBox>("GRUBU");
    // Editable, so a group that c_grup does not list can still be typed. The items are not set
    // here but in fillLists(), which runs on the first show and again whenever the row returns to
    // Browse.
    group->setEditable(true);
    form->addRow(QStringLiteral("Cari Grubu"), group);
    auto* phones = new QGridLayout;
    int i = 0;
    for (const auto& [caption, name] : {std::pair{"İş Tel", "ISTEL"}, std::pair{"Ev Tel", "EVTEL"},
                                        std::pair{"Cep Tel", "CEPTEL"}, std::pair{"Fax No", "FAX"}}) {
        // Two pairs of caption and edit share a grid row. For i = 2 ("Cep Tel") this gives row 1
        // with columns 0 and 1, for i = 3 ("Fax No") row 1 with columns 2 and 3.
        phones->addWidget(new QLabel(QString::fromUtf8(caption)), i / 2, (i % 2) * 2);
        phones->addWidget(edit(name), i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    form->addRow(phones);
    form->addRow(QStringLiteral("İş Adresi"), memo("IS_ADRESI"));
    form->addRow(QStringLiteral("Ev Adresi"), memo("EV_ADRESI"));
    auto* tax = new QHBoxLayout;
    tax->addWidget(edit("VERGIDAIRESI"), 2);
    tax->addWidget(new QLabel(QStringLiteral("Vergi No")));
    tax->addWidget(edit("VERGINO"), 1);
    form->addRow(QStringLiteral("Vergi Dairesi"), tax);
    row->addLayout(form, 3);

    auto* right = new QVBoxLayout;
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("Bilg.Kodu : ")));
    auto* key = edit("AUTO_CARINO");
    // This is the key by which findAccount() locates a card, so it is shown for reading only.
    // NoFocus also takes it out of the tab order.
    key->setReadOnlyControl(true);
    key->setFocusPolicy(Qt::NoFocus);
    key->setMaximumWidth(100);
    keyRow->addWidget(key);
    keyRow->addStretch();
    right->addLayout(keyRow);
    auto* panel = new QGroupBox;
    panel->setFixedSize(210, 190);
    auto* panelLayout = new QGridLayout(panel);
    photo_ = new core::PicturePanel(data_, data_.source(QStringLiteral("cari_S")), kPhoto);
    photo_->setPicker(hooks_.pickPicture);
    panelLayout->addWidget(photo_, 0, 0);
    right->addWidget(panel);
    right->addStretch();
    row->addLayout(right, 1);
    return page;
}

QWidget* Tc_kart_F::buildEDocumentPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_ebilgi"));
    auto* row = new QHBoxLayout(page);
    auto edit = [this](const char* name) { return bound<ui::DbLineEdit>(name); };
    auto* address = new QGroupBox(QStringLiteral("E-Fatura Adresi"));
    auto* form = new QFormLayout(address);
    form->addRow(QStringLiteral("Ülke"), edit("E_ULKE"));
    auto* province = bound<ui::DbComboBox>("E_IL");
    province->setEditable(true);
    // The provinces are set once while building, unlike the groups and currencies, which
    // fillLists() reads again.
    province->setItems(core::turkishProvinces());
    form->addRow(QStringLiteral("İl"), province);
    for (const auto& [caption, name] : {std::pair{"İlçe", "E_ILCE"}, std::pair{"Mahalle", "E_MAHALLE"},
                                        std::pair{"Cadde", "E_CADDE"}, std::pair{"Bina Adı", "E_BINAADI"},
                                        std::pair{"Blok Adı", "E_BLOKADI"}, std::pair{"Dış Kapı No", "E_DISKAPINO"},
                                        std::pair{"İç Kapı No", "E_ICKAPINO"}, std::pair{"Posta Kodu", "E_POSTAKODU"}})
        form->addRow(QString::fromUtf8(caption), edit(name));
    row->addWidget(address, 3);

    auto* right = new QVBoxLayout;
    auto* user = bound<ui::DbCheckBox>("E_FATURA_KULLANICISI");
    user->setText(QStringLiteral("E - Fatura Kullanıyor"));
    right->addWidget(user);
    auto* kind = bound<ui::DbRadioGroup>("SAHIS_FIRMA");
    kind->setTitle(QStringLiteral("Kayıt Türü"));
    kind->setItems({QStringLiteral("Şahıs"), QStringLiteral("Şirket"), QStringLiteral("Kurum")});
    kind->setToolTip(QStringLiteral("Şahıs işaretlendiğinde; E-dokumana AD SOYAD alanları da eklenecektir.\r\n\r\n"
                                    "Şirket veya Kurum işaretlendiğinde; E-dokumana AD SOYAD alanları EKLENMEZ."));
    right->addWidget(kind);
    right->addWidget(new QLabel(QStringLiteral("E- Bildirim Mail Adresi")));
    auto* mailRow = new QHBoxLayout;
    mailRow->addWidget(edit("E_EMAIL"), 1);
    auto* info = new QPushButton(QStringLiteral("Bilgilendirme.."));
    info->setObjectName(QStringLiteral("Button_mail_bilgi"));
    info->setAutoDefault(false);
    connect(info, &QPushButton::clicked, this, [] {
        ui::messages().information(
            QStringLiteral("E - Bildirim Maili Hakkında"),
            QStringLiteral(
                "E-Arşiv kesilecekse e-mailini mutlaka giriniz.\r\r\rE-Fatura kesilecekse e-mailini boş "
                "bırakınız  ( GIB de kayıtlı emaile otomatik gönderilir )\r\r* Eğer E-Fatura kullanıcısının GIB "
                "de birden fazla maili varsa hangi maile gönderileceğini bu alana girebilirsiniz.\rE-mail "
                "girerken hata yapmamak için; Mükellef sorgulama yaparak, emaili KOPYALA-YAPIŞTIR yöntemiyle "
                "giriniz.."));
    });
    mailRow->addWidget(info);
    right->addLayout(mailRow);
    auto* queries = new QHBoxLayout;
    // Both buttons call the same hook and differ in the flag they pass: false for "sor", true for
    // "e-bilgi". The constructor stores the hooks before it calls build(), so whether the buttons
    // are enabled is settled here and not revisited in updateButtonStates().
    for (const auto& [name, text, details] :
         {std::tuple{"Button_Sor_efatura_kullancisi_Mi", "sor", false}, std::tuple{"Button_ebilgi", "e-bilgi", true}}) {
        auto* b = new QPushButton(QString::fromUtf8(text));
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setEnabled(bool(hooks_.eInvoiceQuery));
        // The lambda captures this plain copy, because not every compiler accepts capturing a
        // structured binding directly.
        const bool wantDetails = details;
        connect(b, &QPushButton::clicked, this, [this, wantDetails] {
            if (hooks_.eInvoiceQuery)
                ui::runReported([this, wantDetails] { hooks_.eInvoiceQuery(wantDetails); });
        });
        queries->addWidget(b);
    }
    queries->addStretch();
    right->addLayout(queries);
    right->addStretch();
    row->addLayout(right, 2);
    return page;
}

QWidget* Tc_kart_F::buildPrivatePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto* row = new QHBoxLayout(page);
    auto edit = [this](const char* name) { return bound<ui::DbLineEdit>(name); };
    auto date = [this](const char* name) { return bound<ui::DbDateEdit>(name); };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Baba Adı"), edit("BABAADI"));
    form->addRow(QStringLiteral("Doğum Trh."), date("DOGUMTARIHI"));
    form->addRow(QStringLiteral("Doğum Yeri"), edit("DOGUMYERI"));
    form->addRow(QStringLiteral("Mesleği"), edit("MESLEGI"));
    form->addRow(QStringLiteral("TC.Kimlik No"), edit(fields::kIdentityNumber));
    form->addRow(QStringLiteral("E-Mail Adresi"), edit("MAIL"));
    auto* webRow = new QHBoxLayout;
    webRow->addWidget(edit("WEB"), 1);
    auto* web = new QPushButton(QStringLiteral("Aç"));
    web->setObjectName(QStringLiteral("oxGraphicButton1"));
    web->setToolTip(QStringLiteral("Web adresini tarayıcıda aç.."));
    web->setAutoDefault(false);
    web->setFocusPolicy(Qt::NoFocus);
    connect(web, &QPushButton::clicked, this, [this] { ui::runReported([this] { openWebAddress(); }); });
    webRow->addWidget(web);
    form->addRow(QStringLiteral("Web"), webRow);
    form->addRow(QStringLiteral("Özel Kod1"), edit("OZKOD1"));
    form->addRow(QStringLiteral("Özel Kod2"), edit("OZKOD2"));
    form->addRow(QStringLiteral("Kayıt Tarihi"), date("KAYITTARIHI"));
    row->addLayout(form, 1);

    auto* right = new QVBoxLayout;
    auto* performance = bound<ui::DbRadioGroup>(fields::kPerformance);
    performance->setTitle(QStringLiteral("Performansı"));
    performance->setItems({QStringLiteral("Kaliteli"), QStringLiteral("Normal"), QStringLiteral("Sorunlu")});
    // Puts the three choices side by side. The cast holds as long as DbRadioGroup arranges its
    // radios in a QBoxLayout.
    if (auto* items = static_cast<QBoxLayout*>(performance->layout()))
        items->setDirection(QBoxLayout::LeftToRight);
    // The light follows a click at once, before the value reaches the row (once the click's own
    // handling, which starts the edit, is done).
    for (int i = 0; i < 3; ++i)
        connect(performance->item(i), &QRadioButton::clicked, this, [this, performance, i] {
            // A zero timeout runs once control is back in the event loop. Passing the screen as
            // context cancels the call if the screen is destroyed before then. The performance is
            // taken from the clicked radio's text, since the row may still hold the previous one.
            QTimer::singleShot(0, this, [this, performance, i] {
                showIndicator(static_cast<QCheckBox*>(control(QString::fromLatin1(fields::kBlackList)))->isChecked(),
                              performance->item(i)->text());
            });
        });
    right->addWidget(performance);
    auto* blackList = bound<ui::DbCheckBox>(fields::kBlackList);
    blackList->setText(QStringLiteral("Bu Cari Kara Listede"));
    // The tick comes from the signal because the row may not have it yet, while the performance is
    // read from the row. recordChanged later refreshes the light again from the row's values.
    connect(blackList, &QCheckBox::clicked, this,
            [this](bool ticked) { showIndicator(ticked, data_.cari().fieldByName(fields::kPerformance).asString()); });
    right->addWidget(blackList);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(new QLabel(QStringLiteral("Açıklama ve Görüşler")));
    noteRow->addStretch();
    auto* stamp = new QPushButton(QStringLiteral("Ekle =v"));
    stamp->setObjectName(QStringLiteral("oxButton1"));
    stamp->setAutoDefault(false);
    stamp->setFocusPolicy(Qt::NoFocus);
    connect(stamp, &QPushButton::clicked, this, [this] { ui::runReported([this] { stampNote(); }); });
    noteRow->addWidget(stamp);
    right->addLayout(noteRow);
    right->addWidget(bound<ui::DbMemo>("NOT"), 1);
    row->addLayout(right, 1);
    return page;
}

QWidget* Tc_kart_F::buildAccountPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    auto* layout = new QVBoxLayout(page);
    auto edit = [this](const char* name) { return bound<ui::DbLineEdit>(name); };
    auto* currencyRow = new QHBoxLayout;
    currencyRow->addWidget(new QLabel(QStringLiteral("Carinin En Sık Kullandığı Döviz Birimi")));
    auto* currency = bound<ui::DbComboBox>("COK_KULLANDIGI_DVZ_BIRIMI");
    currency->setEditable(true);
    currency->setMaximumWidth(100);
    currencyRow->addWidget(currency);
    currencyRow->addStretch();
    layout->addLayout(currencyRow);

    auto* banks = new QGroupBox(QStringLiteral("Banka Hesap Bilgileri ; "));
    auto* bankGrid = new QGridLayout(banks);
    bankGrid->addWidget(new QLabel(QStringLiteral("Banka Adı 1")), 0, 0);
    bankGrid->addWidget(edit("BANKA1"), 0, 1);
    bankGrid->addWidget(new QLabel(QStringLiteral("/ Hesap No")), 0, 2);
    bankGrid->addWidget(edit(fields::kBankAccountNumber1), 0, 3);
    bankGrid->addWidget(new QLabel(QStringLiteral("Banka Adı 2")), 1, 0);
    bankGrid->addWidget(edit("BANKA2"), 1, 1);
    bankGrid->addWidget(new QLabel(QStringLiteral("/ Hesap No")), 1, 2);
    bankGrid->addWidget(edit(fields::kBankAccountNumber2), 1, 3);
    layout->addWidget(banks);

    auto* invoices = new QGroupBox(QStringLiteral("Fatura İşlemlerinde ;"));
    invoices->setObjectName(QStringLiteral("GroupBox_fatura"));
    auto* invoiceLayout = new QVBoxLayout(invoices);
    auto* discount = bound<ui::DbCheckBox>("FAT_ALTI_ISK_VAR");
    discount->setText(QStringLiteral("Fatura Altı İskontosu Uygula"));
    connect(discount, &QCheckBox::clicked, this, [this] { applyDiscountRates(); });
    invoiceLayout->addWidget(discount);
    // Both rates and their captions sit in one widget, so applyDiscountRates() shows or hides them
    // with a single call.
    discountRates_ = new QWidget;
    discountRates_->setObjectName(QStringLiteral("Panel_iskonto"));
    auto* rates = new QHBoxLayout(discountRates_);
    rates->setContentsMargins(0, 0, 0, 0);
    for (const auto& [caption, name] :
         {std::pair{"Satış Faturasında", "ISKONTO"}, std::pair{"Alış Faturasında", fields::kPurchaseDiscount}}) {
        rates->addWidget(new QLabel(QString::fromUtf8(caption)));
        auto* rate = edit(name);
        rate->setMaximumWidth(80);
        rates->addWidget(rate);
        rates->addWidget(new QLabel(QStringLiteral("%")));
        rates->addSpacing(16);
    }
    rates->addStretch();
    invoiceLayout->addWidget(discountRates_);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(QStringLiteral("Satış Faturası İşlemlerinde Bu Cari İçin Stokların ")));
    auto* level = bound<ui::DbComboBox>(fields::kPriceLevel);
    level->setItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    level->setMaximumWidth(60);
    levelRow->addWidget(level);
    levelRow->addWidget(new QLabel(QStringLiteral(" . Fiyatlarını Kullan")));
    auto* levelInfo = new QPushButton(QStringLiteral("?"));
    levelInfo->setObjectName(QStringLiteral("Button_fiyat_bilgi"));
    levelInfo->setAutoDefault(false);
    levelInfo->setFocusPolicy(Qt::NoFocus);
    levelInfo->setFixedWidth(28);
    connect(levelInfo, &QPushButton::clicked, this, [] {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Stoğun; Cari için belirtilen fiyatlandırması yoksa bir önceki "
                                                  "fiyatlandırma otomatik olarak atanır."));
    });
    levelRow->addWidget(levelInfo);
    levelRow->addStretch();
    invoiceLayout->addLayout(levelRow);
    layout->addWidget(invoices);
    layout->addStretch();
    return page;
}

QLayout* Tc_kart_F::buildToolBar()
{
    auto* bar = new QVBoxLayout;
    // The object names are more than labels: updateButtonStates(), the F9 shortcut and
    // printAddressLabel() look buttons up by them. Renaming one here means renaming it there too.
    auto add = [&](const char* name, const QString& text, const QString& hint, std::function<void()> command) {
        return accounts::addCommandButton(bar, name, text, std::move(command), hint);
    };
    add("ToolButtonTAHSILATYAP", QStringLiteral("&Tahsilat Yap"), QStringLiteral("Tahsilat Yap..  (Alt+T)"),
        [this] { collection(false); });
    add("ToolButtonODEMEYAP", QStringLiteral("&Ödeme Yap"), QStringLiteral("Ödeme Yap..  (Alt+Ö)"),
        [this] { collection(true); });
    add("ToolButtonBAKIYESI", QStringLiteral("&Bakiyesi"), QStringLiteral("Cari Bakiyesi..  (Alt+B)"),
        [this] { openBalanceCard(); });
    add("ToolButtonHesapExtresi", QStringLiteral("Hesap E&xtresi"), QStringLiteral("Hesap Extresi..  (Alt+X)"),
        [this] { openStatement(); });
    add("ToolButtonCARIBUL", QStringLiteral("Cari B&ul"), QStringLiteral("Cari Bul..  (F9)"),
        [this] { findAccount(); });
    add("SpeedButton_ae_yazdir", QStringLiteral("&Adres - Etiket"), QStringLiteral("Adres - Etiket Yazdır..  (Alt+A)"),
        [this] { printAddressLabel(); });
    bar->addStretch();
    add("ToolButtonCIKIS", QStringLiteral(" ÇIKIŞ "), QStringLiteral("Çıkış..  (Esc)"), [this] { reject(); });
    return bar;
}

// ---- Following the record ---------------------------------------------------------------------

void Tc_kart_F::followState()
{
    db::DataSource* source = &data_.source(QStringLiteral("cari_S"));
    connect(source, &db::DataSource::scrolled, this, [this] {
        // Row changes are ignored while the screen is hidden; prepareOnShow() catches up with them
        // on the first show.
        if (!isVisible())
            return;
        applyIndicator();
        applyDiscountRates();
        // On a row in Insert the photo is left to the state handler below, which clears it through
        // showPhoto().
        if (data_.cari().state() != db::DataSetState::Insert)
            showPhoto();
    });
    connect(source, &db::DataSource::stateChanged, this, [this] {
        if (!isVisible())
            return;
        updateButtonStates();
        applyIndicator();
        // Leaving Insert, by saving or by cancelling, forgets the remembered card. Without this
        // rememberNewCard(), which never overwrites a stored card, would keep the old values and
        // the next new card would be compared with the wrong ones.
        if (data_.cari().state() != db::DataSetState::Insert)
            newCard_.reset();
        if (data_.cari().state() == db::DataSetState::Insert) {
            // The insert's defaults are written after the state changed: the card as the insert
            // left it is taken once the insert has returned.
            QTimer::singleShot(0, this, [this] { rememberNewCard(); });
            showPhoto();
            // The page is switched before the focus is set, because the trade title sits on the
            // general page and cannot show a caret while another page is in front.
            pages_->setCurrentIndex(GeneralPage);
            control(QStringLiteral("TICARIUNVANI"))->setFocus();
        } else if (data_.cari().state() == db::DataSetState::Browse) {
            showPhoto();
            // Browse follows a save or a cancel. Reading the lists again here brings in groups and
            // currencies that were added in the meantime.
            fillLists();
        }
    });
    // Only the two fields that decide the light matter here; a signal without a field is ignored.
    connect(source, &db::DataSource::recordChanged, this, [this](db::Field* f) {
        if (isVisible() && f
            && (f->name() == QLatin1String(fields::kPerformance) || f->name() == QLatin1String(fields::kBlackList)))
            applyIndicator();
    });
}

// Opening, the dialog gives its focus field a Tab's focus, which selects the trade title: the
// caret goes to its end instead, so that a stray key does not wipe the title.
void Tc_kart_F::setVisible(bool visible)
{
    core::RecordScreen::setVisible(visible);
    if (!visible)
        return;
    // The base class has to show the screen first, since the focus field is known only afterwards.
    // A DbCurrencyEdit is left out and keeps its selection. With no focus widget, or one that is
    // not a line edit, nothing happens; end(false) moves the caret without selecting.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()); edit && !qobject_cast<ui::DbCurrencyEdit*>(edit)) {
        edit->deselect();
        edit->end(false);
    }
}

void Tc_kart_F::showEvent(QShowEvent* event)
{
    core::RecordScreen::showEvent(event);
    if (prepared_)
        return;
    // Set before the work is done, so preparing is not repeated at a later show even when it fails
    // and the error is reported.
    prepared_ = true;
    ui::runReported([this] { prepareOnShow(); });
}

void Tc_kart_F::prepareOnShow()
{
    pages_->setCurrentIndex(GeneralPage);
    control(QStringLiteral("TICARIUNVANI"))->setFocus();
    updateButtonStates();
    fillLists();
    if (newAccountForFinder_) {
        db::Table& cards = data_.cari();
        // Opening for the finder must end on a new card. An edit in progress is cancelled and its
        // unsaved changes are lost, while a row already in Insert is kept and used as the new
        // card.
        if (cards.state() == db::DataSetState::Edit)
            cards.cancel();
        if (cards.state() != db::DataSetState::Insert)
            cards.insert();
        // insert() has returned, so its defaults are already in the row and can be taken at once.
        // A deferred call from the state handler then finds newCard_ filled and leaves it alone.
        rememberNewCard();
    }
    // Comes after the possible insert, so that a new card starts with a cleared picture instead of
    // the previous account's.
    showPhoto();
    applyDiscountRates();
    showStampsAsSet();
    applyIndicator();
}

// Copies the value of every field in field order. Two snapshots can be compared with == because
// position i stands for the same field in both, which holds as long as the table's fields do not
// change in between.
std::vector<QVariant> Tc_kart_F::cardValues() const
{
    std::vector<QVariant> values;
    const db::Table& cards = data_.cari();
    for (int i = 0; i < cards.fieldCount(); ++i)
        values.push_back(cards.field(i).value());
    return values;
}

void Tc_kart_F::rememberNewCard()
{
    // The first snapshot wins. This is called from the state handler's timer, prepareOnShow() and
    // insertCard(), and a later call must not replace the defaults with what the user has typed
    // since, or a filled card would look untouched.
    if (!newCard_ && data_.cari().isActive() && data_.cari().state() == db::DataSetState::Insert)
        newCard_ = cardValues();
}

void Tc_kart_F::insertCard()
{
    db::Table& cards = data_.cari();
    if (cards.isActive() && cards.state() == db::DataSetState::Insert && newCard_) {
        // Text still waiting in a control is written to the row first. Without this step a name
        // just typed would be missing from the comparison, and the card would be cancelled as if
        // it were empty.
        ui::commitPendingValues();
        if (cardValues() == *newCard_) {
            // Nothing was entered on the new card: it is dropped, not saved.
            cards.cancel();
        }
    }
    // Pressing F4 twice without typing shows the path: the first press inserts and remembers the
    // defaults, the second finds equal values, cancels, inserts again and remembers the new row.
    // If anything was entered, the row is not cancelled here and the navigator gets it as it
    // stands.
    navigator()->trigger(ui::Navigator::Button::Insert);
    rememberNewCard();
}

void Tc_kart_F::fillLists()
{
    // The casts rely on the page builders having made both controls as DbComboBox; a change of
    // type there has to be repeated here.
    static_cast<ui::DbComboBox*>(control(QStringLiteral("GRUBU")))->setItems(accountGroups());
    static_cast<ui::DbComboBox*>(control(QStringLiteral("COK_KULLANDIGI_DVZ_BIRIMI")))
        ->setItems(core::currencySymbols(data_));
}

void Tc_kart_F::updateButtonStates()
{
    if (!ui::isShown(accounts::c_kart_F_ekrani))
        return;
    // A command needs this to be true and its hook to be set; with accounts present but no
    // statement hook, for instance, the statement button stays disabled. The balance button is the
    // exception: it is also enabled without a hook when the balance card is already shown, because
    // openBalanceCard() can go back to it.
    const bool any = accounts::accountsExist(data_);
    auto set = [this](const char* name, bool enabled) { button(QLatin1String(name))->setEnabled(enabled); };
    set("ToolButtonTAHSILATYAP", any && bool(hooks_.movementEntry));
    set("ToolButtonODEMEYAP", any && bool(hooks_.movementEntry));
    set("ToolButtonBAKIYESI", any && (hooks_.balanceCard || ui::isShown(accounts::c_bky_F_ekrani)));
    set("ToolButtonHesapExtresi", any && bool(hooks_.statement));
    set("ToolButtonCARIBUL", any && bool(hooks_.finder));
    set("SpeedButton_ae_yazdir", any && bool(hooks_.addressLabel));
}

void Tc_kart_F::applyIndicator()
{
    db::Table& cards = data_.cari();
    // An empty table still counts while isEditing() holds, so a first card being entered gets its
    // light from its own values. Otherwise an empty or closed table is shown as not blacklisted
    // and without a performance.
    if (cards.isActive() && (!cards.isEmpty() || cards.isEditing()))
        showIndicator(cards.fieldByName(fields::kBlackList).asBoolean(),
                      cards.fieldByName(fields::kPerformance).asString());
    else
        showIndicator(false, QString());
}

void Tc_kart_F::showIndicator(bool blackListed, const QString& performance)
{
    // Values from the row, through applyIndicator(), and fresh clicks that have not reached the
    // row both end here. indicatorOf() decides the colour and also whether the blacklist box is
    // visible, so the two cannot drift apart.
    const accounts::Indicator indicator = accounts::indicatorOf(blackListed, performance);
    light_->setStyleSheet(lightStyle(indicator.light));
    control(QString::fromLatin1(fields::kBlackList))->setVisible(indicator.blackListBoxShown);
}

void Tc_kart_F::applyDiscountRates()
{
    db::Table& cards = data_.cari();
    auto* box = static_cast<ui::DbCheckBox*>(control(QStringLiteral("FAT_ALTI_ISK_VAR")));
    // A click that has not reached the row yet wins over the row's value. If the row holds false
    // and the user ticks the box, the pending value makes this true and the rates appear at once.
    // Without a pending value the row decides, and a closed table hides the rates.
    const bool ticked = box->hasPendingValue() ? box->isChecked()
                                               : cards.isActive() && cards.fieldByName("FAT_ALTI_ISK_VAR").asBoolean();
    discountRates_->setVisible(ticked);
}

// ---- Commands ---------------------------------------------------------------------------------

void Tc_kart_F::collection(bool payment)
{
    // The tests run from left to right and the first that holds ends the command. The hook has to
    // be tested before the call, since calling an empty std::function throws. `payment` is passed
    // on as it came: false from "Tahsilat Yap", true from "Ödeme Yap".
    if (refusedWhileEditing() || accounts::refusedWithoutAccounts(data_) || !hooks_.movementEntry)
        return;
    hooks_.movementEntry(payment);
}

void Tc_kart_F::openBalanceCard()
{
    // The hook is handed over untested because it may be empty here: the button is also enabled
    // when the balance card is merely shown already.
    if (!refusedWhileEditing())
        accounts::openOrGoBack(*this, accounts::c_bky_F_ekrani, hooks_.balanceCard);
}

void Tc_kart_F::openStatement()
{
    if (refusedWhileEditing() || accounts::refusedWithoutAccounts(data_) || !hooks_.statement)
        return;
    hooks_.statement();
}

void Tc_kart_F::findAccount()
{
    if (refusedWhileEditing() || !hooks_.finder)
        return;
    if (hooks_.finder()) {
        // The finder leaves its choice as the current row of cari_2, while this screen follows
        // cari. The key is therefore copied over and cari moved to that account; when the finder
        // returns false the card stays where it was.
        const QVariant chosen = data_.cari_2().fieldByName("AUTO_CARINO").value();
        data_.cari().locate(QStringLiteral("AUTO_CARINO"), {chosen});
    }
    applyIndicator();
}

void Tc_kart_F::printAddressLabel()
{
    if (refusedWhileEditing() || !hooks_.addressLabel)
        return;
    QPushButton* b = button(QStringLiteral("SpeedButton_ae_yazdir"));
    // Disabled while the hook runs, so a second click cannot start another label in the meantime.
    // The catch branch enables the button again before passing the error on; without it a failed
    // print would leave the command disabled.
    b->setEnabled(false);
    try {
        hooks_.addressLabel();
    } catch (...) {
        b->setEnabled(true);
        throw;
    }
    b->setEnabled(true);
}

void Tc_kart_F::stampNote()
{
    db::Table& cards = data_.cari();
    // A field can be written only while the row is being edited, so a row in Browse is put into
    // edit first. The stamp is not saved here: the row stays pending until the user saves or
    // cancels it.
    if (!cards.isEditing())
        cards.edit();
    db::Field& note = cards.fieldByName("NOT");
    note.setAsString(accounts::stampedNote(QDateTime::currentDateTime(), core::loggedInUserName(), note.asString()));
}

void Tc_kart_F::openWebAddress()
{
    // Only an http or https address goes to the browser, through the desktop; never a program or file.
    const QUrl url = accounts::webAddressUrl(data_.cari().fieldByName("WEB").asString());
    // An address that yields no valid URL is passed over without a message.
    if (url.isValid())
        ui::openWithDesktop(url);
}

// ---- The photo ------------------------------------------------------------------------------

void Tc_kart_F::showPhoto()
{
    // A new row shows no picture until one is loaded; the path is only read as a picture.
    if (data_.cari().isActive() && data_.cari().state() == db::DataSetState::Insert)
        photo_->clear();
    else
        photo_->showRow();
}

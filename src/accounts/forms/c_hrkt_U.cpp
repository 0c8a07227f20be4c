/*
 * Builds the account movement form over the sources cari_S and c_hrkt_S and keeps its controls in
 * step with the current record. Clicks and typing go to the record or to the rules in accounts::,
 * and followRecord() answers the record's notices by updating visibility, captions and entry
 * sides. Until prepareOnShow() has filled the lists and started the requested movement, prepared_
 * holds those notices off. The rate, pick, receipt, card and finder commands commit pending typing
 * before they use the record. Other screens are reached through hooks_, where an empty hook means
 * the command is not available.
 */
#include "accounts/forms/c_hrkt_U.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "accounts/account_flags.h"
#include "accounts/field_names.h"
#include "accounts/forms/c_hkur_U.h"
#include "accounts/forms/cek_senet_sorgu_U.h"
#include "accounts/forms/form_parts.h"
#include "accounts/movement_entry.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/forms/currency_card_offer.h"
#include "core/forms/movement_sides.h"
#include "core/helpers/currency_symbols.h"
#include "core/rights/rights.h"
#include "core/startup/welcome.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "core/helpers/currency_symbols.h"
#include "ui/alt_letters.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_grid.h"
#include "ui/field_binder.h"
#include "ui/db_image.h"
#include "ui/db_line_edit.h"
#include "ui/db_radio_group.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/messages.h"
#include "ui/navigator.h"
#include "ui/open_file.h"
#include "ui/pending_value.h"

namespace {

using platform::appState;

const QString kRecordPage = QStringLiteral("          CARİ HAREKET &KAYDI          ");
const QString kCashRecordPage = QStringLiteral("         KASA HAREKET &KAYDI         ");

// Reads the names with a query of its own, so the filter and the position of Data.c_grup are not
// disturbed. Rows with a null or empty ALPHA4 are left out; a name stored twice is listed twice.
QStringList bankNames()
{
    db::Query q(accounts::companyDatabase(),
                QStringLiteral("SELECT ALPHA4 FROM c_grup WHERE ALPHA4 IS NOT NULL AND ALPHA4 <> '' "
                               "ORDER BY ALPHA4 COLLATE TR_NOCASE"));
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.field(0).asString();
    return names;
}

QPushButton* smallButton(const char* name, const QString& text, const QString& hint = {})
{
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    // Enter in a field must not press these buttons, and a click on one must not take the focus.
    // The field being typed in may therefore still hold an uncommitted value, which is why
    // rateButton() and pickButton() commit first.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The request is only stored here and served at the first show. The hooks must be complete at this
// point, because build() decides from them which buttons are enabled.
Tc_hrkt_F::Tc_hrkt_F(core::TData& data, Hooks hooks, QWidget* parent, accounts::MovementRequest request)
    : core::RecordScreen(
        data,
        {.formName = QStringLiteral("c_hrkt_F"),
         .shownName = accounts::c_hrkt_F_ekrani,
         .sourceName = QStringLiteral("c_hrkt_S"),
         .unsavedText = QStringLiteral("Cari Hareketteki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin.")},
        parent),
      hooks_(std::move(hooks)), request_(request)
{
    whileShown(accounts::ruleContext().movementForm);
    build();
    followRecord();
}

Tc_hrkt_F::~Tc_hrkt_F() = default;

// Changes the heading and the first tab only; fields, rules and commands stay those of the account
// movement.
void Tc_hrkt_F::setCashMode()
{
    heading_->setText(QStringLiteral("Kasa Hareket Formu"));
    pages_->setTabText(0, kCashRecordPage);
}

// ---- Building -------------------------------------------------------------------------------------

void Tc_hrkt_F::build()
{
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    heading_ = ui::newHeading(QStringLiteral("CARİ HAREKET FORMU"), QStringLiteral("Label_baslik"));
    heading_->setObjectName(QStringLiteral("RxLabel_baslik"));
    top->addWidget(heading_);
    top->addStretch();
    main->addLayout(top);
    main->addWidget(buildHeader());

    auto* middle = new QHBoxLayout;
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    QWidget* recordPage = buildRecordPage();
    pages_->addTab(recordPage, kRecordPage);
    pages_->addTab(buildGridPage(), QStringLiteral("         &TÜM HAREKETLERİ        "));
    ui::assignAltLetters(*pages_);
    // Made once the record page is complete, as a child of that page but outside its layout, so it
    // can lie over the fields.
    explanation_ = buildExplanationPanel(recordPage);
    middle->addWidget(pages_, 1);
    middle->addLayout(buildToolBar());
    main->addLayout(middle, 1);

    addFooter(main);
    using B = ui::Navigator::Button;
    navigator()->setCaption(B::Insert, QStringLiteral("Yeni Kayıt (F4)"));
    navigator()->setCaption(B::Post, QStringLiteral("Kaydet (F2)"));
    navigator()->setCaption(B::Cancel, QStringLiteral("İptal Et "));
    navigator()->setCaption(B::Delete, QStringLiteral("Kaydı Sil "));

    button(QStringLiteral("SpeedButton_makbuz"))->setEnabled(bool(hooks_.receipt));
    // Only the button is greyed without a finder. F9 below stays bound, so findAccount() tests the
    // hook again.
    button(QStringLiteral("ToolButton_CARIBUL"))->setEnabled(bool(hooks_.finder));
    bindKey(QKeySequence(Qt::Key_F9), [this] { findAccount(); });
    bindKey(QKeySequence(Qt::Key_F10), [this] { openAccountCard(); });
    resize(1000, 640);
}

QWidget* Tc_hrkt_F::buildHeader()
{
    auto* group = new QGroupBox(QStringLiteral("Cari Bilgileri"));
    group->setObjectName(QStringLiteral("GroupBox_cari"));
    auto* line = new QGridLayout(group);
    db::DataSource* accounts = &data_.source(QStringLiteral("cari_S"));
    // Puts the caption in `column` and the value in the next one, over `span` columns. The trade
    // name at column 0 with span 3 thus fills columns 1 to 3, and the account code's caption
    // follows in column 4.
    const auto add = [&](const char* caption, const char* name, int row, int column, int span) {
        line->addWidget(new QLabel(QString::fromUtf8(caption)), row, column);
        auto* value = new ui::DbLabel;
        value->setObjectName(QStringLiteral("DBText_") + QLatin1String(name));
        value->bind(accounts, QLatin1String(name));
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        line->addWidget(value, row, column + 1, 1, span);
    };
    add("Tic. Ünvanı", "TICARIUNVANI", 0, 0, 3);
    add("Cari Kodu", "CARIKODU", 0, 4, 1);
    add("Adı", "ADI", 1, 0, 1);
    add("Soyadı", "SOYADI", 1, 2, 1);
    add("Cari Grubu", "GRUBU", 1, 4, 1);
    // Only the value columns 1, 3 and 5 take up spare width; the captions keep their own size.
    line->setColumnStretch(1, 1);
    line->setColumnStretch(3, 1);
    line->setColumnStretch(5, 1);
    return group;
}

// Lays out the amounts on the left and the codes, dates, kind and bank panel on the right. Other
// methods find these controls by field name, as in control("KPB_TUTAR"), so a name changed here
// must be changed there too.
QWidget* Tc_hrkt_F::buildRecordPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    db::DataSource* movements = &data_.source(QStringLiteral("c_hrkt_S"));
    ui::FieldBinder fields(movements, controls_);
    auto bind = [&](QWidget* w, ui::FieldControl& control, const char* name) {
        fields.bind(w, control, QLatin1String(name));
    };
    auto lineEdit = [&](const char* name) { return fields.make<ui::DbLineEdit>(name); };
    auto amount = [&](const char* name) { return fields.make<ui::DbCurrencyEdit>(name); };
    auto combo = [&](const char* name) { return fields.make<ui::DbComboBox>(name); };
    auto radios = [&](const char* name, const QString& title, const QStringList& items) {
        auto* r = new ui::DbRadioGroup(title);
        r->setItems(items);
        bind(r, *r, name);
        // Turns the group's own layout so that its choices stand side by side; the cast relies on
        // that layout being a box layout.
        if (auto* l = static_cast<QBoxLayout*>(r->layout()))
            l->setDirection(QBoxLayout::LeftToRight);
        return r;
    };

    auto* columns = new QHBoxLayout(page);

    // Left: direction, currency, the two amounts.
    auto* left = new QVBoxLayout;
    auto* direction =
        radios("TUTAR_TUR", QStringLiteral("Tutar Türü"), {QStringLiteral("Borç"), QStringLiteral("Alacak")});
    // idClicked comes from a user's click and not from loading a record, so moving through the
    // records does not write back. The value is committed first because both updates read
    // TUTAR_TUR from the record.
    connect(direction->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this, [this, direction] {
        ui::runReported([this, direction] {
            direction->commitValue();
            updateReceiptCaption();
            applyKindRules();
        });
    });
    left->addWidget(direction);

    foreignBox_ = new ui::DbCheckBox(QStringLiteral("Dövizli İşlem "));
    bind(foreignBox_, *foreignBox_, "DOVIZLI_ISLEM");
    // clicked is used instead of toggled, so that showing another record's tick does not run the
    // command.
    connect(foreignBox_, &QCheckBox::clicked, this, [this] { ui::runReported([this] { foreignBoxClicked(); }); });
    left->addWidget(foreignBox_);

    currencyLine_ = new QWidget;
    currencyLine_->setObjectName(QStringLiteral("Panel_doviz"));
    auto* modes = new QHBoxLayout(currencyLine_);
    modes->setContentsMargins(0, 0, 0, 0);
    auto* entered = radios("ISLEM", QStringLiteral("İşlem"), {QStringLiteral("Kpb"), QStringLiteral("Dvz")});
    // The commit has to come first: updateAmountControls() reads ISLEM from the record to decide
    // which amount is the entered one.
    connect(entered->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this, [this, entered] {
        ui::runReported([this, entered] {
            entered->commitValue();
            updateAmountControls();
            accounts::entryModeClicked(data_);
        });
    });
    auto* held = radios("HESAP", QStringLiteral("Hesap"), {QStringLiteral("Kpb"), QStringLiteral("Dvz")});
    // HESAP is stored the other way round from ISLEM: here Kpb is false and Dvz is true, while in
    // ISLEM true means the own currency amount is entered.
    held->setValues({false, true});
    connect(held->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this,
            [held] { ui::runReported([held] { held->commitValue(); }); });
    modes->addWidget(entered);
    modes->addWidget(held);
    left->addWidget(currencyLine_);

    ownGroup_ = new QGroupBox(QStringLiteral("İşlem Tutarı"));
    ownGroup_->setObjectName(QStringLiteral("GroupBox_kpb"));
    auto* ownLine = new QHBoxLayout(ownGroup_);
    auto* own = amount("KPB_TUTAR");
    // textEdited fires for typing only, not when the control's text is set by the program, so a
    // counter value written by the rules does not start a calculation back. The text is passed
    // along because the field need not hold it yet.
    connect(own, &QLineEdit::textEdited, this,
            [this](const QString& text) { ui::runReported([this, text] { accounts::ownAmountTyped(data_, text); }); });
    ownLine->addWidget(own, 1);
    ownSymbol_ = new QLabel;
    ownSymbol_->setObjectName(QStringLiteral("Label_kpbsimge"));
    ownLine->addWidget(ownSymbol_);
    left->addWidget(ownGroup_);

    foreignGroup_ = new QGroupBox(QStringLiteral("Döviz Karşılığı"));
    foreignGroup_->setObjectName(QStringLiteral("GroupBox_dvz"));
    auto* foreignLine = new QHBoxLayout(foreignGroup_);
    auto* foreign = amount("DOVIZ_TUTAR");
    connect(foreign, &QLineEdit::textEdited, this, [this](const QString& text) {
        ui::runReported([this, text] { accounts::foreignAmountTyped(data_, text); });
    });
    foreignLine->addWidget(foreign, 1);
    symbolCombo_ = combo("DOVIZ_SIMGE");
    symbolCombo_->setMinimumWidth(70);
    // Serves both picking from the list and typing a symbol. The rule gets the amount as it stands
    // in the edit, and loadValue() then shows the symbol the record really holds, whatever the
    // rule made of the choice.
    const auto symbolChosen = [this, foreign] {
        ui::runReported([this, foreign] {
            const QString symbol = symbolCombo_->currentText();
            accounts::currencySymbolChosen(data_, symbol, foreign->text());
            symbolCombo_->loadValue();
        });
    };
    connect(symbolCombo_, &QComboBox::activated, this, symbolChosen);
    // A combo box that cannot be typed in has no line edit, and then only the pick from the list
    // counts.
    if (QLineEdit* typed = symbolCombo_->lineEdit())
        connect(typed, &QLineEdit::textEdited, this, symbolChosen);
    foreignLine->addWidget(symbolCombo_);
    auto* rate = smallButton("BitBtn1", QStringLiteral("Kur"), QStringLiteral("Bu Harekete Ait Döviz Kuru"));
    rate->setMaximumWidth(48);
    connect(rate, &QPushButton::clicked, this, [this] { ui::runReported([this] { rateButton(); }); });
    foreignLine->addWidget(rate);
    left->addWidget(foreignGroup_);
    left->addStretch();
    columns->addLayout(left, 4);

    // Right: codes, dates, kind, document and the bank panel.
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Hrkt.Kodu  "), lineEdit("HRKT_KODU"));
    form->addRow(QStringLiteral("İşlem Kodu  "), lineEdit("CEKSENETNO"));
    form->addRow(QStringLiteral("Özel Kodu  "), lineEdit("OZELKODU"));
    form->addRow(QStringLiteral("Açıklama  "), lineEdit("ACIKLAMA"));
    auto* dates = new QHBoxLayout;
    auto* date = new ui::DbDateEdit;
    bind(date, *date, "ISL_TRH");
    dates->addWidget(date);
    dates->addWidget(new QLabel(QStringLiteral("İşlem Saati  ")));
    auto* time = new ui::DbTimeEdit;
    bind(time, *time, "ISL_SAAT");
    dates->addWidget(time);
    form->addRow(QStringLiteral("İşlem Tarihi  "), dates);
    auto* due = new ui::DbDateEdit;
    bind(due, *due, "VADE_TRH");
    form->addRow(QStringLiteral("Vade Tarihi  "), due);
    auto* kindLine = new QHBoxLayout;
    kindCombo_ = combo("ISL_TUR");
    kindCombo_->setItems(accounts::movementKinds());
    // This signal also comes when the program changes the text, for example while a record is
    // loaded. The pending value tells a user's change apart, and the new kind is passed on because
    // the record still holds the old one.
    connect(kindCombo_, &QComboBox::currentTextChanged, this, [this](const QString& kind) {
        if (prepared_ && kindCombo_->hasPendingValue())
            ui::runReported([this, kind] { applyKindRules(kind); });
    });
    kindLine->addWidget(kindCombo_, 1);
    auto* pick = smallButton("oxButton_cek_senet_sec", QStringLiteral("SEÇ"),
                             QStringLiteral("Verilebilecek Evrakları Görüntüle.."));
    connect(pick, &QPushButton::clicked, this, [this] { ui::runReported([this] { pickButton(); }); });
    kindLine->addWidget(pick);
    form->addRow(QStringLiteral("İşlem Türü  "), kindLine);
    form->addRow(QStringLiteral("Evrak No  "), lineEdit("EVRAKNO"));
    auto* key = lineEdit("AUTO_CHAREKETNO");
    key->setReadOnlyControl(true);
    // The key is for reading only: it takes no typing, and Tab passes over it.
    key->setFocusPolicy(Qt::NoFocus);
    key->setMaximumWidth(110);
    form->addRow(QStringLiteral("Bilg.Kodu  : "), key);
    auto* collectedLine = new QHBoxLayout;
    auto* collected = new ui::DbCheckBox(QStringLiteral("Evrak Tahsil Edilmiştir."));
    bind(collected, *collected, accounts::fields::kCollected);
    collectedLine->addWidget(collected);
    auto* collectedInfo = smallButton("SpeedButton_tahsil_bilgi", QStringLiteral("?"));
    collectedInfo->setFixedWidth(28);
    connect(collectedInfo, &QPushButton::clicked, this, [] {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QStringLiteral("Evrağın Tahsil Edilip-Edilmemesi Carinin Bakiyesini Değiştirmez. Kasayı Etkiler."));
    });
    collectedLine->addWidget(collectedInfo);
    collectedLine->addStretch();
    form->addRow(collectedLine);

    bankPanel_ = new QGroupBox;
    bankPanel_->setObjectName(QStringLiteral("Panel_banka"));
    auto* bank = new QFormLayout(bankPanel_);
    bankCombo_ = combo(accounts::fields::kBankName);
    bank->addRow(QStringLiteral("Banka Adı   "), bankCombo_);
    // A second control on EVRAKNO, inside the bank panel. It is bound directly to the source and
    // has its own object name, so that lookups by the field name keep meaning the first one.
    auto* bankDocument = new ui::DbLineEdit;
    bankDocument->setObjectName(QStringLiteral("EVRAKNO_banka"));
    bankDocument->bind(movements, QStringLiteral("EVRAKNO"));
    bank->addRow(QStringLiteral("Evrak No  "), bankDocument);
    form->addRow(bankPanel_);
    columns->addLayout(form, 5);
    return page;
}

// The panel has a fixed size and place, 640 by 260 at 20,20, and fills its background so that the
// fields underneath do not show through. It starts hidden and appears with the "Bilgilendirme.."
// button.
QFrame* Tc_hrkt_F::buildExplanationPanel(QWidget* page)
{
    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("Panel_bilgilendirme"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    auto* text = new QLabel(
        QStringLiteral("ALACAK: Cariden para veya evrak ALDIĞINIZDA (tahsilat) cari alacaklandırılır; borcu azalır.\n"
                       "BORÇ: Cariye para veya evrak VERDİĞİNİZDE (ödeme) cari borçlandırılır; alacağı azalır.\n\n"
                       "Hareketin türünü seçmek için aşağıdaki alanlardan birine tıklayınız."));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* choices = new QHBoxLayout;
    auto* credit = new QPushButton(QStringLiteral("ALACAK\n(Tahsilat - Cariden Alınan)"));
    credit->setObjectName(QStringLiteral("Image_alacak"));
    auto* debit = new QPushButton(QStringLiteral("BORÇ\n(Ödeme - Cariye Verilen)"));
    debit->setObjectName(QStringLiteral("Image_borc"));
    for (QPushButton* b : {credit, debit}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(70);
        choices->addWidget(b);
    }
    // The argument is the value for TUTAR_TUR: false for credit here, true for debit on the next
    // line.
    connect(credit, &QPushButton::clicked, this, [this] { ui::runReported([this] { setDirectionFromPanel(false); }); });
    connect(debit, &QPushButton::clicked, this, [this] { ui::runReported([this] { setDirectionFromPanel(true); }); });
    layout->addLayout(choices);
    auto* lower = new QHBoxLayout;
    auto* video = new QPushButton(QStringLiteral("Kısa Bir Video"));
    video->setObjectName(QStringLiteral("Button_video"));
    video->setAutoDefault(false);
    connect(video, &QPushButton::clicked, this, [this] { ui::runReported([this] { openHelpVideo(); }); });
    auto* close = new QPushButton(QStringLiteral("Kapat  ( X )"));
    close->setObjectName(QStringLiteral("Button_bilgilendirme_kapat"));
    close->setAutoDefault(false);
    // Closing only hides the panel; the direction in the record stays as it was.
    connect(close, &QPushButton::clicked, panel, &QWidget::hide);
    lower->addWidget(video);
    lower->addStretch();
    lower->addWidget(close);
    layout->addLayout(lower);
    panel->resize(640, 260);
    panel->move(20, 20);
    panel->hide();
    return panel;
}

// The grid works on the same source as the record page, so choosing a row here changes the record
// shown there, and edits in either place raise the same notices.
QWidget* Tc_hrkt_F::buildGridPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* layout = new QVBoxLayout(page);
    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("c_hrkt_S")));
    grid_->setEditable(true);
    layout->addWidget(grid_);
    return page;
}

QLayout* Tc_hrkt_F::buildToolBar()
{
    auto* bar = new QVBoxLayout;
    // The name becomes the key for button(), which the receipt and finder code uses later;
    // renaming a button here means changing those calls as well.
    auto add = [&](const char* name, const QString& text, const QString& hint, std::function<void()> command) {
        return accounts::addCommandButton(bar, name, text, std::move(command), hint);
    };
    add("ToolButton_KARTINIAC", QStringLiteral("&Cari Kartını Aç"), QStringLiteral("Cari Kartını Aç..  (F10)"),
        [this] { openAccountCard(); });
    add("ToolButton_BAKIYESI", QStringLiteral("Cari &Bakiyesi"), QStringLiteral("Cari Bakiyesi..  (Alt+B)"),
        [this] { openBalanceCard(); });
    add("ToolButton_CARIBUL", QStringLiteral("Cari B&ul"), QStringLiteral("Cari Bul..  (F9)"),
        [this] { findAccount(); });
    add("ToolButton_BILGI", QStringLiteral("Bilgi"), QStringLiteral("Dövizli İşlemler Hakkında.."), [] {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QStringLiteral(
                "Dövizli İşlemler Programda Şu Şekilde Hesaplanır;\r\rEğer işlem tutarını kendi para "
                "biriminiz(Kpb) cinsinden girerseniz;\rdöviz karşılığı, dövizin satış kuru üzerinden "
                "hesaplanır.\r\rEğer işlem tutarını döviz cinsinden girerseniz; \rkendi para biriminizin(Kpb) "
                "karşılığı,dövizin  alış kuru üzerinden hesaplanır.\r"));
    });
    // Starts with the debit caption, the same one updateReceiptCaption() uses while the table is
    // closed.
    add("SpeedButton_makbuz", accounts::receiptCaption(true), QStringLiteral("Makbuz / Tediye Yazdır..  (Alt+Y)"),
        [this] { printReceipt(); });
    add("Button_bilgilendirme", QStringLiteral("Bilgilendirme.."), QStringLiteral("Borç - Alacak Nedir?"), [this] {
        explanation_->raise();
        explanation_->show();
    });
    bar->addStretch();
    add("ToolButton_CIKIS", QStringLiteral(" ÇIKIŞ "), QStringLiteral("Çıkış..  (Esc)"), [this] { reject(); });
    return bar;
}

// ---- Following the record -------------------------------------------------------------------------

void Tc_hrkt_F::followRecord()
{
    db::DataSource* source = &data_.source(QStringLiteral("c_hrkt_S"));
    const auto follow = [this] {
        // Notices that arrive before the first show is prepared, or while the form is hidden, are
        // skipped; prepareOnShow() runs the same updates itself at the end of its work.
        if (prepared_ && isVisible())
            ui::runReported([this] { reapply(); });
    };
    connect(source, &db::DataSource::scrolled, this, follow);
    connect(source, &db::DataSource::stateChanged, this, follow);
    connect(source, &db::DataSource::recordChanged, this, [this](db::Field* f) {
        // A notice that names no field is ignored here; a move to another record or a change of
        // state is handled by the two connections above.
        if (!prepared_ || !isVisible() || !f)
            return;
        const QString name = f->name();
        // The direction decides both the receipt caption and the buttons beside the kind, whereas
        // a change of the kind touches only the latter.
        if (name == QLatin1String("TUTAR_TUR")) {
            updateReceiptCaption();
            applyKindRules();
        } else if (name == QLatin1String("ISL_TUR")) {
            applyKindRules();
        } else if (name == QLatin1String("DOVIZLI_ISLEM")) {
            updateCurrencyControls();
        } else if (name == QLatin1String("ISLEM")) {
            updateAmountControls();
        } else if (name == QLatin1String(accounts::fields::kBankName)) {
            // A bank name the rules add to the bank list (after this notice) is offered from now on.
            QTimer::singleShot(0, this, [this] {
                // The form is the timer's context object, so a refill still waiting when the form
                // is destroyed does not run.
                ui::runReported([this] {
                    // The flag is held only while the items are replaced, as in fillLists(), and
                    // the guard gives it back when the block ends.
                    const platform::FlagGuard quiet(accounts::karsilik_hesabini_durdur);
                    bankCombo_->setItems(bankNames());
                });
            });
        }
    });
}

// Brings everything that depends on the record up to date. Each step reads the record afresh and
// has an answer for a closed table, so the order does not matter and extra calls do no harm beyond
// the work.
void Tc_hrkt_F::reapply()
{
    updateCurrencyControls();
    updateAmountControls();
    updateReceiptCaption();
    applyKindRules();
}

void Tc_hrkt_F::showEvent(QShowEvent* event)
{
    core::RecordScreen::showEvent(event);
    if (prepared_)
        return;
    ui::runReported([this] { prepareOnShow(); });
    // Set here as well for a preparation that ended early: it is not run a second time at the next
    // show.
    prepared_ = true;
}

void Tc_hrkt_F::prepareOnShow()
{
    // Lets the instalment hint in applyKindRules() appear once more for this opening of the form.
    appState().setFlag(accounts::taksit_bilgisi_gosterildi, false);
    pages_->setCurrentIndex(0);
    // The lists come before the movement is started, so that a currency or bank set on the new
    // record finds its entry in the combo boxes.
    fillLists();
    ownSymbol_->setText(accounts::ownCurrencySymbol());
    updateCurrencyControls();
    updateAmountControls();
    // The opener's request is served at this first showing only.
    accounts::startRequestedMovement(data_, std::exchange(request_, accounts::MovementRequest::None));
    // Repeated because starting a movement can change the record, and the notices it raised were
    // skipped while prepared_ was still false.
    updateCurrencyControls();
    updateAmountControls();
    updateReceiptCaption();
    // From here on the record's notices are followed, including those that arrive while the hint
    // of applyKindRules() is waiting for an answer.
    prepared_ = true;
    applyKindRules();
    showStampsAsSet();
    QWidget* own = control(QStringLiteral("KPB_TUTAR"));
    // A disabled control cannot take the focus. When the own amount is the computed side, the work
    // starts at the direction instead.
    if (own->isEnabled())
        own->setFocus();
    else
        control(QStringLiteral("TUTAR_TUR"))->setFocus();
}

// Called at the first show and again after the currency card was offered, since new symbols must
// reach both the combo box and the grid's pick list.
void Tc_hrkt_F::fillLists()
{
    // Declared outside the block because the grid columns further down use the same symbols, after
    // the guard has already released the flag.
    QStringList symbols;
    {
        const platform::FlagGuard quiet(accounts::karsilik_hesabini_durdur);
        bankCombo_->setItems(bankNames());
        symbols = core::currencySymbols(data_);
        symbolCombo_->setItems(symbols);
    }
    auto column = [](const char* name, const QString& title, int width, QStringList pick = {}) {
        ui::GridColumn c{QLatin1String(name), title, width};
        c.pickList = std::move(pick);
        return c;
    };
    grid_->setColumns(
        {column("ISL_TRH", QStringLiteral("İşlem Tarihi"), 80), column("ISL_SAAT", QStringLiteral("İşlem Saati"), 70),
         column("ISLEM", QStringLiteral("İşlem"), 50, {QStringLiteral("Kpb"), QStringLiteral("Dvz")}),
         column("KPB_TUTAR", QStringLiteral("Kpb Tutarı"), 90),
         column("DOVIZ_TUTAR", QStringLiteral("Döviz Tutarı"), 90),
         column("DOVIZ_SIMGE", QStringLiteral("Dvz.Simgesi"), 75, symbols),
         column("TUTAR_TUR", QStringLiteral("Tutar Türü"), 70), column("HESAP", QStringLiteral("Hesap"), 50),
         column("ISL_TUR", QStringLiteral("İşlem Türü"), 80, accounts::movementKinds()),
         column("VADE_TRH", QStringLiteral("Vade Tarihi"), 80), column("HRKT_KODU", QStringLiteral("Hrkt.Kodu"), 90),
         column("OZELKODU", QStringLiteral("Özel Kodu"), 90), column("EVRAKNO", QStringLiteral("Evrak No"), 90),
         column("ACIKLAMA", QStringLiteral("Açıklama"), 160),
         column("AUTO_CHAREKETNO", QStringLiteral("Bilg.Kodu"), 70)});
    // Protects the last column, the record key. With the 15 columns above that is index 14, so
    // AUTO_CHAREKETNO has to stay at the end of the list.
    grid_->setColumnReadOnly(int(grid_->columns().size()) - 1, true);
}

// ---- Currency controls, amounts, receipt caption and kinds ----------------------------------------

void Tc_hrkt_F::updateCurrencyControls()
{
    foreignBox_->show();
    const db::Table& t = data_.c_hrkt();
    // A tick not yet written to the record goes before the stored value: with DOVIZLI_ISLEM still
    // false and the box just ticked, the currency line and the foreign amount are already shown. A
    // closed table counts as not foreign.
    const bool foreign = foreignBox_->hasPendingValue() ? foreignBox_->isChecked()
                                                        : t.isActive() && t.fieldByName("DOVIZLI_ISLEM").asBoolean();
    currencyLine_->setVisible(foreign);
    foreignGroup_->setVisible(foreign);
}

void Tc_hrkt_F::updateAmountControls()
{
    const db::Table& t = data_.c_hrkt();
    // True when the own currency amount is the one the user enters. A closed table and an ISLEM
    // never filled in both count as own currency.
    const bool ownEntered = !t.isActive() || t.fieldByName("ISLEM").isNull() || t.fieldByName("ISLEM").asBoolean();
    // The titles change places with the side. With ISLEM true the own amount is "İşlem Tutarı" and
    // the foreign one "Döviz Karşılığı"; with false the own amount becomes "Kpb Karşılığı" and the
    // foreign one "İşlem Tutarı".
    ownGroup_->setTitle(ownEntered ? QStringLiteral("İşlem Tutarı") : QStringLiteral("Kpb Karşılığı"));
    foreignGroup_->setTitle(ownEntered ? QStringLiteral("Döviz Karşılığı") : QStringLiteral("İşlem Tutarı"));
    core::setSideEntered({control(QStringLiteral("KPB_TUTAR"))}, ownEntered);
    // The symbol goes with the foreign amount, as it does in the grid below, so that page and grid
    // agree on which side is entered.
    core::setSideEntered({control(QStringLiteral("DOVIZ_TUTAR")), symbolCombo_}, !ownEntered);
    core::setGridSides(*grid_, ownEntered, QStringLiteral("KPB_TUTAR"),
                       {QStringLiteral("DOVIZ_TUTAR"), QStringLiteral("DOVIZ_SIMGE")});
}

void Tc_hrkt_F::updateReceiptCaption()
{
    const db::Table& t = data_.c_hrkt();
    // Without an open table the caption is the debit one.
    const bool debit = !t.isActive() || t.fieldByName("TUTAR_TUR").asBoolean();
    button(QStringLiteral("SpeedButton_makbuz"))->setText(accounts::receiptCaption(debit));
}

void Tc_hrkt_F::applyKindRules(const QString& kind)
{
    db::Table& t = data_.c_hrkt();
    // An empty table still counts while a record is being edited, which covers the first movement
    // of an account before it is saved.
    const bool active = t.isActive() && (!t.isEmpty() || t.isEditing());
    // A null kind means "take it from the record". An empty kind that is not null is used as it
    // stands: the user has just cleared the combo box, and the record still holds the former kind.
    const QString shownKind = !kind.isNull() ? kind : active ? t.fieldByName("ISL_TUR").asString() : QString();
    const bool debit = active && t.fieldByName("TUTAR_TUR").asBoolean();
    const accounts::KindButtons buttons = accounts::kindButtons(debit, shownKind);
    QPushButton* pick = button(QStringLiteral("oxButton_cek_senet_sec"));
    pick->setText(buttons.instalment ? QStringLiteral("TAKSİT") : QStringLiteral("SEÇ"));
    pick->setVisible(buttons.pickShown);
    // As "SEÇ" the button is always enabled; as "TAKSİT" it needs the instalment hook and is
    // greyed without it.
    pick->setEnabled(!buttons.instalment || bool(hooks_.instalmentSale));
    if (buttons.instalment) {
        // The hint comes only if a record is being edited when an instalment kind first turns up;
        // after that the flag keeps it away until the form is opened anew.
        if (!appState().flag(accounts::taksit_bilgisi_gosterildi) && t.isEditing())
            ui::messages().information(QStringLiteral("BİLGİ"),
                                       QStringLiteral("Taksitlendirme ve Taksit Ödeme İşlemlerini yandaki \"TAKSİT\" "
                                                      "butonu aracılığıyla yapabilirsiniz.."));
        appState().setFlag(accounts::taksit_bilgisi_gosterildi, true);
    }
    bankPanel_->setVisible(buttons.bankPanel);
}

// ---- Commands -------------------------------------------------------------------------------------

void Tc_hrkt_F::foreignBoxClicked()
{
    // The tick must be in the record before the next lines, which decide from the field and not
    // from the box.
    foreignBox_->commitValue();
    db::Table& t = data_.c_hrkt();
    const bool ticked = t.isActive() && t.fieldByName("DOVIZLI_ISLEM").asBoolean();
    updateCurrencyControls();
    // Without a single currency the foreign side could not be filled in, so the currency card is
    // offered. If it was accepted, the lists are read again to include what was added there.
    if (ticked && data_.dvz_brm().isEmpty()) {
        if (core::offerCurrencyCard(hooks_.currencyCard))
            fillLists();
    }
    // Taking the tick away changes the record through the rules, so it is done only while the
    // record is being edited. The entry side may change with it, hence the update after it.
    if (!ticked && t.isEditing()) {
        accounts::foreignDealingUnticked(data_);
        updateAmountControls();
    }
}

void Tc_hrkt_F::rateButton()
{
    ui::commitPendingValues();
    // The rate window counts on a known currency, a date and a time. If one is missing, the
    // refusal is shown with the controls at hand where it can be put right, and the window does
    // not open.
    if (const std::optional<accounts::RateRefusal> refusal = accounts::rateWindowRefusal(data_.c_hrkt())) {
        core::showRateRefusal(*refusal, pages_, symbolCombo_, control(QStringLiteral("ISL_TRH")),
                              control(QStringLiteral("ISL_SAAT")));
        return;
    }
    // Runs modally over the current movement and is gone when the method returns; its callbacks
    // refer to data_, which lives longer.
    Tc_hkur_F rates(data_, hooks_.currencyCard, this);
    rates.exec();
}

// One button with two jobs, told apart by the same kindButtons() rule that sets its caption:
// "TAKSİT" leaves this form for the instalment sale, "SEÇ" opens the document picker.
void Tc_hrkt_F::pickButton()
{
    ui::commitPendingValues();
    db::Table& t = data_.c_hrkt();
    const QString kind = t.fieldByName("ISL_TUR").asString();
    if (accounts::kindButtons(t.fieldByName("TUTAR_TUR").asBoolean(), kind).instalment) {
        if (!hooks_.instalmentSale)
            return;
        // Read before the cancel, which can take away a new record and its account number with it.
        // The value stays in instalmentAccount_ after the form has closed.
        instalmentAccount_ = t.fieldByName("CARINO").asFloat();
        // The movement begun here is dropped, not saved, and this happens before reject(), so the
        // form does not close over an open edit.
        if (t.isEditing())
            t.cancel();
        reject();
        return;
    }
    const QString word = accounts::documentWord(kind);
    // Kinds without a document, such as those for which documentWord() gives nothing, have nothing
    // to pick from.
    if (word.isEmpty())
        return;
    Tcek_senet_sorgu_F picker(data_, word, this);
    picker.exec();
}

// Shortcuts such as F9 and F10 do not move the focus, so the typing would not be ended by itself.
// Committing it first lets the base class see the record as edited and refuse.
bool Tc_hrkt_F::refusedWhileEditing()
{
    // A value still being typed counts.
    ui::commitPendingValues();
    return core::RecordScreen::refusedWhileEditing();
}

// Returns true when the user lacks the right, after having told them; the caller just stops. The
// card commands ask this first, so in that case no typing is committed and no second message
// follows.
bool Tc_hrkt_F::refusedWithoutCardRight()
{
    if (core::hasRight(QStringLiteral("C_G")))
        return false;
    ui::messages().warning(QStringLiteral("YETKİNİZ YOK!"),
                           QStringLiteral("Cari Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
    return true;
}

void Tc_hrkt_F::printReceipt()
{
    // The order matters: the first test also commits pending typing, and the emptiness of the
    // table is asked only after that.
    if (refusedWhileEditing() || !hooks_.receipt || data_.c_hrkt().isEmpty())
        return;
    QPushButton* b = button(QStringLiteral("SpeedButton_makbuz"));
    // Keeps a second click from starting another receipt while the first is still being made.
    b->setEnabled(false);
    // Enabled again however the print ends.
    struct Enable {
        // Works through its destructor, so the button comes back after a normal return and after
        // an exception alike.
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{b};
    // Tells the receipt which of its two forms is wanted: true for a debit, false for a credit.
    hooks_.receipt(data_.c_hrkt().fieldByName("TUTAR_TUR").asBoolean());
}

void Tc_hrkt_F::openAccountCard()
{
    if (refusedWithoutCardRight() || refusedWhileEditing())
        return;
    // The controls are brought up to date only if the call reports true; otherwise this form goes
    // on as it was.
    if (accounts::openOrGoBack(*this, accounts::c_kart_F_ekrani, hooks_.accountCard))
        reapply();
}

void Tc_hrkt_F::openBalanceCard()
{
    if (refusedWithoutCardRight() || refusedWhileEditing())
        return;
    // Takes the same path as the account card, with the name and the hook of the balance screen.
    if (accounts::openOrGoBack(*this, accounts::c_bky_F_ekrani, hooks_.balanceCard))
        reapply();
}

void Tc_hrkt_F::findAccount()
{
    if (refusedWhileEditing() || !hooks_.finder)
        return;
    // The finder leaves its choice as the current row of cari_2, a table apart from cari. The key
    // is carried over to move cari to the same account; a finder left without a choice moves
    // nothing.
    if (hooks_.finder())
        data_.cari().locate(QStringLiteral("AUTO_CARINO"), {data_.cari_2().fieldByName("AUTO_CARINO").value()});
    reapply();
}

// Writes the direction chosen in the explanation panel. Caption and kind buttons need no call
// here, because setting TUTAR_TUR raises the notice that followRecord() answers.
void Tc_hrkt_F::setDirectionFromPanel(bool debit)
{
    explanation_->hide();
    db::Table& t = data_.c_hrkt();
    if (!t.isActive())
        return;
    // A record that is only being viewed is put into edit state first, so that the field can be
    // set. The change is not saved here: the user still has to post it or cancel it.
    if (!t.isEditing())
        t.edit();
    t.fieldByName("TUTAR_TUR").setAsBoolean(debit);
}

void Tc_hrkt_F::openHelpVideo()
{
    ui::openWithDesktop(QUrl(core::trainingVideoAddress()));
}

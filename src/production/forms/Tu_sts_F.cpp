/*
 * Runs the production entry screen: header, part rows, totals and navigator stand on the sources
 * uretim_S and u_hrkt_S, and buttons and keys act on the production shown there. Saved productions
 * are shown from uretim and u_hrkt; startEditing() or openForRow() has editor_ open one, after
 * which commands write to the buffers u_tmp and uh_tmp until editor_.finish() ends the edit.
 * Showing the screen sets global flags, a filter and the rule context, and hiding it takes them
 * back, so the two must stay paired. The view methods derive the visible labour, currency and
 * partial-production controls from the current header, so they are run again when it changes.
 */
#include "production/forms/Tu_sts_F.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "core/data/data_modules.h"
#include "core/helpers/currency_symbols.h"
#include "core/rights/rights.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "core/startup/globals.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "core/helpers/empty_new_document.h"
#include "core/settings/company_settings.h"
#include "core/settings/invoice_side_defaults.h"
#include "core/settings/program_options.h"
#include "db/query.h"
#include "db/table.h"
#include "documents/forms/barcode_panel.h"
#include "documents/forms/command_column.h"
#include "documents/forms/document_navigator.h"
#include "invoices/line_clipboard.h"
#include "production/arithmetic.h"
#include "production/field_names.h"
#include "production/rule_context.h"
#include "production/bill_fill.h"
#include "production/engine.h"
#include "production/fields.h"
#include "production/forms/Tu_kur_F.h"
#include "production/forms/production_prints.h"
#include "production/forms/production_sheet.h"
#include "platform/scoped_value.h"
#include "platform/sheet.h"
#include "platform/xlsx_writer.h"
#include "production/production_document.h"
#include "production/production_flags.h"
#include "report/output.h"
#include "stock/forms/variant_pick_lists.h"
#include "stock/stock_state.h"
#include "stock/variant_names.h"
#include "ui/command_button.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_grid.h"
#include "ui/db_line_edit.h"
#include "ui/db_memo.h"
#include "ui/errors.h"
#include "ui/field_binder.h"
#include "ui/heading.h"
#include "ui/messages.h"
#include "ui/navigator.h"
#include "ui/slide_band.h"
#include "ui/sheet_export.h"

namespace production {

namespace {

using platform::appState;

const QString kRefused = QStringLiteral("YETKİNİZ YOK!");
const QString kTitle = QStringLiteral("ÜRETİM KAYIT FORMU");

// Tells fillLists() which depots belong in the scrap list. "F-1" and "FR-2" match by prefix, "Fire
// Depo" by its first four letters. The comparison is exact, so of the word itself only the three
// spellings below count.
bool isScrapDepot(const QString& name)
{
    return name.startsWith(QStringLiteral("F-")) || name.startsWith(QStringLiteral("FR-"))
        || name.left(4) == QStringLiteral("FİRE") || name.left(4) == QStringLiteral("Fire")
        || name.left(4) == QStringLiteral("fire");
}

} // namespace

// Tells labourTyped() whether the text is ready to be written. "12," gives no value because digits
// may follow, while "12,5" goes to the parser. Empty text gives no value either, and that test has
// to come first because back() needs at least one character.
std::optional<double> typedLabourPrice(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A separator or sign still waiting for its digits.
    const QChar last = t.back();
    if (last == QLatin1Char(',') || last == QLatin1Char('.') || last == QLatin1Char('-') || last == QLatin1Char('+'))
        return std::nullopt;
    return db::format::parseNumber(t);
}

// The opening request is only stored here; prepareOnShow() acts on it and uses it up at the first
// showing, once the tables are open.
Tu_sts_F::Tu_sts_F(core::TData& data, Hooks hooks, Opening opening, QWidget* parent)
    : documents::DocumentScreen(parent), opening_(opening), data_(data), editor_(data, productionDocument()),
      hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("u_sts_F"));
    setShownName(uretim_formu_ekrani);
    // The close questions: the production in the buffers, then a part row being typed.
    askOnClose(QStringLiteral("Üretim Üzerindeki Değişiklikleri Kaydetmek İster Misiniz?"),
               {{[this] { return editing() && data_.u_tmp().isEditing(); },
                 [this] { editor_.finish(documents::SaveAction::Save); },
                 [this] { editor_.finish(documents::SaveAction::Cancel); },
                 {},
                 // A new production that names no product, subcontractor or part is dropped
                 // without the question.
                 [this] { return holdsNothingYet(); }},
                {[this] { return editing() && data_.uh_tmp().isEditing(); },
                 [this] { data_.uh_tmp().post(); },
                 [this] { data_.uh_tmp().cancel(); },
                 {},
                 {}}});
    // Comes after hooks_ is filled, because build() looks at the hooks to decide which buttons are
    // enabled; a hook arriving later would leave its button disabled.
    build();
}

Tu_sts_F::~Tu_sts_F() = default;

QFrame* Tu_sts_F::barcodePanel() const
{
    return barcodePanel_;
}

QLineEdit* Tu_sts_F::barcodeEdit() const
{
    return barcodePanel_->edit();
}

// Lets the read-only subcontractor name work like a link: a mouse release on it opens the account
// card, and returning true keeps the event from the edit. buildGeneral() installs the filter on
// that control.
bool Tu_sts_F::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == control(QStringLiteral("FASONCU_TIC_UNVAN"))) {
        ui::runReported([this] { openSubcontractorCard(); });
        return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

// Says whether the production is held in the buffers. Other methods use it to choose between
// uh_tmp and u_hrkt and to decide whether u_tmp may be written.
bool Tu_sts_F::editing() const
{
    return editor_.isEditing();
}

// ---- building ------------------------------------------------------------------------------------

void Tu_sts_F::build()
{
    QVBoxLayout* main = newBody(kTitle, 3);
    // The panel stands above the status bar once the navigator is in (its switch is in the bar).
    barcodePanel_ = new documents::BarcodePanel([this] { addByBarcode(); });
    main->addWidget(buildHeader());
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildParts(), 1);
    middle->addWidget(buildCommands());
    main->addLayout(middle, 1);
    main->addWidget(buildFooter());
    // buildStatus() takes the barcode switch from barcodePanel_, so the panel must already exist
    // here even though it enters the layout later.
    main->addWidget(buildStatus());
    buildNavigator(main);

    QHBoxLayout* line = barcodePanel_->row();
    line->setStretchFactor(barcodePanel_->edit(), 1);
    // An empty std::function converts to false, so a command whose hook was not supplied is
    // disabled here and cannot be clicked into an empty call.
    barcodePanel_->findButton()->setEnabled(bool(hooks_.stockScanner));
    auto* variants =
        ui::newCommandButton("SpeedButton_stokmiktargrublari", QStringLiteral("Stok Miktar Grupları"), QString());
    variants->setEnabled(bool(hooks_.variantPicker));
    connect(variants, &QPushButton::clicked, this, [this] { ui::runReported([this] { pickPartVariant(); }); });
    line->addWidget(variants);
    auto* clone = ui::newCommandButton("oxButton_clonla", QStringLiteral("Aktif Satırı Clonla"),
                                       QStringLiteral("Aynı satırdan bir tane daha klonla.."));
    connect(clone, &QPushButton::clicked, this, [this] { ui::runReported([this] { clonePart(); }); });
    line->addWidget(clone);
    line->addStretch();
    // The panel goes in front of the last two layout items, the status strip and the navigator.
    // With six items the index is 4. Inserted before buildNavigator() had run, it would land one
    // place too high.
    main->insertWidget(main->count() - 2, barcodePanel_);
    // The keys refer to buttons by name, so they are bound after the buttons have been made.
    bindKeys();
    // showEvent() asks for the same size again after the first layout; change the two together.
    resize(1010, 720);
}

QWidget* Tu_sts_F::buildHeader()
{
    // The builders return QWidget pointers to frames made by newPanel(), so these casts succeed. A
    // builder changed to return another kind of widget would pass null to the band.
    auto* general = qobject_cast<QFrame*>(buildGeneral());
    auto* special = qobject_cast<QFrame*>(buildSpecial());
    return newHeaderBand(general, special);
}

// Lays the general panel out in three pairs of caption and control columns: product and quantities
// in 0 and 1, variant in 2 and 3, order, state and labour in 4 and 5. Controls made through the
// binder are registered in controls_ under their field name, which control() later asks for.
QWidget* Tu_sts_F::buildGeneral()
{
    QFrame* panel = ui::SlideBand::newPanel(QStringLiteral("Panel_genel"));
    ui::FieldBinder fields(&data_.source(QStringLiteral("uretim_S")), controls_);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(4);
    // The units and the subcontractor's name pass true because they are only shown here; the name
    // is changed through pickSubcontractor(), not by typing.
    auto edit = [&](const char* field, bool readOnly = false) {
        auto* e = fields.make<ui::DbLineEdit>(field);
        if (readOnly)
            e->setReadOnlyControl(true);
        return e;
    };
    // A second control on a field already shown (a unit, a symbol): read-only and unnamed.
    auto shownOnly = [this](const char* field) {
        // Bound through unnamed_ so that control() keeps finding the first control on the field,
        // the one registered in controls_.
        auto* e = new ui::DbLineEdit;
        ui::FieldBinder(&data_.source(QStringLiteral("uretim_S")), unnamed_).bind(e, *e, QLatin1String(field));
        e->setReadOnlyControl(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    auto caption = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };
    // Puts a value and its unit side by side with stretch 2 to 1, so 90 spare pixels are shared as
    // about 60 and 30.
    auto pair = [](QWidget* a, QWidget* b, int second = 1) {
        auto* w = new QWidget;
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        l->addWidget(a, 2);
        l->addWidget(b, second);
        return w;
    };

    // Left column: what is produced and how much.
    grid->addWidget(caption("Üretim Tarihi "), 0, 0);
    grid->addWidget(fields.make<ui::DbDateEdit>("UR_TARIHI"), 0, 1);
    grid->addWidget(caption("Üretilen "), 1, 0);
    auto* product = edit("UR_STOKCINSI");
    auto* pick = ui::newCommandButton("Button_uretilen_sec", QStringLiteral("Üretileni Seç"),
                                      QStringLiteral("Üretilecek Stoğu Seç..  (F9)"));
    pick->setEnabled(bool(hooks_.stockFinder));
    connect(pick, &QPushButton::clicked, this, [this] { ui::runReported([this] { pickProduct(); }); });
    auto* card = ui::newCommandButton("Button_uretilen_kart", QStringLiteral("Stok Kartı"),
                                      QStringLiteral("Üretilen Stoğun Kartı..  (F10)"));
    card->setEnabled(bool(hooks_.stockCard));
    connect(card, &QPushButton::clicked, this, [this] { ui::runReported([this] { openProductCard(); }); });
    auto* productLine = new QWidget;
    auto* pl = new QHBoxLayout(productLine);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(2);
    pl->addWidget(product, 1);
    pl->addWidget(pick);
    pl->addWidget(card);
    grid->addWidget(productLine, 1, 1, 1, 3);
    auto* quantity = edit("UR_STOKMIKTARI");
    quantity->setToolTip(QStringLiteral("Fireler Dahil - Üretilen Miktarı Giriniz.."));
    grid->addWidget(caption("Üretilen Miktar "), 2, 0);
    grid->addWidget(pair(quantity, edit("UR_STOKBIRIMI", true)), 2, 1);
    auto* second = edit("BIRIM2_MIKTARI");
    second->setToolTip(QStringLiteral("Fireler Dahil - Üretilen Birim2 Miktarını Giriniz.."));
    grid->addWidget(caption("2.Birim "), 3, 0);
    grid->addWidget(pair(second, edit("BIRIM2", true)), 3, 1);
    auto* waste = edit("UR_STOKFIRESI");
    waste->setToolTip(
        QStringLiteral("Fire Miktarını Giriniz.. ( Fire Miktarı; Yukarıdaki Üretilen Miktara Dahildir. )"));
    grid->addWidget(caption("Fire Miktarı  "), 4, 0);
    grid->addWidget(pair(waste, shownOnly("UR_STOKBIRIMI")), 4, 1);
    grid->addWidget(caption("F.2.Birim "), 5, 0);
    grid->addWidget(pair(edit("BIRIM2_MIKTAR_FIRE"), shownOnly("BIRIM2")), 5, 1);
    grid->addWidget(caption("F.Depo "), 6, 0);
    grid->addWidget(fields.make<ui::DbComboBox>("DEPONO_FIRE"), 6, 1);

    // Middle column: the variant, the order and the state.
    const std::pair<const char*, const char*> middle[] = {{"Depo ", "DEPONO"},
                                                          {"Renk ", "RENK"},
                                                          {"Beden No ", "BEDENNO"},
                                                          {"Renk Kodu ", "RENKKODU"},
                                                          {"Parti No ", "PARTINO"}};
    // Starts at 2 because the product line covers columns 1 to 3 of row 1; the five fields then
    // take rows 2 to 6.
    int row = 2;
    for (const auto& [text, field] : middle) {
        auto* label = caption(text);
        label->setObjectName(QStringLiteral("Label_") + QLatin1String(field));
        grid->addWidget(label, row, 2);
        // RENKKODU and PARTINO get no items in fillLists(), so they are plain edits. The other
        // three are combo boxes whose choices are set there.
        if (QLatin1String(field) == QLatin1String("RENKKODU") || QLatin1String(field) == QLatin1String("PARTINO"))
            grid->addWidget(edit(field), row, 3);
        else
            grid->addWidget(fields.make<ui::DbComboBox>(field), row, 3);
        ++row;
    }
    grid->addWidget(caption("Ü.Emir Tarihi "), 0, 4);
    grid->addWidget(fields.make<ui::DbDateEdit>("UR_EMIR_TARIHI"), 0, 5);
    grid->addWidget(caption("Sipariş No "), 1, 4);
    grid->addWidget(edit("UR_EVRAKNO"), 1, 5);
    grid->addWidget(caption("Ür.Durumu "), 2, 4);
    auto* state = fields.make<ui::DbComboBox>("HESAP");
    // The button follows the text in the box, so it reacts to a choice before the field has been
    // written.
    connect(state, &QComboBox::currentTextChanged, this, [this] { partialButtonView(); });
    grid->addWidget(state, 2, 5);
    auto* partial = ui::newCommandButton("oxButton_parcaliuretim", QStringLiteral("Parçalı Üretim Yap"),
                                         QStringLiteral("Siparişin Parçalı Üretimini Yapmak İçin Tıklayın.."));
    connect(partial, &QPushButton::clicked, this, [this] { ui::runReported([this] { partialProduction(); }); });
    grid->addWidget(partial, 3, 5);

    // The labour group (subcontracted productions).
    labourGroup_ = new QGroupBox(QStringLiteral("İşçilik Birim Fiyatı (Kdv Dahil) :     "));
    // One box holds all the labour controls, so subcontractView() can show or hide them together.
    labourGroup_->setObjectName(QStringLiteral("GroupBox_iscilik"));
    auto* lg = new QGridLayout(labourGroup_);
    lg->setContentsMargins(4, 2, 4, 2);
    lg->setVerticalSpacing(1);
    auto* choose = ui::newCommandButton("Button_fasoncu_sec", QStringLiteral("FASONCU SEÇ"), QString());
    choose->setEnabled(bool(hooks_.accountFinder));
    connect(choose, &QPushButton::clicked, this, [this] { ui::runReported([this] { pickSubcontractor(); }); });
    lg->addWidget(choose, 0, 0);
    auto* name = edit("FASONCU_TIC_UNVAN", true);
    name->setToolTip(QStringLiteral("Fasoncunun Cari Kartı.."));
    name->installEventFilter(this);
    lg->addWidget(name, 0, 1, 1, 3);
    auto* own = edit("KPB_ISCILIK_FIYAT");
    // textEdited comes only from the user's typing and not from setText(), so the text that
    // labourTyped() puts back does not call it again. The flag tells it which price was typed:
    // true for KPB, false for DVZ.
    connect(own, &QLineEdit::textEdited, this,
            [this](const QString& t) { ui::runReported([this, t] { labourTyped(true, t); }); });
    auto* foreign = edit("DVZ_ISCILIK_FIYAT");
    connect(foreign, &QLineEdit::textEdited, this,
            [this](const QString& t) { ui::runReported([this, t] { labourTyped(false, t); }); });
    lg->addWidget(own, 1, 0);
    lg->addWidget(shownOnly("KPB_SIMGE"), 1, 1);
    lg->addWidget(foreign, 1, 2);
    lg->addWidget(shownOnly("DVZ_SIMGE"), 1, 3);
    lg->addWidget(
        fields.make<ui::DbCheckBox>("MALIYETE_ISCILIK_DAHIL", QStringLiteral("İşçilik Maliyete Dahil Edilsin")), 2, 0,
        1, 4);
    // Takes rows 4 to 6 of the last two columns, directly under the partial production button in
    // row 3.
    grid->addWidget(labourGroup_, 4, 4, 3, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);
    return panel;
}

// Builds the header's second panel on the same source and in the same controls_ as the general
// one, so control() finds fields of either panel whichever is in view.
QWidget* Tu_sts_F::buildSpecial()
{
    QFrame* panel = ui::SlideBand::newPanel(QStringLiteral("Panel_ozel"));
    ui::FieldBinder fields(&data_.source(QStringLiteral("uretim_S")), controls_);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    auto caption = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };
    // This is the key by which productions are located and handed to the list, so it can be read
    // but not typed.
    auto* key = fields.make<ui::DbLineEdit>("AUTO_URNO");
    key->setReadOnlyControl(true);
    const std::pair<const char*, QWidget*> left[] = {
        {"Auto.No ", key},
        {"Özel Kod 1 ", fields.make<ui::DbLineEdit>("UR_OZKOD1")},
        {"Özel Kod 2 ", fields.make<ui::DbLineEdit>("UR_OZKOD2")},
        {"Üretim Kodu ", fields.make<ui::DbLineEdit>("UR_KODU")},
        {"Üretim Adı  ", fields.make<ui::DbLineEdit>("UR_ADI")},
    };
    int row = 0;
    for (const auto& [text, w] : left) {
        grid->addWidget(caption(text), row, 0);
        grid->addWidget(w, row++, 1);
    }
    grid->addWidget(caption("Ür.Bitiş Tarihi "), 0, 2);
    grid->addWidget(fields.make<ui::DbDateEdit>("UR_BITIS_TARIHI"), 0, 3);
    grid->addWidget(caption("Ür.Bitiş Saati "), 1, 2);
    grid->addWidget(fields.make<ui::DbTimeEdit>("UR_SAATI"), 1, 3);
    grid->addWidget(caption("Üretim Grubu "), 2, 2);
    grid->addWidget(fields.make<ui::DbComboBox>("UR_GRUBU"), 2, 3);
    grid->addWidget(caption("Üretim No "), 3, 2);
    grid->addWidget(fields.make<ui::DbLineEdit>("UR_NO"), 3, 3);
    auto* pricing = fields.make<ui::DbCheckBox>("DVZ_FYTLNDRMS", QStringLiteral("Döviz Fiyatlandırması Kullan"));
    connect(pricing, &QCheckBox::toggled, this, [this] { currencyView(); });
    // A tick is written at once (not when the box loses focus), so the currency group shows now.
    connect(pricing, &QCheckBox::clicked, this, [this, pricing] {
        ui::runReported([this, pricing] {
            // currencyView() reads the field and not the box, so the tick has to reach the field
            // first. Qt emits toggled before clicked, so the toggled handler above may still see
            // the old value.
            pricing->commitValue();
            currencyView();
        });
    });
    grid->addWidget(pricing, 4, 2, 1, 2);

    currencyGroup_ = new QGroupBox;
    currencyGroup_->setObjectName(QStringLiteral("GroupBox_doviz"));
    auto* cg = new QGridLayout(currencyGroup_);
    cg->setContentsMargins(4, 2, 4, 2);
    cg->setVerticalSpacing(1);
    cg->addWidget(caption("Dvz.Simgesi  "), 0, 0);
    cg->addWidget(fields.make<ui::DbComboBox>("DVZ_SIMGE"), 0, 1);
    auto* rates = ui::newCommandButton("Button_dvz_kuru", QStringLiteral("Dvz.Kuru"), QString());
    connect(rates, &QPushButton::clicked, this, [this] { ui::runReported([this] { openRates(); }); });
    cg->addWidget(rates, 0, 2);
    cg->addWidget(fields.make<ui::DbCheckBox>("C_HESAP", QStringLiteral("Tutarı Stoğun Döviz Hesabına İşle")), 1, 0, 1,
                  3);
    cg->addWidget(
        fields.make<ui::DbCheckBox>("FASON_HESAP_DVZ", QStringLiteral("Tutarı Fasoncunun Döviz Hesabına İşle")), 2, 0,
        1, 3);
    // Spans rows 0 to 4 in a column of its own, so hiding the group moves no other control to
    // another row.
    grid->addWidget(currencyGroup_, 0, 4, 5, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(4, 3);
    return panel;
}

// Builds the part buttons and the grid. The grid stands on the source u_hrkt_S rather than on a
// table, and commands on the row shown, such as removePart() and openPartCard(), ask that same
// source for its dataset.
QWidget* Tu_sts_F::buildParts()
{
    auto* area = new QWidget;
    auto* line = new QHBoxLayout(area);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    auto* buttons = new QVBoxLayout;
    auto* add = ui::newCommandButton("SpeedButton_stokbul", QStringLiteral("Listeye Ekle\n(F5)"),
                                     QStringLiteral("Stok Bul..(F5)"));
    add->setEnabled(bool(hooks_.stockFinder));
    connect(add, &QPushButton::clicked, this, [this] { ui::runReported([this] { addParts(); }); });
    auto* remove = ui::newCommandButton("SpeedButton_stoksil", QStringLiteral("Listeden Çıkar\n(F7)"),
                                        QStringLiteral("Üretim Hareketini Sil..   (F7)"));
    connect(remove, &QPushButton::clicked, this, [this] { ui::runReported([this] { removePart(); }); });
    auto* card = ui::newCommandButton("Button_stok_karti", QStringLiteral("Stok Kartı\n(F6)"),
                                      QStringLiteral("Stok Kart Kaydı..   (F6)"));
    card->setEnabled(bool(hooks_.stockCard));
    connect(card, &QPushButton::clicked, this, [this] { ui::runReported([this] { openPartCard(); }); });
    for (QPushButton* b : {add, remove, card}) {
        b->setMinimumHeight(44);
        b->setMaximumWidth(96);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    line->addLayout(buttons);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("u_hrkt_S")));
    // Esc on a part row being typed gives the row up as it was, before the screen's own Esc.
    grid_->setEscapeCancelsRowEdit(true);
    // An edit asked on a saved row opens the production on that row, where the edit goes on.
    grid_->setEditAsked(
        [this](int, int) { return openForRow(documents::LineChange::Edit) != documents::OpenAnswer::NotOpened; });
    // These are the choices of the HESAP column of a part row. The header has a HESAP field too,
    // but that one holds a state word set in prepareOnShow().
    const QStringList hesap = {QStringLiteral("Kpb"), QStringLiteral("Dvz")};
    // The members are given by position, so a column that needs a late one has to spell out those
    // before it, as HESAP does to reach its pick list. currencyView() and focusQuantity() find
    // columns by the field names given here.
    std::vector<ui::GridColumn> columns = {
        {QStringLiteral("S_KODU"), QStringLiteral("S.Kodu"), 90, true, {}, {}, true},
        {QStringLiteral("CINSI"), QStringLiteral("Üretime Giren Mal Adı/Cinsi"), 200, true, {}, {}, true},
        {QStringLiteral("MIKTAR"), QStringLiteral("Miktarı (Net)"), 80},
        {QStringLiteral("BIRIM"), QStringLiteral("Birimi"), 50},
        {QStringLiteral("RENK"), QStringLiteral("Renk"), 60},
        {QStringLiteral("BEDENNO"), QStringLiteral("Beden No"), 60},
        {QStringLiteral("DEPONO"), QStringLiteral("Depo No"), 60},
        {QStringLiteral("KPB_FIYATI"), QStringLiteral("Kpb.Fiyatı"), 80},
        {QStringLiteral("DVZ_FIYATI"), QStringLiteral("Dvz. Fiyatı"), 80},
        {QStringLiteral("DVZ_SMG"), QStringLiteral("Dvz. Simge"), 45},
        {QStringLiteral("KPB_TUTARI"), QStringLiteral("Kpb.Tutarı"), 85, true, {}, {}, false, true},
        {QStringLiteral("DVZ_TUTARI"), QStringLiteral("Dvz.Tutarı"), 85, true, {}, {}, false, true},
        {QStringLiteral("ISK_YUZDE"), QStringLiteral("İsk.%"), 45},
        {QStringLiteral("KDV_YUZDE"), QStringLiteral("Kdv.%"), 45},
        {QStringLiteral("KPB_STR_TOP"), QStringLiteral("Kpb.Satır Toplamı"), 95, true, {}, {}, false, true},
        {QStringLiteral("DVZ_STR_TOP"), QStringLiteral("Dvz.Satır Toplamı"), 95, true, {}, {}, false, true},
        {QStringLiteral("HESAP"), QStringLiteral("Hesap"), 45, true, {}, hesap},
        {QStringLiteral("OZKOD1"), QStringLiteral("Özel Kodu"), 70},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 120},
        {QStringLiteral("BIRIM2_MIKTARI"), QStringLiteral("2.Birim Miktarı"), 70},
        {QStringLiteral("BIRIM2"), QStringLiteral("2.Birimi"), 50},
        {QStringLiteral("RENKKODU"), QStringLiteral("Renk Kodu"), 60},
        {QStringLiteral("PARTINO"), QStringLiteral("Parti No"), 60},
        {QStringLiteral("UH_KODU"), QStringLiteral("UH.Kodu"), 70},
        {QStringLiteral("STOK_GRUBU"), QStringLiteral(" Stok Grubu"), 80},
        {QString::fromLatin1(production::fields::kRowChangedBy),
         QStringLiteral("Kaydı Düzenleyen"),
         80,
         false,
         {},
         {},
         false,
         true},
        {QString::fromLatin1(production::fields::kRowSavedBy),
         QStringLiteral("Kaydı Ekleyen"),
         80,
         false,
         {},
         {},
         false,
         true},
        {QStringLiteral("AUTO_UHNO"), QStringLiteral("Auto.No"), 60, true, {}, {}, false, true},
    };
    // The own-currency titles go without "Kpb".
    for (ui::GridColumn& c : columns) {
        // The form with the dot has to go first: "Kpb.Tutarı" becomes " Tutarı", whereas replacing
        // plain "Kpb" first would leave " .Tutarı". Only titles change; the field names keep their
        // KPB prefix.
        c.title.replace(QStringLiteral("Kpb."), QStringLiteral(" "), Qt::CaseInsensitive);
        c.title.replace(QStringLiteral("Kpb"), QStringLiteral(" "), Qt::CaseInsensitive);
    }
    grid_->setColumns(std::move(columns));
    grid_->setEditable(true);
    // The ellipsis exchanges the stock of the row it is clicked in, while the F5 button adds a
    // row.
    connect(grid_, &ui::DbGrid::ellipsisClicked, this, [this] { ui::runReported([this] { replacePartStock(); }); });
    grid_->attachLayout(*this, QStringLiteral("DBGrid1"));
    grid_->addLayoutSaveCommand(*this);
    line->addWidget(grid_, 1);
    return area;
}

QWidget* Tu_sts_F::buildCommands()
{
    documents::CommandColumn column;
    auto add = [&](const char* name, const QString& caption, bool enabled) {
        return column.add(name, caption, QString(), enabled);
    };
    // Back to the production list, standing on this production (hand-off 23).
    auto* list = add("SpeedButton_uretim_listesi", QStringLiteral("Üretim &Listesi"), true);
    connect(list, &QPushButton::clicked, this, [this] {
        if (refusedWhileEditing())
            return;
        // The result is stored before close(), so it is complete when the opener reads it. An
        // empty table hands over 0, which the list takes as no production to stand on.
        db::Table& u = data_.uretim();
        handOff_ = {core::ProductionHandOff::ProductionList,
                    {.production = u.isEmpty() ? 0 : int(u.fieldByName("AUTO_URNO").asInteger())}};
        close();
    });
    auto* bill = add("oxButton_uretim", QStringLiteral("Üretim İçerik\nPlanını Getir"), true);
    bill->setToolTip(QStringLiteral("Üretilen Miktar X Reçete İçerik Miktarını => Otomatik Getir"));
    connect(bill, &QPushButton::clicked, this, [this] { ui::runReported([this] { fillFromBill(); }); });
    // Each row pairs a button name with its caption and the method it runs, so the loop below
    // wires them all alike and a further command needs only another row.
    const std::pair<const char*, std::pair<QString, void (Tu_sts_F::*)()>> commands[] = {
        {"Button_kayit_yazdir", {QStringLiteral("Üretim &Kayıt\nFormunu Yazdır"), &Tu_sts_F::printRecord}},
        {"Button_emir_yazdir", {QStringLiteral("Üretim &Emri\nYazdır"), &Tu_sts_F::printOrder}},
        {"Button_plan_yazdir", {QStringLiteral("Stok Kartı\nÜr.&Planını Yazdır"), &Tu_sts_F::printPlan}},
        {"Button_excel", {QStringLiteral("E&xcele Gönder"), &Tu_sts_F::exportSheet}},
    };
    for (const auto& [name, command] : commands) {
        QPushButton* b = add(name, command.first, true);
        // The method pointer is copied into the lambda because command refers into a local array
        // that is gone by the time the button is clicked.
        connect(b, &QPushButton::clicked, this,
                [this, run = command.second] { ui::runReported([this, run] { (this->*run)(); }); });
    }
    column.addExit(this);
    return column.widget();
}

// Builds the totals and the note as the two panels of the footer band. The cost and labour totals
// are read-only, since they are results; the waste choice and the note can be changed.
QWidget* Tu_sts_F::buildFooter()
{
    ui::FieldBinder fields(&data_.source(QStringLiteral("uretim_S")), controls_);
    QFrame* totals = ui::SlideBand::newPanel(QStringLiteral("Panel_toplam"));
    auto* grid = new QGridLayout(totals);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    auto shown = [&](const char* field) {
        auto* e = fields.make<ui::DbLineEdit>(field);
        e->setReadOnlyControl(true);
        return e;
    };
    auto symbol = [&](const char* field) {
        auto* e = new ui::DbLineEdit;
        ui::FieldBinder(&data_.source(QStringLiteral("uretim_S")), unnamed_).bind(e, *e, QLatin1String(field));
        e->setFocusPolicy(Qt::NoFocus);
        e->setReadOnlyControl(true);
        e->setMaximumWidth(40);
        return e;
    };
    grid->addWidget(new QLabel(QStringLiteral("Üretim Birim Maliyeti :")), 0, 0);
    grid->addWidget(shown("UR_KPB_BIRIMMALIYET"), 0, 1);
    grid->addWidget(symbol("KPB_SIMGE"), 0, 2);
    grid->addWidget(shown("UR_DVZ_BIRIMMALIYET"), 0, 3);
    // emplace_back() returns the stored pointer, so the control enters the list and the grid in
    // one step. It is unnamed and control() cannot find it, so currencyView() needs this list to
    // hide it.
    grid->addWidget(foreignSymbols_.emplace_back(symbol("DVZ_SIMGE")), 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Üretim Genel Maliyeti :")), 1, 0);
    grid->addWidget(shown("UR_KPB_GENELMALIYET"), 1, 1);
    grid->addWidget(symbol("KPB_SIMGE"), 1, 2);
    grid->addWidget(shown("UR_DVZ_GENELMALIYET"), 1, 3);
    grid->addWidget(foreignSymbols_.emplace_back(symbol("DVZ_SIMGE")), 1, 4);
    // Caption and both amounts share one widget, so subcontractView() shows or hides the whole
    // line at once.
    labourTotals_ = new QWidget;
    auto* lt = new QHBoxLayout(labourTotals_);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->addWidget(new QLabel(QStringLiteral("Fason İşçilik Tutarı :")));
    lt->addWidget(shown("KPB_ISCILIK_TUTAR"));
    lt->addWidget(shown("DVZ_ISCILIK_TUTAR"));
    grid->addWidget(labourTotals_, 2, 0, 1, 5);
    auto* wasteMode = fields.make<ui::DbComboBox>(production::fields::kWasteExcluded);
    wasteMode->setItems({QStringLiteral("Fire Hariç"), QStringLiteral("Fire Dahil")});
    grid->addWidget(wasteMode, 0, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    QFrame* notesPanel = ui::SlideBand::newPanel(QStringLiteral("Panel_not"));
    auto* notes = new QVBoxLayout(notesPanel);
    notes->setContentsMargins(4, 2, 4, 2);
    auto* memo = fields.make<ui::DbMemo>(production::fields::kNote);
    memo->setMaximumHeight(70);
    notes->addWidget(memo);

    return newFooterBand(totals, notesPanel);
}

QWidget* Tu_sts_F::buildStatus()
{
    auto* strip = new QFrame;
    strip->setObjectName(QStringLiteral("Panel_durum"));
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(2, 0, 2, 0);
    ui::FieldBinder fields(&data_.source(QStringLiteral("uretim_S")), controls_);
    line->addWidget(fields.make<ui::DbCheckBox>("MUHASEBELENDI", QStringLiteral("Muhasebelendi")));
    line->addWidget(new QLabel(QStringLiteral("Kdv ")));
    auto* vat = fields.make<ui::DbComboBox>("KDV_DHL_HRC");
    vat->setItems({QStringLiteral("Dahil"), QStringLiteral("Hariç")});
    line->addWidget(vat);
    status_ = new QLabel(QStringLiteral(" Listelenen Kayıt Sayısı = 0  -  Listedeki Parça Sayısı = 0"));
    status_->setObjectName(QStringLiteral("StatusBar1"));
    status_->setFrameShape(QFrame::StyledPanel);
    line->addWidget(status_, 1);
    // The switch is made by the barcode panel itself, so no click handler is connected here; F12
    // reaches the same panel through toggleBarcodePanel().
    QLabel* barcodeSwitch = barcodePanel_->newSwitch();
    barcodeSwitch->setToolTip(QStringLiteral("Barkod Numarasından Hızlı Ürün Arama Panelini Gizle.. (F12)"));
    line->addWidget(barcodeSwitch);
    return strip;
}

// Gives the navigator two callbacks, one reporting the state of the document and one running a
// button, and connects the sources' signals to the views so the screen follows moves and row
// changes.
void Tu_sts_F::buildNavigator(QVBoxLayout* main)
{
    ui::Navigator* navigator = documents::newDocumentNavigator();
    using B = ui::Navigator::Button;
    // The moves read as words here.
    navigator->setCaption(B::First, QStringLiteral("İlk Kayıt"));
    navigator->setCaption(B::Prior, QStringLiteral("Önceki Kayıt"));
    navigator->setCaption(B::Next, QStringLiteral("Sonraki Kayıt"));
    navigator->setCaption(B::Last, QStringLiteral("Son Kayıt"));
    ui::Navigator::Target target;
    target.state = [this] {
        return documents::documentState(data_.source(QStringLiteral("uretim_S")).dataSet(), editing());
    };
    // moveRecord() deals with the record moves and returns false for the other buttons, which the
    // switch then handles. Post and Cancel go to the editor when a production is open in the
    // buffers; otherwise they end an edit on the saved table itself.
    target.run = [this](ui::Navigator::Button b) {
        db::DataSet* d = data_.source(QStringLiteral("uretim_S")).dataSet();
        // Only a db::Table can be posted or cancelled directly. For another kind of dataset this
        // is null and those branches do nothing.
        auto* table = qobject_cast<db::Table*>(d);
        try {
            if (!documents::moveRecord(*d, b)) {
                switch (b) {
                case B::Insert: startEditing(true); break;
                case B::Edit: startEditing(false); break;
                case B::Post:
                    if (editor_.isEditing()) {
                        // A part row still being typed is posted first, so that it is in the
                        // buffer when finish() saves the production. Cancel needs no such step.
                        if (data_.uh_tmp().isEditing())
                            data_.uh_tmp().post();
                        editor_.finish(documents::SaveAction::Save);
                    } else if (table && table->isEditing()) {
                        table->post();
                    }
                    break;
                case B::Cancel:
                    if (editor_.isEditing())
                        editor_.finish(documents::SaveAction::Cancel);
                    else if (table && table->isEditing())
                        table->cancel();
                    break;
                // Deletion goes through the editor whether or not the production is open, unlike
                // Post and Cancel, which look at the state first.
                case B::Delete: editor_.finish(documents::SaveAction::Delete); break;
                default: break;
                }
            }
        } catch (const db::Abort&) {
            // A refusal already said why; the engine's ends of a cycle end with it too.
        }
        // Reached after a refusal as well, because Abort is swallowed above; an exception of
        // another type leaves the callback before the views are refreshed.
        subcontractView();
        currencyView();
        partialButtonView();
        statusBarValues();
    };
    navigator->setTarget(std::move(target));
    documents::followSources(*navigator,
                             {&data_.source(QStringLiteral("uretim_S")), &data_.source(QStringLiteral("u_hrkt_S"))});
    // Moving to another saved production changes the header from which the views are derived. The
    // handler stays quiet while the production is being edited, where commands refresh the views
    // themselves, and while the screen is not prepared.
    connect(&data_.source(QStringLiteral("uretim_S")), &db::DataSource::scrolled, this, [this] {
        if (prepared_ && !editing())
            ui::runReported([this] {
                subcontractView();
                currencyView();
                partialButtonView();
                statusBarValues();
            });
    });
    // A part row can be added, typed or deleted without the header moving, so the counts listen to
    // the row source itself. Both signals are needed: a change of state alone can alter the total
    // while a row is being inserted.
    for (auto signal : {&db::DataSource::stateChanged, &db::DataSource::dataSetChanged})
        connect(&data_.source(QStringLiteral("u_hrkt_S")), signal, this, [this] {
            if (prepared_)
                ui::runReported([this] { statusBarValues(); });
        });
    addNavigator(main, navigator);
}

// Ties each key to the name of the button it stands for, so that F5, for instance, is out of use
// along with its button when there is no stock finder.
void Tu_sts_F::bindKeys()
{
    bindWhenEnabled(QKeySequence(Qt::Key_F5), "SpeedButton_stokbul", [this] { addParts(); });
    // F6 asks for the stock card's see-right as its button does.
    bindWhenEnabled(QKeySequence(Qt::Key_F6), "Button_stok_karti", [this] { openPartCard(); });
    bindWhenEnabled(QKeySequence(Qt::Key_F7), "SpeedButton_stoksil", [this] { removePart(); });
    bindWhenEnabled(QKeySequence(Qt::Key_F9), "Button_uretilen_sec", [this] { pickProduct(); });
    bindWhenEnabled(QKeySequence(Qt::Key_F10), "Button_uretilen_kart", [this] { openProductCard(); });
    // Showing or hiding the barcode panel touches no record, so this key asks for no commit of a
    // value being typed.
    bindKey(
        QKeySequence(Qt::Key_F12), [this] { toggleBarcodePanel(); }, Commit::No);
}

// ---- show and close ---------------------------------------------------------------------------------

void Tu_sts_F::showEvent(QShowEvent* event)
{
    // The mark is set before the preparation starts, so another show event cannot begin it twice
    // and the source signals already take effect during it. restoreOnClose() clears the mark, and
    // the next showing prepares again.
    if (!prepared_) {
        prepared_ = true;
        ui::runReported([this] { prepareOnShow(); });
        // The panels shown while preparing widen the screen to their wish once they are laid out:
        // back within the room its screen has.
        QTimer::singleShot(0, this, [this] { resizeWithinScreen(QSize(1010, 720)); });
    }
    ui::Screen::showEvent(event);
}

// Hiding counts as the end of a showing: the settings made by prepareOnShow() are taken back here,
// so they do not last after the screen has gone.
void Tu_sts_F::hideEvent(QHideEvent* event)
{
    ui::Screen::hideEvent(event);
    restoreOnClose();
}

// Prepares one showing in a fixed order: flags and rule context, then the filtered table and the
// pick lists, then the choice of the record to stand on or a new production, and last the views
// that depend on that record.
void Tu_sts_F::prepareOnShow()
{
    ui::setShown(uretim_formu_ekrani, true);
    // The optional keeps the rule context's setting in force until restoreOnClose() resets it. The
    // test leaves a setting that is already held as it is.
    if (!rulesSeeTheScreen_)
        rulesSeeTheScreen_.emplace(production::ruleContext().productionScreen, true);
    if (!rulesSeeSubcontract_)
        rulesSeeSubcontract_.emplace(production::ruleContext().subcontract, opening_.subcontract);
    // The flags are program-wide, so a value left over from earlier would otherwise carry into
    // this showing.
    appState().setFlag(uretim_tamponu_isleniyor, false);
    appState().setFlag(uretim_kaydediliyor, false);
    if (auto* state = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("HESAP")))) {
        // Three of the program's state words are offered. word(4) is the order word: it is written
        // below when the screen was opened to enter an order, and partialButtonView() compares
        // with it.
        const core::StateWords& words = core::hesap_kelimeleri();
        state->setItems({words.word(4), words.word(66), words.word(6)});
    }
    db::Table& uretim = data_.uretim();
    if (!uretim.isActive())
        uretim.open();
    // Set before the record is chosen, because isEmpty() and last() below should see only these
    // rows. restoreOnClose() removes the filter, since the table is shared through data_.
    uretim.setFilter(QStringLiteral("UR_TURU='TRUE'"));
    uretim.setFiltered(true);
    showHeaderPanels(true);
    showFooterPanels(true);
    fillLists();
    subcontractView();

    // The show sequence: a new production when there is none, or when both automatic new-record
    // settings are on and no production was handed over; then the handed-over one. What was handed
    // over serves the first showing only.
    const int handedOver = std::exchange(opening_.production, 0);
    const bool partialAsked = std::exchange(opening_.partialProduction, false);
    // With both settings on and production 12 handed over, the handedOver test fails, so the table
    // goes to its last record and the locate below moves on to 12. An empty table starts a new
    // production even then, and the locate is skipped because editing() is true.
    if (!editing()) {
        if (uretim.isEmpty())
            startEditing(true);
        else if (const core::InvoiceSideDefaults sales =
                     core::invoiceSideDefaults(data_.dty_ayar(), core::InvoiceSide::Sales);
                 handedOver <= 0 && sales.on && sales.openNew)
            startEditing(true);
        else
            uretim.last();
    }
    if (handedOver > 0 && !editing())
        uretim.locate(QStringLiteral("AUTO_URNO"), {handedOver});
    // A result left from an earlier showing would otherwise be taken for the result of this one.
    handOff_ = {};
    // Asked for by the order picker: once the screen is up, a partial production of the order
    // handed over (only of that one; the request never outlives this showing).
    if (partialAsked && handedOver > 0 && !editing() && !uretim.isEmpty()
        && uretim.fieldByName("AUTO_URNO").asInteger() == handedOver)
        QTimer::singleShot(300, this, [this] { ui::runReported([this] { partialProduction(); }); });
    // Opened to enter an order: the production being entered becomes one.
    if (opening_.order) {
        // Used up at once, so a later showing does not turn another production into an order. When
        // no production is being entered, nothing is written.
        opening_.order = false;
        if (editing()) {
            db::Table& h = data_.u_tmp();
            if (!h.isEditing())
                h.edit();
            h.fieldByName("HESAP").setAsString(core::hesap_kelimeleri().word(4));
        }
    }
    // Run a second time because the record may have changed since the call above: a new
    // production, the last one or the one handed over.
    subcontractView();
    currencyView();
    partialButtonView();
    statusBarValues();
    if (barcodePanel_->isVisible())
        barcodePanel_->edit()->setFocus();
}

// Takes back what prepareOnShow() set. Without a preparation to undo it returns at once, so a
// second hide event has no effect.
void Tu_sts_F::restoreOnClose()
{
    if (!prepared_)
        return;
    // Cleared before the filter goes, because removing the filter can move the table, and the
    // signal handlers of buildNavigator() do nothing once this is false.
    prepared_ = false;
    // A failure on the table is swallowed so that the flags and the rule context below are still
    // put back; skipping those would affect the rest of the program.
    try {
        data_.uretim().setFilter(QString());
        data_.uretim().setFiltered(false);
    } catch (...) {
    }
    appState().setFlag(uretim_tamponu_isleniyor, false);
    appState().setFlag(uretim_kaydediliyor, false);
    ui::setShown(uretim_formu_ekrani, false);
    rulesSeeTheScreen_.reset();
    rulesSeeSubcontract_.reset();
}

// Fills the pick lists of the grid and the header from the tables. It runs once per showing, so
// names added while the screen is up appear at the next one.
void Tu_sts_F::fillLists()
{
    const stock::VariantNames names = stock::variantNames(data_);
    QStringList depots;
    QStringList scrap;
    // Every depot goes into exactly one of the two lists: "F-1" is offered for DEPONO_FIRE only,
    // "Merkez" for DEPONO only. The grid below receives the names without this split.
    for (const QString& name : names.depots)
        (isScrapDepot(name) ? scrap : depots) << name;
    // Works on a copy of the columns and sets it back as a whole, so widths and titles stay as
    // they were while the pick lists are added.
    std::vector<ui::GridColumn> columns = grid_->columns();
    stock::setVariantPickLists(columns, names);
    grid_->setColumns(std::move(columns));
    const std::pair<const char*, QStringList> lists[] = {
        {"DEPONO", depots}, {"DEPONO_FIRE", scrap}, {"RENK", names.colours}, {"BEDENNO", names.sizes}};
    for (const auto& [field, items] : lists)
        if (auto* combo = qobject_cast<ui::DbComboBox*>(control(QLatin1String(field))))
            combo->setItems(items);

    QStringList groups;
    // The groups are read only when the table is already open; nothing opens it here, and a closed
    // one leaves the list empty. Walking the table leaves its cursor at the end.
    db::Table& u_grup = data_.u_grup();
    if (u_grup.isActive())
        for (u_grup.first(); !u_grup.eof(); u_grup.next())
            groups << u_grup.fieldByName("ADI").asString();
    if (auto* group = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("UR_GRUBU"))))
        group->setItems(groups);
    if (auto* symbol = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("DVZ_SIMGE"))))
        symbol->setItems(core::currencySymbols(data_));
}

// ---- views ----------------------------------------------------------------------------------------

void Tu_sts_F::subcontractView()
{
    // Asked of the source and not of uretim, because the header buffer stands behind the source
    // while a production is open.
    db::DataSet* h = data_.source(QStringLiteral("uretim_S")).dataSet();
    // The tests run from left to right, so the field is read only from an open dataset that has a
    // record. A missing, closed or empty one counts as not subcontracted.
    const bool subcontract = h && h->isActive() && !h->isEmpty() && h->fieldByName("FASON_URETIM").asBoolean();
    // The group needs its own panel in view as well as a subcontracted production, which is why
    // headerPanelsShown() and footerPanelsShown() run this method again after a switch.
    labourGroup_->setVisible(subcontract && headerShowsGeneral());
    labourTotals_->setVisible(subcontract && footerShowsTotals());
    if (QWidget* box = control(QStringLiteral("FASON_HESAP_DVZ")))
        box->setVisible(subcontract);
}

// Shows the foreign-currency controls, totals and grid columns only when DVZ_FYTLNDRMS is set on
// the current header; a missing, closed or empty dataset hides them.
void Tu_sts_F::currencyView()
{
    db::DataSet* h = data_.source(QStringLiteral("uretim_S")).dataSet();
    const bool on = h && h->isActive() && !h->isEmpty() && h->fieldByName("DVZ_FYTLNDRMS").asBoolean();
    // The currency group lies on the special panel, so its condition on the panel is the reverse
    // of the one for the labour group.
    currencyGroup_->setVisible(on && !headerShowsGeneral());
    for (const char* field : {"UR_DVZ_BIRIMMALIYET", "UR_DVZ_GENELMALIYET"})
        if (QWidget* w = control(QLatin1String(field)))
            w->setVisible(on && footerShowsTotals());
    for (QWidget* w : foreignSymbols_)
        w->setVisible(on && footerShowsTotals());
    // The grid hides columns by index, so they are looked up by field name; reordering the list in
    // buildParts() then needs no change here.
    const auto& columns = grid_->columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        const QString& f = columns[size_t(i)].field;
        if (f == QLatin1String("DVZ_FIYATI") || f == QLatin1String("DVZ_TUTARI") || f == QLatin1String("DVZ_SMG")
            || f == QLatin1String("DVZ_STR_TOP") || f == QLatin1String("HESAP"))
            grid_->setColumnVisible(i, on);
    }
}

// Offers partial production only when the state box holds the order word. Both texts get the same
// upper-casing, so a difference in the case of ASCII letters does not hide the button.
void Tu_sts_F::partialButtonView()
{
    QPushButton* partial = button(QStringLiteral("oxButton_parcaliuretim"));
    auto* state = qobject_cast<QComboBox*>(control(QStringLiteral("HESAP")));
    // buildGeneral() connects the state box before it makes the button, so a text change in
    // between finds no button yet and is passed over.
    if (!partial || !state)
        return;
    partial->setVisible(core::upperAsciiOnly(state->currentText())
                        == core::upperAsciiOnly(core::hesap_kelimeleri().word(4)));
}

// Counts the part rows and adds up their MIKTAR from scratch at each call, then corrects both
// figures for a row that is still being typed. A closed table gives zero for both.
void Tu_sts_F::statusBarValues()
{
    // The part rows on show: the buffer rows while editing, else the saved rows.
    db::DataSet& rows =
        editing() ? static_cast<db::DataSet&>(data_.uh_tmp()) : static_cast<db::DataSet&>(data_.u_hrkt());
    int count = 0;
    double pieces = 0;
    if (rows.isActive()) {
        const int quantity = rows.fieldByName("MIKTAR").index();
        count = rows.recordCount();
        // Records are read by number, starting at 1, without moving the cursor, so counting does
        // not leave the row the user is on.
        for (int i = 1; i <= count; ++i)
            pieces += rows.valueAt(i, quantity).toDouble();
        // The row being added or changed counts as it stands on the screen.
        if (rows.state() == db::DataSetState::Insert) {
            // A row being inserted is not among the stored ones yet. Stored rows of 10, 5 and 5
            // with a new row of 4 give 4 records and 24 pieces.
            ++count;
            pieces += rows.fieldByName("MIKTAR").asFloat();
        } else if (rows.state() == db::DataSetState::Edit && rows.recNo() > 0) {
            // The stored quantity is already in the sum, so only the difference is added: a row
            // changed from 5 to 8 adds 3.
            pieces += rows.fieldByName("MIKTAR").asFloat() - rows.valueAt(rows.recNo(), quantity).toDouble();
        }
    }
    status_->setText(QStringLiteral(" Listelenen Kayıt Sayısı = ") + db::format::formatGeneral(count)
                     + QStringLiteral("  -  Listedeki Parça Sayısı = ") + db::format::formatGeneral(pieces));
}

// Puts the grid on the MIKTAR cell of the current row, so the quantity can be typed straight after
// a part is added. It needs an open production with a row; a first row still being inserted
// counts, hence the test of the state besides isEmpty().
void Tu_sts_F::focusQuantity()
{
    db::Table& rows = data_.uh_tmp();
    if (!editing() || (rows.isEmpty() && rows.state() != db::DataSetState::Insert))
        return;
    const auto& columns = grid_->columns();
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[std::size_t(i)].field == QLatin1String("MIKTAR")) {
            const QModelIndex current = grid_->currentIndex();
            // An invalid current index has row -1, which max() turns into row 0.
            grid_->setCurrentIndex(grid_->model()->index(std::max(0, current.row()), i));
            break;
        }
    grid_->setFocus();
}

// Switching the header changes what headerShowsGeneral() answers, and the labour and currency
// groups depend on it in opposite ways.
void Tu_sts_F::headerPanelsShown()
{
    subcontractView();
    currencyView();
}

// The labour totals and the foreign-currency costs depend on footerShowsTotals(), so they are
// worked out again after the footer switches.
void Tu_sts_F::footerPanelsShown()
{
    subcontractView();
    currencyView();
}

void Tu_sts_F::toggleBarcodePanel()
{
    barcodePanel_->toggle();
}

// ---- commands -------------------------------------------------------------------------------------

bool Tu_sts_F::startEditing(bool newProduction)
{
    // Commands may call this first in whatever state the screen is. A production already open
    // stays open and counts as success, even when a new one was asked for.
    if (editing())
        return true;
    // The rules open the buffers and stop the insert or edit of the saved table itself.
    editor_.open(newProduction || data_.uretim().isEmpty() ? documents::DocumentMode::New
                                                           : documents::DocumentMode::Edit);
    editingViews();
    // The answer is read back from the editor instead of being assumed, so callers stop when the
    // production did not open.
    return editing();
}

// Refreshes what depends on the record after a production has been opened; startEditing() and
// openForRow() share it so that both ways in leave the same view.
void Tu_sts_F::editingViews()
{
    subcontractView();
    currencyView();
    partialButtonView();
    statusBarValues();
}

// Opens the production for a change begun on a saved row. The answer starts as NotOpened and is
// replaced only when openForLine() returns, so an error reported on the way leaves it at
// NotOpened. The grid refuses the edit on that answer, and removePart() does nothing.
documents::OpenAnswer Tu_sts_F::openForRow(documents::LineChange change)
{
    if (editing())
        return documents::OpenAnswer::Opened;
    documents::OpenAnswer answer = documents::OpenAnswer::NotOpened;
    ui::runReported([&] { answer = editor_.openForLine(change); });
    if (answer == documents::OpenAnswer::Opened)
        editingViews();
    return answer;
}

// Opens the production before the finder appears, so a refusal comes before the user has searched.
// The finder leaves its choice as the current row of stok_2, from which the key is taken. Closing
// it without a choice leaves the production open and its product unchanged.
void Tu_sts_F::pickProduct()
{
    if (!hooks_.stockFinder)
        return;
    if (!startEditing(false))
        return;
    if (hooks_.stockFinder()) {
        const double stokno = data_.stok_2().fieldByName("AUTO_STOKNO").asFloat();
        uretilecek_stogu_ata(data_, stokno);
        // The variant picker comes up by itself only when the program option is on and the stock
        // has variant rows, so a product without variants brings no extra window.
        if (core::programSwitches().showVariantsAutomatically && hasVariantRows(stokno))
            pickVariant(true);
    }
    statusBarValues();
}

// Works like pickProduct(), with the chosen account read from the current row of cari_2. Without a
// choice the production stays open with its present subcontractor.
void Tu_sts_F::pickSubcontractor()
{
    if (!hooks_.accountFinder)
        return;
    if (!startEditing(false))
        return;
    if (hooks_.accountFinder())
        fasoncuyu_uretime_ata(data_, data_.cari_2().fieldByName("AUTO_CARINO").asFloat());
    subcontractView();
    currencyView();
}

// Serves the button, F5 and, through replacePartStock(), the grid's ellipsis: a choice made in the
// finder, with no scanned text.
void Tu_sts_F::addParts()
{
    addPartsBy(std::nullopt);
}

// Adds parts for three callers: the finder, a scanned barcode and the replacement of a row. In
// each case the chosen stock is the current row of stok_2, and stogu_uretime_ekle() takes it in,
// with replaceRow naming the row whose stock is to be exchanged.
void Tu_sts_F::addPartsBy(const std::optional<QString>& scanned)
{
    grid_->setFocus();
    if (!hooks_.stockFinder || !startEditing(false))
        return;
    const bool replacing = replacing_;
    // With serial entry on, the finder comes back after each choice until it is closed without
    // one. A replacement concerns one row and a scan brings one stock, so both go through the loop
    // once.
    const bool serial = core::invoiceSettings(data_.i_ayar()).serialEntry && !replacing && !scanned;
    // The row is remembered by its buffer key before the finder opens. It is read from uh_tmp,
    // which is why startEditing() has to come first.
    std::optional<double> replaceRow;
    if (replacing && !data_.uh_tmp().isEmpty())
        replaceRow = data_.uh_tmp().fieldByName("AUTO_URHTMPNO").asFloat();
    // The request holds for this call only; the local copy above carries it on, and the next F5
    // adds a row again.
    replacing_ = false;
    bool chosen = false;
    bool added = false;
    // The variant a scanned barcode names, for the row that scan added.
    std::optional<stock::Variant> scannedVariant;
    do {
        stock::StockPick pick;
        if (!scanned)
            pick.chosen = hooks_.stockFinder();
        else if (hooks_.stockScanner)
            pick = hooks_.stockScanner(*scanned);
        chosen = pick.chosen;
        if (chosen) {
            stogu_uretime_ekle(data_, data_.stok_2().fieldByName("AUTO_STOKNO").asFloat(), std::nullopt, replaceRow);
            added = true;
            scannedVariant = pick.variant;
        }
    } while (chosen && serial);
    // A variant named by the barcode settles the matter, so the automatic picker in the other
    // branch is not opened for that row.
    if (scannedVariant) {
        // A scanned variant barcode names the row's variant.
        db::Table& row = data_.uh_tmp();
        if (editing() && !row.isEmpty()) {
            if (!row.isEditing())
                row.edit();
            stock::writeVariant(row, *scannedVariant);
        }
    } else if (added && core::programSwitches().showVariantsAutomatically && editing() && !data_.uh_tmp().isEmpty()
               && hasVariantRows(data_.uh_tmp().fieldByName("STOKNO").asFloat())) {
        pickVariant(false);
    }
    statusBarValues();
    if (added)
        focusQuantity();
}

// Passes the wish to replace through replacing_, which addPartsBy() reads and clears, so it must
// be set immediately before the call.
void Tu_sts_F::replacePartStock()
{
    replacing_ = true;
    addParts();
}

// Adds the part whose barcode stands in the panel. Spaces around the number are dropped, and text
// that is blank after that brings a message instead of a search.
void Tu_sts_F::addByBarcode()
{
    const QString scanned = barcodePanel_->edit()->text().trimmed();
    if (scanned.isEmpty()) {
        ui::messages().information(QStringLiteral("Uyarı"), QStringLiteral("Bulunacak Barkod Numarasını Girmediniz.."));
    } else {
        try {
            addPartsBy(scanned);
        } catch (...) {
            // The edit is emptied on an error too, so the next scan does not join onto the old
            // number. The exception goes on to the caller, which reports it.
            barcodePanel_->edit()->clear();
            barcodePanel_->edit()->setFocus();
            throw;
        }
    }
    // addPartsBy() has moved the focus to the grid; taking it back lets the next barcode be
    // scanned without a click.
    barcodePanel_->edit()->clear();
    barcodePanel_->edit()->setFocus();
}

// Deletes the current part row, from the buffer when a production is open. For a saved row
// openForRow() decides: Opened leaves the row in place for a second delete, AsIs deletes it here,
// and NotOpened changes nothing.
void Tu_sts_F::removePart()
{
    db::DataSet* rows = data_.source(QStringLiteral("u_hrkt_S")).dataSet();
    auto* table = qobject_cast<db::Table*>(rows);
    if (!table || table->isEmpty())
        return;
    // A saved row is removed through the buffers: the production opens on it first, where a second
    // delete removes it.
    if (editing() || openForRow(documents::LineChange::Delete) == documents::OpenAnswer::AsIs) {
        try {
            table->remove();
        } catch (const db::Abort&) {
        }
    }
    statusBarValues();
}

// Guards the commands that print saved data or go to another screen. True means that the user has
// been warned and the caller must stop. The two saved tables are tested besides the editor,
// because they can be in an edit state of their own.
bool Tu_sts_F::refusedWhileEditing()
{
    if (!editing() && !data_.uretim().isEditing() && !data_.u_hrkt().isEditing())
        return false;
    ui::messages().warning(QStringLiteral("Uyarı"),
                           QStringLiteral("Üretim İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."));
    return true;
}

// Shared by the product and part cards. It checks the right S_G, then the hook and unsaved work,
// and only then moves stok to the card. A key of 0, which callers pass for an empty dataset, opens
// the card on the row where stok already stands. The result is true only when the card was opened.
bool Tu_sts_F::stockCard(double stokno)
{
    if (!core::hasRight(QStringLiteral("S_G"))) {
        ui::messages().warning(kRefused, QStringLiteral("Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return false;
    }
    if (!hooks_.stockCard || refusedWhileEditing())
        return false;
    if (stokno > 0)
        data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {stokno});
    hooks_.stockCard();
    return true;
}

void Tu_sts_F::openProductCard()
{
    db::DataSet* h = data_.source(QStringLiteral("uretim_S")).dataSet();
    stockCard(h && !h->isEmpty() ? h->fieldByName("UR_STOKAUTONO").asFloat() : 0);
}

void Tu_sts_F::openPartCard()
{
    db::DataSet* rows = data_.source(QStringLiteral("u_hrkt_S")).dataSet();
    stockCard(rows && !rows->isEmpty() ? rows->fieldByName("STOKNO").asFloat() : 0);
}

// Called from eventFilter() when the subcontractor's name is clicked. The right C_G is tested
// first, so a user without it gets that message even while a production is open.
void Tu_sts_F::openSubcontractorCard()
{
    if (!core::hasRight(QStringLiteral("C_G"))) {
        ui::messages().warning(kRefused, QStringLiteral("Cari Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return;
    }
    if (!hooks_.accountCard || refusedWhileEditing())
        return;
    // Reading the saved table is enough here, because refusedWhileEditing() has just ruled out an
    // open buffer with a newer subcontractor.
    const double carino = data_.uretim().fieldByName("FASONCU_AUTO_NO").asFloat();
    if (carino > 0)
        data_.cari().locate(QStringLiteral("AUTO_CARINO"), {carino});
    hooks_.accountCard();
}

// Starts a new production from the one on show. The values to carry over are copied out of the
// header first, because opening the new production changes what stands behind the source, and are
// then offered to the rules through the rule context.
void Tu_sts_F::partialProduction()
{
    db::DataSet* h = data_.source(QStringLiteral("uretim_S")).dataSet();
    if (!h || h->isEmpty())
        return;
    // An order whose number is empty or only spaces stops here. The test comes before
    // refusedWhileEditing(), so that while the order is still open the user is led to the empty
    // field and not just told to save.
    if (isOrderWord(h->fieldByName("HESAP").asString(), stateWords())
        && h->fieldByName("UR_EVRAKNO").asString().trimmed().isEmpty()) {
        ui::messages().information(
            QStringLiteral("Uyarı"),
            QStringLiteral("Raporlamalarda;\rbu siparişle - parçalı üretimleri ilişkilendirebilmek için,\r\r"
                           "Lütfen, Siparişin Evrak Numarası Alanını Doldurunuz.."));
        // false stands for the general panel, where UR_EVRAKNO lies; openRates() passes true for
        // fields on the special panel.
        focusOnHeader(false, QStringLiteral("UR_EVRAKNO"));
        return;
    }
    if (refusedWhileEditing())
        return;
    // The order's values for the new production (the rules fill it from them).
    QVariantMap kept;
    // UR_STOKMIKTARI is not in the list, so the order's quantity is not carried over by this map.
    // A field that a partial production should inherit has to be named here.
    for (const char* name : {"UR_STOKAUTONO",
                             "RENK",
                             "RENKKODU",
                             "PARTINO",
                             "BEDENNO",
                             "DEPONO",
                             "FASONCU_AUTO_NO",
                             "FASON_URETIM",
                             "MALIYETE_ISCILIK_DAHIL",
                             "KPB_ISCILIK_FIYAT",
                             "DVZ_ISCILIK_FIYAT",
                             "DVZ_FYTLNDRMS",
                             "DVZ_SIMGE",
                             "C_HESAP",
                             "FASON_HESAP_DVZ",
                             "UR_EMIR_TARIHI",
                             "UR_EVRAKNO",
                             "UR_GRUBU",
                             "UR_KODU",
                             "UR_OZKOD1",
                             "UR_OZKOD2",
                             "UR_ADI"})
        kept.insert(QLatin1String(name), h->fieldByName(name).value());
    {
        // The values stay in the rule context for this block only. Held any longer, they would
        // also reach the next ordinary new production.
        const platform::ScopedValue<std::optional<QVariantMap>> partial(production::ruleContext().partialFrom,
                                                                        std::move(kept));
        startEditing(true);
    }
    subcontractView();
    currencyView();
    partialButtonView();
}

void Tu_sts_F::clonePart()
{
    // The current row is copied as shown (a saved row or a buffer row), then the production is
    // opened and the copy added after its last row; the clipboard keeps no keys or links.
    try {
        // When nothing could be copied the method ends here, so the production is not opened for
        // no purpose.
        if (!invoices::uretim_satirini_xmle_kopyala(data_, invoices::kProductionLineClipboard))
            return;
        if (!startEditing(false))
            return;
        invoices::uretim_satirini_xmlden_klonla(data_, invoices::kProductionLineClipboard);
    } catch (const std::exception&) {
        // A refusal already said why; a value the row refuses adds nothing.
    }
    statusBarValues();
}

// Fills the part rows from the bill of the produced stock. That needs an open production with a
// product, so both are secured before uretim_icerik_planini_getir() runs.
void Tu_sts_F::fillFromBill()
{
    if (!startEditing(false))
        return;
    if (data_.u_tmp().fieldByName("UR_STOKAUTONO").asFloat() <= 0) {
        ui::messages().information(QStringLiteral("Üretilecek Ürünü Seçiniz.."),
                                   QStringLiteral("Lütfen Öncelikle, Üretilen Ürünü Seçiniz.."));
        // The finder is offered once. The key is tested again afterwards because it may have been
        // closed without a choice, and then nothing is filled.
        pickProduct();
        if (data_.u_tmp().fieldByName("UR_STOKAUTONO").asFloat() <= 0)
            return;
    }
    uretim_icerik_planini_getir(data_);
    statusBarValues();
}

// Lets the close question be skipped for a new production in which nothing has been entered. The
// first group holds the record keys, the second the text fields, and uh_tmp is passed so that part
// rows count as content. A saved production opened for a change does not qualify, whatever its
// fields hold.
bool Tu_sts_F::holdsNothingYet()
{
    if (editor_.mode() != documents::DocumentMode::New)
        return false;
    return core::holdsNothingYet(
        data_.u_tmp(),
        {{"UR_STOKAUTONO", "FASONCU_AUTO_NO"},
         {"UR_STOKCINSI", "UR_ADI", "UR_KODU", "UR_EVRAKNO", "UR_OZKOD1", "UR_OZKOD2", production::fields::kNote}},
        data_.uh_tmp());
}

// Asks only whether a variant row exists, so one row is enough and the query stops there. A key of
// 0 or less means no stock and is answered without a query.
bool Tu_sts_F::hasVariantRows(double stokno)
{
    if (stokno <= 0)
        return false;
    db::Query rows(data_.sh_bky().database(), QStringLiteral("SELECT 1 FROM sh_bky WHERE STOKNO = ? LIMIT 1"));
    rows.addBindValue(stokno);
    rows.open();
    return !rows.eof();
}

// Opens the variant picker for the product (true) or the current part row (false). It does not
// open the production itself: called outside an edit it does nothing, so callers run
// startEditing() first.
void Tu_sts_F::pickVariant(bool product)
{
    if (!hooks_.variantPicker || !editing())
        return;
    // The picker writes the chosen variant into the header (the produced stock) or into the
    // current part row, whichever it is told; it works on the card current in Data.stok.
    const double stokno = product ? data_.u_tmp().fieldByName("UR_STOKAUTONO").asFloat()
                                  : (data_.uh_tmp().isEmpty() ? 0 : data_.uh_tmp().fieldByName("STOKNO").asFloat());
    if (stokno <= 0 || !data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {stokno}))
        return;
    hooks_.variantPicker(product ? stock::ProductionRow::Header : stock::ProductionRow::Part);
}

void Tu_sts_F::pickPartVariant()
{
    if (!hooks_.variantPicker)
        return;
    db::DataSet* rows = data_.source(QStringLiteral("u_hrkt_S")).dataSet();
    if (!rows || rows->isEmpty())
        return;
    if (!editing()) {
        // A saved row: the production is opened and the same row found in the buffers.
        const QVariant key = rows->fieldByName("AUTO_UHNO").value();
        if (!startEditing(false))
            return;
        // Opening the production may leave uh_tmp on a different row, so the row is found again by
        // the key read beforehand. Without a key there is nothing to search for.
        if (!key.isNull())
            data_.uh_tmp().locate(QStringLiteral("AUTO_UHNO"), {key});
    }
    pickVariant(false);
    statusBarValues();
    focusQuantity();
}

void Tu_sts_F::printRecord()
{
    printSaved(true);
}

void Tu_sts_F::printOrder()
{
    printSaved(false);
}

// Both prints work from the saved production, so they are refused while changes are open and
// skipped when there is no production. The callback shows the finished report as a preview over
// this screen.
void Tu_sts_F::printSaved(bool record)
{
    if (refusedWhileEditing() || data_.uretim().isEmpty())
        return;
    printProduction(data_, record ? ProductionPrint::Record : ProductionPrint::Order,
                    [this](report::Report& r) { report::preview(r, this); });
    statusBarValues();
}

// Prints the material plan for a quantity the user is asked for, with the header's UR_STOKMIKTARI
// as the proposal. The plan is opened only after that answer, so cancelling the question leaves it
// untouched.
void Tu_sts_F::printPlan()
{
    if (refusedWhileEditing())
        return;
    db::Table& header = data_.uretim();
    db::Table& cards = data_.stok();
    const double stokno = header.isEmpty() ? 0 : header.fieldByName("UR_STOKAUTONO").asFloat();
    // The locate is more than a test: the unit shown in the question is read from the card it
    // moves to, so it has to succeed before the question is asked.
    if (stokno <= 0 || !cards.isActive() || !cards.locate(QStringLiteral("AUTO_STOKNO"), {stokno})) {
        ui::messages().information(QStringLiteral("Uyarı"), QStringLiteral("Yazdırılacak Stok Bulunamadı.."));
        return;
    }
    const std::optional<double> planned =
        askPlannedQuantity(cards.fieldByName("BIRIMI").asString(),
                           db::format::formatGeneral(header.fieldByName("UR_STOKMIKTARI").asFloat()));
    if (!planned)
        return;
    db::Table& plan = data_.ur_plan();
    // The bill's view is open only while it is needed: opened here, closed again after the print.
    const bool opened = !plan.isActive();
    if (opened) {
        try {
            plan.open();
        } catch (const std::exception&) {
            // A failed open may leave the table partly open, so it is closed again. An error from
            // that close is dropped, since the user is told below that the plan could not be
            // opened.
            try {
                plan.close();
            } catch (...) {
            }
            ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Üretim Planlama Tablosu Açılamadı.."));
            return;
        }
    }
    // The destructor closes the plan on every way out from here, including an exception during the
    // print. When opened is false the plan was already in use elsewhere and stays open.
    struct CloseAfter {
        db::Table& plan;
        bool opened;
        ~CloseAfter()
        {
            if (opened && plan.isActive())
                plan.close();
        }
    } closeAfter{plan, opened};
    printMaterialPlan(data_, *planned, [this](report::Report& r) { report::preview(r, this); });
}

// Takes the fields and titles from the grid's own columns, so the sheet gets the headings seen on
// the screen, with the Kpb prefixes already removed.
void Tu_sts_F::exportSheet()
{
    std::vector<SheetColumn> columns;
    for (const ui::GridColumn& c : grid_->columns())
        columns.push_back({c.field, c.title});
    // The sheet is built inside the callback, so the work is done only once exportSpreadsheet()
    // calls with a path.
    ui::exportSpreadsheet(kProductionSheetTitle,
                          [&](const QString& path) { platform::writeXlsx(productionSheet(data_, columns), path); });
    statusBarValues();
}

// Checks what the rate picker needs before it opens: a currency symbol, a record for it, and the
// date and time whose rates are to be taken. Each failure ends the method at the field concerned,
// so only the first missing value is reported.
void Tu_sts_F::openRates()
{
    db::DataSet* h = data_.source(QStringLiteral("uretim_S")).dataSet();
    if (!h || h->isEmpty())
        return;
    // A missing value is shown on its side of the header, focused.
    const QString symbol = h->fieldByName("DVZ_SIMGE").asString();
    if (symbol.isEmpty())
        return refuseAt(true, QStringLiteral("DVZ_SIMGE"), QStringLiteral("Lütfen Önce Döviz Biriminizi Giriniz"));
    if (!data_.dvz_brm_2().locate(QStringLiteral("SIMGESI"), {symbol}))
        return refuseAt(true, QStringLiteral("DVZ_SIMGE"),
                        QStringLiteral("Belittiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! "));
    if (h->fieldByName("UR_TARIHI").isNull())
        return refuseAt(false, QStringLiteral("UR_TARIHI"), QStringLiteral("Üretim Tarihini Girmediniz! "));
    if (h->fieldByName("UR_SAATI").isNull())
        return refuseAt(true, QStringLiteral("UR_SAATI"), QStringLiteral("Üretim Saatini Girmediniz! "));
    // exec() returns when the picker is closed, so the views below already see the rates as they
    // were left.
    Tu_kur_F rates(data_, hooks_.currencyCard, this);
    rates.exec();
    subcontractView();
    currencyView();
    statusBarValues();
}

// Called at each key typed in a labour price. It writes to u_tmp only while a production is open,
// so typing alone does not open one.
void Tu_sts_F::labourTyped(bool own, const QString& typed)
{
    // Each whole number typed so far is written at once, so the rules show the other currency's
    // price and the totals while the user types; a text that is no number yet waits for its next key.
    const std::optional<double> value = typedLabourPrice(typed);
    if (!value || !editing())
        return;
    db::Table& h = data_.u_tmp();
    auto* edit = qobject_cast<QLineEdit*>(
        control(own ? QStringLiteral("KPB_ISCILIK_FIYAT") : QStringLiteral("DVZ_ISCILIK_FIYAT")));
    // Taken before the write, because the bound edit may show the new value in its own format and
    // move the caret.
    const int caret = edit ? edit->cursorPosition() : 0;
    db::Field& field = h.fieldByName(own ? QStringLiteral("KPB_ISCILIK_FIYAT") : QStringLiteral("DVZ_ISCILIK_FIYAT"));
    if (!h.isEditing())
        h.edit();
    field.setAsFloat(*value);
    // The edit keeps the text as typed ("1,50" stays, not "1,5").
    if (edit && edit->text() != typed) {
        // setText() puts the caret at the end, so it is set back afterwards. Someone correcting
        // the 1 in "1,50" stays beside it and is not thrown behind the 0.
        edit->setText(typed);
        edit->setCursorPosition(caret);
    }
}

} // namespace production

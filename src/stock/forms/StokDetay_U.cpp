/*
 * Shows the variant rows of the current stock card, narrows them by five text boxes and two check
 * boxes, and hands the chosen row to the open documents. The constructor builds the widgets; the
 * first showing fills them from the card, and from then on a change in a box filters the rows
 * again. Enter, a double click, TAMAM and a variant handed back by the movement report all end in
 * the same confirming step. The rows belong to the shared table sh_bky, so hiding the window
 * clears the filter it has set there.
 */
#include "stock/forms/StokDetay_U.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "stock/field_names.h"
#include "stock/forms/form_parts.h"
#include "stock/forms/run_reported.h"
#include "stock/forms/s_siparisler_U.h"
#include "stock/movement_entry.h"
#include "stock/stock_state.h"
#include "stock/variant_picker.h"
#include "ui/db_grid.h"
#include "ui/db_image.h"
#include "ui/heading.h"
#include "ui/layout_store.h"
#include "ui/messages.h"

namespace fields = stock::fields;

namespace {

QString caption(const QString& caption, const QString& fallback)
{
    return stock::captionLabel(caption, fallback).trimmed();
}

// Positions in the column list given to grid_ in build(). They have to move along when a column is
// added or removed before them.
constexpr int kOrderSalesColumn = 7;
constexpr int kOrderPurchaseColumn = 8;

} // namespace

// The members are set before build() runs, which already needs data_ for the bindings and hooks_
// to decide whether the movement buttons are enabled.
TStokDetay_F::TStokDetay_F(core::TData& data, Hooks hooks, QWidget* parent, Purpose purpose,
                           stock::ProductionRow productionRow)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks)), purpose_(purpose), productionRow_(productionRow)
{
    setObjectName(QStringLiteral("StokDetay_F"));
    setShownName(stock::stok_detay_ekrani);
    build();
}

TStokDetay_F::~TStokDetay_F() = default;

// Finds the box by the object name given in build(); null when no child has that name.
QComboBox* TStokDetay_F::combo(const QString& objectName) const
{
    return findChild<QComboBox*>(objectName);
}

QPushButton* TStokDetay_F::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void TStokDetay_F::build()
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("STOK MİKTAR ALT GRUBU BİLGİLERİ"), QStringLiteral("Label_baslik"),
                                   {.scale = 1.3, .centered = true}));

    auto* card = new QHBoxLayout;
    for (const char* field : {"GRUBU", "CINSI"}) {
        auto* label = new ui::DbLabel;
        // toLower does not follow the system locale, so CINSI gives DBText_cinsi on a Turkish
        // system too, without a dotless i.
        label->setObjectName(QStringLiteral("DBText_") + QString::fromLatin1(field).toLower());
        label->bind(&data_.source(QStringLiteral("stok_S")), QLatin1String(field));
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        card->addWidget(label);
    }
    card->addStretch();
    main->addLayout(card);

    auto* criteria = new QGridLayout;
    // Creates one box with its label and stores the box in the member passed by reference. The
    // label is named "Label_" plus the box's name, which is how prepare() finds it again to set
    // the caption.
    auto makeCombo = [&](QComboBox*& box, const char* objectName, int column) {
        box = new QComboBox;
        box->setObjectName(QLatin1String(objectName));
        box->setEditable(true);
        box->lineEdit()->setMaxLength(5);
        box->setMinimumWidth(110);
        // Without this, Enter in an editable box would add the typed text to its list.
        box->setInsertPolicy(QComboBox::NoInsert);
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("Label_") + QLatin1String(objectName));
        label->setBuddy(box);
        criteria->addWidget(label, 0, column);
        criteria->addWidget(box, 1, column);
        // The signal comes for typing and choosing, but also while prepare() clears and fills the
        // boxes. prepared_ is still false then, so the filter does not run on half-filled boxes.
        connect(box, &QComboBox::currentTextChanged, this, [this] {
            if (prepared_)
                stock::runReported([this] { filtrele(); });
        });
    };
    makeCombo(renk_, "ComboBox_renk", 0);
    makeCombo(bedenno_, "ComboBox_bedenno", 1);
    makeCombo(depono_, "ComboBox_depono", 2);
    makeCombo(renkkodu_, "ComboBox_renkkodu", 3);
    makeCombo(partino_, "ComboBox_partino", 4);
    zero_ = new QCheckBox(QStringLiteral("Kalan Miktarı 0 Olanları Gösterme"));
    zero_->setObjectName(QStringLiteral("CheckBox_kalan"));
    scrap_ = new QCheckBox(QStringLiteral("Fire Depolarını Gösterme"));
    scrap_->setObjectName(QStringLiteral("CheckBox_fire_depolari_gosterme"));
    // Ticks restored from the layout store toggle the boxes as well; until prepared_ is set they
    // do not filter, and showEvent applies them afterwards.
    for (QCheckBox* box : {zero_, scrap_})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (prepared_)
                stock::runReported([this] { filtrele(); });
        });
    criteria->addWidget(zero_, 0, 5);
    criteria->addWidget(scrap_, 1, 5);
    auto* orders = new QPushButton(QStringLiteral("Siparişleri Göster"));
    orders->setObjectName(QStringLiteral("Button_siparisleri_goster"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press this
    // one.
    orders->setAutoDefault(false);
    connect(orders, &QPushButton::clicked, this, [this] { stock::runReported([this] { toggleOrders(); }); });
    criteria->addWidget(orders, 0, 6, 2, 1);
    criteria->setColumnStretch(7, 1);
    main->addLayout(criteria);

    auto* middle = new QHBoxLayout;
    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("sh_bky_S")));
    // Other methods address these columns by number: 0 to 4, 6, 9 and 10 for titles in prepare(),
    // 7 and 8 for the order columns. The first five stand in the same order as the boxes above the
    // grid.
    grid_->setColumns(
        {{QStringLiteral("RENK"), QString(), 90},
         {QStringLiteral("BEDENNO"), QString(), 80},
         {QStringLiteral("DEPONO"), QString(), 90},
         {QStringLiteral("RENKKODU"), QString(), 80},
         {QStringLiteral("PARTINO"), QString(), 80},
         {QStringLiteral("KALAN_MIKTAR"), QStringLiteral("KALAN MIKTAR"), 95},
         {QStringLiteral("BIRIMI"), QString(), 60},
         {QString::fromLatin1(fields::kVariantCustomerOrders), QStringLiteral("SİPARİŞ MİK. -MÜŞTERİ"), 140, false},
         {QString::fromLatin1(fields::kVariantSupplierOrders), QStringLiteral("SİPARİŞ MİK. -TEDARİKÇİ"), 150, false},
         {QStringLiteral("BIRIM2_KALAN_MIKTAR"), QString(), 95},
         {QStringLiteral("BIRIM2"), QString(), 60},
         {QStringLiteral("DEV_MIKTAR"), QStringLiteral("Miktar1_Devreden"), 110},
         {QStringLiteral("TOPGIREN"), QStringLiteral("Miktar1_Toplam Giren"), 130},
         {QStringLiteral("TOPCIKAN"), QStringLiteral("Miktar1_Toplam Çıkan"), 130},
         {QStringLiteral("BIRIM2_DEV_MIKTAR"), QStringLiteral("Miktar2_Devreden"), 110},
         {QStringLiteral("BIRIM2_MIKTARI_GIREN"), QStringLiteral("Miktar2_Toplam Giren"), 130},
         {QStringLiteral("BIRIM2_MIKTARI_CIKAN"), QStringLiteral("Miktar2_Toplam Çıkan"), 130},
         {QStringLiteral("KPB_TOPGIRISTUTARI"), QStringLiteral("KPB Toplam Giriş Tutarı"), 150},
         {QStringLiteral("KPB_TOPCIKISTUTARI"), QStringLiteral("KPB Toplam Çıkış Tutarı"), 150}});
    grid_->setEditable(false);
    grid_->setRowSelect(true);
    // Lets eventFilter() see the grid's keys before the grid handles them.
    grid_->installEventFilter(this);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { stock::runReported([this] { tamam(); }); });
    middle->addWidget(grid_, 1);

    auto* side = new QVBoxLayout;
    // Makes a button of the right-hand column and returns it, so the caller can still disable it
    // or change its tooltip. The action runs through runReported, as the other actions here do.
    auto sideButton = [&](const char* objectName, const QString& text, std::function<void()> run) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(objectName));
        b->setAutoDefault(false);
        b->setToolTip(QStringLiteral("Stok Eski Hareketleri..           (Alt+ E)"));
        connect(b, &QPushButton::clicked, this, [run = std::move(run)] { stock::runReported(run); });
        side->addWidget(b);
        return b;
    };
    // Stays disabled when the caller gave no movement report. This is decided once, at
    // construction.
    sideButton("Button_tum_hareketler", QStringLiteral("Stoğa Ait &Tüm Hareketler"), [this] {
        movements(false);
    })->setEnabled(bool(hooks_.movementReport));
    sideButton("Button_grup_hareketleri", QStringLiteral("Sadece Seçili &Grubun Hareketleri"), [this] {
        movements(true);
    })->setEnabled(bool(hooks_.movementReport));
    QPushButton* buyers = sideButton("Button_siparis_verenler", QStringLiteral("Sipariş Verenler ?"), [this] {
        Ts_siparisler_F list(data_, this);
        list.exec();
    });
    buyers->setToolTip(QString());
    // Appears together with the order columns, through showOrderColumns().
    buyers->hide();
    side->addStretch();
    middle->addLayout(side);
    main->addLayout(middle, 1);

    bottom_ = new QWidget;
    bottom_->setObjectName(QStringLiteral("Panel_alt"));
    bottom_->setMinimumHeight(40);
    const stock::ChoiceButtons choice = stock::makeChoiceButtons(bottom_);
    ok_ = choice.ok;
    cancel_ = choice.cancel;
    for (QPushButton* b : {ok_, cancel_})
        b->resize(110, 30);
    connect(ok_, &QPushButton::clicked, this, [this] { stock::runReported([this] { tamam(); }); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    main->addWidget(bottom_);

    // The two check boxes are kept between showings.
    addLayoutPart(
        [this](ui::LayoutStore& store) {
            // The keys must be the same as in the saving part below; a key not stored yet reads as
            // unticked.
            zero_->setChecked(store.value(QStringLiteral("CheckBox_kalan"), false).toBool());
            scrap_->setChecked(store.value(QStringLiteral("CheckBox_fire_depolari_gosterme"), false).toBool());
        },
        [this](ui::LayoutStore& store) {
            store.setValue(QStringLiteral("CheckBox_kalan"), zero_->isChecked());
            store.setValue(QStringLiteral("CheckBox_fire_depolari_gosterme"), scrap_->isChecked());
        });
    resize(980, 520);
}

// Makes a plain Enter on the grid confirm the current row. Returning true keeps the key from the
// grid; any other key or watched object goes on to the base class.
bool TStokDetay_F::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the numeric keypad carries KeypadModifier, so that bit is masked out before the
        // test. Ctrl+Enter or Shift+Enter still fails it and is not taken as a confirmation.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            stock::runReported([this] { tamam(); });
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

void TStokDetay_F::resizeEvent(QResizeEvent* event)
{
    ui::Screen::resizeEvent(event);
    // TAMAM ends 35 pixels left of the bottom panel's centre, İPTAL begins 35 pixels right of it.
    const int centre = bottom_->width() / 2;
    // The two buttons are placed by hand, so each resize has to do it again. In a panel 980 wide
    // and 40 high, with buttons of 110 by 30, TAMAM goes to x 345, İPTAL to x 525, and both to y
    // 5.
    const int top = (bottom_->height() - ok_->height()) / 2;
    ok_->move(centre - 35 - ok_->width(), top);
    cancel_->move(centre + 35, top);
}

// Loads what depends on the card: the lists of names for the boxes, and the captions from the
// program options. It is called from showEvent() before prepared_ is set.
void TStokDetay_F::prepare()
{
    chosenLabel_.reset();

    db::Table& rows = data_.sh_bky();
    // Remembered before this window sets a filter, so that hideEvent() can put the same state
    // back.
    wasFiltered_ = rows.isFiltered();
    // With no card the number is 0, and the names are asked for with that.
    const qint64 stockNo = data_.stok().isEmpty() ? 0 : data_.stok().fieldByName("AUTO_STOKNO").asInteger();
    const stock::VariantPickerNames names = stock::variantPickerNames(data_, stockNo);
    const std::pair<QComboBox*, const QStringList*> lists[] = {{renk_, &names.renk},
                                                               {bedenno_, &names.bedenno},
                                                               {depono_, &names.depono},
                                                               {renkkodu_, &names.renkkodu},
                                                               {partino_, &names.partino}};
    for (const auto& [box, list] : lists) {
        box->clear();
        box->addItems(*list);
        // Adding items to an empty box selects the first one. Without this reset that name would
        // stand in the box and narrow the rows at the first filtering.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    const core::VariantCaptions options = core::programOptions().captions;
    const QString captions[] = {caption(options.colour, QStringLiteral("Renk")),
                                caption(options.size, QStringLiteral("Beden No")),
                                caption(options.depot, QStringLiteral("Depo No")),
                                caption(options.colourCode, QStringLiteral("Renk Kodu")),
                                caption(options.batch, QStringLiteral("Parti No"))};
    const QComboBox* boxes[] = {renk_, bedenno_, depono_, renkkodu_, partino_};
    // One index serves the caption, the grid column and the box, so the three orders have to
    // agree: 2 is the depot in captions, boxes and columns alike.
    for (int i = 0; i < 5; ++i) {
        grid_->setColumnTitle(i, captions[i]);
        if (auto* label = findChild<QLabel*>(QStringLiteral("Label_") + boxes[i]->objectName()))
            label->setText(captions[i] + QStringLiteral(" Seçiniz.."));
    }
    grid_->setColumnTitle(6, QStringLiteral("BIRIMI"));
    grid_->setColumnTitle(9, caption(options.secondQuantity, QStringLiteral("Miktar-2")));
    grid_->setColumnTitle(10, caption(options.secondUnit, QStringLiteral("Birim-2")));
}

// Prepares the window on its first showing; once prepared_ is set, a later showing returns early
// and keeps the boxes as they are. The base class goes first.
void TStokDetay_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    stock::runReported([this] { prepare(); });
    // Set after prepare(), which keeps the box signals quiet until the lists are complete.
    prepared_ = true;
    // A tick restored from the last showing applies at once.
    if (zero_->isChecked() || scrap_->isChecked())
        stock::runReported([this] { filtrele(); });
    grid_->setFocus();
}

// Accepting and rejecting both hide the dialog, so this is the one place where the layout is saved
// and the table given back.
void TStokDetay_F::hideEvent(QHideEvent* event)
{
    stock::runReported([this] { saveLayout(); });
    stock::runReported([this] {
        db::Table& rows = data_.sh_bky();
        // The filter text is cleared first, then the on/off state found by prepare() is set again,
        // so the rows are not left narrowed by this window's criteria.
        if (!rows.filter().isEmpty())
            rows.setFilter(QString());
        rows.setFiltered(wasFiltered_);
    });
    ui::Screen::hideEvent(event);
}

// Rebuilds the whole filter from the current state of all boxes, so it does not matter which of
// them changed.
void TStokDetay_F::filtrele()
{
    stock::VariantPickerCriteria criteria;
    // The order is depot, batch, colour, colour code, size, which is not the order on the screen.
    // A swap here would filter one field by another's text.
    criteria.prefixes = {depono_->currentText(), partino_->currentText(), renk_->currentText(),
                         renkkodu_->currentText(), bedenno_->currentText()};
    criteria.hideZero = zero_->isChecked();
    criteria.hideScrapDepots = scrap_->isChecked();
    if (!stock::applyVariantPickerFilter(data_.sh_bky(), criteria))
        ui::messages().warning(QStringLiteral("Uyarı"), stock::tooManyFilterTermsMessage());
}

// Confirms the current row: the variant is kept in chosen_, delivered to the documents whose
// windows are shown, and the dialog closed. With no rows an empty variant, a quantity of 0 and an
// empty unit are delivered, and hasRows tells the receiver so.
void TStokDetay_F::tamam()
{
    // Declared first and so destroyed last: the dialog is accepted after the delivery, and also
    // when the delivery throws. As accepting hides the window, the table's filter is not reset
    // until then.
    struct CloseAtEnd {
        TStokDetay_F* picker;
        ~CloseAtEnd() { picker->accept(); }
    } closeAtEnd{this};
    db::Table& rows = data_.sh_bky();
    const bool hasRows = rows.isActive() && !rows.isEmpty();
    const stock::Variant variant = hasRows ? stock::variantOf(rows) : stock::Variant{};
    chosen_ = variant;
    // Which documents receive the variant depends on the windows shown at this moment, not on who
    // opened the picker. The production row was fixed at construction.
    const stock::VariantReceivers receivers{.salesInvoice = ui::isShown(stock::satis_faturasi_ekrani),
                                            .purchaseInvoice = ui::isShown(stock::alis_faturasi_ekrani),
                                            .production = ui::isShown(stock::uretim_formu_ekrani),
                                            .productionRow = productionRow_};
    stock::deliverVariantToDocuments(data_, receivers, variant, hasRows,
                                     hasRows ? rows.fieldByName("KALAN_MIKTAR").asFloat() : 0,
                                     hasRows ? rows.fieldByName("BIRIMI").asString() : QString());
    // Runs after the delivery, and for the label purpose alone; otherwise chosenLabel_ stays empty
    // as prepare() left it.
    if (purpose_ == Purpose::Label)
        chosenLabel_ = stock::takeLabelVariant(data_);
}

// Keeps the two columns, the buyers button and the caption of the toggle in step. Both buttons are
// found by the names set in build(), so a renaming there must be followed here.
void TStokDetay_F::showOrderColumns(bool shown)
{
    grid_->setColumnVisible(kOrderSalesColumn, shown);
    grid_->setColumnVisible(kOrderPurchaseColumn, shown);
    button(QStringLiteral("Button_siparis_verenler"))->setVisible(shown);
    button(QStringLiteral("Button_siparisleri_goster"))
        ->setText(shown ? QStringLiteral("Siparişleri Gizle") : QStringLiteral("Siparişleri Göster"));
}

void TStokDetay_F::toggleOrders()
{
    if (ordersShown_) {
        ordersShown_ = false;
        showOrderColumns(false);
        return;
    }
    ordersShown_ = true;
    showOrderColumns(true);
    showMaximized();
    // The open order quantities are worked out again each time the columns are shown, for the
    // current card; hiding them needs no calculation.
    if (!data_.stok().isEmpty())
        stock::writeOpenOrderQuantities(data_, data_.stok().fieldByName("AUTO_STOKNO").asInteger());
}

// Opens the movement report for the card, or for the selected variant when asked and a row exists;
// without a row the request carries an empty variant, as for the whole card.
void TStokDetay_F::movements(bool ofSelectedVariant)
{
    if (data_.stok().isEmpty()) {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Hiç Stok Kaydınız Yok! Lütfen Önce Stok Kaydınızı Yapınız."));
        return;
    }
    if (ui::isShown(stock::stok_hareket_raporu_ekrani)) {
        // The report opened the picker: it only closes.
        reject();
        return;
    }
    if (!hooks_.movementReport)
        return;
    const stock::PickerMovements request{.stockNo = data_.stok().fieldByName("AUTO_STOKNO").asInteger(),
                                         .variant = ofSelectedVariant && !data_.sh_bky().isEmpty()
                                             ? stock::variantOf(data_.sh_bky())
                                             : stock::Variant{}};
    // An empty result means no variant was handed back, and the picker stays open unchanged.
    const std::optional<stock::Variant> handedBack = hooks_.movementReport(request);
    if (!handedBack)
        return;
    // A variant that is not among the card's rows is not handed on: the picker stays open.
    if (!stock::locateVariantRow(data_.sh_bky(), *handedBack)) {
        ui::messages().information(QStringLiteral("Bilgi"), stock::handedBackVariantMissingMessage());
        return;
    }
    // locateVariantRow has made the handed-back variant the current row, which is the one tamam()
    // reads.
    tamam();
}

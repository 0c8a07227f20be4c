/*
 * Builds a dialog that finds a barcode and leads on to its stock card. The grid, the navigator and
 * the screen's edited source all use the one data source s_barkod_3_S, so a search only has to
 * move that table's current row. The table is opened when the screen shows and closed when it
 * hides. Going to the stock card starts from the current barcode row, wherever the search or the
 * grid last left it.
 */
#include "stock/forms/br_bul_U.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "stock/field_names.h"
#include "stock/forms/form_parts.h"
#include "stock/forms/run_reported.h"
#include "stock/stock_state.h"
#include "ui/db_grid.h"
#include "ui/db_screen.h"
#include "ui/heading.h"
#include "ui/navigator.h"

namespace fields = stock::fields;

Tbr_bul_F::Tbr_bul_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("br_bul_F"));
    addEditedSource(ui::editedSource(data_.source(QStringLiteral("s_barkod_3_S"))));
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("       Barkod Arama Formu"),
                                   QStringLiteral("Label_baslik"), {.scale = 1.3, .centered = true}));

    auto* search = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Barkodu :"));
    edit_ = new QLineEdit;
    edit_->setObjectName(QStringLiteral("Edit_barkod"));
    label->setBuddy(edit_);
    // textEdited fires for typing but not for setText, so text put in by code starts no search.
    connect(edit_, &QLineEdit::textEdited, this, [this] { stock::runReported([this] { locateBarcode(); }); });
    search->addWidget(label);
    search->addWidget(edit_, 1);
    main->addLayout(search);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("s_barkod_3_S")));
    grid_->setColumns({{QStringLiteral("BARKOD_NUMARASI"), QStringLiteral(" Barkodu"), 170},
                       {QStringLiteral("STOKADI"), QStringLiteral(" Ürün Adı / Cinsi"), 260},
                       {QString::fromLatin1(fields::kBarcodeDescription), QStringLiteral(" Açıklama"), 170},
                       {QStringLiteral("BARKOD_STOKNO"), QStringLiteral("         Auto.Stok No"), 160},
                       {QStringLiteral("AUTO_BARKODNO"), QStringLiteral("        Auto.Barkod No"), 170}});
    grid_->setEditable(true);
    main->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    navigator_ = stock::makeBarcodeNavigator(&data_.source(QStringLiteral("s_barkod_3_S")), this,
                                             QStringLiteral("İptal Et "), QStringLiteral("Barkodu Sil "));
    bottom->addWidget(navigator_);
    bottom->addStretch();
    auto* card = new QPushButton(QStringLiteral("Stok &Kartı"));
    card->setObjectName(QStringLiteral("oxButton_stok_karti"));
    card->setToolTip(QStringLiteral("Stok Kart Kaydını Aç..      (F6)"));
    // In a dialog an auto-default button can be pressed by Enter in an edit; switching this off
    // keeps Enter in "Barkodu :" from opening the card.
    card->setAutoDefault(false);
    card->setEnabled(bool(hooks_.stockCard));
    connect(card, &QPushButton::clicked, this, [this] { stock::runReported([this] { openStockCard(); }); });
    // F6 is bound even when the button is disabled for want of a hook, which is why openStockCard
    // tests the hook before calling it.
    bindKey(QKeySequence(Qt::Key_F6), [this] { stock::runReported([this] { openStockCard(); }); });
    auto* close = new QPushButton(QStringLiteral(" ÇIKIŞ "));
    close->setObjectName(QStringLiteral("oxButton_cikis"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(card);
    bottom->addWidget(close);
    main->addLayout(bottom);
    resize(900, 520);
}

Tbr_bul_F::~Tbr_bul_F() = default;

// Leaves a table that is already open alone, so every search can call it first.
void Tbr_bul_F::openBarcodes()
{
    db::Table& barcodes = data_.s_barkod_3();
    if (!barcodes.isActive())
        barcodes.open();
}

void Tbr_bul_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    stock::runReported([this] { openBarcodes(); });
    edit_->setFocus();
}

void Tbr_bul_F::hideEvent(QHideEvent* event)
{
    stock::runReported([this] { data_.s_barkod_3().close(); });
    ui::Screen::hideEvent(event);
}

void Tbr_bul_F::locateBarcode()
{
    openBarcodes();
    db::Table& barcodes = data_.s_barkod_3();
    // While a row is being entered or changed the search does nothing, so typing here cannot move
    // the table off the unsaved row.
    if (barcodes.isEditing())
        return;
    barcodes.locate(QStringLiteral("BARKOD_NUMARASI"), {edit_->text()});
    edit_->setFocus();
}

void Tbr_bul_F::openStockCard()
{
    db::Table& barcodes = data_.s_barkod_3();
    // Without a current barcode row there is no stock number to look up.
    if (!barcodes.isActive() || barcodes.isEmpty())
        return;
    // Data.stok is moved first because both ways on use its current card: a stock card screen
    // already showing is returned to by closing this dialog, otherwise the hook opens one.
    data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {barcodes.fieldByName("BARKOD_STOKNO").value()});
    if (ui::isShown(stock::stok_karti_ekrani)) {
        reject();
        return;
    }
    if (hooks_.stockCard)
        hooks_.stockCard();
}

/*
 * Lists one card's scrap balance rows in a dialog and steers the row filter behind them through
 * two application flags. Showing sets the flags to scrap-only and switches the table's filter off
 * and on so the rows are chosen anew; hiding stores the layout, swaps the flags back and filters
 * again. The flags and the table are shared with the rest of the program, so the view stays
 * changed for as long as the dialog is up. The controls and the layout functions are made once,
 * when the constructor calls build().
 */
#include "stock/forms/s_fire_U.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "platform/sheet.h"
#include "platform/xlsx_writer.h"
#include "stock/rule_context.h"
#include "stock/scrap_depots.h"
#include "stock/stock_state.h"
#include "stock/variant_row_commands.h"
#include "ui/db_grid.h"
#include "ui/db_image.h"
#include "stock/forms/run_reported.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/sheet_export.h"

namespace {

} // namespace

Ts_fire_F::Ts_fire_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("s_fire_F"));
    whileShown(stock::ruleContext().scrapForm);
    build();
}

Ts_fire_F::~Ts_fire_F() = default;

// The lambdas capture this and read the members when a signal fires, not when it is connected;
// that is why the pop-up handler can use menu_, which is created further down.
void Ts_fire_F::build()
{
    auto* main = new QVBoxLayout(this);
    QLabel* heading = ui::newHeading(stock::kScrapDepotsTitle, QStringLiteral("Label_baslik"));
    main->addWidget(heading);
    auto* name = new ui::DbLabel;
    name->setObjectName(QStringLiteral("DBText_cinsi"));
    name->bind(&data_.source(QStringLiteral("stok_S")), QStringLiteral("CINSI"));
    name->setFont(heading->font());
    main->addWidget(name);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("sh_bky_S")));
    std::vector<ui::GridColumn> columns;
    // A title of 15 characters or more gets a width of 150, a title of up to 14 gets 95.
    for (const stock::ListColumn& c : stock::scrapDepotColumns())
        columns.push_back({c.field, c.title, c.title.size() > 14 ? 150 : 95});
    grid_->setColumns(columns);
    grid_->setRowSelect(true);
    // Qt emits customContextMenuRequested only under this policy. The point it carries is local,
    // while popup() wants global coordinates, hence the mapping through the viewport.
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(grid_->viewport()->mapToGlobal(at)); });
    main->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    export_ = new QPushButton(QStringLiteral("Excele Gönder"));
    export_->setObjectName(QStringLiteral("SpeedButton_excele_gonder"));
    connect(export_, &QPushButton::clicked, this, [this] { stock::runReported([this] { exportRows(); }); });
    auto* close = new QPushButton(QStringLiteral(" ÇIKIŞ "));
    close->setObjectName(QStringLiteral("SpeedButton_cikis"));
    close->setToolTip(QStringLiteral("Formu Kapat..          (Esc)"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // In a dialog Qt lets Enter press an auto-default button, so without this Enter in the grid
    // could start the export or close the form.
    for (QPushButton* b : {export_, close})
        b->setAutoDefault(false);
    bottom->addWidget(export_);
    bottom->addStretch();
    bottom->addWidget(close);
    main->addLayout(bottom);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    // The object name is more than a label: action() finds the entry by it, and showEvent() relies
    // on that.
    auto item = [this](const char* objectName, const QString& text, std::function<void()> run) {
        QAction* a = menu_->addAction(text);
        a->setObjectName(QLatin1String(objectName));
        connect(a, &QAction::triggered, this, [run = std::move(run)] { stock::runReported(run); });
    };
    item("StokAltKirimMiktarBilgisiniGncelle1", QStringLiteral("Aktif Kayıt, Alt Kırım Miktar Bilgisini Güncelle"),
         [this] { stock::recomputeCurrentVariantRow(data_); });
    item("TumAltKrmlarnMiktarBilgisiniGncelle1", QStringLiteral("Tüm Alt Kırımların Miktar Bilgisini Güncelle"),
         [this] { stock::recomputeAllVariantRows(data_); });
    item("AktifKaydSil1", QStringLiteral("Aktif Kaydı Sil"), [this] { stock::deleteCurrentVariantRow(data_); });
    item("RaporablonunuKaydet1", QStringLiteral("Izgara Şablonunu Kaydet"), [this] { saveLayout(); });

    grid_->attachLayout(*this, QStringLiteral("DBGrid1"));
    // The first function restores, the second stores. Each key is tested alone, so a store that
    // holds just a size leaves the position as it is.
    addLayoutPart(
        [this](ui::LayoutStore& store) {
            if (store.contains(QStringLiteral("position")))
                move(store.value(QStringLiteral("position")).toPoint());
            if (store.contains(QStringLiteral("size")))
                resize(store.value(QStringLiteral("size")).toSize());
        },
        [this](ui::LayoutStore& store) {
            store.setValue(QStringLiteral("position"), pos());
            store.setValue(QStringLiteral("size"), size());
        });
    resize(900, 420);
}

// Gives null for an unknown name. showEvent() uses the result unchecked, so its name must match
// the one given in build().
QAction* Ts_fire_F::action(const QString& objectName) const
{
    return menu_->findChild<QAction*>(objectName);
}

void Ts_fire_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    prepared_ = true;
    stock::runReported([this] {
        // Recomputing all rows is not offered while envanter_raporu_ekrani is shown; the other
        // menu entries stay.
        action(QStringLiteral("TumAltKrmlarnMiktarBilgisiniGncelle1"))
            ->setVisible(!ui::isShown(stock::envanter_raporu_ekrani));
        auto& state = platform::appState();
        db::Table& rows = data_.sh_bky();
        // The filter is off while the flags change, so the rows are not filtered in a half-set
        // state. One flag is cleared before the other is set, here and in hideEvent().
        rows.setFiltered(false);
        state.setFlag(stock::fire_depolarini_gizle, false);
        state.setFlag(stock::sadece_fire_depolari, true);
        rows.setFiltered(true);
        grid_->setFocus();
    });
}

// Saving the layout and refiltering are two separate reported steps, with the flag swap between
// them and outside both. The swap must come before the refilter, which chooses the rows by the new
// flags.
void Ts_fire_F::hideEvent(QHideEvent* event)
{
    stock::runReported([this] { saveLayout(); });
    auto& state = platform::appState();
    state.setFlag(stock::sadece_fire_depolari, false);
    state.setFlag(stock::fire_depolarini_gizle, true);
    stock::runReported([this] {
        db::Table& rows = data_.sh_bky();
        rows.setFiltered(false);
        rows.setFiltered(true);
    });
    ui::Screen::hideEvent(event);
}

// The sheet takes its columns from the grid's present layout, not from scrapDepotColumns(). The
// writer captures the column list and the time by reference, so it has to run before
// exportSpreadsheet() returns.
void Ts_fire_F::exportRows()
{
    std::vector<stock::ListColumn> columns;
    for (const ui::ColumnLayout& c : grid_->columnLayouts())
        columns.push_back({c.field, c.title});
    const QDateTime now = QDateTime::currentDateTime();
    ui::exportSpreadsheet(stock::kScrapDepotsTitle,
                          [&](const QString& path) { stock::writeScrapDepotSheet(path, data_, columns, now); });
}

/*
 * Shows the open order lines of the current stock card in a read-only grid with two totals beneath
 * it. The constructor only builds the widgets; the first showing runs fill(), which opens the
 * query in data_, sums its lines and connects the grid to it. Hiding the screen closes that query
 * again. The screen keeps a reference to data_, which must therefore outlive it.
 */
#include "stock/forms/s_siparisler_U.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/field_format.h"
#include "db/query.h"
#include "db/table.h"
#include "stock/forms/form_parts.h"
#include "stock/forms/run_reported.h"
#include "stock/movement_entry.h"
#include "stock/stock_state.h"
#include "stock/variant_picker.h"
#include "ui/db_grid.h"
#include "ui/heading.h"

namespace {

// A variant caption as a column header: the program's caption with its blanks removed.
QString header(const QString& caption, const QString& fallback)
{
    // The blanks go from whatever captionLabel returns, so "Renk Kodu" becomes "RenkKodu".
    return stock::captionLabel(caption, fallback).remove(QLatin1Char(' '));
}

} // namespace

Ts_siparisler_F::Ts_siparisler_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("s_siparisler_F"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("ÜRÜNE AİT SİPARİŞ BİLGİLERİ"),
                                   QStringLiteral("Label_baslik"), {.scale = 1.3, .centered = true}));
    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditable(false);
    main->addWidget(grid_, 1);
    auto* totals = new QFormLayout;
    // Read once, while the screen is built; without a current card the unit labels stay blank.
    const QString unit = data_.stok().isEmpty() ? QString() : data_.stok().fieldByName("BIRIMI").asString();
    // The first parameter is a reference to the member pointer, so each call stores its new edit
    // in customers_ or suppliers_, where fill() later finds it.
    auto total = [&](QLineEdit*& edit, const char* objectName, const QString& text) {
        edit = new QLineEdit;
        edit->setObjectName(QLatin1String(objectName));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(unit));
        totals->addRow(text, row);
    };
    total(customers_, "Edit_musteri_toplam", QStringLiteral("Müşterilerin Verdiği Sipariş Miktarı Toplam"));
    total(suppliers_, "Edit_tedarikci_toplam", QStringLiteral("Tedarikçiye Verilen Sipariş Miktarı Toplam"));
    main->addLayout(totals);
    auto* close = new QPushButton(QStringLiteral(" ÇIKIŞ "));
    close->setObjectName(QStringLiteral("oxButton_cikis"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    main->addWidget(close, 0, Qt::AlignRight);
    resize(980, 480);
}

Ts_siparisler_F::~Ts_siparisler_F() = default;

void Ts_siparisler_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (!filled_)
        stock::runReported([this] { fill(); });
    filled_ = true;
}

void Ts_siparisler_F::fill()
{
    db::Query& query = data_.genel_sorgu_Q();
    // With no current card the lines are looked up for stock number 0 instead of reading a field
    // from an empty table.
    const qint64 stockNo = data_.stok().isEmpty() ? 0 : data_.stok().fieldByName("AUTO_STOKNO").asInteger();
    stock::openOrderLines(query, stockNo);
    query.fieldByName("FAT_TURU").setDisplayValues(QStringLiteral("Satış;Alış"));
    // Works on the lines just opened, so it has to stay after openOrderLines.
    const stock::OpenOrderTotals sums = stock::openOrderTotals(query);
    grid_->setDataSource(&data_.source(QStringLiteral("genel_sorgu_S")));
    std::vector<ui::GridColumn> columns;
    const core::VariantCaptions captions = core::programOptions().captions;
    const std::pair<const char*, QString> titles[] = {
        {"Renk", header(captions.colour, QStringLiteral("Renk"))},
        {"Bedenno", header(captions.size, QStringLiteral("Beden"))},
        {"Depono", header(captions.depot, QStringLiteral("Depo"))},
        {"RenkKodu", header(captions.colourCode, QStringLiteral("RenkKodu"))},
        {"PartiNo", header(captions.batch, QStringLiteral("PartiNo"))}};
    // Columns follow the query's own fields in their order. A field found in titles takes the
    // program's caption, so Depono shows the depot caption; one that is not listed there, such as
    // FAT_TURU, shows its field name.
    for (int i = 0; i < query.fieldCount(); ++i) {
        const QString name = query.field(i).name();
        QString title = name;
        for (const auto& [field, caption] : titles)
            if (name == QLatin1String(field))
                title = caption;
        columns.push_back({name, title, 90});
    }
    grid_->setColumns(columns);
    // Thousands are grouped and two decimals are shown; a negative sum uses the part after the
    // semicolon, which puts the minus in front.
    customers_->setText(db::format::formatFloat(QStringLiteral(",0.00;-,0.00"), sums.customers));
    suppliers_->setText(db::format::formatFloat(QStringLiteral(",0.00;-,0.00"), sums.suppliers));
}

void Ts_siparisler_F::hideEvent(QHideEvent* event)
{
    // The query belongs to data_ and not to this screen, so what fill() opened is closed here
    // explicitly.
    stock::runReported([this] { data_.genel_sorgu_Q().close(); });
    ui::Screen::hideEvent(event);
}

/*
 * Shows the order completion rows in a read-only grid, narrows them by received percentage and
 * exports them to a spreadsheet. The rows live in the shared work table table_2:
 * siparis_sonuclarini_goster has it filled, runs the window modally, then empties and closes it.
 * Inside the window each change of the choice or the percentage ends in sorgula, which puts a
 * filter on that same table, so the grid and the export see the narrowed rows. The destructor
 * lifts the filter again before the table is emptied.
 */
#include "production/forms/Tek_raporlar_F.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "core/settings/state_words_global.h"
#include "db/data_source.h"
#include "db/filter.h"
#include "db/table.h"
#include "production/field_names.h"
#include "production/order_completion.h"
#include "ui/db_grid.h"
#include "ui/layout_store.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"

namespace fields = production::fields;

namespace {

const QString kTitle = QStringLiteral("Siparişi Verilen Üretimlerin, Gelen ve Kalan Miktar Bilgileri");

} // namespace

Tek_raporlar_F::Tek_raporlar_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("ek_raporlar_F"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    title_ = new QLabel(kTitle);
    title_->setObjectName(QStringLiteral("Label_baslik"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    title_->setFont(bold);
    title_->setStyleSheet(QStringLiteral("color: #004868;"));
    title_->setWordWrap(true);
    layout->addWidget(title_);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditable(false);
    grid_->setRowSelect(true);
    grid_->setMultiSelect(true);
    grid_->setWrappedTitles(true);
    grid_->setDataSource(&data_.source(QStringLiteral("table_2_S")));
    const QColor yellow(255, 255, 200);
    const QColor blue(0xe6, 0xf0, 0xff); // the stored colour 16773862
    const Qt::Alignment centred = Qt::AlignCenter;
    auto col = [](const char* f, const char* title, int width) {
        ui::GridColumn c{QLatin1String(f), QString::fromUtf8(title), width};
        return c;
    };
    // The order matters beyond the display: the tints, the alignment and the bold type below go by
    // position in this list, so a column put in between shifts them.
    std::vector<ui::GridColumn> columns = {
        col(fields::kCompletionSubcontractorName, "FASONCU BİLGİSİ", 100),
        col(fields::kCompletionStockName, "STOK CİNSİ", 130),
        col(fields::kCompletionOrderNo, "SİPARİŞ NO", 70),
        col(fields::kCompletionOrders, "SİPARİŞ SAYISI", 90),
        col(fields::kCompletionDeliveries, "GELEN PARTİ", 80),
        col(fields::kCompletionOrdered, "SİPARİŞ MİKTAR TOPLAMI", 140),
        col(fields::kCompletionReceived, "GELEN MİKTAR TOPLAMI", 140),
        col(fields::kCompletionPercent, "GELEN (%)", 60),
        col(fields::kCompletionScrap, "FİRE TOPLAMI", 90),
        col(fields::kCompletionOutstanding, "TEDARİKÇİDE KALAN", 130),
        col(fields::kCompletionOnHand, "İŞYERİMİZDE KALAN", 120),
        col(fields::kCompletionUnit, "BIRIMI", 70),
    };
    // Positions 0 to 2 are the subcontractor, the product and the order number, which together
    // identify a row.
    for (int i = 0; i < 3; ++i)
        columns[std::size_t(i)].tint = yellow;
    for (std::size_t i = 3; i < columns.size(); ++i)
        columns[i].alignment = centred;
    // The quantities (ordered, received, scrap, outstanding, on hand) and their unit; the counts
    // and the percentage stay in normal type.
    for (std::size_t i : {5u, 6u, 8u, 9u, 10u, 11u})
        columns[i].bold = true;
    for (std::size_t i : {5u, 6u, 9u})
        columns[i].tint = blue;
    // Comes after the styling because the list is moved into the grid and must not be used
    // afterwards.
    grid_->setColumns(std::move(columns));
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    auto* range = new QGroupBox(QStringLiteral("GELEN ORANI (%)"));
    range->setObjectName(QStringLiteral("RadioGroup_tamamlanma_orani"));
    auto* rangeLayout = new QHBoxLayout(range);
    all_ = new QRadioButton(QStringLiteral("Hepsi"));
    above_ = new QRadioButton(QStringLiteral("Üstündekiler"));
    below_ = new QRadioButton(QStringLiteral("Altındakiler"));
    // Checked before the handlers below are connected, so building the window runs no query; the
    // same holds for the starting percentage of 50.
    all_->setChecked(true);
    percent_ = new QSpinBox;
    percent_->setObjectName(QStringLiteral("SpinEdit_oran"));
    percent_->setRange(0, 100000);
    percent_->setValue(50);
    for (QRadioButton* r : {all_, above_, below_}) {
        rangeLayout->addWidget(r);
        // Changing the choice toggles two buttons, the one left and the one chosen; reacting only
        // to the one switched on gives one query per change.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                sorgula();
        });
    }
    rangeLayout->addWidget(percent_);
    rangeLayout->addWidget(new QLabel(QStringLiteral("%")));
    // The box is empty for a moment while the user retypes the number; the list is left as it is
    // until there is a figure again.
    connect(percent_, &QSpinBox::valueChanged, this, [this] {
        if (!percent_->cleanText().isEmpty())
            sorgula();
    });
    bottom->addWidget(range);
    bottom->addStretch();
    export_ = new QPushButton(QStringLiteral("Excele Gönder"));
    export_->setObjectName(QStringLiteral("SpeedButton_excele_gonder"));
    auto* exit = new QPushButton(QStringLiteral("Çıkış"));
    exit->setObjectName(QStringLiteral("SpeedButton_cikis"));
    // In a Qt dialog Enter presses an auto-default button; with this off on both buttons, Enter in
    // the percentage box neither closes the window nor starts an export.
    exit->setAutoDefault(false);
    export_->setAutoDefault(false);
    connect(export_, &QPushButton::clicked, this, [this] { exportList(); });
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    bottom->addWidget(export_);
    bottom->addWidget(exit);
    layout->addLayout(bottom);

    // The choice and the percentage of the last showing.
    addLayoutPart(
        [this](ui::LayoutStore& store) {
            // The stored number is the position in the Range enum (0 All, 1 Above, 2 Below), as
            // the saving part below writes it. The enum's order must therefore stay as it is; any
            // other number reads as All.
            const int choice = store.value(QStringLiteral("RadioGroup_tamamlanma_orani"), 0).toInt();
            const int value = store.value(QStringLiteral("SpinEdit_oran"), 50).toInt();
            setRange(choice == 1 ? Range::Above : choice == 2 ? Range::Below : Range::All, value);
        },
        [this](ui::LayoutStore& store) {
            store.setValue(QStringLiteral("RadioGroup_tamamlanma_orani"), int(this->range()));
            store.setValue(QStringLiteral("SpinEdit_oran"), percent());
        });
    resize(1000, 600);
}

// table_2 belongs to the data module and outlives the window, so a filter left on it would still
// narrow the rows for its next user. Errors are swallowed because a destructor must not throw.
Tek_raporlar_F::~Tek_raporlar_F()
{
    try {
        db::Table& t = data_.table_2();
        if (t.isActive()) {
            t.setFiltered(false);
            t.setFilter(QString());
        }
    } catch (...) {
    }
}

// The heading is also the title of the exported sheet, so changing it changes both.
void Tek_raporlar_F::setTitle(const QString& title)
{
    title_->setText(title);
}

QString Tek_raporlar_F::title() const
{
    return title_->text();
}

// Sets both controls silently and then queries at most once. While the window is hidden no query
// runs, since showEvent does it. A percentage outside 0 to 100000 is brought to the nearer limit
// by the spin box.
void Tek_raporlar_F::setRange(Range range, int percent)
{
    const QSignalBlocker quietPercent(percent_);
    percent_->setValue(percent);
    QRadioButton* chosen = range == Range::Above ? above_ : range == Range::Below ? below_ : all_;
    {
        // All three are blocked because checking one button also unchecks another, which would
        // send its own signal.
        const QSignalBlocker a(all_), b(above_), c(below_);
        chosen->setChecked(true);
    }
    if (isVisible())
        sorgula();
}

Tek_raporlar_F::Range Tek_raporlar_F::range() const
{
    return above_->isChecked() ? Range::Above : below_->isChecked() ? Range::Below : Range::All;
}

int Tek_raporlar_F::percent() const
{
    return percent_->value();
}

void Tek_raporlar_F::sorgula()
{
    db::Table& t = data_.table_2();
    if (!t.isActive())
        t.open();
    // The percentage is a value of the condition, never part of its text.
    const Range r = range();
    if (r == Range::All) {
        t.setFilter(db::Filter());
    } else {
        using Op = db::FilterTerm::Op;
        // Both comparisons are strict: at 50, a row with exactly 50 % received is listed neither
        // under "Üstündekiler" nor under "Altındakiler", only under "Hepsi".
        t.setFilter(db::Filter::allOf({{QString::fromLatin1(fields::kCompletionPercent),
                                        r == Range::Above ? Op::Greater : Op::Less, double(percent_->value())}}));
    }
    t.setFiltered(true);
    t.first();
    // Follows the narrowed rows: a choice that leaves no row also switches the export off.
    export_->setEnabled(!t.isEmpty());
}

namespace {

// The moment of the export above the list: the date in H1, the time in I1, both as texts.
ui::ListSheetExtras momentAbove()
{
    ui::ListSheetExtras extras;
    // Read once and copied into the callback, so the date and the time belong to the same moment
    // even when the sheet is filled later.
    const QDateTime now = QDateTime::currentDateTime();
    extras.above = [now](platform::Sheet& sheet) {
        // Rows and columns count from 1, so column 8 is H and column 9 is I.
        sheet.setText(1, 8, now.date().toString(QStringLiteral("dd.MM.yyyy")));
        sheet.setText(1, 9, now.time().toString(QStringLiteral("hh:mm:ss")));
    };
    return extras;
}

} // namespace

void Tek_raporlar_F::exportList()
{
    db::Table& t = data_.table_2();
    if (!t.isActive() || t.isEmpty())
        return;
    ui::openListInSpreadsheet(title(), core::reportSheetOptions(title()), grid_->shownColumns(), t, nullptr, {},
                              momentAbove());
}

// Returns the sheet instead of opening it. Unlike exportList it opens a closed table and does not
// turn back when there are no rows.
platform::Sheet Tek_raporlar_F::exportSheet()
{
    db::Table& t = data_.table_2();
    if (!t.isActive())
        t.open();
    return ui::listSheet(core::reportSheetOptions(title()), grid_->shownColumns(), t, nullptr, {}, momentAbove());
}

void Tek_raporlar_F::showEvent(QShowEvent* event)
{
    setWindowTitle(ui::programCaption());
    ui::Screen::showEvent(event);
    // Runs at each showing, so a range set while the window was hidden takes effect here.
    sorgula();
}

void Tek_raporlar_F::hideEvent(QHideEvent* event)
{
    // Writes the choice and the percentage through the layout part registered in the constructor.
    saveLayout();
    ui::Screen::hideEvent(event);
}

namespace production {

bool siparis_sonuclarini_hazirla(core::TData& data)
{
    db::Table& work = data.table_2();
    try {
        // The rows are worked out completely before the work table is touched, so an error in the
        // calculation cannot leave half of them written.
        const std::vector<OrderCompletionRow> rows =
            orderCompletionRows(data.uretim().database(), core::hesap_kelimeleri().word(4));
        writeOrderCompletion(work, rows);
        return true;
    } catch (const std::exception& e) {
        // Writing may have stopped part of the way, so the table is emptied. An error of the
        // emptying is dropped, so that the message below still gives the first reason.
        try {
            emptyOrderCompletion(work);
        } catch (...) {
        }
        ui::messages().error(
            QStringLiteral("Hata"),
            QStringLiteral("Sipariş Teslimat Sonuçları Hazırlanamadı!\r\r%1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

void siparis_sonuclarini_goster(core::TData& data, QWidget* parent)
{
    if (!siparis_sonuclarini_hazirla(data))
        return;
    {
        // The inner block makes the window's destructor run, and with it the lifting of the
        // filter, before the table is emptied below.
        Tek_raporlar_F report(data, parent);
        report.setTitle(kTitle);
        report.exec();
    }
    // The work table holds rows only while the report is shown.
    db::Table& work = data.table_2();
    emptyOrderCompletion(work);
    work.close();
}

} // namespace production

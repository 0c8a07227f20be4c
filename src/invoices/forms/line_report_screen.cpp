/*
 * Holds the subtotal table and the line commands that derived reports share. A derived report
 * calls enableLineSubtotals and addLineButtons once; from then on a listing ends in
 * alt_toplami_hesapla, and a button or key leads through a member here to the matching command
 * function with the stored hook. Handing over an invoice closes the report with the result kept in
 * handOff_, while the card and movement commands come back to the list and refresh the buttons.
 */
#include "invoices/forms/line_report_screen.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "invoices/forms/invoice_report_criteria.h"
#include "ui/db_grid.h"
#include "ui/resize_watch.h"

namespace invoices {

LineReportScreen::LineReportScreen(const QString& title, db::Table& view, db::DataSource& source, core::TData& data,
                                   Hooks hooks, QWidget* parent)
    : ui::ReportScreen(title, view, source, core::reportScreenOptions(data), parent), data_(data),
      hooks_(std::move(hooks))
{
    if (!data_.rfh_tmp().isActive())
        data_.rfh_tmp().open();
}

LineReportScreen::~LineReportScreen()
{
    // The layout is the report's own, gone by now.
    delete subtotalWatch_;
    // An exception leaving a destructor would end the program, so a failing close is swallowed.
    try {
        if (data_.rfh_tmp().isActive())
            data_.rfh_tmp().close();
    } catch (...) {
    }
}

void LineReportScreen::enableLineSubtotals(std::vector<ui::GridColumn> columns)
{
    setAfterFilter([this] { alt_toplami_hesapla(); });
    enableSubtotals(data_.source(QStringLiteral("rfh_tmp_S")), std::move(columns), [this] {
        applySubtotalLayout();
        alt_toplami_hesapla();
    });
    subtotalWatch_ = ui::whenResized(subtotalGrid(), [this] { applySubtotalLayout(); });
}

void LineReportScreen::addLineButtons()
{
    buttons_ = addLineReportButtons(*this,
                                    {.invoice = [this] { faturasini_ac(); },
                                     .account = [this] { cari_kartini_ac(); },
                                     .stock = [this] { stok_kartini_ac(); },
                                     .movement = [this] { hrkt_kartini_ac(); },
                                     .findAccount = [this] { cari_bul(); },
                                     .findStock = [this] { stok_bul(); }});
}

void LineReportScreen::faturasini_ac()
{
    // Needs addLineButtons to have run, as buttons_.invoice is null until then.
    if (!buttons_.invoice->isEnabled())
        return;
    if (const auto handOff = handOverInvoice(view(), QStringLiteral("FATNO"))) {
        // Stored before accept(), so that the result is in place once the opener reads it.
        handOff_ = *handOff;
        accept();
    }
}

void LineReportScreen::cari_kartini_ac()
{
    openLineAccount(data_, view(), hooks_.accountCard);
    refreshButtons();
}

void LineReportScreen::stok_kartini_ac()
{
    openLineStock(data_, view(), hooks_.stockCard);
    // Runs even when the card was refused or not found, as openLineStock does not report back.
    stockCardClosed();
    refreshButtons();
}

void LineReportScreen::hrkt_kartini_ac()
{
    openLineMovement(data_, view(), hooks_.movementForm);
    refreshButtons();
}

void LineReportScreen::cari_bul()
{
    takeFoundAccount(data_, hooks_.accountFinder, edit(QStringLiteral("Edit_carino")));
}

void LineReportScreen::stok_bul()
{
    takeFoundStock(data_, hooks_.stockFinder, edit(QStringLiteral("Edit_stokno")));
}

void LineReportScreen::showEvent(QShowEvent* event)
{
    // Covers a report shown while the table is closed; the base handler and the layout then find
    // it open.
    if (!data_.rfh_tmp().isActive())
        data_.rfh_tmp().open();
    ui::ReportScreen::showEvent(event);
    applySubtotalLayout();
}

} // namespace invoices

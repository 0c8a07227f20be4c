#pragma once

// What the two reports on saved invoice lines (the invoice-line report and the profit and loss
// report) share beyond their criteria: the line's commands behind their buttons, keys and finders
// (line_report_commands.h), and the subtotal table rfh_tmp, open while the report lives, recomputed
// after every listing and when the subtotal radios change, and laid out again whenever its grid is
// resized or the report is shown.

#include "invoices/forms/line_report_commands.h"
#include "ui/report_screen.h"

namespace core {
class TData;
}

namespace invoices {

class LineReportScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    using Hooks = LineReportHooks;

    ~LineReportScreen() override;

    QPushButton* invoiceButton() const { return buttons_.invoice; }
    QPushButton* accountButton() const { return buttons_.account; }
    QPushButton* stockButton() const { return buttons_.stock; }
    QPushButton* movementButton() const { return buttons_.movement; }

    void faturasini_ac(); // "F&aturası": the line's invoice handed over, the report closes
    // The report's result: the invoice screen to open next with the line's invoice (None when
    // nothing was handed over).
    const core::HandOff<core::InvoiceHandOff>& handOff() const { return handOff_; }
    void cari_kartini_ac(); // "&Cari Kartı"
    void stok_kartini_ac(); // "St&ok Kartı"
    void hrkt_kartini_ac(); // "S.&Hareket"
    void cari_bul();        // ".." of "Cari Auto.No"
    void stok_bul();        // ".." of "Stok Auto.No"

    virtual void alt_toplami_hesapla() = 0;
    virtual void applySubtotalLayout() = 0;

protected:
    LineReportScreen(const QString& title, db::Table& view, db::DataSource& source, core::TData& data, Hooks hooks,
                     QWidget* parent);

    // The subtotal grid on rfh_tmp with these columns.
    void enableLineSubtotals(std::vector<ui::GridColumn> columns);
    // The command buttons in the right column, with their keys.
    void addLineButtons();
    // After the stock card was closed, before the buttons are refreshed.
    virtual void stockCardClosed() { }

    void showEvent(QShowEvent* event) override;

    core::TData& data_;
    Hooks hooks_;
    LineReportButtons buttons_;

private:
    QObject* subtotalWatch_ = nullptr;
    core::HandOff<core::InvoiceHandOff> handOff_;
};

} // namespace invoices

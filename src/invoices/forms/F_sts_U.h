#pragma once

// The sales invoice screen TF_sts_F ("SATIŞ FATURASI"): the sales invoices of Data.fatura with their
// lines, written through the buffers. A new invoice starts at once when the side has none yet
// (with the add right) or when both automatic new-invoice settings are on. What it does on its
// own follows what its opener opened it for (documents::Purpose): for a batch invoice it builds
// and saves that invoice at its first activation, hands back the key it saved as its result
// (builtInvoice(), -1 when none) and closes; for a transfer file's invoices (opened by the
// transfer screen) it makes the queued invoices of a web shop's file (automaticInvoices()), one
// per pair of 500 ms ticks, and closes after the last; for web-shop orders it starts, at its
// first activation, the timer that converts the installed shop orders one per second
// (invoices/shop_order_run.h).

#include "invoices/forms/invoice_screen.h"

namespace invoices {

class TF_sts_F : public InvoiceScreen {
    Q_OBJECT
public:
    explicit TF_sts_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr,
                      documents::Purpose purpose = documents::Purpose::Normal, double invoiceToShow = 0);

    // Builds and saves the batch invoice from the batch query; the key of the invoice it saved,
    // else -1.
    double toplu_faturayi_kaydet();
    // One tick of the shop-order timer: the current order, or the end of the run.
    void Timer_opencart_coklu_faturaTimer();
    QTimer* shopOrderTimer() const { return shopOrderTimer_; }

    // One invoice of the queue (the first), then the repeater's tick.
    void otomatik_fatura_yap();
    // How many invoices the automatic mode made, found already there, and failed.
    int automaticMade() const { return made_; }

protected:
    QString screenTitle() const override;
    QString returnTitle() const override;
    QStringList entryTypes() const override;
    void startInvoice() override;
    void afterActivation() override;

private:
    void Timer_repeaterTimer();
    int made_ = 0;
    QTimer* shopOrderTimer_ = nullptr;
    bool convertingOrder_ = false;
};

} // namespace invoices

#pragma once

// The purchase invoice screen TF_als_F ("ALIŞ FATURASI"): every invoice of Data.fatura that is not
// a sale (purchases, returns taken back, purchase orders), written through the buffers. Opened for
// an order (documents::Purpose::Order, with the order its opener asks for) it builds the order of
// the marked stock cards (or of the grouped report's rows) for the order's supplier, saves it and
// closes itself, handing the invoice back as its result (builtInvoice()).

#include "invoices/forms/invoice_screen.h"
#include "stock/forms/purchase_order.h"

namespace invoices {

class TF_als_F : public InvoiceScreen {
    Q_OBJECT
public:
    // `order`: what a purpose of Order builds.
    explicit TF_als_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr,
                      documents::Purpose purpose = documents::Purpose::Normal, double invoiceToShow = 0,
                      const stock::PurchaseOrder& order = {});

    // Builds and saves the order invoice; false when it was refused or failed.
    bool siparisleri_kaydet();

protected:
    QString screenTitle() const override;
    QString returnTitle() const override;
    QStringList entryTypes() const override;
    void startInvoice() override;
    void afterActivation() override;

private:
    stock::PurchaseOrder order_;
};

} // namespace invoices

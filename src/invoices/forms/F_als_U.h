#pragma once

// The purchase invoice screen TF_als_F ("ALIŞ FATURASI"): every invoice of Data.fatura that is not
// a sale (purchases, returns taken back, purchase orders), written through the buffers. Opened for
// an order (documents::Purpose::Order) it builds the order of the marked stock cards (or of the
// grouped report's rows), saves it and closes itself, handing the invoice back in
// siparis_donen_fatno.

#include "invoices/forms/invoice_screen.h"

namespace invoices {

class TF_als_F : public InvoiceScreen {
    Q_OBJECT
public:
    explicit TF_als_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr,
                      documents::Purpose purpose = documents::Purpose::Normal, double invoiceToShow = 0);

    // Builds and saves the order invoice; false when it was refused or failed.
    bool siparisleri_kaydet();

protected:
    QString screenTitle() const override;
    QString returnTitle() const override;
    QStringList entryTypes() const override;
    void startInvoice() override;
    void afterActivation() override;
};

} // namespace invoices

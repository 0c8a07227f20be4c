#pragma once

// The sales invoice screen TF_sts_F ("SATIŞ FATURASI"): the sales invoices of Data.fatura with their
// lines, written through the buffers. A new invoice starts at once when the side has none yet
// (with the add right) or when both automatic new-invoice settings are on.

#include "invoices/forms/invoice_screen.h"

namespace invoices {

class TF_sts_F : public InvoiceScreen {
    Q_OBJECT
public:
    explicit TF_sts_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);

protected:
    QString screenTitle() const override;
    QString returnTitle() const override;
    QStringList entryTypes() const override;
    void startInvoice() override;
};

} // namespace invoices

#pragma once

// Te_ocarttan_al_F: "Siteden Bilgi Al". Lists the shop's orders of a date range and, after the
// question, has the sales invoice screen turn them into invoices one per second
// (webshop/order_receipt.h, invoices/shop_order_run.h) while the web-shop order mode is on; the
// mode goes off and the button comes back when the invoice screen closes, also after a failure.

#include <functional>

#include "documents/document_session.h"
#include "ui/screen.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace core {
class TData;
}

namespace webshop {

struct ReceiveOptions;

class Te_ocarttan_al_F : public ui::Screen {
    Q_OBJECT

public:
    // `openSalesScreen` opens the sales invoice screen as the menu's command does, for the purpose
    // (the web-shop orders), and returns when it has closed.
    using SalesScreenOpener = std::function<void(documents::Purpose)>;
    Te_ocarttan_al_F(core::TData& data, SalesScreenOpener openSalesScreen, QWidget* parent = nullptr);
    ~Te_ocarttan_al_F() override;

    ReceiveOptions optionsFromFields() const;
    // "Sanal Mağazadan Al".
    void oxButton_sm_alClick();

    QCheckBox* check(const QString& name) const;
    QDateEdit* startDate() const { return from_; }
    QDateEdit* endDate() const { return to_; }
    QTableWidget* orderList() const { return orders_; }
    QProgressBar* progress() const { return progress_; }
    int failedOrders() const { return failed_; }

protected:
    // The caption of the main form; fatura, cari and cari_2 unfiltered; both dates today.
    void showEvent(QShowEvent* event) override;

private:
    core::TData& data_;
    SalesScreenOpener openSalesScreen_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QTableWidget* orders_ = nullptr;
    QLabel* wait_ = nullptr;
    QLabel* item_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* receive_ = nullptr;
    int failed_ = 0;
};

} // namespace webshop

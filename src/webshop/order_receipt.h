#pragma once

// Orders of the web shop into the program: the orders of registered customers in a date range,
// each made (or remade) into a sales invoice through the invoice editor while the invoice
// subsystem's web-shop order mode is on. The customer becomes or updates an account, each ordered
// product a line on the stock card whose code the shop product carries (a missing card is made),
// the shipping charge a line on the card "KARGO", and a shop total below the invoice's grand total
// a footer discount. Back-links: the invoice's key into oc_order.VK_FATURANO, a new account's key
// into oc_customer.VK_CARIKODU. Every statement is prepared with bound values.

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace core {
class TData;
}
namespace invoices {
class InvoiceEditor;
}

namespace webshop {

class ShopConnection;

struct ShopOrder {
    qint64 orderId = 0;
    qint64 customerId = 0;
    QString invoiceLink; // VK_FATURANO
    QString currency;
    double total = 0;
    QString accountLink; // VK_CARIKODU of the customer
    QString firstName, lastName, email, telephone, fax;
    double shipping = 0;
    // The order's payment and shipping parts: first name, last name, company, address 1, address 2,
    // city, postcode, country.
    std::array<QString, 8> payment, shippingTo;
    QString paymentCompany;
    QString paymentAddress;  // the five payment address parts run together
    QString shippingAddress; // the five shipping address parts run together
};

struct ReceiveOptions {
    bool addAccounts = true;     // "Cari Ekle"
    bool updateAccounts = false; // "Cari Düzenle"
    bool addInvoices = true;     // "Sipariş Ekle"
    bool remakeInvoices = false; // "Sipariş Düzenle"
    QDate from = QDate::currentDate();
    QDate to = QDate::currentDate();
    QString orderStatuses; // ShopSettings::orderStatuses: "2,3,5", or empty for the shop's own
};

// The order statuses of a setting's text ("2, 3,5"); nullopt when it is not a list of whole
// numbers separated by commas. 0, an order OpenCart has not confirmed yet, is left out.
std::optional<QList<qint64>> parseOrderStatuses(const QString& text);

// The statuses the shop counts as processing or complete (oc_setting config_processing_status and
// config_complete_status), at which OpenCart itself takes the stock down; OpenCart's own defaults
// when the shop has none.
QList<qint64> stockTakingOrderStatuses(ShopConnection& shop);

// The statuses whose orders become invoices: the setting's; when it is empty,
// stockTakingOrderStatuses.
QList<qint64> invoicedOrderStatuses(ShopConnection& shop, const QString& setting);

// Whether oc_order and oc_customer have their link columns.
bool orderColumnsPresent(ShopConnection& shop);

// The orders of the range (start 00:00:00 to end 23:59:59) whose status is one of
// invoicedOrderStatuses (never an unconfirmed order, status 0): with only "Sipariş Ekle" those
// without an invoice link, with only "Sipariş Düzenle" those with one, with both every order.
// Orders of guests (no oc_customer row) are not listed.
std::vector<ShopOrder> readOrders(ShopConnection& shop, const ReceiveOptions& options);

enum class OrderAction { None, Make, Remake };
// What the run does with an order: remake an order whose link names an existing invoice (when
// "Sipariş Düzenle" is on), make any other (when "Sipariş Ekle" is on).
OrderAction orderAction(core::TData& data, const ShopOrder& order, const ReceiveOptions& options);

// Makes or remakes the invoice of one order; answers the key of the saved invoice. Throws when
// the order could not be invoiced (the buffers are then left to the caller to drop).
double convertOrder(core::TData& data, invoices::InvoiceEditor& editor, ShopConnection& shop, ShopOrder& order,
                    const ReceiveOptions& options, OrderAction action);

} // namespace webshop

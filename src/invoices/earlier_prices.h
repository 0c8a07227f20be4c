#pragma once

// The price tools of the invoice screens: the earlier invoice lines of the current line's stock for
// the invoice's account, newest first (the query sorQ, with bound values), and the copy of an
// earlier line's price, discount and VAT rate into the current line.

#include <QString>
#include <optional>

namespace core {
class TData;
}
namespace db {
class DataSet;
}

namespace invoices {

class InvoiceEditor;

// Opens sorQ: the lines of the account (`carino` above 0) and of the stock (`stokno` above 0) of
// every invoice, or only of the kind `sales` when given; without both, every line of the company.
void openEarlierLines(core::TData& data, double carino, double stokno, std::optional<bool> sales = std::nullopt);

// The price an earlier line gives the current line.
struct EarlierPrice {
    bool vatIncluded = false;     // the earlier line's KDV_DHL_HRC
    bool currencyPricing = false; // its invoice's DVZ_FYTLNDRMS
    QString currency;             // its invoice's DVZ_SMG
    double kpbPrice = 0;          // KPB_FIYATI
    double dvzPrice = 0;          // DVZ_FIYATI
    double vatRate = 0;           // KDV_YUZDE
};
struct PriceTarget {
    bool vatIncluded = false; // the invoice's KDV_DHL_HRC reads "Dahil"
    bool currencyPricing = false;
    QString currency;
};
struct CopiedPrice {
    QString field; // "DVZ_FIYATI" when both invoices price in the same currency, else "KPB_FIYATI"
    double price = 0;
};
// The earlier line's price of that field; when the two invoices differ in VAT inclusion, turned
// with the earlier line's VAT rate: into an invoice without VAT price / ((100 + rate) / 100), into
// one with VAT price × ((100 + rate) / 100).
CopiedPrice copiedPrice(const EarlierPrice& earlier, const PriceTarget& invoice);

// "Fiyat Bilgilerini Bu Faturaya Getir": the current row of sorQ into the current line of the
// shown invoice (put into edit first), with the questions about the VAT inclusion, the footer
// discount and the line's variant fields. False when there is no line to take it.
bool copyEarlierLine(core::TData& data, InvoiceEditor& editor, db::DataSet& earlier);

} // namespace invoices

#pragma once

// The account and the stock lines of the invoice open in the buffers:
//  - cariyi_faturaya_ata puts an account on the header buffer (codes, names, address, tax and
//    e-document fields, footer discount, the account's usual currency);
//  - stogu_faturaya_ekle adds a stock line to the line buffer (or gives the current line another
//    stock) with its codes, units, rates and a unit price by the account's price level, converted
//    for the card's and the invoice's currency and VAT mode;
//  - son_fiyati_getir finds the last price, discount and VAT an account had for a stock (one
//    indexed query with bound values);
//  - fatura_satirlarina_son_fiyatlari_getir gives every line its last price.
// The account and the stock come from the finders the screens install (InvoicePickers), or are
// preset by the caller (defaults, order from a stock list, given as the calls' parameters).

#include <QString>
#include <functional>
#include <optional>

#include "stock/finder.h"

namespace core {
class TData;
}

namespace invoices {

// The finders the routines show. The account finder leaves the chosen account current in
// Data.cari_2 and answers whether one was chosen; the stock finder leaves the chosen card in
// Data.stok_2 and answers with its pick (whether its return box was ticked, for a scan also the
// weighed quantity and the variant the barcode names). `scanned`: the quick barcode panel's text,
// which the finder looks up without a window; `returnDocument`: the invoice is a return (the
// finder presets its return box).
struct InvoicePickers {
    std::function<bool()> account;
    std::function<stock::StockPick(const std::optional<QString>& scanned, bool returnDocument)> stock;
};
// Installs the finders and gives back the previous ones.
InvoicePickers setInvoicePickers(InvoicePickers pickers);

// `account`: the account the caller puts on the invoice (an order's supplier; nothing is put when
// it names no account); none: the batch's, the web-shop order's or the finder's.
void cariyi_faturaya_ata(core::TData& data, std::optional<double> account = std::nullopt);

// What a stock line's pick gives the screen that asked for it:
//  - chosen: the finder (or its scanner entry) chose a card; a stock the invoice's opener preset
//    (an order, a batch, a web-shop order) is no choice;
//  - returnLine: the line made is a return line (the finder's return box was ticked); the screen
//    then shows the earlier lines of its stock on the other side, for its price;
//  - variant: the variant the scanned barcode names, for the line made (none: no scan, no line or
//    a plain barcode); the screen writes it into that line.
struct StockLinePick {
    bool chosen = false;
    bool returnLine = false;
    std::optional<stock::Variant> variant = std::nullopt;
};

// What a line of an invoice opened for an order is made from (the card is current in Data.stok):
// the card's order quantity, or the grouped movement report's current row (sg_hrkt: its quantity,
// its second-unit quantity into OZKOD1, its unit price).
enum class OrderLineFrom { MarkedCard, GroupedRow };
StockLinePick stogu_faturaya_ekle(core::TData& data, bool satis, OrderLineFrom orderLine = OrderLineFrom::MarkedCard);
// A line the user picks: the finder is shown, or, with `scanned` (the quick barcode panel's text),
// looks the text up without a window, and a weighed barcode gives the line its quantity.
StockLinePick stogu_faturaya_ekle(core::TData& data, bool satis, const std::optional<QString>& scanned);
// A line of a web-shop order: the quantity, price, colour and size the stock line takes while the
// sales invoice is opened for web-shop orders.
struct ShopOrderLine {
    double quantity = 0;
    double price = 0;
    QString colour;
    QString size;
};
void stogu_faturaya_ekle(core::TData& data, bool satis, const ShopOrderLine& shopLine);

struct LastPrice {
    bool found = false;
    double price = 0.0; // KPB_FIYATI as it was
    int vat = 0;        // KDV_YUZDE, rounded half to even
    int discount = 0;   // ISK_YUZDE, rounded half to even
    double rawVat = 0.0;
    double rawDiscount = 0.0;
};
LastPrice son_fiyati_getir(core::TData& data, double stokno, double carino);
void fatura_satirlarina_son_fiyatlari_getir(core::TData& data);

// ---- the price arithmetic --------------------------------------------------------------------

// The price of an account's level among the card's four prices: the level's price, else the next
// lower level's that is not 0, down to price 1; a level outside 2 to 4 takes price 1.
double levelPrice(const double (&prices)[4], int level);

// A card price for an invoice: a card with VAT in its prices gives price / k on an invoice without
// VAT included, a card without VAT gives price × k on an invoice with VAT included
// (k = (vat + 100) / 100); otherwise the price as it is.
double vatConverted(double price, double vat, bool cardIncludesVat, bool invoiceIncludesVat);

} // namespace invoices

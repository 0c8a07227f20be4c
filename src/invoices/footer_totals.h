#pragma once

// The footer of an invoice computed from its lines in one call: gross subtotal, line discounts,
// footer discount, VAT total and up to six VAT buckets by rate, VAT withholding, grand totals, net
// subtotals and the cash and deferred parts. The amounts stated anywhere — the VAT, each rate's
// VAT, the withheld VAT, the totals — are the lines rounded to the kuruş (the last decimal the
// company keeps the currency at) and added up
// (documents::kurusTotals), the way the e-invoice states them, so that the account is charged, the
// screen and the print show and the e-invoice asks one figure. The subtotal and discounts are the
// same rounded sums, with VAT when the prices include it, so that a VAT-included document comes to
// the prices typed. The total is what the buyer pays: the lines, their VAT, less the withheld VAT.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/helpers/money_rounding.h"

namespace invoices {

// What the footer reads of one line.
struct FooterLine {
    double ownGross = 0.0;     // KPB_TUTARI
    double foreignGross = 0.0; // DVZ_TUTARI
    double discount = 0.0;     // ISK_YUZDE
    double vat = 0.0;          // KDV_YUZDE
    double ownNet = 0.0;       // KPB_STR_TOP
    double foreignNet = 0.0;   // DVZ_STR_TOP
    double cashPercent = 0.0;  // NUMBER5
    double quantity = 0.0;     // MIKTAR
};

// A line being typed and not yet posted: its values now, and its stored values when it is an
// edit of a stored line (nothing for a new line). It counts in the sums, not in the VAT buckets.
struct EditedLine {
    FooterLine now;
    std::optional<FooterLine> stored;
};

// The header fields the footer reads.
struct FooterInputs {
    bool vatIncluded = true;                            // KDV_DHL_HRC upper-cased equals "DAHIL"
    bool footerDiscountOn = false;                      // FAT_ALTI_ISK
    std::optional<double> footerPercent = std::nullopt; // FAT_ALTI_ISK_YUZDE
    bool discountOnGross = false;                       // LOGICAL1: the footer discount ignores line discounts
    bool withholding = false;                           // LOGICAL2
    QString withholdingText = {};                       // ALPHA6
    // The one rate of a document priced in a foreign currency under a company that chose one
    // (foreignDocumentRate), nothing otherwise: its own-currency figures are then its foreign
    // figures turned at this rate (computeFooter below). Without it each currency's figures are
    // the sums of the lines in that currency.
    std::optional<double> foreignRate = std::nullopt;
    // The decimals the company keeps the own and the foreign amounts at (core::moneyDecimals): a
    // kuruş of the figures below is the last of them.
    core::MoneyDecimals decimals = {};
};

struct VatBucket {
    QString rate; // the VAT % as text; empty for a free bucket
    double amount = 0.0;
};

struct Footer {
    double ownGross = 0.0, foreignGross = 0.0;                   // KPB_/DVZ_ARATOPLAM
    double ownLineDiscount = 0.0, foreignLineDiscount = 0.0;     // KPB_/DVZ_URUNISK
    double footerPercent = 0.0;                                  // FAT_ALTI_ISK_YUZDE
    double ownFooterDiscount = 0.0, foreignFooterDiscount = 0.0; // KPB_/DVZ_FATALTIISK
    double ownVat = 0.0, foreignVat = 0.0;                       // KPB_/DVZ_KDVTUTAR
    std::array<VatBucket, 6> buckets;
    bool rateLeftOut = false;                              // a seventh distinct rate found no bucket
    QString withholdingText;                               // ALPHA6 ("0" when withholding is on and it was empty)
    double withheld = 0.0;                                 // NUMBER8
    double ownTotal = 0.0, foreignTotal = 0.0;             // KPB_/DVZ_GENTOP
    double ownNetSubtotal = 0.0, foreignNetSubtotal = 0.0; // NUMBER5, NUMBER7
    double cashPart = 0.0, deferredPart = 0.0;             // NAKITYUZDE_(DISI_)TOPLAM
    double quantity = 0.0;
};

// A document priced in a foreign currency states its foreign figures (the lines rounded to the
// cent, as its e-invoice states them); its own-currency figures are those turned at its rate, each
// rounded to the kuruş: the total KPB_GENTOP = DVZ_GENTOP × rate, the VAT KPB_KDVTUTAR =
// DVZ_KDVTUTAR × rate, the withheld VAT, the line and footer discounts and each rate's VAT likewise;
// what lies between them takes the rounding difference, so the own figures add up as the foreign
// ones do: the net subtotal (matrah) = total − VAT, the gross subtotal = the net (with the VAT and
// the withheld VAT when the prices include VAT) + the discounts, and the largest rate's VAT
// takes what the rates' turned VATs miss of the VAT total. The cash part is the foreign cash part
// turned (the total itself when all of it is cash).
Footer computeFooter(const std::vector<FooterLine>& storedLines, const std::optional<EditedLine>& edited,
                     const FooterInputs& inputs);

// The rate the own-currency figures of a document priced in a currency are turned at: the rate
// the company chose for its invoices (`rateChoice`, FATURADA_DOVIZ_KURU: "SATIS" the selling
// rate, "ALIS" the buying rate; the invoice holds both rates equal to it). Nothing for a document
// not priced in a listed currency, without that rate, or under any other choice: an invoice that
// keeps both rates states each currency as its lines add up in it, and no total is turned back
// from the other currency at the other rate.
std::optional<double> foreignDocumentRate(bool currencyPriced, bool listedCurrency, double buying, double selling,
                                          const QString& rateChoice);

// The footer discount amounts of a percentage over the current bases (own and foreign): the
// gross subtotals when the discount is taken on them, else the subtotals after line discounts;
// both 0 while the footer discount is off.
struct FooterDiscount {
    double percent = 0.0;
    double own = 0.0;
    double foreign = 0.0;
};
struct FooterBases {
    double own = 0.0;
    double foreign = 0.0;
};
FooterBases footerDiscountBases(double ownGross, double ownLineDiscount, double foreignGross,
                                double foreignLineDiscount, bool discountOnGross);
FooterDiscount discountFromPercent(double percent, const FooterBases& bases, bool on);
// A typed own (foreign) amount gives the percentage over its base (0 when the base is 0) and the
// other amount from the percentage.
FooterDiscount discountFromOwnAmount(double own, const FooterBases& bases);
FooterDiscount discountFromForeignAmount(double foreign, const FooterBases& bases);

// The net subtotal shown beside the grand total: the total without the VAT that a VAT-excluded
// document adds.
double netSubtotal(double total, double vat, bool vatIncluded);

// The VAT % as the buckets and the screens write it: "18", "8", "0", "18,5".
QString rateText(double rate);
// The withholding percentage of a stored rate text in any form withholdingPercent reads
// (entry_ranges.h); a text it cannot read (refused on entry, so only older data) counts as 0.
double percentOfText(const QString& text);

// The status text of the lines: " Listelenen Kayıt Sayısı = n  -  Listedeki Parça Sayısı = q".
QString linesStatusText(int lines, double quantity, bool withDash = true);

} // namespace invoices

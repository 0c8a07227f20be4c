#pragma once

// The amounts an e-invoice carries, worked out from the stored invoice lines so that every figure
// of the UBL-TR document adds up to the kuruş and agrees with the invoice's own totals (both come
// from documents::kurusTotals):
//   quantity × net unit price = the line's base (rounded to the kuruş);
//   base − line discount − the line's share of the footer discount = the line amount;
//   line VAT = line amount × rate (rounded); with prices that include VAT, the line's amount
//   with VAT less its line amount (within a kuruş of line amount × rate, as GİB allows), so
//   that the lines come to the prices typed;
//   the document's line total = Σ bases (before any discount, as GİB's own sample states it);
//   allowance total = Σ discounts, charge total = Σ surcharges;
//   amount without VAT = line total − allowances + charges = Σ line amounts;
//   per VAT rate: taxable = Σ line amounts at that rate, VAT = Σ its lines' VAT;
//   VAT total = Σ rate VATs; amount with VAT = amount without VAT + VAT total;
//   payable = amount with VAT − withheld VAT.
// Every amount is kept in kuruş (hundredths of the document currency) so that the sums hold
// exactly; quantities and unit prices keep the precision they are stored in. GİB's rules take an
// amount with at most two decimals (the Schematron's "noktadan sonra (kuruş) en fazla 2 haneli"),
// so the document states its amounts at two decimals whatever the company keeps
// (kDocumentDecimals): an invoice kept at four decimals goes out with its lines rounded to the
// kuruş, and a stored total that differs from that payable says so in the payable notice.
//
// Prices that include VAT go out net of VAT (price / (1 + rate)); the base and the discounts are
// the line's split from its figures with VAT, an allowance whose base × nominal factor misses it
// by a kuruş stating its own factor. A document priced in a foreign currency takes the lines'
// foreign prices and the invoice's rate.

#include <QDate>
#include <QString>
#include <vector>

#include "edocs/invoice_document.h"

namespace edocs {

struct LineAmounts {
    double rate = 0;            // VAT %
    QString quantityText;       // as kept, "." decimal point
    QString priceText;          // net unit price as written
    qint64 base = 0;            // quantity × price, in kuruş
    QString lineDiscountFactor; // line discount % / 100
    qint64 lineDiscount = 0;
    QString footerFactor;       // the line's share of the footer discount as a factor of footerBase
    qint64 footerBase = 0;      // base − line discount
    qint64 footerDiscount = 0;
    qint64 amount = 0; // base − line discount − footer discount
    qint64 vat = 0;    // amount × rate, rounded
};

struct TaxGroup {
    double rate = 0;
    qint64 taxable = 0;
    qint64 vat = 0;
    QString exemptionCode; // the first coded line of a zero rate
    QString exemptionReason;
};

struct Withholding {
    QString percentText; // "50", "90" …
    QString typeCode;    // GİB's withholding type code
    QString typeName;
    qint64 taxable = 0; // the VAT the withholding is taken from
    qint64 amount = 0;
};

struct DocumentAmounts {
    QString currency;        // the document currency code ("TRY", "USD" …)
    bool foreign = false;    // priced in a currency other than the company's own
    double exchangeRate = 0; // one unit of `currency` in TRY (foreign only)
    std::vector<LineAmounts> lines;
    std::vector<TaxGroup> taxes; // in the order the rates first appear
    qint64 lineTotal = 0;      // Σ line bases, before discounts
    qint64 allowanceTotal = 0; // line and footer discounts
    qint64 chargeTotal = 0;    // negative discounts (surcharges)
    qint64 taxTotal = 0;
    qint64 taxExclusive = 0; // Σ line amounts
    qint64 taxInclusive = 0;
    bool withheld = false;
    Withholding withholding;
    qint64 payable = 0;
};

// Works the amounts out of the records; `ownCurrency` is the company's currency code ("TRY").
// Throws BuildError (Turkish) for what cannot be written right: a currency that is not an ISO
// code, a foreign invoice without its rate, a withholding rate without a withholding type.
DocumentAmounts computeDocumentAmounts(const EInvoiceRecords& records, const QString& ownCurrency);

// The decimals every amount of the document is written with.
inline constexpr int kDocumentDecimals = 2;

// An amount in kuruş as the document writes it ("12.5", "100", "0").
QString kurusText(qint64 kurus);
// A stored amount rounded to the kuruş (halves away from zero, on its decimal form).
qint64 toKurus(double amount);

// The withholding type GİB's list gives for a withholding percentage (empty when there is none).
struct WithholdingType {
    const char* code;
    const char* name;
};
WithholdingType withholdingTypeFor(const QString& percentText);

} // namespace edocs

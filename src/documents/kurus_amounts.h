#pragma once

// The amounts of a document's lines worked out to the kuruş (hundredths of the document's
// currency), once, for every place that states them: the invoice's totals, the figure its account
// is charged, its amount in words and its e-invoice. Each line is rounded to the kuruş first and
// every total is a sum of those rounded lines, so the sums hold exactly:
//   base = the line's amount before discounts (quantity × price; net of VAT for prices that
//          include VAT), rounded;
//   line discount = base × discount %, rounded (a negative discount is a surcharge);
//   footer share = the line's part of the footer discount (below);
//   amount = base − line discount − footer share;
//   VAT = amount × VAT %, rounded; a rate's VAT is the sum of its lines' VAT.
// The footer discount is its percentage of the gross subtotal (the sum of the bases) or of the
// subtotal after line discounts, rounded once, and spread over the lines in proportion to their
// amounts after line discounts, the kuruş left over by the spreading going to the lines with the
// largest remainders: the lines' shares add up to the footer discount itself.

#include <QtGlobal>
#include <vector>

namespace documents {

// An amount rounded to the kuruş, halves away from zero on its decimal form (1.005 → 1.01, as it
// reads, not as its binary neighbour would).
qint64 toKurus(double amount);

struct KurusLineInput {
    double gross = 0.0;    // quantity × unit price, as the line holds it
    double discount = 0.0; // line discount %
    double vat = 0.0;      // VAT %
};

struct FooterDiscountInput {
    bool on = false;
    double percent = 0.0;
    bool onGross = false; // the percentage is taken of the gross subtotal, not of the one after line discounts
};

struct KurusLine {
    qint64 base = 0;
    qint64 lineDiscount = 0;
    qint64 footerBase = 0; // base − line discount
    qint64 footerDiscount = 0;
    qint64 amount = 0;
    qint64 vat = 0;
};

struct KurusTotals {
    std::vector<KurusLine> lines; // in the order given
    qint64 gross = 0;             // Σ bases
    qint64 lineDiscount = 0;      // Σ line discounts
    qint64 footerDiscount = 0;    // Σ footer shares
    qint64 net = 0;               // Σ amounts
    qint64 vat = 0;               // Σ line VAT
};

// `vatIncluded`: the lines' prices include VAT, and their bases are taken net of it
// (gross / (1 + VAT %)).
KurusTotals kurusTotals(const std::vector<KurusLineInput>& lines, bool vatIncluded,
                        const FooterDiscountInput& footer);

// The withheld part of a VAT total at a withholding percentage, rounded.
qint64 withheldKurus(qint64 vat, double percent);

} // namespace documents

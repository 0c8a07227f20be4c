#pragma once

// The amounts of a document's lines worked out to the kuruş, once, for every place that states
// them: the invoice's totals, the figure its account is charged, its amount in words and its
// e-invoice. A kuruş here is the last decimal the company keeps the currency at (hundredths with
// the default two decimals, ten-thousandths with four: `decimals`, core::moneyDecimals); every
// figure is a whole number of them. Each line is rounded first and every total is a sum of those
// rounded lines, so the sums hold exactly.
//
// Prices without VAT:
//   base = quantity × price, rounded;
//   line discount = base × discount %, rounded (a negative discount is a surcharge);
//   footer share = the line's part of the footer discount (below);
//   amount = base − line discount − footer share;
//   VAT = amount × VAT %, rounded; a rate's VAT is the sum of its lines' VAT.
// Prices with VAT: the same steps run on the amounts with VAT, as the prices were typed (the
// line's gross, its discount, its footer share, what it comes to), and each line is split from
// what it comes to: amount = that / (1 + VAT %), rounded, VAT = the rest. So the lines come to
// the prices typed, to the kuruş. Its figures without VAT are the figures with VAT split the same
// way (base from the gross, the base after the line discount from the gross after it), the
// discounts being the differences, so that base − line discount − footer share = amount still
// holds exactly.
//
// The footer discount is its percentage of the gross subtotal (the sum of the bases) or of the
// subtotal after line discounts, rounded once, and spread over the lines in proportion to their
// amounts after line discounts, the kuruş left over by the spreading going to the lines with the
// largest remainders: the lines' shares add up to the footer discount itself.

#include <QtGlobal>
#include <vector>

namespace documents {

// An amount rounded to the kuruş at `decimals`, halves away from zero on its decimal form (1.005 →
// 1.01 at two decimals, as it reads, not as its binary neighbour would).
qint64 toKurus(double amount, int decimals);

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

// A line's figures without VAT, whatever the prices hold.
struct KurusLine {
    qint64 base = 0;
    qint64 lineDiscount = 0;
    qint64 footerBase = 0; // base − line discount
    qint64 footerDiscount = 0;
    qint64 amount = 0;
    qint64 vat = 0;
};

struct KurusTotals {
    int decimals = 2;             // what a kuruş of these figures is
    std::vector<KurusLine> lines; // in the order given
    qint64 gross = 0;             // Σ bases
    qint64 lineDiscount = 0;      // Σ line discounts
    qint64 footerDiscount = 0;    // Σ footer shares
    qint64 net = 0;               // Σ amounts
    qint64 vat = 0;               // Σ line VAT
    // The subtotal and discounts as the document shows them: with VAT when its prices include
    // VAT (the sums of the lines' figures with VAT), else the three sums above.
    qint64 statedGross = 0;
    qint64 statedLineDiscount = 0;
    qint64 statedFooterDiscount = 0;
};

// `vatIncluded`: the lines' prices include VAT, and each line is split from what it comes to.
KurusTotals kurusTotals(const std::vector<KurusLineInput>& lines, bool vatIncluded,
                        const FooterDiscountInput& footer, int decimals);

// The withheld part of a VAT total at a withholding percentage, rounded at `decimals`.
qint64 withheldKurus(qint64 vat, double percent, int decimals);

} // namespace documents

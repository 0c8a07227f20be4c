#include "documents/kurus_amounts.h"

#include "core/helpers/money_rounding.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace documents {

qint64 toKurus(double amount, int decimals)
{
    return core::toMinorUnits(amount, decimals);
}

namespace {

// Spreads `total` over the lines in proportion to their footer bases; the shares add up to
// `total` exactly. Lines whose bases add up to 0 take nothing (there is nothing to spread over).
void spreadFooterDiscount(std::vector<KurusLine>& lines, qint64 total)
{
    const qint64 sum = std::accumulate(lines.begin(), lines.end(), qint64(0),
                                       [](qint64 s, const KurusLine& l) { return s + l.footerBase; });
    if (total == 0 || sum == 0 || lines.empty())
        return;
    std::vector<double> remainder(lines.size());
    qint64 given = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double exact = double(total) * double(lines[i].footerBase) / double(sum);
        const double floor = std::floor(exact);
        lines[i].footerDiscount = qint64(floor);
        remainder[i] = exact - floor;
        given += qint64(floor);
    }
    // What is left is between 0 and the number of lines: one kuruş each to the largest remainders
    // (the earlier line first on a tie, so the result does not depend on the sort).
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&remainder](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
    for (qint64 left = total - given, i = 0; left > 0 && i < qint64(order.size()); --left, ++i)
        ++lines[order[std::size_t(i)]].footerDiscount;
}

// The lines' figures on their prices as typed (with VAT when the prices include it): base, line
// discount, footer share and what each comes to; the VAT is left for the caller.
std::vector<KurusLine> typedFigures(const std::vector<KurusLineInput>& inputs, const FooterDiscountInput& footer,
                                    int decimals)
{
    const auto amount = [decimals](qint64 kurus) { return core::fromMinorUnits(kurus, decimals); };
    std::vector<KurusLine> lines;
    lines.reserve(inputs.size());
    qint64 gross = 0;
    qint64 lineDiscount = 0;
    for (const KurusLineInput& in : inputs) {
        KurusLine l;
        l.base = toKurus(in.gross, decimals);
        l.lineDiscount = toKurus(amount(l.base) * in.discount / 100.0, decimals);
        l.footerBase = l.base - l.lineDiscount;
        gross += l.base;
        lineDiscount += l.lineDiscount;
        lines.push_back(l);
    }
    if (footer.on && footer.percent != 0.0) {
        const qint64 base = footer.onGross ? gross : gross - lineDiscount;
        spreadFooterDiscount(lines, toKurus(amount(base) * footer.percent / 100.0, decimals));
    }
    for (KurusLine& l : lines)
        l.amount = l.footerBase - l.footerDiscount;
    return lines;
}

// An amount with VAT without it, to the kuruş.
qint64 withoutVat(qint64 withVat, double rate, int decimals)
{
    return toKurus(core::fromMinorUnits(withVat, decimals) / ((100.0 + rate) / 100.0), decimals);
}

} // namespace

KurusTotals kurusTotals(const std::vector<KurusLineInput>& inputs, bool vatIncluded, const FooterDiscountInput& footer,
                        int decimals)
{
    KurusTotals t;
    t.decimals = decimals;
    t.lines = typedFigures(inputs, footer, decimals);
    for (std::size_t i = 0; i < t.lines.size(); ++i) {
        KurusLine& l = t.lines[i];
        const double rate = inputs[i].vat;
        t.statedGross += l.base;
        t.statedLineDiscount += l.lineDiscount;
        t.statedFooterDiscount += l.footerDiscount;
        if (vatIncluded) {
            // What the line comes to is split into its amount and its VAT; the base and the base
            // after the line discount are split the same way and the discounts are what lies
            // between them, so that a line without a discount shows none.
            const qint64 comesTo = l.amount;
            l.base = withoutVat(l.base, rate, decimals);
            l.footerBase = withoutVat(l.footerBase, rate, decimals);
            l.amount = withoutVat(comesTo, rate, decimals);
            l.lineDiscount = l.base - l.footerBase;
            l.footerDiscount = l.footerBase - l.amount;
            l.vat = comesTo - l.amount;
        } else {
            l.vat = toKurus(core::fromMinorUnits(l.amount, decimals) * rate / 100.0, decimals);
        }
        t.gross += l.base;
        t.lineDiscount += l.lineDiscount;
        t.footerDiscount += l.footerDiscount;
        t.net += l.amount;
        t.vat += l.vat;
    }
    return t;
}

qint64 withheldKurus(qint64 vat, double percent, int decimals)
{
    return toKurus(core::fromMinorUnits(vat, decimals) * percent / 100.0, decimals);
}

} // namespace documents

#include "invoices/footer_totals.h"

#include "core/settings/auto_code.h"
#include "invoices/entry_ranges.h"
#include "invoices/line_arithmetic.h"

namespace invoices {

namespace {

struct Sums {
    double a = 0, b = 0, l = 0, m = 0, e = 0, f = 0, g = 0, h = 0;
};

// The VAT of a line in own and foreign currency, and its cash part.
struct LineShare {
    double ownVat = 0, foreignVat = 0, cash = 0;
};

LineShare shareOf(const FooterLine& line, bool vatIncluded)
{
    const double k = (line.vat + 100.0) / 100.0;
    LineShare s;
    if (vatIncluded) {
        s.ownVat = line.ownNet - line.ownNet / k;
        s.foreignVat = line.foreignNet - line.foreignNet / k;
        s.cash = line.ownNet * line.cashPercent / 100.0;
    } else {
        s.ownVat = line.ownNet * k - line.ownNet;
        s.foreignVat = line.foreignNet * k - line.foreignNet;
        s.cash = k * (line.ownNet * line.cashPercent / 100.0);
    }
    return s;
}

void add(Sums& sums, const FooterLine& line, bool vatIncluded, double sign)
{
    const LineShare s = shareOf(line, vatIncluded);
    sums.a += sign * line.ownGross;
    sums.b += sign * line.foreignGross;
    sums.l += sign * (line.ownGross * line.discount / 100.0);
    sums.m += sign * (line.foreignGross * line.discount / 100.0);
    sums.e += sign * s.ownVat;
    sums.f += sign * s.foreignVat;
    sums.g += sign * s.cash;
    sums.h += sign * line.quantity;
}

} // namespace

QString rateText(double rate)
{
    return core::codeNumberText(rate);
}

double percentOfText(const QString& text)
{
    return withholdingPercent(text).value_or(0.0);
}

FooterBases footerDiscountBases(double ownGross, double ownLineDiscount, double foreignGross,
                                double foreignLineDiscount, bool discountOnGross)
{
    if (discountOnGross)
        return {ownGross, foreignGross};
    return {ownGross - ownLineDiscount, foreignGross - foreignLineDiscount};
}

FooterDiscount discountFromPercent(double percent, const FooterBases& bases, bool on)
{
    if (!on)
        return {percent, 0.0, 0.0};
    return {percent, percent / 100.0 * bases.own, percent / 100.0 * bases.foreign};
}

FooterDiscount discountFromOwnAmount(double own, const FooterBases& bases)
{
    const double percent = safeDivide(own * 100.0, bases.own);
    return {percent, own, percent / 100.0 * bases.foreign};
}

FooterDiscount discountFromForeignAmount(double foreign, const FooterBases& bases)
{
    const double percent = safeDivide(foreign * 100.0, bases.foreign);
    return {percent, percent / 100.0 * bases.own, foreign};
}

double netSubtotal(double total, double vat, bool vatIncluded)
{
    return vatIncluded ? total : total - vat;
}

Footer computeFooter(const std::vector<FooterLine>& storedLines, const std::optional<EditedLine>& edited,
                     const FooterInputs& in)
{
    Footer out;
    Sums sums;
    const double percentNow = in.footerPercent.value_or(0.0);
    for (const FooterLine& line : storedLines) {
        add(sums, line, in.vatIncluded, 1.0);
        double share = shareOf(line, in.vatIncluded).ownVat;
        if (in.footerDiscountOn)
            share *= (100.0 - percentNow) / 100.0;
        const QString rate = rateText(line.vat);
        bool placed = false;
        for (VatBucket& bucket : out.buckets) {
            if (bucket.rate.isEmpty() || bucket.rate == rate) {
                bucket.rate = rate;
                bucket.amount += share;
                placed = true;
                break;
            }
        }
        if (!placed)
            out.rateLeftOut = true;
    }
    if (edited) {
        add(sums, edited->now, in.vatIncluded, 1.0);
        if (edited->stored)
            add(sums, *edited->stored, in.vatIncluded, -1.0);
    }
    out.ownGross = sums.a;
    out.foreignGross = sums.b;
    out.ownLineDiscount = sums.l;
    out.foreignLineDiscount = sums.m;

    // The footer discount follows its percentage over the new bases.
    const FooterBases bases = footerDiscountBases(sums.a, sums.l, sums.b, sums.m, in.discountOnGross);
    const FooterDiscount discount = discountFromPercent(percentNow, bases, in.footerDiscountOn);
    out.footerPercent = discount.percent;
    out.ownFooterDiscount = discount.own;
    out.foreignFooterDiscount = discount.foreign;

    double e = sums.e;
    double f = sums.f;
    if (in.footerDiscountOn) {
        const double n = sums.a - sums.l;
        e = n != 0.0 ? (n - out.ownFooterDiscount) * e / n : 0.0;
        const double nf = sums.b - sums.m;
        f = nf != 0.0 ? (nf - out.foreignFooterDiscount) * f / nf : 0.0;
    }
    out.ownVat = e;
    out.foreignVat = f;

    out.withholdingText = in.withholdingText;
    if (in.withholding) {
        if (out.withholdingText.isEmpty())
            out.withholdingText = QStringLiteral("0");
        const double w = percentOfText(out.withholdingText);
        out.withheld = out.ownVat * w / 100.0;
        const double keep = (100.0 - w) / 100.0;
        out.ownVat *= keep;
        out.foreignVat *= keep;
        for (VatBucket& bucket : out.buckets)
            bucket.amount *= keep;
    }

    const double ownFooter = in.footerDiscountOn ? out.ownFooterDiscount : 0.0;
    const double foreignFooter = in.footerDiscountOn ? out.foreignFooterDiscount : 0.0;
    if (in.vatIncluded) {
        out.ownTotal = sums.a - sums.l - ownFooter;
        out.foreignTotal = sums.b - sums.m - foreignFooter;
    } else {
        out.ownTotal = out.ownVat + (sums.a - sums.l - ownFooter);
        out.foreignTotal = out.foreignVat + (sums.b - sums.m - foreignFooter);
    }
    out.ownNetSubtotal = netSubtotal(out.ownTotal, out.ownVat, in.vatIncluded);
    out.foreignNetSubtotal = netSubtotal(out.foreignTotal, out.foreignVat, in.vatIncluded);
    // The cash part never exceeds the total (a footer discount lowers the total below the lines'
    // cash parts), so the deferred part is never negative.
    out.cashPart = sums.g;
    if ((out.ownTotal >= 0.0 && out.cashPart > out.ownTotal) || (out.ownTotal < 0.0 && out.cashPart < out.ownTotal))
        out.cashPart = out.ownTotal;
    out.deferredPart = out.ownTotal - out.cashPart;
    out.quantity = sums.h;
    return out;
}

QString linesStatusText(int lines, double quantity, bool withDash)
{
    return QStringLiteral(" Listelenen Kayıt Sayısı = ") + QString::number(lines)
        + (withDash ? QStringLiteral("  -  ") : QStringLiteral("  ")) + QStringLiteral("Listedeki Parça Sayısı = ")
        + rateText(quantity);
}

} // namespace invoices

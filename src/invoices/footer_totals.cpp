#include "invoices/footer_totals.h"

#include <algorithm>

#include "core/settings/auto_code.h"
#include "documents/kurus_amounts.h"
#include "invoices/entry_ranges.h"
#include "invoices/line_arithmetic.h"

namespace invoices {

namespace {

// The sums the figures that are not amounts to pay keep unrounded: the cash part, the quantity.
struct Sums {
    double g = 0, h = 0;
};

// The cash part of a line: the share of its amount with VAT paid in cash.
double cashOf(const FooterLine& line, bool vatIncluded)
{
    const double k = (line.vat + 100.0) / 100.0;
    if (vatIncluded)
        return line.ownNet * line.cashPercent / 100.0;
    return k * (line.ownNet * line.cashPercent / 100.0);
}

void add(Sums& sums, const FooterLine& line, bool vatIncluded)
{
    sums.g += cashOf(line, vatIncluded);
    sums.h += line.quantity;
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

namespace {

// The lines the totals count: the stored ones with the line being typed in place of its stored
// twin, or after them when it is new.
std::vector<FooterLine> countedLines(const std::vector<FooterLine>& stored, const std::optional<EditedLine>& edited)
{
    std::vector<FooterLine> lines = stored;
    if (!edited)
        return lines;
    if (edited->stored) {
        const FooterLine& was = *edited->stored;
        const auto same = [&was](const FooterLine& l) {
            return l.ownGross == was.ownGross && l.foreignGross == was.foreignGross && l.discount == was.discount
                && l.vat == was.vat && l.ownNet == was.ownNet && l.foreignNet == was.foreignNet
                && l.cashPercent == was.cashPercent && l.quantity == was.quantity;
        };
        if (const auto it = std::find_if(lines.begin(), lines.end(), same); it != lines.end()) {
            *it = edited->now;
            return lines;
        }
    }
    lines.push_back(edited->now);
    return lines;
}

documents::KurusTotals kurusOf(const std::vector<FooterLine>& lines, bool foreign, const FooterInputs& in)
{
    std::vector<documents::KurusLineInput> inputs;
    inputs.reserve(lines.size());
    for (const FooterLine& l : lines)
        inputs.push_back({foreign ? l.foreignGross : l.ownGross, l.discount, l.vat});
    return documents::kurusTotals(inputs, in.vatIncluded,
                                  {in.footerDiscountOn, in.footerPercent.value_or(0.0), in.discountOnGross});
}

double money(qint64 kurus)
{
    return double(kurus) / 100.0;
}

} // namespace

Footer computeFooter(const std::vector<FooterLine>& storedLines, const std::optional<EditedLine>& edited,
                     const FooterInputs& in)
{
    Footer out;
    Sums sums;
    const std::vector<FooterLine> lines = countedLines(storedLines, edited);
    for (const FooterLine& line : lines)
        add(sums, line, in.vatIncluded);

    // The amounts stated anywhere (VAT, total, the rates' VAT, the withheld part) come from the
    // lines rounded to the kuruş, the way the e-invoice states them, so that the account is
    // charged what the e-invoice asks.
    const documents::KurusTotals own = kurusOf(lines, false, in);
    const documents::KurusTotals foreign = kurusOf(lines, true, in);

    // The VAT per rate follows the stored lines only; a line being typed joins them once posted.
    const documents::KurusTotals storedOwn = edited ? kurusOf(storedLines, false, in) : own;
    std::array<qint64, 6> bucketKurus{};
    for (std::size_t i = 0; i < storedLines.size(); ++i) {
        const QString rate = rateText(storedLines[i].vat);
        bool placed = false;
        for (std::size_t b = 0; b < out.buckets.size(); ++b) {
            VatBucket& bucket = out.buckets[b];
            if (bucket.rate.isEmpty() || bucket.rate == rate) {
                bucket.rate = rate;
                bucketKurus[b] += storedOwn.lines[i].vat;
                placed = true;
                break;
            }
        }
        if (!placed)
            out.rateLeftOut = true;
    }

    // Subtotals and discounts as the rounded lines add them up, with VAT when the prices include
    // it: the subtotal less the discounts is then what the lines come to.
    out.footerPercent = in.footerPercent.value_or(0.0);
    out.ownGross = money(own.statedGross);
    out.foreignGross = money(foreign.statedGross);
    out.ownLineDiscount = money(own.statedLineDiscount);
    out.foreignLineDiscount = money(foreign.statedLineDiscount);
    out.ownFooterDiscount = in.footerDiscountOn ? money(own.statedFooterDiscount) : 0.0;
    out.foreignFooterDiscount = in.footerDiscountOn ? money(foreign.statedFooterDiscount) : 0.0;

    qint64 ownVat = own.vat;
    qint64 foreignVat = foreign.vat;
    out.withholdingText = in.withholdingText;
    if (in.withholding) {
        if (out.withholdingText.isEmpty())
            out.withholdingText = QStringLiteral("0");
        const double w = percentOfText(out.withholdingText);
        const qint64 withheld = documents::withheldKurus(ownVat, w);
        out.withheld = money(withheld);
        ownVat -= withheld;
        foreignVat -= documents::withheldKurus(foreignVat, w);
        for (qint64& bucket : bucketKurus)
            bucket -= documents::withheldKurus(bucket, w);
    }
    out.ownVat = money(ownVat);
    out.foreignVat = money(foreignVat);
    for (std::size_t b = 0; b < out.buckets.size(); ++b)
        out.buckets[b].amount = money(bucketKurus[b]);

    // The total is what the buyer pays: the lines, their VAT, less the withheld VAT, whether the
    // prices include VAT or not.
    out.ownTotal = money(own.net + ownVat);
    out.foreignTotal = money(foreign.net + foreignVat);
    out.ownNetSubtotal = in.vatIncluded ? out.ownTotal : money(own.net);
    out.foreignNetSubtotal = in.vatIncluded ? out.foreignTotal : money(foreign.net);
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

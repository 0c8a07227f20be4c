#include "invoices/footer_totals.h"

#include <algorithm>
#include <cstdlib>

#include "core/helpers/money_rounding.h"
#include "core/settings/auto_code.h"
#include "documents/kurus_amounts.h"
#include "invoices/entry_ranges.h"
#include "invoices/line_arithmetic.h"

namespace invoices {

namespace {

// The cash part of a line in kuruş: its amount after the line discount with its VAT (as typed
// when the prices include VAT), at its cash percentage, rounded — so that a fully cash invoice's
// cash part is its total to the kuruş.
qint64 cashOf(double gross, const FooterLine& line, bool vatIncluded, int decimals)
{
    const auto kurus = [decimals](double amount) { return documents::toKurus(amount, decimals); };
    const auto amount = [decimals](qint64 k) { return core::fromMinorUnits(k, decimals); };
    const qint64 base = kurus(gross);
    const qint64 afterDiscount = base - kurus(amount(base) * line.discount / 100.0);
    const qint64 withVat = vatIncluded ? afterDiscount : afterDiscount + kurus(amount(afterDiscount) * line.vat / 100.0);
    return kurus(amount(withVat) * line.cashPercent / 100.0);
}

} // namespace

std::optional<double> foreignDocumentRate(bool currencyPriced, bool listedCurrency, double buying, double selling,
                                          const QString& rateChoice)
{
    if (!currencyPriced || !listedCurrency)
        return std::nullopt;
    double rate = 0.0;
    if (rateChoice == QLatin1String("SATIS"))
        rate = selling;
    else if (rateChoice == QLatin1String("ALIS"))
        rate = buying;
    return rate > 0.0 ? std::optional<double>(rate) : std::nullopt;
}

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
                                  {in.footerDiscountOn, in.footerPercent.value_or(0.0), in.discountOnGross},
                                  in.decimals.of(foreign));
}

} // namespace

namespace {

// The figures of one currency in hundredths, before they become the footer's doubles.
struct Figures {
    qint64 gross = 0, lineDiscount = 0, footerDiscount = 0; // as stated (with VAT when the prices include it)
    qint64 vat = 0;                                         // after withholding
    qint64 withheld = 0;
    qint64 total = 0;
    qint64 cash = 0;
    std::array<qint64, 6> buckets{};
};

// The own-currency figures of a foreign-currency document: its foreign figures turned at the rate
// (foreignCurrencyConvention in the header).
Figures turned(const Figures& f, double rate, const core::MoneyDecimals& decimals, bool vatIncluded,
               bool bucketsCoverVat)
{
    Figures t;
    const auto turn = [rate, decimals](qint64 v) {
        return core::turnedMinorUnits(v, decimals.foreign, rate, decimals.own);
    };
    t.total = turn(f.total);
    t.vat = turn(f.vat);
    t.withheld = turn(f.withheld);
    t.lineDiscount = turn(f.lineDiscount);
    t.footerDiscount = turn(f.footerDiscount);
    const qint64 net = t.total - t.vat;
    t.gross = (vatIncluded ? t.total + t.withheld : net) + t.lineDiscount + t.footerDiscount;
    t.cash = f.cash == f.total ? t.total : turn(f.cash);
    std::size_t largest = 0;
    qint64 sum = 0;
    for (std::size_t b = 0; b < f.buckets.size(); ++b) {
        t.buckets[b] = turn(f.buckets[b]);
        sum += t.buckets[b];
        if (std::llabs(f.buckets[b]) > std::llabs(f.buckets[largest]))
            largest = b;
    }
    qint64 foreignSum = 0;
    for (const qint64 b : f.buckets)
        foreignSum += b;
    if (bucketsCoverVat && foreignSum == f.vat && f.buckets[largest] != 0)
        t.buckets[largest] += t.vat - sum;
    return t;
}

} // namespace

Footer computeFooter(const std::vector<FooterLine>& storedLines, const std::optional<EditedLine>& edited,
                     const FooterInputs& in)
{
    Footer out;
    const std::vector<FooterLine> lines = countedLines(storedLines, edited);
    for (const FooterLine& line : lines)
        out.quantity += line.quantity;
    const bool foreignDocument = in.foreignRate.has_value();

    // The amounts stated anywhere (VAT, total, the rates' VAT, the withheld part) come from the
    // lines rounded to the kuruş, the way the e-invoice states them, so that the account is
    // charged what the e-invoice asks.
    const documents::KurusTotals own = kurusOf(lines, false, in);
    const documents::KurusTotals foreign = kurusOf(lines, true, in);

    // The VAT per rate follows the stored lines only; a line being typed joins them once posted.
    // A foreign-currency document's rates are its foreign ones, turned below.
    const documents::KurusTotals storedRates =
        edited ? kurusOf(storedLines, foreignDocument, in) : (foreignDocument ? foreign : own);
    Figures ownFigures, foreignFigures;
    std::array<qint64, 6>& bucketKurus = foreignDocument ? foreignFigures.buckets : ownFigures.buckets;
    for (std::size_t i = 0; i < storedLines.size(); ++i) {
        const QString rate = rateText(storedLines[i].vat);
        bool placed = false;
        for (std::size_t b = 0; b < out.buckets.size(); ++b) {
            VatBucket& bucket = out.buckets[b];
            if (bucket.rate.isEmpty() || bucket.rate == rate) {
                bucket.rate = rate;
                bucketKurus[b] += storedRates.lines[i].vat;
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
    out.withholdingText = in.withholdingText;
    double w = 0.0;
    if (in.withholding) {
        if (out.withholdingText.isEmpty())
            out.withholdingText = QStringLiteral("0");
        w = percentOfText(out.withholdingText);
    }
    const auto figuresOf = [&](const documents::KurusTotals& k, double FooterLine::*gross, Figures& f) {
        f.gross = k.statedGross;
        f.lineDiscount = k.statedLineDiscount;
        f.footerDiscount = in.footerDiscountOn ? k.statedFooterDiscount : 0;
        f.vat = k.vat;
        if (in.withholding) {
            f.withheld = documents::withheldKurus(f.vat, w, k.decimals);
            f.vat -= f.withheld;
            for (qint64& bucket : f.buckets)
                bucket -= documents::withheldKurus(bucket, w, k.decimals);
        }
        // The total is what the buyer pays: the lines, their VAT, less the withheld VAT, whether
        // the prices include VAT or not.
        f.total = k.net + f.vat;
        for (const FooterLine& line : lines)
            f.cash += cashOf(line.*gross, line, in.vatIncluded, k.decimals);
        // The cash part never exceeds the total (a footer discount lowers the total below the
        // lines' cash parts), so the deferred part is never negative.
        if ((f.total >= 0 && f.cash > f.total) || (f.total < 0 && f.cash < f.total))
            f.cash = f.total;
    };
    figuresOf(own, &FooterLine::ownGross, ownFigures);
    figuresOf(foreign, &FooterLine::foreignGross, foreignFigures);
    if (foreignDocument)
        ownFigures = turned(foreignFigures, *in.foreignRate, in.decimals, in.vatIncluded, !edited && !out.rateLeftOut);

    const auto money = [&in](qint64 kurus) { return core::fromMinorUnits(kurus, in.decimals.own); };
    const auto foreignMoney = [&in](qint64 kurus) { return core::fromMinorUnits(kurus, in.decimals.foreign); };
    out.ownGross = money(ownFigures.gross);
    out.foreignGross = foreignMoney(foreignFigures.gross);
    out.ownLineDiscount = money(ownFigures.lineDiscount);
    out.foreignLineDiscount = foreignMoney(foreignFigures.lineDiscount);
    out.ownFooterDiscount = money(ownFigures.footerDiscount);
    out.foreignFooterDiscount = foreignMoney(foreignFigures.footerDiscount);
    out.withheld = money(ownFigures.withheld);
    out.ownVat = money(ownFigures.vat);
    out.foreignVat = foreignMoney(foreignFigures.vat);
    for (std::size_t b = 0; b < out.buckets.size(); ++b)
        out.buckets[b].amount = money(ownFigures.buckets[b]);
    out.ownTotal = money(ownFigures.total);
    out.foreignTotal = foreignMoney(foreignFigures.total);
    out.ownNetSubtotal = in.vatIncluded ? out.ownTotal : money(ownFigures.total - ownFigures.vat);
    out.foreignNetSubtotal =
        in.vatIncluded ? out.foreignTotal : foreignMoney(foreignFigures.total - foreignFigures.vat);
    out.cashPart = money(ownFigures.cash);
    out.deferredPart = money(ownFigures.total - ownFigures.cash);
    return out;
}

QString linesStatusText(int lines, double quantity, bool withDash)
{
    return QStringLiteral(" Listelenen Kayıt Sayısı = ") + QString::number(lines)
        + (withDash ? QStringLiteral("  -  ") : QStringLiteral("  ")) + QStringLiteral("Listedeki Parça Sayısı = ")
        + rateText(quantity);
}

} // namespace invoices

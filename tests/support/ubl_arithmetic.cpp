/*
 * Recomputes the sums of a UBL invoice and lists, in Turkish, every check that does not hold.
 * Checker::run() goes from the lines to the document's discounts, the tax totals, the withholding
 * and the monetary totals, since the later checks use sums gathered by the earlier ones. Amounts
 * are whole kuruş, so sums are compared exactly; products with a rate or price are computed in
 * double and compared with a tolerance. An amount that cannot be read is reported once, and the
 * checks that need its value are mostly left out.
 */
#include "ubl_arithmetic.h"

#include <QRegularExpression>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

namespace {

// Drops the namespace prefix, so "cbc:Amount" and "Amount" both give "Amount" and the checks do
// not depend on the prefixes a document chooses.
QString localOf(const pugi::xml_node& n)
{
    const QString name = QString::fromUtf8(n.name());
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

// Looks at direct children only, in document order. That keeps a line's TaxTotal or
// AllowanceCharge apart from the invoice's own.
std::vector<pugi::xml_node> children(const pugi::xml_node& n, const char* local)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localOf(c) == QLatin1String(local))
            out.push_back(c);
    return out;
}

// Gives a null node when there is none. A null node has no children and an empty text, so calls
// can be nested, as in Price/PriceAmount, without a check between them.
pugi::xml_node child(const pugi::xml_node& n, const char* local)
{
    const std::vector<pugi::xml_node> found = children(n, local);
    return found.empty() ? pugi::xml_node() : found.front();
}

QString textOf(const pugi::xml_node& n)
{
    return QString::fromUtf8(n.child_value()).trimmed();
}

class Checker {
public:
    explicit Checker(const pugi::xml_node& invoice) : invoice_(invoice)
    {
        // Read before anything else, because kurus() compares the currency of each amount with it.
        currency_ = textOf(child(invoice, "DocumentCurrencyCode"));
    }

    QStringList run();

private:
    void fail(const QString& text) { failures_ << text; }

    // An amount in kuruş; records a failure for a missing element, more than two decimals or a
    // currency other than the document's.
    std::optional<long long> kurus(const pugi::xml_node& element, const QString& where)
    {
        if (!element) {
            fail(where + QStringLiteral(": yok"));
            return std::nullopt;
        }
        const QString t = textOf(element);
        // "1250.5" passes and becomes 125050; "12,50", "1.234" and an empty text do not.
        static const QRegularExpression form(QStringLiteral("^-?[0-9]+(\\.[0-9]{1,2})?$"));
        if (!form.match(t).hasMatch()) {
            fail(where + QStringLiteral(": tutar \"%1\" iki ondalıklı bir sayı değil").arg(t));
            return std::nullopt;
        }
        const QString currency = QString::fromUtf8(element.attribute("currencyID").value());
        // A wrong currency is reported but the amount is still returned, so the sums go on and do
        // not add failures of their own.
        if (currency != currency_)
            fail(where + QStringLiteral(": para birimi \"%1\", belgenin \"%2\"").arg(currency, currency_));
        // Rounded, not cut: 19.99 * 100 is slightly below 1999 in a double, and cutting would give
        // 1998.
        return std::llround(t.toDouble() * 100.0);
    }
    // For quantities, prices, percents and factors, which carry no currency and may have more than
    // two decimals.
    std::optional<double> number(const pugi::xml_node& element, const QString& where)
    {
        bool ok = false;
        const double v = textOf(element).toDouble(&ok);
        if (!element || !ok) {
            fail(where + QStringLiteral(": sayı yok"));
            return std::nullopt;
        }
        return v;
    }
    // Both values are kuruş; the division by 100.0 serves the message only.
    void exact(long long got, long long want, const QString& what)
    {
        if (got != want)
            fail(what + QStringLiteral(": %1, olması gereken %2").arg(got / 100.0, 0, 'f', 2).arg(want / 100.0, 0, 'f', 2));
    }
    // Within the half kuruş that rounding to the kuruş allows, or within `kurusWide` kuruş.
    void rounded(double exactValue, long long got, const QString& what, double kurusWide = 0.5)
    {
        // exactValue is in lira and got in kuruş. 33.335 is 3333.5 kuruş, so 3333 and 3334 both
        // pass; the 1e-6 keeps such a half from failing on the error of the double.
        if (std::fabs(exactValue * 100.0 - double(got)) > kurusWide + 1e-6)
            fail(what + QStringLiteral(": %1, hesaplanan %2").arg(got / 100.0, 0, 'f', 2).arg(exactValue, 0, 'f', 6));
    }

    // How a subtotal's tax is held to taxable × percent.
    enum class AtItsRate {
        Rounded,     // within its half kuruş (the withholding's)
        WithinKurus, // within a kuruş (a line's: split from its amount with VAT it may miss by more than a half)
        NotHeld,     // not at all (the header's: the sum of its lines')
    };

    // Checks the subtotals of a tax total; returns Σ subtotal tax (kuruş), and the taxable of each
    // percent through `taxable`.
    // `taxByPercent` collects the tax of each percent; each subtotal is held to taxable × percent
    // as `atItsRate` says.
    long long subtotals(const pugi::xml_node& total, const QString& where, std::map<QString, long long>* taxable,
                        AtItsRate atItsRate, std::map<QString, long long>* taxByPercent = nullptr)
    {
        long long sum = 0;
        int n = 0;
        for (const pugi::xml_node& sub : children(total, "TaxSubtotal")) {
            const QString at = where + QStringLiteral("/TaxSubtotal[%1]").arg(++n);
            const std::optional<long long> base = kurus(child(sub, "TaxableAmount"), at + QStringLiteral("/TaxableAmount"));
            const std::optional<long long> tax = kurus(child(sub, "TaxAmount"), at + QStringLiteral("/TaxAmount"));
            const std::optional<double> percent = number(child(sub, "Percent"), at + QStringLiteral("/Percent"));
            // A base of 1000.00 at 20 percent gives 200.00. WithinKurus then takes 199.99 to
            // 200.01, Rounded only 200.00.
            if (atItsRate != AtItsRate::NotHeld && base && tax && percent)
                rounded(double(*base) / 100.0 * *percent / 100.0, *tax, at + QStringLiteral(" vergi = matrah × oran"),
                        atItsRate == AtItsRate::WithinKurus ? 1.0 : 0.5);
            if (tax)
                sum += *tax;
            // The number is written anew as the key, so "20" and "20.00" fall under the same
            // percent and line and header can be matched. Two subtotals of one percent are added
            // together.
            if (taxByPercent && tax && percent)
                (*taxByPercent)[QString::number(*percent, 'g', 10)] += *tax;
            if (taxable && base && percent)
                (*taxable)[QString::number(*percent, 'g', 10)] += *base;
        }
        if (n == 0)
            fail(where + QStringLiteral(": TaxSubtotal yok"));
        // The written total must equal the subtotals, but the sum of the subtotals is what is
        // returned; a wrong total is thus reported here and not carried into the later checks.
        if (const std::optional<long long> total_ = kurus(child(total, "TaxAmount"), where + QStringLiteral("/TaxAmount")))
            exact(*total_, sum, where + QStringLiteral("/TaxAmount = Σ TaxSubtotal"));
        return sum;
    }

    // Returns the net effect on the owner's amount and adds to the caller's running sums, which go
    // on over several owners. allowanceSum must not be null; chargeSum may be.
    long long allowances(const pugi::xml_node& owner, const QString& where, long long* allowanceSum,
                         long long* chargeSum = nullptr)
    {
        long long net = 0; // charges − allowances
        int n = 0;
        for (const pugi::xml_node& ac : children(owner, "AllowanceCharge")) {
            const QString at = where + QStringLiteral("/AllowanceCharge[%1]").arg(++n);
            const bool charge = textOf(child(ac, "ChargeIndicator")) == QLatin1String("true");
            const std::optional<long long> amount = kurus(child(ac, "Amount"), at + QStringLiteral("/Amount"));
            // Already reported by kurus(). The index has been advanced, so the next entry keeps
            // its right number in the messages.
            if (!amount)
                continue;
            const pugi::xml_node factor = child(ac, "MultiplierFactorNumeric");
            const pugi::xml_node base = child(ac, "BaseAmount");
            // Either of the two calls for the other: a factor without a base is reported as a base
            // that is not there. With neither, the amount stands alone and is not recomputed.
            if (factor || base) {
                const std::optional<double> f = number(factor, at + QStringLiteral("/MultiplierFactorNumeric"));
                const std::optional<long long> b = kurus(base, at + QStringLiteral("/BaseAmount"));
                // The factor is a fraction, unlike Percent: 200.00 with 0.1 gives 20.00.
                if (f && b)
                    rounded(double(*b) / 100.0 * *f, *amount, at + QStringLiteral(" tutar = matrah × oran"));
            }
            // A discount of 20.00 and a surcharge of 5.00 give -1500.
            net += charge ? *amount : -*amount;
            if (!charge)
                *allowanceSum += *amount;
            else if (chargeSum)
                *chargeSum += *amount;
        }
        return net;
    }

    // A handle into the caller's document, which must live as long as the checker.
    pugi::xml_node invoice_;
    QString currency_;
    QStringList failures_;
};

QStringList Checker::run()
{
    if (currency_.isEmpty())
        fail(QStringLiteral("DocumentCurrencyCode yok"));
    else if (currency_ != QLatin1String("TRY")) {
        // Without the element all three texts are empty, so the first comparison fails already. A
        // rate that is no number reads as 0 and is caught by the last.
        const pugi::xml_node rate = child(invoice_, "PricingExchangeRate");
        if (textOf(child(rate, "SourceCurrencyCode")) != currency_
            || textOf(child(rate, "TargetCurrencyCode")) != QLatin1String("TRY")
            || textOf(child(rate, "CalculationRate")).toDouble() <= 0)
            fail(QStringLiteral("%1 belgesinde TRY'ye PricingExchangeRate yok ya da eksik").arg(currency_));
    }

    // No empty element anywhere but the notes: the invoice's own six and each line's one.
    std::vector<pugi::xml_node> stack{invoice_};
    // A stack of its own instead of recursion. The last child is taken first, so these failures do
    // not come in document order.
    while (!stack.empty()) {
        const pugi::xml_node n = stack.back();
        stack.pop_back();
        bool elements = false;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) {
                elements = true;
                stack.push_back(c);
            }
        // The extension content is the integrator's slot for its signature.
        const bool note = localOf(n) == QLatin1String("Note")
            && (n.parent() == invoice_ || localOf(n.parent()) == QLatin1String("InvoiceLine"));
        // Only an element with neither child elements nor text counts as empty; attributes do not
        // fill it.
        if (!elements && textOf(n).isEmpty() && localOf(n) != QLatin1String("ExtensionContent") && !note)
            fail(QStringLiteral("boş eleman: %1 (%2 içinde)").arg(localOf(n), localOf(n.parent())));
    }

    // These two collect from the lines and then from the document itself, to be compared with the
    // totals at the end.
    long long allowanceSum = 0;
    long long chargeSum = 0;
    long long lineSum = 0;
    long long lineBaseSum = 0; // Σ quantity × price, each to the kuruş
    std::map<QString, long long> lineTaxable; // percent → Σ line amounts
    std::map<QString, long long> lineTax;     // percent → Σ line tax
    const std::vector<pugi::xml_node> lines = children(invoice_, "InvoiceLine");
    int n = 0;
    for (const pugi::xml_node& line : lines) {
        const QString at = QStringLiteral("InvoiceLine[%1]").arg(++n);
        const std::optional<double> quantity = number(child(line, "InvoicedQuantity"), at + QStringLiteral("/InvoicedQuantity"));
        const std::optional<double> price =
            number(child(child(line, "Price"), "PriceAmount"), at + QStringLiteral("/Price/PriceAmount"));
        const std::optional<long long> amount =
            kurus(child(line, "LineExtensionAmount"), at + QStringLiteral("/LineExtensionAmount"));
        // Called before the line amount is looked at, so the discounts of a line without a
        // readable amount still count in the sums.
        const long long adjust = allowances(line, at, &allowanceSum, &chargeSum);
        // 3 pieces at 33.335 less a discount of 10.00 make 90.005, so 90.00 and 90.01 are both
        // accepted.
        if (quantity && price && amount)
            rounded(*quantity * *price + double(adjust) / 100.0, *amount,
                    at + QStringLiteral(" satır tutarı = miktar × fiyat − iskontolar"));
        if (!amount)
            continue;
        // Taking the adjustment back out gives the line before its discounts: 9000 - (-1000) =
        // 10000 kuruş.
        lineBaseSum += *amount - adjust;
        lineSum += *amount;
        const pugi::xml_node tax = child(line, "TaxTotal");
        if (!tax) {
            fail(at + QStringLiteral(": TaxTotal yok"));
            continue;
        }
        std::map<QString, long long> taxable;
        subtotals(tax, at + QStringLiteral("/TaxTotal"), &taxable, AtItsRate::WithinKurus, &lineTax);
        long long taxableSum = 0;
        for (const auto& [percent, base] : taxable) {
            lineTaxable[percent] += base;
            taxableSum += base;
        }
        // A line taxed at several percents must divide its amount among them with nothing left
        // over.
        exact(taxableSum, *amount, at + QStringLiteral(" vergi matrahı = satır tutarı"));
    }
    // The count is optional; it is compared only when the document gives one.
    if (const pugi::xml_node count = child(invoice_, "LineCountNumeric"))
        if (textOf(count).toInt() != int(lines.size()))
            fail(QStringLiteral("LineCountNumeric %1, satır sayısı %2").arg(textOf(count)).arg(lines.size()));

    // Takes in the entries directly under the invoice; those of the lines have been added above.
    const long long documentAdjust = allowances(invoice_, QStringLiteral("Invoice"), &allowanceSum, &chargeSum);

    std::map<QString, long long> headerTaxable;
    std::map<QString, long long> headerTax;
    const std::vector<pugi::xml_node> taxTotals = children(invoice_, "TaxTotal");
    long long taxSum = 0;
    // With none or several, the header maps stay empty and taxSum stays 0, so the comparisons by
    // percent below can fail as well.
    if (taxTotals.size() != 1)
        fail(QStringLiteral("%1 TaxTotal, bir olmalı").arg(taxTotals.size()));
    else
        taxSum = subtotals(taxTotals.front(), QStringLiteral("TaxTotal"), &headerTaxable, AtItsRate::NotHeld, &headerTax);
    // A percent the header lacks counts as 0. For a line at 0 percent that agrees, and it is the
    // comparison of the taxable amounts after this one that finds the gap.
    for (const auto& [percent, tax] : lineTax)
        exact(headerTax.count(percent) ? headerTax[percent] : 0, tax,
              QStringLiteral("%") + percent + QStringLiteral(" vergisi = Σ o orandaki satırların vergisi"));
    for (const auto& [percent, base] : lineTaxable)
        exact(headerTaxable.count(percent) ? headerTaxable[percent] : 0, base,
              QStringLiteral("%") + percent + QStringLiteral(" matrahı = Σ o orandaki satırlar"));
    // The other direction: a percent in the header that no line has would pass both loops above.
    for (const auto& [percent, base] : headerTaxable)
        if (!lineTaxable.count(percent))
            fail(QStringLiteral("%") + percent + QStringLiteral(" vergi alt toplamının satırı yok"));

    long long withheld = 0;
    // Optional; without it withheld stays 0 and the payable amount must equal the amount with tax.
    if (const pugi::xml_node w = child(invoice_, "WithholdingTaxTotal"))
        withheld = subtotals(w, QStringLiteral("WithholdingTaxTotal"), nullptr, AtItsRate::Rounded);

    const pugi::xml_node money = child(invoice_, "LegalMonetaryTotal");
    // If LegalMonetaryTotal itself is absent, each amount asked for through this is reported as
    // absent.
    const auto total = [&](const char* name) {
        return kurus(child(money, name), QStringLiteral("LegalMonetaryTotal/") + QLatin1String(name));
    };
    const std::optional<long long> lineTotal = total("LineExtensionAmount");
    const std::optional<long long> exclusive = total("TaxExclusiveAmount");
    const std::optional<long long> inclusive = total("TaxInclusiveAmount");
    const std::optional<long long> payable = total("PayableAmount");
    // GİB's way (its commercial invoice sample): the line total is the lines before their
    // discounts, the allowance and charge totals hold every discount and surcharge, line or
    // document, and line total − allowances + charges = the amount without VAT = Σ line amounts.
    if (lineTotal)
        exact(*lineTotal, lineBaseSum, QStringLiteral("LineExtensionAmount = Σ satırların iskontosuz tutarı"));
    // Stay 0 when the element is left out. That is accepted as long as there is nothing to add up;
    // otherwise the two checks after these blocks report it.
    long long allowanceTotal = 0;
    long long chargeTotal = 0;
    if (const pugi::xml_node a = child(money, "AllowanceTotalAmount"))
        if (const std::optional<long long> v = kurus(a, QStringLiteral("LegalMonetaryTotal/AllowanceTotalAmount"))) {
            exact(*v, allowanceSum, QStringLiteral("AllowanceTotalAmount = Σ iskontolar"));
            allowanceTotal = *v;
        }
    if (const pugi::xml_node c = child(money, "ChargeTotalAmount"))
        if (const std::optional<long long> v = kurus(c, QStringLiteral("LegalMonetaryTotal/ChargeTotalAmount"))) {
            exact(*v, chargeSum, QStringLiteral("ChargeTotalAmount = Σ artırımlar"));
            chargeTotal = *v;
        }
    if (chargeSum != 0 && !child(money, "ChargeTotalAmount"))
        fail(QStringLiteral("artırım var, ChargeTotalAmount yok"));
    if (allowanceSum != 0 && !child(money, "AllowanceTotalAmount"))
        fail(QStringLiteral("iskonto var, AllowanceTotalAmount yok"));
    // Uses the totals as written: 100.00 before discounts less 10.00 must give 90.00.
    if (lineTotal && exclusive)
        exact(*exclusive, *lineTotal - allowanceTotal + chargeTotal,
              QStringLiteral("TaxExclusiveAmount = LineExtensionAmount − AllowanceTotalAmount + ChargeTotalAmount"));
    // The same amount reached from the lines' own amounts, so totals that agree with each other
    // but not with the lines are still found.
    if (exclusive)
        exact(*exclusive, lineSum + documentAdjust, QStringLiteral("TaxExclusiveAmount = Σ satır tutarları − belge iskontoları"));
    if (exclusive) {
        long long taxableSum = 0;
        for (const auto& [percent, base] : headerTaxable)
            taxableSum += base;
        exact(taxableSum, *exclusive, QStringLiteral("Σ vergi matrahları = TaxExclusiveAmount"));
    }
    // 90.00 and a tax of 18.00 must give 108.00; the tax is the sum of the header's subtotals.
    if (exclusive && inclusive)
        exact(*inclusive, *exclusive + taxSum, QStringLiteral("TaxInclusiveAmount = TaxExclusiveAmount + vergi"));
    // With 9.00 withheld, those 108.00 leave 99.00 to pay.
    if (inclusive && payable)
        exact(*payable, *inclusive - withheld, QStringLiteral("PayableAmount = TaxInclusiveAmount − tevkifat"));
    return failures_;
}

} // namespace

// Expects the invoice element itself, not the document node above it, because its parts are looked
// for as direct children. An empty list means that no check failed.
QStringList ublArithmeticFailures(const pugi::xml_node& invoice)
{
    return Checker(invoice).run();
}

} // namespace testsupport

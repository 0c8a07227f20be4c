#include "production/arithmetic.h"

#include "core/settings/state_words.h"

namespace production {

double safeDivide(double a, double b)
{
    return b == 0.0 ? 0.0 : a / b;
}

double afterDiscount(double amount, double discount)
{
    if (discount == 0.0)
        return amount;
    return amount - amount / (100.0 / discount);
}

RowValues computeRow(const RowInputs& in, const ProductionCurrency& currency, RowInput changed)
{
    RowValues v;
    v.quantity = in.quantity.value_or(0.0);
    v.ownPrice = in.ownPrice.value_or(0.0);
    v.foreignPrice = in.foreignPrice.value_or(0.0);
    v.discount = in.discount.value_or(0.0);
    v.vat = in.vat.value_or(0.0);
    if (changed == RowInput::OwnPrice)
        v.foreignPrice = currency.listed ? safeDivide(v.ownPrice, currency.selling) : 0.0;
    else if (changed == RowInput::ForeignPrice)
        v.ownPrice = currency.listed ? v.foreignPrice * currency.buying : 0.0;
    v.ownGross = v.quantity * v.ownPrice;
    v.foreignGross = v.quantity * v.foreignPrice;
    v.ownNet = afterDiscount(v.ownGross, v.discount);
    v.foreignNet = afterDiscount(v.foreignGross, v.discount);
    return v;
}

namespace {

struct Share {
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
};

Share shareOf(const TotalsRow& r, bool vatIncluded)
{
    const double t = (r.vat + 100.0) / 100.0;
    Share s;
    s.a = r.ownGross;
    s.b = r.foreignGross;
    s.c = r.discount / 100.0 * r.ownGross;
    s.d = r.discount / 100.0 * r.foreignGross;
    if (vatIncluded) {
        s.e = r.ownNet - r.ownNet / t;
        s.f = r.foreignNet - r.foreignNet / t;
    } else {
        s.e = t * r.ownNet - r.ownNet;
        s.f = t * r.foreignNet - r.foreignNet;
    }
    s.g = r.quantity;
    return s;
}

void add(Share& into, const Share& s, double sign)
{
    into.a += sign * s.a;
    into.b += sign * s.b;
    into.c += sign * s.c;
    into.d += sign * s.d;
    into.e += sign * s.e;
    into.f += sign * s.f;
    into.g += sign * s.g;
}

} // namespace

Totals computeTotals(const std::vector<TotalsRow>& rows, const std::optional<EditedRow>& edited, const TotalsHeader& h)
{
    Share sum;
    for (const TotalsRow& r : rows)
        add(sum, shareOf(r, h.vatIncluded), 1.0);
    Totals t;
    t.rowCount = int(rows.size());
    if (edited) {
        add(sum, shareOf(edited->current, h.vatIncluded), 1.0);
        if (edited->stored)
            add(sum, shareOf(*edited->stored, h.vatIncluded), -1.0);
        else
            ++t.rowCount;
    }
    t.ownGross = sum.a;
    t.foreignGross = sum.b;
    t.ownDiscount = sum.c;
    t.foreignDiscount = sum.d;
    t.ownVat = sum.e;
    t.foreignVat = sum.f;
    t.partQuantity = sum.g;
    t.ownLabour = h.produced * h.ownLabourPrice;
    t.foreignLabour = h.produced * h.foreignLabourPrice;
    t.ownCost = sum.a - sum.c + (h.vatIncluded ? 0.0 : sum.e) + (h.labourInCost ? t.ownLabour : 0.0);
    t.foreignCost = sum.b - sum.d + (h.vatIncluded ? 0.0 : sum.f) + (h.labourInCost ? t.foreignLabour : 0.0);
    const double divisor = h.wasteExcluded ? h.produced : h.produced - h.waste;
    t.ownUnitCost = safeDivide(t.ownCost, divisor);
    t.foreignUnitCost = safeDivide(t.foreignCost, divisor);
    return t;
}

RateChoice rateChoiceOf(const QString& setting)
{
    if (setting == QLatin1String("ALIS"))
        return RateChoice::Buying;
    if (setting == QLatin1String("SATIS"))
        return RateChoice::Selling;
    return RateChoice::AsTyped;
}

Rates equaliseRates(Rates typed, RateChoice choice)
{
    if (choice == RateChoice::Buying)
        typed.selling = typed.buying;
    else if (choice == RateChoice::Selling)
        typed.buying = typed.selling;
    return typed;
}

bool rateReprices(bool buyingChanged, RateChoice choice)
{
    return buyingChanged ? choice == RateChoice::Buying : choice == RateChoice::Selling;
}

double ownFromForeign(double foreign, double buying)
{
    return foreign * buying;
}

double foreignFromOwn(double own, double selling)
{
    return safeDivide(own, selling);
}

double partMovementPrice(double rowNet, double quantity, double vat, bool pricesExcludeVat)
{
    const double unit = quantity > 0 ? rowNet / quantity : rowNet;
    return pricesExcludeVat ? unit * (vat + 100.0) / 100.0 : unit;
}

double cardPurchasePrice(double unitCost, bool cardIncludesVat, double purchaseVat)
{
    if (cardIncludesVat)
        return unitCost;
    return safeDivide(unitCost, (purchaseVat + 100.0) / 100.0);
}

double vatAdjusted(double price, bool cardIncludesVat, bool productionIncludesVat, double vat)
{
    const double f = (vat + 100.0) / 100.0;
    if (cardIncludesVat && !productionIncludesVat)
        return safeDivide(price, f);
    if (!cardIncludesVat && productionIncludesVat)
        return price * f;
    return price;
}

double currencyFactor(bool sameCurrency, double cardCurrencyRate, double productionRate)
{
    if (sameCurrency)
        return 1.0;
    return safeDivide(cardCurrencyRate, productionRate);
}

namespace {

QString upper(const QString& s)
{
    return core::upperAsciiOnly(s);
}

bool sameUpper(const QString& stored, const QString& word)
{
    return upper(stored) == upper(word);
}

} // namespace

QString chooseStateWord(const QString& typed, const std::function<QString(int)>& word)
{
    for (int key : {Kapali, Taksit, Iptal, Siparis, Teklif, Acik})
        if (sameUpper(typed, word(key)))
            return word(key);
    return word(Tamamlandi);
}

QString stateKey(const QString& stored, const std::function<QString(int)>& word)
{
    for (int key : {Acik, Kapali, Teklif, Siparis, Taksit, Iptal, Tamamlandi, Iade})
        if (stored == word(key))
            return QString::number(key);
    return QStringLiteral("0");
}

Postings postingsFor(const QString& stored, const std::function<QString(int)>& word)
{
    Postings p;
    const auto is = [&](int key) { return sameUpper(stored, word(key)); };
    if (is(Iptal) || is(Siparis) || is(Teklif))
        return p;
    p.stock = true;
    p.labour = !is(Taksit) && !is(Iade);
    return p;
}

bool isOrderWord(const QString& stored, const std::function<QString(int)>& word)
{
    return sameUpper(stored, word(Siparis));
}

QString subcontractorName(const QString& tradeName, const QString& firstName, const QString& surname)
{
    QString name = tradeName;
    if (!firstName.isEmpty() || !surname.isEmpty())
        name += QStringLiteral(" - ") + firstName + QStringLiteral(" ") + surname;
    return name.left(60);
}

QString scrapDepotNameText()
{
    return QStringLiteral("Fire Depo Adı, aşağıdaki isimlendirmelerle başlamalıdır.\r"
                          "\"F-\" , \"FR-\" , \"FİRE\" , \"Fire\" , \"fire\"\r\r"
                          "Örneğin; FR-Depo1 veya FireDeposu olabilir.");
}

} // namespace production

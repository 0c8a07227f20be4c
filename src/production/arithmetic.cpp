/*
 * Works out the money side of a production: part sums, totals, unit costs, currency conversion and
 * prices with or without VAT, along with what a state word means for postings. Rows become a
 * RowShare each and are added into a PartSums, which can be extended row by row; computeTotals()
 * then applies an edited row and the header and rounds. Amounts run in parallel in own and foreign
 * currency. The functions keep no state, and the state words come from the caller through a lookup
 * by key.
 */
#include "production/arithmetic.h"

#include "core/helpers/money_rounding.h"
#include "core/settings/state_words.h"

namespace production {

namespace {

// What one row adds to the production's sums.
struct RowShare {
    double ownGross = 0, foreignGross = 0;       // before the discount
    double ownDiscount = 0, foreignDiscount = 0; // the discount's amount
    double ownVat = 0, foreignVat = 0;           // the VAT in ("Dahil") or on top of the net amount
    double quantity = 0;

    // `sign` -1 takes a row out of the sums (the stored version of a row being edited).
    void add(const RowShare& s, double sign)
    {
        ownGross += sign * s.ownGross;
        foreignGross += sign * s.foreignGross;
        ownDiscount += sign * s.ownDiscount;
        foreignDiscount += sign * s.foreignDiscount;
        ownVat += sign * s.ownVat;
        foreignVat += sign * s.foreignVat;
        quantity += sign * s.quantity;
    }
};

// The discount is a percentage of the gross, while the VAT is worked from the row's own net, which
// is taken as given. At 20% VAT, a net of 120 with VAT included holds 120 - 120 / 1.2 = 20; a net
// of 100 without it gets 1.2 * 100 - 100 = 20 on top.
RowShare shareOf(const TotalsRow& r, bool vatIncluded)
{
    const double t = (r.vat + 100.0) / 100.0;
    RowShare s;
    s.ownGross = r.ownGross;
    s.foreignGross = r.foreignGross;
    s.ownDiscount = r.discount / 100.0 * r.ownGross;
    s.foreignDiscount = r.discount / 100.0 * r.foreignGross;
    if (vatIncluded) {
        s.ownVat = r.ownNet - r.ownNet / t;
        s.foreignVat = r.foreignNet - r.foreignNet / t;
    } else {
        s.ownVat = t * r.ownNet - r.ownNet;
        s.foreignVat = t * r.foreignNet - r.foreignNet;
    }
    s.quantity = r.quantity;
    return s;
}

} // namespace

PartSums sumPartRows(const std::vector<TotalsRow>& rows, bool vatIncluded)
{
    RowShare sum;
    for (const TotalsRow& r : rows)
        sum.add(shareOf(r, vatIncluded), 1.0);
    // Filled by position, so the values must follow the order of the fields of PartSums; the same
    // holds for the RowShare lists below.
    return {vatIncluded,     int(rows.size()),    sum.ownGross, sum.foreignGross, sum.ownDiscount,
            sum.foreignDiscount, sum.ownVat, sum.foreignVat, sum.quantity};
}

// Uses the VAT mode kept in the sums, so a row added later is counted on the same basis as the
// earlier ones.
void addPartRow(PartSums& sums, const TotalsRow& row)
{
    RowShare sum{sums.ownGross, sums.foreignGross, sums.ownDiscount, sums.foreignDiscount,
                 sums.ownVat,   sums.foreignVat,   sums.quantity};
    sum.add(shareOf(row, sums.vatIncluded), 1.0);
    sums = {sums.vatIncluded, sums.rowCount + 1, sum.ownGross, sum.foreignGross, sum.ownDiscount,
            sum.foreignDiscount, sum.ownVat, sum.foreignVat, sum.quantity};
}

Totals computeTotals(const std::vector<TotalsRow>& rows, const std::optional<EditedRow>& edited, const TotalsHeader& h)
{
    return computeTotals(sumPartRows(rows, h.vatIncluded), edited, h);
}

// Replaces the edited row in the sums without summing the others again: with stored gross 150, a
// row changed from 50 to 70 gives 150 + 70 - 50 = 170 and the same row count. The old row cancels
// out only if `stored` was summed with the VAT mode of `h`. A row without a stored version is new
// and raises the count.
Totals computeTotals(const PartSums& stored, const std::optional<EditedRow>& edited, const TotalsHeader& h)
{
    RowShare sum{stored.ownGross, stored.foreignGross, stored.ownDiscount, stored.foreignDiscount,
                 stored.ownVat,   stored.foreignVat,   stored.quantity};
    Totals t;
    t.rowCount = stored.rowCount;
    if (edited) {
        sum.add(shareOf(edited->current, h.vatIncluded), 1.0);
        if (edited->stored)
            sum.add(shareOf(*edited->stored, h.vatIncluded), -1.0);
        else
            ++t.rowCount;
    }
    // The amounts are stored as shown, at their currency's decimals; the unit costs are prices and
    // keep their precision.
    const auto own = [&h](double v) { return core::roundedMoney(v, h.decimals.own); };
    const auto foreign = [&h](double v) { return core::roundedMoney(v, h.decimals.foreign); };
    t.ownGross = own(sum.ownGross);
    t.foreignGross = foreign(sum.foreignGross);
    t.ownDiscount = own(sum.ownDiscount);
    t.foreignDiscount = foreign(sum.foreignDiscount);
    t.ownVat = own(sum.ownVat);
    t.foreignVat = foreign(sum.foreignVat);
    t.partQuantity = sum.quantity;
    t.ownLabour = own(h.produced * h.ownLabourPrice);
    t.foreignLabour = foreign(h.produced * h.foreignLabourPrice);
    // Built from the amounts already rounded, so the cost agrees with the figures shown beside it.
    // Gross 200, discount 20 and VAT 36 on top give 216; with VAT included the 36 is already in
    // the 200 - 20 and is not added again.
    t.ownCost = own(t.ownGross - t.ownDiscount + (h.vatIncluded ? 0.0 : t.ownVat) + (h.labourInCost ? t.ownLabour : 0.0));
    t.foreignCost = foreign(t.foreignGross - t.foreignDiscount + (h.vatIncluded ? 0.0 : t.foreignVat)
                            + (h.labourInCost ? t.foreignLabour : 0.0));
    // With 100 produced and 4 wasted, the cost is spread over 100 when wasteExcluded is set and
    // over 96 otherwise.
    const double divisor = h.wasteExcluded ? h.produced : h.produced - h.waste;
    t.ownUnitCost = safeDivide(t.ownCost, divisor);
    t.foreignUnitCost = safeDivide(t.foreignCost, divisor);
    return t;
}

// The setting must match exactly; any other text, an empty one included, leaves the rates as
// typed.
RateChoice rateChoiceOf(const QString& setting)
{
    if (setting == QLatin1String("ALIS"))
        return RateChoice::Buying;
    if (setting == QLatin1String("SATIS"))
        return RateChoice::Selling;
    return RateChoice::AsTyped;
}

// The chosen rate overwrites the other, so both conversions below then use one rate.
Rates equaliseRates(Rates typed, RateChoice choice)
{
    if (choice == RateChoice::Buying)
        typed.selling = typed.buying;
    else if (choice == RateChoice::Selling)
        typed.buying = typed.selling;
    return typed;
}

// Only a change of the chosen rate calls for new prices; with AsTyped neither change does.
bool rateReprices(bool buyingChanged, RateChoice choice)
{
    return buyingChanged ? choice == RateChoice::Buying : choice == RateChoice::Selling;
}

double ownFromForeign(double foreign, double buying)
{
    return core::roundedPrice(foreign * buying);
}

// Divides by the selling rate, whereas ownFromForeign() multiplies by the buying rate, so going
// there and back keeps the price only when the two are equal. Before rounding, 10 at buying 30
// gives 300, and 300 at selling 32 gives 9.375.
double foreignFromOwn(double own, double selling)
{
    return core::roundedPrice(safeDivide(own, selling));
}

// A net of 100 for 4 pieces is 25 each, or 30 with 20% VAT added when prices exclude it. For a
// quantity of zero or less the row's net itself serves as the unit price.
double partMovementPrice(double rowNet, double quantity, double vat, bool pricesExcludeVat)
{
    const double unit = quantity > 0 ? rowNet / quantity : rowNet;
    return pricesExcludeVat ? unit * (vat + 100.0) / 100.0 : unit;
}

// The unit cost is taken as including VAT: 120 at 20% goes to the card as 100 when the card's
// prices exclude it.
double cardPurchasePrice(double unitCost, bool cardIncludesVat, double purchaseVat)
{
    if (cardIncludesVat)
        return unitCost;
    return safeDivide(unitCost, (purchaseVat + 100.0) / 100.0);
}

// Converts from the card's VAT basis to the production's: at 20%, 120 becomes 100 or 100 becomes
// 120. When both follow the same basis the price is unchanged.
double vatAdjusted(double price, bool cardIncludesVat, bool productionIncludesVat, double vat)
{
    const double f = (vat + 100.0) / 100.0;
    if (cardIncludesVat && !productionIncludesVat)
        return safeDivide(price, f);
    if (!cardIncludesVat && productionIncludesVat)
        return price * f;
    return price;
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

// Returns the word from the lookup, not the typed spelling, so what is kept has one form. Text
// that matches none of the six becomes the Tamamlandi word.
QString chooseStateWord(const QString& typed, const std::function<QString(int)>& word)
{
    for (int key : {Kapali, Taksit, Iptal, Siparis, Teklif, Acik})
        if (sameUpper(typed, word(key)))
            return word(key);
    return word(Tamamlandi);
}

// Compares exactly, unlike the functions around it, so a stored word in another letter case yields
// "0".
QString stateKey(const QString& stored, const std::function<QString(int)>& word)
{
    for (int key : {Acik, Kapali, Teklif, Siparis, Taksit, Iptal, Tamamlandi, Iade})
        if (stored == word(key))
            return QString::number(key);
    return QStringLiteral("0");
}

// Iptal, Siparis and Teklif return the default Postings unchanged. Any other text posts stock, an
// unknown word included, and labour too unless it is Taksit or Iade.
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

// One of the two personal names is enough to add the second part: "T", "F" and "S" give "T - F S".
// The cut to 60 comes last and applies to the joined text.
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

/*
 * Builds the filters of the card views and puts them on a table, as filter text plus an optional
 * record check. The list criteria are split between cardListFilterText and cardListRecordCheck, so
 * a change to a criterion may have to be made in both. The finder's search exists twice, as SQL
 * from finderSearchCondition and on plain text in finderCardText with finderMatches, and the two
 * have to agree on field order, separator and the treatment of the letter i.
 */
#include "stock/card_filters.h"

#include <QStringList>
#include <cstdlib>

#include "db/table.h"
#include "db/turkish.h"
#include "db/typed_search.h"
#include "stock/field_names.h"

namespace stock {

namespace {

// Quoted, day first and zero-padded: 5 March 2024 gives '05.03.2024'.
QString filterDate(const QDate& date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

// With today 10 March and a limit of 5 days, an expiry on 15 March is at risk (5 <= 5) and one on
// 16 March is not. A date already passed ignores the limit and counts only while the card's
// expired warning is off.
bool expiryAtRisk(const db::Table& card, const QDate& today)
{
    const QDate expiry = card.fieldByName("SONKULTARIHI").asDate();
    if (!card.fieldByName(fields::kEarlyExpiryWarning).asBoolean() || !expiry.isValid()
        || card.fieldByName(fields::kEarlyExpiryDays).isNull())
        return false;
    if (expiry == today)
        return true;
    if (expiry < today)
        return !card.fieldByName("SONKULLANMATARIH_UYARISI").asBoolean();
    return double(std::llabs(today.daysTo(expiry))) <= card.fieldByName(fields::kEarlyExpiryDays).asFloat();
}

// Shared by finderCardText and finderSearchCondition, so that both build the same card text.
const QString kSeparator = QStringLiteral(" æ# ");

QString replaced(QString text, QChar from, QChar to)
{
    return text.replace(from, to);
}

const QChar kDotlessSmall(0x0131);  // ı
const QChar kDottedCapital(0x0130); // İ

} // namespace

QString cardListFilterText(const CardListCriteria& criteria, const QDate& today)
{
    QStringList parts;
    if (criteria.quantity == QuantityCriterion::BelowLowerLimit)
        parts << QStringLiteral("ALTLIMIT<>null");
    if (criteria.quantity == QuantityCriterion::AboveUpperLimit)
        parts << QStringLiteral("USTLIMIT<>null");
    if (criteria.expiry == ExpiryCriterion::AtRisk)
        parts << QStringLiteral("LOGICAL2=True AND SONKULTARIHI<>null AND NUMBER2<>null AND (SONKULTARIHI>=%1 OR "
                                "SONKULLANMATARIH_UYARISI=False)")
                     .arg(filterDate(today));
    return parts.join(QStringLiteral(" AND "));
}

CardListRecordCheck cardListRecordCheck(const CardListCriteria& criteria, const QDate& today)
{
    using Op = db::FilterTerm::Op;
    const QString remaining = QStringLiteral("KALAN_MIKTAR");
    // The remaining quantity against a limit, a blank quantity read as 0.
    const auto againstLimit = [&](Op op, const QString& limit, Op blankOp) {
        // The second term handles a blank quantity as 0, which turns the comparison round: 0 <
        // limit is written as limit > 0, hence the separate blankOp. With a blank quantity,
        // ALTLIMIT 5 keeps the card (5 > 0), while USTLIMIT 5 leaves it out (5 < 0 fails).
        return db::Filter::disjunction(
            {db::Filter::compareFields(remaining, op, limit),
             db::Filter::allOf({{remaining, Op::Equal, QVariant()}, {limit, blankOp, 0.0}})});
    };
    CardListRecordCheck check;
    if (criteria.quantity == QuantityCriterion::BelowLowerLimit)
        check.condition = againstLimit(Op::Less, QStringLiteral("ALTLIMIT"), Op::Greater);
    if (criteria.quantity == QuantityCriterion::AboveUpperLimit)
        check.condition = againstLimit(Op::Greater, QStringLiteral("USTLIMIT"), Op::Less);
    if (criteria.expiry == ExpiryCriterion::AtRisk) {
        // The date is captured by value, so the check goes on using the day it was set on until
        // the filter is applied again.
        check.rest = [today](db::Table& card) { return expiryAtRisk(card, today); };
        // Has to name the fields that expiryAtRisk reads; extend it when that function reads
        // another one.
        check.restFields = {QString::fromLatin1(fields::kEarlyExpiryWarning), QStringLiteral("SONKULTARIHI"),
                            QString::fromLatin1(fields::kEarlyExpiryDays), QStringLiteral("SONKULLANMATARIH_UYARISI")};
    }
    return check;
}

void setCardListRecordCheck(db::Table& stok, const CardListCriteria& criteria, const QDate& today)
{
    CardListRecordCheck check = cardListRecordCheck(criteria, today);
    if (check.isEmpty())
        stok.setOnFilterRecord({});
    else
        stok.setRecordCheck(check.condition, std::move(check.rest), check.restFields);
}

void applyCardListFilter(db::Table& stok, const QString& listFilter, const CardListCriteria& criteria,
                         const QDate& today)
{
    const QString own = cardListFilterText(criteria, today);
    QString text = listFilter.trimmed();
    // The brackets keep an OR in the list's own text from loosening the criteria: "A=1 OR B=2"
    // must be joined as a whole. A list filter of blanks only is trimmed away and adds no empty
    // brackets.
    if (!own.isEmpty())
        text = text.isEmpty() ? own : QStringLiteral("(%1) AND (%2)").arg(text, own);
    // Comes before the record check and the switch, so a text that does not parse throws while
    // those two are still untouched.
    stok.setFilter(text);
    setCardListRecordCheck(stok, criteria, today);
    stok.setFiltered(true);
}

QString transferDateFilterText(const QDate& from, const QDate& to)
{
    // Stands even when both dates are invalid, so cards without DATE1 are left out in that case
    // too. With only a start of 1 May 2024 the text is DATE1<>null AND DATE1>='01.05.2024'.
    QStringList parts{QStringLiteral("DATE1<>null")};
    if (from.isValid())
        parts << QStringLiteral("DATE1>=") + filterDate(from);
    if (to.isValid())
        parts << QStringLiteral("DATE1<=") + filterDate(to);
    return parts.join(QStringLiteral(" AND "));
}

void applyCardTransferFilter(db::Table& stok, const QDate& from, const QDate& to)
{
    stok.setFilter(transferDateFilterText(from, to));
    // The stock list uses the same view, and a record check it left behind would go on hiding
    // cards here.
    stok.setOnFilterRecord({});
    stok.setFiltered(true);
}

QString finderCardText(const QString& code, const QString& name, const QString& type, const QString& unit,
                       const QString& group)
{
    QString text =
        replaced(QStringList{code, name, type, unit, group}.join(kSeparator), kDotlessSmall, QLatin1Char('I'));
    // A name "Çivi" ends up as "ÇIVI" in the first copy and "ÇİVİ" in the second. replaced() takes
    // its text by value, so the second copy still starts from the small i. Upper-casing comes
    // last, when no small i is left for it to turn into one form only.
    if (text.contains(QLatin1Char('i')))
        text = replaced(text, QLatin1Char('i'), QLatin1Char('I')) + kSeparator
            + replaced(text, QLatin1Char('i'), kDottedCapital);
    return db::turkish::upper(text);
}

QStringList finderSearchTexts(const QString& search)
{
    return db::typedSearchTexts(search);
}

bool finderMatches(const QString& cardText, const QString& search)
{
    return db::typedSearchMatches(cardText, search);
}

db::Filter finderSearchCondition(const QString& search)
{
    db::TextSearch text;
    text.fields = {QStringLiteral("STOKKODU"), QStringLiteral("CINSI"), QStringLiteral("TURU"),
                   QStringLiteral("BIRIMI"), QStringLiteral("GRUBU")};
    text.separator = kSeparator;
    // The two readings match the two copies that finderCardText writes, dotless first.
    text.readings = {db::TextSearch::SmallI::Dotless, db::TextSearch::SmallI::Dotted};
    text.anyOf = finderSearchTexts(search);
    return db::Filter::textSearch(text);
}

void applyFinderFilter(db::Table& stok_2, const FinderCriteria& criteria)
{
    stok_2.setFilter(criteria.hideZero ? QStringLiteral("KALAN_MIKTAR<>0 AND KALAN_MIKTAR<>null") : QString());
    const db::Filter search = finderSearchCondition(criteria.searchText);
    // An emptied search box has to remove the earlier check, or the last search would stay in
    // force.
    if (search.isEmpty())
        stok_2.setOnFilterRecord({});
    else
        stok_2.setRecordCheck(search);
    stok_2.setFiltered(true);
}

// Takes back all three settings that the apply functions make, so that nothing of an old filter
// returns when another screen switches filtering on.
void clearCardFilter(db::Table& view)
{
    view.setFiltered(false);
    view.setOnFilterRecord({});
    view.setFilter(QString());
}

} // namespace stock

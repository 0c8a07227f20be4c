#pragma once

// The record filters of the card views: on `stok` the stock list's criteria that the card rules
// decide and the branch transfer's date range, on `stok_2` the stock finder's text search. What a
// filter expression can say becomes the view's filter text (SQL with bound values); what it cannot
// say is a record check: a field against another and the folded text search as SQL conditions of
// the check, only the days left to expiry a function that runs on the rows the SQL lets through.
//
// The screens call the apply functions while they show (the stock list, the transfer screen, the
// finder with its filter on and not in scanner mode) and clearCardFilter when they stop.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "db/filter.h"

namespace db {
class Table;
}

namespace stock {

// Items of the stock list's quantity criterion box (ComboBox_stok_miktar_kriteri), in their order.
// The card rules decide the last two; the others are part of the list's own filter text.
enum class QuantityCriterion {
    None = -1,
    Negative,         // "Kalan Miktarı Eksiye (-) Düşenler"
    OutOfStock,       // "Stokta Kalmayan Ürünler"
    InStock,          // "Stokta Olan Ürünler"
    LowerLimitSet,    // "Alt Limiti Belirlenenler"
    LowerLimitNotSet, // "Alt Limiti Belirlenmeyenler"
    UpperLimitSet,    // "Üst Limiti Belirlenenler"
    UpperLimitNotSet, // "Üst Limiti Belirlenmeyenler"
    BelowLowerLimit,  // "Alt Limitin > Altındakiler": KALAN_MIKTAR < ALTLIMIT
    AboveUpperLimit,  // "Üst Limitin > Üstündekiler": KALAN_MIKTAR > USTLIMIT
};

// Items of the expiry box (ComboBox_skt_riski_). The card rules decide the first.
enum class ExpiryCriterion {
    None = -1,
    AtRisk,  // "S.K.Tarihi Riskini Yaşayanlar"
    Expired, // "S.K.Tarihi Bitmiş Olanlar" (the list's own filter text)
};

struct CardListCriteria {
    QuantityCriterion quantity = QuantityCriterion::None;
    ExpiryCriterion expiry = ExpiryCriterion::None;
};

// The filter text of the criteria's single-field conditions (empty when they have none): the limit
// of a limit criterion is set (a blank limit is no limit, as in the card's warnings); the expiry risk: LOGICAL2 on, SONKULTARIHI and NUMBER2 set, and the expiry today or ahead, or
// passed with the expired warning (SONKULLANMATARIH_UYARISI) off.
QString cardListFilterText(const CardListCriteria& criteria, const QDate& today);
// The record check of the criteria the filter text cannot state. The limits are a field against
// another, said in SQL: KALAN_MIKTAR below ALTLIMIT, resp. above USTLIMIT (a card without that limit
// never; a blank remaining quantity counts as 0). The expiry risk needs the days to the expiry, so
// it stays a function: an expiry ahead counts only within NUMBER2 days. Empty when nothing is left
// to check.
struct CardListRecordCheck {
    db::Filter condition;
    std::function<bool(db::Table&)> rest;
    QStringList restFields;
    bool isEmpty() const { return condition.isEmpty() && !rest; }
};
CardListRecordCheck cardListRecordCheck(const CardListCriteria& criteria, const QDate& today);
// Sets the check on the view (or clears it when there is none).
void setCardListRecordCheck(db::Table& stok, const CardListCriteria& criteria, const QDate& today);

// Sets on `stok` the list's own filter text ANDed with cardListFilterText, the record check when
// one is needed (none otherwise), and switches the filter on. A list filter that does not parse
// throws db::FilterError and leaves the view as it was.
void applyCardListFilter(db::Table& stok, const QString& listFilter, const CardListCriteria& criteria,
                         const QDate& today);

// The branch transfer's cards: DATE1 within the two dates, both included (a card without DATE1
// never). An invalid date leaves that end open.
QString transferDateFilterText(const QDate& from, const QDate& to);
void applyCardTransferFilter(db::Table& stok, const QDate& from, const QDate& to);

// The stock finder's search. The card text joins STOKKODU, CINSI, TURU, BIRIMI and GRUBU with
// " æ# ", turns "ı" into "I", and when it holds "i" is written twice (every "i" as "I", then as
// "İ"), upper-cased the Turkish way. A search text has "ı" turned into "I"; with an "i" it matches
// when either its "İ" or its "I" form occurs, else its upper-cased form must occur. So a search
// typed with i, ı, I or İ finds names written with dotted or dotless capitals. An empty search
// matches every card.
QString finderCardText(const QString& code, const QString& name, const QString& type, const QString& unit,
                       const QString& group);
bool finderMatches(const QString& cardText, const QString& search);
// The texts of which one must occur in the card text for a search (none for an empty search).
QStringList finderSearchTexts(const QString& search);
// The same search as a condition SQLite tests as it reads the cards (db::Filter::textSearch): the
// card text built and searched inside SQL, the same cards found as finderMatches finds. Empty for
// an empty search.
db::Filter finderSearchCondition(const QString& search);

struct FinderCriteria {
    QString searchText;    // Ts_bul_F.Edit1
    bool hideZero = false; // sifir_kalanlari_gosterme: cards with KALAN_MIKTAR 0 (or blank) are left out
};
// Sets on `stok_2` the zero-quantity condition as filter text, the text search as the record
// check's SQL condition (finderSearchCondition; none for an empty search), and switches the filter on.
void applyFinderFilter(db::Table& stok_2, const FinderCriteria& criteria);

// Switches the view's filter off, empties its text and removes the record check.
void clearCardFilter(db::Table& view);

} // namespace stock

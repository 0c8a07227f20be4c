// The record filters of the card views: the stock list's criteria the card rules decide, the
// branch transfer's date range and the stock finder's text search.

#include <algorithm>

#include "../support/folded_search_cases.h"
#include "db/query.h"
#include "stock/card_filters.h"
#include "stock_test_support.h"

namespace kvtest {
namespace {

using stock::CardListCriteria;
using stock::ExpiryCriterion;
using stock::QuantityCriterion;

// Cards are described by the few values a case cares about, written with SQL, and then listed
// through the real filter functions. The two helpers turn both the listed and the expected cards
// into sorted, joined text, so the order of a view does not matter.
class CardFilters : public StockTest {
protected:
    // Unset members reach the table as NULL. The cases use designated initialisers, which C++
    // requires to follow the declaration order, so moving a member breaks them.
    struct Card {
        QString name;
        // An invalid QVariant differs from 0 here: it stands for a quantity or limit that was not
        // written at all.
        QVariant remaining = {}, lower = {}, upper = {};
        bool earlyWarning = false; // LOGICAL2
        QVariant warnDays = {};    // NUMBER2
        QVariant expiry = {};      // days from today
        bool expiredWarning = false;
        QVariant posted = {}; // DATE1
        QString group = {};
    };

    // Cards written straight into the table (no rules), then the views re-read.
    void addCards(const std::vector<Card>& cards)
    {
        int n = 0;
        for (const Card& c : cards) {
            db::Query q(database(),
                        "INSERT INTO stok (CINSI, STOKKODU, BIRIMI, GRUBU, KALAN_MIKTAR, ALTLIMIT, "
                        "USTLIMIT, LOGICAL2, NUMBER2, SONKULTARIHI, SONKULLANMATARIH_UYARISI, DATE1) "
                        "VALUES (?, ?, 'Adet', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            q.addBindValue(c.name);
            // Codes run K1, K2, K3 in the order of the list. The finder's search for "k3" relies
            // on this to hit the third card.
            q.addBindValue(QStringLiteral("K%1").arg(++n));
            // A card without a group gets NULL rather than an empty text.
            q.addBindValue(c.group.isEmpty() ? QVariant() : QVariant(c.group));
            // The order has to follow the columns KALAN_MIKTAR, ALTLIMIT, USTLIMIT in the
            // statement above.
            for (const QVariant& v : {c.remaining, c.lower, c.upper})
                q.addBindValue(v);
            q.addBindValue(c.earlyWarning);
            q.addBindValue(c.warnDays);
            // Tested with isValid because 0 is a real value, today. An expiry of 3 is stored as
            // the date three days ahead, -4 as the date four days ago, so the cases do not age.
            q.addBindValue(c.expiry.isValid() ? QVariant(today.addDays(c.expiry.toInt()).toString("yyyy-MM-dd"))
                                              : QVariant());
            q.addBindValue(c.expiredWarning);
            q.addBindValue(c.posted);
            q.exec();
        }
        // Both views are re-read, since the list cases filter stok and the finder cases stok_2.
        data().stok().refresh();
        data().stok_2().refresh();
    }

    // The names the view lets through, sorted and joined for readable failures.
    static std::string names(db::Table& view)
    {
        QStringList out;
        // Walks the view itself, so the view stands past its last record afterwards.
        for (view.first(); !view.eof(); view.next())
            out << view.fieldByName("CINSI").asString();
        out.sort();
        return out.join(", ").toStdString();
    }
    // Sorts the same way as names does, which lets a case write its expected cards in any order.
    static std::string sorted(QStringList list)
    {
        list.sort();
        return list.join(", ").toStdString();
    }

    // Read once per case, so the stored expiry dates and the date given to the filter agree even
    // when midnight passes in between.
    const QDate today = QDate::currentDate();
};

// Fourteen cards sit around the borders of the limit and expiry rules, and each criterion is tried
// alone, combined, and on top of the list's own filter text.
TEST_F(CardFilters, StockListCriteriaOfLimitsAndExpiryRisk)
{
    // A quantity equal to its limit breaches neither side: Tam has 5 with both limits at 5. With a
    // warning span of 5 days, Risk3 at 3 days is at risk and Uzak at 6 is not. A date already past
    // still counts, as Geçmiş shows, unless SONKULLANMATARIH_UYARISI is set, as for GeçmişUyarılı.
    // Kapalı stays out because its early warning is off.
    addCards({
        {.name = "Az", .remaining = 4, .lower = 5, .group = "A"},
        {.name = "Tam", .remaining = 5, .lower = 5, .upper = 5, .group = "A"},
        {.name = "Eksi", .remaining = -1}, // no limits: neither below nor above one
        {.name = "Çok", .remaining = 11, .upper = 10},
        {.name = "Risk3", .earlyWarning = true, .warnDays = 5, .expiry = 3},
        {.name = "Uzak", .earlyWarning = true, .warnDays = 5, .expiry = 6},
        {.name = "Bugün", .earlyWarning = true, .warnDays = 1, .expiry = 0},
        {.name = "Geçmiş", .earlyWarning = true, .warnDays = 1, .expiry = -4},
        {.name = "GeçmişUyarılı", .earlyWarning = true, .warnDays = 1, .expiry = -4, .expiredWarning = true},
        {.name = "Tarihsiz", .earlyWarning = true, .warnDays = 5},
        {.name = "Kapalı", .earlyWarning = false, .warnDays = 5, .expiry = 0},
        {.name = "AzRiskli",
         .remaining = 1,
         .lower = 2,
         .earlyWarning = true,
         .warnDays = 5,
         .expiry = 2,
         .group = "A"},
        {.name = "Boş", .lower = 3},      // no remaining quantity written: 0 is below 3
        {.name = "BoşEksi", .upper = -2}, // and 0 is above -2
    });
    struct Case {
        QString listFilter;
        CardListCriteria criteria;
        QStringList expected;
        bool recordCheck;
    };
    // Combined criteria must both hold: Az is below its limit and Risk3 is at risk, but only
    // AzRiskli is both. The text GRUBU='a' finds group A, so the list's filter ignores case.
    const Case cases[] = {
        {"", {QuantityCriterion::BelowLowerLimit}, {"AzRiskli", "Az", "Boş"}, true},
        {"", {QuantityCriterion::AboveUpperLimit}, {"BoşEksi", "Çok"}, true},
        {"", {QuantityCriterion::None, ExpiryCriterion::AtRisk}, {"AzRiskli", "Bugün", "Geçmiş", "Risk3"}, true},
        {"", {QuantityCriterion::BelowLowerLimit, ExpiryCriterion::AtRisk}, {"AzRiskli"}, true},
        {"GRUBU='a'", {QuantityCriterion::BelowLowerLimit}, {"AzRiskli", "Az"}, true},
        // Items of the list's own filter text: the card rules add nothing.
        {"GRUBU='A'", {QuantityCriterion::InStock, ExpiryCriterion::Expired}, {"AzRiskli", "Az", "Tam"}, false},
    };
    db::Table& stok = data().stok();
    // The filter is not cleared between the cases, so each call must replace what the one before
    // it set, including the record check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listFilter.toStdString() + " " + std::to_string(int(c.criteria.quantity)) + "/"
                     + std::to_string(int(c.criteria.expiry)));
        stock::applyCardListFilter(stok, c.listFilter, c.criteria, today);
        EXPECT_EQ(names(stok), sorted(c.expected));
        // The count is compared as well as the walk, because a filter with a check per record has
        // to bring both to the same result.
        EXPECT_EQ(stok.recordCount(), c.expected.size());
        EXPECT_EQ(stok.hasOnFilterRecord(), c.recordCheck);
    }
    // Clearing brings back the 14 cards added above.
    stock::clearCardFilter(stok);
    EXPECT_EQ(stok.recordCount(), 14);
}

// Both dates belong to the range, a null end date leaves it open, and a card without a DATE1 is
// not listed in either case.
TEST_F(CardFilters, BranchTransferListsTheCardsPostedBetweenItsDatesInSql)
{
    // The dates lie one day before the range, on its first day, on its last day and one day after
    // it; Hiç has none.
    addCards({{.name = "Önce", .posted = "2026-01-31"},
              {.name = "İlk", .posted = "2026-02-01"},
              {.name = "Son", .posted = "2026-02-28"},
              {.name = "Sonra", .posted = "2026-03-01"},
              {.name = "Hiç"}});
    db::Table& stok = data().stok();
    stock::applyCardTransferFilter(stok, QDate(2026, 2, 1), QDate(2026, 2, 28));
    // The range is put wholly into the filter text, with no check left to run per record.
    EXPECT_FALSE(stok.hasOnFilterRecord());
    EXPECT_EQ(names(stok), sorted({"Son", "İlk"}));
    // With 15 February as the start, İlk of 1 February drops out, and Sonra of 1 March comes in
    // because nothing closes the range.
    stock::applyCardTransferFilter(stok, QDate(2026, 2, 15), QDate());
    EXPECT_EQ(names(stok), sorted({"Son", "Sonra"}));
}

// The search looks through the code, name and group, treats the two Turkish i letters by fixed
// rules, and can be combined with hiding cards that have nothing remaining.
TEST_F(CardFilters, FinderFindsDottedAndDotlessCapitalsAndHidesZeroRemaining)
{
    addCards({{.name = "İŞ", .remaining = 1},
              {.name = "IŞ", .remaining = 1},
              {.name = "iş", .remaining = 0},
              {.name = "Kalem", .remaining = 2, .group = "Kırtasiye"},
              {.name = "Defter"}, // no remaining quantity written: counts as zero
              {.name = "O'Neil", .remaining = 1}});
    struct Case {
        QString search;
        bool hideZero;
        QStringList expected;
    };
    // A small i, in the card or in the search, stands for both capitals, so "iş" finds all three
    // spellings. A capital in the search is exact: "İŞ" leaves out the card IŞ, and "IŞ" leaves
    // out İŞ. The last two searches contain an apostrophe, which must be taken as text and not end
    // the SQL literal.
    const Case cases[] = {
        {"iş", false, {"IŞ", "iş", "İŞ"}},
        {"İŞ", false, {"iş", "İŞ"}},
        {"IŞ", false, {"IŞ", "iş"}},
        {"ı", false, {"IŞ", "Kalem", "O'Neil", "iş"}}, // Kalem by its group Kırtasiye
        {"kırt", false, {"Kalem"}},
        {"k3", false, {"iş"}}, // by the code
        {"", false, {"Defter", "IŞ", "Kalem", "O'Neil", "iş", "İŞ"}},
        {"", true, {"IŞ", "Kalem", "O'Neil", "İŞ"}},
        {"iş", true, {"IŞ", "İŞ"}},
        {"o'n", false, {"O'Neil"}},
        {"' OR 1=1", false, {}},
    };
    db::Table& finder = data().stok_2();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.toStdString() + (c.hideZero ? " hiding zero" : ""));
        stock::applyFinderFilter(finder, {c.search, c.hideZero});
        EXPECT_EQ(names(finder), sorted(c.expected));
        // Hiding zero quantities needs no record check; a search text is what brings one in.
        EXPECT_EQ(finder.hasOnFilterRecord(), !c.search.isEmpty());
    }
    stock::clearCardFilter(finder);
    EXPECT_FALSE(finder.isFiltered());
}

// The finder's search stated in SQL finds exactly the cards the per-row check finds, on texts that
// try every folding rule, under both locales; SQLite never calls the program for a card.
TEST_F(CardFilters, FinderSearchInSqlFindsWhatThePerRowCheckFinds)
{
    // Each row holds five texts in the order of the columns, and empty ones are stored as NULL, so
    // the two ways of searching are compared on NULL fields too.
    for (const QStringList& row : kFoldedSearchRows) {
        db::Query q(database(), "INSERT INTO stok (STOKKODU, CINSI, TURU, BIRIMI, GRUBU) VALUES (?, ?, ?, ?, ?)");
        for (const QString& text : row)
            q.addBindValue(text.isEmpty() ? QVariant() : QVariant(text));
        q.exec();
    }
    data().stok_2().refresh();
    db::Table& finder = data().stok_2();
    // Sums the hits over the whole run, since two empty results would also compare as equal.
    int found = 0;
    underEachLocale([&](const char* locale) {
        for (const QString& search : kFoldedSearches) {
            SCOPED_TRACE(std::string(locale) + " / [" + search.toStdString() + "]");
            QStringList expected;
            // The reference result: a plain query reads the cards without a filter, and the C++
            // check decides on each one.
            db::Query cards(database(), "SELECT AUTO_STOKNO, STOKKODU, CINSI, TURU, BIRIMI, GRUBU FROM stok");
            for (cards.open(); !cards.eof(); cards.next())
                if (stock::finderMatches(stock::finderCardText(cards.field(1).asString(), cards.field(2).asString(),
                                                               cards.field(3).asString(), cards.field(4).asString(),
                                                               cards.field(5).asString()),
                                         search))
                    expected << cards.field(0).asString();
            // Zero hiding stays off because the reference loop does not look at quantities.
            stock::applyFinderFilter(finder, {search, false});
            // The view may still have a record check set, as the case above expects for a search;
            // what counts here is that the condition used for listing does not call it.
            EXPECT_FALSE(finder.listedCondition().sql.contains("KV_RECORD_CHECK"));
            // Keys are compared instead of names, so that cards with equal or empty names stay
            // distinct.
            QStringList listed;
            for (finder.first(); !finder.eof(); finder.next())
                listed << finder.fieldByName("AUTO_STOKNO").asString();
            EXPECT_EQ(sorted(listed), sorted(expected));
            EXPECT_EQ(finder.recordCount(), expected.size());
            found += int(expected.size());
        }
    });
    EXPECT_GT(found, 100) << "the searches find cards at all";
    stock::clearCardFilter(finder);
}

// Pins the exact text the search runs on, which the SQL form of the search has to reproduce.
TEST(FinderText, JoinsTheFieldsAndWritesDottedIBothWays)
{
    // Each of the five fields is followed by the separator, even when empty, which keeps an
    // ordinary search from matching across two fields. There is no small dotted i in these texts,
    // so they are joined once.
    EXPECT_EQ(stock::finderCardText("k1", "ışık", "", "Adet", ""), "K1 Æ# IŞIK Æ#  Æ# ADET Æ# ");
    // The small i of "iz" causes a second copy: the first spells it IZ, the second İZ, giving ten
    // separators in place of five.
    EXPECT_EQ(stock::finderCardText("", "iz", "", "", ""), " Æ# IZ Æ#  Æ#  Æ#  Æ#  Æ# İZ Æ#  Æ#  Æ# ");
    EXPECT_TRUE(stock::finderMatches(stock::finderCardText("", "İzmir", "", "", ""), "izm"));
    EXPECT_TRUE(stock::finderMatches(stock::finderCardText("", "IZMIR", "", "", ""), "izm"));
    // The card's capitals are plain I, so no dotted copy is made, and the capital İ of the search
    // does not fall back to I.
    EXPECT_FALSE(stock::finderMatches(stock::finderCardText("", "IZMIR", "", "", ""), "İZM"));
}

} // namespace
} // namespace kvtest

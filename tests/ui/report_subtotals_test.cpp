// Subtotals per currency against a hand-computed fixture in two currencies: the own-currency row
// first (also at zero), the as-recorded and own-currency modes, the balance words, and the same
// figures with a record check (row by row) as with the GROUP BY.

#include <gtest/gtest.h>

#include "../support/temp_database.h"
#include "db/table.h"
#include "ui/report_subtotals.h"

using testsupport::alpha;
using testsupport::column;

namespace {

// Source rows. TUTAR is the amount in the row's currency, KPB_TUTAR the same amount in the own
// currency, and BORC is true for a debit. GRUP takes no part in the sums; the filter and
// record-check cases pick rows by it.
db::TableDef movements()
{
    db::TableDef def;
    def.fileName = QStringLiteral("hrkt.db");
    def.columns = {column("NO", db::FieldType::AutoInc),       alpha("SIMGE", 4),
                   column("BORC", db::FieldType::Logical),     column("TUTAR", db::FieldType::Number),
                   column("KPB_TUTAR", db::FieldType::Number), alpha("GRUP", 10)};
    def.primaryKey = {QStringLiteral("NO")};
    return def;
}

// Receives the sums, one row per currency, with the symbol in HESAP. The column names have to
// match those the plan in Fixture gives as targets.
db::TableDef totals()
{
    db::TableDef def;
    def.fileName = QStringLiteral("ch_tmp.db");
    def.columns = {column("NO", db::FieldType::AutoInc),          alpha("HESAP", 4),
                   column("TOPLAMBORC", db::FieldType::Number),   column("TOPLAMALACAK", db::FieldType::Number),
                   column("TOPLAMBAKIYE", db::FieldType::Number), alpha("BAKIYETUR", 10)};
    def.primaryKey = {QStringLiteral("NO")};
    return def;
}

// Members are built in declaration order, so store has to come before rows and sums, which both
// take its database. table() has figures to read only after computeSubtotals has filled sums.
struct Fixture {
    Fixture()
        : store({movements(), totals()}), rows(store.database(), QStringLiteral("hrkt")),
          sums(store.database(), QStringLiteral("ch_tmp"))
    {
        rows.open();
        // symbol, debit?, amount, own-currency amount, group
        const struct {
            const char* symbol;
            bool debit;
            double amount, own;
            const char* group;
        } data[] = {
            {"USD", true, 100, 3000, "A"}, {"EUR", false, 50, 1750, "A"}, {"USD", false, 40, 1200, "A"},
            {"TL", true, 500, 500, "A"},   {"EUR", true, 50, 1750, "A"},  {"USD", true, 10, 300, "B"},
        };
        for (const auto& d : data) {
            rows.append();
            rows.fieldByName(QStringLiteral("SIMGE")).setValue(QString::fromLatin1(d.symbol));
            rows.fieldByName(QStringLiteral("BORC")).setValue(d.debit);
            rows.fieldByName(QStringLiteral("TUTAR")).setValue(d.amount);
            rows.fieldByName(QStringLiteral("KPB_TUTAR")).setValue(d.own);
            rows.fieldByName(QStringLiteral("GRUP")).setValue(QString::fromLatin1(d.group));
            rows.post();
        }
        plan.symbolField = QStringLiteral("SIMGE");
        plan.ownSymbol = QStringLiteral("TL");
        plan.directionField = QStringLiteral("BORC");
        // One entry per total: target column, amount column, own-currency column, and the BORC
        // value whose rows it adds. USD as recorded gives 100 + 10 = 110 debit and 40 credit, a
        // balance of 70. All rows in the own currency give 3000 + 500 + 1750 + 300 = 5550 debit
        // and 1750 + 1200 = 2950 credit, leaving 2600.
        plan.sums = {{QStringLiteral("TOPLAMBORC"), QStringLiteral("TUTAR"), QStringLiteral("KPB_TUTAR"), true},
                     {QStringLiteral("TOPLAMALACAK"), QStringLiteral("TUTAR"), QStringLiteral("KPB_TUTAR"), false}};
        plan.balance = ui::SubtotalSpec::Balance{QStringLiteral("TOPLAMBORC"), QStringLiteral("TOPLAMALACAK"),
                                                 QStringLiteral("TOPLAMBAKIYE"), QStringLiteral("BAKIYETUR")};
    }

    // Reads sums in the order the table gives them, one string a row, so a case checks the row
    // order as well as the figures. arg() prints a whole double without decimals, hence "500" in
    // the expected lists.
    QStringList table()
    {
        QStringList out;
        for (sums.first(); !sums.eof(); sums.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(sums.fieldByName(QStringLiteral("HESAP")).asString())
                       .arg(sums.fieldByName(QStringLiteral("TOPLAMBORC")).asFloat())
                       .arg(sums.fieldByName(QStringLiteral("TOPLAMALACAK")).asFloat())
                       .arg(sums.fieldByName(QStringLiteral("TOPLAMBAKIYE")).asFloat())
                       .arg(sums.fieldByName(QStringLiteral("BAKIYETUR")).asString());
        return out;
    }

    testsupport::TempDatabase store;
    db::Table rows;
    db::Table sums;
    ui::SubtotalSpec plan;
};

} // namespace

TEST(ReportSubtotals, PerCurrencyAgainstTheHandComputedFigures)
{
    struct Case {
        const char* what;
        QString filter;
        bool recordCheck;
        bool ownCurrency;
        QStringList expected;
    };
    // TL stands first although its row is the fourth one added. The others stand in the order in
    // which the filter first lets them through: USD before EUR over all rows, but EUR before USD
    // for BORC=False, where the first USD row is a debit and drops out.
    const std::vector<Case> cases = {
        {"as recorded", "", false, false, {"TL 500 0 500 BORÇ", "USD 110 40 70 BORÇ", "EUR 50 50 0 SIFIR"}},
        {"in own currency", "", false, true, {"TL 5550 2950 2600 BORÇ"}},
        {"only foreign rows: the own row first at zero",
         "SIMGE<>'TL'",
         false,
         false,
         {"TL 0 0 0 SIFIR", "USD 110 40 70 BORÇ", "EUR 50 50 0 SIFIR"}},
        {"credit above debit",
         "BORC=False",
         false,
         false,
         {"TL 0 0 0 SIFIR", "EUR 0 50 50 ALACAK", "USD 0 40 40 ALACAK"}},
        {"a filter", "GRUP='B'", false, false, {"TL 0 0 0 SIFIR", "USD 10 0 10 BORÇ"}},
        {"with a record check, in the same GROUP BY",
         "",
         true,
         false,
         {"TL 500 0 500 BORÇ", "USD 100 40 60 BORÇ", "EUR 50 50 0 SIFIR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case, so no filter or earlier result carries over.
        Fixture f;
        f.rows.setFilter(c.filter);
        // The check drops the one row of group B, a USD debit of 10, so USD falls from 110 to 100
        // and its balance from 70 to 60.
        if (c.recordCheck)
            f.rows.setOnFilterRecord(
                [](db::Table& t) { return t.fieldByName(QStringLiteral("GRUP")).asString() == "A"; });
        f.rows.setFiltered(true);
        ui::computeSubtotals(f.rows, f.sums, f.plan, c.ownCurrency);
        EXPECT_EQ(f.table(), c.expected);
    }
}

TEST(ReportSubtotals, BalanceWords)
{
    // The amount carries no sign: 5 against 12 gives 7, and the word alone tells that the credit
    // side is larger.
    EXPECT_EQ(ui::balanceOf(10, 10).word, QStringLiteral("SIFIR"));
    EXPECT_EQ(ui::balanceOf(10, 10).amount, 0);
    EXPECT_EQ(ui::balanceOf(5, 12).word, QStringLiteral("ALACAK"));
    EXPECT_EQ(ui::balanceOf(5, 12).amount, 7);
    EXPECT_EQ(ui::balanceOf(12, 5).word, QStringLiteral("BORÇ"));
}

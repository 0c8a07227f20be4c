// A walk over a view whose range or filter bounds its own index: every block seeks to the row after
// the last one read, so each block costs the same wherever it lies in the view (not the rows from
// the start of the view's range up to it).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <algorithm>
#include <map>

#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

constexpr int kDays = 400;
constexpr int kPerDay = 40; // a block of 64 rows ends inside a day: the keyset has both levels
// What stepping one row of the view's statements costs the virtual machine, at most (its columns,
// the range or filter test, the next entry of the index).
constexpr int kStepsPerRow = 24;

db::TableDef datedTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("hareket.db");
    def.columns = {column("AUTO_NO", db::FieldType::AutoInc), column("ISL_TRH", db::FieldType::Date),
                   column("MIKTAR", db::FieldType::Number)};
    def.primaryKey = {QStringLiteral("AUTO_NO")};
    def.indexes = {index("i_isl_trh", {"ISL_TRH"}), index("i_isl_trh_desc", {"ISL_TRH"}, false, true)};
    return def;
}

// Every statement of the view's reads that ends: its text, the rows it gave and the virtual
// machine's steps it took (about proportional to the index entries and rows it visited).
class StatementSteps {
public:
    explicit StatementSteps(sqlite3* handle) : handle_(handle)
    {
        sqlite3_trace_v2(handle, SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &StatementSteps::trace, this);
    }
    ~StatementSteps() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }

    struct Run {
        QString sql;
        int rows = 0;
        int steps = 0;
    };
    std::vector<Run> runs;

private:
    static int trace(unsigned event, void* context, void* statement, void*)
    {
        auto* self = static_cast<StatementSteps*>(context);
        auto* stmt = static_cast<sqlite3_stmt*>(statement);
        if (event == SQLITE_TRACE_ROW) {
            ++self->rows_[stmt];
            return 0;
        }
        self->runs.push_back({QString::fromUtf8(sqlite3_sql(stmt)), self->rows_[stmt],
                              sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1)});
        self->rows_.erase(stmt);
        return 0;
    }
    sqlite3* handle_;
    std::map<sqlite3_stmt*, int> rows_;
};

QString queryPlan(sqlite3* handle, const QString& sql)
{
    QStringList steps;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(handle);
        return {};
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return steps.join(QLatin1Char('\n'));
}

class KeysetPlan : public ::testing::Test {
protected:
    KeysetPlan() : temp({datedTable()})
    {
        db::Table table(temp.database(), "hareket", "hareket");
        table.open();
        db::Transaction transaction(temp.database());
        for (int day = 0; day < kDays; ++day)
            for (int i = 0; i < kPerDay; ++i) {
                table.append();
                table.fieldByName("ISL_TRH").setAsDate(QDate(2024, 1, 1).addDays(day));
                table.fieldByName("MIKTAR").setAsInteger(i);
                table.post();
            }
        transaction.commit();
    }

    QList<qint64> expected(const QString& where, const QString& orderBy)
    {
        db::Query query(temp.database(),
                        QStringLiteral("SELECT AUTO_NO FROM hareket WHERE %1 ORDER BY %2").arg(where, orderBy));
        query.open();
        QList<qint64> ids;
        for (; !query.eof(); query.next())
            ids << query.field(0).asInteger();
        return ids;
    }

    testsupport::TempDatabase temp;
};

struct RangeCase {
    const char* name;
    const char* index;
    bool filter;   // the days as a filter text, else as the view's range
    bool backward; // walked from the last row back
};

} // namespace

TEST_F(KeysetPlan, EveryBlockOfARangedWalkSeeksToItsAnchor)
{
    const QDate from(2024, 2, 1);
    const QDate to = from.addDays(300); // 12,040 rows in the middle of 16,000
    const RangeCase cases[] = {
        {"range, forward", "i_isl_trh", false, false},
        {"range, backward", "i_isl_trh", false, true},
        {"filter, forward", "i_isl_trh", true, false},
        {"filter, backward", "i_isl_trh", true, true},
        {"descending index, range, forward", "i_isl_trh_desc", false, false},
        {"descending index, filter, backward", "i_isl_trh_desc", true, true},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool descending = QLatin1String(c.index).endsWith(QLatin1String("_desc"));
        db::Table view(temp.database(), "hareket", "hareket");
        view.setIndexName(QLatin1String(c.index));
        view.open();
        if (c.filter) {
            view.setFilter(
                QStringLiteral("ISL_TRH>='%1' AND ISL_TRH<='%2'")
                    .arg(from.toString(QStringLiteral("dd.MM.yyyy")), to.toString(QStringLiteral("dd.MM.yyyy"))));
            view.setFiltered(true);
        } else if (descending) {
            view.setRange({to}, {from});
        } else {
            view.setRange({from}, {to});
        }

        QList<qint64> ids;
        std::vector<StatementSteps::Run> runs;
        {
            StatementSteps steps(temp.database().handle());
            if (c.backward)
                for (view.last(); !view.bof(); view.prior())
                    ids << view.fieldByName("AUTO_NO").asInteger();
            else
                for (view.first(); !view.eof(); view.next())
                    ids << view.fieldByName("AUTO_NO").asInteger();
            runs = steps.runs;
        }
        {
            int blocks = 0;
            int worst = 0; // steps beyond what the rows given explain, of the costliest statement
            for (const StatementSteps::Run& run : runs) {
                if (!run.sql.startsWith(QLatin1String("SELECT ")) || run.sql.startsWith(QLatin1String("SELECT COUNT"))
                    || !run.sql.contains(QLatin1String("LIMIT ?")))
                    continue;
                ++blocks;
                worst = std::max(worst, run.steps - kStepsPerRow * run.rows);
                const QString plan = queryPlan(temp.database().handle(), run.sql);
                EXPECT_TRUE(plan.startsWith(QLatin1String("SEARCH hareket USING INDEX"))) << plan.toStdString();
                EXPECT_FALSE(plan.contains(QLatin1String("SCAN"))) << plan.toStdString();
                EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
            }
            EXPECT_GT(blocks, 40);
            // Each statement visits the rows it gives and few more: none walks from the start of the
            // view's range (a block at its end would visit some 12,000 rows).
            EXPECT_LT(worst, 400) << "steps of the costliest statement beyond its rows";
        }

        const QString where = QStringLiteral("ISL_TRH >= '%1' AND ISL_TRH <= '%2'")
                                  .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
        // The view's order is its index's, then rowid; a walk back meets it reversed.
        const bool dateDown = descending != c.backward;
        const QString orderBy =
            QStringLiteral("ISL_TRH%1, rowid%2")
                .arg(dateDown ? QStringLiteral(" DESC") : QString(), c.backward ? QStringLiteral(" DESC") : QString());
        EXPECT_EQ(ids, expected(where, orderBy));
    }
}

namespace {

struct JumpCase {
    const char* name;
    const char* index;
    bool ranged; // the view's range on its index field, else every row
};

} // namespace

// A far jump skips the rows between over the index alone (their rowids, which an index of the
// order keys holds) and reads whole only the rows of the block it lands on.
TEST_F(KeysetPlan, AFarJumpSkipsOverTheIndexAndReadsOnlyTheRowsItShows)
{
    const QDate from(2024, 2, 1);
    const QDate to = from.addDays(300);
    const JumpCase cases[] = {
        {"every row", "i_isl_trh", false},
        {"range", "i_isl_trh", true},
        {"descending index, range", "i_isl_trh_desc", true},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool descending = QLatin1String(c.index).endsWith(QLatin1String("_desc"));
        db::Table view(temp.database(), "hareket", "hareket");
        view.setIndexName(QLatin1String(c.index));
        view.open();
        if (c.ranged && descending)
            view.setRange({to}, {from});
        else if (c.ranged)
            view.setRange({from}, {to});
        const QString where = c.ranged ? QStringLiteral("ISL_TRH >= '%1' AND ISL_TRH <= '%2'")
                                             .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                                       : QStringLiteral("1");
        const QList<qint64> all =
            expected(where, descending ? QStringLiteral("ISL_TRH DESC, rowid") : QStringLiteral("ISL_TRH, rowid"));
        const int number = view.fieldByName("AUTO_NO").index();

        std::vector<StatementSteps::Run> runs;
        {
            StatementSteps steps(temp.database().handle());
            // From the start, on from the block read, back towards the start from it, and (once the
            // view is counted) back from the end; the first and the last row of a block too.
            for (int target : {9001, 11000, 4000, 4033, -1, 20}) {
                if (target == -1) {
                    ASSERT_EQ(view.recordCount(), all.size());
                    target = int(all.size()) - 70;
                }
                SCOPED_TRACE(target);
                EXPECT_EQ(view.valueAt(target, number).toLongLong(), all.at(target - 1));
                EXPECT_EQ(view.valueAt(target + 1, number).toLongLong(), all.at(target));
            }
            view.moveTo(7777);
            EXPECT_EQ(view.fieldByName("AUTO_NO").asInteger(), all.at(7776));
            runs = steps.runs;
        }
        int skips = 0;
        for (const StatementSteps::Run& run : runs) {
            if (!run.sql.contains(QLatin1String("OFFSET")))
                continue;
            ++skips;
            const QString plan = queryPlan(temp.database().handle(), run.sql);
            EXPECT_TRUE(plan.contains(QStringLiteral("COVERING INDEX hareket__%1").arg(QLatin1String(c.index))))
                << plan.toStdString();
            EXPECT_TRUE(plan.startsWith(QLatin1String("SEARCH hareket USING INTEGER PRIMARY KEY (rowid=?)")))
                << plan.toStdString();
        }
        EXPECT_GE(skips, 4);
    }
}

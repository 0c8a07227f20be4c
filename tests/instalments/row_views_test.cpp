// The instalment-row and payment-row views tell their rows apart by LOGICAL1 in SQL: every row
// of the table, a blank mark included, lands in the view the mark's Boolean reading says, and the
// program's views carry those conditions.

#include <gtest/gtest.h>

#include <QSet>

#include "db/query.h"
#include "db/table.h"
#include "instalments/engine.h"
#include "instalments_fixture.h"

namespace kvtest {
namespace {

class RowViews : public InstalmentsFixture, public ::testing::Test { };

QSet<qint64> visibleRows(db::Table& view)
{
    QSet<qint64> rows;
    for (view.first(); !view.eof(); view.next())
        rows << view.bookmark().rowid;
    return rows;
}

} // namespace

TEST_F(RowViews, TheMarkAsSqlAgreesWithItsBooleanReadingOnEveryRow)
{
    const double planNo =
        newPlan({.carino = addAccount(QStringLiteral("Ayşe"), QStringLiteral("Işık")), .total = 300, .count = 3});
    // Marks as other programs and older versions left them: blank, stored False, stored True.
    struct Mark {
        const char* sql;
        const char* what;
    };
    const Mark marks[] = {{"NULL", "blank"}, {"0", "False"}, {"1", "True"}};
    for (const Mark& m : marks)
        for (int i = 0; i < 2; ++i) {
            db::Query insert(
                program.companyDatabase(),
                QStringLiteral("INSERT INTO t_hrkt (TAKSITNO, TAKSITLENEN_TUTAR, LOGICAL1) VALUES (?, ?, %1)")
                    .arg(QLatin1String(m.sql)));
            insert.addBindValue(planNo);
            insert.addBindValue(10.0 + i);
            insert.exec();
        }

    // What the old per-row check answered: the field's Boolean reading of the stored mark.
    QSet<qint64> marked;
    QSet<qint64> unmarked;
    {
        db::Table all(program.companyDatabase(), QStringLiteral("t_hrkt"), QStringLiteral("all_rows"));
        all.open();
        for (all.first(); !all.eof(); all.next())
            (all.fieldByName(QStringLiteral("LOGICAL1")).asBoolean() ? marked : unmarked) << all.bookmark().rowid;
    }
    ASSERT_GE(unmarked.size(), 4); // 2 blank, 2 False
    ASSERT_GE(marked.size(), 2);   // 2 True

    struct Case {
        const char* name;
        db::Filter condition;
        const QSet<qint64>& expected;
    };
    const Case cases[] = {
        {"instalment rows", instalments::instalmentRowsCondition(), unmarked},
        {"payment rows", instalments::paymentRowsCondition(), marked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Table view(program.companyDatabase(), QStringLiteral("t_hrkt"), QStringLiteral("checked"));
        view.setRecordCheck(c.condition);
        view.setFiltered(true);
        view.open();
        EXPECT_EQ(visibleRows(view), c.expected);
        EXPECT_EQ(view.recordCount(), c.expected.size());
    }

    // The program's views of the current plan list the same rows, each in its own kind.
    for (db::Table* view : {&rows(), &payments()}) {
        SCOPED_TRACE(view->name().toStdString());
        view->refresh();
        const QSet<qint64> shown = visibleRows(*view);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_TRUE((view == &rows() ? unmarked : marked).contains(shown));
    }
}

} // namespace kvtest

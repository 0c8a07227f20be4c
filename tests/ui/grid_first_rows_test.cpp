// A grid over a record-checked view that is not counted yet: its first rows show at once, the
// count follows when the event loop runs (Ctrl+End goes to the last row once it is done, the grid
// answering meanwhile; at once as the grid is scrolled to its end), and the rows, their order and
// the count are those of a full read, also after a filter change and after a post.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "../support/scripted_messages_scope.h"
#include "db/query.h"
#include "sample_data.h"
#include "ui/db_grid.h"
#include "ui/screen.h"

namespace {

constexpr int kRows = 1500;

class GridFirstRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = db::Database::create(dir.path());
        db::TableDef def;
        def.fileName = QStringLiteral("hareket.DB");
        def.columns = {{QStringLiteral("AUTO_HAREKETNO"), db::FieldType::AutoInc, 0},
                       {QStringLiteral("GRUP"), db::FieldType::Long, 0},
                       {QStringLiteral("ACIKLAMA"), db::FieldType::Alpha, 20}};
        def.primaryKey = {QStringLiteral("AUTO_HAREKETNO")};
        db::IndexDef byGroup;
        byGroup.name = QStringLiteral("i_grup");
        byGroup.fields = {QStringLiteral("GRUP"), QStringLiteral("ACIKLAMA")};
        def.indexes = {byGroup};
        database.createTable(def);
        database.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO hareket (GRUP, ACIKLAMA) SELECT i % 5, 'satır ' || (i % 37) FROM n")
                .arg(kRows));
        view = std::make_unique<db::Table>(database, QStringLiteral("hareket.DB"), QStringLiteral("hareket"));
        view->setIndexName(QStringLiteral("i_grup"));
        view->setOnFilterRecord(
            [this](db::Table& t) {
                if (checkMicroseconds > 0)
                    QThread::usleep(checkMicroseconds);
                return t.fieldByName("AUTO_HAREKETNO").asInteger() % 4 != 0;
            },
            {QStringLiteral("AUTO_HAREKETNO")});
        view->setFiltered(true);
        view->open();
        source = std::make_unique<db::DataSource>(view.get());
        layout->addWidget(grid);
        grid->setColumns({{.field = "AUTO_HAREKETNO", .title = "No"}, {.field = "ACIKLAMA", .title = "Açıklama"}});
        screen.resize(500, 400);
        uitest::showActive(screen);
    }

    // The view's rows in order, read by plain SQL.
    QStringList expected(const QString& where = QStringLiteral("1")) const
    {
        db::Query query(database,
                        QStringLiteral("SELECT AUTO_HAREKETNO FROM hareket WHERE AUTO_HAREKETNO % 4 <> 0 "
                                       "AND %1 ORDER BY GRUP, ACIKLAMA COLLATE TR, AUTO_HAREKETNO")
                            .arg(where));
        query.open();
        QStringList ids;
        for (; !query.eof(); query.next())
            ids << query.field(0).asString();
        return ids;
    }
    QStringList shown(int rows) const
    {
        QStringList ids;
        for (int row = 0; row < rows; ++row)
            ids << grid->model()->index(row, 0).data().toString();
        return ids;
    }
    ui::DataSetModel& model() const { return *grid->dataModel(); }
    // Turns the event loop until the view is counted (false when it is not within 30 s).
    bool waitForCount() const
    {
        QElapsedTimer clock;
        clock.start();
        while (model().isCounting() && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        return !model().isCounting();
    }

    unsigned long checkMicroseconds = 0; // the record check's own time per row

    kvtest::ScriptedMessagesScope boxes;
    QTemporaryDir dir;
    db::Database database;
    std::unique_ptr<db::Table> view;
    std::unique_ptr<db::DataSource> source;
    ui::Screen screen;
    QVBoxLayout* layout = new QVBoxLayout(&screen);
    ui::DbGrid* grid = new ui::DbGrid;
};

TEST_F(GridFirstRows, ShowsTheFirstRowsThenTheSameRowsOrderAndCountAsAFullRead)
{
    QStringList ids = expected();
    grid->setDataSource(source.get());
    EXPECT_TRUE(model().isCounting());
    EXPECT_FALSE(view->isCountKnown()) << "the view is not counted before its first rows show";
    const int first = grid->model()->rowCount();
    EXPECT_GE(first, 40);
    EXPECT_LT(first, int(ids.size()));
    EXPECT_EQ(shown(40), ids.mid(0, 40));
    EXPECT_EQ(grid->currentIndex().row(), 0);

    EXPECT_TRUE(waitForCount()) << "counted once the event loop runs";
    ASSERT_EQ(grid->model()->rowCount(), int(ids.size()));
    EXPECT_EQ(shown(int(ids.size())), ids);

    // A filter change: the first rows at once, the count after.
    view->setFilter(QStringLiteral("GRUP>=2"));
    const QStringList filtered = expected(QStringLiteral("GRUP >= 2"));
    EXPECT_EQ(shown(40), filtered.mid(0, 40));
    ASSERT_TRUE(waitForCount());
    ASSERT_EQ(grid->model()->rowCount(), int(filtered.size()));
    EXPECT_EQ(shown(int(filtered.size())), filtered);

    // A post: the new row where the order puts it, counted.
    view->append();
    view->fieldByName("GRUP").setAsInteger(3);
    view->fieldByName("ACIKLAMA").setAsString(QStringLiteral("satır 1"));
    view->post();
    ASSERT_TRUE(waitForCount());
    const QStringList posted = expected(QStringLiteral("GRUP >= 2"));
    ASSERT_EQ(posted.size(), filtered.size() + 1);
    ASSERT_EQ(grid->model()->rowCount(), int(posted.size()));
    EXPECT_EQ(shown(int(posted.size())), posted);
    EXPECT_EQ(grid->currentIndex().row(), int(posted.indexOf(view->fieldByName("AUTO_HAREKETNO").asString())));

    // A filter that lists fewer rows than the first screenfuls: exact at once.
    view->setFilter(QStringLiteral("GRUP=4 AND ACIKLAMA='satır 3'"));
    EXPECT_FALSE(model().isCounting());
    EXPECT_EQ(shown(grid->model()->rowCount()), expected(QStringLiteral("GRUP = 4 AND ACIKLAMA = 'satır 3'")));
}

TEST_F(GridFirstRows, ScrollingToTheEndOrMovingBeyondTheRowsShownCountsTheRestFirst)
{
    const QStringList ids = expected();
    grid->setDataSource(source.get());
    ASSERT_TRUE(grid->model()->canFetchMore({}));
    const int first = grid->model()->rowCount();
    grid->model()->fetchMore({});
    EXPECT_GT(grid->model()->rowCount(), first) << "a step shows more rows";
    // A step counts as far as one turn of the event loop allows (on a slow machine, not to the end).
    for (int step = 0; step < 1000 && grid->model()->canFetchMore({}); ++step)
        grid->model()->fetchMore({});
    EXPECT_FALSE(grid->model()->canFetchMore({})) << "the steps reach the end";
    EXPECT_EQ(grid->model()->rowCount(), int(ids.size()));

    view->setFilter(QStringLiteral("GRUP>=0"));
    ASSERT_TRUE(model().isCounting());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(waitForCount());
    EXPECT_EQ(grid->model()->rowCount(), int(ids.size()));
    EXPECT_EQ(grid->currentIndex().row(), int(ids.size()) - 1);
    EXPECT_EQ(view->fieldByName("AUTO_HAREKETNO").asString(), ids.last());
    EXPECT_EQ(view->recNo(), int(ids.size()));

    // The cursor moved by a rule beyond the rows counted so far: the grid follows it.
    view->setFilter(QStringLiteral("GRUP=4 AND ACIKLAMA='satır 3'"));
    view->setFilter(QStringLiteral("GRUP>=1"));
    const QStringList some = expected(QStringLiteral("GRUP >= 1"));
    ASSERT_TRUE(model().isCounting());
    view->moveBy(600);
    EXPECT_EQ(view->fieldByName("AUTO_HAREKETNO").asString(), some.at(600));
    EXPECT_EQ(grid->currentIndex().row(), 600);
    EXPECT_EQ(grid->model()->rowCount(), int(some.size()));
}

TEST_F(GridFirstRows, ANarrowerFilterNeverShowsRowsBeyondTheViewBeforeItIsCounted)
{
    grid->setDataSource(source.get());
    ASSERT_TRUE(waitForCount());
    ASSERT_EQ(grid->model()->rowCount(), int(expected().size()));

    // Each filter lists fewer rows than the one before, yet more than the first rows, so the
    // count is still to come when the grid shows them.
    for (const auto& [filter, where] : {std::pair{"GRUP>=2", "GRUP >= 2"}, std::pair{"GRUP>=3", "GRUP >= 3"}}) {
        SCOPED_TRACE(filter);
        view->setFilter(QString::fromUtf8(filter));
        const QStringList ids = expected(QString::fromUtf8(where));
        ASSERT_TRUE(model().isCounting());
        const int rows = grid->model()->rowCount();
        EXPECT_LE(rows, int(ids.size())) << "no row beyond the view's end before the count";
        EXPECT_EQ(shown(rows), ids.mid(0, rows)) << "no blank row before the count";
        ASSERT_TRUE(waitForCount());
        ASSERT_EQ(grid->model()->rowCount(), int(ids.size()));
        EXPECT_EQ(shown(int(ids.size())), ids);
    }
}

TEST_F(GridFirstRows, CtrlEndUnderASlowCheckAnswersWhileCountingAndEndsOnTheLastRow)
{
    const QStringList ids = expected();
    checkMicroseconds = 100; // about 150 ms for the whole count: several turns of the event loop
    grid->setDataSource(source.get());
    ASSERT_TRUE(model().isCounting());
    grid->setFocus();

    int turnsWhileCounting = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (model().isCounting() && grid->currentIndex().row() != int(ids.size()) - 1)
            ++turnsWhileCounting;
    });
    turns.start();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(model().isCounting()) << "the key's handler does not wait for the count";
    EXPECT_EQ(grid->currentIndex().row(), 0);
    ASSERT_TRUE(waitForCount());
    turns.stop();
    EXPECT_GE(turnsWhileCounting, 2) << "the event loop turned while the count went on";
    ASSERT_EQ(grid->model()->rowCount(), int(ids.size()));
    EXPECT_EQ(grid->currentIndex().row(), int(ids.size()) - 1);
    EXPECT_EQ(view->fieldByName("AUTO_HAREKETNO").asString(), ids.last());
    EXPECT_EQ(view->recNo(), int(ids.size()));
}

TEST_F(GridFirstRows, AKeyPressedWhileCtrlEndWaitsGivesTheWayToTheLastRowUp)
{
    const QStringList ids = expected();
    checkMicroseconds = 100;
    const struct {
        Qt::Key key;
        int row;            // the current row once counted
        const char* filter; // every row passes; a new filter makes the count due again
    } cases[] = {{Qt::Key_Escape, 0, "GRUP>=0"}, {Qt::Key_Down, 1, "GRUP<5"}};
    grid->setDataSource(source.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        view->setFilter(QString::fromUtf8(c.filter));
        view->first();
        ASSERT_TRUE(model().isCounting());
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grid, c.key);
        ASSERT_TRUE(waitForCount());
        EXPECT_EQ(grid->model()->rowCount(), int(ids.size()));
        EXPECT_EQ(grid->currentIndex().row(), c.row);
        EXPECT_EQ(view->fieldByName("AUTO_HAREKETNO").asString(), ids.at(c.row));
    }
}

TEST_F(GridFirstRows, PageDownCountsOnlyAsFarAsItsPage)
{
    const QStringList ids = expected();
    grid->setDataSource(source.get());
    ASSERT_TRUE(model().isCounting());
    grid->setFocus();
    int row = 0;
    for (int press = 0; press < 5; ++press) {
        QTest::keyClick(grid, Qt::Key_PageDown);
        EXPECT_GT(grid->currentIndex().row(), row) << "each page goes further down";
        row = grid->currentIndex().row();
        EXPECT_EQ(view->fieldByName("AUTO_HAREKETNO").asString(), ids.at(row));
    }
    EXPECT_TRUE(model().isCounting()) << "five pages are not the whole view";
    EXPECT_LT(grid->model()->rowCount(), int(ids.size()));
    ASSERT_TRUE(waitForCount());
    EXPECT_EQ(grid->model()->rowCount(), int(ids.size()));
    EXPECT_EQ(grid->currentIndex().row(), row) << "the count does not move the current row";
}

} // namespace

// Change notifications for widgets: what a data source tells, DisableControls, a disabled source.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "db/data_source.h"
#include "db/table.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

TEST(Notifications, DataSourceTellsWidgetsWhatChanged)
{
    testsupport::TempDatabase temp({cardTable()});
    db::Table stok(temp.database(), "stok", "stok");
    db::DataSource source(&stok);
    QSignalSpy state(&source, &db::DataSource::stateChanged);
    QSignalSpy changed(&source, &db::DataSource::dataSetChanged);
    QSignalSpy scrolled(&source, &db::DataSource::scrolled);
    QSignalSpy record(&source, &db::DataSource::recordChanged);
    stok.open();
    EXPECT_EQ(state.count(), 1);
    EXPECT_GE(changed.count(), 1);
    addRow(stok, {{"KODU", "A"}});
    addRow(stok, {{"KODU", "B"}});
    ASSERT_GE(record.count(), 2);
    EXPECT_EQ(record.last().at(0).value<db::Field*>(), &stok.fieldByName("KODU"));

    scrolled.clear();
    stok.first();
    stok.next();
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_EQ(source.state(), db::DataSetState::Browse);

    // Held back while controls are disabled, then one change for everything.
    changed.clear();
    scrolled.clear();
    stok.disableControls();
    stok.disableControls();
    stok.first();
    stok.next();
    stok.enableControls();
    EXPECT_EQ(changed.count(), 0);
    stok.enableControls();
    EXPECT_EQ(scrolled.count(), 0);
    EXPECT_EQ(changed.count(), 1);

    // A disabled source tells nothing and reports no state; the grid shows nothing.
    state.clear();
    source.setEnabled(false);
    EXPECT_EQ(source.state(), db::DataSetState::Inactive);
    const int before = scrolled.count();
    stok.next();
    EXPECT_EQ(scrolled.count(), before);
    source.setEnabled(true);
    EXPECT_EQ(source.state(), db::DataSetState::Browse);
}

TEST(Notifications, GridReadsShowTheRecordBeingEdited)
{
    testsupport::TempDatabase temp({cardTable()});
    db::Table stok(temp.database(), "stok", "stok");
    stok.open();
    addRow(stok, {{"KODU", "A"}, {"FIYAT", 1234.5}});
    addRow(stok, {{"KODU", "B"}});
    stok.fieldByName("FIYAT").setDisplayFormat(",0.00;-,0.00");
    stok.first();
    stok.edit();
    stok.fieldByName("KODU").setAsString("X");
    const int kodu = stok.fieldByName("KODU").index();
    EXPECT_EQ(stok.valueAt(1, kodu).toString(), "X");
    EXPECT_EQ(stok.valueAt(2, kodu).toString(), "B");
    EXPECT_EQ(stok.displayTextAt(1, stok.fieldByName("FIYAT").index()), "1.234,50");
    stok.cancel();
    EXPECT_EQ(stok.valueAt(1, kodu).toString(), "A");
}

// A dataset and a source tell nothing while no one listens; whatever connects later, and
// however it connects, hears every change from then on.
TEST(Notifications, ListenersConnectedLaterHearEveryChange)
{
    testsupport::TempDatabase temp({cardTable()});
    db::Table stok(temp.database(), "stok", "stok");
    db::DataSource source(&stok);
    stok.open();
    addRow(stok, {{"KODU", "A"}});
    addRow(stok, {{"KODU", "B"}});

    int fieldEvents = 0;
    QObject::connect(&stok, &db::DataSet::dataEvent,
                     [&](db::DataEvent event, db::Field*) { fieldEvents += event == db::DataEvent::FieldChanged; });
    db::Field* told = nullptr;
    QObject::connect(&source, &db::DataSource::recordChanged, [&](db::Field* field) { told = field; });
    stok.first();
    stok.edit();
    stok.fieldByName("KODU").setAsString("X");
    EXPECT_EQ(fieldEvents, 1);
    EXPECT_EQ(told, &stok.fieldByName("KODU"));
    stok.post();

    // A second source, listened to through a spy, beside the first.
    db::DataSource second(&stok);
    QSignalSpy scrolled(&second, &db::DataSource::scrolled);
    QSignalSpy firstScrolled(&source, &db::DataSource::scrolled);
    stok.next();
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_EQ(firstScrolled.count(), 1);

    // Held back while controls are disabled, then told once to every listener.
    int changed = 0;
    QObject::connect(&stok, &db::DataSet::dataEvent,
                     [&](db::DataEvent event, db::Field*) { changed += event == db::DataEvent::DataSetChanged; });
    stok.disableControls();
    stok.first();
    stok.enableControls();
    EXPECT_EQ(changed, 1);
}

} // namespace

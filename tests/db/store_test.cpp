// The store: one database per folder, schema from table definitions and back, schema changes of
// the upgrade steps, clear errors, and backups.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "db/errors.h"
#include "db/table.h"
#include "db/turkish.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

TEST(Store, OneSharedConnectionPerFolder)
{
    testsupport::TempDatabase temp({cardTable()});
    // The added "/." spells the same folder differently; it must still lead to the connection that
    // is already open.
    db::Database again = db::Database::open(temp.folder() + "/.");
    EXPECT_TRUE(again == temp.database());
    EXPECT_EQ(QFileInfo(again.filePath()).fileName(), "tablolar.sqlite");
    // Table names are matched without regard to case or to the .DB ending.
    EXPECT_TRUE(again.hasTable("STOK.db"));
    EXPECT_FALSE(again.hasTable("kart"));
}

TEST(Store, MissingDatabaseAndTableAreNamed)
{
    QTemporaryDir empty;
    try {
        db::Database::open(empty.path());
        // FAIL returns from the test rather than throwing, so the catch below cannot swallow it.
        FAIL() << "opened";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("tablolar.sqlite")) << e.what();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(empty.path()))) << e.what();
    }
    testsupport::TempDatabase temp({cardTable()});
    // Built outside the try block: naming a missing table is no error yet, only opening it is.
    db::Table view(temp.database(), "cari.DB", "cari");
    try {
        view.open();
        FAIL() << "opened";
    } catch (const db::Error& e) {
        // The view's own name comes first, then the table it looked for, so a message tells which
        // view failed.
        EXPECT_TRUE(e.message().startsWith("cari: Table 'cari'")) << e.what();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(temp.database().folder()))) << e.what();
    }
}

// Defines a table with many column types, a key of two columns and an index with its flags set,
// then reads the definition back from the database and compares it part by part. The second half
// works on the same table through a view.
TEST(Store, SchemaReadsBackAsItWasDefined)
{
    db::TableDef keyed;
    keyed.fileName = "s_grup.db";
    keyed.columns = {alpha("GRUP_ADI", 30),
                     column("SIRA", db::FieldType::Short),
                     column("TUTAR", db::FieldType::Money),
                     column("ORAN", db::FieldType::Bcd),
                     column("ADET", db::FieldType::Long),
                     column("SAAT", db::FieldType::Time),
                     column("ZAMAN", db::FieldType::Timestamp),
                     column("NOT", db::FieldType::Memo),
                     column("RESIM", db::FieldType::Graphic),
                     column("VERI", db::FieldType::Binary)};
    keyed.primaryKey = {"GRUP_ADI", "SIRA"};
    db::IndexDef unique = index("i_sgrup_adi", {"GRUP_ADI"}, true, true);
    unique.unique = true;
    keyed.indexes = {unique};
    testsupport::TempDatabase temp({cardTable(), keyed});
    // Asked for in capitals; the definition comes back under the stored name, and without the .db
    // ending it was given.
    const db::TableDef back = temp.database().tableDef("S_GRUP");
    EXPECT_EQ(back.fileName, "s_grup");
    // An ASSERT, because the loop below indexes both lists by the same position.
    ASSERT_EQ(back.columns.size(), keyed.columns.size());
    for (std::size_t i = 0; i < back.columns.size(); ++i) {
        EXPECT_EQ(back.columns[i].name, keyed.columns[i].name);
        EXPECT_EQ(back.columns[i].type, keyed.columns[i].type) << back.columns[i].name.toStdString();
        EXPECT_EQ(back.columns[i].size, keyed.columns[i].size);
    }
    EXPECT_EQ(back.primaryKey, keyed.primaryKey);
    ASSERT_EQ(back.indexes.size(), 1u);
    EXPECT_EQ(back.indexes[0].name, "i_sgrup_adi");
    EXPECT_TRUE(back.indexes[0].caseInsensitive);
    EXPECT_TRUE(back.indexes[0].descending);
    EXPECT_TRUE(back.indexes[0].unique);
    EXPECT_EQ(temp.database().primaryKey("stok"), (QStringList{"AUTO_STOKNO"}));
    EXPECT_EQ(temp.database().columns("stok").front().type, db::FieldType::AutoInc);
    // s_grup is listed first although stok was handed over first.
    EXPECT_EQ(temp.database().tables(), (QStringList{"s_grup", "stok"}));

    // A column named like an SQL word is quoted everywhere.
    db::Table view(temp.database(), "s_grup.db", "s_grup");
    view.open();
    addRow(view, {{"GRUP_ADI", "x"}, {"SIRA", 1}, {"NOT", "not"}});
    EXPECT_EQ(view.fieldByName("NOT").asString(), "not");
    // The key without an AutoInc column is the primary order, in Turkish order.
    addRow(view, {{"GRUP_ADI", QString::fromUtf8("ç")}, {"SIRA", 1}});
    // Entered as x, ç, d and read back as ç, d, x. By plain UTF-8 bytes ç would come last.
    addRow(view, {{"GRUP_ADI", "d"}, {"SIRA", 1}});
    EXPECT_EQ(walk(view, "GRUP_ADI").join(QString()), QString::fromUtf8("çdx"));
    // This index is descending, so the walk gives the reverse of the primary order.
    view.setIndexName("i_sgrup_adi");
    EXPECT_EQ(walk(view, "GRUP_ADI").join(QString()), QString::fromUtf8("xdç"));
}

// One chain of schema changes in which each step builds on the one before, from adding a column to
// dropping the renamed table. The index counts follow it: two at first, three with i_ozkod1, two
// again without i_kodu.
TEST(Store, UpgradeStepsChangeTheSchema)
{
    testsupport::TempDatabase temp({cardTable(), movementTable()});
    db::Database database = temp.database();
    database.addColumn("stok.DB", alpha("OZKOD1", 20));
    // The name differs only in case from the column just added, so it counts as a duplicate.
    EXPECT_THROW(database.addColumn("stok", alpha("ozkod1", 20)), db::Error);
    database.createIndex("stok", index("i_ozkod1", {"OZKOD1"}, true));
    EXPECT_EQ(database.indexes("stok").size(), 3u);
    // Found in capitals too; the second drop, in the stored spelling, fails because the index is
    // gone.
    database.dropIndex("stok", "I_KODU");
    EXPECT_EQ(database.indexes("stok").size(), 2u);
    EXPECT_THROW(database.dropIndex("stok", "i_kodu"), db::Error);

    db::Table view(temp.database(), "stok", "stok");
    view.setIndexName("i_ozkod1");
    view.open();
    addRow(view, {{"OZKOD1", "k"}});
    view.close();

    database.renameTable("stok", "stok_eski");
    EXPECT_FALSE(database.hasTable("stok"));
    EXPECT_EQ(database.indexes("stok_eski").size(), 2u) << "indexes follow the new name";
    db::Table renamed(temp.database(), "stok_eski", "stok_eski");
    // Ordering by the index under the new table name shows that it is still usable, not merely
    // listed.
    renamed.setIndexName("i_ozkod1");
    renamed.open();
    EXPECT_EQ(renamed.recordCount(), 1);
    // Closed before the drop: SQLite refuses to drop a table while a read on the same connection
    // is still under way.
    renamed.close();
    // The pattern takes * as a wildcard and ignores case, so *ESKI finds stok_eski but not s_hrkt.
    EXPECT_EQ(database.tables("*ESKI"), (QStringList{"stok_eski"}));
    database.dropTable("stok_eski");
    EXPECT_EQ(database.tables(), (QStringList{"s_hrkt"}));
    // A table that already exists is refused, not replaced or skipped.
    EXPECT_THROW(database.createTable(movementTable()), db::Error);
}

TEST(Store, BackupIsAConsistentCopy)
{
    testsupport::TempDatabase temp({cardTable()});
    db::Table stok(temp.database(), "stok", "stok");
    stok.open();
    addRow(stok, {{"KODU", "A"}, {"ADI", QString::fromUtf8("Çay")}});
    QTemporaryDir target;
    // The source table is still open here. The copy takes the store's own file name, because open
    // looks for that name in the folder it is given.
    temp.database().backupTo(target.filePath("tablolar.sqlite"));
    db::Database copy = db::Database::open(target.path());
    db::Table copied(copy, "stok", "stok");
    // Walking by an index shows that the copy holds the indexes as well as the rows.
    copied.setIndexName("i_adi");
    copied.open();
    EXPECT_EQ(walk(copied, "ADI"), (QStringList{QString::fromUtf8("Çay")}));
}

// The store writes ahead with a full flush per commit; a backup of a live folder holds every
// committed row, and a closed folder is one self-contained file again.
TEST(Store, WriteAheadLogBackupIsWholeAndAClosedFolderIsOneFile)
{
    QTemporaryDir dir;
    QTemporaryDir target;
    // Counts the rows through a bare SQLite handle, apart from the shared connection. Without the
    // create flag a missing file is not made, and -1 tells a failed read from an empty table.
    auto rowsIn = [](const QString& file) {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        db::turkish::registerOnHandle(handle); // the indexes name the Turkish collations
        sqlite3_stmt* statement = nullptr;
        int count = -1;
        if (sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM stok", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(handle);
        return count;
    };
    const QString file = QDir(dir.path()).filePath(QStringLiteral("tablolar.sqlite"));
    {
        // The inner block ends the life of the table and the database, which closes the
        // connection; the checks after it look at the folder in that state.
        db::Database database = db::Database::create(dir.path());
        database.createTable(cardTable());
        auto pragma = [&](const char* name) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(database.handle(), (QByteArray("PRAGMA ") + name).constData(), -1, &statement, nullptr);
            sqlite3_step(statement);
            // Copied into a QString before the finalize, which frees the text SQLite returned.
            const QString value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            sqlite3_finalize(statement);
            return value;
        };
        EXPECT_EQ(pragma("journal_mode"), "wal");
        EXPECT_EQ(pragma("synchronous"), "2") << "FULL";
        // A negative cache_size is in KiB, so a larger cache is a smaller number: 16 MB is -16384,
        // and the comparison has to be "at most".
        EXPECT_LE(pragma("cache_size").toInt(), -16 * 1024) << "at least 16 MB of page cache";
        db::Table stok(database, "stok", "stok");
        stok.open();
        for (int i = 0; i < 40; ++i)
            addRow(stok, {{"KODU", QStringLiteral("K%1").arg(i)}});
        EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal"))) << "committed rows wait in the log";
        const QString copy = QDir(target.path()).filePath(QStringLiteral("tablolar.sqlite"));
        // Taken while the log still holds committed rows, so a copy of the main file alone could
        // miss some of the 40.
        database.backupTo(copy);
        EXPECT_EQ(rowsIn(copy), 40);
        EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-wal")));
    }
    // Looked at before rowsIn, which opens the file itself; a reader of a database in this mode
    // may bring the log back while it is open.
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal"))) << "closing checkpoints the log";
    EXPECT_EQ(rowsIn(file), 40);
}

// The page cache follows the file's size (and a quarter) between 16 MB and 64 MB: a large folder
// does not hold its whole file in the program's memory a second time.
TEST(Store, ThePageCacheFollowsTheFileBetween16And64Megabytes)
{
    QTemporaryDir dir;
    // Opens the folder anew on each call, because the size is fitted to the file on opening. No
    // other handle may be alive at that time: the folder's shared connection would be handed out
    // again with its old size. The sign is turned, since SQLite reports KiB as a negative number.
    auto cacheKib = [&] {
        const db::Database database = db::Database::open(dir.path());
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database.handle(), "PRAGMA cache_size", -1, &statement, nullptr);
        sqlite3_step(statement);
        const int value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return -value;
    };
    // Adds one blob of the given size; zeroblob(20971520) makes the file about 20 MB larger. The
    // handle ends with the call, so the next opening sees the grown file.
    auto grow = [&](int megabytes) {
        db::Database database = db::Database::open(dir.path());
        database.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ballast (B BLOB)"));
        database.execute(QStringLiteral("INSERT INTO ballast VALUES (zeroblob(%1))").arg(megabytes * 1024 * 1024));
    };
    // The result is dropped at once, which closes the folder before it is measured.
    db::Database::create(dir.path());
    EXPECT_EQ(cacheKib(), 16 * 1024) << "an empty folder";
    grow(20);
    // 20 * 1.25 = 25 MB, or 25600 KiB. The tolerance allows for the pages the file holds besides
    // the blob.
    EXPECT_NEAR(cacheKib(), 25 * 1024, 256) << "20 MB and a quarter";
    grow(40);
    // The second blob adds to the first: 20 + 40 = 60 MB and a quarter would be 75, so the upper
    // bound applies.
    EXPECT_EQ(cacheKib(), 64 * 1024) << "60 MB: the most";
}

// A folder with a table of 20,000 rows of 200 characters (about 4 MB of pages), and what its
// connection's page cache holds.
class CachedWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.execute(QStringLiteral("CREATE TABLE hareket (ACIKLAMA TEXT)"));
        // The format pads each number with zeros to 200 characters, so the total length is known
        // beforehand: 20000 * 200 = 4000000.
        database.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                        "INSERT INTO hareket SELECT printf('%0200d', i) FROM n"));
    }

    // Asks SQLite for the memory in bytes that the connection's page cache uses now, not for the
    // size it is allowed.
    int cacheBytes()
    {
        int used = 0;
        int highest = 0;
        sqlite3_db_status(database.handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
        return used;
    }

    // Returns the first column of the first row as an integer. Finalizing ends the read, so no
    // page stays in use when the cache is measured or released afterwards.
    sqlite3_int64 scalar(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database.handle(), sql, -1, &statement, nullptr);
        sqlite3_step(statement);
        const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

    // Adds up the lengths in the table. There is no index to read instead, so this walks the
    // table's pages through the cache, and the sum shows whether the rows were read whole.
    sqlite3_int64 sumOfLengths() { return scalar("SELECT SUM(length(ACIKLAMA)) FROM hareket"); }

    // Declared before the database, which is created inside it. Members are destroyed in reverse
    // order, so the connection is closed before the folder is removed.
    QTemporaryDir dir;
    db::Database database = db::Database::create(dir.path());
};

// After a walk over a whole table the pages it left in the cache are given back, and the cache's
// size stays: the next reads fill it again as they need.
TEST_F(CachedWalk, ReleasedCachedPagesLeaveTheCacheEmptyAndItsSizeAsItWas)
{
    ASSERT_EQ(sumOfLengths(), 200 * 20000);
    const int afterWalk = cacheBytes();
    // An ASSERT, because the comparison after the release means nothing unless the walk filled the
    // cache.
    ASSERT_GT(afterWalk, 4 * 1024 * 1024) << "the walk left its pages in the cache";
    const sqlite3_int64 size = scalar("PRAGMA cache_size");
    database.releaseCachedPages();
    // A tenth rather than zero, since the connection may keep a little memory of its own.
    EXPECT_LT(cacheBytes(), afterWalk / 10);
    EXPECT_EQ(scalar("PRAGMA cache_size"), size);
    EXPECT_EQ(sumOfLengths(), 200 * 20000) << "the rows are read again";
}

// A walk under a page cache limit keeps no more pages than the limit allows; when the limit ends
// the cache has its size again, and the rows read the same either way.
TEST_F(CachedWalk, APageCacheLimitBoundsTheWalksPagesWhileItLasts)
{
    // The inserts of SetUp have filled the cache already; without this release the measurement
    // below would count their pages too.
    database.releaseCachedPages();
    const sqlite3_int64 size = scalar("PRAGMA cache_size");
    {
        // The limit, in KiB, lasts as long as this object: the end of the block gives the cache
        // its former size back.
        const db::Database::PageCacheLimit limit(database, 256);
        EXPECT_EQ(scalar("PRAGMA cache_size"), -256);
        EXPECT_EQ(sumOfLengths(), 200 * 20000);
        // Twice the limit, which leaves room for what the cache needs beside the pages. A walk
        // without a limit goes above 4 MB.
        EXPECT_LT(cacheBytes(), 512 * 1024) << "the walk kept only the limit's pages";
    }
    EXPECT_EQ(scalar("PRAGMA cache_size"), size);
    EXPECT_EQ(sumOfLengths(), 200 * 20000);
    EXPECT_GT(cacheBytes(), 4 * 1024 * 1024) << "the walk's pages are kept again";
}

} // namespace

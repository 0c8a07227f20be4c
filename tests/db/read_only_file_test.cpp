/*
 * Builds a real SQLite database, derives damaged files from it and compares what db::ReadOnlyFile
 * reports for each with its default check and with the schema-only one. The helpers make the
 * database through SQLite and then handle it as plain bytes, so a case can cut or overwrite it
 * freely. Each case pairs a way to make the file with the verdict expected of either check. The
 * folder is listed before and after the checks, and the two lists must agree.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/read_only_file.h"

// A file looked into read-only: what each check finds wrong, and that neither writes anything
// beside the file.

namespace {

void writeDatabase(const QString& file)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &handle), SQLITE_OK);
    // Enough rows for a table and an index of several pages, so that half the file loses pages of both.
    ASSERT_EQ(sqlite3_exec(handle,
                           "CREATE TABLE kalem (ad TEXT); CREATE INDEX kalem_ad ON kalem (ad);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                           "INSERT INTO kalem SELECT 'kalem ' || i FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
}

void writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

TEST(ReadOnlyFile, ThePageCheckFindsDamageInsideTheSchemaCheckOnlyAFileThatIsNoWholeDatabase)
{
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("whole.sqlite"));
    writeDatabase(whole);
    const QByteArray bytes = readBytes(whole);

    struct Case {
        const char* what;
        std::function<void(const QString& file)> make;
        bool refusedByPages;
        bool refusedBySchema;
    };
    const Case cases[] = {
        {"a whole database", [&](const QString& f) { writeBytes(f, bytes); }, false, false},
        {"a missing file", [](const QString&) {}, true, true},
        {"not a database at all", [](const QString& f) { writeBytes(f, QByteArray(8192, 'x')); }, true, true},
        {"a database cut in half", [&](const QString& f) { writeBytes(f, bytes.left(bytes.size() / 2)); }, true,
         true},
        {"a page in the middle overwritten",
         [&](const QString& f) {
             QByteArray spoilt = bytes;
             const qsizetype page = 4096;
             // Dividing and multiplying by the page size rounds the middle down to a page
             // boundary, so exactly one page is lost and the file keeps its length. For a file of
             // 49 pages, 200704 bytes, the page at 98304 goes. The header and schema at the start
             // stay readable, hence the different verdicts.
             spoilt.replace(spoilt.size() / 2 / page * page, page, QByteArray(page, 'x'));
             writeBytes(f, spoilt);
         },
         true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name per case, so that the missing file is really missing and no case sees
        // another's bytes.
        const QString file = dir.filePath(QStringLiteral("case%1.sqlite").arg(++n));
        c.make(file);
        // Listed after the file is made, so only what the checks add would differ: a journal, say,
        // or the missing file itself.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(db::ReadOnlyFile(file).problem().has_value(), c.refusedByPages);
        const db::ReadOnlyFile schemaOnly(file, db::ReadCheck::SchemaOnly);
        EXPECT_EQ(schemaOnly.problem().has_value(), c.refusedBySchema);
        // Asked only where the schema was accepted; the table was created as kalem, so the look-up
        // ignores case.
        if (!c.refusedBySchema)
            EXPECT_TRUE(schemaOnly.hasTable(QStringLiteral("KALEM")));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), before) << "nothing is made beside the file";
    }
}

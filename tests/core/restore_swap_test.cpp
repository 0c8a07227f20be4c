#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/catalogue/catalogue.h"
#include "core/startup/restore_swap.h"
#include "db/database.h"

namespace {

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A data root with the root tables, as a backup holds it.
void makeDataRoot(const QString& folder)
{
    QDir().mkpath(folder);
    db::Database root = db::Database::create(folder);
    for (const char* table : {"isyeri", "aktif", "g_ayar"})
        root.createTable(*core::catalogue::findTable(QString::fromLatin1(table)));
}

enum class Restored { Missing, Whole, Empty, Link, Damaged };

struct SwapCase {
    const char* name;
    QByteArray fileText;
    Restored restored;
    bool swapped;
    QString messageStart; // the first message begins so; empty: no message
    bool fileKept;
    QByteArray dataMarker; // what DATA/marker holds afterwards
    bool oldNameTaken = false;
};

void PrintTo(const SwapCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestoreSwap : public ::testing::TestWithParam<SwapCase> { };

TEST_P(RestoreSwap, SwapsOrLeavesTheDataRootIntact)
{
    const SwapCase& c = GetParam();
    QTemporaryDir tmp;
    QDir program(tmp.path());
    program.mkdir(QStringLiteral("DATA"));
    writeFile(program.filePath(QStringLiteral("DATA/marker")), "current");
    const QString restored = program.filePath(QStringLiteral("geri_yuklenen"));
    switch (c.restored) {
    case Restored::Missing: break;
    case Restored::Whole: makeDataRoot(restored); break;
    case Restored::Empty: program.mkdir(QStringLiteral("geri_yuklenen")); break;
    case Restored::Link:
        makeDataRoot(program.filePath(QStringLiteral("baska_yer")));
        ASSERT_TRUE(QFile::link(program.filePath(QStringLiteral("baska_yer")), restored));
        break;
    case Restored::Damaged:
        program.mkdir(QStringLiteral("geri_yuklenen"));
        writeFile(QDir(restored).filePath(QLatin1String(db::Database::kFileName)), QByteArray(4096, 'x'));
        break;
    }
    if (QFileInfo(restored).isDir())
        writeFile(QDir(restored).filePath(QStringLiteral("marker")), "restored");
    if (c.oldNameTaken)
        program.mkdir(QStringLiteral("eski_data"));
    writeFile(program.filePath(QStringLiteral("yedektenal.txt")), c.fileText);

    const core::RestoreSwapResult r = core::runPendingRestoreSwap(tmp.path(), QStringLiteral("DATA"));

    EXPECT_TRUE(r.pending);
    EXPECT_EQ(r.swapped, c.swapped);
    if (c.messageStart.isEmpty())
        EXPECT_TRUE(r.messages.isEmpty());
    else
        EXPECT_TRUE(!r.messages.isEmpty() && r.messages.first().startsWith(c.messageStart))
            << qPrintable(r.messages.join('|'));
    EXPECT_EQ(QFile::exists(program.filePath(QStringLiteral("yedektenal.txt"))), c.fileKept);
    EXPECT_EQ(readFile(program.filePath(QStringLiteral("DATA/marker"))), c.dataMarker);
    if (c.swapped) {
        EXPECT_EQ(readFile(program.filePath(QStringLiteral("eski_data/marker"))), QByteArray("current"));
    }
}

const QString kNoValidRoot = QStringLiteral("Geri Yüklenecek ");

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreSwap,
    ::testing::Values(
        SwapCase{"Complete", "geri_yuklenen\r\neski_data\r\n", Restored::Whole, true, {}, false, "restored"},
        SwapCase{"RestoredFolderMissing", "geri_yuklenen\neski_data\n", Restored::Missing, false, kNoValidRoot, true,
                 "current"},
        SwapCase{"RestoredFolderWithoutDatabase", "geri_yuklenen\neski_data\n", Restored::Empty, false, kNoValidRoot,
                 true, "current"},
        SwapCase{"RestoredFolderIsALink", "geri_yuklenen\neski_data\n", Restored::Link, false, kNoValidRoot, true,
                 "current"},
        SwapCase{"RestoredDatabaseDamaged", "geri_yuklenen\neski_data\n", Restored::Damaged, false, kNoValidRoot, true,
                 "current"},
        SwapCase{"SecondNameTaken", "geri_yuklenen\neski_data\n", Restored::Whole, false,
                 QStringLiteral("data yine değişmedi"), true, "current", true},
        SwapCase{"ParentInLineTwoRefused", "geri_yuklenen\n../disari\n", Restored::Whole, false,
                 QStringLiteral("data yine değişmedi"), true, "current"},
        SwapCase{"SeparatorInLineOneRefused", "a/b\neski_data\n", Restored::Whole, false,
                 QStringLiteral("data yine değişmedi"), true, "current"},
        SwapCase{"EmptyFileRefused", "", Restored::Whole, false, QStringLiteral("data yine değişmedi"), true,
                 "current"}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

TEST(RestoreSwapFile, NoFileMeansNothingPending)
{
    QTemporaryDir tmp;
    const core::RestoreSwapResult r = core::runPendingRestoreSwap(tmp.path(), QStringLiteral("DATA"));
    EXPECT_FALSE(r.pending);
    EXPECT_TRUE(r.messages.isEmpty());
}

} // namespace

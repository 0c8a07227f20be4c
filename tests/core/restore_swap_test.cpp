#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/startup/restore_swap.h"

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

struct SwapCase {
    const char* name;
    QByteArray fileText;
    bool makeRestored;      // the restored folder exists
    bool swapped;
    QStringList messages;
    bool fileKept;
    QByteArray dataMarker;  // what DATA/marker holds afterwards
};

void PrintTo(const SwapCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestoreSwap : public ::testing::TestWithParam<SwapCase> {};

TEST_P(RestoreSwap, SwapsOrLeavesTheDataRootIntact)
{
    const SwapCase& c = GetParam();
    QTemporaryDir tmp;
    QDir program(tmp.path());
    program.mkdir(QStringLiteral("DATA"));
    writeFile(program.filePath(QStringLiteral("DATA/marker")), "current");
    if (c.makeRestored) {
        program.mkdir(QStringLiteral("geri_yuklenen"));
        writeFile(program.filePath(QStringLiteral("geri_yuklenen/marker")), "restored");
    }
    writeFile(program.filePath(QStringLiteral("yedektenal.txt")), c.fileText);

    const core::RestoreSwapResult r = core::runPendingRestoreSwap(tmp.path(), QStringLiteral("DATA"));

    EXPECT_TRUE(r.pending);
    EXPECT_EQ(r.swapped, c.swapped);
    EXPECT_EQ(r.messages, c.messages);
    EXPECT_EQ(QFile::exists(program.filePath(QStringLiteral("yedektenal.txt"))), c.fileKept);
    EXPECT_EQ(readFile(program.filePath(QStringLiteral("DATA/marker"))), c.dataMarker);
    if (c.swapped) {
        EXPECT_EQ(readFile(program.filePath(QStringLiteral("eski_data/marker"))), QByteArray("current"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreSwap,
    ::testing::Values(
        SwapCase{"Complete", "geri_yuklenen\r\neski_data\r\n", true, true, {}, false, "restored"},
        SwapCase{"RestoredFolderMissingRollsBack", "geri_yuklenen\neski_data\n", false, false,
                 {QStringLiteral("yine değişmedi")}, true, "current"},
        SwapCase{"ParentInLineTwoRefused", "geri_yuklenen\n../disari\n", true, false,
                 {QStringLiteral("data yine değişmedi")}, true, "current"},
        SwapCase{"SeparatorInLineOneRefused", "a/b\neski_data\n", true, false,
                 {QStringLiteral("data yine değişmedi")}, true, "current"},
        SwapCase{"EmptyFileRefused", "", true, false, {QStringLiteral("data yine değişmedi")}, true, "current"}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

TEST(RestoreSwapFile, NoFileMeansNothingPending)
{
    QTemporaryDir tmp;
    const core::RestoreSwapResult r = core::runPendingRestoreSwap(tmp.path(), QStringLiteral("DATA"));
    EXPECT_FALSE(r.pending);
    EXPECT_TRUE(r.messages.isEmpty());
}

} // namespace

/*
 * Runs core::runPendingRestoreSwap on throwaway program folders and checks both its result and
 * what is left on disk. A restore request is the text file yedektenal.txt: its first line names
 * the restored folder, its second the name the current DATA moves to. Small marker files tell the
 * data roots apart, so the content of DATA/marker afterwards shows which folder is in place. The
 * parameterized cases run one start with a request; the two separate tests cover repeated starts
 * after a refusal and a start with no request.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/catalogue/catalogue.h"
#include "core/startup/restore_swap.h"
#include "db/database.h"

namespace {

// ASSERT_TRUE leaves only this helper: a failed open is recorded as a failure, but the calling
// test runs on. The file is closed when f goes out of scope, so the text is on disk before the
// swap looks at the folder.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A file that cannot be opened reads as empty, so a missing marker shows up as a failed comparison
// with the expected non-empty text.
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

// The state in which geri_yuklenen is set up before the swap. Only Whole is a real folder with a
// readable database, so the other four must be refused whatever the request says.
enum class Restored { Missing, Whole, Empty, Link, Damaged };

struct SwapCase {
    const char* name;
    QByteArray fileText;
    Restored restored;
    bool swapped;
    QString messageStart; // the first message begins so; empty: no message
    bool fileKept;
    QByteArray dataMarker; // what DATA/marker holds afterwards
    // Last and defaulted, so that the cases with a free second name can leave it out.
    bool oldNameTaken = false;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside SwapCase. A failing
// case is then printed by its name instead of as raw bytes.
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
        // The target is a whole data root, so its content gives no ground for the refusal; what is
        // wrong is that the named folder is a link.
        ASSERT_TRUE(QFile::link(program.filePath(QStringLiteral("baska_yer")), restored));
        break;
    case Restored::Damaged:
        program.mkdir(QStringLiteral("geri_yuklenen"));
        // The file has the database's own name and is not empty, so a check for its mere presence
        // would let this folder through.
        writeFile(QDir(restored).filePath(QLatin1String(db::Database::kFileName)), QByteArray(4096, 'x'));
        break;
    }
    // isDir follows links, so in the Link case the marker is written through the link into
    // baska_yer. The Missing case has no folder and is skipped.
    if (QFileInfo(restored).isDir())
        writeFile(QDir(restored).filePath(QStringLiteral("marker")), "restored");
    // Takes the name the request gives in its second line, so the current DATA cannot move there.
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
    // All cases expect the request file to be gone, the refused ones too; a request left behind
    // would be tried again at the next start.
    EXPECT_EQ(QFile::exists(program.filePath(QStringLiteral("yedektenal.txt"))), c.fileKept);
    EXPECT_EQ(readFile(program.filePath(QStringLiteral("DATA/marker"))), c.dataMarker);
    // After a swap the former data must still exist, under the name from line two and with its own
    // marker.
    if (c.swapped) {
        EXPECT_EQ(readFile(program.filePath(QStringLiteral("eski_data/marker"))), QByteArray("current"));
    }
}

// Only the start is compared, because the text may go on with a path in the temporary folder.
const QString kNoValidRoot = QStringLiteral("Geri Yüklenecek ");

// The first case uses CR LF line ends and the others plain LF. The cases that refuse the request's
// text still get a Whole folder, so the refusal comes from the names alone. The case names become
// part of the test names and must therefore be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreSwap,
    ::testing::Values(
        SwapCase{"Complete", "geri_yuklenen\r\neski_data\r\n", Restored::Whole, true, {}, false, "restored"},
        SwapCase{"RestoredFolderMissing", "geri_yuklenen\neski_data\n", Restored::Missing, false, kNoValidRoot, false,
                 "current"},
        SwapCase{"RestoredFolderWithoutDatabase", "geri_yuklenen\neski_data\n", Restored::Empty, false, kNoValidRoot,
                 false, "current"},
        SwapCase{"RestoredFolderIsALink", "geri_yuklenen\neski_data\n", Restored::Link, false, kNoValidRoot, false,
                 "current"},
        SwapCase{"RestoredDatabaseDamaged", "geri_yuklenen\neski_data\n", Restored::Damaged, false, kNoValidRoot, false,
                 "current"},
        SwapCase{"SecondNameTaken", "geri_yuklenen\neski_data\n", Restored::Whole, false,
                 QStringLiteral("data yine değişmedi"), false, "current", true},
        SwapCase{"ParentInLineTwoRefused", "geri_yuklenen\n../disari\n", Restored::Whole, false,
                 QStringLiteral("data yine değişmedi"), false, "current"},
        SwapCase{"SeparatorInLineOneRefused", "a/b\neski_data\n", Restored::Whole, false,
                 QStringLiteral("data yine değişmedi"), false, "current"},
        SwapCase{"EmptyFileRefused", "", Restored::Whole, false, QStringLiteral("data yine değişmedi"), false,
                 "current"}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

// A refused swap is said once: the pending restore ends, the folder it named stays for the user
// (a restore copy of ours too, which no later start takes for one stopped while it copied), and
// the starts after it are silent.
TEST(RestoreSwapFile, ARefusedSwapIsSaidOnceAndItsFolderStays)
{
    QTemporaryDir tmp;
    QDir program(tmp.path());
    makeDataRoot(program.filePath(QStringLiteral("DATA")));
    writeFile(program.filePath(QStringLiteral("DATA/marker")), "current");
    const QString copy = QStringLiteral("DATA_YEDEKTEN_20250315_120000");
    program.mkdir(copy);
    // The folder holds just this note and no database, which is why the swap is refused.
    writeFile(program.filePath(copy + QStringLiteral("/notlar.txt")), "kullanıcının");
    writeFile(program.filePath(QStringLiteral("yedektenal.txt")), (copy + QStringLiteral("\nDATA_ONCEKI_20250315_120000\n")).toUtf8());

    // The first pass uses up the request; the second and third find none and must report nothing
    // pending.
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        const core::RestoreSwapResult r = core::runPendingRestoreSwap(tmp.path(), QStringLiteral("DATA"));
        const QStringList removed = core::removeStoppedRestoreCopies(tmp.path());
        EXPECT_FALSE(r.swapped);
        EXPECT_TRUE(removed.isEmpty()) << qPrintable(removed.join('|'));
        if (start == 1) {
            EXPECT_TRUE(r.pending);
            // ASSERT, because first() on an empty list below would be invalid.
            ASSERT_EQ(r.messages.size(), 1);
            EXPECT_EQ(r.messages.first(),
                      QStringLiteral("Geri Yüklenecek ") + QDir::toNativeSeparators(program.filePath(copy))
                          + QStringLiteral(" Klasöründe Geçerli Bir Veri Tabanı Bulunamadı. Verileriniz "
                                           "Değiştirilmedi.\r\rBekleyen Geri Yükleme Sonlandırıldı; ")
                          + QDir::toNativeSeparators(program.filePath(copy))
                          + QStringLiteral(" Olduğu Gibi Bırakıldı, İçindekileri Kontrol Edebilirsiniz."));
        } else {
            EXPECT_FALSE(r.pending);
            EXPECT_TRUE(r.messages.isEmpty()) << qPrintable(r.messages.join('|'));
        }
        EXPECT_FALSE(QFile::exists(program.filePath(QStringLiteral("yedektenal.txt"))));
        EXPECT_EQ(readFile(program.filePath(copy + QStringLiteral("/notlar.txt"))), QByteArray("kullanıcının"));
        EXPECT_EQ(readFile(program.filePath(QStringLiteral("DATA/marker"))), QByteArray("current"));
    }
}

// The folder is empty, without even a DATA, and still no message may come.
TEST(RestoreSwapFile, NoFileMeansNothingPending)
{
    QTemporaryDir tmp;
    const core::RestoreSwapResult r = core::runPendingRestoreSwap(tmp.path(), QStringLiteral("DATA"));
    EXPECT_FALSE(r.pending);
    EXPECT_TRUE(r.messages.isEmpty());
}

} // namespace

// The new company of the year-end carry-over: its folder name checked, and the folder and row made
// as one unit that a failure removes again, the old company untouched.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "db/errors.h"
#include "db/query.h"
#include "maintenance/yearend/carry_over_company.h"

namespace {

QByteArray folderDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")))
            continue;
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(name.toUtf8());
            hash.addData(f.readAll());
        }
    }
    return hash.result();
}

struct CarryOverCompany : ::testing::Test {
    kvtest::ProgramFolderFixture program;

    int companyRows(const QString& code)
    {
        db::Query q(program.rootDatabase(), QStringLiteral("SELECT COUNT(*) AS N FROM isyeri WHERE KODU = ?"));
        q.addBindValue(code);
        q.open();
        return int(q.fieldByName(QStringLiteral("N")).asInteger());
    }
    QStringList rootEntries()
    {
        QStringList out;
        for (const QString& name :
             QDir(program.dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm")))
                out << name;
        return out;
    }
    maintenance::NewCompanyRequest request(const QString& code)
    {
        return {program.dataRoot(), QStringLiteral("FIRMA1"), code, QStringLiteral("Deneme 2027")};
    }
};

} // namespace

TEST(CarryOverFolderName, OnlyAPlainShortNameIsTaken)
{
    const std::vector<std::pair<const char*, bool>> names = {
        {"FIRMA2", true}, {"F2027", true}, {"12345678", true},
        {"", false}, {"123456789", false}, {"..", false}, {"../X", false}, {"a/b", false}, {"a\\b", false},
        {"/tmp", false}, {"C:X", false}, {"F*", false}, {".gizli", false}, {"a\tb", false},
    };
    for (const auto& [name, taken] : names)
        EXPECT_EQ(!maintenance::carryOverFolderRefusal(QString::fromUtf8(name)).has_value(), taken) << name;
}

TEST_F(CarryOverCompany, TheNewCompanyIsACopyWithItsRowAndTheOldStaysAsItWas)
{
    const QByteArray before = folderDigest(program.companyFolder());
    const qint64 key = maintenance::makeCarryOverCompany(request(QStringLiteral("F2027")));
    EXPECT_GT(key, 0);
    EXPECT_EQ(companyRows(QStringLiteral("F2027")), 1);
    EXPECT_TRUE(QFile::exists(program.dataRoot() + QStringLiteral("/F2027/tablolar.sqlite")));
    EXPECT_EQ(folderDigest(program.companyFolder()), before);
    EXPECT_EQ(companyRows(QStringLiteral("FIRMA1")), 1);

    // The same name again is refused before anything is written.
    const QStringList entries = rootEntries();
    try {
        maintenance::makeCarryOverCompany(request(QStringLiteral("F2027")));
        ADD_FAILURE() << "an existing folder was taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim Giriniz."));
    }
    EXPECT_EQ(companyRows(QStringLiteral("F2027")), 1);
    EXPECT_EQ(rootEntries(), entries);

    maintenance::removeCarryOverCompany(program.dataRoot(), QStringLiteral("F2027"), key);
    EXPECT_EQ(companyRows(QStringLiteral("F2027")), 0);
    EXPECT_FALSE(QFileInfo::exists(program.dataRoot() + QStringLiteral("/F2027")));
}

TEST_F(CarryOverCompany, AFailureInAnyStepLeavesNeitherRowNorFolder)
{
    const QByteArray before = folderDigest(program.companyFolder());
    const QStringList entries = rootEntries();
    for (const char* failing : {"folder", "row"}) {
        SCOPED_TRACE(failing);
        const auto probe = [failing](const char* step) {
            if (QLatin1String(step) == QLatin1String(failing))
                throw db::Error(QStringLiteral("disk dolu"));
        };
        EXPECT_THROW(maintenance::makeCarryOverCompany(request(QStringLiteral("F2027")), probe), db::Error);
        EXPECT_EQ(companyRows(QStringLiteral("F2027")), 0);
        EXPECT_EQ(rootEntries(), entries);
        EXPECT_EQ(folderDigest(program.companyFolder()), before);
    }
    // Bad names never reach the disk.
    for (const char* bad : {"../DISARI", "/tmp/x", "..", "a/b"}) {
        EXPECT_THROW(maintenance::makeCarryOverCompany(request(QString::fromUtf8(bad))), db::Error) << bad;
        EXPECT_EQ(rootEntries(), entries);
    }
}

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup.h"
#include "db/errors.h"
#include "db/row_walk.h"
#include "maintenance/yearend/carry_over_company.h"
#include "program_start.h"

// The start settles a carry-over that a crash interrupted before it reads the data root: a new
// company whose row was written takes its folder's name and opens, a staging folder without a row
// goes. Neither is ever offered as a company.

namespace {

QString rootText(const kvtest::ProgramFolderFixture& folder, const char* sql)
{
    QString out;
    db::walkRows(folder.rootDatabase(), QString::fromUtf8(sql), {}, [&out](const db::RowReader& r) { out = r.text(0); });
    return out;
}

} // namespace

TEST(CarryOverStart, TheStartFinishesAWrittenCarryOverAndRemovesAnUnwrittenOne)
{
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    core::tum_tablolari_kapat(folder.data(), folder.data2());
    const QDir root(folder.dataRoot());

    // Stopped after the row was written, before the folder took its name.
    EXPECT_THROW(maintenance::carryOver({folder.dataRoot(), QStringLiteral("FIRMA1"), QStringLiteral("F2027"),
                                         QStringLiteral("Yeni Dönem")},
                                        {},
                                        [](const char* step) {
                                            if (QLatin1String(step) == QLatin1String("committed"))
                                                throw db::Error(QStringLiteral("kesildi"));
                                        }),
                 db::Error);
    ASSERT_TRUE(QFileInfo(root.filePath(QStringLiteral(".F2027.devrediliyor"))).isDir());
    ASSERT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("F2027"))));
    // Stopped before its row: only a staging folder.
    ASSERT_TRUE(root.mkpath(QStringLiteral(".F2028.devrediliyor")));
    QFile part(root.filePath(QStringLiteral(".F2028.devrediliyor/tablolar.sqlite")));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("yarım");
    part.close();

    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
    EXPECT_EQ(rootText(folder, "SELECT KODU FROM aktif"), QStringLiteral("F2027"));
    EXPECT_EQ(QFileInfo(core::Data().s_hrkt().database().folder()).canonicalFilePath(),
              QFileInfo(root.filePath(QStringLiteral("F2027"))).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("F2027/tablolar.sqlite"))).isFile());
    for (const char* gone : {".F2027.devrediliyor", ".F2028.devrediliyor", "F2028"})
        EXPECT_FALSE(QFileInfo::exists(root.filePath(QString::fromLatin1(gone)))) << gone;
    EXPECT_EQ(rootText(folder, "SELECT COUNT(*) FROM isyeri WHERE KODU = 'F2028'"), QStringLiteral("0"));
}

// "İşyeri Hesap Devri": the boxes checked before anything is written, the questions, the run and the
// end of the program.

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "db/query.h"
#include "maintenance/forms/devir_U.h"

namespace {

QString activeCode(const db::Database& root)
{
    db::Query q(root, QStringLiteral("SELECT KODU FROM aktif"));
    q.open();
    return q.field(0).asString();
}

} // namespace

TEST(CarryOverScreen, BadBoxesAreRefusedWithTheirMessageAndNothingWritten)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ScriptedMessagesScope boxes;
    int ended = 0;
    maintenance::Tdevir_F screen(program.data(), [&ended] { ++ended; });
    EXPECT_EQ(screen.oldFolderBox()->text(), QStringLiteral("FIRMA1"));
    EXPECT_EQ(screen.oldNameBox()->text(), QStringLiteral("Deneme İşyeri"));
    EXPECT_EQ(screen.newFolderBox()->maxLength(), 8);
    EXPECT_EQ(screen.newNameBox()->maxLength(), 50);

    QDir(program.dataRoot()).mkdir(QStringLiteral("VAR"));
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"", "Yeni", "İşyeri Verilerinin Tutulacağı Yeni Klasör Adını Girmediniz!"},
        {"F2027", "", "Yeni İşyeri Adını Girmediniz!"},
        {"../X", "Yeni", nullptr},
        {"a/b", "Yeni", nullptr},
    };
    for (const auto& [folder, name, message] : cases) {
        SCOPED_TRACE(folder);
        screen.newFolderBox()->setText(QString::fromUtf8(folder));
        screen.newNameBox()->setText(QString::fromUtf8(name));
        ui::Expect expect{.title = QStringLiteral("Uyarı")};
        if (message)
            expect.text = QString::fromUtf8(message);
        boxes->expectMessage(ui::Answer::Ok, expect);
        EXPECT_FALSE(screen.devriYap());
    }
    // An existing folder: told after the questions, before anything is made.
    screen.newFolderBox()->setText(QStringLiteral("VAR"));
    screen.newNameBox()->setText(QStringLiteral("Yeni"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Kısa Bir Bilgi")})
        .expectMessage(ui::Answer::Yes, {.title = QStringLiteral("BİLGİLENDİRME")})
        .expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"),
                                        QStringLiteral("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim Giriniz.")});
    EXPECT_FALSE(screen.devriYap());
    // No to the duration question: nothing.
    screen.newFolderBox()->setText(QStringLiteral("F2027"));
    boxes->expectMessage(ui::Answer::Ok).expectMessage(ui::Answer::No, {.title = QStringLiteral("BİLGİLENDİRME")});
    EXPECT_FALSE(screen.devriYap());
    EXPECT_FALSE(QFileInfo::exists(program.dataRoot() + QStringLiteral("/F2027")));
    EXPECT_EQ(activeCode(program.rootDatabase()), QStringLiteral("FIRMA1"));
    EXPECT_EQ(ended, 0);
}

TEST(CarryOverScreen, TheRunMakesTheNewCompanyActiveAndEndsTheProgram)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ScriptedMessagesScope boxes;
    int ended = 0;
    maintenance::Tdevir_F screen(program.data(), [&ended] { ++ended; });
    screen.newFolderBox()->setText(QStringLiteral("F2027"));
    screen.newNameBox()->setText(QStringLiteral("Deneme 2027"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Kısa Bir Bilgi")})
        .expectMessage(ui::Answer::Yes, {.title = QStringLiteral("BİLGİLENDİRME")})
        .expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı")});
    EXPECT_TRUE(screen.devriYap());
    EXPECT_TRUE(boxes->shown().back().message.text.startsWith(
        QStringLiteral("Hesap Devir İşleminiz Başarıyla Gerçekleştirilmiştir.")));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(activeCode(program.rootDatabase()), QStringLiteral("F2027"));
    EXPECT_TRUE(QFileInfo::exists(program.dataRoot() + QStringLiteral("/F2027/tablolar.sqlite")));
}

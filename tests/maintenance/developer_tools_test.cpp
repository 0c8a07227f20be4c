// "Yazılım Geliştirici": the administrator's password in front of the screen, the free statement
// window and the raw listings on a company folder.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/forms/sifre_U.h"
#include "db/query.h"
#include "db/table.h"
#include "maintenance/forms/gelistirici_U.h"
#include "maintenance/forms/maintenance_screens.h"
#include "maintenance/forms/hata_cozumu_U.h"
#include "platform/sheet.h"
#include "ui/db_grid.h"

namespace {

using maintenance::RawListing;
using maintenance::Tgelistirici_F;

struct DeveloperTools : ::testing::Test {
    kvtest::ProgramFolderFixture program;
    kvtest::ScriptedMessagesScope boxes;

    // Stores Gizli1 in PWD of the settings row before each test. The menu test types the same text
    // as its right password, so the two must change together.
    void SetUp() override
    {
        db::Table& g = program.data().g_ayar();
        g.edit();
        g.fieldByName(QStringLiteral("PWD")).setAsString(QStringLiteral("Gizli1"));
        g.post();
    }

    // Opens the statement on the company database and reads field N of the first row, so the SQL
    // passed in must alias its result as N.
    int count(const QString& sql)
    {
        db::Query q(program.companyDatabase(), sql);
        q.open();
        return q.fieldByName(QStringLiteral("N")).asInteger();
    }
};

// Types the password into the administrator prompt once it shows; then records the screen that
// shows after it, if any, and closes it.
struct PromptAnswer {
    QString password;
    bool screenShown = false;
    // Must be called before the menu item is run: runItem stays inside the prompt's modal loop,
    // and the zero timer fires from within that loop. Both timers capture this, so the object has
    // to outlive them.
    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto* prompt = qobject_cast<Tsifre_F*>(QApplication::activeModalWidget());
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->nameBox()->currentText(), QStringLiteral("Yönetici"));
            prompt->passwordEdit()->setText(password);
            prompt->tamam();
            // Queued only after tamam, so it fires in whichever event loop spins next. With the
            // right password that is the modal loop of the tools screen; after a wrong one the
            // cast gives null and screenShown stays false.
            QTimer::singleShot(0, [this] {
                if (auto* screen = qobject_cast<Tgelistirici_F*>(QApplication::activeModalWidget())) {
                    screenShown = true;
                    // Ends the screen's modal loop; without it runItem would not return to the
                    // test.
                    screen->reject();
                }
            });
        });
    }
};

} // namespace

TEST_F(DeveloperTools, TheMenuOpensTheScreenOnlyWithTheAdministratorPassword)
{
    Tmenu_F menu;
    maintenance::installMaintenanceScreens(menu, maintenance::HelpFormEnvironment{});
    ASSERT_TRUE(menu.action(QStringLiteral("YazlmGelitirici1"))->isEnabled());

    PromptAnswer wrong{QStringLiteral("yanlis")};
    boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"), QStringLiteral("Parola Geçersiz!")});
    wrong.arm();
    menu.runItem(QStringLiteral("YazlmGelitirici1"));
    EXPECT_FALSE(wrong.screenShown);

    PromptAnswer right{QStringLiteral("Gizli1")};
    right.arm();
    menu.runItem(QStringLiteral("YazlmGelitirici1"));
    EXPECT_TRUE(right.screenShown);

    // Without an answer of the check nothing is made.
    EXPECT_FALSE(maintenance::openDeveloperTools(program.data(), nullptr, [] { return false; }));
    // An empty function counts as a refusal, the same as a check that returns false.
    EXPECT_FALSE(maintenance::openDeveloperTools(program.data(), nullptr, {}));
}

TEST_F(DeveloperTools, SorListsRowsAndCalistirChangesWithoutListing)
{
    Tgelistirici_F screen(program.data());
    screen.show();
    EXPECT_EQ(screen.statementBox()->toPlainText(), QStringLiteral("\nSelect * from Table1"));
    // Showing the screen only fills in a sample statement; the shared query stays closed until sor
    // runs it.
    EXPECT_FALSE(program.data().genel_sorgu_Q().isActive());

    screen.statementBox()->setPlainText(QStringLiteral("select * from cari where 1=0"));
    screen.sor();
    EXPECT_EQ(screen.countLabel()->text(), QStringLiteral("Listelenen Kayıt Sayısı:0 Adet"));

    screen.statementBox()->setPlainText(QStringLiteral("insert into s_grup (ADI) values ('Deneme')"));
    screen.calistir();
    EXPECT_EQ(count(QStringLiteral("select count(*) N from s_grup where ADI='Deneme'")), 1);

    // A SELECT run as a statement shows no rows.
    screen.statementBox()->setPlainText(QStringLiteral("select * from s_grup"));
    screen.calistir();
    EXPECT_FALSE(program.data().genel_sorgu_Q().isActive());

    // The box still holds the select on s_grup, so the one row listed here is the Deneme row
    // inserted through calistir.
    screen.sor();
    EXPECT_EQ(screen.countLabel()->text(), QStringLiteral("Listelenen Kayıt Sayısı:1 Adet"));
    EXPECT_GE(screen.grid()->model()->columnCount(), 2);

    screen.temizle();
    EXPECT_TRUE(screen.statementBox()->toPlainText().isEmpty());

    // An engine error reaches the caller (the application's handler in the program).
    screen.statementBox()->setPlainText(QStringLiteral("select * from yok_boyle_tablo"));
    EXPECT_ANY_THROW(screen.sor());
}

TEST_F(DeveloperTools, RawListingsReadTheTablesAndReopenTheirViews)
{
    Tgelistirici_F screen(program.data());
    screen.show();
    db::Table& stok = program.data().stok();
    ASSERT_TRUE(stok.isActive());
    for (const maintenance::RawListingDef& def : maintenance::rawListings()) {
        SCOPED_TRACE(def.caption);
        // Each listing asks once whether to send its rows to Excel, so every pass scripts one
        // answer; No keeps the run away from the export.
        boxes->expectMessage(ui::Answer::No,
                             {QStringLiteral("Soru"), QStringLiteral("Excele Göndermek İster Misiniz")});
        screen.rawListing(def.listing);
        EXPECT_EQ(screen.statementBox()->toPlainText(), def.statement);
        EXPECT_TRUE(program.data().genel_sorgu_Q().isActive());
        EXPECT_EQ(screen.countLabel()->text(), QStringLiteral("Listelenen Kayıt Sayısı:0 Adet"));
        for (const QString& view : def.reopenedViews) {
            db::Table* t = program.data().findTable(view);
            // A view may belong to either data module, so the second is searched when the first
            // does not know the name. A name found in neither stops the test.
            if (!t)
                t = program.data2().findTable(view);
            ASSERT_NE(t, nullptr) << view.toStdString();
            EXPECT_TRUE(t->isActive()) << view.toStdString();
        }
    }
    EXPECT_TRUE(stok.isActive());
}

TEST_F(DeveloperTools, TheExportWritesTitleAndHeadersEvenWithoutRowsAndBooleansAsText)
{
    db::Query& query = program.data().genel_sorgu_Q();
    query.close();
    query.setSql(QStringLiteral("select KODU, ADI, E_FATURA_KULLAN from isyeri where 1=0"));
    query.setDatabase(program.rootDatabase());
    query.open();
    platform::Sheet empty = maintenance::developerSheet(query);
    // Sheet rows and columns count from 1: the title is in row 1, the headers in row 3 and the
    // data starts in row 4, which stays blank for this empty result.
    EXPECT_EQ(empty.text(1, 1), QStringLiteral("VORKANTIS - Sorgu Sonuç"));
    EXPECT_TRUE(empty.style(1, 1).bold);
    EXPECT_EQ(empty.style(1, 1).fontColor, QColor(255, 0, 0));
    EXPECT_EQ(empty.text(3, 1), QStringLiteral("KODU"));
    EXPECT_EQ(empty.text(3, 3), QStringLiteral("E_FATURA_KULLAN"));
    EXPECT_EQ(empty.style(3, 2).fontColor, QColor(0, 0, 128));
    EXPECT_TRUE(empty.text(4, 1).isEmpty());

    query.close();
    query.setSql(QStringLiteral("select AUTO_ISYERINO, KODU, E_FATURA_KULLAN from isyeri"));
    db::Query set(program.rootDatabase(), QStringLiteral("update isyeri set E_FATURA_KULLAN = 1"));
    // Runs before the query is opened, so the listing below reads the flag as 1 in every row.
    set.exec();
    query.open();
    ASSERT_GE(query.recordCount(), 1);
    platform::Sheet rows = maintenance::developerSheet(query);
    EXPECT_EQ(rows.text(4, 2), QStringLiteral("FIRMA1"));
    // Sheet column 3 is query field 2, since fields count from 0. The cell must carry the field's
    // display text, not the stored 1.
    EXPECT_EQ(rows.text(4, 3), query.field(2).displayTextOf(true));
    EXPECT_FALSE(rows.text(4, 3) == QStringLiteral("1"));
    // Numbers keep their type in the sheet: AUTO_ISYERINO arrives as a double and not as text.
    EXPECT_TRUE(std::holds_alternative<double>(rows.value(4, 1)));
}

/*
 * Exercises the automatic repair of a program folder and checks what it leaves in the company
 * database, in the returned result and in the application flags. Each test gets a folder from
 * ProgramFolderFixture, spoils it through raw SQL, dropped tables or a deleted directory, and
 * queues the message boxes it expects before it starts the repair. Some tests go through the
 * question box, others through silentRepair, which sets two flags first. Those flags live in the
 * shared platform::appState(), so several tests also check that a run clears them, whether it ends
 * normally or by an exception. The outcome is read back with fresh queries on the company database
 * rather than from the result alone.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/data/table_walk.h"
#include "core/startup/globals.h"
#include "db/errors.h"
#include "db/query.h"
#include "maintenance/repair/automatic_repair.h"

using maintenance::RepairOutcome;

namespace {

const QString kQuestionTitle = QStringLiteral("UYARI");

// The table name is placed in the SQL as a quoted identifier because a placeholder can stand for a
// value but not for a name. COUNT(*) yields one row even for an empty table, so field(0) can be
// read without a check and gives 0 there.
qint64 rows(const db::Database& database, const QString& table)
{
    db::Query count(database, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
    count.open();
    return count.field(0).asInteger();
}

// Fills a single column and binds the value; the other columns take their defaults, so this works
// for tables whose remaining columns accept that.
void addJunk(const db::Database& database, const QString& table, const QString& column, const QVariant& value)
{
    db::Query insert(database, QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(table, column));
    insert.addBindValue(value);
    insert.exec();
}

// Keeps the order in which the database lists the columns, so comparing two of these lists also
// catches a column that came back in another position.
QStringList columnsOf(const db::Database& database, const QString& table)
{
    QStringList names;
    for (const db::ColumnDef& c : database.columns(table))
        names << c.name;
    return names;
}

// Runs the repair without its opening question. Both flags are set again on each call because a
// run clears them; a second call that relied on the first would ask, and callers queue no answer
// for that.
maintenance::RepairResult silentRepair(kvtest::ProgramFolderFixture& program)
{
    platform::appState().setFlag(maintenance::otomatik_duzeltme_sessiz, true);
    platform::appState().setFlag(maintenance::otomatik_duzeltme_tablolari_kapatma, true);
    return maintenance::OtomatikHataDzelt(program.data(), program.data2());
}

} // namespace

TEST(AutomaticRepair, ReplacesDamagedBufferTablesByTheTemplatesAndReopensEverything)
{
    kvtest::ProgramFolderFixture program;
    const db::Database company = program.companyDatabase();
    // Read before the column is removed, so it describes the intact layout that the repaired table
    // must match again.
    const QStringList templateColumns = columnsOf(company, QStringLiteral("fh_tmp"));
    kvtest::ProgramFolderFixture::removeColumn(company, QStringLiteral("fh_tmp"), QStringLiteral("MIKTAR"));
    // Leftover rows are a second kind of damage: fh_tmp has both a missing column and a row,
    // sg_hrkt has its full layout and just a row. Both must end up empty.
    addJunk(company, QStringLiteral("fh_tmp"), QStringLiteral("CINSI"), QStringLiteral("yarım kalmış satır"));
    addJunk(company, QStringLiteral("sg_hrkt"), QStringLiteral("STOK_KODU"), QStringLiteral("eski rapor"));
    // The control row: stok is not a buffer table, so it must come through the repair untouched.
    addJunk(company, QStringLiteral("stok"), QStringLiteral("STOKKODU"), QStringLiteral("S-1"));
    // Closing everything first gives the isActive checks at the end their meaning, since the
    // tables can then be open again only because the repair opened them.
    core::tum_tablolari_kapat(program.data(), program.data2());

    kvtest::ScriptedMessagesScope boxes;
    // Messages are answered in the order they are queued: first the question, then the closing
    // message.
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = kQuestionTitle, .icon = ui::Icon::Warning, .buttons = ui::Buttons::YesNoCancel});
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Bilgi"),
                          .text = QStringLiteral("Otomatik Hata Düzeltme İşlemi Başarıyla Gerçekleştirildi.\r\r"
                                                 "Bu iletiden sonra Hata Mesajı alırsanız \"Yedekten Bilgi Alım\" "
                                                 "yöntemini kullanınınız.")});
    const maintenance::RepairResult result = maintenance::OtomatikHataDzelt(program.data(), program.data2());

    EXPECT_EQ(result.outcome, RepairOutcome::Repaired);
    // fh_tmp and sg_hrkt were spoiled, the other four were not. Finding all six here shows that
    // the buffers are replaced as a set and not just where damage is found.
    for (const char* replaced : {"fh_tmp", "f_tmp", "sg_hrkt", "rt_hrkt", "ch_tmp", "uh_tmp"})
        EXPECT_TRUE(result.replacedTables.contains(QLatin1String(replaced))) << replaced;
    EXPECT_FALSE(result.replacedTables.contains(QStringLiteral("stok")));
    EXPECT_TRUE(result.addedTables.isEmpty());
    EXPECT_EQ(columnsOf(company, QStringLiteral("fh_tmp")), templateColumns);
    EXPECT_EQ(rows(company, QStringLiteral("fh_tmp")), 0);
    EXPECT_EQ(rows(company, QStringLiteral("sg_hrkt")), 0);
    EXPECT_EQ(rows(company, QStringLiteral("stok")), 1); // real data stays
    EXPECT_TRUE(program.data().fh_tmp().isActive());
    EXPECT_TRUE(program.data().stok().isActive());
    EXPECT_TRUE(platform::appState().flag(maintenance::tampon_tablolar_yenilendi));
    EXPECT_FALSE(platform::appState().flag(maintenance::otomatik_duzeltme_sessiz));
}

TEST(AutomaticRepair, AFailedCopyIsReportedAndNothingIsHalfReplaced)
{
    kvtest::ProgramFolderFixture program;
    const db::Database company = program.companyDatabase();
    // This row is the witness for the rollback. ch_tmp itself could be restored, so the row
    // survives only if the failure on sh_tmp undoes the whole replacement.
    addJunk(company, QStringLiteral("ch_tmp"), QStringLiteral("HESAP"), QStringLiteral("eski"));
    // A template that lacks one of the buffers: that table cannot be restored.
    {
        // The block ends the life of this handle before the repair starts to read the template.
        db::Database templateDb = db::Database::open(program.templateFolder());
        templateDb.dropTable(QStringLiteral("sh_tmp"));
    }
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Yes, {.title = kQuestionTitle});
    // The text is left open here because it goes on after a fixed beginning; that beginning is
    // compared further down.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Hata"), .icon = ui::Icon::Warning});
    int settingsOpened = 0;
    const maintenance::RepairResult result =
        maintenance::OtomatikHataDzelt(program.data(), program.data2(), {[&] { ++settingsOpened; }});

    EXPECT_EQ(result.outcome, RepairOutcome::Failed);
    EXPECT_TRUE(result.error.contains(QStringLiteral("sh_tmp")));
    EXPECT_TRUE(result.replacedTables.isEmpty());
    // Fatal on purpose: the next line reads the second entry, which must exist.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_TRUE(boxes->shown()[1].message.text.startsWith(maintenance::kRepairFailedText));
    EXPECT_EQ(rows(company, QStringLiteral("ch_tmp")), 1); // rolled back with the rest
    // The tables are opened again all the same, and the empty currency symbols ask for settings.
    EXPECT_TRUE(program.data().ch_tmp().isActive());
    EXPECT_EQ(settingsOpened, 1);
}

TEST(AutomaticRepair, AddsTheTablesOfLaterReleasesToARealCompanyOnly)
{
    kvtest::ProgramFolderFixture program;
    db::Database company = program.companyDatabase();
    // Closed before the drops, which also makes the later check on uretim prove that the repair
    // reopened it.
    core::tum_tablolari_kapat(program.data(), program.data2());
    // An older real company: no production lines (but its productions have rows), no labels.
    company.dropTable(QStringLiteral("u_hrkt"));
    company.dropTable(QStringLiteral("u_grup"));
    company.dropTable(QStringLiteral("barbilgi"));
    addJunk(company, QStringLiteral("uretim"), QStringLiteral("UR_KODU"), QStringLiteral("U-1"));

    kvtest::ScriptedMessagesScope boxes;
    const maintenance::RepairResult result = silentRepair(program);
    EXPECT_EQ(result.outcome, RepairOutcome::Repaired);
    // List equality includes the order, so the added tables must be reported in exactly this
    // sequence.
    EXPECT_EQ(result.addedTables,
              (QStringList{QStringLiteral("barbilgi"), QStringLiteral("u_grup"), QStringLiteral("u_hrkt")}));
    // The row entered before the run must still be there after u_grup and u_hrkt were created
    // beside its table.
    EXPECT_EQ(rows(company, QStringLiteral("uretim")), 1);
    EXPECT_TRUE(program.data().uretim().isActive());

    // A folder that is not a real company (no account cards) gets the buffers but no groups.
    company.dropTable(QStringLiteral("cari"));
    // The first run put barbilgi back, so it is dropped again; its absence afterwards then shows
    // that the second run skipped the group tables because cari is missing.
    company.dropTable(QStringLiteral("barbilgi"));
    core::tum_tablolari_kapat(program.data(), program.data2());
    // The exception means there is no result to look at, so what the run did is read from the
    // company database itself.
    EXPECT_THROW(silentRepair(program), db::Error); // the final opening misses cari
    EXPECT_FALSE(company.hasTable(QStringLiteral("barbilgi")));
    EXPECT_TRUE(company.hasTable(QStringLiteral("fh_tmp")));
}

TEST(AutomaticRepair, RunTwiceGivesTheSameFolderAsRunOnce)
{
    kvtest::ProgramFolderFixture program;
    db::Database company = program.companyDatabase();
    company.dropTable(QStringLiteral("e_entegre"));
    kvtest::ScriptedMessagesScope boxes;
    silentRepair(program);
    // Describes the folder as one line per table, for example "t:A,B" for a table t with columns A
    // and B. Rows are not part of it, so the comparison covers the set of tables and their
    // layouts.
    auto shape = [&] {
        QStringList all;
        for (const QString& table : company.tables())
            all << table + QLatin1Char(':') + columnsOf(company, table).join(QLatin1Char(','));
        return all;
    };
    // Taken after the first run and not before it, because that run adds e_entegre and so changes
    // the shape legitimately.
    const QStringList once = shape();
    EXPECT_TRUE(company.hasTable(QStringLiteral("e_entegre")));
    const maintenance::RepairResult second = silentRepair(program);
    EXPECT_TRUE(second.addedTables.isEmpty());
    EXPECT_EQ(shape(), once);
}

TEST(AutomaticRepair, ARefusedQuestionChangesNothing)
{
    for (ui::Answer answer : {ui::Answer::No, ui::Answer::Cancel}) {
        // A new folder for each answer keeps the first pass from influencing the second.
        kvtest::ProgramFolderFixture program;
        const db::Database company = program.companyDatabase();
        addJunk(company, QStringLiteral("fh_tmp"), QStringLiteral("CINSI"), QStringLiteral("satır"));
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(answer, {.title = kQuestionTitle});
        // Just this flag is set and not the silent one, so the question still appears. The refusal
        // must clear it, otherwise it would leak into the next run.
        platform::appState().setFlag(maintenance::otomatik_duzeltme_tablolari_kapatma, true);
        const maintenance::RepairResult result = maintenance::OtomatikHataDzelt(program.data(), program.data2());
        EXPECT_EQ(result.outcome, RepairOutcome::Refused);
        EXPECT_EQ(rows(company, QStringLiteral("fh_tmp")), 1);
        EXPECT_TRUE(program.data().stok().isActive());
        EXPECT_FALSE(platform::appState().flag(maintenance::otomatik_duzeltme_tablolari_kapatma));
    }
}

TEST(AutomaticRepair, WithoutAnActiveCompanyItReportsItsCodeAndTheOpeningFails)
{
    kvtest::ProgramFolderFixture program;
    db::Table& aktif = program.data().aktif();
    aktif.edit();
    // Emptying the code in the aktif record is what leaves the program without an active company.
    aktif.fieldByName(QStringLiteral("KODU")).clear();
    aktif.post();
    kvtest::ScriptedMessagesScope boxes;
    // The silent flag drops the question but not this failure message. It is shown first; the
    // exception comes afterwards from opening the tables.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Hata"),
                          .text = QStringLiteral("Hata_Kodu:10; Otomatik Hata Düzeltme İşlemi Yapılamadı"),
                          .icon = ui::Icon::Warning});
    EXPECT_THROW(silentRepair(program), core::NoActiveCompanyError);
    EXPECT_FALSE(platform::appState().flag(maintenance::otomatik_duzeltme_sessiz));
    EXPECT_FALSE(platform::appState().flag(maintenance::otomatik_duzeltme_tablolari_kapatma));
}

TEST(AutomaticRepair, AMissingCompanyFolderAbortsWithItsMessage)
{
    kvtest::ProgramFolderFixture program;
    // The tables are closed first because a platform such as Windows refuses to delete files that
    // are still open.
    core::tum_tablolari_kapat(program.data(), program.data2());
    ASSERT_TRUE(QDir(program.companyFolder()).removeRecursively());
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("İletişim Kurun!"),
                          .text = QDir::toNativeSeparators(program.companyFolder())
                              + QStringLiteral(" klasörü bulunamadı.\rLütfen VORKANTIS ile bağlantıya geçiniz.")});
    EXPECT_THROW(silentRepair(program), db::Abort);
    // A successful run turns this flag on; an aborted one must leave it off.
    EXPECT_FALSE(platform::appState().flag(maintenance::tampon_tablolar_yenilendi));
    EXPECT_FALSE(platform::appState().flag(maintenance::otomatik_duzeltme_sessiz));
}

// Movements stored without their balances (as after a crash of an older release) and balances
// changed by hand: the repair recomputes what disagrees, says which, and finds nothing the next time.
TEST(AutomaticRepair, RecomputesTheBalancesThatDisagreeWithTheirMovementsAndReportsThem)
{
    kvtest::ProgramFolderFixture program;
    const db::Database company = program.companyDatabase();
    // The first two statements together give i_ayar its currency symbols whether or not it already
    // holds a row. Stock 1 then has movements of 10 in and 3 out at Ana, stored as 99 and 3, and 5
    // in at Şube with no balance row. Stock 2 has a correct balance row of 4 but a card that says
    // 0. The account has 100 and 40 in movements but 0 and 40 stored. TUTAR_TUR runs opposite
    // ways: 0 is incoming for stock, while 1 is the debit side for accounts.
    for (const char* sql :
         {"UPDATE i_ayar SET KPBSIMGE = 'TL', ALPHA5 = 'TL'",
          "INSERT INTO i_ayar (KPBSIMGE, ALPHA5) SELECT 'TL', 'TL' WHERE NOT EXISTS (SELECT 1 FROM i_ayar)",
          "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, HRKT_GIREN, HRKT_CIKAN, KALAN_MIKTAR) "
          "VALUES (1, 'S-1', 'Vida', 10, 3, 7), (2, 'P-1', 'Pul', 0, 0, 0)",
          "INSERT INTO s_hrkt (STOKNO, DEPONO, TUTAR_TUR, MIKTAR, ISL_TUR) VALUES (1, 'Ana', 0, 10, 'Nakit'), "
          "(1, 'Ana', 1, 3, 'Nakit'), (1, 'Şube', 0, 5, 'Nakit'), (2, 'Ana', 0, 4, 'Nakit')",
          "INSERT INTO sh_bky (STOKNO, DEPONO, TOPGIREN, TOPCIKAN, KALAN_MIKTAR) VALUES (1, 'Ana', 99, 3, 96), "
          "(2, 'Ana', 4, 0, 4)",
          "INSERT INTO cari (AUTO_CARINO, CARIKODU, TICARIUNVANI) VALUES (1, 'C1', 'Alıcı A.Ş.')",
          "INSERT INTO c_hrkt (CARINO, H_PARABIRIMI, TUTAR_TUR, H_TUTAR, ISL_TUR) VALUES (1, 'TL', 1, 100, 'Nakit'), "
          "(1, 'TL', 0, 40, 'Nakit')",
          "INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK) VALUES (1, 'TL', 0, 40)"}) {
        // The statements contain Turkish letters, so they are decoded as UTF-8; reading them as
        // Latin-1 would store different names from those the report is compared with.
        db::Query q(company, QString::fromUtf8(sql));
        q.exec();
    }
    auto value = [&](const char* sql) {
        db::Query q(company, QString::fromUtf8(sql));
        q.open();
        return q.field(0).asFloat();
    };

    {
        kvtest::ScriptedMessagesScope boxes;
        // The report appears even in a silent run. Its counts 2, 1 and 1 add up to the four
        // entries in recomputedBalances. The card of S-1 changes too, from 7 to 12, yet it gets no
        // line of its own.
        boxes->expectMessage(
            ui::Answer::Ok,
            {.title = QStringLiteral("Bilgi"),
             .text = QStringLiteral("Hareketleriyle Uyuşmayan Bakiyeler Bulundu ve Hareketlerden Yeniden "
                                    "Hesaplandı.\r\rStok Alt Kırım Bakiyesi: 2\rStok Kartı Toplamı: 1\r"
                                    "Cari Bakiyesi: 1\r\rStok S-1 Vida (Ana)\rStok S-1 Vida (Şube)\r"
                                    "Stok P-1 Pul\rCari C1 Alıcı A.Ş. (TL)")});
        const maintenance::RepairResult result = silentRepair(program);
        EXPECT_EQ(result.outcome, RepairOutcome::Repaired);
        EXPECT_EQ(result.recomputedBalances.size(), 4);
    }
    EXPECT_EQ(value("SELECT TOPGIREN FROM sh_bky WHERE STOKNO = 1 AND DEPONO = 'Ana'"), 10);
    EXPECT_EQ(value("SELECT KALAN_MIKTAR FROM sh_bky WHERE STOKNO = 1 AND DEPONO = 'Ana'"), 7);
    EXPECT_EQ(value("SELECT TOPGIREN FROM sh_bky WHERE STOKNO = 1 AND DEPONO = 'Şube'"), 5);
    // Two rows mean that Şube was inserted once and Ana corrected in place rather than added a
    // second time.
    EXPECT_EQ(value("SELECT COUNT(*) FROM sh_bky WHERE STOKNO = 1"), 2);
    // The card sums both places: 10 + 5 in, less 3 out, gives 12.
    EXPECT_EQ(value("SELECT KALAN_MIKTAR FROM stok WHERE AUTO_STOKNO = 1"), 12);
    EXPECT_EQ(value("SELECT HRKT_GIREN FROM stok WHERE AUTO_STOKNO = 2"), 4);
    EXPECT_EQ(value("SELECT HAREKET_BORC FROM bakiye WHERE CARINO = 1"), 100);
    EXPECT_EQ(value("SELECT HAREKET_ALACAK FROM bakiye WHERE CARINO = 1"), 40);

    kvtest::ScriptedMessagesScope quiet; // nothing disagrees any more: no report
    EXPECT_TRUE(silentRepair(program).recomputedBalances.isEmpty());
}

/*
 * Runs single upgrade steps, and the column widening on its own, on tables with old data and
 * checks the values that come out. The tests build their tables through OldFolders, add or change
 * rows with direct SQL, run the step and read the result back as text. Set-up, upgrade and checks
 * address the same temporary company folder, so the order within a test matters: tables first,
 * then rows, then the step, then the comparison. The expected lists are compared by position, so
 * the reading statements sort rows in the order they were inserted.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "core/catalogue/catalogue.h"
#include "db/query.h"
#include "maintenance/upgrade/schema_change.h"
#include "maintenance/upgrade/upgrade_step.h"
#include "upgrade_fixture.h"

using maintenance::UpgradeStep;
using upgradetest::OldFolders;
using upgradetest::Target;

namespace {

// Values are bound to the "?" marks in list order, so a word with a quote in it needs no escaping.
// A table name cannot be bound and has to be put into the statement text by the caller.
void exec(db::Database& database, const QString& sql, const QVariantList& values = {})
{
    db::Query query(database, sql);
    for (const QVariant& v : values)
        query.addBindValue(v);
    query.exec();
}

// Rows of a two-column select, as "a|b" texts (a blank as "-").
QStringList rows(db::Database& database, const QString& sql)
{
    db::Query query(database, sql);
    query.open();
    QStringList out;
    // Rows come out in the order the statement gives, so a caller that expects more than one row
    // needs an ORDER BY that fixes it.
    for (query.first(); !query.eof(); query.next()) {
        QStringList parts;
        // A null turns into "-" so that it differs from an empty text, which leaves nothing
        // between the bars: a word without a code reads "Başka|-", not "Başka|".
        for (int i = 0; i < query.fieldCount(); ++i)
            parts << (query.field(i).isNull() ? QStringLiteral("-") : query.field(i).asString());
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}

// Looks the column up by its exact name, upper and lower case included. It returns a copy, so the
// result outlives the column list it came from; nullopt means the table has no such column.
std::optional<db::ColumnDef> column(const db::Database& database, const QString& table, const QString& name)
{
    for (const db::ColumnDef& c : database.columns(table))
        if (c.name == name)
            return c;
    return std::nullopt;
}

// Widening by copy from every state an earlier run may have left: the column narrow, dropped with
// its values waiting in the temporary column, made again but not yet filled back.
TEST(Widening, KeepsEveryValueFromAnyStateAnEarlierRunLeft)
{
    // Which column holds the true values depends on the state: a filled HESAP wins over whatever
    // HESAP_TMP holds, while a HESAP that is gone or still blank has to be filled from HESAP_TMP.
    // The text 'eski' marks a temporary copy that must not be used.
    struct Case {
        const char* name;
        const char* setUp;    // SQL run on the old table (HESAP 10 wide, holding "Tamamlandı")
        const char* expected; // HESAP afterwards
    };
    // The set-ups that drop HESAP drop its index first, as the column cannot go while an index
    // names it. In the last case the first text is lost with the column, so "Açık" can come only
    // from the refilled HESAP and 'eski' only from the temporary column.
    const Case cases[] = {
        {"narrow column", "", "Tamamlandı"},
        {"stale temporary copy beside the narrow column",
         "ALTER TABLE fatura ADD COLUMN HESAP_TMP VARCHAR(15); UPDATE fatura SET HESAP_TMP = 'eski';", "Tamamlandı"},
        {"column dropped, values in the temporary column",
         "DROP INDEX fatura__i_hesap; ALTER TABLE fatura ADD COLUMN HESAP_TMP VARCHAR(15); "
         "UPDATE fatura SET HESAP_TMP = HESAP; ALTER TABLE fatura DROP COLUMN HESAP;",
         "Tamamlandı"},
        {"made again, not yet filled back",
         "DROP INDEX fatura__i_hesap; ALTER TABLE fatura ADD COLUMN HESAP_TMP VARCHAR(15); "
         "UPDATE fatura SET HESAP_TMP = HESAP; ALTER TABLE fatura DROP COLUMN HESAP; "
         "ALTER TABLE fatura ADD COLUMN HESAP VARCHAR(15);",
         "Tamamlandı"},
        {"made again and filled back, temporary column left",
         "DROP INDEX fatura__i_hesap; ALTER TABLE fatura ADD COLUMN HESAP_TMP VARCHAR(15); "
         "UPDATE fatura SET HESAP_TMP = 'eski'; ALTER TABLE fatura DROP COLUMN HESAP; "
         "ALTER TABLE fatura ADD COLUMN HESAP VARCHAR(15); UPDATE fatura SET HESAP = 'Açık';",
         "Açık"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set of folders for each case keeps the leftovers of one set-up out of the next.
        OldFolders folders;
        // Only the width of HESAP differs from the current table. "Tamamlandı" is 10 characters
        // long and so fills the old width exactly.
        upgradetest::OldTable old{
            Target::Company, QStringLiteral("fatura"), {}, {}, {{QStringLiteral("HESAP"), 10}}, {}};
        folders.create(old);
        db::Database& company = folders.database(Target::Company);
        if (*c.setUp)
            company.execute(QString::fromUtf8(c.setUp));

        maintenance::upgrade::widenColumn(company, QStringLiteral("fatura"), QStringLiteral("HESAP"), 15);

        const auto hesap = column(company, QStringLiteral("fatura"), QStringLiteral("HESAP"));
        // This has to stop the test on failure, because the next checks dereference the column.
        ASSERT_TRUE(hesap.has_value());
        EXPECT_EQ(hesap->type, db::FieldType::Alpha);
        EXPECT_EQ(hesap->size, 15);
        EXPECT_FALSE(column(company, QStringLiteral("fatura"), QStringLiteral("HESAP_TMP")).has_value());
        // The marker in FAT_NO shows that the row itself stayed and that the widening left its
        // other values alone. For the first case the row reads "Tamamlandı|ESKİ KAYIT".
        EXPECT_EQ(rows(company, QStringLiteral("SELECT HESAP, FAT_NO FROM fatura")),
                  QStringList{QString::fromUtf8(c.expected) + QLatin1Char('|') + OldFolders::marker()});
        // The widened column stands at the end of the table, as the copy leaves it.
        EXPECT_EQ(company.columns(QStringLiteral("fatura")).back().name, QStringLiteral("HESAP"));
        const auto indexes = company.indexes(QStringLiteral("fatura"));
        // The index list gives the name without its table: the set-up drops "fatura__i_hesap", and
        // the same index is listed here as "i_hesap".
        const bool hasStateIndex = std::any_of(indexes.begin(), indexes.end(), [](const db::IndexDef& i) {
            return i.name == QLatin1String("i_hesap") && i.fields == QStringList{QStringLiteral("HESAP")};
        });
        // An index dropped by hand in the set-up is made again by the index step, not here.
        if (QString::fromUtf8(c.setUp).contains(QLatin1String("DROP INDEX"))) {
            EXPECT_FALSE(hasStateIndex);
        } else {
            // The column moves to the end because it is made anew, so an index that was there
            // beforehand must have been made again by the widening too.
            EXPECT_TRUE(hasStateIndex);
        }
    }
}

// hesap_alanini_guncelle: rows holding a default word take the configured word of its code and the
// code; "Spariş" counts as the order word; a word the settings lack leaves the row's word; other
// words are left alone. A configured word is a value, never SQL.
TEST(StateWords, RowsTakeTheConfiguredWordAndItsCode)
{
    OldFolders folders;
    // The buffers f_tmp and u_tmp are made along with the header tables because the step's plan
    // names all four, though only the header tables are checked below.
    for (const char* t : {"fatura", "f_tmp", "uretim", "u_tmp"})
        folders.create({Target::Company,
                        QString::fromLatin1(t),
                        {QStringLiteral("HESAP_PRM")},
                        {},
                        {{QStringLiteral("HESAP"), 10}},
                        {}});
    db::Database& company = folders.database(Target::Company);
    const QStringList stored{"Açık",   "Kapalı", "Teklif", "Spariş",     "Sipariş",
                             "Taksit", "İptal",  "İade",   "Tamamlandı", "Başka"};
    for (const char* t : {"fatura", "uretim"}) {
        // The row that create writes holds "Tamamlandı" and would stand as an extra row ahead of
        // the list.
        exec(company, QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        for (const QString& word : stored)
            exec(company, QStringLiteral("INSERT INTO %1 (HESAP) VALUES (?)").arg(QString::fromLatin1(t)), {word});
    }

    // Code 1, 3 and 4 get new words and code 7 loses its word, while 2, 5, 6 and 66 keep the
    // default. So "Spariş" and "Sipariş" both end as "Siparişte" with code 4, and "İade" keeps its
    // word but still gets code 7.
    core::StateWords words = core::defaultStateWords();
    words.byKey[1] = QStringLiteral("Açık Fatura");
    // The quote would end a text literal if the word were pasted into a statement. It has to
    // arrive in the row unchanged.
    words.byKey[3] = QStringLiteral("Teklif'); DROP TABLE stok; --");
    words.byKey[4] = QStringLiteral("Siparişte");
    words.byKey.remove(7);
    maintenance::UpgradeOptions options;
    options.bufferTablesRenewed = false;
    options.stateWords = words;
    options.tableHooks = maintenance::UpgradeTableHooks{};
    maintenance::runUpgradeStep(UpgradeStep::HesapAlaniniGuncelle, folders.folders(), options);

    const QStringList expected{"Açık Fatura|1", "Kapalı|2",    "Teklif'); DROP TABLE stok; --|3",
                               "Siparişte|4",   "Siparişte|4", "Taksit|5",
                               "İptal|6",       "İade|7",      "Tamamlandı|66",
                               "Başka|-"};
    for (const char* t : {"fatura", "uretim"}) {
        SCOPED_TRACE(t);
        // The key numbers rise with the inserts, so sorting by them lines the rows up with the
        // stored and expected lists.
        const QString key = QString::fromLatin1(t) == QLatin1String("fatura") ? QStringLiteral("AUTO_FATNO")
                                                                              : QStringLiteral("AUTO_URNO");
        EXPECT_EQ(rows(company,
                       QStringLiteral("SELECT HESAP, HESAP_PRM FROM %1 ORDER BY %2").arg(QString::fromLatin1(t), key)),
                  expected);
    }
}

// hesap_prm_alanlarini_ekle: each line takes its document's state code; lines of a document
// without a code, and lines of no document, keep theirs.
TEST(StateWords, LinesTakeTheirDocumentsStateCode)
{
    OldFolders folders;
    for (const char* t : {"fatura", "uretim", "f_hrkt", "u_hrkt", "fh_tmp", "uh_tmp"})
        folders.createCurrent(Target::Company, QString::fromLatin1(t));
    db::Database& company = folders.database(Target::Company);
    struct Doc {
        const char* header;
        const char* key;
        const char* lines;
        const char* link;
    };
    for (const Doc& d :
         {Doc{"fatura", "AUTO_FATNO", "f_hrkt", "FATNO"}, Doc{"uretim", "AUTO_URNO", "u_hrkt", "URNO"}}) {
        const QString h = QString::fromLatin1(d.header), l = QString::fromLatin1(d.lines);
        // Document 1 has a code, document 2 has none and document 3 has a two-digit one.
        exec(company,
             QStringLiteral("INSERT INTO %1 (%2, HESAP_PRM) VALUES (1, '1'), (2, NULL), (3, '66')")
                 .arg(h, QString::fromLatin1(d.key)));
        // Document 1 has a blank line and one with another code, and number 9 belongs to no
        // document, so a line without a match is covered as well.
        exec(company,
             QStringLiteral("INSERT INTO %1 (%2, HESAP_PRM) VALUES (1, NULL), (1, '4'), (2, '3'), (3, NULL), "
                            "(9, '7')")
                 .arg(l, QString::fromLatin1(d.link)));
    }
    maintenance::UpgradeOptions options;
    options.bufferTablesRenewed = false;
    options.tableHooks = maintenance::UpgradeTableHooks{};
    maintenance::runUpgradeStep(UpgradeStep::HesapPrmAlanlariniEkle, folders.folders(), options);

    // The '4' on the second line of document 1 gives way to 1, and the blank line of document 3
    // becomes 66. The line of document 2 keeps 3, because a document without a code must not blank
    // its lines.
    const QStringList expected{"1|1", "1|1", "2|3", "3|66", "9|7"};
    EXPECT_EQ(rows(company, QStringLiteral("SELECT CAST(FATNO AS INTEGER), HESAP_PRM FROM f_hrkt ORDER BY AUTO_FHNO")),
              expected);
    // The row number follows the order of the inserts, so the same expected list serves both line
    // tables.
    EXPECT_EQ(rows(company, QStringLiteral("SELECT CAST(URNO AS INTEGER), HESAP_PRM FROM u_hrkt ORDER BY rowid")),
              expected);
}

// Dropped columns: only those the current tables no longer have. The transfer views still read
// MEMO1 of the stock and account movements, so those stay.
TEST(DroppedColumns, OnlyColumnsTheCurrentTablesNoLongerHave)
{
    OldFolders folders;
    for (const auto& old : upgradetest::oldTablesFor(UpgradeStep::EIslemCalIsyeri1_309))
        folders.create(old);
    db::Database& company = folders.database(Target::Company);
    // MEMO1 is still a current column of s_hrkt, so create does not fill it as it fills the
    // obsolete ones. This text shows at the end that the values stay along with the column.
    exec(company, QStringLiteral("UPDATE s_hrkt SET MEMO1 = 'hareket notu'"));
    maintenance::UpgradeOptions options;
    options.bufferTablesRenewed = false;
    options.tableHooks = maintenance::UpgradeTableHooks{};
    maintenance::runUpgradeStep(UpgradeStep::EIslemCalIsyeri1_309, folders.folders(), options);

    struct Case {
        const char* table;
        const char* column;
        bool stays;
    };
    // The same name can go from one table and stay in another: MEMO1 leaves f_hrkt but stays in
    // s_hrkt, and fatura loses MEMO2 while it keeps MEMO1.
    for (const Case& c : {Case{"fatura", "MEMO2", false}, Case{"f_tmp", "MEMO2", false}, Case{"f_hrkt", "MEMO1", false},
                          Case{"fh_tmp", "MEMO1", false}, Case{"s_hrkt", "MEMO1", true}, Case{"c_hrkt", "MEMO1", true},
                          Case{"fatura", "MEMO1", true}})
        EXPECT_EQ(column(company, QString::fromLatin1(c.table), QString::fromLatin1(c.column)).has_value(), c.stays)
            << c.table << "." << c.column;
    EXPECT_EQ(rows(company, QStringLiteral("SELECT MEMO1 FROM s_hrkt")), QStringList{"hareket notu"});
}

} // namespace

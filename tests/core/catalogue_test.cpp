/*
 * Holds the catalogue's tables, datasets, extra fields, column metadata and queries to their rules
 * by walking the lists it hands out, and pins chosen entries to literal values. Entries refer to
 * each other by name, so the tests follow these names: a dataset to its table, a detail to the
 * data source of its master, an extra field to its dataset. Some tests go further and run the
 * generated CREATE statements in SQLite databases in memory, where the collations must be
 * registered before the statements name them. One test opens and writes the tables of a freshly
 * made program folder instead.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "core/catalogue/catalogue.h"
#include "../support/program_folder_fixture.h"
#include "core/catalogue/datasets.h"
#include "db/table.h"
#include "db/schema_sql.h"
#include "db/turkish.h"

// Readable values in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using core::catalogue::allTables;
using core::catalogue::findColumn;
using core::catalogue::findTable;
using db::FieldType;

namespace {

QString describe(const db::TableDef& t)
{
    return t.fileName;
}

// The store's collations on a plain connection, which the statements of db's schema SQL name.
bool registerCollations(const QSqlDatabase& sqlite)
{
    // The variant holds a sqlite3 pointer, so its data is the address of that pointer and takes
    // one dereference to reach the handle. Callers open the connection first, because the handle
    // comes into being only then. An invalid variant ends the expression before the cast and gives
    // false.
    const QVariant handle = sqlite.driver()->handle();
    return handle.isValid() && db::turkish::registerOnHandle(*static_cast<sqlite3* const*>(handle.constData()));
}

} // namespace

// A fresh program folder (the template made from the catalogue, the data root and a company made
// from it, every table opened by the data modules' walk) has every table the program's views stand
// on, and every table of the catalogue there opens and keeps a row written into it.
TEST(Catalogue, AFreshCompanyHasEveryTableAndEachOpensAndKeepsARow)
{
    kvtest::ProgramFolderFixture program;
    const db::Database company = program.companyDatabase();
    const db::Database root = program.rootDatabase();
    // Looks in the company first and then in the data root, and gives null when neither has the
    // table. The pointer refers to the two local databases above, so it is good only as long as
    // they live.
    const auto folderOf = [&](const QString& table) -> const db::Database* {
        if (company.hasTable(table))
            return &company;
        return root.hasTable(table) ? &root : nullptr;
    };

    // Several datasets may stand on one table, so this walk starts from the datasets and asks for
    // the table behind each. The lookup has to succeed before the folder is searched, since the
    // search needs the name from the table definition.
    for (const core::catalogue::DatasetDef& d : core::catalogue::allDatasets()) {
        const db::TableDef* table = findTable(d.tableFile);
        ASSERT_NE(table, nullptr) << qPrintable(d.name) << " stands on " << qPrintable(d.tableFile);
        EXPECT_NE(folderOf(table->name()), nullptr) << qPrintable(d.name);
    }

    for (const db::TableDef& t : allTables()) {
        // Adds the table's name to each failure of this round, as the checks below do not print it
        // themselves.
        SCOPED_TRACE(t.name().toStdString());
        const db::Database* folder = folderOf(t.name());
        ASSERT_NE(folder, nullptr);
        db::Table view(*folder, t.name());
        view.open();
        EXPECT_EQ(view.fieldCount(), static_cast<int>(t.columns.size()));
        // The count is taken before the append because a fresh table may already hold rows: one
        // that starts with 3 has to show 4 after the reopening.
        const int before = view.recordCount();
        // No field is set between append and post, so the table has to accept a row for which the
        // caller gave no value at all.
        view.append();
        view.post();
        // The view is closed and opened again before counting, so the new row has to be found by a
        // new opening and not merely remain in the view that posted it.
        view.close();
        view.open();
        EXPECT_EQ(view.recordCount(), before + 1);
        view.close();
    }
}

TEST(Catalogue, FindsTablesWithoutRegardToCaseOrExtension)
{
    const db::TableDef* byName = findTable(QStringLiteral("isyeri"));
    ASSERT_NE(byName, nullptr);
    // Equal pointers mean that these spellings lead to the same catalogue entry. The later lines
    // set the limits: a name with one more character and an empty name both give null, not the
    // nearest match.
    EXPECT_EQ(findTable(QStringLiteral("ISYERI.db")), byName);
    EXPECT_EQ(findTable(QStringLiteral("Isyeri.DB")), byName);
    EXPECT_EQ(findTable(QStringLiteral("isyeri_")), nullptr);
    EXPECT_EQ(findTable(QString()), nullptr);
}

TEST(Catalogue, NamesAreUniqueAndWellFormed)
{
    // Names go into the sets with their case folded, because lookups ignore case: of two tables
    // that differ only in case, one could not be reached by its name.
    QSet<QString> tables;
    for (const db::TableDef& t : allTables()) {
        EXPECT_FALSE(tables.contains(t.name().toLower())) << qPrintable(describe(t));
        tables.insert(t.name().toLower());
        EXPECT_FALSE(t.columns.empty()) << qPrintable(describe(t));
        // The column and index sets start empty for each table. A name may therefore come back in
        // another table, as AUTO_FATNO does in fatura and f_tmp, but not twice in the same one.
        QSet<QString> columns;
        for (const db::ColumnDef& c : t.columns) {
            const QString key = c.name.toUpper();
            EXPECT_FALSE(columns.contains(key)) << qPrintable(describe(t)) << " repeats " << qPrintable(c.name);
            columns.insert(key);
            // A name begins with a letter and goes on with letters, digits, underscores or
            // slashes; the slash is needed for FOTO/LOGO_TRANSPARENT. The expression is static, so
            // it is built once and serves all columns.
            static const QRegularExpression fieldName(QStringLiteral("^[A-Za-z][A-Za-z0-9_/]*$"));
            EXPECT_TRUE(fieldName.match(c.name).hasMatch()) << qPrintable(c.name);
            // Only text columns carry a size, from 1 to 255. A column of another type has to say
            // 0, so a size left behind after a change of type is noticed.
            if (c.type == FieldType::Alpha) {
                EXPECT_TRUE(c.size > 0 && c.size <= 255) << qPrintable(c.name);
            } else {
                EXPECT_EQ(c.size, 0) << qPrintable(c.name);
            }
        }
        QSet<QString> indexes;
        for (const db::IndexDef& i : t.indexes) {
            EXPECT_FALSE(indexes.contains(i.name.toLower())) << qPrintable(i.name);
            indexes.insert(i.name.toLower());
            EXPECT_FALSE(i.fields.isEmpty()) << qPrintable(i.name);
            // Index fields are plain names, so a renamed column would leave its indexes pointing
            // at nothing until the CREATE statement fails in SQLite.
            for (const QString& f : i.fields)
                EXPECT_NE(findColumn(t, f), nullptr)
                    << qPrintable(describe(t)) << " index " << qPrintable(i.name) << " names " << qPrintable(f);
        }
    }
}

TEST(Catalogue, KeysNameColumnsAndEveryAutoIncrementIsTheKey)
{
    for (const db::TableDef& t : allTables()) {
        for (const QString& k : t.primaryKey)
            EXPECT_NE(findColumn(t, k), nullptr) << qPrintable(describe(t)) << qPrintable(k);
        // Counts the auto-increment columns of one table; 0 and 1 are both accepted.
        int autos = 0;
        for (const db::ColumnDef& c : t.columns) {
            if (c.type != FieldType::AutoInc)
                continue;
            ++autos;
            // Comparing the whole key with a list of one name demands that the column is in the
            // key and stands there alone. SQLite allows AUTOINCREMENT only on a single INTEGER
            // PRIMARY KEY column, so a longer key could not be created that way.
            EXPECT_EQ(t.primaryKey, QStringList{c.name}) << qPrintable(describe(t));
        }
        EXPECT_LE(autos, 1) << qPrintable(describe(t));
    }
}

TEST(Catalogue, EveryTableIsCreatedInSqlite)
{
    // Qt keeps connections by name for the whole process, so a random name keeps this one apart
    // from those of other tests.
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        sqlite.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(sqlite.open());
        // This has to come before the first CREATE statement, since SQLite refuses to create an
        // index that names a collation the connection does not know.
        ASSERT_TRUE(registerCollations(sqlite));
        QSqlQuery query(sqlite);
        for (const db::TableDef& t : allTables()) {
            for (const QString& statement : db::createTableStatements(t)) {
                EXPECT_TRUE(query.exec(statement)) << qPrintable(statement) << "\n"
                                                   << qPrintable(query.lastError().text());
            }
            // The table takes a row with every column blank.
            EXPECT_TRUE(query.exec(QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(t.name())))
                << qPrintable(t.name()) << qPrintable(query.lastError().text());
            // The record of the SELECT lists the columns SQLite really made, so a column dropped
            // while the statement was put together shows up as a difference from the catalogue's
            // count.
            ASSERT_TRUE(query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(t.name())));
            EXPECT_EQ(query.record().count(), static_cast<int>(t.columns.size()));
        }
    }
    // The inner block has ended, so the database handle and the query are gone. Qt warns when a
    // connection is removed while such objects still use it, and the query would no longer work.
    QSqlDatabase::removeDatabase(connection);
}

TEST(Catalogue, ColumnMetadataBelongsToColumnsOfTheRightKind)
{
    QSet<QString> seen;
    for (const core::catalogue::ColumnMeta& m : core::catalogue::allColumnMeta()) {
        // The key is table and column joined by a dot and is compared in capitals, so a second
        // entry for the same column is caught even when it is spelled in another case.
        const QString where = m.table + QLatin1Char('.') + m.column;
        EXPECT_FALSE(seen.contains(where.toUpper())) << qPrintable(where);
        seen.insert(where.toUpper());
        const db::TableDef* t = findTable(m.table);
        ASSERT_NE(t, nullptr) << qPrintable(where);
        const db::ColumnDef* c = findColumn(*t, m.column);
        ASSERT_NE(c, nullptr) << qPrintable(where);
        // A tag of 0 passes on any type of column. Another tag has to be one of the five values
        // and to sit on a number or money column, as 10 does on KPB_ALIS of stok.
        if (m.tag != 0) {
            EXPECT_TRUE(m.tag == 10 || m.tag == 20 || m.tag == 30 || m.tag == 40 || m.tag == 110) << qPrintable(where);
            EXPECT_TRUE(c->type == FieldType::Number || c->type == FieldType::Money) << qPrintable(where);
        }
        // The display values are two texts parted by one semicolon, such as Var;Yok, one for each
        // state of a Logical column. Counting exactly one semicolon rejects both a single text and
        // a list of three.
        if (!m.displayValues.isEmpty()) {
            EXPECT_EQ(c->type, FieldType::Logical) << qPrintable(where);
            EXPECT_EQ(m.displayValues.count(QLatin1Char(';')), 1) << qPrintable(where);
        }
        if (!m.editMask.isEmpty()) {
            EXPECT_EQ(c->type, FieldType::Time) << qPrintable(where);
        }
        // The table is asked for in capitals and the column in small letters, and the answer has
        // to be this very entry. That proves the lookup ignores case and that no other entry
        // answers in its place.
        EXPECT_EQ(core::catalogue::findColumnMeta(m.table.toUpper(), m.column.toLower()), &m);
    }
    // The table name may carry its extension here too, as in findTable.
    const auto* saat = core::catalogue::findColumnMeta(QStringLiteral("s_hrkt.DB"), QStringLiteral("ISL_SAAT"));
    ASSERT_NE(saat, nullptr);
    EXPECT_EQ(saat->editMask, core::catalogue::timeEditMask);
}

// ---- Datasets, data sources, extra fields and queries -----------------------------------------

namespace {

using core::catalogue::DatasetDef;
using core::catalogue::Module;

// Gives the dataset whose data source has this name, ignoring case, or null. An empty name would
// match u_tmp, which has no data source, so the test of the master links passes over datasets
// without a master before it asks.
const DatasetDef* datasetBySource(const QString& source)
{
    for (const DatasetDef& d : core::catalogue::allDatasets()) {
        if (d.dataSource.compare(source, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

// Searches the indexes of one table only, because the same index name occurs in several: i_stokno
// belongs to both s_hrkt and sh_bky. Case is ignored, and null means that the table has no such
// index.
const db::IndexDef* findIndex(const db::TableDef& t, const QString& name)
{
    for (const db::IndexDef& i : t.indexes) {
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    }
    return nullptr;
}

// The dataset's name has to match exactly while the field's name ignores case. An extra field
// belongs to one dataset, so one declared for another view of the same table does not count.
bool hasExtraField(const QString& dataset, const QString& field)
{
    for (const auto& f : core::catalogue::allExtraFields()) {
        if (f.dataset == dataset && f.name.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An in-memory database holding every table of the catalogue.
class CatalogueDatabase {
public:
    // Opens the connection, registers the collations and then creates the tables. Each step is
    // joined to m_ok with a logical and, so after the first failure no further statement runs and
    // the flag stays false. The constructor reports nothing itself: a test has to look at ok()
    // before it uses the tables.
    CatalogueDatabase() : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        sqlite.setDatabaseName(QStringLiteral(":memory:"));
        m_ok = sqlite.open() && registerCollations(sqlite);
        QSqlQuery query(sqlite);
        for (const db::TableDef& t : allTables()) {
            for (const QString& statement : db::createTableStatements(t))
                m_ok = m_ok && query.exec(statement);
        }
    }
    // Queries and handles on this connection have to be gone by now. A test gets this by declaring
    // the CatalogueDatabase before them, as locals are destroyed in the reverse of their order.
    ~CatalogueDatabase() { QSqlDatabase::removeDatabase(m_name); }
    bool ok() const { return m_ok; }
    // Looks the connection up by name, so each call gives a handle on the same database in memory,
    // with the rows that earlier queries put there. The tables last only as long as that
    // connection does.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

private:
    QString m_name;
    bool m_ok = false;
};

} // namespace

TEST(Datasets, StandOnTablesAndIndexesOfTheCatalogue)
{
    QSet<QString> names;
    // Gathers the tables that at least one dataset stands on. The last loop of the test uses it
    // for the opposite direction, where every table must have a dataset.
    QSet<QString> tablesWithViews;
    for (const DatasetDef& d : core::catalogue::allDatasets()) {
        EXPECT_FALSE(names.contains(d.name.toLower())) << qPrintable(d.name);
        names.insert(d.name.toLower());
        const db::TableDef* t = findTable(d.tableFile);
        ASSERT_NE(t, nullptr) << qPrintable(d.name);
        tablesWithViews.insert(t->name().toLower());
        // An empty index name is allowed and means there is nothing to look up. A name that is
        // given has to belong to the dataset's own table.
        if (!d.indexName.isEmpty()) {
            EXPECT_NE(findIndex(*t, d.indexName), nullptr) << qPrintable(d.name);
        }
        EXPECT_TRUE(d.tag == 0 || d.tag == 10 || d.tag == 2596 || d.tag == 102596) << qPrintable(d.name);
        const QStringList groups = {QStringLiteral("ÜRETİM"), QStringLiteral("TAKSİT"), QStringLiteral("BC_YAZDIR")};
        if (!d.groupWord.isEmpty()) {
            EXPECT_TRUE(groups.contains(d.groupWord)) << qPrintable(d.name);
        }
        // A dataset may list no fields at all, and then the loop below has nothing to check.
        // Listed fields have to differ by more than case.
        QSet<QString> fields;
        for (const auto& f : d.fields) {
            EXPECT_FALSE(fields.contains(f.name.toUpper())) << qPrintable(d.name + f.name);
            fields.insert(f.name.toUpper());
            // A listed field is either a column of the table or an extra field declared for this
            // dataset by name. The column is tried first, and the extra fields are searched only
            // when there is none.
            EXPECT_TRUE(findColumn(*t, f.name) || hasExtraField(d.name, f.name))
                << qPrintable(d.name) << " carries " << qPrintable(f.name);
        }
    }
    for (const db::TableDef& t : allTables())
        EXPECT_TRUE(tablesWithViews.contains(t.name().toLower())) << qPrintable(t.fileName);
}

TEST(Datasets, MasterLinksJoinExistingFieldsThroughTheDetailIndex)
{
    // Counts the datasets that have a master, for the lower bound after the loop.
    int links = 0;
    for (const DatasetDef& d : core::catalogue::allDatasets()) {
        if (d.masterSource.isEmpty())
            continue;
        ++links;
        // The master is named by its data source and not by its dataset name, so the search goes
        // through the sources.
        const DatasetDef* master = datasetBySource(d.masterSource);
        ASSERT_NE(master, nullptr) << qPrintable(d.name);
        const db::TableDef* masterTable = findTable(master->tableFile);
        const db::TableDef* detailTable = findTable(d.tableFile);
        ASSERT_TRUE(masterTable && detailTable);
        // Master and detail fields pair up by position, so the lists have to be equally long. The
        // next check rules out two empty lists, which would be equal in length but link nothing.
        ASSERT_EQ(d.masterFields.size(), d.detailFields.size()) << qPrintable(d.name);
        ASSERT_FALSE(d.masterFields.isEmpty()) << qPrintable(d.name);
        for (const QString& f : d.masterFields)
            EXPECT_NE(findColumn(*masterTable, f), nullptr) << qPrintable(d.name + f);
        for (const QString& f : d.detailFields)
            EXPECT_NE(findColumn(*detailTable, f), nullptr) << qPrintable(d.name + f);
        // A detail follows its master through an index that starts with the link fields.
        const db::IndexDef* index = findIndex(*detailTable, d.indexName);
        ASSERT_NE(index, nullptr) << qPrintable(d.name);
        // Asking with value() gives an empty text past the end, so an index shorter than the link
        // fails the comparison instead of being read out of range. The index may go on after the
        // link fields: one on TAKSITNO;TAKSIT_TARIHI serves a link by TAKSITNO alone.
        for (int i = 0; i < d.detailFields.size(); ++i)
            EXPECT_EQ(index->fields.value(i).toUpper(), d.detailFields[i].toUpper()) << qPrintable(d.name);
    }
    // If the master sources were lost from the catalogue, the loop would skip every dataset and
    // find nothing wrong; the lower bound makes that fail.
    EXPECT_GE(links, 20);
    // A link may cross from one module to the other: yetki is in Data2 while its master is in
    // Data, so the search for a master cannot be limited to the detail's own module.
    const DatasetDef* yetki = core::catalogue::findDataset(QStringLiteral("yetki"));
    ASSERT_NE(yetki, nullptr);
    EXPECT_EQ(yetki->module, Module::Data2);
    EXPECT_EQ(datasetBySource(yetki->masterSource)->module, Module::Data);
}

TEST(Datasets, DataSourcesFollowTheNamingRuleAndItsExceptions)
{
    // By the rule a data source is the dataset's name with _S added, so stok has stok_S. These
    // three depart from it: taksit_2 has taksit2_S and not taksit_2_S, and u_tmp has no source at
    // all.
    const QHash<QString, QString> exceptions = {
        {QStringLiteral("fd_nesne"), QStringLiteral("fd_nesne_s")},
        {QStringLiteral("taksit_2"), QStringLiteral("taksit2_S")},
        {QStringLiteral("u_tmp"), QString()},
    };
    QSet<QString> sources;
    for (const DatasetDef& d : core::catalogue::allDatasets()) {
        const QString expected = exceptions.contains(d.name) ? exceptions.value(d.name) : d.name + QStringLiteral("_S");
        EXPECT_EQ(d.dataSource, expected) << qPrintable(d.name);
        // An empty source is left out of the set, so a dataset without one does not count as a
        // repeated name.
        if (!d.dataSource.isEmpty()) {
            EXPECT_FALSE(sources.contains(d.dataSource.toLower())) << qPrintable(d.dataSource);
            sources.insert(d.dataSource.toLower());
        }
        // The data source of sh_bky3 has to be off and those of all other datasets on; the
        // comparison of the two truth values checks both sides in one line.
        EXPECT_EQ(d.dataSourceEnabled, d.name != QStringLiteral("sh_bky3")) << qPrintable(d.name);
    }
    // The set still holds the sources of the datasets, so a query whose source took one of these
    // names would be caught here. Case is folded as it was when the set was filled.
    for (const auto& q : core::catalogue::allQueries()) {
        if (!q.dataSource.isEmpty()) {
            EXPECT_FALSE(sources.contains(q.dataSource.toLower())) << qPrintable(q.dataSource);
        }
    }
    EXPECT_EQ(core::catalogue::findQuery(QStringLiteral("genel_sorgu_Q"))->dataSource, QStringLiteral("genel_sorgu_S"));
    EXPECT_EQ(core::catalogue::findQuery(QStringLiteral("ceksenet_sorgu_Q"))->dataSource,
              QStringLiteral("ceksenet_sorgu_S"));
}

TEST(Datasets, ModulesFoldersAndGroupsAsTheCatalogueSays)
{
    // The names are collected in catalogue order and compared as a list, so moving one of the
    // Data2 datasets fails the test as well as adding or losing one.
    QStringList data2;
    int data = 0;
    for (const DatasetDef& d : core::catalogue::allDatasets()) {
        if (d.module == Module::Data2)
            data2 << d.name;
        else
            ++data;
    }
    EXPECT_EQ(data2,
              (QStringList{QStringLiteral("yetki"), QStringLiteral("yetki_log"), QStringLiteral("sg_hrkt"),
                           QStringLiteral("prg_ayar")}));
    // Data lists every dataset first, then Data2.
    EXPECT_EQ(core::catalogue::allDatasets().back().name, QStringLiteral("prg_ayar"));
    EXPECT_GT(data, 80);

    QStringList root;
    for (const db::TableDef& t : allTables()) {
        if (core::catalogue::folderOf(t) == core::catalogue::Folder::DataRoot)
            root << t.name();
    }
    // Sorting takes the catalogue's order out of the comparison, so only which tables lie in the
    // data root matters. A table added to the expected list has to go in at its sorted place.
    root.sort();
    EXPECT_EQ(root,
              (QStringList{QStringLiteral("aktif"), QStringLiteral("c_islem"), QStringLiteral("g_ayar"),
                           QStringLiteral("isyeri"), QStringLiteral("kllnc"), QStringLiteral("kontrol"),
                           QStringLiteral("s_lst")}));

    struct Case {
        const char* dataset;
        int tag;
        const char* group;
    };
    const Case cases[] = {
        {"kontrol", 102596, ""},
        {"yetki", 102596, ""},
        {"yetki_log", 102596, ""},
        {"isyeri", 10, ""},
        {"i_ayar", 0, ""},
        {"prg_ayar", 2596, ""},
        {"uretim", 0, "ÜRETİM"},
        {"u_tmp", 2596, "ÜRETİM"},
        {"u_hrkt3", 2596, "ÜRETİM"},
        {"taksit", 0, ""},
        {"taksit_2", 2596, "TAKSİT"},
        {"t_odeme2", 2596, "TAKSİT"},
        {"bar_bilgi_arama", 2596, "BC_YAZDIR"},
        {"ur_plan", 2596, ""},
        {"f_hrkt4", 2596, ""},
    };
    for (const Case& c : cases) {
        // The literals are read as UTF-8 because the group words hold Turkish letters such as Ü
        // and İ, which a Latin-1 reading would turn into other characters.
        const DatasetDef* d = core::catalogue::findDataset(QString::fromUtf8(c.dataset));
        ASSERT_NE(d, nullptr) << c.dataset;
        EXPECT_EQ(d->tag, c.tag) << c.dataset;
        EXPECT_EQ(d->groupWord, QString::fromUtf8(c.group)) << c.dataset;
    }
    // The group opener of the instalments tests taksit_2, of production u_tmp: both must be in
    // their groups; the row views of the instalments start filtered.
    for (const char* name :
         {"t_hrkt", "t_hrkt2", "t_hrkt3", "t_odeme", "t_odeme2", "ch_tmp", "cb_tmp", "cb_tmp2", "devir_ch_tmp"})
        EXPECT_TRUE(core::catalogue::findDataset(QString::fromUtf8(name))->filtered) << name;
    // The setting belongs to the dataset and is not shared by name or family: fatura2 filters with
    // regard to case while fatura does not.
    EXPECT_FALSE(core::catalogue::findDataset(QStringLiteral("fatura2"))->filterCaseInsensitive);
    EXPECT_TRUE(core::catalogue::findDataset(QStringLiteral("fatura"))->filterCaseInsensitive);

    // The two loops cover both answers, so a function that said the same for every table would
    // fail one of them.
    for (const char* name : {"f_tmp", "fh_tmp", "u_tmp", "uh_tmp", "sh_tmp", "rt_hrkt", "sg_hrkt", "cha_tmp"})
        EXPECT_TRUE(core::catalogue::isReplacedByRepair(*findTable(QString::fromUtf8(name)))) << name;
    for (const char* name : {"fatura", "stok", "t_hrkt", "barbilgi"})
        EXPECT_FALSE(core::catalogue::isReplacedByRepair(*findTable(QString::fromUtf8(name)))) << name;
}

TEST(Datasets, CalculatedAndLookupFieldsNameRealFields)
{
    for (const auto& f : core::catalogue::allExtraFields()) {
        const DatasetDef* d = core::catalogue::findDataset(f.dataset);
        ASSERT_NE(d, nullptr) << qPrintable(f.dataset);
        const db::TableDef* t = findTable(d->tableFile);
        // A calculated field has no column behind it, and a column of the same name in its table
        // would make the name mean two things. The lookup checks below do not apply to it, so the
        // loop goes on with the next field.
        if (f.kind == core::catalogue::ExtraFieldKind::Calculated) {
            EXPECT_EQ(findColumn(*t, f.name), nullptr) << qPrintable(f.dataset + f.name);
            continue;
        }
        // A lookup field takes its value from another dataset. Its key fields are columns of its
        // own table, the lookup keys and the result field are columns of the other one, and the
        // two key lists pair up by position, hence the equal sizes.
        const DatasetDef* into = core::catalogue::findDataset(f.lookupDataset);
        ASSERT_NE(into, nullptr) << qPrintable(f.name);
        const db::TableDef* intoTable = findTable(into->tableFile);
        ASSERT_EQ(f.keyFields.size(), f.lookupKeyFields.size());
        for (const QString& k : f.keyFields)
            EXPECT_NE(findColumn(*t, k), nullptr) << qPrintable(f.name + k);
        for (const QString& k : f.lookupKeyFields)
            EXPECT_NE(findColumn(*intoTable, k), nullptr) << qPrintable(f.name + k);
        EXPECT_NE(findColumn(*intoTable, f.resultField), nullptr) << qPrintable(f.name);
    }
    const auto& extras = core::catalogue::allExtraFields();
    // Searches the list directly, as the field is known by dataset and name together. The result
    // has to differ from end() before it is dereferenced.
    const auto kasa = std::find_if(extras.begin(), extras.end(), [](const auto& f) {
        return f.dataset == QStringLiteral("c_hrkt_2") && f.name == QStringLiteral("KASA_TUTAR_TUR");
    });
    ASSERT_NE(kasa, extras.end());
    EXPECT_EQ(kasa->type, FieldType::Logical);
    EXPECT_EQ(kasa->displayValues, QStringLiteral("Borç;Alacak"));
}

TEST(Datasets, TransferViewsCarryTheirFieldsInTransferOrder)
{
    struct Case {
        const char* view;
        int count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"cari", 72, "AUTO_CARINO", "E_EMAIL"},
        {"stok", 66, "LOGICAL1", "LOGICAL5"},
        {"fatura", 124, "AUTO_FATNO", "HESAP_PRM"},
        {"f_hrkt", 66, "AUTO_FHNO", "HESAP_PRM"},
        {"c_hrkt_wtransfer", 55, "AUTO_CHAREKETNO", "MEMO1"},
        {"s_hrkt_wtransfer", 63, "AUTO_STOKHAREKETNO", "MEMO1"},
    };
    for (const Case& c : cases) {
        const DatasetDef* d = core::catalogue::findDataset(QString::fromUtf8(c.view));
        ASSERT_NE(d, nullptr) << c.view;
        // The expected counts are all above zero, so once this check has passed, front() and
        // back() have an element to give. A field added or lost inside the list changes the count
        // even when both ends stay the same.
        ASSERT_EQ(static_cast<int>(d->fields.size()), c.count) << c.view;
        EXPECT_EQ(d->fields.front().name, QString::fromUtf8(c.first)) << c.view;
        EXPECT_EQ(d->fields.back().name, QString::fromUtf8(c.last)) << c.view;
    }
}

TEST(Queries, StoredStatementsRunOnTheCatalogueWithBoundValues)
{
    CatalogueDatabase database;
    ASSERT_TRUE(database.ok());
    QSqlQuery insert(database.db());
    ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO dvz_brm (SIMGESI, ADI, GUNLUKKURGIRISUYARISI) VALUES "
                                           "('USD', 'DOLAR', 1), ('EUR', 'EURO', 1), ('GBP', 'STERLİN', 0)")));
    // A rate row of the day without a currency must not hide every currency.
    ASSERT_TRUE(insert.exec(
        QStringLiteral("INSERT INTO dvz_dty (DVZ_BRMNO, TARIH) VALUES (1, '2025-03-01'), (NULL, '2025-03-01')")));
    // Rows with TUTAR_TUR 0 and 1 stand against each other here. A1 has only a 0 row, A2 has one
    // of each, and the last 1 row has no EVRAKNO, which must not affect the others.
    ASSERT_TRUE(
        insert.exec(QStringLiteral("INSERT INTO c_hrkt (CARINO, ISL_TUR, EVRAKNO, TUTAR_TUR, LOGICAL1, ISL_TRH) VALUES "
                                   "(1, 'Çek', 'A1', 0, NULL, '2025-01-10'), (1, 'Çek', 'A2', 0, 0, '2025-01-11'), "
                                   "(2, 'Çek', 'A2', 1, 0, '2025-02-01'), (2, 'Çek', NULL, 1, 0, '2025-02-02')")));

    for (const auto& q : core::catalogue::allQueries()) {
        EXPECT_EQ(q.tag, 2596) << qPrintable(q.name);
        // A query may have no stored statement; then only its tag is checked.
        if (q.sql.isEmpty())
            continue;
        QSqlQuery query(database.db());
        // The sort order is stored apart from the statement and has to be joined to it with a
        // space. Preparing the joined text proves that both parts fit together, column names
        // included.
        const QString sql = q.sql + (q.orderBy.isEmpty() ? QString() : QLatin1Char(' ') + q.orderBy);
        ASSERT_TRUE(query.prepare(sql)) << qPrintable(q.name) << qPrintable(query.lastError().text());
        // The parameter list names exactly the placeholders of the statement.
        QSet<QString> placeholders;
        // Finds a colon followed by small letters or underscores. A colon before a digit, as in a
        // time, is not taken for a placeholder, and one written in capitals would be missed, so
        // the placeholders have to be in small letters.
        static const QRegularExpression named(QStringLiteral(":([a-z_]+)"));
        for (auto it = named.globalMatch(q.sql); it.hasNext();)
            placeholders.insert(it.next().captured(1));
        // Both sides are sets, so a placeholder that the statement uses twice still needs only one
        // name in the list, and the order of the names does not matter.
        EXPECT_EQ(placeholders, QSet<QString>(q.parameters.begin(), q.parameters.end())) << qPrintable(q.name);
        // The rows are not read in this loop, so the value 1 serves for every parameter; it only
        // shows that the statement runs once each placeholder is bound.
        for (const QString& p : q.parameters)
            query.bindValue(QLatin1Char(':') + p, QVariant(1));
        EXPECT_TRUE(query.exec()) << qPrintable(q.name) << qPrintable(query.lastError().text());
    }

    // Lists the currencies still waiting for a rate on the bound day. USD has a rate row and GBP
    // has its flag at 0, so EUR alone is left. The row with a NULL currency matters because in SQL
    // a NOT IN over values that include NULL is never true, which would leave the list empty.
    QSqlQuery daily(database.db());
    ASSERT_TRUE(daily.prepare(core::catalogue::findQuery(QStringLiteral("dvz_gunluk_kurQ"))->sql));
    daily.bindValue(QStringLiteral(":tarih"), QStringLiteral("2025-03-01"));
    ASSERT_TRUE(daily.exec());
    QStringList due;
    while (daily.next())
        due << daily.value(1).toString();
    EXPECT_EQ(due, QStringList{QStringLiteral("EUR")});

    // The rows hold Çek and the bound value is ÇEK, so the statement has to match the kind of
    // document without regard to case. The fifth column of the result is compared with the EVRAKNO
    // values inserted above.
    QSqlQuery cheques(database.db());
    const auto* cek = core::catalogue::findQuery(QStringLiteral("ceksenet_sorgu_Q"));
    ASSERT_TRUE(cheques.prepare(cek->sql + QLatin1Char(' ') + cek->orderBy));
    cheques.bindValue(QStringLiteral(":belge"), QStringLiteral("ÇEK"));
    ASSERT_TRUE(cheques.exec()) << qPrintable(cheques.lastError().text());
    QStringList inHand;
    while (cheques.next())
        inHand << cheques.value(4).toString();
    // A1 is in hand (a blank collected flag counts as not collected); A2 was given on.
    EXPECT_EQ(inHand, QStringList{QStringLiteral("A1")});
}

// ---- Exact layouts of the main tables ---------------------------------------------------------

TEST(Catalogue, MainTablesHaveTheirColumnsInTableOrder)
{
    const auto A = FieldType::Alpha;
    const auto N = FieldType::Number;
    const auto L = FieldType::Logical;
    const auto D = FieldType::Date;
    const auto T = FieldType::Time;
    const auto S = FieldType::Short;
    const auto M = FieldType::Memo;
    const auto Auto = FieldType::AutoInc;
    // The number of columns is fixed along with the single positions further down, so a column
    // added after the last position listed for a table is noticed too.
    struct Count {
        const char* table;
        int columns;
    };
    const Count counts[] = {
        {"c_hrkt", 56}, {"s_hrkt", 70}, {"stok", 66},   {"fatura", 146}, {"f_hrkt", 92},
        {"cari", 83},   {"sh_bky", 32}, {"i_ayar", 96}, {"isyeri", 194}, {"bardzyn", 186},
        {"s_lst", 73},  {"t_hrkt", 68}, {"taksit", 54}, {"u_hrkt", 77},
    };
    for (const Count& c : counts) {
        const db::TableDef* t = findTable(QString::fromUtf8(c.table));
        ASSERT_NE(t, nullptr) << c.table;
        EXPECT_EQ(static_cast<int>(t->columns.size()), c.columns) << c.table;
    }
    // Positions count from 0: c_hrkt has 56 columns, so its last one, CEKSENETNO, is at 55. A
    // column inserted early in a table moves all later ones, and the entries after it fail
    // together.
    struct Column {
        const char* table;
        int position;
        const char* name;
        FieldType type;
        int size;
    };
    const Column columns[] = {
        {"c_hrkt", 0, "AUTO_CHAREKETNO", Auto, 0},
        {"c_hrkt", 4, "DOVIZ_SIMGE", A, 4},
        {"c_hrkt", 9, "ISL_SAAT", T, 0},
        {"c_hrkt", 18, "TUTAR_TUR", L, 0},
        {"c_hrkt", 24, "CARITICUNVANI", A, 100},
        {"c_hrkt", 36, "ALPHA2", A, 15},
        {"c_hrkt", 41, "ALPHA7", A, 50},
        {"c_hrkt", 44, "ALPHA10", A, 255},
        {"c_hrkt", 54, "MEMO1", M, 0},
        {"c_hrkt", 55, "CEKSENETNO", A, 20},
        {"s_hrkt", 3, "STOKCINSI", A, 80},
        {"s_hrkt", 4, "STOKGRUBU", A, 30},
        {"s_hrkt", 26, "TUTAR_TUR", L, 0},
        {"s_hrkt", 29, "CARI_ADI_SOYADI", A, 50},
        {"s_hrkt", 45, "ALPHA3", A, 25},
        {"s_hrkt", 49, "ALPHA7", A, 100},
        {"s_hrkt", 61, "TIME2", T, 0},
        {"s_hrkt", 63, "BIRIM2_MIKTARI", N, 0},
        {"s_hrkt", 65, "DEPONO", A, 25},
        {"s_hrkt", 69, "BIRIM2", A, 15},
        {"stok", 2, "CINSI", A, 80},
        {"stok", 12, "KALITE", A, 15},
        {"stok", 21, "ACIKLAMA", M, 0},
        {"stok", 34, "KPB_SATIS_4", N, 0},
        {"stok", 40, "DOVIZ_PARASIMGE", A, 4},
        {"stok", 62, "ALPHA2", A, 20},
        {"stok", 65, "TIME1", T, 0},
        {"fatura", 5, "TICUNV", A, 100},
        {"fatura", 9, "ADRESI", M, 0},
        {"fatura", 12, "HESAP", A, 15},
        {"fatura", 15, "KDV_DHL_HRC", A, 5},
        {"fatura", 44, "FAT_TURU", L, 0},
        {"fatura", 52, "ALPHA8", A, 255},
        {"fatura", 72, "E_UUID", A, 50},
        {"fatura", 77, "E_GONDERIM_SAATI", T, 0},
        {"fatura", 112, "KDV_ORANI_4", A, 10},
        {"fatura", 127, "GIRIS_TURU", A, 25},
        {"fatura", 133, "ALPHA55", A, 255},
        {"fatura", 144, "HESAP_PRM", A, 2},
        {"f_hrkt", 1, "FATNO", N, 0},
        {"f_hrkt", 22, "KDV_DHL_HRC", L, 0},
        {"f_hrkt", 35, "F_KDV_DHL_HRC", A, 5},
        {"f_hrkt", 55, "ALPHA6", A, 255},
        {"f_hrkt", 69, "E_VERGIYE_TABI_TUTAR", N, 0},
        {"f_hrkt", 82, "CINSI", A, 80},
        {"f_hrkt", 91, "BIRIM2", A, 15},
        {"cari", 4, "TICARIUNVANI", A, 100},
        {"cari", 15, "ALPHA4", A, 30},
        {"cari", 31, "NOT", M, 0},
        {"cari", 38, "ALPHA7", A, 100},
        {"cari", 46, "E_ULKE", A, 35},
        {"cari", 62, "E_KARGOADRES", A, 255},
        {"cari", 80, "E_EMAIL_LISTEDEN_CIKIS_TARIHI", D, 0},
        {"sh_bky", 2, "HESAP", A, 4},
        {"sh_bky", 3, "DEPONO", A, 25},
        {"sh_bky", 15, "BIRIM2_KALAN_MIKTAR", N, 0},
        {"sh_bky", 26, "CINSI", A, 80},
        {"sh_bky", 31, "BIRIM3", A, 15},
        {"i_ayar", 1, "KPBSIMGE", A, 4},
        {"i_ayar", 11, "C_VERILECEKKOD", A, 20},
        {"i_ayar", 43, "ALPHA1", A, 10},
        {"i_ayar", 47, "ALPHA9", A, 25},
        {"i_ayar", 68, "F_AKTIFDIZAYN_ADI", A, 50},
        {"i_ayar", 88, "FOTO/LOGO_TRANSPARENT", L, 0},
        {"i_ayar", 95, "ALPHA14", A, 50},
        {"isyeri", 53, "E_ENTEGRATOR_KULLANICI_AD", A, 40},
        {"bardzyn", 46, "Yazi_Ekle_1", L, 0},
        {"bardzyn", 106, "HIZALAMA_1", S, 0},
        {"bardzyn", 185, "F_STRIKEOUT_10", L, 0},
    };
    for (const Column& c : columns) {
        const db::TableDef* t = findTable(QString::fromUtf8(c.table));
        ASSERT_NE(t, nullptr) << c.table;
        // The position has to lie inside the table before it is used as an index on the next line.
        ASSERT_LT(c.position, static_cast<int>(t->columns.size())) << c.table;
        const db::ColumnDef& col = t->columns[static_cast<std::size_t>(c.position)];
        EXPECT_EQ(col.name, QString::fromUtf8(c.name)) << c.table << " at " << c.position;
        EXPECT_EQ(col.type, c.type) << c.table << "." << c.name;
        EXPECT_EQ(col.size, c.size) << c.table << "." << c.name;
    }
}

TEST(Catalogue, EditBuffersCarryTheColumnsOfTheirTables)
{
    // The leading names are the columns a buffer has to begin with, in this order: its own
    // counting key, then the key of the saved row, and in the two row buffers one more number.
    struct Buffer {
        const char* buffer;
        const char* table;
        QStringList leading;
    };
    const Buffer buffers[] = {
        {"f_tmp", "fatura", {QStringLiteral("AUTO_FTMPNO"), QStringLiteral("AUTO_FATNO")}},
        {"fh_tmp", "f_hrkt", {QStringLiteral("AUTO_FHTMPNO"), QStringLiteral("AUTO_FHNO"), QStringLiteral("FATNO")}},
        {"u_tmp", "uretim", {QStringLiteral("AUTO_URTMPNO"), QStringLiteral("AUTO_URNO")}},
        {"uh_tmp", "u_hrkt", {QStringLiteral("AUTO_URHTMPNO"), QStringLiteral("AUTO_UHNO"), QStringLiteral("URNO")}},
    };
    for (const Buffer& b : buffers) {
        const db::TableDef* buffer = findTable(QString::fromUtf8(b.buffer));
        const db::TableDef* main = findTable(QString::fromUtf8(b.table));
        ASSERT_TRUE(buffer && main);
        for (int i = 0; i < b.leading.size(); ++i)
            EXPECT_EQ(buffer->columns[static_cast<std::size_t>(i)].name, b.leading[i]) << b.buffer;
        // The buffer numbers its own rows. It therefore cannot count with the saved row's key as
        // well, as a table has at most one auto-increment column, and that key becomes a plain
        // number.
        EXPECT_EQ(buffer->columns.front().type, FieldType::AutoInc);
        // The saved row's key is a plain number in the buffer.
        EXPECT_EQ(findColumn(*buffer, main->columns.front().name)->type, FieldType::Number);
        // Starts at 1 to pass over the buffer's own key. Each of the other columns has to be found
        // in the main table by name, whatever its position there.
        for (std::size_t i = 1; i < buffer->columns.size(); ++i) {
            const db::ColumnDef& c = buffer->columns[i];
            const db::ColumnDef* same = findColumn(*main, c.name);
            ASSERT_NE(same, nullptr) << b.buffer << "." << qPrintable(c.name);
            // The main table's key is the one column whose type differs on purpose, AutoInc there
            // and Number here, and it was checked above. Without this step the comparison of types
            // would fail for it.
            if (same->type == FieldType::AutoInc)
                continue;
            EXPECT_EQ(c.type, same->type) << b.buffer << "." << qPrintable(c.name);
            EXPECT_EQ(c.size, same->size) << b.buffer << "." << qPrintable(c.name);
        }
    }
    // The header buffers hold every column of their tables.
    EXPECT_EQ(findTable(QStringLiteral("f_tmp"))->columns.size(),
              findTable(QStringLiteral("fatura"))->columns.size() + 1);
    // The one extra column is the buffer's own key: f_hrkt has 92 columns, so fh_tmp needs 93. As
    // names do not repeat within a table and the loop found each other buffer column in f_hrkt,
    // the matching count means that none is missing. A column added to a main table has to be
    // added to its buffer as well.
    EXPECT_EQ(findTable(QStringLiteral("fh_tmp"))->columns.size(),
              findTable(QStringLiteral("f_hrkt"))->columns.size() + 1);
    EXPECT_EQ(findTable(QStringLiteral("u_tmp"))->columns.size(),
              findTable(QStringLiteral("uretim"))->columns.size() + 1);
}

TEST(Catalogue, NamedIndexesTheListsSortByExist)
{
    // The fields are written as one text parted by semicolons, first sort field first.
    struct Case {
        const char* table;
        const char* index;
        const char* fields;
        bool ignoreCase;
    };
    const Case cases[] = {
        {"stok", "i_stokkodu", "STOKKODU;CINSI", false},
        {"stok", "i_cinsi", "CINSI", true},
        {"stok", "i_toptanci", "TOPTANCISI;CINSI", true},
        {"s_hrkt", "i_stokno", "STOKNO", false},
        {"s_hrkt", "i_vade_trh", "VADE_TRH", false},
        {"sh_bky", "i_stokno", "STOKNO", false},
        {"s_barkod", "i_bstokno", "BARKOD_STOKNO", false},
        {"kontrol", "i_saat", "SAAT", false},
        {"dvz_dty", "i_tarih_saat", "TARIH;SAAT", false},
        {"c_grup", "i_cgrup_adi", "GRUPADI", true},
        {"c_grup", "i_cg_bankaadi", "ALPHA4", true},
        {"s_grup", "i_sgrup_adi", "ADI", true},
        {"s_birim", "i_sbirim_adi", "ADI", true},
        {"s_tur", "i_stur_adi", "ADI", true},
        {"f_grup", "i_fgrup_adi", "ADI", true},
        {"u_grup", "i_ugrup_adi", "ADI", true},
        {"t_grup", "i_tgrup_adi", "GRUPADI", true},
        {"fatura", "i_ozkod2", "OZKOD2", true},
        {"f_hrkt", "i_cari_adi", "CARI_ADI;CARI_SOYADI", true},
        {"t_hrkt", "i_taksitno", "TAKSITNO;TAKSIT_TARIHI", true},
        {"u_hrkt", "i_u_h_fat_saat", "UR_SAAT;UR_TAR", true},
        {"u_plani", "i_uretilecekstokno", "URETILECEK_STOKNO", false},
        {"fd_nesne", "i_f_dzynno", "F_DZYNNO", false},
        {"s_lst", "i_kllnc_no", "KLLNC_NO", false},
        {"cari", "i_ticunv", "TICARIUNVANI", true},
        {"c_hrkt", "i_carino", "CARINO", false},
    };
    for (const Case& c : cases) {
        const db::TableDef* t = findTable(QString::fromUtf8(c.table));
        ASSERT_NE(t, nullptr) << c.table;
        const db::IndexDef* i = findIndex(*t, QString::fromUtf8(c.index));
        ASSERT_NE(i, nullptr) << c.table << " " << c.index;
        // Joining the fields makes their order count: an index on SAAT;TARIH would not pass for
        // TARIH;SAAT, although it covers the same columns.
        EXPECT_EQ(i->fields.join(QLatin1Char(';')), QString::fromUtf8(c.fields)) << c.index;
        EXPECT_EQ(i->caseInsensitive, c.ignoreCase) << c.table << " " << c.index;
    }
}

TEST(Catalogue, ColumnMetadataOfTheMainFields)
{
    using core::catalogue::findColumnMeta;
    // Each row below expects either a tag or a pair of display texts, with 0 or an empty text for
    // the other. Both are compared every time, so a tag that slipped onto a Logical column is
    // noticed.
    struct Case {
        const char* table;
        const char* column;
        int tag;
        const char* shows;
    };
    const Case cases[] = {
        {"stok", "KPB_ALIS", 10, ""},
        {"stok", "DOVIZ_SATIS_4", 20, ""},
        {"stok", "KALAN_MIKTAR", 30, ""},
        {"stok", "BIRIM2_KALAN_MIKTAR", 40, ""},
        {"stok", "DOVIZFIYATLARINI_KULLAN", 0, "Var;Yok"},
        {"s_hrkt", "TUTAR_TUR", 0, "Çıkış;Giriş"},
        {"s_hrkt", "H_TUTARI", 20, ""},
        {"c_hrkt", "TUTAR_TUR", 0, "Borç;Alacak"},
        {"c_hrkt", "HESAP", 0, "Dvz;Kpb"},
        {"bakiye", "TOPLAM_BAKIYE", 20, ""},
        {"bakiye", "LIMIT_KULLAN", 0, "Evet;Hayır"},
        {"fatura", "KPB_GENTOP", 10, ""},
        {"fatura", "FAT_TURU", 0, "Satış;Alış"},
        {"f_hrkt", "MIKTAR", 30, ""},
        {"f_hrkt", "KDV_DHL_HRC", 0, "Dahil;Hariç"},
        {"uretim", "LOGICAL10", 0, "Fire Hariç;Fire Dahil"},
        {"taksit", "TOPLAM_BAKIYE", 20, ""},
        {"rt_hrkt", "NUMBER1", 10, ""},
        {"tl_tmp", "NUMBER1", 20, ""},
    };
    for (const Case& c : cases) {
        const auto* m = findColumnMeta(QString::fromUtf8(c.table), QString::fromUtf8(c.column));
        ASSERT_NE(m, nullptr) << c.table << "." << c.column;
        EXPECT_EQ(m->tag, c.tag) << c.table << "." << c.column;
        EXPECT_EQ(m->displayValues, QString::fromUtf8(c.shows)) << c.table << "." << c.column;
    }
    // The invoice totals always show two decimals; their edit format follows the Tag.
    const auto* gentop = findColumnMeta(QStringLiteral("fatura"), QStringLiteral("KPB_GENTOP"));
    EXPECT_EQ(gentop->displayFormat, QStringLiteral(",0.00;-,0.00"));
    // An empty edit format is a valid state and has to stay empty here, whereas the rate below has
    // both formats of its own.
    EXPECT_TRUE(gentop->editFormat.isEmpty());
    const auto* rate = findColumnMeta(QStringLiteral("fatura"), QStringLiteral("ALIS_KURU"));
    EXPECT_EQ(rate->displayFormat, QStringLiteral(",0.0000;-,0.0000"));
    EXPECT_EQ(rate->editFormat, QStringLiteral("0.0000;-0.0000"));
    EXPECT_EQ(findColumnMeta(QStringLiteral("kontrol"), QStringLiteral("SAAT"))->editMask,
              QStringLiteral("!90:00:00;1;_"));
    EXPECT_EQ(findColumnMeta(QStringLiteral("barbilgi"), QStringLiteral("SECILDI"))->displayLabel,
              QStringLiteral("Seç"));
    // CINSI is a real column of stok but has no metadata, so null is an ordinary answer that users
    // of the lookup have to expect, not a sign of a wrong name.
    EXPECT_EQ(findColumnMeta(QStringLiteral("stok"), QStringLiteral("CINSI")), nullptr);
}

// ---- The CREATE statements --------------------------------------------------------------------

TEST(CreateSql, KeysCollationsAndIndexOptionsReachSqlite)
{
    // A small table made by hand, so the statements can be checked without depending on the
    // catalogue. It has a counting key, a text column, a name with a slash that needs quoting, and
    // a date for a descending index.
    db::TableDef t;
    t.fileName = QStringLiteral("deneme.DB");
    t.columns = {{QStringLiteral("AUTO_NO"), FieldType::AutoInc, 0},
                 {QStringLiteral("ADI"), FieldType::Alpha, 20},
                 {QStringLiteral("FOTO/LOGO_TRANSPARENT"), FieldType::Logical, 0},
                 {QStringLiteral("TARIH"), FieldType::Date, 0}};
    t.primaryKey = {QStringLiteral("AUTO_NO")};
    // The three flags stand for ignoring case, descending and unique, in that order. The first
    // index sets the first and last and becomes a UNIQUE index with TR_NOCASE; the second sets
    // only the middle one and gets DESC.
    db::IndexDef byName{QStringLiteral("i_adi"), {QStringLiteral("ADI")}, true, false, true};
    db::IndexDef byDate{QStringLiteral("i_tarih"), {QStringLiteral("TARIH")}, false, true, false};
    t.indexes = {byName, byDate};

    const QStringList sql = db::createTableStatements(t);
    // One statement for the table and one for each index. The counting key is declared within its
    // column and needs no index statement of its own.
    ASSERT_EQ(sql.size(), 3);
    EXPECT_TRUE(sql[0].contains(QStringLiteral("\"AUTO_NO\" INTEGER PRIMARY KEY AUTOINCREMENT")));
    // The key already stands beside its column, and SQLite refuses a table with two PRIMARY KEY
    // declarations.
    EXPECT_FALSE(sql[0].contains(QStringLiteral("PRIMARY KEY (")));
    // The index name begins with the table's name because SQLite keeps index names for the whole
    // database and not for each table. Without it the i_stokno of s_hrkt and that of sh_bky would
    // collide.
    EXPECT_TRUE(sql[1].startsWith(QStringLiteral("CREATE UNIQUE INDEX \"deneme__i_adi\"")));
    EXPECT_TRUE(sql[1].contains(QStringLiteral("\"ADI\" COLLATE TR_NOCASE")));
    EXPECT_TRUE(sql[2].contains(QStringLiteral("\"TARIH\" DESC")));

    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        sqlite.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(sqlite.open());
        // Comes before the loop for the same reason as in the other tests: the index on ADI names
        // TR_NOCASE.
        ASSERT_TRUE(registerCollations(sqlite));
        QSqlQuery q(sqlite);
        for (const QString& s : sql)
            ASSERT_TRUE(q.exec(s)) << qPrintable(s) << qPrintable(q.lastError().text());
        // The unique name index ignores case the Turkish way: the same name in capitals is refused.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO deneme (ADI) VALUES ('Şule')")));
        // Here the failure is the expected result, so the test goes on with the same query object,
        // and only the first row is in the table afterwards.
        EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO deneme (ADI) VALUES ('ŞULE')")));
        // The key counts on and is never reused.
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM deneme")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO deneme (ADI) VALUES ('Ayşe')")));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT AUTO_NO FROM deneme")) && q.next());
        // Şule took key 1, the refused row used up none, and AUTOINCREMENT remembers the 1 after
        // the table is emptied, so Ayşe gets 2. With a plain INTEGER PRIMARY KEY the empty table
        // would start at 1 again.
        EXPECT_EQ(q.value(0).toInt(), 2);
    }
    QSqlDatabase::removeDatabase(name);

    // A key of plain columns becomes a unique index of the key; text columns of indexes take the
    // Turkish collations.
    db::TableDef keyed;
    keyed.fileName = QStringLiteral("iki.db");
    keyed.columns = {{QStringLiteral("A"), FieldType::Long, 0}, {QStringLiteral("B"), FieldType::Alpha, 4}};
    keyed.primaryKey = {QStringLiteral("A"), QStringLiteral("B")};
    keyed.indexes = {db::IndexDef{QStringLiteral("i_b"), {QStringLiteral("B")}, true, false, false}};
    const QStringList withCollations = db::createTableStatements(keyed);
    // This time there is a statement for the key as well: the table, the unique index of the key,
    // then i_b. The order matters to the checks below, which go by position.
    ASSERT_EQ(withCollations.size(), 3);
    // The key's index has no name of its own, so nothing follows the two underscores after the
    // table's name.
    EXPECT_TRUE(withCollations[1].startsWith(QStringLiteral("CREATE UNIQUE INDEX \"iki__\"")));
    // Only the text column B gets a collation; A is a Long and is compared as a number. The key
    // uses TR, which keeps case apart, while i_b below has its first flag set and uses TR_NOCASE
    // on the same column.
    EXPECT_TRUE(withCollations[1].contains(QStringLiteral("(\"A\", \"B\" COLLATE TR)")));
    EXPECT_TRUE(withCollations[2].contains(QStringLiteral("\"B\" COLLATE TR_NOCASE")));
}

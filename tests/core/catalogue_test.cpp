#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/datasets.h"

using core::catalogue::allTables;
using core::catalogue::findColumn;
using core::catalogue::findTable;
using db::FieldType;

namespace {

// The tables every company or the data root must have.
const char* const kCatalogueTables[] = {
    "isyeri", "aktif", "g_ayar", "kllnc", "kontrol", "s_lst", "c_islem", "i_ayar", "dty_ayar",
    "prg_ayar", "sg_hrkt", "stok", "s_hrkt", "sh_bky", "s_barkod", "s_grup", "s_birim", "s_tur",
    "s_tptnc", "s_kalite", "sh_tmp", "sb_tmp", "cari", "bakiye", "dvz_brm", "dvz_dty", "c_hrkt",
    "c_grup", "ch_tmp", "cb_tmp", "cha_tmp", "fatura", "f_tmp", "f_hrkt", "fh_tmp", "f_grup",
    "rf_tmp", "rfh_tmp", "f_dzyn", "fd_nesne", "taksit", "t_hrkt", "tl_tmp", "t_grup", "rt_hrkt",
    "uretim", "u_tmp", "u_hrkt", "uh_tmp", "u_grup", "ru_tmp", "ruh_tmp", "u_plani", "table_2",
    "bardzyn", "barbilgi", "e_entegre",
};

QString describe(const db::TableDef& t) { return t.fileName; }

} // namespace

TEST(Catalogue, HoldsEveryTableOfTheCatalogue)
{
    for (const char* name : kCatalogueTables)
        EXPECT_NE(findTable(QString::fromUtf8(name)), nullptr) << name;
}

TEST(Catalogue, FindsTablesWithoutRegardToCaseOrExtension)
{
    const db::TableDef* byName = findTable(QStringLiteral("isyeri"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(findTable(QStringLiteral("ISYERI.db")), byName);
    EXPECT_EQ(findTable(QStringLiteral("Isyeri.DB")), byName);
    EXPECT_EQ(findTable(QStringLiteral("isyeri_")), nullptr);
    EXPECT_EQ(findTable(QString()), nullptr);
}

TEST(Catalogue, NamesAreUniqueAndWellFormed)
{
    QSet<QString> tables;
    for (const db::TableDef& t : allTables()) {
        EXPECT_FALSE(tables.contains(t.name().toLower())) << qPrintable(describe(t));
        tables.insert(t.name().toLower());
        EXPECT_FALSE(t.columns.empty()) << qPrintable(describe(t));
        QSet<QString> columns;
        for (const db::ColumnDef& c : t.columns) {
            const QString key = c.name.toUpper();
            EXPECT_FALSE(columns.contains(key))
                << qPrintable(describe(t)) << " repeats " << qPrintable(c.name);
            columns.insert(key);
            static const QRegularExpression fieldName(QStringLiteral("^[A-Za-z][A-Za-z0-9_/]*$"));
            EXPECT_TRUE(fieldName.match(c.name).hasMatch()) << qPrintable(c.name);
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
            for (const QString& f : i.fields)
                EXPECT_NE(findColumn(t, f), nullptr)
                    << qPrintable(describe(t)) << " index " << qPrintable(i.name) << " names "
                    << qPrintable(f);
        }
    }
}

TEST(Catalogue, KeysNameColumnsAndEveryAutoIncrementIsTheKey)
{
    for (const db::TableDef& t : allTables()) {
        for (const QString& k : t.primaryKey)
            EXPECT_NE(findColumn(t, k), nullptr) << qPrintable(describe(t)) << qPrintable(k);
        int autos = 0;
        for (const db::ColumnDef& c : t.columns) {
            if (c.type != FieldType::AutoInc)
                continue;
            ++autos;
            EXPECT_EQ(t.primaryKey, QStringList{c.name}) << qPrintable(describe(t));
        }
        EXPECT_LE(autos, 1) << qPrintable(describe(t));
    }
}

TEST(Catalogue, EveryTableIsCreatedInSqlite)
{
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        sqlite.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(sqlite.open());
        QSqlQuery query(sqlite);
        for (const db::TableDef& t : allTables()) {
            for (const QString& statement : core::catalogue::createSql(t)) {
                EXPECT_TRUE(query.exec(statement))
                    << qPrintable(statement) << "\n" << qPrintable(query.lastError().text());
            }
            // The table takes a row with every column blank.
            EXPECT_TRUE(query.exec(QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(t.name())))
                << qPrintable(t.name()) << qPrintable(query.lastError().text());
            ASSERT_TRUE(query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(t.name())));
            EXPECT_EQ(query.record().count(), static_cast<int>(t.columns.size()));
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

TEST(Catalogue, ColumnMetadataBelongsToColumnsOfTheRightKind)
{
    QSet<QString> seen;
    for (const core::catalogue::ColumnMeta& m : core::catalogue::allColumnMeta()) {
        const QString where = m.table + QLatin1Char('.') + m.column;
        EXPECT_FALSE(seen.contains(where.toUpper())) << qPrintable(where);
        seen.insert(where.toUpper());
        const db::TableDef* t = findTable(m.table);
        ASSERT_NE(t, nullptr) << qPrintable(where);
        const db::ColumnDef* c = findColumn(*t, m.column);
        ASSERT_NE(c, nullptr) << qPrintable(where);
        if (m.tag != 0) {
            EXPECT_TRUE(m.tag == 10 || m.tag == 20 || m.tag == 30 || m.tag == 40 || m.tag == 110)
                << qPrintable(where);
            EXPECT_TRUE(c->type == FieldType::Number || c->type == FieldType::Money)
                << qPrintable(where);
        }
        if (!m.displayValues.isEmpty()) {
            EXPECT_EQ(c->type, FieldType::Logical) << qPrintable(where);
            EXPECT_EQ(m.displayValues.count(QLatin1Char(';')), 1) << qPrintable(where);
        }
        if (!m.editMask.isEmpty()) {
            EXPECT_EQ(c->type, FieldType::Time) << qPrintable(where);
        }
        EXPECT_EQ(core::catalogue::findColumnMeta(m.table.toUpper(), m.column.toLower()), &m);
    }
    const auto* saat = core::catalogue::findColumnMeta(QStringLiteral("s_hrkt.DB"),
                                                       QStringLiteral("ISL_SAAT"));
    ASSERT_NE(saat, nullptr);
    EXPECT_EQ(saat->editMask, core::catalogue::timeEditMask);
}

// ---- Datasets, data sources, extra fields and queries -----------------------------------------

namespace {

using core::catalogue::DatasetDef;
using core::catalogue::Module;

const DatasetDef* datasetBySource(const QString& source)
{
    for (const DatasetDef& d : core::catalogue::allDatasets()) {
        if (d.dataSource.compare(source, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

const db::IndexDef* findIndex(const db::TableDef& t, const QString& name)
{
    for (const db::IndexDef& i : t.indexes) {
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    }
    return nullptr;
}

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
    CatalogueDatabase() : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        sqlite.setDatabaseName(QStringLiteral(":memory:"));
        m_ok = sqlite.open();
        QSqlQuery query(sqlite);
        for (const db::TableDef& t : allTables()) {
            for (const QString& statement : core::catalogue::createSql(t))
                m_ok = m_ok && query.exec(statement);
        }
    }
    ~CatalogueDatabase() { QSqlDatabase::removeDatabase(m_name); }
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

private:
    QString m_name;
    bool m_ok = false;
};

} // namespace

TEST(Datasets, StandOnTablesAndIndexesOfTheCatalogue)
{
    QSet<QString> names;
    QSet<QString> tablesWithViews;
    for (const DatasetDef& d : core::catalogue::allDatasets()) {
        EXPECT_FALSE(names.contains(d.name.toLower())) << qPrintable(d.name);
        names.insert(d.name.toLower());
        const db::TableDef* t = findTable(d.tableFile);
        ASSERT_NE(t, nullptr) << qPrintable(d.name);
        tablesWithViews.insert(t->name().toLower());
        if (!d.indexName.isEmpty()) {
            EXPECT_NE(findIndex(*t, d.indexName), nullptr) << qPrintable(d.name);
        }
        EXPECT_TRUE(d.tag == 0 || d.tag == 10 || d.tag == 2596 || d.tag == 102596)
            << qPrintable(d.name);
        const QStringList groups = {QStringLiteral("ÜRETİM"), QStringLiteral("TAKSİT"),
                                    QStringLiteral("BC_YAZDIR")};
        if (!d.groupWord.isEmpty()) {
            EXPECT_TRUE(groups.contains(d.groupWord)) << qPrintable(d.name);
        }
        QSet<QString> fields;
        for (const auto& f : d.fields) {
            EXPECT_FALSE(fields.contains(f.name.toUpper())) << qPrintable(d.name + f.name);
            fields.insert(f.name.toUpper());
            EXPECT_TRUE(findColumn(*t, f.name) || hasExtraField(d.name, f.name))
                << qPrintable(d.name) << " carries " << qPrintable(f.name);
        }
    }
    for (const db::TableDef& t : allTables())
        EXPECT_TRUE(tablesWithViews.contains(t.name().toLower())) << qPrintable(t.fileName);
}

TEST(Datasets, MasterLinksJoinExistingFieldsThroughTheDetailIndex)
{
    int links = 0;
    for (const DatasetDef& d : core::catalogue::allDatasets()) {
        if (d.masterSource.isEmpty())
            continue;
        ++links;
        const DatasetDef* master = datasetBySource(d.masterSource);
        ASSERT_NE(master, nullptr) << qPrintable(d.name);
        const db::TableDef* masterTable = findTable(master->tableFile);
        const db::TableDef* detailTable = findTable(d.tableFile);
        ASSERT_TRUE(masterTable && detailTable);
        ASSERT_EQ(d.masterFields.size(), d.detailFields.size()) << qPrintable(d.name);
        ASSERT_FALSE(d.masterFields.isEmpty()) << qPrintable(d.name);
        for (const QString& f : d.masterFields)
            EXPECT_NE(findColumn(*masterTable, f), nullptr) << qPrintable(d.name + f);
        for (const QString& f : d.detailFields)
            EXPECT_NE(findColumn(*detailTable, f), nullptr) << qPrintable(d.name + f);
        // A detail follows its master through an index that starts with the link fields.
        const db::IndexDef* index = findIndex(*detailTable, d.indexName);
        ASSERT_NE(index, nullptr) << qPrintable(d.name);
        for (int i = 0; i < d.detailFields.size(); ++i)
            EXPECT_EQ(index->fields.value(i).toUpper(), d.detailFields[i].toUpper())
                << qPrintable(d.name);
    }
    EXPECT_GE(links, 20);
    const DatasetDef* yetki = core::catalogue::findDataset(QStringLiteral("yetki"));
    ASSERT_NE(yetki, nullptr);
    EXPECT_EQ(yetki->module, Module::Data2);
    EXPECT_EQ(datasetBySource(yetki->masterSource)->module, Module::Data);
}

TEST(Datasets, DataSourcesFollowTheNamingRuleAndItsExceptions)
{
    const QHash<QString, QString> exceptions = {
        {QStringLiteral("fd_nesne"), QStringLiteral("fd_nesne_s")},
        {QStringLiteral("taksit_2"), QStringLiteral("taksit2_S")},
        {QStringLiteral("u_tmp"), QString()},
    };
    QSet<QString> sources;
    for (const DatasetDef& d : core::catalogue::allDatasets()) {
        const QString expected = exceptions.contains(d.name) ? exceptions.value(d.name)
                                                             : d.name + QStringLiteral("_S");
        EXPECT_EQ(d.dataSource, expected) << qPrintable(d.name);
        if (!d.dataSource.isEmpty()) {
            EXPECT_FALSE(sources.contains(d.dataSource.toLower())) << qPrintable(d.dataSource);
            sources.insert(d.dataSource.toLower());
        }
        EXPECT_EQ(d.dataSourceEnabled, d.name != QStringLiteral("sh_bky3")) << qPrintable(d.name);
    }
    for (const auto& q : core::catalogue::allQueries()) {
        if (!q.dataSource.isEmpty()) {
            EXPECT_FALSE(sources.contains(q.dataSource.toLower())) << qPrintable(q.dataSource);
        }
    }
    EXPECT_EQ(core::catalogue::findQuery(QStringLiteral("genel_sorgu_Q"))->dataSource,
              QStringLiteral("genel_sorgu_S"));
    EXPECT_EQ(core::catalogue::findQuery(QStringLiteral("ceksenet_sorgu_Q"))->dataSource,
              QStringLiteral("ceksenet_sorgu_S"));
}

TEST(Datasets, ModulesFoldersAndGroupsAsTheCatalogueSays)
{
    QStringList data2;
    int data = 0;
    for (const DatasetDef& d : core::catalogue::allDatasets()) {
        if (d.module == Module::Data2)
            data2 << d.name;
        else
            ++data;
    }
    EXPECT_EQ(data2, (QStringList{QStringLiteral("yetki"), QStringLiteral("yetki_log"),
                                  QStringLiteral("sg_hrkt"), QStringLiteral("prg_ayar")}));
    // Data lists every dataset first, then Data2.
    EXPECT_EQ(core::catalogue::allDatasets().back().name, QStringLiteral("prg_ayar"));
    EXPECT_GT(data, 80);

    QStringList root;
    for (const db::TableDef& t : allTables()) {
        if (core::catalogue::folderOf(t) == core::catalogue::Folder::DataRoot)
            root << t.name();
    }
    root.sort();
    EXPECT_EQ(root, (QStringList{QStringLiteral("aktif"), QStringLiteral("c_islem"),
                                 QStringLiteral("g_ayar"), QStringLiteral("isyeri"),
                                 QStringLiteral("kllnc"), QStringLiteral("kontrol"),
                                 QStringLiteral("s_lst")}));

    struct Case { const char* dataset; int tag; const char* group; };
    const Case cases[] = {
        {"kontrol", 102596, ""}, {"yetki", 102596, ""}, {"yetki_log", 102596, ""},
        {"isyeri", 10, ""}, {"i_ayar", 0, ""}, {"prg_ayar", 2596, ""},
        {"uretim", 0, "ÜRETİM"}, {"u_tmp", 2596, "ÜRETİM"}, {"u_hrkt3", 2596, "ÜRETİM"},
        {"taksit", 0, ""}, {"taksit_2", 2596, "TAKSİT"}, {"t_odeme2", 2596, "TAKSİT"},
        {"bar_bilgi_arama", 2596, "BC_YAZDIR"}, {"ur_plan", 2596, ""}, {"f_hrkt4", 2596, ""},
    };
    for (const Case& c : cases) {
        const DatasetDef* d = core::catalogue::findDataset(QString::fromUtf8(c.dataset));
        ASSERT_NE(d, nullptr) << c.dataset;
        EXPECT_EQ(d->tag, c.tag) << c.dataset;
        EXPECT_EQ(d->groupWord, QString::fromUtf8(c.group)) << c.dataset;
    }
    // The group opener of the instalments tests taksit_2, of production u_tmp: both must be in
    // their groups; the row views of the instalments start filtered.
    for (const char* name : {"t_hrkt", "t_hrkt2", "t_hrkt3", "t_odeme", "t_odeme2", "ch_tmp",
                             "cb_tmp", "cb_tmp2", "devir_ch_tmp"})
        EXPECT_TRUE(core::catalogue::findDataset(QString::fromUtf8(name))->filtered) << name;
    EXPECT_FALSE(core::catalogue::findDataset(QStringLiteral("fatura2"))->filterCaseInsensitive);
    EXPECT_TRUE(core::catalogue::findDataset(QStringLiteral("fatura"))->filterCaseInsensitive);

    for (const char* name : {"f_tmp", "fh_tmp", "u_tmp", "uh_tmp", "sh_tmp", "rt_hrkt",
                             "sg_hrkt", "cha_tmp"})
        EXPECT_TRUE(core::catalogue::isReplacedByRepair(*findTable(QString::fromUtf8(name))))
            << name;
    for (const char* name : {"fatura", "stok", "t_hrkt", "barbilgi"})
        EXPECT_FALSE(core::catalogue::isReplacedByRepair(*findTable(QString::fromUtf8(name))))
            << name;
}

TEST(Datasets, CalculatedAndLookupFieldsNameRealFields)
{
    for (const auto& f : core::catalogue::allExtraFields()) {
        const DatasetDef* d = core::catalogue::findDataset(f.dataset);
        ASSERT_NE(d, nullptr) << qPrintable(f.dataset);
        const db::TableDef* t = findTable(d->tableFile);
        if (f.kind == core::catalogue::ExtraFieldKind::Calculated) {
            EXPECT_EQ(findColumn(*t, f.name), nullptr) << qPrintable(f.dataset + f.name);
            continue;
        }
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
    const auto kasa = std::find_if(extras.begin(), extras.end(), [](const auto& f) {
        return f.dataset == QStringLiteral("c_hrkt_2") && f.name == QStringLiteral("KASA_TUTAR_TUR");
    });
    ASSERT_NE(kasa, extras.end());
    EXPECT_EQ(kasa->type, FieldType::Logical);
    EXPECT_EQ(kasa->displayValues, QStringLiteral("Borç;Alacak"));
}

TEST(Datasets, TransferViewsCarryTheirFieldsInTransferOrder)
{
    struct Case { const char* view; int count; const char* first; const char* last; };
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
    ASSERT_TRUE(insert.exec(QStringLiteral(
        "INSERT INTO dvz_brm (SIMGESI, ADI, GUNLUKKURGIRISUYARISI) VALUES "
        "('USD', 'DOLAR', 1), ('EUR', 'EURO', 1), ('GBP', 'STERLİN', 0)")));
    // A rate row of the day without a currency must not hide every currency.
    ASSERT_TRUE(insert.exec(QStringLiteral(
        "INSERT INTO dvz_dty (DVZ_BRMNO, TARIH) VALUES (1, '2025-03-01'), (NULL, '2025-03-01')")));
    ASSERT_TRUE(insert.exec(QStringLiteral(
        "INSERT INTO c_hrkt (CARINO, ISL_TUR, EVRAKNO, TUTAR_TUR, LOGICAL1, ISL_TRH) VALUES "
        "(1, 'Çek', 'A1', 0, NULL, '2025-01-10'), (1, 'Çek', 'A2', 0, 0, '2025-01-11'), "
        "(2, 'Çek', 'A2', 1, 0, '2025-02-01'), (2, 'Çek', NULL, 1, 0, '2025-02-02')")));

    for (const auto& q : core::catalogue::allQueries()) {
        EXPECT_EQ(q.tag, 2596) << qPrintable(q.name);
        if (q.sql.isEmpty())
            continue;
        QSqlQuery query(database.db());
        const QString sql = q.sql + (q.orderBy.isEmpty() ? QString() : QLatin1Char(' ') + q.orderBy);
        ASSERT_TRUE(query.prepare(sql)) << qPrintable(q.name) << qPrintable(query.lastError().text());
        // The parameter list names exactly the placeholders of the statement.
        QSet<QString> placeholders;
        static const QRegularExpression named(QStringLiteral(":([a-z_]+)"));
        for (auto it = named.globalMatch(q.sql); it.hasNext();)
            placeholders.insert(it.next().captured(1));
        EXPECT_EQ(placeholders, QSet<QString>(q.parameters.begin(), q.parameters.end()))
            << qPrintable(q.name);
        for (const QString& p : q.parameters)
            query.bindValue(QLatin1Char(':') + p, QVariant(1));
        EXPECT_TRUE(query.exec()) << qPrintable(q.name) << qPrintable(query.lastError().text());
    }

    QSqlQuery daily(database.db());
    ASSERT_TRUE(daily.prepare(core::catalogue::findQuery(QStringLiteral("dvz_gunluk_kurQ"))->sql));
    daily.bindValue(QStringLiteral(":tarih"), QStringLiteral("2025-03-01"));
    ASSERT_TRUE(daily.exec());
    QStringList due;
    while (daily.next())
        due << daily.value(1).toString();
    EXPECT_EQ(due, QStringList{QStringLiteral("EUR")});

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

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "core/catalogue/catalogue.h"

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

#pragma once

// Small tables shared by the tests of the table store: cards and their movements.

#include <QStringList>
#include <QVariant>
#include <functional>

#include "../support/temp_database.h"
#include "db/table.h"

namespace dbtest {

using testsupport::alpha;
using testsupport::column;
using testsupport::index;

// Cards: AUTO_STOKNO, KODU, ADI (case-insensitive index), FIYAT, AKTIF, KAYIT_TRH.
inline db::TableDef cardTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("stok.DB");
    def.columns = {column("AUTO_STOKNO", db::FieldType::AutoInc),
                   alpha("KODU", 10),
                   alpha("ADI", 20),
                   column("FIYAT", db::FieldType::Number),
                   column("AKTIF", db::FieldType::Logical),
                   column("KAYIT_TRH", db::FieldType::Date)};
    def.primaryKey = {QStringLiteral("AUTO_STOKNO")};
    def.indexes = {index("i_kodu", {"KODU"}), index("i_adi", {"ADI"}, true)};
    return def;
}

// Movements of a card: STOKNO links to AUTO_STOKNO (index i_stokno).
inline db::TableDef movementTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("s_hrkt.DB");
    def.columns = {column("AUTO_HRKNO", db::FieldType::AutoInc),
                   column("STOKNO", db::FieldType::Number),
                   column("ISL_TRH", db::FieldType::Date),
                   column("ISL_SAAT", db::FieldType::Time),
                   column("MIKTAR", db::FieldType::Number),
                   column("TUTAR_TUR", db::FieldType::Logical),
                   alpha("DEPONO", 25),
                   alpha("ACIKLAMA", 30)};
    def.primaryKey = {QStringLiteral("AUTO_HRKNO")};
    def.indexes = {index("i_stokno", {"STOKNO"}), index("i_isl_trh", {"ISL_TRH"}, false, true)};
    return def;
}

// Balances per card and depot.
inline db::TableDef balanceTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("sh_bky.db");
    def.columns = {column("AUTO_BKYNO", db::FieldType::AutoInc), column("STOKNO", db::FieldType::Number),
                   alpha("DEPONO", 25), column("KALAN_MIKTAR", db::FieldType::Number)};
    def.primaryKey = {QStringLiteral("AUTO_BKYNO")};
    def.indexes = {index("i_stokno", {"STOKNO", "DEPONO"})};
    return def;
}

// The values of one field from the first record to the end (or from the last one back).
inline QStringList walk(db::Table& table, const QString& field)
{
    QStringList values;
    table.first();
    while (!table.eof()) {
        values << table.fieldByName(field).asString();
        table.next();
    }
    return values;
}

inline QStringList walkBack(db::Table& table, const QString& field)
{
    QStringList values;
    table.last();
    while (!table.bof()) {
        values << table.fieldByName(field).asString();
        table.prior();
    }
    return values;
}

// Appends and posts one row with the given field values.
inline void addRow(db::Table& table, const QVariantMap& values)
{
    table.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        table.fieldByName(it.key()).setValue(it.value());
    table.post();
}

} // namespace dbtest

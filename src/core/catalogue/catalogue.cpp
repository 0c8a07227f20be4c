/*
 * Gathers the table definitions and the column metadata of the subsystems into two lists, each
 * built on first use, and indexes them by name. The indexes hold pointers into those lists, which
 * stay unchanged until the program ends, so a found pointer may be kept. Names pass through the
 * same key functions when stored and when asked for, which is what makes the spellings match.
 */
#include "core/catalogue/catalogue.h"

#include <QHash>

#include "core/catalogue/subsystems.h"

namespace core::catalogue {

namespace {

// Trims, cuts at the last dot and lowers: " C_HRKT.DB" and "c_hrkt" both give "c_hrkt".
QString tableKey(const QString& name)
{
    QString key = name.trimmed();
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        key.truncate(dot);
    return key.toLower();
}

// The table part is lowered and the column part raised: "C_HRKT.DB" with "kpb_tutar" gives
// "c_hrkt.KPB_TUTAR".
QString metaKey(const QString& table, const QString& column)
{
    return tableKey(table) + QLatin1Char('.') + column.toUpper();
}

} // namespace

const std::vector<db::TableDef>& allTables()
{
    static const std::vector<db::TableDef> tables = [] {
        std::vector<db::TableDef> all;
        for (auto part : {detail::coreTables, detail::stockTables, detail::accountsTables, detail::invoicesTables,
                          detail::designsTables, detail::instalmentsTables, detail::productionTables,
                          detail::labelsTables, detail::edocsTables}) {
            auto tables = part();
            all.insert(all.end(), std::make_move_iterator(tables.begin()), std::make_move_iterator(tables.end()));
        }
        return all;
    }();
    return tables;
}

const db::TableDef* findTable(const QString& name)
{
    static const QHash<QString, const db::TableDef*> byName = [] {
        QHash<QString, const db::TableDef*> map;
        for (const db::TableDef& t : allTables())
            map.insert(tableKey(t.fileName), &t);
        return map;
    }();
    return byName.value(tableKey(name), nullptr);
}

const db::ColumnDef* findColumn(const db::TableDef& table, const QString& column)
{
    for (const db::ColumnDef& c : table.columns) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const std::vector<ColumnMeta>& allColumnMeta()
{
    static const std::vector<ColumnMeta> merged = [] {
        std::vector<ColumnMeta> lines;
        for (auto part : {detail::coreMeta, detail::stockMeta, detail::accountsMeta, detail::invoicesMeta,
                          detail::instalmentsMeta, detail::productionMeta, detail::labelsMeta, detail::edocsMeta})
            part(lines);
        // Several lines of one column (a Tag here, display words there) become one entry.
        std::vector<ColumnMeta> result;
        // Holds positions, not pointers, because result may move its elements as it grows.
        QHash<QString, std::size_t> at;
        for (ColumnMeta& line : lines) {
            const QString key = metaKey(line.table, line.column);
            const auto found = at.constFind(key);
            if (found == at.constEnd()) {
                at.insert(key, result.size());
                result.push_back(std::move(line));
                continue;
            }
            // A later line overrides only what it fills in. A tag of 0 or an empty text keeps the
            // earlier value, so a line with tag 10 followed by one with only a label gives an
            // entry with both.
            ColumnMeta& into = result[*found];
            if (line.tag != 0)
                into.tag = line.tag;
            for (auto field : {&ColumnMeta::displayFormat, &ColumnMeta::editFormat, &ColumnMeta::displayValues,
                               &ColumnMeta::editMask, &ColumnMeta::displayLabel}) {
                if (!(line.*field).isEmpty())
                    into.*field = line.*field;
            }
        }
        return result;
    }();
    return merged;
}

const ColumnMeta* findColumnMeta(const QString& table, const QString& column)
{
    static const QHash<QString, const ColumnMeta*> byKey = [] {
        QHash<QString, const ColumnMeta*> map;
        for (const ColumnMeta& m : allColumnMeta())
            map.insert(metaKey(m.table, m.column), &m);
        return map;
    }();
    return byKey.value(metaKey(table, column), nullptr);
}

} // namespace core::catalogue

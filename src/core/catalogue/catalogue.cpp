#include "core/catalogue/catalogue.h"

#include <QHash>

#include "core/catalogue/subsystems.h"

namespace core::catalogue {

namespace {

QString tableKey(const QString& name)
{
    QString key = name.trimmed();
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        key.truncate(dot);
    return key.toLower();
}

QString metaKey(const QString& table, const QString& column)
{
    return tableKey(table) + QLatin1Char('.') + column.toUpper();
}

QString quoted(const QString& identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString sqlType(db::FieldType type)
{
    switch (type) {
    case db::FieldType::Alpha:
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::Timestamp:
    case db::FieldType::Memo:
        return QStringLiteral("TEXT");
    case db::FieldType::Number:
    case db::FieldType::Money:
    case db::FieldType::Bcd:
        return QStringLiteral("REAL");
    case db::FieldType::Short:
    case db::FieldType::Long:
    case db::FieldType::Logical:
        return QStringLiteral("INTEGER");
    case db::FieldType::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case db::FieldType::Graphic:
    case db::FieldType::Binary:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

bool isText(db::FieldType type)
{
    return type == db::FieldType::Alpha || type == db::FieldType::Memo;
}

} // namespace

const std::vector<db::TableDef>& allTables()
{
    static const std::vector<db::TableDef> tables = [] {
        std::vector<db::TableDef> all;
        for (auto part : {detail::coreTables, detail::stockTables, detail::accountsTables,
                           detail::invoicesTables, detail::designsTables,
                           detail::instalmentsTables, detail::productionTables,
                           detail::labelsTables, detail::edocsTables}) {
            auto tables = part();
            all.insert(all.end(), std::make_move_iterator(tables.begin()),
                       std::make_move_iterator(tables.end()));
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

QStringList createSql(const db::TableDef& table, const CreateOptions& options)
{
    const QString name = table.name();
    QStringList parts;
    bool autoKey = false;
    for (const db::ColumnDef& c : table.columns) {
        QString line = quoted(c.name) + QLatin1Char(' ') + sqlType(c.type);
        if (c.type == db::FieldType::AutoInc)
            autoKey = true;
        if (isText(c.type) && !options.textCollation.isEmpty())
            line += QStringLiteral(" COLLATE ") + options.textCollation;
        parts << line;
    }
    if (!autoKey && !table.primaryKey.isEmpty()) {
        QStringList keys;
        for (const QString& k : table.primaryKey)
            keys << quoted(k);
        parts << QStringLiteral("PRIMARY KEY (") + keys.join(QStringLiteral(", ")) +
                     QLatin1Char(')');
    }
    QStringList statements;
    statements << QStringLiteral("CREATE TABLE ") + quoted(name) + QStringLiteral(" (\n  ") +
                      parts.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)");
    const QString caseCollation =
        options.caseCollation.isEmpty() ? QStringLiteral("NOCASE") : options.caseCollation;
    for (const db::IndexDef& index : table.indexes) {
        QStringList fields;
        for (const QString& f : index.fields) {
            QString item = quoted(f);
            const db::ColumnDef* column = findColumn(table, f);
            if (index.caseInsensitive && column && isText(column->type))
                item += QStringLiteral(" COLLATE ") + caseCollation;
            else if (column && isText(column->type) && !options.textCollation.isEmpty())
                item += QStringLiteral(" COLLATE ") + options.textCollation;
            if (index.descending)
                item += QStringLiteral(" DESC");
            fields << item;
        }
        statements << QStringLiteral("CREATE ") +
                          (index.unique ? QStringLiteral("UNIQUE ") : QString()) +
                          QStringLiteral("INDEX ") + quoted(name + QStringLiteral("__") + index.name) +
                          QStringLiteral(" ON ") + quoted(name) + QStringLiteral(" (") +
                          fields.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return statements;
}

const std::vector<ColumnMeta>& allColumnMeta()
{
    static const std::vector<ColumnMeta> merged = [] {
        std::vector<ColumnMeta> lines;
        for (auto part : {detail::coreMeta, detail::stockMeta, detail::accountsMeta,
                           detail::invoicesMeta, detail::instalmentsMeta,
                           detail::productionMeta, detail::labelsMeta, detail::edocsMeta})
            part(lines);
        // Several lines of one column (a Tag here, display words there) become one entry.
        std::vector<ColumnMeta> result;
        QHash<QString, std::size_t> at;
        for (ColumnMeta& line : lines) {
            const QString key = metaKey(line.table, line.column);
            const auto found = at.constFind(key);
            if (found == at.constEnd()) {
                at.insert(key, result.size());
                result.push_back(std::move(line));
                continue;
            }
            ColumnMeta& into = result[*found];
            if (line.tag != 0)
                into.tag = line.tag;
            for (auto field : {&ColumnMeta::displayFormat, &ColumnMeta::editFormat,
                               &ColumnMeta::displayValues, &ColumnMeta::editMask,
                               &ColumnMeta::displayLabel}) {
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

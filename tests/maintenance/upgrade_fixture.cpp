/*
 * Builds the old data folders that the upgrade tests work on. The constructor makes three
 * databases in a temporary directory, and create derives an old table from the current catalogue
 * definition and writes one row whose values later show whether data was kept. oldTablesFor reads
 * an upgrade plan backwards, turning its actions into the state a table had before them, and its
 * result is what create takes. The marker column is worked out again from the same OldTable when a
 * test checks the row, so it is never stored.
 */
#include "upgrade_fixture.h"

#include <QDir>
#include <algorithm>
#include <stdexcept>

#include "core/catalogue/catalogue.h"
#include "db/query.h"
#include "maintenance/upgrade/schema_change.h"

namespace upgradetest {

using maintenance::upgrade::Action;

OldFolders::OldFolders()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    const QDir base(dir_.path());
    root_ = base.filePath(QStringLiteral("DATA"));
    company_ = base.filePath(QStringLiteral("DATA/01"));
    template_ = base.filePath(QStringLiteral("freedb"));
    // mkpath also makes missing parents, so DATA comes into being with DATA/01 before the root
    // database is created in it.
    base.mkpath(company_);
    base.mkpath(template_);
    rootDb_ = db::Database::create(root_);
    companyDb_ = db::Database::create(company_);
    templateDb_ = db::Database::create(template_);
}

maintenance::UpgradeFolders OldFolders::folders() const
{
    return {root_, company_, template_};
}

db::Database& OldFolders::database(Target target)
{
    switch (target) {
    case Target::Company: return companyDb_;
    case Target::DataRoot: return rootDb_;
    case Target::Template: return templateDb_;
    }
    return companyDb_;
}

namespace {

bool listed(const QStringList& list, const QString& name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

// Throws with the table's name instead of returning null, so a misspelt name in a test or plan
// stops at once.
const db::TableDef& currentTable(const QString& name)
{
    const db::TableDef* def = core::catalogue::findTable(name);
    if (!def)
        throw std::runtime_error("no such table in the catalogue: " + name.toStdString());
    return *def;
}

} // namespace

// Picks the first text column that can hold the ten-character marker. A missing column could not
// be written, and a narrowed one already takes narrowValue. An empty result means no column fits,
// and callers then leave the marker out.
QString OldFolders::markerColumn(const OldTable& old)
{
    for (const db::ColumnDef& c : currentTable(old.table).columns)
        if (c.type == db::FieldType::Alpha && c.size >= marker().size() && !listed(old.missing, c.name)
            && !old.narrower.count(c.name))
            return c.name;
    return {};
}

void OldFolders::create(const OldTable& old)
{
    // A copy is changed, so the catalogue's own definition stays current for later comparisons.
    db::TableDef def = currentTable(old.table);
    std::vector<db::ColumnDef> columns;
    for (db::ColumnDef c : def.columns) {
        if (listed(old.missing, c.name))
            continue;
        if (const auto it = old.narrower.find(c.name); it != old.narrower.end())
            c.size = it->second;
        columns.push_back(c);
    }
    columns.insert(columns.end(), old.obsolete.begin(), old.obsolete.end());
    def.columns = columns;
    std::vector<db::IndexDef> indexes;
    for (const db::IndexDef& index : def.indexes) {
        // An index on a missing column cannot be made, so it is left out even when missingIndexes
        // does not name it.
        const bool lacksField = std::any_of(index.fields.begin(), index.fields.end(),
                                            [&old](const QString& f) { return listed(old.missing, f); });
        if (!lacksField && !listed(old.missingIndexes, index.name))
            indexes.push_back(index);
    }
    def.indexes = indexes;
    db::Database& database = this->database(old.target);
    database.createTable(def);

    // Names and values grow in step, as the values are bound by position.
    QStringList names;
    QVariantList values;
    if (const QString m = markerColumn(old); !m.isEmpty()) {
        names << m;
        values << marker();
    }
    for (const auto& [column, width] : old.narrower) {
        names << column;
        values << narrowValue();
    }
    for (const db::ColumnDef& c : old.obsolete) {
        names << c.name;
        values << QStringLiteral("eski not");
    }
    QStringList quotedNames, marks;
    for (const QString& n : names) {
        quotedNames << maintenance::upgrade::quoted(n);
        marks << QStringLiteral("?");
    }
    // With no column to fill, a column list would be empty and the statement invalid, so the row
    // is made from defaults. With two names it ends in "VALUES (?,?)".
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(maintenance::upgrade::quoted(def.name()))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(maintenance::upgrade::quoted(def.name()), quotedNames.join(QLatin1Char(',')),
                   marks.join(QLatin1Char(',')));
    db::Query insert(database, sql);
    for (const QVariant& v : values)
        insert.addBindValue(v);
    insert.exec();
}

void OldFolders::createCurrent(Target target, const QString& table)
{
    database(target).createTable(currentTable(table));
}

std::vector<OldTable> oldTablesFor(maintenance::UpgradeStep step, bool alreadyAdded)
{
    std::vector<OldTable> tables;
    // Gathers the actions on one table into a single entry, in order of first mention. The
    // reference points into the vector, so it must be used before the next call, which may move
    // the entries.
    auto entry = [&tables](Target target, const QString& table) -> OldTable& {
        for (OldTable& t : tables)
            if (t.target == target && t.table.compare(table, Qt::CaseInsensitive) == 0)
                return t;
        tables.push_back(OldTable{target, table, {}, {}, {}, {}});
        return tables.back();
    };
    for (const Action& action : maintenance::upgrade::upgradePlan(step).actions) {
        switch (action.kind) {
        case Action::Kind::AddColumns: {
            OldTable& old = entry(action.target, action.table);
            // The half is rounded down: of 17 columns the first 8 are present and 9 are missing. A
            // single column gives 0 and stays missing.
            const std::size_t first = alreadyAdded ? action.columns.size() / 2 : 0;
            // A column the catalogue lacks is not listed, since the table built from the catalogue
            // lacks it anyway.
            for (std::size_t i = first; i < action.columns.size(); ++i)
                if (core::catalogue::findColumn(currentTable(action.table), action.columns[i].name))
                    old.missing << action.columns[i].name;
            break;
        }
        case Action::Kind::DropColumn:
            // A column that is still current is already in the table; adding it as obsolete would
            // create it twice. The table is listed all the same, because the step needs it to
            // exist.
            if (!core::catalogue::findColumn(currentTable(action.table), action.column))
                entry(action.target, action.table).obsolete.push_back({action.column, db::FieldType::Memo, 0});
            else
                entry(action.target, action.table);
            break;
        case Action::Kind::Widen: entry(action.target, action.table).narrower[action.column] = 10; break;
        case Action::Kind::RebuildIndex: entry(action.target, action.table).missingIndexes << action.index; break;
        case Action::Kind::WriteStateWords: entry(action.target, action.table); break;
        case Action::Kind::FillStateCodes:
            entry(action.target, action.table);
            entry(action.target, action.headerTable);
            break;
        }
    }
    return tables;
}

// Names are put in upper case so that a difference in case alone does not count.
QStringList describeColumns(const std::vector<db::ColumnDef>& columns)
{
    QStringList out;
    for (const db::ColumnDef& c : columns)
        out << QStringLiteral("%1:%2:%3").arg(c.name.toUpper()).arg(int(c.type)).arg(c.size);
    return out;
}

QStringList sortedColumns(const std::vector<db::ColumnDef>& columns)
{
    QStringList out = describeColumns(columns);
    out.sort();
    return out;
}

} // namespace upgradetest

#pragma once

// Data folders of an older release for the upgrade tests: a data root, a company folder and a
// template folder in a temporary directory, with tables made from the current catalogue less what an
// upgrade step adds (or with what it drops, or narrower than it widens to).

#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "db/database.h"
#include "maintenance/upgrade/upgrade_plan.h"

namespace upgradetest {

using maintenance::upgrade::Target;

// How an old table differs from the current one.
struct OldTable {
    Target target = Target::Company;
    QString table;
    QStringList missing;                 // columns the old table lacks
    std::vector<db::ColumnDef> obsolete; // columns the old table still has
    std::map<QString, int> narrower;     // column -> old width
    QStringList missingIndexes;
};

class OldFolders {
public:
    OldFolders();

    maintenance::UpgradeFolders folders() const;
    db::Database& database(Target target);

    // Creates the old table and one row in it: a marker text in its first text column that the
    // step does not touch, and "Tamamlandı" in every narrowed column.
    void create(const OldTable& old);
    // Creates the current table without rows.
    void createCurrent(Target target, const QString& table);

    static QString marker() { return QStringLiteral("ESKİ KAYIT"); }
    static QString narrowValue() { return QStringLiteral("Tamamlandı"); }
    // The column that holds the marker.
    static QString markerColumn(const OldTable& old);

private:
    QTemporaryDir dir_;
    QString root_, company_, template_;
    db::Database rootDb_, companyDb_, templateDb_;
};

// The old tables that a step finds, from its plan: the columns it adds are missing (when
// `alreadyAdded` is set, the first half of every added set is already there, as after a run that
// stopped half-way), the columns it drops are there, the columns it widens are 10 wide and the
// indexes it rebuilds are missing.
std::vector<OldTable> oldTablesFor(maintenance::UpgradeStep step, bool alreadyAdded = false);

// Columns (name, type, width) of a table, in order.
QStringList describeColumns(const std::vector<db::ColumnDef>& columns);
// The same sorted, so that only the set counts.
QStringList sortedColumns(const std::vector<db::ColumnDef>& columns);

} // namespace upgradetest

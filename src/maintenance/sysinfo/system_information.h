#pragma once

// What the system information screen shows, apart from the screen: the age of the last backup,
// the display of a drive's fullness, the row counts of the main tables, and whether the computer
// is online.

#include <QDate>
#include <QString>
#include <optional>

#include "maintenance/backup/disk_fullness.h"

namespace maintenance {

// The month and year of this version.
QString versionDate();

// " (Bugün)", " (Dün)", " (n Gün Önce )", or " - TARİH SORUNLU" for a date after today; empty for
// no date.
QString backupAgeText(const QDate& lastBackup, const QDate& today);

struct DiskDisplay {
    QString caption;  // "<drive> Diski Doluluk Durumu: "
    int maximum = 0;  // whole MiB
    int position = 0; // used MiB
    int percent = 0;
    bool red = false; // more than 85 % used
};
std::optional<DiskDisplay> diskDisplay(const std::optional<DriveSpace>& space);

// Row counts by COUNT(*) on the tables themselves (the filters and ranges of open views neither
// count nor change); nullopt for a table that cannot be counted.
struct RowCounts {
    std::optional<qint64> companies, accounts, accountMovements, stocks, stockMovements, invoices, invoiceLines;
};
RowCounts countRows(const QString& dataRoot, const QString& companyFolder);

// A count above this shows red on white.
inline constexpr qint64 kLargeCount = 30000;

// A network connection other than the loopback is up.
bool isOnline();

} // namespace maintenance

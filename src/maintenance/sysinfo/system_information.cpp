/*
 * Gathers the figures a system information screen displays and leaves the drawing to its caller.
 * Backup age and disk fullness are worked out purely from the values passed in, while row counts
 * open the stores on disk and the online check reads the system's network state. The functions
 * share no state and can be called in any order. Missing input or an uncountable table gives an
 * empty text or nullopt instead of an error.
 */
#include "maintenance/sysinfo/system_information.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/database.h"
#include "db/query.h"
#include "db/sql_names.h"

namespace maintenance {

QString versionDate()
{
    return QStringLiteral("Mart") + QLatin1Char(' ') + QStringLiteral("2025");
}

QString backupAgeText(const QDate& lastBackup, const QDate& today)
{
    if (!lastBackup.isValid())
        return {};
    const qint64 days = lastBackup.daysTo(today);
    if (days < 0)
        return QStringLiteral(" - TARİH SORUNLU");
    if (days == 0)
        return QStringLiteral(" (Bugün)");
    if (days == 1)
        return QStringLiteral(" (Dün)");
    return QStringLiteral(" (") + QString::number(days) + QStringLiteral(" Gün Önce )");
}

std::optional<DiskDisplay> diskDisplay(const std::optional<DriveSpace>& space)
{
    if (!space)
        return std::nullopt;
    const qint64 total = space->totalBytes / 1024 / 1024;
    const qint64 free = space->freeBytes / 1024 / 1024;
    // Besides refusing a meaningless size, this keeps the division by display.maximum below from
    // dividing by zero, for instance for a drive of less than 1 MiB.
    if (total <= 0)
        return std::nullopt;
    DiskDisplay display;
    display.caption = space->drive + QStringLiteral(" Diski Doluluk Durumu: ");
    display.maximum = int(total);
    display.position = int(total - free);
    // Widened before multiplying, since used MiB times 100 can pass the int range on large drives.
    // With 1000 MiB in total and 140 free, 860 * 100 / 1000 gives 86, which is red; exactly 85 is
    // not.
    display.percent = int(qint64(display.position) * 100 / display.maximum);
    display.red = display.percent > 85;
    return display;
}

namespace {

std::optional<qint64> countOf(const QString& folder, const char* table)
{
    try {
        const db::Database database = db::Database::open(folder);
        if (!database.hasTable(QLatin1String(table)))
            return std::nullopt;
        db::Query count(database,
                        QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::quotedTableName(QLatin1String(table))));
        count.open();
        return count.field(0).asInteger();
    } catch (const std::exception&) {
        // A failure counts only against this table, so countRows still fills in the others.
        return std::nullopt;
    }
}

} // namespace

RowCounts countRows(const QString& dataRoot, const QString& companyFolder)
{
    RowCounts counts;
    counts.companies = countOf(dataRoot, "isyeri");
    if (companyFolder.isEmpty())
        return counts;
    counts.accounts = countOf(companyFolder, "cari");
    counts.accountMovements = countOf(companyFolder, "c_hrkt");
    counts.stocks = countOf(companyFolder, "stok");
    counts.stockMovements = countOf(companyFolder, "s_hrkt");
    counts.invoices = countOf(companyFolder, "fatura");
    counts.invoiceLines = countOf(companyFolder, "f_hrkt");
    return counts;
}

bool isOnline()
{
    const QDir interfaces(QStringLiteral("/sys/class/net"));
    if (!interfaces.exists())
        return true; // no way to tell here: taken as online
    for (const QString& name : interfaces.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (name == QLatin1String("lo"))
            continue;
        // The kernel writes the state with a trailing newline, hence the trim before comparing;
        // one interface that is "up" is enough.
        QFile state(interfaces.filePath(name + QStringLiteral("/operstate")));
        if (state.open(QIODevice::ReadOnly) && state.readAll().trimmed() == "up")
            return true;
    }
    return false;
}

} // namespace maintenance

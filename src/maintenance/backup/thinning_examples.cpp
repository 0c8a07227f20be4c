/*
 * Counts back from the given date in three loops and pairs each day's folder name with a keep
 * mark, the newest day first in every list.
 */
#include "maintenance/backup/thinning_examples.h"

#include "maintenance/backup/backup_names.h"

namespace maintenance {

ThinningExamples thinningExamples(const QDate& today)
{
    ThinningExamples examples;
    // Both bounds are inclusive: 61 entries here, then 60 and 101 below.
    for (int days = 0; days <= 60; ++days)
        examples.lastTwoMonths.append({dayFolderName(today.addDays(-days)), true});
    for (int days = 61; days <= 120; ++days) {
        const QDate day = today.addDays(-days);
        examples.lastYear.append({dayFolderName(day), day.day() == 1 || day.day() == 15});
    }
    for (int days = 365; days <= 465; ++days) {
        const QDate day = today.addDays(-days);
        examples.olderYears.append({dayFolderName(day), day.day() == 1});
    }
    return examples;
}

} // namespace maintenance

#pragma once

// The example lists of the backup thinning advice: which day folders to keep and which may go,
// computed from today's date (not read from the backup folder; nothing is deleted).

#include <QDate>
#include <QList>
#include <QString>

namespace maintenance {

struct ThinningExample {
    QString dayName; // year, month, day digits
    bool keep = true;
};

struct ThinningExamples {
    QList<ThinningExample> lastTwoMonths; // today and the 60 days before: all kept
    QList<ThinningExample> lastYear;      // 61 to 120 days ago: the 1st and the 15th kept
    QList<ThinningExample> olderYears;    // 365 to 465 days ago: the 1st kept
};

ThinningExamples thinningExamples(const QDate& today);

} // namespace maintenance

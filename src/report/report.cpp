/*
 * Each band accessor passes its own slot and kind to ensure(), so a slot stays null until its band
 * is first asked for.
 */
#include "report/report.h"

namespace report {

namespace {

template <class T> T& ensure(std::unique_ptr<T>& band, BandKind kind)
{
    // Only an empty slot is filled, so repeated calls return the same band with its contents kept.
    if (!band)
        band = std::make_unique<T>(kind);
    return *band;
}

} // namespace

Report::Report() = default;
Report::~Report() = default;

Band& Report::title()
{
    return ensure(title_, BandKind::Title);
}

Band& Report::pageHeader()
{
    return ensure(pageHeader_, BandKind::PageHeader);
}

Band& Report::columnHeader()
{
    return ensure(columnHeader_, BandKind::ColumnHeader);
}

DataBand& Report::detail()
{
    return ensure(detail_, BandKind::Detail);
}

Band& Report::summary()
{
    return ensure(summary_, BandKind::Summary);
}

Band& Report::pageFooter()
{
    return ensure(pageFooter_, BandKind::PageFooter);
}

} // namespace report

/*
 * Takes a snapshot of the open views and queries of the two modules and later opens again those
 * that have been closed since. The snapshot holds plain pointers into the modules, so it must not
 * outlive them.
 */
#include "core/data/open_tables.h"

#include "core/data/data_modules.h"
#include "db/query.h"

namespace core {

OpenTables OpenTables::of(TData& data, TData2& data2)
{
    OpenTables open;
    for (DataModule* module : {static_cast<DataModule*>(&data), static_cast<DataModule*>(&data2)}) {
        for (db::Table* view : module->tables())
            if (view->isActive())
                open.views_.push_back({view, view->bookmark()});
        for (db::Query* query : module->queries())
            if (query->isActive())
                open.queries_.push_back(query);
    }
    return open;
}

OpenTables OpenTables::now()
{
    return of(Data(), Data2());
}

void OpenTables::reopen() const
{
    for (const OpenView& open : views_) {
        if (open.view->isActive())
            continue;
        open.view->open();
        if (open.at && open.view->bookmarkValid(open.at))
            open.view->gotoBookmark(open.at);
    }
    // Queries come after all the views and have no stored position, so a reopened one is not moved
    // to its former record.
    for (db::Query* query : queries_)
        if (!query->isActive())
            query->open();
}

} // namespace core

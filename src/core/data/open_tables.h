#pragma once

// The views and queries of both data modules that are open at a moment, each view with the record
// it stands on, so that a step which closes every table (the restore guide reading the backup
// folder from the settings, or closing them for an outside tool) can put them back as they were
// when the program goes on without a restore.

#include <vector>

#include "db/table.h"

namespace db {
class Query;
}

namespace core {

class TData;
class TData2;

class OpenTables {
public:
    // What is open now in both modules, in component order (a master before the views that follow it).
    static OpenTables of(TData& data, TData2& data2);
    static OpenTables now(); // of Data() and Data2()

    // Opens again, in the same order, every view and query of the list that is closed now, each
    // view on the record it stood on when that record is still there (else on its first). Views
    // that are open already are left as they are. The first view that cannot open raises its error.
    void reopen() const;

    bool empty() const { return views_.empty() && queries_.empty(); }

private:
    struct OpenView {
        db::Table* view;
        db::Bookmark at;
    };
    std::vector<OpenView> views_;
    std::vector<db::Query*> queries_;
};

} // namespace core

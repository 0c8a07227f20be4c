#include "core/users/login_log.h"

#include "core/users/users_globals.h"
#include "db/table.h"
#include "db/transaction.h"

namespace core {

LogDeleteRight loginLogDeleteRight(const QString& loggedInName)
{
    if (loggedInName == kAdministratorName)
        return LogDeleteRight::Granted;
    if (loggedInName.isEmpty())
        return LogDeleteRight::NeedsAdministratorCheck;
    return LogDeleteRight::Refused;
}

int deleteListedLogRows(db::Table& view)
{
    int deleted = 0;
    db::Transaction transaction(view.database());
    view.disableControls();
    try {
        // Always the first listed row, until none is left: exactly the rows of the filter.
        while (!view.isEmpty()) {
            view.first();
            view.remove();
            ++deleted;
        }
        transaction.commit();
    } catch (...) {
        view.enableControls();
        throw;
    }
    view.enableControls();
    return deleted;
}

} // namespace core

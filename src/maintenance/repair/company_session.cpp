#include "maintenance/repair/company_session.h"

#include <QString>
#include <optional>

#include "db/database.h"
#include "db/errors.h"

namespace maintenance {

namespace {

struct Session {
    QString folder;
    bool checkDue = false;
};

// The company this run works on: at most one at a time.
std::optional<Session>& current()
{
    static std::optional<Session> session;
    return session;
}

} // namespace

bool companyBalanceCheckDue(const db::Database& company)
{
    if (!company.isValid())
        return false;
    const QString folder = company.folder();
    std::optional<Session>& session = current();
    if (session && session->folder == folder)
        return session->checkDue;
    leaveCompany();
    bool found = false;
    try {
        found = company.inUseMark();
        if (!found)
            db::Database(company).setInUseMark(true);
    } catch (const db::Error&) {
        return false;
    }
    session = Session{folder, found};
    return found;
}

void companyBalancesChecked(const db::Database& company)
{
    std::optional<Session>& session = current();
    if (session && company.isValid() && session->folder == company.folder())
        session->checkDue = false;
}

void leaveCompany()
{
    std::optional<Session>& session = current();
    if (!session)
        return;
    const Session left = *session;
    session.reset();
    if (left.checkDue)
        return;
    try {
        db::Database::open(left.folder).setInUseMark(false);
    } catch (const db::Error&) {
        // The folder is gone or cannot be written: there is no mark to clear.
    }
}

} // namespace maintenance

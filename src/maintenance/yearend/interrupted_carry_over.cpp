/*
 * Finds leftover staging folders by the pattern carryOverStagingName builds, recovers the company
 * code from each name, and renames the folder to that code or deletes it.
 */
#include "maintenance/yearend/interrupted_carry_over.h"

#include <QDir>
#include <QFileInfo>

#include "db/database.h"
#include "db/row_walk.h"
#include "maintenance/yearend/carry_over_company.h"

namespace maintenance {

namespace {

const QLatin1String kStagingEnd(".devrediliyor");

bool companyRowExists(const QString& dataRoot, const QString& code)
{
    bool found = false;
    db::walkRows(db::Database::open(dataRoot), QStringLiteral("SELECT 1 FROM isyeri WHERE KODU = ? LIMIT 1"), {code},
                 [&found](const db::RowReader&) { found = true; });
    return found;
}

} // namespace

QString carryOverStagingName(const QString& code)
{
    return QLatin1Char('.') + code + kStagingEnd;
}

void settleInterruptedCarryOvers(const QString& dataRoot)
{
    const QDir root(dataRoot);
    // The names start with a dot, so QDir::Hidden is needed to list them; NoSymLinks leaves
    // symbolic links out of the renaming and removal.
    const QStringList staging =
        root.entryList(QStringList{QStringLiteral(".*") + kStagingEnd}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : staging) {
        // Cuts the leading dot and the ending: ".F02.devrediliyor" gives "F02".
        const QString code = name.mid(1, name.size() - 1 - kStagingEnd.size());
        const QString folder = root.filePath(name);
        const QString company = root.filePath(code);
        // The order matters: && stops at a missing database file, so companyRowExists opens the
        // database only when its file is there.
        const bool whole = !carryOverFolderRefusal(code) && !QFileInfo::exists(company)
            && QFileInfo::exists(root.filePath(QLatin1String(db::Database::kFileName)))
            && companyRowExists(dataRoot, code);
        if (whole)
            QDir().rename(folder, company);
        else
            QDir(folder).removeRecursively();
    }
}

} // namespace maintenance

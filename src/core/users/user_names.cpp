/*
 * Sees to the unique index on user names at start and remembers the names that prevent it.
 * ensureUniqueUserNames fills the shared state, which sharedUserNames and reportSharedUserNames
 * read, so it has to run before them. Until it has run, both behave as if no name were shared.
 */
#include "core/users/user_names.h"

#include "core/catalogue/catalogue.h"
#include "db/database.h"
#include "db/query.h"
#include "ui/messages.h"

namespace core {

namespace {

const QString kIndex = QStringLiteral("i_kllncadi");

struct SharedNames {
    QStringList names;
    bool reported = false;
};

SharedNames& shared()
{
    static SharedNames state;
    return state;
}

// Null when the catalogue lacks the table or the index; the caller then leaves the database as it
// is.
const db::IndexDef* catalogueIndex()
{
    const db::TableDef* table = catalogue::findTable(QStringLiteral("kllnc"));
    if (!table)
        return nullptr;
    for (const db::IndexDef& index : table->indexes)
        if (index.name == kIndex)
            return &index;
    return nullptr;
}

} // namespace

QStringList ensureUniqueUserNames(db::Database& root)
{
    // Clears the reported flag along with the names, so names found by a new check can be reported
    // again.
    shared() = {};
    const db::IndexDef* wanted = catalogueIndex();
    if (!wanted || !root.hasTable(QStringLiteral("kllnc")))
        return {};
    // Only a unique index ends the work here; one with the right name that is not unique is
    // replaced below.
    for (const db::IndexDef& index : root.indexes(QStringLiteral("kllnc")))
        if (index.name.compare(kIndex, Qt::CaseInsensitive) == 0 && index.unique)
            return {};
    // Grouping is binary, as in the login check: "Ali" and "ali" do not clash, and rows without a
    // name are ignored.
    db::Query duplicates(root,
                         QStringLiteral("SELECT KLLNCADI FROM kllnc WHERE KLLNCADI IS NOT NULL "
                                        "GROUP BY KLLNCADI COLLATE BINARY HAVING COUNT(*) > 1 "
                                        "ORDER BY KLLNCADI COLLATE BINARY"));
    duplicates.open();
    QStringList names;
    for (; !duplicates.eof(); duplicates.next())
        names << duplicates.field(0).asString();
    // Returns before any index is touched, since a unique index cannot be built over duplicates.
    if (!names.isEmpty()) {
        shared().names = names;
        return names;
    }
    // The name has to be free before the unique index can be created under it.
    for (const db::IndexDef& index : root.indexes(QStringLiteral("kllnc")))
        if (index.name.compare(kIndex, Qt::CaseInsensitive) == 0)
            root.dropIndex(QStringLiteral("kllnc"), index.name);
    root.createIndex(QStringLiteral("kllnc"), *wanted);
    return {};
}

QStringList sharedUserNames()
{
    return shared().names;
}

void reportSharedUserNames()
{
    SharedNames& state = shared();
    if (state.names.isEmpty() || state.reported)
        return;
    state.reported = true;
    ui::messages().warning(
        QStringLiteral("Uyarı"),
        QStringLiteral("Aşağıdaki Kullanıcı Adları Birden Fazla Kullanıcı Kaydında Kullanılıyor:\r")
            + state.names.join(QStringLiteral(", "))
            + QStringLiteral("\r\rBu Adlarla Oturum Açılamaz. Lütfen Kullanıcı Kaydı Bölümünden Her Kullanıcıya "
                             "Ayrı Bir Kullanıcı Adı Veriniz."));
}

} // namespace core

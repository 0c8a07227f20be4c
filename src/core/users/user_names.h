#pragma once

// User names are unique: the data root's `kllnc` has a unique index on KLLNCADI. A data root made
// before the index existed gets it at start; when its users already share a name the index cannot
// be made, and those names are kept for the administrator's report (the users concerned cannot log
// in until the names are changed on the user screen).

#include <QStringList>

namespace db {
class Database;
}

namespace core {

// Makes the unique index of user names when it is missing. Answers the names used by more than one
// user (the index is then left out), in name order; empty when every name is unique.
QStringList ensureUniqueUserNames(db::Database& root);

// The names ensureUniqueUserNames found shared in this run.
QStringList sharedUserNames();

// The administrator's report of shared names ("Uyarı"); nothing when there are none. Shown once
// per run.
void reportSharedUserNames();

} // namespace core

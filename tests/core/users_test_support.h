#pragma once

// A program folder with users: helpers that save users through Data.kullanici with its rules, set
// the login switches of g_ayar, change a user's rights row and log a user in as the login does.

#include <QStringList>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "db/table.h"

namespace kvtest {

class UsersFixture {
public:
    UsersFixture();
    ~UsersFixture();

    core::TData& data() { return program.data(); }
    db::Table& users() { return data().kullanici(); }
    db::Table& settings() { return data().g_ayar(); }

    // Saves a user (rules run, the screen not showing); gives its key.
    qint64 addUser(const QString& userName, const QString& password, const QString& firstName = QStringLiteral("Ali"));
    // Login at start, the rights system, the administrator password.
    void setSwitches(bool loginAtStart, bool rightsSystem, const QString& adminPassword = QStringLiteral("Gizli1"));
    // Sets fields of the user's rights row (SQL, as another workstation would have saved them).
    void setRights(qint64 userKey, const QStringList& fields, bool on);
    void removeRightsRow(qint64 userKey);
    int rowCount(const QString& table, bool companyTable = false);
    // The session after a successful login of this user (0: the administrator) and the rights loaded.
    void logIn(const QString& name, qint64 key);

    ProgramFolderFixture program;
    ScriptedMessagesScope boxes;
};

} // namespace kvtest

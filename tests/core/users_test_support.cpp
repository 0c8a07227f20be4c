/*
 * Gives the user tests a program folder whose settings table holds a record, and brings it to a
 * wanted state by two roads. Users and switches go through the program's tables, while rights rows
 * are changed with SQL beside them. The rights check and the application state are global to the
 * process, so the destructor resets them for the next test.
 */
#include "users_test_support.h"

#include <gtest/gtest.h>

#include "core/rights/rights.h"
#include "core/forms/main_form_lock.h"
#include "core/users/rights_loader.h"
#include "core/users/session.h"
#include "db/query.h"
#include "platform/app_state.h"

namespace kvtest {

UsersFixture::UsersFixture()
{
    // setSwitches edits the current record, so an empty table is given a blank one here.
    db::Table& g = settings();
    if (g.isEmpty()) {
        g.append();
        g.post();
    }
}

UsersFixture::~UsersFixture()
{
    core::setRightsCheck({});
    platform::appState().clear();
}

qint64 UsersFixture::addUser(const QString& userName, const QString& password, const QString& firstName)
{
    db::Table& u = users();
    u.append();
    u.fieldByName(QStringLiteral("ADI")).setAsString(firstName);
    u.fieldByName(QStringLiteral("KLLNCADI")).setAsString(userName);
    u.fieldByName(QStringLiteral("PAROLA")).setAsString(password);
    u.fieldByName(QStringLiteral("PAROLATEKRAR")).setAsString(password);
    u.post();
    // The record just posted is still the current one, so its key can be read from it.
    return u.fieldByName(QStringLiteral("AUTO_KLLNCNO")).asInteger();
}

void UsersFixture::setSwitches(bool loginAtStart, bool rightsSystem, const QString& adminPassword)
{
    db::Table& g = settings();
    g.edit();
    g.fieldByName(QStringLiteral("PWD")).setAsString(adminPassword);
    g.fieldByName(QStringLiteral("ACILISTA_SIFRELEMEAKTIF")).setAsBoolean(loginAtStart);
    g.fieldByName(QStringLiteral("LOGICAL1")).setAsBoolean(rightsSystem);
    g.post();
}

void UsersFixture::setRights(qint64 userKey, const QStringList& fields, bool on)
{
    for (const QString& field : fields) {
        // Field names come from the test's own tables; checked against the columns all the same.
        bool known = false;
        for (const db::ColumnDef& c : program.rootDatabase().columns(QStringLiteral("s_lst")))
            known = known || c.name == field;
        ASSERT_TRUE(known) << qPrintable(field);
        // A column name cannot be bound as a parameter, so it is put into the text after the check
        // above. A failed ASSERT leaves this function only, not the calling test.
        db::Query q(program.rootDatabase(), QStringLiteral("UPDATE s_lst SET %1 = ? WHERE KLLNC_NO = ?").arg(field));
        q.addBindValue(on);
        q.addBindValue(double(userKey));
        q.exec();
    }
}

void UsersFixture::removeRightsRow(qint64 userKey)
{
    db::Query q(program.rootDatabase(), QStringLiteral("DELETE FROM s_lst WHERE KLLNC_NO = ?"));
    q.addBindValue(double(userKey));
    q.exec();
}

int UsersFixture::rowCount(const QString& table, bool companyTable)
{
    db::Query q(companyTable ? program.companyDatabase() : program.rootDatabase(),
                QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    q.open();
    // COUNT(*) gives one row even for an empty table.
    return int(q.field(0).asInteger());
}

void UsersFixture::logIn(const QString& name, qint64 key)
{
    core::setLoggedInUser(name, key);
    core::menu_yetki_kontrolu_atamasi(data(), nullptr);
}

} // namespace kvtest

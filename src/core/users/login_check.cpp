/*
 * Decides whether a name and password may log in, and records a login. checkLogin compares the
 * administrator name with the settings password and looks up other names in the user table, moving
 * its current record. verifyUserPassword then reads that record, so the lookup has to come first.
 * writeLoginRow copies from the same table and searches for the user again if the record has moved
 * on.
 */
#include "core/users/login_check.h"

#include <QDate>
#include <QTime>

#include "core/data/data_modules.h"
#include "core/settings/program_settings_rules.h"
#include "core/users/users_globals.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/password_hash.h"

namespace core {

namespace {

// Precondition: users stands on the record of the user logging in.
bool verifyUserPassword(db::Table& users, const QString& candidate)
{
    const platform::PasswordCheck check = platform::checkPassword(users.fieldByName("PAROLA").asString(), candidate);
    // Hash matches and refusals both end here; only a match with clear text goes on to rewrite the
    // stored value.
    if (check != platform::PasswordCheck::AcceptedClearText)
        return check == platform::PasswordCheck::Accepted;
    // A clear text of an older folder: replaced by its hash without running the user rules.
    const QString hash = platform::hashPassword(candidate);
    // Both columns get the same hash, because the user screen's post refuses a row whose PAROLA
    // and PAROLATEKRAR differ.
    db::Query update(users.database(),
                     QStringLiteral("UPDATE kllnc SET PAROLA = ?, PAROLATEKRAR = ? WHERE AUTO_KLLNCNO = ?"));
    update.addBindValue(hash);
    update.addBindValue(hash);
    update.addBindValue(users.fieldByName("AUTO_KLLNCNO").asInteger());
    update.exec();
    // The UPDATE went past the open table, which would otherwise still hold the clear text.
    users.refresh();
    return true;
}

// The binary collation counts exact spellings, so "Ali" and "ali" are two different names.
int usersNamed(db::Table& users, const QString& name)
{
    db::Query count(users.database(), QStringLiteral("SELECT COUNT(*) FROM kllnc WHERE KLLNCADI = ? COLLATE BINARY"));
    count.addBindValue(name);
    count.open();
    return int(count.field(0).asInteger());
}

} // namespace

LoginOutcome checkLogin(TData& data, const QString& name, const QString& password)
{
    if (name == kAdministratorName) {
        const bool ok = verifyAdministratorPassword(data.g_ayar(), password);
        return {ok ? LoginResult::Accepted : LoginResult::WrongPassword, 0};
    }
    db::Table& users = data.kullanici();
    if (name.isEmpty() || !users.isActive() || !users.locate(QStringLiteral("KLLNCADI"), {name}))
        return {LoginResult::UnknownUser, 0};
    // Comes before the password check, so that the result never depends on which of the namesakes
    // locate found.
    if (usersNamed(users, name) > 1)
        return {LoginResult::SharedName, 0};
    // Read before the password check, which may refresh the table.
    const qint64 key = users.fieldByName("AUTO_KLLNCNO").asInteger();
    if (!verifyUserPassword(users, password))
        return {LoginResult::WrongPassword, 0};
    return {LoginResult::Accepted, key};
}

void writeLoginRow(TData& data, qint64 userKey)
{
    db::Table& log = data.kontrol();
    const bool wasOpen = log.isActive();
    if (!wasOpen)
        log.open();
    // A destructor does the closing, so the table is also closed when append or post throws.
    struct CloseAfter {
        db::Table& table;
        bool close;
        ~CloseAfter()
        {
            if (close && table.isActive())
                table.close();
        }
    } closeAfter{log, !wasOpen};

    db::Table& users = data.kullanici();
    // The record is searched for only when the table does not already stand on the key.
    const bool isUser = userKey > 0 && users.isActive()
        && (users.fieldByName("AUTO_KLLNCNO").asInteger() == userKey
            || users.locate(QStringLiteral("AUTO_KLLNCNO"), {userKey}));
    log.append();
    if (isUser) {
        for (const char* name : {"ADI", "SOYADI", "KULLKODU", "OZELKODU", "KAYITTARIHI"})
            log.fieldByName(name).setValue(users.fieldByName(name).value());
        log.fieldByName("KLLNCNO").setAsFloat(double(userKey));
    } else {
        log.fieldByName("ADI").setAsString(kAdministratorName);
    }
    log.fieldByName("TARIH").setValue(QDate::currentDate());
    const QTime now = QTime::currentTime();
    // Rebuilt from hour, minute and second to drop the milliseconds.
    log.fieldByName("SAAT").setValue(QTime(now.hour(), now.minute(), now.second()));
    log.post();
}

} // namespace core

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

db::Field& F(const db::Table& t, const char* name)
{
    return t.fieldByName(QString::fromLatin1(name));
}

bool verifyUserPassword(db::Table& users, const QString& candidate)
{
    const platform::PasswordCheck check = platform::checkPassword(F(users, "PAROLA").asString(), candidate);
    if (check != platform::PasswordCheck::AcceptedClearText)
        return check == platform::PasswordCheck::Accepted;
    // A clear text of an older folder: replaced by its hash without running the user rules.
    const QString hash = platform::hashPassword(candidate);
    db::Query update(users.database(),
                     QStringLiteral("UPDATE kllnc SET PAROLA = ?, PAROLATEKRAR = ? WHERE AUTO_KLLNCNO = ?"));
    update.addBindValue(hash);
    update.addBindValue(hash);
    update.addBindValue(F(users, "AUTO_KLLNCNO").asInteger());
    update.exec();
    users.refresh();
    return true;
}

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
    if (usersNamed(users, name) > 1)
        return {LoginResult::SharedName, 0};
    const qint64 key = F(users, "AUTO_KLLNCNO").asInteger();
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
    const bool isUser = userKey > 0 && users.isActive()
        && (F(users, "AUTO_KLLNCNO").asInteger() == userKey || users.locate(QStringLiteral("AUTO_KLLNCNO"), {userKey}));
    log.append();
    if (isUser) {
        for (const char* name : {"ADI", "SOYADI", "KULLKODU", "OZELKODU", "KAYITTARIHI"})
            F(log, name).setValue(F(users, name).value());
        F(log, "KLLNCNO").setAsFloat(double(userKey));
    } else {
        F(log, "ADI").setAsString(kAdministratorName);
    }
    F(log, "TARIH").setValue(QDate::currentDate());
    const QTime now = QTime::currentTime();
    F(log, "SAAT").setValue(QTime(now.hour(), now.minute(), now.second()));
    log.post();
}

} // namespace core

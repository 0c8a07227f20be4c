/*
 * Turns the rights row of the logged-in user into a list of denied rights in the application
 * state, and answers rights checks from that list. loadRightsOfLoggedInUser takes the name and key
 * from the session state, so the user has to be set before it runs. Where no rights row exists,
 * newRightsRowDefault supplies the values, the same rule that setNewRightsRowDefaults writes into
 * a new row.
 */
#include "core/users/rights_loader.h"

#include <QHash>

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/settings/program_options.h"
#include "core/users/users_globals.h"
#include "db/query.h"
#include "db/table.h"

namespace core {

namespace {

bool hasRow(db::Table& t)
{
    return t.isActive() && !t.isEmpty();
}

// A closed or empty settings table counts as the setting being off.
bool settingOn(TData& data, const char* name)
{
    db::Table& g = data.g_ayar();
    return hasRow(g) && g.fieldByName(name).asBoolean();
}

bool loadedRight(const QString& right)
{
    // A right missing from the rights table is granted: the loader walks that table, so it could
    // never list such a right as denied.
    if (!findRight(right))
        return true;
    return !platform::appState().value(yetkisiz_haklar).contains(right);
}

// The fields of the user's rights row by its key; the defaults of a new row when there is none.
QHash<QString, bool> rightsRowOf(TData& data, qint64 userKey)
{
    QHash<QString, bool> fields;
    db::Query q(data.kullanici().database(),
                QStringLiteral("SELECT * FROM s_lst WHERE KLLNC_NO = ? ORDER BY AUTO_YTK_NO LIMIT 1"));
    q.addBindValue(double(userKey));
    q.open();
    // Should a user have several rows, the one with the lowest AUTO_YTK_NO counts.
    const bool found = !q.isEmpty();
    for (const RightDef& def : rightsTable()) {
        const QString field = QString::fromLatin1(def.field);
        fields.insert(field, found ? q.fieldByName(field).asBoolean() : newRightsRowDefault(field));
    }
    return fields;
}

} // namespace

// Splits the field name at its last underscore into area and operation. "SH_E" gives "SH" and
// "_E", both listed, so it is true; "K_E" is false because "K" is no listed area, though "K_G" is
// true as a see right.
bool newRightsRowDefault(const QString& field)
{
    static const QStringList areas = {QStringLiteral("S"),  QStringLiteral("SH"), QStringLiteral("C"),
                                      QStringLiteral("CB"), QStringLiteral("CH"), QStringLiteral("F"),
                                      QStringLiteral("FH"), QStringLiteral("D"),  QStringLiteral("DH"),
                                      QStringLiteral("T"),  QStringLiteral("TH")};
    static const QStringList seeRights = {QStringLiteral("S_G"), QStringLiteral("C_G"),   QStringLiteral("K_G"),
                                          QStringLiteral("F_G"), QStringLiteral("D_G"),   QStringLiteral("T_G"),
                                          QStringLiteral("U_G"), QStringLiteral("AYAR_G")};
    if (seeRights.contains(field))
        return true;
    const qsizetype cut = field.lastIndexOf(QLatin1Char('_'));
    // Covers names without an underscore (-1) and names that start with their only one (0).
    if (cut <= 0)
        return false;
    const QString op = field.mid(cut);
    return areas.contains(field.left(cut))
        && (op == QLatin1String("_E") || op == QLatin1String("_D") || op == QLatin1String("_S"));
}

void setNewRightsRowDefaults(db::Table& yetki)
{
    for (int i = 0; i < yetki.fieldCount(); ++i) {
        db::Field& f = yetki.field(i);
        if (f.type() != db::FieldType::Logical)
            continue;
        // Rights that are off are left null or set back to null, not written as false.
        if (newRightsRowDefault(f.name()))
            f.setAsBoolean(true);
        else if (!f.isNull())
            f.clear();
    }
}

void installRightsCheck()
{
    setRightsCheck(loadedRight);
}

void loadRightsOfLoggedInUser(TData& data)
{
    platform::AppState& state = platform::appState();
    const bool loginOn = settingOn(data, "ACILISTA_SIFRELEMEAKTIF");
    // Rights need the login at start as well; with that setting off, the rights setting alone has
    // no effect.
    const bool active = loginOn && settingOn(data, general_setting_fields::kRightsOn);
    state.setFlag(yetki_sistemi_aktif, active);

    QStringList denied;
    const QString name = loggedInUserName();
    const qint64 key = state.value(oturum_kullanici_no);
    // If one of these conditions fails, denied stays empty and loadedRight grants everything.
    if (active && !name.isEmpty() && name != kAdministratorName && key > 0) {
        const QHash<QString, bool> fields = rightsRowOf(data, key);
        for (const RightDef& def : rightsTable())
            if (!fields.value(QString::fromLatin1(def.field)))
                denied << QString::fromLatin1(def.right);
    }
    // Stored even when empty, so that nothing denied to an earlier user stays in force.
    state.setValue(yetkisiz_haklar, denied);
    installRightsCheck();
}

} // namespace core

/*
 * Installs the rules that run when users and their rights rows are edited. beforePost checks the
 * names and hashes a typed password; afterWrite, run after a post or a delete, adds a missing
 * rights row and switches the settings on. The name noted when an edit begins lets a later change
 * of KLLNCADI rename the session too. Several checks and all screen hooks apply only while the
 * user screen is showing, which screenShowing reads from the rule context.
 */
#include "core/users/user_rules.h"

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/rule_context.h"
#include "core/settings/program_options.h"
#include "core/users/rights_loader.h"
#include "core/users/session.h"
#include "core/users/typed_password.h"
#include "core/users/users_globals.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/password_hash.h"
#include "ui/messages.h"

namespace core {

namespace {

UserScreenHooks& screenHooks()
{
    static UserScreenHooks hooks;
    return hooks;
}

bool screenShowing()
{
    return ruleContext().userForm;
}

// Does not return, so the checks in beforePost can follow one another without else or return, and
// the first one that fails decides the message.
[[noreturn]] void refuse(const char* field, const QString& message)
{
    if (screenShowing() && screenHooks().focus)
        screenHooks().focus(QString::fromLatin1(field));
    ui::messages().warning(QStringLiteral("Uyarı"), message);
    db::abort();
}

// The user's own row must not count as a duplicate. With key 7, row 7 is left out by the second
// condition; a new row has a null key, for which that comparison is never true, so the IS NULL
// part lets every row count.
bool nameTakenByAnother(db::Table& users, const QString& name)
{
    db::Query q(users.database(),
                QStringLiteral("SELECT 1 FROM kllnc WHERE KLLNCADI = ? COLLATE BINARY "
                               "AND (? IS NULL OR AUTO_KLLNCNO <> ?) LIMIT 1"));
    const QVariant key = users.fieldByName("AUTO_KLLNCNO").value();
    q.addBindValue(name);
    q.addBindValue(key);
    q.addBindValue(key);
    q.open();
    return !q.isEmpty();
}

// Reserved and duplicate names are refused for every post. Empty fields and a differing repetition
// are refused only while the user screen is showing, so a post made elsewhere may leave them
// empty.
void beforePost(db::Table& t)
{
    const QString firstName = t.fieldByName("ADI").asString();
    const QString userName = t.fieldByName("KLLNCADI").asString();
    const QString password = t.fieldByName("PAROLA").asString();
    const QString repetition = t.fieldByName("PAROLATEKRAR").asString();
    if (firstName == kAdministratorName)
        refuse("ADI", kReservedNameMessage);
    if (screenShowing() && firstName.isEmpty())
        refuse("ADI", QStringLiteral("Kullanıcının Adını Girmediniz!"));
    if (userName == kAdministratorName)
        refuse("KLLNCADI", kReservedNameMessage);
    if (screenShowing()) {
        if (userName.isEmpty())
            refuse("KLLNCADI", QStringLiteral("Kullanıcının; KullanıcıAdını Girmediniz!"));
        if (password.isEmpty())
            refuse("PAROLA", QStringLiteral("Kullanıcının Parolasını Girmediniz!"));
        if (repetition.isEmpty())
            refuse("PAROLATEKRAR", QStringLiteral("Kullanıcı Parolasını Kontrol Etmek Amacıyla Tekrar Giriniz!"));
        // Compared before the hashing below. An unchanged row passes too, since both fields then
        // hold the same stored value.
        if (password != repetition)
            refuse("PAROLATEKRAR", QStringLiteral("Parola Değeriyle - Parola Tekrar Değeri Birbirinden Farklı!"));
    }
    // An empty name can get this far only without the screen, and several users may then have
    // none.
    if (!userName.isEmpty() && nameTakenByAnother(t, userName))
        refuse("KLLNCADI", kDuplicateNameMessage);
    // A typed password leaves the row only as its hash, the repetition with the same hash; a stored
    // one (hash or the clear text of an older folder) stays as it is.
    if (passwordTyped(t.fieldByName("PAROLA"))) {
        // Hashed once and written to both fields. A salted hash differs from call to call, so
        // hashing each field separately would make the comparison above fail at the next edit.
        const QString hash = platform::hashPassword(password);
        t.fieldByName("PAROLA").setAsString(hash);
        t.fieldByName("PAROLATEKRAR").setAsString(hash);
    } else if (t.fieldByName("PAROLATEKRAR").value() != t.fieldByName("PAROLA").value()) {
        // With the screen showing, a difference was already refused above; this brings the
        // repetition into line in rows posted without it.
        t.fieldByName("PAROLATEKRAR").setValue(t.fieldByName("PAROLA").value());
    }
}

// Every user has a rights row; a pending rights edit is posted; with users the rights system and
// the user-activity display are switched on.
void afterWrite(TData& data, TData2& data2)
{
    db::Table& users = data.kullanici();
    db::Table& rights = data2.yetki();
    const bool wasOpen = rights.isActive();
    if (!wasOpen)
        rights.open();
    // An empty view is taken to mean that the current user has no rights row yet.
    if (!users.isEmpty() && !(users.state() == db::DataSetState::Insert) && rights.isEmpty()) {
        // The insert runs the afterInsert rule of the rights table, so the row is posted with the
        // default rights.
        rights.insert();
        rights.post();
    }
    // Saves rights changed on the user screen together with the user.
    if (rights.isEditing())
        rights.post();
    // Closed only if it was opened here, and left open while the user screen is showing.
    if (!wasOpen && !screenShowing())
        rights.close();
    // Once the last user is deleted, the settings stay as they are.
    if (users.isEmpty())
        return;
    db::Table& settings = data.g_ayar();
    if (!settings.isActive())
        return;
    settings.edit();
    settings.fieldByName(general_setting_fields::kRightsOn).setAsBoolean(true);
    settings.fieldByName(general_setting_fields::kShowRecordUsers).setAsBoolean(true);
    settings.post();
}

void beforeDelete(db::Table& t)
{
    // No and Cancel both abort, which ends the deletion before the rights row is touched.
    if (ui::messages().show({QStringLiteral("Dikkat"),
                             QStringLiteral("Kullanıcı Kaydını Silmek İstediğinizden Emin Misiniz?"), ui::Icon::Warning,
                             ui::Buttons::YesNoCancel})
        != ui::Answer::Yes)
        db::abort();
    // Goes by the user's key, so it does not depend on whether the rights view is open or where it
    // stands.
    db::Query remove(t.database(), QStringLiteral("DELETE FROM s_lst WHERE KLLNC_NO = ?"));
    remove.addBindValue(t.fieldByName("AUTO_KLLNCNO").asFloat());
    remove.exec();
}

} // namespace

void setUserScreenHooks(UserScreenHooks hooks)
{
    screenHooks() = std::move(hooks);
}

// The handlers keep pointers to data and data2, so both must outlive them. Each assignment
// replaces the handler the table had for that event.
void installUserRules(TData& data, TData2& data2)
{
    db::Table& users = data.kullanici();
    db::Table& rights = data2.yetki();
    TData* d = &data;
    TData2* d2 = &data2;

    // A new row has no old name; the empty value keeps the KLLNCADI rule from taking it for the
    // logged-in user.
    users.beforeInsert = [](db::Table&) { platform::appState().setValue(eski_kullanici_adi, QString()); };
    users.beforeEdit = [](db::Table& t) {
        platform::appState().setValue(eski_kullanici_adi, t.fieldByName("KLLNCADI").asString());
    };
    users.afterInsert = [d](db::Table& t) {
        if (screenShowing() && screenHooks().focus)
            screenHooks().focus(QStringLiteral("ADI"));
        db::Table& settings = d->i_ayar();
        const bool haveSettings = settings.isActive() && !settings.isEmpty();
        // Without a settings row both photo options become false instead of staying null.
        t.fieldByName("FOTO_TRANSPARENT")
            .setAsBoolean(haveSettings && settings.fieldByName("FOTO/LOGO_TRANSPARENT").asBoolean());
        t.fieldByName("FOTO_ORTALA_UZAT")
            .setAsBoolean(haveSettings && settings.fieldByName("FOTO/LOGO_ORTALA_UZAT").asBoolean());
        if (!t.fieldByName("FOTO_YOLU").isNull())
            t.fieldByName("FOTO_YOLU").clear();
        if (screenShowing() && screenHooks().showPhoto)
            screenHooks().showPhoto();
    };
    users.beforePost = beforePost;
    users.afterPost = [d, d2](db::Table&) { afterWrite(*d, *d2); };
    users.afterDelete = [d, d2](db::Table&) { afterWrite(*d, *d2); };
    users.beforeDelete = beforeDelete;
    // The cancel may have brought back another photo, so the screen shows it anew.
    users.afterCancel = [](db::Table&) {
        if (screenShowing() && screenHooks().showPhoto)
            screenHooks().showPhoto();
    };
    users.afterScroll = [d2](db::Table& t) {
        if (screenShowing() && screenHooks().showPhoto)
            screenHooks().showPhoto();
        db::Table& r = d2->yetki();
        // Gives a rights row to a user who has none as soon as the list reaches that user. A user
        // still being inserted is left out; afterWrite deals with that one once it is posted.
        if (r.isActive() && !(t.state() == db::DataSetState::Insert) && !t.isEmpty() && r.isEmpty()) {
            r.insert();
            r.post();
        }
    };
    // The old name tells whether the edited record is the logged-in user's. With the rights system
    // off, the session name is left alone.
    users.fieldByName("KLLNCADI").onChange = [](db::Field& field) {
        platform::AppState& state = platform::appState();
        const QString old = state.value(eski_kullanici_adi);
        if (state.flag(yetki_sistemi_aktif) && !old.isEmpty() && loggedInUserName() == old)
            renameLoggedInUser(field.asString());
    };

    rights.afterInsert = [](db::Table& t) { setNewRightsRowDefaults(t); };
    // A change of rights puts the owning user into edit, so that the user screen's post and cancel
    // cover the rights too (done before the rights row's own edit begins, so that the user's change
    // of state does not end it).
    rights.beforeEdit = [d](db::Table&) {
        db::Table& owner = d->kullanici();
        // Skipped when the user is already in edit or insert, so that a change in progress goes on
        // undisturbed.
        if (owner.isActive() && !owner.isEmpty() && !owner.isEditing())
            owner.edit();
    };
}

} // namespace core

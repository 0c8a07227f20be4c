/*
 * Table hooks and password checks for the two settings rows. A post of `g_ayar` is checked, gets
 * its print defaults and has typed secrets hashed before it is written, then calls the registered
 * after-post function; opening an empty `prg_ayar` inserts and posts its row. A password check
 * that matches a clear text posts the hash through the same before-post rule, under a flag that
 * keeps it from being hashed twice. The refusal focus and the after-post function are shared by
 * the whole program, so the last one set is in force.
 */
#include "core/settings/program_settings_rules.h"

#include "core/rule_context.h"
#include "core/settings/program_options.h"
#include "core/settings/settings_globals.h"
#include "core/users/typed_password.h"
#include "db/errors.h"
#include "db/table.h"
#include "platform/password_hash.h"
#include "ui/messages.h"

namespace core {

namespace {

// Set while a login replaces an older folder's clear password by its hash.
KV_FLAG(storingPasswordHash);

std::function<void(const QString&)>& refusalFocus()
{
    static std::function<void(const QString&)> focus;
    return focus;
}

std::function<void(db::Table&)>& afterPostHook()
{
    static std::function<void(db::Table&)> hook;
    return hook;
}

// Points the user at the field first, then warns, then ends the post through db::abort. Control
// does not come back, so the checks that call it need no return of their own.
[[noreturn]] void refuse(const char* fieldName, const QString& message)
{
    if (refusalFocus())
        refusalFocus()(QString::fromLatin1(fieldName));
    ui::messages().warning(QStringLiteral("Uyarı"), message);
    db::abort();
}

bool empty(const db::Table& t, const char* name)
{
    return t.fieldByName(name).asString().isEmpty();
}

// The first failing check decides the message. With login at start on, password, repetition,
// question and answer must all be filled. The comparison of password and repetition runs even when
// it is off, so a changed password with an old repetition is refused either way.
void checkPasswordScreen(db::Table& t)
{
    if (t.fieldByName("ACILISTA_SIFRELEMEAKTIF").asBoolean()) {
        if (empty(t, "PWD"))
            refuse("PWD", QStringLiteral("Lütfen Yönetici Şifrenizi Giriniz!"));
        if (empty(t, "PWDTEKRAR"))
            refuse("PWDTEKRAR", QStringLiteral("Şifrenizi Tekrar Girmediniz!"));
        if (empty(t, "PWDSORU"))
            refuse("PWDSORU", QStringLiteral("Şifrenizi Unuttuğunuzda Size Sorulacak Soruyu Belirtmediniz!"));
        if (empty(t, "PWDCEVAP"))
            refuse("PWDCEVAP", QStringLiteral("Sorunuzun Cevabını Yazmadınız!"));
    }
    if (t.fieldByName("PWD").asString() != t.fieldByName("PWDTEKRAR").asString())
        refuse("PWDTEKRAR", QStringLiteral("Şifre Değeriyle - Şifre Tekrar Değeri Birbirinden Farklı!"));
}

// A typed password and recovery answer leave the row only as hashes; stored ones (hashes, or the
// clear texts of an older folder) stay as they are.
void hashTypedSecrets(db::Table& t)
{
    db::Field& password = t.fieldByName("PWD");
    db::Field& repetition = t.fieldByName("PWDTEKRAR");
    // While verifySecret posts its own hash nothing is changed here: hashing that hash again would
    // leave a value the real password no longer matches. The other secret is left for its own
    // check.
    if (platform::appState().flag(storingPasswordHash))
        return;
    if (passwordTyped(password)) {
        // One hash is made and put in both fields. The hash is salted, so hashing each field
        // separately would give two different texts, and checkPasswordScreen would refuse the next
        // post as a mismatch.
        const QString hash = platform::hashPassword(password.asString());
        password.setAsString(hash);
        repetition.setAsString(hash);
    } else if (repetition.value() != password.value()) {
        // Without a newly typed password the repetition is set back to the stored value, so a
        // stray entry there is not saved.
        repetition.setValue(password.value());
    }
    db::Field& answer = t.fieldByName("PWDCEVAP");
    // Lower-cased before hashing because verifyRecoveryAnswer lower-cases the candidate: "Ankara"
    // is stored as the hash of "ankara", and both spellings are accepted later.
    if (passwordTyped(answer))
        answer.setAsString(platform::hashPassword(answer.asString().toLower()));
}

// Hashing has to stay the last step. The checks compare the password with its repetition as typed;
// hashing first would overwrite the repetition and hide a mismatch.
void gAyarBeforePost(db::Table& t)
{
    if (ruleContext().passwordSettings)
        checkPasswordScreen(t);
    // Login at start with an empty administrator password would let anyone in: switching it on
    // needs a password. Writes of an older folder that has it on already (the version stamp, a
    // user's save) are not refused; the administrator is asked for a password at login instead.
    if (t.fieldByName("ACILISTA_SIFRELEMEAKTIF").asBoolean() && empty(t, "PWD")
        && !t.fieldByName("ACILISTA_SIFRELEMEAKTIF").oldValue().toBool())
        refuse("PWD", QStringLiteral("Lütfen Yönetici Şifrenizi Giriniz!"));
    // Only a null margin is refused; 0 is a valid entry. The design margins below follow the same
    // test, so a 0 stays and only a null becomes 10.
    if (ruleContext().printerSettings) {
        if (t.fieldByName("YAZICI_USTBOSLUK").isNull())
            refuse("YAZICI_USTBOSLUK", QStringLiteral("Yazıcı Üst Boşluk Değerini Girmediniz!"));
        if (t.fieldByName("YAZICI_SOLBOSLUK").isNull())
            refuse("YAZICI_SOLBOSLUK", QStringLiteral("Yazıcı Sol Boşluk Değerini Girmediniz!"));
    }
    for (const char* margin : {general_setting_fields::kDesignTopMargin, general_setting_fields::kDesignLeftMargin})
        if (t.fieldByName(margin).isNull())
            t.fieldByName(margin).setAsFloat(10);
    const std::pair<const char*, const char*> defaults[] = {{general_setting_fields::kPaperSize, "A4"},
                                                            {general_setting_fields::kOrientation, "Dikey"},
                                                            {general_setting_fields::kOutputBin, "Auto"}};
    for (const auto& [name, text] : defaults)
        if (empty(t, name))
            t.fieldByName(name).setAsString(QString::fromUtf8(text));
    hashTypedSecrets(t);
}

// Runs after each post of `g_ayar`, including the one verifySecret makes to replace a clear text,
// so the registered function can be called in the middle of a password check.
void gAyarAfterPost(db::Table& t)
{
    if (afterPostHook())
        afterPostHook()(t);
}

// Starting values of a new options row. The switches `LOGICAL1` to `LOGICAL8` are not set here and
// keep whatever the insert gives them.
void prgAyarAfterInsert(db::Table& t)
{
    namespace fields = program_option_fields;
    const std::pair<const char*, bool> switches[] = {
        {fields::kShowVariantsAutomatically, true}, {fields::kProductionKeepsCardPrice, false},
        {fields::kSubcontractInCurrency, false},    {fields::kKeepEmptyVariants, true},
        {fields::kWarnVariantShortage, false},      {fields::kWarnMissingVariants, false},
        {fields::kRefuseMissingVariants, false},    {fields::kShowCashShares, true},
        {fields::kGrossQuantityToStock, true}};
    for (const auto& [name, on] : switches)
        t.fieldByName(name).setAsBoolean(on);
    t.fieldByName(program_option_fields::kQuantityDecimals).setAsInteger(2);
    // Written out because the loader reads an empty `INTEGER3` as 0 decimals, not 2.
    t.fieldByName(program_option_fields::kSecondUnitDecimals).setAsInteger(2);
    const std::pair<const char*, const char*> captions[] = {
        {fields::kDepotCaption, "Depo No"},
        {fields::kBatchCaption, "Parti No"},
        {fields::kColourCaption, "Renk"},
        {fields::kColourCodeCaption, "Renk Kodu"},
        {fields::kSizeCaption, "Beden No"},
        {fields::kSpecialCodeCaption, "Özel Kodu"},
        {fields::kSecondQuantityCaption, "2.Birim Miktarı"},
        {fields::kSecondUnitCaption, "2.Birimi"}};
    for (const auto& [name, caption] : captions)
        t.fieldByName(name).setAsString(QString::fromUtf8(caption));
    t.fieldByName(fields::kSpreadsheetSeparator).setAsString(QStringLiteral(","));
    t.fieldByName(fields::kSpreadsheetDecimals).setAsInteger(2);
}

// Makes the row only when the table opens empty, so existing options are not overwritten. The
// insert brings in the defaults of prgAyarAfterInsert, and the post stores the row instead of
// leaving it pending.
void prgAyarAfterOpen(db::Table& t)
{
    if (!t.isEmpty())
        return;
    t.insert();
    t.fieldByName(program_option_fields::kQuantityDecimals).setAsInteger(2);
    t.fieldByName(program_option_fields::kSecondUnitDecimals).setAsInteger(2);
    t.post();
}

// Checks a stored secret; a clear text that matches is replaced by its hash.
bool verifySecret(db::Table& g_ayar, const char* name, const QString& candidate, bool alsoRepetition)
{
    // With no row to compare against, only an empty candidate is accepted.
    if (!g_ayar.isActive() || g_ayar.isEmpty())
        return candidate.isEmpty();
    const platform::PasswordCheck check = platform::checkPassword(g_ayar.fieldByName(name).asString(), candidate);
    // A matching hash or a refusal is answered here; only a match with a clear text goes on to the
    // replacement.
    if (check != platform::PasswordCheck::AcceptedClearText)
        return check == platform::PasswordCheck::Accepted;
    if (g_ayar.isEditing())
        return true; // replaced at a later check; a pending edit of the row is not posted here
    g_ayar.edit();
    const QString hash = platform::hashPassword(candidate);
    g_ayar.fieldByName(name).setAsString(hash);
    // The repetition must follow the password, or the equality check of the password screen would
    // fail at its next post. The recovery answer has no repetition.
    if (alsoRepetition)
        g_ayar.fieldByName("PWDTEKRAR").setAsString(hash);
    // The hash is stored as it is: it is not a typed password.
    platform::FlagGuard storing(storingPasswordHash);
    g_ayar.post();
    return true;
}

} // namespace

// The function stays in use until it is replaced, so a screen that captures itself in it must set
// an empty one before it goes away.
void setProgramSettingsRefusalFocus(std::function<void(const QString& field)> focus)
{
    refusalFocus() = std::move(focus);
}

void setProgramSettingsAfterPost(std::function<void(db::Table& g_ayar)> afterPost)
{
    afterPostHook() = std::move(afterPost);
}

bool verifyAdministratorPassword(db::Table& g_ayar, const QString& candidate)
{
    return verifySecret(g_ayar, "PWD", candidate, true);
}

bool verifyRecoveryAnswer(db::Table& g_ayar, const QString& answer)
{
    return verifySecret(g_ayar, "PWDCEVAP", answer.toLower(), false);
}

void installProgramSettingsRules(db::Table& g_ayar)
{
    g_ayar.beforePost = gAyarBeforePost;
    g_ayar.afterPost = gAyarAfterPost;
}

// Must run before `prg_ayar` is first opened, since the missing row is made by the after-open
// hook.
void installProgramOptionsRules(db::Table& prg_ayar)
{
    prg_ayar.afterOpen = prgAyarAfterOpen;
    prg_ayar.afterInsert = prgAyarAfterInsert;
}

} // namespace core

/*
 * Keeps a company's integrator password in the secret store, with the company code as its key, and
 * empties the table column that may still hold it in clear. A newly typed password waits in one
 * staged value until the row is posted: the hook before the post writes it to the store, and a
 * cancel has to forget it. Reading also moves a clear value out of the column. The store itself is
 * fetched through an installed provider function each time it is needed.
 */
#include "core/company/integrator_password.h"

#include "db/table.h"
#include "platform/secret_store.h"
#include "ui/messages.h"

namespace core {

namespace {

// Held inside a function so that it exists at its first use, whatever the order in which static
// objects of the program are initialised.
std::function<platform::SecretStore*()>& provider()
{
    static std::function<platform::SecretStore*()> p;
    return p;
}

// One value for the whole program, not one per row: if it were not forgotten on cancel, the next
// company posted would receive it.
std::optional<QString>& staged()
{
    static std::optional<QString> password;
    return password;
}

const QString kService = QString::fromLatin1(kIntegratorSecretService);

db::Field& clearColumn(const db::Table& isyeri)
{
    return isyeri.fieldByName("E_MMS");
}

QString codeOf(const db::Table& isyeri)
{
    return isyeri.fieldByName("KODU").asString();
}

void storeRefused(const QString& why)
{
    ui::messages().warning(QStringLiteral("Uyarı"),
                           QStringLiteral("Entegratör Parolası Güvenli Depoya Kaydedilemedi!\r\r") + why);
}

} // namespace

void setIntegratorSecretStore(std::function<platform::SecretStore*()> p)
{
    provider() = std::move(p);
}

// The provider is called anew each time and its answer is not kept here; callers have to handle
// nullptr.
platform::SecretStore* integratorSecretStore()
{
    return provider() ? provider()() : nullptr;
}

std::optional<QString> integratorPassword(db::Table& isyeri)
{
    if (!isyeri.isActive() || isyeri.isEmpty())
        return std::nullopt;
    const QString kodu = codeOf(isyeri);
    const QString clear = clearColumn(isyeri).asString();
    platform::SecretStore* store = integratorSecretStore();
    // The column is emptied after the write has succeeded, so a missing store, an empty code or a
    // failed write loses nothing: the clear value stays and is still returned.
    if (!clear.isEmpty()) {
        // An older release kept the password in the table: move it into the store.
        if (store && !kodu.isEmpty() && store->write(kService, kodu, clear)) {
            // A browsed row needs its own edit and post. A row already in edit is just changed,
            // because posting it here would also save the user's unfinished input.
            if (isyeri.state() == db::DataSetState::Browse) {
                isyeri.edit();
                clearColumn(isyeri).clear();
                isyeri.post();
            } else {
                clearColumn(isyeri).clear();
            }
        }
        return clear;
    }
    if (!store || kodu.isEmpty())
        return std::nullopt;
    const platform::SecretReadResult read = store->read(kService, kodu);
    if (read.status != platform::SecretStatus::Ok)
        return std::nullopt;
    return read.secret;
}

bool hasIntegratorPassword(db::Table& isyeri)
{
    // Only looks: a clear value still in the column is moved by a real read or the next post.
    if (!isyeri.isActive() || isyeri.isEmpty())
        return false;
    if (!clearColumn(isyeri).asString().isEmpty())
        return true;
    platform::SecretStore* store = integratorSecretStore();
    const QString kodu = codeOf(isyeri);
    if (!store || kodu.isEmpty())
        return false;
    const platform::SecretReadResult read = store->read(kService, kodu);
    // Unlike integratorPassword, an empty stored secret counts as no password here.
    return read.status == platform::SecretStatus::Ok && !read.secret.isEmpty();
}

void stageIntegratorPassword(const QString& password)
{
    if (password.isEmpty())
        staged().reset();
    else
        staged() = password;
}

bool integratorPasswordStaged()
{
    return staged().has_value();
}

namespace detail {

bool storeIntegratorPasswordBeforePost(db::Table& isyeri)
{
    db::Field& column = clearColumn(isyeri);
    // The staged password wins over a clear one in the column. With neither there is nothing to
    // write, and the post goes on even without a store.
    const std::optional<QString> password =
        staged() ? staged() : (column.asString().isEmpty() ? std::nullopt : std::optional<QString>(column.asString()));
    if (password) {
        platform::SecretStore* store = integratorSecretStore();
        if (!store) {
            storeRefused(QStringLiteral("Bu bilgisayarda parola deposu yok."));
            return false;
        }
        // The code is read at the moment of saving, so a new company's password goes under the
        // code it is posted with. On refusal the staged value and the column are kept for another
        // try.
        if (!store->write(kService, codeOf(isyeri), *password)) {
            storeRefused(store->lastError());
            return false;
        }
    }
    staged().reset();
    if (!column.isNull())
        column.clear();
    return true;
}

void forgetStagedIntegratorPassword()
{
    staged().reset();
}

// Takes the code instead of the row, so it does not depend on the row still being there.
void removeIntegratorPassword(const QString& kodu)
{
    if (platform::SecretStore* store = integratorSecretStore(); store && !kodu.isEmpty())
        store->remove(kService, kodu);
}

} // namespace detail

} // namespace core

#pragma once

// The e-document integrator's password of a company. It is kept in the secret store
// (platform::SecretStore) under the service kIntegratorSecretService and the company's code, never
// in the company table: the column `isyeri.E_MMS` is emptied whenever a company row is saved, and a
// password an older release left there in clear is moved into the store the first time it is read
// (or when the row is saved). The password is never logged and never shown in clear.

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Table;
}
namespace platform {
class SecretStore;
}

namespace core {

inline constexpr const char* kIntegratorSecretService = "kalveros-e-belge-entegrator";

// Where the store comes from (the program installs one that opens the keyring or the secrets file
// on first use; tests a file store in a temporary folder). Empty: no store; saving a password is
// then refused.
void setIntegratorSecretStore(std::function<platform::SecretStore*()> provider);
platform::SecretStore* integratorSecretStore();

// The password of the current `isyeri` row: a clear value found in E_MMS is moved into the store
// first (the column is emptied; a row in browse state is posted). nullopt when none is stored or
// the store cannot answer.
std::optional<QString> integratorPassword(db::Table& isyeri);
// True when the current row has a password (stored, or still in E_MMS); moves nothing (the card
// asks this while the user scrolls).
bool hasIntegratorPassword(db::Table& isyeri);

// A new password typed on the company card for the row being edited; written to the store when the
// row is saved, forgotten when it is cancelled. An empty text keeps the stored password.
void stageIntegratorPassword(const QString& password);
bool integratorPasswordStaged();

namespace detail {
// The company rules call these around a post, a cancel and a delete of `isyeri`.
// Before post: the staged password (else a clear E_MMS value) into the store, E_MMS emptied;
// false when the store refused (the message is shown, the post is to be aborted).
bool storeIntegratorPasswordBeforePost(db::Table& isyeri);
void forgetStagedIntegratorPassword();
void removeIntegratorPassword(const QString& kodu);
} // namespace detail

} // namespace core

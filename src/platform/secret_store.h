#pragma once

// Stored secrets (passwords of the e-document integrator, the FTP server, the web shop): kept by
// service and key outside every data folder and table, never logged or shown. On a desktop with a
// running keyring service they live in the keyring; otherwise in a file of the user's configuration
// folder that only the user can read (see FileSecretStore).

#include <QString>
#include <chrono>
#include <memory>

namespace platform {

enum class SecretStatus {
    Ok,       // the secret was read
    NotFound, // no secret under this service and key
    Failed,   // the store could not answer; lastError() tells why
};

struct SecretReadResult {
    SecretStatus status = SecretStatus::NotFound;
    QString secret; // only with Ok
};

class SecretStore {
public:
    virtual ~SecretStore() = default;

    virtual SecretReadResult read(const QString& service, const QString& key) = 0;
    // False when the secret could not be stored; lastError() tells why.
    virtual bool write(const QString& service, const QString& key, const QString& secret) = 0;
    // Removing a secret that is not there succeeds.
    virtual bool remove(const QString& service, const QString& key) = 0;

    // What went wrong with the last failed call, for a message to the user. Names the service and
    // key at most, never a secret.
    virtual QString lastError() const = 0;
};

enum class SecretBackend { Keyring, File };

// How long one keyring call may take (an unlock prompt included) before it counts as failed.
inline constexpr std::chrono::milliseconds kKeyringTimeout{15000};

// The secrets file of the file store: "secrets.json" in the user's configuration folder of the
// program (not a data folder).
QString defaultSecretFilePath();

// True when a keyring service answers: a read of a key that is not there comes back "not found"
// within the timeout. Needs a running QCoreApplication.
bool keyringAvailable(std::chrono::milliseconds timeout = kKeyringTimeout);

// The store of that backend: the keyring, or the file store on defaultSecretFilePath().
std::unique_ptr<SecretStore> createSecretStore(SecretBackend backend);

// The keyring when one answers, else the file store.
std::unique_ptr<SecretStore> createSecretStore();

} // namespace platform

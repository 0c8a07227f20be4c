/*
 * Chooses where secrets are kept: createSecretStore without an argument probes the keyring with a
 * read and passes the resulting backend to the other overload, which builds the store.
 */
#include "platform/secret_store.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/file_secret_store.h"
#include "platform/keychain_secret_store.h"

namespace platform {

QString defaultSecretFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("secrets.json"));
}

bool keyringAvailable(std::chrono::milliseconds timeout)
{
    KeychainSecretStore keyring(timeout);
    const SecretReadResult probe = keyring.read(QStringLiteral("kalveros-keyring-probe"), QStringLiteral("probe"));
    // A working keyring is expected to answer NotFound for the probe key, so only Failed rules it
    // out.
    return probe.status != SecretStatus::Failed;
}

std::unique_ptr<SecretStore> createSecretStore(SecretBackend backend)
{
    if (backend == SecretBackend::Keyring)
        return std::make_unique<KeychainSecretStore>();
    return std::make_unique<FileSecretStore>(defaultSecretFilePath());
}

std::unique_ptr<SecretStore> createSecretStore()
{
    return createSecretStore(keyringAvailable() ? SecretBackend::Keyring : SecretBackend::File);
}

} // namespace platform

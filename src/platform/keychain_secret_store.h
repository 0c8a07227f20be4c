#pragma once

// Secrets in the desktop's keyring through qtkeychain. Each call waits in a local event loop for
// the keyring to answer, at most the timeout; a call that times out fails (the keyring job finishes
// and cleans up on its own later).

#include "platform/secret_store.h"

namespace platform {

class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(std::chrono::milliseconds timeout = kKeyringTimeout);

    SecretReadResult read(const QString& service, const QString& key) override;
    bool write(const QString& service, const QString& key, const QString& secret) override;
    bool remove(const QString& service, const QString& key) override;
    QString lastError() const override;

private:
    std::chrono::milliseconds timeout_;
    QString lastError_;
};

} // namespace platform

#pragma once

// Secrets in one file, for machines without a keyring service and for tests (on a file in a
// temporary folder).
//
// The file is JSON: per service, per key, one masked value. It is written through a temporary file
// and renamed into place, always with permissions 0600 (user read/write only); a folder it has to
// create gets 0700. Its protection is that permission: the values are masked with a random salt so
// that they never stand in clear text in the file, in a backup or on a screen that shows the file,
// but a program running as the same user can unmask them. A damaged value reads as Failed, never as
// a wrong secret; a file that is not a secrets file is never overwritten.

#include "platform/secret_store.h"

#include <QJsonObject>

namespace platform {

class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(QString filePath);

    SecretReadResult read(const QString& service, const QString& key) override;
    bool write(const QString& service, const QString& key, const QString& secret) override;
    bool remove(const QString& service, const QString& key) override;
    QString lastError() const override;

    QString filePath() const;

private:
    enum class Load { Ok, Missing, Failed };
    Load load(QJsonObject& entries);
    bool save(const QJsonObject& entries);

    QString path_;
    QString lastError_;
};

} // namespace platform

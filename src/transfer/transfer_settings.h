#pragma once

// The transfer's settings. The FTP account and the web shop's two addresses are kept in "fns.xml"
// in the data root (root fns, element upload_bilgileri with host, port, username, password,
// passive, sm_gon_yolu, sm_al_yolu, ftps for a TLS connection, and azami_dosya_mb, the largest
// file received); the password element stays
// empty: the password itself is kept in the secret store (platform::SecretStore) under
// kFtpSecretService. A password an older file still holds in clear is read from there until the
// settings are saved again, which moves it into the store. The branch folders are the active
// company's ALPHA14 (send folder on the FTP server) and ALPHA15 (receive web address).

#include <QString>
#include <functional>
#include <optional>

#include "platform/remote_files.h"
#include "transfer/transfer_merge.h"

namespace platform {
class SecretStore;
}

namespace transfer {

inline constexpr const char* kSettingsFileName = "fns.xml";
inline constexpr const char* kFtpSecretService = "kalveros-ftp";
inline constexpr const char* kFtpSecretKey = "upload_bilgileri";

struct FtpSettings {
    platform::FtpAccount account;
    QString shopSendFolder; // sm_gon_yolu
    QString shopReceiveUrl; // sm_al_yolu
    // The largest transfer file received, in megabytes (azami_dosya_mb; 100 when unset): a larger
    // download is stopped and a larger file is not read.
    int maxFileMegabytes = kDefaultMaxFileMegabytes;
    qint64 maxFileBytes() const { return qint64(maxFileMegabytes) * 1024 * 1024; }
    bool operator==(const FtpSettings&) const;
};

// Where the password store comes from (the program installs one that opens the keyring or the
// secrets file on first use; tests a file store in a temporary folder).
void setFtpSecretStore(std::function<platform::SecretStore*()> provider);
platform::SecretStore* ftpSecretStore();

QString settingsFilePath(const QString& dataRoot);

// The settings of `dataRoot`/fns.xml with the stored password; nullopt when the file is missing or
// unreadable (`error` says which).
std::optional<FtpSettings> readSettings(const QString& dataRoot, QString* error = nullptr);
// Writes fns.xml (its password element empty) and the password into the store. False with `error`
// when either failed (the file is then not written when the password could not be stored).
bool writeSettings(const QString& dataRoot, const FtpSettings& settings, QString* error = nullptr);

// Why a send folder or a receive address typed by the user cannot be used; nullopt when it can.
// A folder is a relative "/"-separated path without "." or ".." parts, "\" or control characters;
// an address is http or https (https when it is to be encrypted) with a host.
std::optional<QString> folderRefusal(const QString& folder);
std::optional<QString> addressRefusal(const QString& address);

// The test file name of the settings form's folder tests: "test", the year's last two digits,
// month, day and hour as two digits, then minutes, seconds and milliseconds without leading zeros.
QString testName(const QDateTime& at);

} // namespace transfer

#pragma once

// Files to and from a web server, blocking until done or a time limit passed: a store by FTP (FTPS
// on request: explicit TLS, verified like HTTPS), the FTP login alone (a connection test), and the
// download of a web address into a file (http or https only; https verified, peer certificate and
// host name, against the system's certificates; no redirects). A download replaces the local file
// only when the whole answer came with a success status. Nothing here writes a password anywhere.

#include <QString>
#include <chrono>

namespace platform {

struct TransferLimits {
    std::chrono::milliseconds connect{15000};
    std::chrono::milliseconds transfer{120000}; // the whole exchange, connection included
    qint64 maxDownloadBytes = 0;                // a longer download is stopped and fails; 0: any
};

// The FTP account as the settings hold it: port and passive stay texts until a connection reads
// them (a port that is not a whole number 1..65535 or a passive text that is not "True"/"False"
// or a number is a failed connection).
struct FtpAccount {
    QString host;
    QString port = QStringLiteral("21");
    QString user;
    QString password;
    QString passive = QStringLiteral("False");
    bool secure = false; // FTPS: the login and the file go over TLS, or nothing goes
};

struct RemoteResult {
    bool ok = false;
    QString error; // why not, for the user (never a password)
};

// Connects and logs in, then leaves.
RemoteResult ftpLogin(const FtpAccount& account, const TransferLimits& limits = {});
// Stores `localFile` under `remotePath` (relative to the login folder, "/"-separated), replacing a
// file there. The folder must exist. `remotePath` must be a checked relative path (isSafeRemotePath).
RemoteResult ftpStore(const FtpAccount& account, const QString& remotePath, const QString& localFile,
                      const TransferLimits& limits = {});
// Downloads `url` (http or https) into `localFile`.
RemoteResult downloadUrl(const QString& url, const QString& localFile, const TransferLimits& limits = {});

// A folder path typed by a user for the server: relative, "/"-separated, no empty, "." or ".."
// part, no "\" and no control character. A trailing "/" is not allowed either.
bool isSafeRemotePath(const QString& path);
// A web address the download accepts: http or https with a host.
bool isDownloadAddress(const QString& url);
bool isHttpsAddress(const QString& url);

// Whether the computer has a network connection up besides the loopback (only picks the wording
// of a failure; a transfer is never refused on it).
bool networkOnline();

} // namespace platform

#pragma once

// The program's update check. The program is installed by the system's package manager or built from
// source, so it never replaces its own files: it reads the maker's signed release note, says whether
// a newer version exists and how to get it, and, when the user wants the package, downloads it into
// `updated/<stamp>/indirilen` of the program folder, checks it and unpacks it there for the user to
// look at. Nothing downloaded is ever run, and nothing outside the run's staging folder is written or
// deleted (so `data`, `backups`, `e_islemler`, `updated` and `Help` are never touched).
//
// The release note ("surum.txt" at the update address) holds `key=value` lines:
//     surum=5.02.00
//     dosya=kalveros-5.02.00.zip
//     sha256=<64 hex digits of the package>
// and "surum.txt.sig" beside it the Ed25519 signature of the note's exact bytes (raw 64 bytes or
// Base64). The note counts only when the signature verifies against the public key shipped with
// the program; the package counts only when its SHA-256 is the note's. Both are checked before
// anything is unpacked.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

namespace maintenance {

// A refusal or failure of the update, with the text the user is shown.
class UpdateError : public std::runtime_error {
public:
    explicit UpdateError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) { }
    const QString& text() const { return text_; }

private:
    QString text_;
};

struct UpdateManifest {
    QString version;   // "5.02.00"
    QString fileName;  // a plain file name, no folders
    QByteArray sha256; // 32 bytes
};

// The version this program reports (the "Program Hakkında" long version without its "v").
QString programVersion();
// The Ed25519 public key (PEM) the release notes are checked against.
QByteArray shippedUpdateKey();

// The update address (a folder address ending in "/"): the setting "guncelleme/adres" of the
// program's settings file; the maker's download area when unset.
QString updateAddress();
void setUpdateAddress(const QString& address);
QString defaultUpdateAddress();

// Dotted versions compared number by number ("5.10" > "5.9"; missing parts count as 0).
int compareVersions(const QString& a, const QString& b);

// The note when the signature verifies and every line is in order; throws UpdateError otherwise.
UpdateManifest verifiedManifest(const QByteArray& note, const QByteArray& signature, const QByteArray& publicKeyPem);

// A zip entry name that may be unpacked: relative, '/'-separated, no "..", no empty or "." part,
// no backslash, drive, colon or control character.
bool isSafeEntryName(const QString& name);

// The most a package may unpack to, all its files together.
inline constexpr qint64 kMaxUnpackedBytes = qint64(512) * 1024 * 1024;

// Checks the package file against the note (SHA-256), then every entry (name, no links) and the
// sizes the entries declare (together at most `maxUnpackedBytes`), and only then unpacks all
// entries under `targetFolder` (made when missing). Returns the unpacked files (relative names).
// Throws UpdateError before writing anything when a check fails; the bytes really unpacked are
// counted too, and a package that unpacks to more than its entries declared is refused with the
// files of this call removed again.
QStringList unpackVerifiedPackage(const QString& zipPath, const UpdateManifest& manifest, const QString& targetFolder,
                                  qint64 maxUnpackedBytes = kMaxUnpackedBytes);

// The staging folder's stamp: yyMMdd_HHmmss_<milliseconds without leading zeros>.
QString updateStamp(const QDateTime& moment);

// Reads an address (https, http or file); throws UpdateError with the reason.
QByteArray fetchAddress(const QString& address);

// What the update command uses; the program installs the real ones (tests give their own).
struct UpdateEnvironment {
    QString programFolder;
    QString address;                                 // empty: updateAddress()
    QByteArray publicKeyPem;                         // empty: shippedUpdateKey()
    QString currentVersion;                          // empty: programVersion()
    std::function<QByteArray(const QString&)> fetch; // empty: fetchAddress
    std::function<QDateTime()> now;                  // empty: the clock
};

enum class UpdateOutcome { Failed, Refused, UpToDate, NewerShown, Downloaded };

// "Otomatik Exe Güncelle": the check, its message and, on the user's word, the verified download.
// Returns what happened; `unpackedFolder` gets the folder of a kept download.
UpdateOutcome checkProgramUpdate(const UpdateEnvironment& environment, QString* unpackedFolder = nullptr);

} // namespace maintenance

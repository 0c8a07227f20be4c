/*
 * Keeps secrets in one JSON file, grouped by service and key, each value masked and stored as
 * Base64. Every operation loads the file afresh, and changes save the whole document again through
 * a temporary file. A missing file is an empty store, while an unreadable or malformed one is a
 * failure that stops a change before anything is saved. Failures in loading, saving or unmasking
 * leave their message in lastError_, which later successes do not clear.
 */
#include "platform/file_secret_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>

namespace platform {

namespace {

// Both sizes are part of the stored layout, salt then tag then masked text; changing either makes
// existing entries unreadable. The salt is filled as 32-bit words, so its size must stay a
// multiple of 4.
constexpr qsizetype kSaltSize = 16;
constexpr qsizetype kTagSize = 8;
constexpr QFileDevice::Permissions kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

const QString kFormatKey = QStringLiteral("format");
const QString kFormatValue = QStringLiteral("kalveros-secrets-1");
const QString kEntriesKey = QStringLiteral("entries");

// Depends on the salt and fixed text alone, so unmask can rebuild it from the stored value. Each
// block gives 32 bytes: for a length of 40, two blocks make 64 and the last 24 are cut off.
QByteArray keystream(const QByteArray& salt, qsizetype length)
{
    QByteArray stream;
    for (quint32 block = 0; stream.size() < length; ++block) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(QByteArrayView("kalveros-secret-mask"));
        hash.addData(salt);
        // The counter's bytes are laid out by hand, highest first, so the stream is the same on
        // machines of either byte order.
        const char counter[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        hash.addData(QByteArrayView(counter, 4));
        stream += hash.result();
    }
    stream.truncate(length);
    return stream;
}

// Computed over the unmasked text, so it can be checked only after unmasking. It keeps the first 8
// of the hash's 32 bytes.
QByteArray tagOf(const QByteArray& salt, const QByteArray& plain)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView("kalveros-secret-tag"));
    hash.addData(salt);
    hash.addData(plain);
    return hash.result().left(kTagSize);
}

// Applying the same stream twice restores the data, so this serves both directions. The stream
// must be at least as long as the data.
QByteArray xorWith(QByteArray data, const QByteArray& stream)
{
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(data[i] ^ stream[i]);
    return data;
}

QString mask(const QString& secret)
{
    const QByteArray plain = secret.toUtf8();
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    // A fresh salt for each call, so masking the same secret twice gives different text.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltSize / 4);
    // A secret of 5 UTF-8 bytes makes 16 + 8 + 5 = 29 bytes, or 40 Base64 characters.
    const QByteArray blob = salt + tagOf(salt, plain) + xorWith(plain, keystream(salt, plain.size()));
    return QString::fromLatin1(blob.toBase64());
}

std::optional<QString> unmask(const QString& masked)
{
    // With this option a stray character is an error instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(masked.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An empty secret has exactly 24 bytes, no body, and is accepted.
    if (!decoded || decoded.decoded.size() < kSaltSize + kTagSize)
        return std::nullopt;
    const QByteArray& blob = decoded.decoded;
    const QByteArray salt = blob.left(kSaltSize);
    const QByteArray tag = blob.mid(kSaltSize, kTagSize);
    const QByteArray body = blob.mid(kSaltSize + kTagSize);
    const QByteArray plain = xorWith(body, keystream(salt, body.size()));
    if (tagOf(salt, plain) != tag)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

} // namespace

FileSecretStore::FileSecretStore(QString filePath) : path_(std::move(filePath))
{
}

QString FileSecretStore::filePath() const
{
    return path_;
}

QString FileSecretStore::lastError() const
{
    return lastError_;
}

FileSecretStore::Load FileSecretStore::load(QJsonObject& entries)
{
    QFile file(path_);
    if (!file.exists())
        return Load::Missing;
    // Tighten a file whose permissions were widened by hand.
    if (file.permissions() & ~(kFilePermissions | QFileDevice::ReadUser | QFileDevice::WriteUser))
        file.setPermissions(kFilePermissions);
    if (!file.open(QIODevice::ReadOnly)) {
        lastError_ = QStringLiteral("Gizli bilgi dosyası okunamadı: %1").arg(path_);
        return Load::Failed;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Checked before `entries` is assigned, so a failed load leaves the caller's object as it was.
    if (error.error != QJsonParseError::NoError || !doc.isObject()
        || doc.object().value(kFormatKey).toString() != kFormatValue) {
        lastError_ = QStringLiteral("Gizli bilgi dosyası bozuk: %1").arg(path_);
        return Load::Failed;
    }
    entries = doc.object().value(kEntriesKey).toObject();
    return Load::Ok;
}

bool FileSecretStore::save(const QJsonObject& entries)
{
    const QFileInfo info(path_);
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder)) {
            lastError_ = QStringLiteral("Gizli bilgi klasörü oluşturulamadı: %1").arg(folder);
            return false;
        }
        // Only a folder made here gets these permissions; one that already exists keeps its own.
        QFile::setPermissions(folder, kFolderPermissions);
    }

    QJsonObject root;
    root.insert(kFormatKey, kFormatValue);
    root.insert(kEntriesKey, entries);

    QSaveFile file(path_);
    // When no temporary file can be made, open() fails instead of writing over the existing file
    // in place.
    file.setDirectWriteFallback(false);
    // The temporary file gets 0600 before any byte is written, and keeps it through the rename.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kFilePermissions)) {
        lastError_ = QStringLiteral("Gizli bilgi dosyası yazılamadı: %1").arg(path_);
        return false;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // QSaveFile remembers an earlier write error, so commit() also reports a failure of the write
    // above and then leaves the old file in place.
    if (!file.commit()) {
        lastError_ = QStringLiteral("Gizli bilgi dosyası yazılamadı: %1").arg(path_);
        return false;
    }
    return true;
}

SecretReadResult FileSecretStore::read(const QString& service, const QString& key)
{
    QJsonObject entries;
    switch (load(entries)) {
    case Load::Missing: return {SecretStatus::NotFound, {}};
    case Load::Failed: return {SecretStatus::Failed, {}};
    case Load::Ok: break;
    }
    // An unknown service yields an empty object, so it ends as NotFound just like an unknown key.
    const QJsonValue value = entries.value(service).toObject().value(key);
    if (value.isUndefined())
        return {SecretStatus::NotFound, {}};
    // A value that is not a string becomes empty text, too short for salt and tag, and is reported
    // as damaged.
    const std::optional<QString> secret = unmask(value.toString());
    if (!secret) {
        lastError_ = QStringLiteral("Gizli bilgi bozuk: %1 / %2").arg(service, key);
        return {SecretStatus::Failed, {}};
    }
    return {SecretStatus::Ok, *secret};
}

bool FileSecretStore::write(const QString& service, const QString& key, const QString& secret)
{
    QJsonObject entries;
    // Going on after a failed load would replace the whole file with this one entry. A missing
    // file passes, with empty entries.
    if (load(entries) == Load::Failed)
        return false;
    QJsonObject forService = entries.value(service).toObject();
    forService.insert(key, mask(secret));
    // The inner object is a copy, so it has to be put back for the change to reach `entries`.
    entries.insert(service, forService);
    return save(entries);
}

bool FileSecretStore::remove(const QString& service, const QString& key)
{
    QJsonObject entries;
    switch (load(entries)) {
    case Load::Missing: return true;
    case Load::Failed: return false;
    case Load::Ok: break;
    }
    QJsonObject forService = entries.value(service).toObject();
    // Nothing to remove counts as success, without rewriting the file.
    if (!forService.contains(key))
        return true;
    forService.remove(key);
    // The last key takes its service with it, so no empty groups stay in the file.
    if (forService.isEmpty())
        entries.remove(service);
    else
        entries.insert(service, forService);
    return save(entries);
}

} // namespace platform

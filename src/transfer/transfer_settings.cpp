/*
 * Loads and saves the transfer settings as a small XML file plus one password entry in a secret
 * store, and checks folders and addresses typed by the user. Reading takes the fields from the
 * file first and then lets a stored password replace the file's one. Saving goes the other way
 * round: the password goes into the store before the file is rewritten without it. Both reach the
 * store through one provider function held for the whole process, so it has to be set before
 * either is called. Failures come back as a return value with an optional message.
 */
#include "transfer/transfer_settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <pugixml.hpp>

#include "platform/secret_store.h"
#include "platform/xml_document.h"

namespace transfer {

namespace {

namespace xml = platform::xml;

// A static inside the function is built on first use, so the provider can be set even while other
// static objects are being initialised.
std::function<platform::SecretStore*()>& storeProvider()
{
    static std::function<platform::SecretStore*()> provider;
    return provider;
}

QString childText(const pugi::xml_node& parent, const char* name)
{
    return xml::text(parent.child(name));
}

// Empty text adds the element without a text child, so the element is still present in the file.
void append(pugi::xml_node parent, const char* name, const QString& text)
{
    pugi::xml_node child = parent.append_child(name);
    if (!text.isEmpty())
        child.append_child(pugi::node_pcdata).set_value(text.toStdString().c_str());
}

// pugixml may hand over its output in several pieces; they are joined here, so the full length is
// known before the file is opened.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

} // namespace

// The fields are compared one by one, so a new setting must be added here too or a change to it
// goes unnoticed. Text is compared exactly, case included.
bool FtpSettings::operator==(const FtpSettings& o) const
{
    const platform::FtpAccount& a = account;
    const platform::FtpAccount& b = o.account;
    return a.host == b.host && a.port == b.port && a.user == b.user && a.password == b.password
        && a.passive == b.passive && a.secure == b.secure && shopSendFolder == o.shopSendFolder
        && shopReceiveUrl == o.shopReceiveUrl && maxFileMegabytes == o.maxFileMegabytes;
}

void setFtpSecretStore(std::function<platform::SecretStore*()> provider)
{
    storeProvider() = std::move(provider);
}

// The provider is asked on each call and nothing is cached here. Null means no provider is set, or
// the provider gave none.
platform::SecretStore* ftpSecretStore()
{
    return storeProvider() ? storeProvider()() : nullptr;
}

QString settingsFilePath(const QString& dataRoot)
{
    return QDir(dataRoot).filePath(QString::fromLatin1(kSettingsFileName));
}

std::optional<FtpSettings> readSettings(const QString& dataRoot, QString* error)
{
    const QString path = settingsFilePath(dataRoot);
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("FTP ayarları bulunamadı (%1).").arg(QString::fromLatin1(kSettingsFileName));
        return std::nullopt;
    }
    pugi::xml_document document;
    try {
        xml::loadFile(document, path);
    } catch (const xml::XmlError& e) {
        if (error)
            *error = e.message();
        return std::nullopt;
    }
    const pugi::xml_node info = document.document_element().child("upload_bilgileri");
    if (!info) {
        if (error)
            *error = QStringLiteral("FTP ayarları okunamadı: upload_bilgileri yok.");
        return std::nullopt;
    }
    FtpSettings s;
    s.account.host = childText(info, "host");
    s.account.port = childText(info, "port");
    s.account.user = childText(info, "username");
    s.account.password = childText(info, "password");
    s.account.passive = childText(info, "passive");
    // Case does not matter, so "true" also turns TLS on; text such as "1" or "yes" leaves it off.
    s.account.secure = childText(info, "ftps").compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    s.shopSendFolder = childText(info, "sm_gon_yolu");
    s.shopReceiveUrl = childText(info, "sm_al_yolu");
    bool number = false;
    const int megabytes = childText(info, "azami_dosya_mb").trimmed().toInt(&number);
    // Text that is no number, zero, a negative or a value too large for int keeps the default: "
    // 250 " gives 250, "0" stays at 100.
    if (number && megabytes > 0)
        s.maxFileMegabytes = megabytes;
    if (platform::SecretStore* store = ftpSecretStore()) {
        const platform::SecretReadResult stored =
            store->read(QString::fromLatin1(kFtpSecretService), QString::fromLatin1(kFtpSecretKey));
        // With any other status the password read from the file stays and the reading still
        // succeeds.
        if (stored.status == platform::SecretStatus::Ok)
            s.account.password = stored.secret;
    }
    return s;
}

bool writeSettings(const QString& dataRoot, const FtpSettings& settings, QString* error)
{
    platform::SecretStore* store = ftpSecretStore();
    const QString service = QString::fromLatin1(kFtpSecretService);
    const QString key = QString::fromLatin1(kFtpSecretKey);
    // An empty password removes the entry instead of storing an empty one. Without a store this is
    // false at once and neither call is made.
    const bool stored = store
        && (settings.account.password.isEmpty() ? store->remove(service, key)
                                                : store->write(service, key, settings.account.password));
    // Stopping here keeps the existing file, which may hold the only copy of the password in
    // clear.
    if (!stored) {
        if (error)
            *error = store ? QStringLiteral("FTP şifresi saklanamadı: ") + store->lastError()
                           : QStringLiteral("FTP şifresinin saklanacağı yer yok.");
        return false;
    }
    pugi::xml_document document;
    pugi::xml_node info = document.append_child("fns").append_child("upload_bilgileri");
    append(info, "host", settings.account.host);
    append(info, "port", settings.account.port);
    append(info, "username", settings.account.user);
    append(info, "password", QString());
    append(info, "passive", settings.account.passive);
    append(info, "sm_gon_yolu", settings.shopSendFolder);
    append(info, "sm_al_yolu", settings.shopReceiveUrl);
    append(info, "ftps", settings.account.secure ? QStringLiteral("True") : QStringLiteral("False"));
    append(info, "azami_dosya_mb", QString::number(settings.maxFileMegabytes));
    ByteWriter out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    QSaveFile file(settingsFilePath(dataRoot));
    // The checks run in order and stop at the first failure, so a short write is never committed.
    // QSaveFile writes to a temporary file and replaces the real one only on commit, so until then
    // the old settings stay intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(out.bytes) != out.bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(file.fileName());
        return false;
    }
    return true;
}

// The check ignores spaces at both ends, but the text itself is not changed; the message quotes it
// as typed.
std::optional<QString> folderRefusal(const QString& folder)
{
    if (platform::isSafeRemotePath(folder.trimmed()))
        return std::nullopt;
    return QStringLiteral("Klasör adı kullanılamaz: \"%1\"\r\rKlasörü, FTP hesabınızın giriş klasörüne göre "
                          "\"/\" ile ayrılmış adlarla yazınız (örn: www/TRANSFER/A); \"..\", \"\\\" ve \"/\" ile "
                          "başlayan yollar kabul edilmez.")
        .arg(folder);
}

std::optional<QString> addressRefusal(const QString& address)
{
    if (platform::isDownloadAddress(address.trimmed()))
        return std::nullopt;
    return QStringLiteral("Adres kullanılamaz: \"%1\"\r\rAdres http:// veya https:// ile başlamalıdır.").arg(address);
}

QString testName(const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    // At 09:07:04.012 the parts are "09", "7", "4" and "12", so the name ends in 097412. Its
    // length varies, and the time cannot be read back from it.
    return QStringLiteral("test") + d.toString(QStringLiteral("yyMMdd")) + t.toString(QStringLiteral("HH"))
        + QString::number(t.minute()) + QString::number(t.second()) + QString::number(t.msec());
}

} // namespace transfer

/*
 * Runs blocking FTP and HTTP transfers through libcurl and reports each outcome as a RemoteResult
 * with a text for the user. Both FTP calls meet in ftpRun, which first lets targetOf turn the
 * account's texts into a URL and then uploads a file or, without one, only logs in. downloadUrl
 * collects the body in memory and writes the local file after the transfer and the status have
 * both succeeded. The address and path checks run before a connection is opened.
 */
#include "platform/remote_files.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>

#include "platform/curl_support.h"

#include <optional>

namespace platform {

namespace {

// Returning 0 tells curl that the file has ended. A read error therefore has to become an abort,
// or a half-read file would look complete.
size_t readFromFile(char* buffer, size_t size, size_t count, void* source)
{
    const qint64 got = static_cast<QFile*>(source)->read(buffer, qint64(size * count));
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

// A download's body, held up to a limit (0: none); a longer one stops the transfer.
struct BoundedBody {
    QByteArray bytes;
    qint64 limit = 0;
    bool over = false;
};

size_t appendBounded(char* data, size_t size, size_t count, void* target)
{
    auto* body = static_cast<BoundedBody*>(target);
    const qint64 n = qint64(size * count);
    // The test comes before the append, so the held bytes stay within the limit: with a limit of
    // 100 and 90 bytes held, a block of 20 is dropped whole and the transfer stops.
    if (body->limit > 0 && body->bytes.size() + n > body->limit) {
        body->over = true;
        return 0; // curl fails the transfer with a write error
    }
    body->bytes.append(data, n);
    return size * count;
}

QString tooLarge(qint64 limit)
{
    return QStringLiteral("Dosya %1 MB sınırından büyük; alınmadı.").arg(limit / (1024 * 1024));
}

// One easy handle, cleaned up however the call ends.
class Handle {
public:
    Handle() : curl_(curl_easy_init()) { }
    ~Handle()
    {
        if (curl_)
            curl_easy_cleanup(curl_);
    }
    // Copying is ruled out because two owners would clean up the same curl handle.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    CURL* get() const { return curl_; }
    char* errors() { return errors_; }

private:
    CURL* curl_;
    // curl writes its error detail here during the transfer, so the buffer lives in the same
    // object as the handle and lasts until the cleanup.
    char errors_[CURL_ERROR_SIZE] = {};
};

QString errorOf(CURLcode code, const char* detailText)
{
    return curlFailureText(code, QString::fromUtf8(detailText));
}

// Accepts "True" and "False" in any letter case, then whole numbers: "0" is false, "1" and "-1"
// are true. Anything else, an empty text included, gives nullopt, which targetOf reports as an
// error.
std::optional<bool> passiveOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool number = false;
    const qlonglong n = t.toLongLong(&number);
    if (number)
        return n != 0;
    return std::nullopt;
}

// Refuses characters that would change how the URL splits into its parts: an "@" would turn the
// text before it into a user name, a ":" would start a port. IPv6 literals are refused by the same
// rule.
bool plainHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host)
        if (c.unicode() <= 0x20 || QStringLiteral("/\\@?#:[]%").contains(c))
            return false;
    return true;
}

struct FtpTarget {
    QByteArray url;
    bool passive = false;
    QString error;
};

// Checks host, port and passive text in that order and stops at the first fault. The other fields
// count only when error is empty.
FtpTarget targetOf(const FtpAccount& account, const QString& remotePath)
{
    FtpTarget target;
    const QString host = account.host.trimmed();
    if (!plainHost(host)) {
        target.error = QStringLiteral("FTP sunucusunun adı geçersiz.");
        return target;
    }
    bool number = false;
    const int port = account.port.trimmed().toInt(&number);
    if (!number || port < 1 || port > 65535) {
        target.error = QStringLiteral("FTP port numarası geçersiz: ") + account.port.trimmed();
        return target;
    }
    const std::optional<bool> passive = passiveOf(account.passive);
    if (!passive) {
        target.error = QStringLiteral("Pasif mod değeri geçersiz: ") + account.passive.trimmed();
        return target;
    }
    target.passive = *passive;
    // Each part is encoded by itself so that the "/" between parts stays a separator: "a b/c#1"
    // becomes "/a%20b/c%231". An empty remote path leaves just "/", which the login test uses.
    QByteArray path = "/";
    if (!remotePath.isEmpty()) {
        QByteArrayList parts;
        for (const QString& part : remotePath.split(QLatin1Char('/')))
            parts << QUrl::toPercentEncoding(part);
        path += parts.join('/');
    }
    target.url = "ftp://" + QUrl::toAce(host) + ':' + QByteArray::number(port) + path;
    // toAce gives an empty text for such a host, which puts the port's colon right behind the
    // slashes. plainHost has already refused colons, so a valid host cannot produce this start.
    if (target.url.startsWith("ftp://:")) // a host name that has no ASCII form
        target.error = QStringLiteral("FTP sunucusunun adı geçersiz.");
    return target;
}

void setCommon(CURL* curl, const TransferLimits& limits, char* errors)
{
    // Keeps curl from using signals for its timeouts; they would affect the whole process and its
    // other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 asks for the certificate to match the host name, in addition to the chain check
    // above.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connect.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limits.transfer.count()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
}

// With a file in `upload` the transfer stores it at remotePath; with nullptr the call only
// connects and logs in. The file must already be open for reading and stay open until the call
// returns.
RemoteResult ftpRun(const FtpAccount& account, const QString& remotePath, QFile* upload, const TransferLimits& limits)
{
    detail::initialiseCurl();
    const FtpTarget target = targetOf(account, remotePath);
    if (!target.error.isEmpty())
        return {false, target.error};
    Handle handle;
    CURL* curl = handle.get();
    if (!curl)
        return {false, QStringLiteral("FTP istemcisi başlatılamadı.")};
    const QByteArray user = account.user.trimmed().toUtf8();
    const QByteArray password = account.password.trimmed().toUtf8();
    setCommon(curl, limits, handle.errors());
    curl_easy_setopt(curl, CURLOPT_URL, target.url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // CURLUSESSL_ALL makes curl fail when the server offers no TLS, rather than go on in clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(account.secure ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // curl uses passive mode by default. Setting a port option switches to active mode, and "-"
    // lets curl choose the local address.
    if (!target.passive)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    if (upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readFromFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload->size()));
    } else {
        // Without a body request no file or listing is transferred, so the result tells only
        // whether connecting and logging in worked.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK)
        return {false, errorOf(code, handle.errors())};
    return {true, {}};
}

} // namespace

RemoteResult ftpLogin(const FtpAccount& account, const TransferLimits& limits)
{
    return ftpRun(account, QString(), nullptr, limits);
}

RemoteResult ftpStore(const FtpAccount& account, const QString& remotePath, const QString& localFile,
                      const TransferLimits& limits)
{
    if (!isSafeRemotePath(remotePath))
        return {false, QStringLiteral("Gönderim yolu geçersiz: ") + remotePath};
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("Dosya okunamadı: ") + QDir::toNativeSeparators(localFile)};
    return ftpRun(account, remotePath, &file, limits);
}

RemoteResult downloadUrl(const QString& url, const QString& localFile, const TransferLimits& limits)
{
    if (!isDownloadAddress(url))
        return {false, QStringLiteral("Adres geçersiz (yalnızca http ve https): ") + url};
    detail::initialiseCurl();
    Handle handle;
    CURL* curl = handle.get();
    if (!curl)
        return {false, QStringLiteral("HTTP istemcisi başlatılamadı.")};
    const QByteArray address = QUrl(url).toEncoded();
    BoundedBody body;
    body.limit = limits.maxDownloadBytes;
    setCommon(curl, limits, handle.errors());
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBounded);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // Lets curl refuse at once when the server announces a larger size. An answer without an
    // announced length is caught by appendBounded instead.
    if (body.limit > 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(body.limit));
    const CURLcode code = curl_easy_perform(curl);
    // Checked before the general error, because a stop by appendBounded arrives as a plain write
    // error that would hide the real reason.
    if (body.over || code == CURLE_FILESIZE_EXCEEDED)
        return {false, tooLarge(body.limit)};
    if (code != CURLE_OK)
        return {false, errorOf(code, handle.errors())};
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // curl reports success for any complete HTTP answer, a 404 page included, so the status
    // decides here. Redirects are not followed, so a 301 also ends as a failure.
    if (status < 200 || status >= 300)
        return {false, QStringLiteral("HTTP %1").arg(status)};
    QSaveFile out(localFile);
    // QSaveFile writes to a temporary file and puts it in place on commit. If any of the three
    // steps fails, the previous local file stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(body.bytes) != body.bytes.size() || !out.commit())
        return {false, QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(localFile)};
    return {true, {}};
}

bool isSafeRemotePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // split keeps empty parts, so "/a", "a//b" and "a/" are all refused by the isEmpty test.
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\'))
                return false;
    }
    return true;
}

bool isDownloadAddress(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !u.host().isEmpty()
        && u.userInfo().isEmpty();
}

bool isHttpsAddress(const QString& url)
{
    return QUrl(url).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// Reads the interface states that Linux publishes under /sys. If that folder is missing or no
// state can be read, the answer is false.
bool networkOnline()
{
    const QDir net(QStringLiteral("/sys/class/net"));
    for (const QString& name : net.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name == QLatin1String("lo"))
            continue;
        QFile state(net.filePath(name + QStringLiteral("/operstate")));
        if (state.open(QIODevice::ReadOnly)) {
            const QByteArray s = state.readAll().trimmed();
            // Some interfaces report "unknown" even while they carry traffic, so it counts as up.
            if (s == "up" || s == "unknown")
                return true;
        }
    }
    return false;
}

} // namespace platform

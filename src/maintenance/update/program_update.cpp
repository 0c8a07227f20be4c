/*
 * Compares the running version with a signed release note and, if the user agrees, fetches the
 * newer package and unpacks it for inspection. Control runs through checkProgramUpdate: the note
 * and its signature are fetched and verified, the versions are compared, the user is asked, and
 * only then is the package fetched, saved, hashed and unpacked. The manifest ties the stages
 * together, because its SHA-256 is taken from signed bytes and so extends the signature to the
 * package. Lower stages report trouble by throwing UpdateError, which checkProgramUpdate turns
 * into a message and an outcome.
 */
#include "maintenance/update/program_update.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <zip.h>

#include <memory>

#include "core/helpers/maker_contact.h"
#include "platform/curl_support.h"
#include "ui/messages.h"

namespace maintenance {

namespace {

constexpr qint64 kLargestNote = 64 * 1024;
// The cast comes before the shift because 1 << 31 does not fit a 32-bit int. appendBytes applies
// this cap to each download, the note included; kLargestNote is checked later, in
// verifiedManifest.
constexpr qint64 kLargestPackage = qint64(1) << 31; // 2 GiB

std::unique_ptr<QSettings> openUpdateSettings()
{
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty())
        organisation = QStringLiteral("kalveros");
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation,
                                       QStringLiteral("guncelleme"));
}

// Feeds the file through the hash as a stream, so a large package is not loaded into memory a
// second time.
QByteArray sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UpdateError(QStringLiteral("İndirilen dosya okunamadı: ") + QDir::toNativeSeparators(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        throw UpdateError(QStringLiteral("İndirilen dosya okunamadı: ") + QDir::toNativeSeparators(path));
    return hash.result();
}

struct ZipCloser {
    // Discarding closes the archive without writing anything back, which suits an archive that is
    // only read.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Covers more than symbolic links: devices, pipes and sockets also count, and so does an entry
// whose attributes cannot be read, so that doubt leads to refusal.
bool isLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return true;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    // For Unix entries the upper 16 bits hold the file mode. Attributes 0xA1FF0000 shift down to
    // 0xA1FF, octal 0120777, which S_ISLNK recognises as a symbolic link.
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    return S_ISLNK(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

size_t appendBytes(char* data, size_t size, size_t count, void* target)
{
    auto* bytes = static_cast<QByteArray*>(target);
    const qint64 length = qint64(size * count);
    // Returning fewer bytes than were offered makes curl stop the transfer with a write error, so
    // an oversized body surfaces in fetchAddress as an UpdateError.
    if (bytes->size() + length > kLargestPackage)
        return 0;
    bytes->append(data, length);
    return size * count;
}

} // namespace

QString programVersion()
{
    return QStringLiteral("5.01.02");
}

QByteArray shippedUpdateKey()
{
    return QByteArrayLiteral("-----BEGIN PUBLIC KEY-----\n"
                             "MCowBQYDK2VwAyEAPmtjjFzcBpY/Q2b5HqPR8sGGrjpDpSlLxL8VpEX/F0s=\n"
                             "-----END PUBLIC KEY-----\n");
}

QString defaultUpdateAddress()
{
    return QStringLiteral("https://") + core::makerWebAddress() + QStringLiteral("/download/son/");
}

QString updateAddress()
{
    const QString stored = openUpdateSettings()->value(QStringLiteral("adres")).toString().trimmed();
    // A stored value that is empty or only blanks falls back to the default, so storing an empty
    // address restores it.
    return stored.isEmpty() ? defaultUpdateAddress() : stored;
}

void setUpdateAddress(const QString& address)
{
    openUpdateSettings()->setValue(QStringLiteral("adres"), address);
}

// Parts are compared as numbers from the left, and the first difference decides: "5.02.00" against
// "5.01.02" stops at 2 > 1 and returns 1. Leading zeros do not matter, and a part that is not a
// number counts as 0.
int compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.trimmed().split(QLatin1Char('.'));
    const QStringList right = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qlonglong l = i < left.size() ? left[i].toLongLong() : 0;
        const qlonglong r = i < right.size() ? right[i].toLongLong() : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

// The signature is checked over the untouched bytes of the note before a single line is parsed, so
// no unsigned value reaches the manifest. Trimming or re-encoding the note beforehand would make a
// valid signature fail.
UpdateManifest verifiedManifest(const QByteArray& note, const QByteArray& signature, const QByteArray& publicKeyPem)
{
    const QString refused = QStringLiteral("Güncelleme bilgisinin imzası doğrulanamadı. İndirme yapılmadı.");
    if (note.isEmpty() || note.size() > kLargestNote)
        throw UpdateError(refused);
    // Exactly 64 bytes are taken as the raw signature; any other length is tried as Base64, where
    // 64 bytes take 88 characters with padding. The trim drops a final newline, which the strict
    // decoding would otherwise reject.
    QByteArray raw = signature;
    if (raw.size() != 64)
        raw = QByteArray::fromBase64(signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (raw.size() != 64)
        throw UpdateError(refused);

    // The BIO reads straight from publicKeyPem's memory without copying it, so that array has to
    // stay alive and unchanged until the key is parsed.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // Pins the algorithm: a readable key of another type is refused as well.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        throw UpdateError(QStringLiteral("Programın güncelleme anahtarı okunamadı. İndirme yapılmadı."));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named and the whole note is verified in one
    // call. Success is exactly 1; a mismatch gives 0 and other errors may be negative, so a plain
    // truth test would accept some failures.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(raw.constData()), size_t(raw.size()),
                            reinterpret_cast<const unsigned char*>(note.constData()), size_t(note.size()))
            != 1)
        throw UpdateError(refused);

    UpdateManifest manifest;
    // Lines without '=' and unknown keys are skipped, and a repeated key keeps its last value.
    // Trimming also removes the '\r' of Windows line ends.
    for (const QByteArray& rawLine : note.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("surum"))
            manifest.version = value;
        else if (key == QLatin1String("dosya"))
            manifest.fileName = value;
        else if (key == QLatin1String("sha256"))
            manifest.sha256 = QByteArray::fromHex(value.toLatin1());
    }
    // isSafeEntryName allows '/' between folders, but this name becomes one path component in the
    // staging folder and one part of the download address, so a slash is refused separately.
    const bool plainName = !manifest.fileName.isEmpty() && isSafeEntryName(manifest.fileName)
        && !manifest.fileName.contains(QLatin1Char('/'));
    // 64 hex digits decode to 32 bytes; a missing or shortened hash is caught here rather than as
    // a mismatch after the download.
    if (manifest.version.isEmpty() || !plainName || manifest.sha256.size() != 32)
        throw UpdateError(QStringLiteral("Güncelleme bilgisi eksik ya da bozuk. İndirme yapılmadı."));
    return manifest;
}

bool isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    QString body = name;
    // Only one trailing slash is dropped, so "docs/" passes as a folder, while "docs//" still
    // leaves an empty part and is refused.
    if (body.endsWith(QLatin1Char('/')))
        body.chop(1); // a folder entry
    // Parts are compared whole: "a/../b" is refused, but "a..b" is an ordinary name.
    for (const QString& part : body.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

// Works in passes: hash, names and links of all entries, declared sizes, and only then writing.
// Merging the passes would leave files on disk from a package refused at a later entry.
QStringList unpackVerifiedPackage(const QString& zipPath, const UpdateManifest& manifest, const QString& targetFolder,
                                  qint64 maxUnpackedBytes)
{
    const auto tooLarge = [&] {
        return UpdateError(QStringLiteral("İndirilen paket açıldığında %1 MB sınırını aşıyor. Dosya açılmadı.")
                               .arg(maxUnpackedBytes / (1024 * 1024)));
    };
    // Must precede zip_open, so that the zip parser is given only bytes the signed note vouches
    // for.
    if (sha256Of(zipPath) != manifest.sha256)
        throw UpdateError(QStringLiteral("İndirilen dosya güncelleme bilgisindeki ile aynı değil (SHA-256 tutmuyor). "
                                         "Dosya açılmadı."));
    int error = 0;
    ZipPtr archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        throw UpdateError(QStringLiteral("İndirilen dosya açılamadı (zip değil ya da bozuk)."));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    struct Entry {
        zip_uint64_t index;
        QString name;
    };
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // An entry whose name cannot be read becomes an empty string, which isSafeEntryName
        // refuses.
        if (!isSafeEntryName(name) || isLink(archive.get(), zip_uint64_t(i)))
            throw UpdateError(QStringLiteral("İndirilen dosyada güvenli olmayan bir yol var: \"") + name
                              + QStringLiteral("\". Dosya açılmadı."));
        entries.push_back({zip_uint64_t(i), name});
    }
    qint64 declared = 0;
    for (const Entry& entry : entries) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), entry.index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw UpdateError(QStringLiteral("İndirilen dosyadan okunamadı: ") + entry.name);
        // The unsigned comparison comes first, because a huge declared size would turn negative in
        // the cast and slip under the limit. With a limit of 512 MiB, two entries of 300 MiB each
        // pass alone, but the second brings the sum to 600 and is refused.
        if (stat.size > zip_uint64_t(maxUnpackedBytes) || (declared += qint64(stat.size)) > maxUnpackedBytes)
            throw tooLarge();
    }

    const QDir target(targetFolder);
    if (!QDir().mkpath(targetFolder))
        throw UpdateError(QDir::toNativeSeparators(targetFolder) + QStringLiteral(" klasörü oluşturulamadı."));
    // The closing slash matters for the prefix test below: without it, a sibling such as
    // "/x/pack2" would seem to lie inside "/x/pack".
    const QString root = QDir::cleanPath(target.absolutePath()) + QLatin1Char('/');
    QStringList written;
    qint64 unpackedBytes = 0;
    // `written` lists only committed files, and folders made on the way are left in place.
    // checkProgramUpdate removes the whole unpack folder on an UpdateError.
    const auto removeWritten = [&] {
        for (const QString& name : written)
            QFile::remove(target.absoluteFilePath(name));
    };
    for (const Entry& entry : entries) {
        const QString path = QDir::cleanPath(target.absoluteFilePath(entry.name));
        // A second barrier after the name check, made on the resolved path. The added slash lets
        // the target folder itself pass the comparison.
        if (!(path + QLatin1Char('/')).startsWith(root))
            throw UpdateError(QStringLiteral("İndirilen dosyada güvenli olmayan bir yol var: \"") + entry.name + '"');
        if (entry.name.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            continue;
        }
        // Parent folders are made here because an archive need not contain entries for its
        // folders, or may list them after their files.
        QDir().mkpath(QFileInfo(path).path());
        zip_file_t* file = zip_fopen_index(archive.get(), entry.index, 0);
        if (!file)
            throw UpdateError(QStringLiteral("İndirilen dosyadan okunamadı: ") + entry.name);
        // Data goes to a temporary file that takes the final name only on commit, so an
        // interrupted entry does not leave a half-written file under its real name.
        QSaveFile out(path);
        bool ok = out.open(QIODevice::WriteOnly);
        char buffer[64 * 1024];
        zip_int64_t got = 0;
        while (ok && (got = zip_fread(file, buffer, sizeof buffer)) > 0) {
            unpackedBytes += got;
            // The running total spans all entries and is tested before the chunk is written, so
            // the limit holds even where the declared sizes understate the content.
            if (unpackedBytes > maxUnpackedBytes) {
                zip_fclose(file);
                out.cancelWriting();
                removeWritten();
                throw tooLarge();
            }
            ok = out.write(buffer, got) == got;
        }
        zip_fclose(file);
        // A negative `got` is a read error that ended the loop just as the end of the data does,
        // so it is tested here. Commit stands last and is not reached after a failure; the
        // temporary file is then discarded.
        if (!ok || got < 0 || !out.commit())
            throw UpdateError(QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(path));
        written << entry.name;
    }
    return written;
}

QString updateStamp(const QDateTime& moment)
{
    // 7 March 2025, 09:05:04.045 gives "250307_090504_45": the milliseconds are appended as a
    // plain number, without padding.
    return moment.toString(QStringLiteral("yyMMdd_HHmmss_")) + QString::number(moment.time().msec());
}

QByteArray fetchAddress(const QString& address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http") && scheme != QLatin1String("file")))
        throw UpdateError(QStringLiteral("Güncelleme adresi geçersiz: ") + address);
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw UpdateError(QStringLiteral("Bağlantı kurulamadı."));
    const QByteArray target = url.toEncoded();
    QByteArray body;
    char problem[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, target.constData());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "https,http,file");
    // A redirect may lead only to https, even if the first address was http or file; otherwise a
    // server could point the program at a local file.
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
    // Turns HTTP answers of 400 and above into errors, so a server's error page is not taken for a
    // note or a package.
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    // Limits the connection phase only, so a long download over a slow line is not cut off by it.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // curl keeps bare pointers to `problem` and `body`, so both must outlive the transfer.
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, problem);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &appendBytes);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK)
        throw UpdateError(address + QStringLiteral(" okunamadı: ")
                          + platform::curlFailureText(result, QString::fromUtf8(problem)));
    return body;
}

// Trouble before the version is known returns Failed, and trouble with the package returns
// Refused. Only UpdateError is caught, so a fetch function supplied by the caller has to report
// its failures with that type.
UpdateOutcome checkProgramUpdate(const UpdateEnvironment& environment, QString* unpackedFolder)
{
    const QString title = QStringLiteral("VORKANTIS - PROGRAM GUNCELLEME YARDIMCISI v1.01");
    QString address = environment.address.isEmpty() ? updateAddress() : environment.address;
    // File names are appended directly to the address, so without the slash "…/son" would become
    // "…/sonsurum.txt".
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    const auto fetch = environment.fetch ? environment.fetch : std::function<QByteArray(const QString&)>(&fetchAddress);
    const QByteArray key = environment.publicKeyPem.isEmpty() ? shippedUpdateKey() : environment.publicKeyPem;
    const QString current = environment.currentVersion.isEmpty() ? programVersion() : environment.currentVersion;

    UpdateManifest manifest;
    try {
        const QByteArray note = fetch(address + QStringLiteral("surum.txt"));
        const QByteArray signature = fetch(address + QStringLiteral("surum.txt.sig"));
        manifest = verifiedManifest(note, signature, key);
    } catch (const UpdateError& e) {
        ui::messages().show({QStringLiteral("Uyarı"), QStringLiteral("Güncelleme bilgisi alınamadı.\r\r") + e.text(),
                             ui::Icon::Warning});
        return UpdateOutcome::Failed;
    }
    // An equal or older version ends here too, so a correctly signed but outdated note does not
    // lead to a downgrade.
    if (compareVersions(manifest.version, current) <= 0) {
        ui::messages().show({QStringLiteral("Bilgi"),
                             QStringLiteral("Programınız güncel. Kullandığınız sürüm: ") + current,
                             ui::Icon::Information});
        return UpdateOutcome::UpToDate;
    }
    const QString how = QStringLiteral("Yeni sürüm yayınlandı: ") + manifest.version
        + QStringLiteral(" (kullandığınız sürüm: ") + current
        + QStringLiteral(").\r\rProgram bu bilgisayara paket yöneticisiyle ya da kaynaktan kurulduğu için kendi "
                         "dosyalarını değiştirmez. Güncellemek için paket yöneticinizi (örneğin \"sudo apt upgrade\") "
                         "kullanınız ya da ")
        + core::makerWebAddress() + QStringLiteral(" adresindeki kurulum anlatımını izleyiniz.\r\r")
        + QStringLiteral("Yeni sürümün paketi incelemeniz için indirilsin mi? (Hiçbir dosyası çalıştırılmaz.)");
    // Any answer but Yes stops here, before a folder is made or the package is fetched.
    if (ui::messages().question(title, how, ui::Buttons::YesNo) != ui::Answer::Yes)
        return UpdateOutcome::NewerShown;

    const QDateTime now = environment.now ? environment.now() : QDateTime::currentDateTime();
    // Each run gets its own stamped folder, for example "updated/250307_090504_45/indirilen",
    // which keeps the clean-up below away from earlier downloads.
    const QString staging = QDir(environment.programFolder)
                                .filePath(QStringLiteral("updated/") + updateStamp(now) + QStringLiteral("/indirilen"));
    const QString zipPath = QDir(staging).filePath(manifest.fileName);
    QString folderName = manifest.fileName;
    if (folderName.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        folderName.chop(4);
    const QString unpacked = QDir(staging).filePath(folderName);
    try {
        if (!QDir().mkpath(staging))
            throw UpdateError(QDir::toNativeSeparators(staging)
                              + QStringLiteral(" klasörü oluşturulamadı. Devam Edilemez."));
        // The name is percent-encoded for the address only, so blanks or '#' in it survive; the
        // local file keeps the name as the note gives it.
        const QByteArray package = fetch(address + QString::fromUtf8(QUrl::toPercentEncoding(manifest.fileName)));
        QSaveFile file(zipPath);
        // The package must be committed before unpacking, because unpackVerifiedPackage hashes and
        // opens the file by its path and so checks what really reached the disk.
        if (!file.open(QIODevice::WriteOnly) || file.write(package) != package.size() || !file.commit())
            throw UpdateError(QStringLiteral("İndirilen dosya kaydedilemedi: ") + QDir::toNativeSeparators(zipPath));
        unpackVerifiedPackage(zipPath, manifest, unpacked);
    } catch (const UpdateError& e) {
        // Only what this run put into its own staging folder is removed.
        QFile::remove(zipPath);
        // Harmless when unpacking never began and the folder does not exist. The stamped staging
        // folder itself stays behind, empty.
        QDir(unpacked).removeRecursively();
        ui::messages().show({QStringLiteral("Hata"), e.text(), ui::Icon::Warning});
        return UpdateOutcome::Refused;
    }
    // Set only after everything has succeeded; on the other outcomes the caller's string keeps its
    // earlier value.
    if (unpackedFolder)
        *unpackedFolder = unpacked;
    ui::messages().show({QStringLiteral("Bilgi"),
                         QStringLiteral("Yeni sürümün paketi indirildi, doğrulandı ve şu klasöre açıldı:\r")
                             + QDir::toNativeSeparators(unpacked)
                             + QStringLiteral("\r\rHiçbir dosyası çalıştırılmadı. Kurulumu paket yöneticinizle ya da "
                                              "paketin içindeki anlatımla yapınız."),
                         ui::Icon::Information});
    return UpdateOutcome::Downloaded;
}

} // namespace maintenance

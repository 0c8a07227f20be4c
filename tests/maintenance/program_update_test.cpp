// The update check: the signed release note, the package's SHA-256 and entry names checked before
// anything is unpacked, and the whole command over file addresses into a program folder.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <zip.h>

#include "../support/scripted_messages_scope.h"
#include "maintenance/update/program_update.h"

namespace {

using maintenance::UpdateError;
using maintenance::UpdateManifest;

// A signing key made for the test, its public half in PEM.
struct SigningKey {
    // Makes a fresh Ed25519 pair for each object, so two objects stand for two unrelated signers.
    // The public half is written through a memory BIO because the code under test takes it as PEM
    // text.
    SigningKey() : key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"))
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key);
        char* data = nullptr;
        // The pointer leads into the BIO's own memory, so the bytes must be copied into the array
        // before the BIO is freed.
        const long size = BIO_get_mem_data(bio, &data);
        publicPem = QByteArray(data, int(size));
        BIO_free(bio);
    }
    // The struct owns the key and frees it here. Pass it by reference: a copy would free the same
    // key a second time.
    ~SigningKey() { EVP_PKEY_free(key); }
    QByteArray sign(const QByteArray& bytes) const
    {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        // An Ed25519 signature is 64 bytes long. The length goes in as the room available and
        // comes back as the bytes written.
        unsigned char signature[64];
        size_t length = sizeof signature;
        // No digest is named because Ed25519 does its own hashing. For the same reason the message
        // is signed in one call, not fed in pieces.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(context, signature, &length, reinterpret_cast<const unsigned char*>(bytes.constData()),
                       size_t(bytes.size()));
        EVP_MD_CTX_free(context);
        return QByteArray(reinterpret_cast<const char*>(signature), int(length));
    }
    EVP_PKEY* key;
    QByteArray publicPem;
};

// With link set, the entry is stored as a symbolic link and its content is the path it points to.
struct ZipEntry {
    QString name;
    QByteArray content;
    bool link = false;
};

// Builds an archive at the path and replaces one that is already there, which lets a test swap a
// package under the same name. Entry names are stored as given, so unsafe ones can be produced on
// purpose.
void writeZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // The zip source does not copy its bytes, and they are read only when the archive is closed.
    // This list keeps them alive until then. Growth of the list is harmless, since moving a
    // QByteArray leaves its heap data in place.
    std::vector<QByteArray> keep;
    for (const ZipEntry& e : entries) {
        keep.push_back(e.content);
        zip_source_t* source = zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t index = zip_file_add(archive, e.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << e.name.toStdString();
        // The Unix mode sits in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
        // 0xA1FF, stored as 0xA1FF0000. Without it the entry would be a plain file holding a path.
        if (e.link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // Closing is what writes the archive to disk, so a bad source shows up here and not when the
    // entry is added.
    ASSERT_EQ(zip_close(archive), 0);
}

// A file that cannot be opened reads as empty. Comparing with non-empty content therefore also
// proves that the file exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the three lines of a release note, version, file name and hex SHA-256, each ended by a
// newline. The hash is taken from the bytes passed in, so a caller can describe a package other
// than the one on disk.
QByteArray noteFor(const QString& version, const QString& file, const QByteArray& package)
{
    return (QStringLiteral("surum=%1\ndosya=%2\nsha256=").arg(version, file)).toUtf8()
        + QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex() + '\n';
}

// Lists files by path relative to the folder, going down into subfolders, for example
// DATA/kullanici.txt. Hidden files count too. Empty folders add nothing, and a folder that does
// not exist gives an empty list.
QStringList filesUnder(const QString& folder)
{
    QStringList out;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir())
            for (const QString& inner : filesUnder(info.filePath()))
                out << info.fileName() + QLatin1Char('/') + inner;
        else
            out << info.fileName();
    }
    return out;
}

} // namespace

TEST(ProgramUpdate, TheNoteCountsOnlyWithAGoodSignatureOfTheShippedKind)
{
    SigningKey maker;
    SigningKey stranger;
    const QByteArray note = noteFor(QStringLiteral("5.02.00"), QStringLiteral("kalveros-5.02.00.zip"), "paket");
    const UpdateManifest m = maintenance::verifiedManifest(note, maker.sign(note), maker.publicPem);
    EXPECT_EQ(m.version, QStringLiteral("5.02.00"));
    EXPECT_EQ(m.fileName, QStringLiteral("kalveros-5.02.00.zip"));
    EXPECT_EQ(m.sha256, QCryptographicHash::hash("paket", QCryptographicHash::Sha256));
    // Base64 signatures are read too.
    EXPECT_NO_THROW(maintenance::verifiedManifest(note, maker.sign(note).toBase64() + '\n', maker.publicPem));

    QByteArray changed = note;
    // The newline in the pattern limits the change to the version line: in the file name 5.02.00
    // is followed by .zip, so that line stays as it was.
    changed.replace("5.02.00\n", "9.99.99\n");
    // Each pair is a note and the signature sent with it. Cutting to 63 bytes tests a signature
    // one byte short, while the garbage has the right length and wrong content.
    const std::vector<std::pair<const char*, std::pair<QByteArray, QByteArray>>> refused = {
        {"another key's signature", {note, stranger.sign(note)}},
        {"a changed note", {changed, maker.sign(note)}},
        {"no signature", {note, QByteArray()}},
        {"a short signature", {note, maker.sign(note).left(63)}},
        {"garbage", {note, QByteArray(64, 'x')}},
    };
    for (const auto& [what, pair] : refused) {
        SCOPED_TRACE(what);
        EXPECT_THROW(maintenance::verifiedManifest(pair.first, pair.second, maker.publicPem), UpdateError);
    }
    // A signed note naming a path instead of a file name, or without a hash, is refused as well.
    for (const QByteArray& bad :
         {noteFor(QStringLiteral("5.1"), QStringLiteral("../x.zip"), "p"), QByteArray("surum=5.1\ndosya=x.zip\n")}) {
        // Both notes carry the maker's valid signature, so the refusal has to come from their
        // fields and not from the signature check.
        EXPECT_THROW(maintenance::verifiedManifest(bad, maker.sign(bad), maker.publicPem), UpdateError);
    }
    // The shipped key is a valid Ed25519 key: a signature of another key is refused, not an error of
    // the key.
    try {
        maintenance::verifiedManifest(note, maker.sign(note), maintenance::shippedUpdateKey());
        ADD_FAILURE() << "accepted a signature of another key";
    } catch (const UpdateError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("imzası doğrulanamadı"))) << e.text().toStdString();
    }
}

TEST(ProgramUpdate, EntryNamesAndVersions)
{
    // A trailing slash is accepted because it marks a folder entry. Backslashes, a drive prefix,
    // empty or dot segments and control characters are refused, even where this platform would
    // treat them as ordinary name characters.
    const std::vector<std::pair<const char*, bool>> names = {
        {"kalveros/kalveros", true},
        {"a/b/", true},
        {"README.txt", true},
        {"../evil", false},
        {"a/../../evil", false},
        {"/etc/passwd", false},
        {"a\\..\\evil", false},
        {"C:/x", false},
        {"a//b", false},
        {"./a", false},
        {"", false},
        {"a/\x01", false},
    };
    for (const auto& [name, safe] : names)
        EXPECT_EQ(maintenance::isSafeEntryName(QString::fromUtf8(name)), safe) << name;

    // Parts compare as numbers, so 10 is above 9 although the text 5.10 sorts before 5.9. Leading
    // zeros do not count and a missing part equals zero, which makes 5.01.02 equal to 5.1.2.0.
    EXPECT_GT(maintenance::compareVersions(QStringLiteral("5.10"), QStringLiteral("5.9")), 0);
    EXPECT_EQ(maintenance::compareVersions(QStringLiteral("5.01.02"), QStringLiteral("5.1.2.0")), 0);
    EXPECT_LT(maintenance::compareVersions(QStringLiteral("5.01.02"), QStringLiteral("5.01.03")), 0);
    // The stamp is date, time and milliseconds: 13 December 2026, 09:05:07 and 45 ms give
    // 261213_090507_45. The milliseconds are not padded to three digits.
    EXPECT_EQ(maintenance::updateStamp(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7, 45))),
              QStringLiteral("261213_090507_45"));
}

TEST(ProgramUpdate, APackageIsCheckedWholeBeforeAnythingIsUnpacked)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("p.zip"));
    const QString target = dir.filePath(QStringLiteral("acilan"));

    // With hashMatches false, the manifest gets the hash of the text "x" in place of the archive's
    // own, so a package with harmless entries is still refused.
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        bool hashMatches;
        bool accepted;
    };
    // The bad entry comes second in the zip-slip case. An empty target afterwards shows that names
    // are checked for the whole archive first, not entry by entry while writing.
    const std::vector<Case> cases = {
        {"a good package", {{"kalveros/kalveros", "bin"}, {"kalveros/Help/x.txt", "yardim"}}, true, true},
        {"a zip-slip entry after a good one", {{"iyi.txt", "iyi"}, {"../../kacak.txt", "kotu"}}, true, false},
        {"an absolute entry", {{"/tmp/kacak.txt", "kotu"}}, true, false},
        {"a link entry", {{"link", "/etc/passwd", true}}, true, false},
        {"a package not the note's", {{"iyi.txt", "iyi"}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed for each case, so files unpacked by the good package cannot be mistaken for
        // output of a refused one.
        QDir(target).removeRecursively();
        writeZip(zip, c.entries);
        UpdateManifest m{
            QStringLiteral("5.2"), QStringLiteral("p.zip"),
            QCryptographicHash::hash(c.hashMatches ? readAll(zip) : QByteArray("x"), QCryptographicHash::Sha256)};
        if (c.accepted) {
            const QStringList written = maintenance::unpackVerifiedPackage(zip, m, target);
            EXPECT_EQ(written.size(), qsizetype(c.entries.size()));
            // This path belongs to the one accepted case. Another accepted package would need the
            // same entry or a check of its own.
            EXPECT_EQ(readAll(target + QStringLiteral("/kalveros/Help/x.txt")), QByteArray("yardim"));
        } else {
            EXPECT_THROW(maintenance::unpackVerifiedPackage(zip, m, target), UpdateError);
            EXPECT_TRUE(filesUnder(target).isEmpty()) << filesUnder(target).join(' ').toStdString();
            EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("kacak.txt"))));
        }
    }
}

// Each entry is 600 KB, below the 1 MB limit by itself, but together they make 1,228,800 bytes
// against 1,048,576. The refusal thus shows that the limit applies to the sum.
TEST(ProgramUpdate, APackageThatUnpacksBeyondTheLimitIsRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("p.zip"));
    const QString target = dir.filePath(QStringLiteral("acilan"));
    // Zeros pack to a few kilobytes: a small download, a large unpacking.
    writeZip(zip,
             {{QStringLiteral("kalveros/a.bin"), QByteArray(600 * 1024, '\0')},
              {QStringLiteral("kalveros/b.bin"), QByteArray(600 * 1024, '\0')}});
    // Makes sure the archive itself is small, so that only its unpacked size can be the reason for
    // the refusal.
    ASSERT_LT(QFileInfo(zip).size(), 64 * 1024);
    const UpdateManifest m{QStringLiteral("5.2"), QStringLiteral("p.zip"),
                           QCryptographicHash::hash(readAll(zip), QCryptographicHash::Sha256)};
    try {
        maintenance::unpackVerifiedPackage(zip, m, target, 1024 * 1024);
        ADD_FAILURE() << "unpacked beyond the limit";
    } catch (const UpdateError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("1 MB sınırını aşıyor"))) << e.text().toStdString();
    }
    EXPECT_TRUE(filesUnder(target).isEmpty()) << filesUnder(target).join(' ').toStdString();
    // Within the limit the same package unpacks whole.
    EXPECT_EQ(maintenance::unpackVerifiedPackage(zip, m, target, 2 * 1024 * 1024).size(), 2);
    // Pins the limit constant at 512 MB, which is 536,870,912 bytes.
    EXPECT_EQ(maintenance::kMaxUnpackedBytes, qint64(512) * 1024 * 1024);
}

// The blocks below run in order over one site and one environment. What a block publishes or
// changes stays for the next, so each puts back what later ones rely on.
TEST(ProgramUpdate, TheCommandReadsFileAddressesAndKeepsOnlyAVerifiedDownload)
{
    SigningKey maker;
    QTemporaryDir site;
    QTemporaryDir programFolder;
    // The user's folders beside the program stay as they are.
    for (const char* folder : {"DATA", "backups", "e_islemler", "Help"}) {
        QDir(programFolder.path()).mkpath(QString::fromLatin1(folder));
        QFile f(programFolder.filePath(QString::fromLatin1(folder) + QStringLiteral("/kullanici.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("veri");
    }
    const QString zip = site.filePath(QStringLiteral("kalveros-5.02.00.zip"));
    // The package has a DATA folder of its own, beneath its top folder, so unpacking has a chance
    // to collide with the user's DATA if it went to the wrong place.
    writeZip(zip, {{"kalveros-5.02.00/kalveros", "bin"}, {"kalveros-5.02.00/DATA/bos.txt", "x"}});
    const QByteArray good = noteFor(QStringLiteral("5.02.00"), QStringLiteral("kalveros-5.02.00.zip"), readAll(zip));
    // Writes note and signature together, replacing the pair from an earlier block. An assertion
    // that fails in here leaves only the lambda.
    auto publish = [&](const QByteArray& note, const QByteArray& signature) {
        for (const auto& [name, bytes] : {std::pair{"surum.txt", note}, std::pair{"surum.txt.sig", signature}}) {
            QFile f(site.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
    };
    maintenance::UpdateEnvironment environment;
    environment.programFolder = programFolder.path();
    // A file address of the site folder stands in for the server, so the whole command runs
    // without a network.
    environment.address = QUrl::fromLocalFile(site.path()).toString();
    environment.publicKeyPem = maker.publicPem;
    environment.currentVersion = QStringLiteral("5.01.02");
    // A fixed clock makes the name of the staging folder predictable for the last block.
    environment.now = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7, 45)); };
    // Has to be taken before the first block, as all later comparisons use it as the untouched
    // state.
    const QStringList before = filesUnder(programFolder.path());

    { // Bad signature: told, nothing fetched or made.
        kvtest::ScriptedMessagesScope boxes;
        publish(good, SigningKey().sign(good));
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı")});
        EXPECT_EQ(maintenance::checkProgramUpdate(environment), maintenance::UpdateOutcome::Failed);
        EXPECT_TRUE(boxes->shown().back().message.text.contains(QStringLiteral("imzası doğrulanamadı")));
        EXPECT_EQ(filesUnder(programFolder.path()), before);
    }
    { // Up to date.
        kvtest::ScriptedMessagesScope boxes;
        publish(good, maker.sign(good));
        // Set equal to the published version for this block only. The older version is put back at
        // its end, or the next blocks would find nothing to offer.
        environment.currentVersion = QStringLiteral("5.02.00");
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
        EXPECT_EQ(maintenance::checkProgramUpdate(environment), maintenance::UpdateOutcome::UpToDate);
        environment.currentVersion = QStringLiteral("5.01.02");
    }
    { // Newer, the user only reads how to get it.
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::No, {.buttons = ui::Buttons::YesNo});
        EXPECT_EQ(maintenance::checkProgramUpdate(environment), maintenance::UpdateOutcome::NewerShown);
        EXPECT_TRUE(boxes->shown().back().message.text.contains(QStringLiteral("paket yöneticisi")));
        EXPECT_EQ(filesUnder(programFolder.path()), before);
    }
    { // A package changed after the note was signed: refused, and the download removed.
        kvtest::ScriptedMessagesScope boxes;
        // Kept so that the archive can be put back once the block is done.
        const QByteArray original = readAll(zip);
        writeZip(zip, {{"../../kacak.txt", "kotu"}});
        // Two boxes are scripted in the order they appear: yes to the offer, then the error. The
        // note and its signature are still good, so the offer is made before the package turns out
        // to be wrong.
        boxes->expectMessage(ui::Answer::Yes).expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Hata")});
        EXPECT_EQ(maintenance::checkProgramUpdate(environment), maintenance::UpdateOutcome::Refused);
        // Compares files only: an empty folder left behind would not count.
        for (const QString& f : filesUnder(programFolder.path()))
            EXPECT_TRUE(before.contains(f)) << f.toStdString();
        // The original bytes return so that the package matches the signed hash again for the last
        // block.
        QFile out(zip);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(original);
    }
    { // Kept: verified, unpacked into the run's staging folder; the user's files untouched.
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Yes).expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
        QString unpacked;
        EXPECT_EQ(maintenance::checkProgramUpdate(environment, &unpacked), maintenance::UpdateOutcome::Downloaded);
        // The staging path is made of updated, the run's stamp, indirilen and the package name
        // without .zip. The archive's own top folder comes below that, hence the repeated name in
        // the next check.
        EXPECT_EQ(QDir(programFolder.path()).relativeFilePath(unpacked),
                  QStringLiteral("updated/261213_090507_45/indirilen/kalveros-5.02.00"));
        EXPECT_EQ(readAll(unpacked + QStringLiteral("/kalveros-5.02.00/kalveros")), QByteArray("bin"));
        for (const QString& f : before)
            EXPECT_EQ(readAll(programFolder.filePath(f)), QByteArray("veri")) << f.toStdString();
    }
}

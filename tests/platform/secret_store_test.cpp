/*
 * Checks the stores that keep secrets under a service and a key: one in a file, one in the system
 * keyring, and the factory that creates either. The file tests work in a temporary folder and look
 * at the file itself as well as at the answers of the store, since its permissions and its content
 * matter too. A read reports a status beside the secret, which keeps a missing secret, an empty
 * one and a failure apart.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/file_secret_store.h"
#include "platform/keychain_secret_store.h"
#include "platform/secret_store.h"

namespace {

// Returns only the permission bits. A path that can't be examined gives 0, which equals neither
// 0600 nor 0700, so a missing file fails the comparison.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

// A file that can't be opened looks the same as an empty one, so a caller that searches the bytes
// must first check that there are some.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kService = QStringLiteral("kalveros/ftp");

} // namespace

TEST(FileSecretStore, WriteReadOverwriteAndRemove)
{
    QTemporaryDir tmp;
    platform::FileSecretStore store(QDir(tmp.path()).filePath(QStringLiteral("secrets.json")));

    // The file does not exist yet, which counts as NotFound and not as Failed.
    EXPECT_EQ(store.read(kService, QStringLiteral("parola")).status, platform::SecretStatus::NotFound);
    EXPECT_TRUE(store.remove(kService, QStringLiteral("parola"))); // nothing there: still success

    // Quotes and a backslash would break a JSON string if they were written unescaped, and the
    // Turkish letters need more than ASCII.
    const QString secret = QStringLiteral("Şifre-ğüİı 123 \"'{}\\");
    ASSERT_TRUE(store.write(kService, QStringLiteral("parola"), secret));
    ASSERT_TRUE(store.write(QStringLiteral("kalveros/e-belge"), QStringLiteral("parola"), QStringLiteral("öteki")));
    // An empty secret is a stored value: it reads back as Ok with an empty text, so only the
    // status tells it from a missing one.
    ASSERT_TRUE(store.write(kService, QStringLiteral("boş"), QString()));

    // A second store on the same file sees what the first wrote.
    platform::FileSecretStore again(store.filePath());
    platform::SecretReadResult read = again.read(kService, QStringLiteral("parola"));
    EXPECT_EQ(read.status, platform::SecretStatus::Ok);
    EXPECT_EQ(read.secret, secret);
    read = again.read(kService, QStringLiteral("boş"));
    EXPECT_EQ(read.status, platform::SecretStatus::Ok);
    EXPECT_EQ(read.secret, QString());
    EXPECT_EQ(again.read(kService, QStringLiteral("başka")).status, platform::SecretStatus::NotFound);

    ASSERT_TRUE(store.write(kService, QStringLiteral("parola"), QStringLiteral("yeni")));
    EXPECT_EQ(store.read(kService, QStringLiteral("parola")).secret, QStringLiteral("yeni"));

    ASSERT_TRUE(store.remove(kService, QStringLiteral("parola")));
    EXPECT_EQ(store.read(kService, QStringLiteral("parola")).status, platform::SecretStatus::NotFound);
    // the other service and key are untouched
    read = store.read(QStringLiteral("kalveros/e-belge"), QStringLiteral("parola"));
    EXPECT_EQ(read.status, platform::SecretStatus::Ok);
    EXPECT_EQ(read.secret, QStringLiteral("öteki"));
    EXPECT_EQ(store.read(kService, QStringLiteral("boş")).status, platform::SecretStatus::Ok);
}

TEST(FileSecretStore, FileIsUserOnlyAndHoldsNoSecretInClear)
{
    QTemporaryDir tmp;
    // Neither of the two folder levels exists yet, so the first write has to create them.
    const QString folder = QDir(tmp.path()).filePath(QStringLiteral("config/kalveros"));
    platform::FileSecretStore store(QDir(folder).filePath(QStringLiteral("secrets.json")));

    const QString secret = QStringLiteral("GizliParolaİş42");
    ASSERT_TRUE(store.write(kService, QStringLiteral("parola"), secret));
    EXPECT_EQ(modeOf(store.filePath()), mode_t(0600));
    EXPECT_EQ(modeOf(folder), mode_t(0700)); // a folder the store had to create

    const QByteArray bytes = contentsOf(store.filePath());
    // Without any bytes, the searches below would all pass without proving anything.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains(secret.toUtf8()));
    EXPECT_FALSE(bytes.contains(secret.toUtf8().toBase64()));
    // The secret as it lies in memory, in UTF-16: size() counts code units of two bytes each,
    // hence the doubling.
    EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)));
    // The ASCII beginning alone would also show up if the other letters had been written as
    // escapes.
    EXPECT_FALSE(bytes.contains(QByteArrayLiteral("GizliParola")));

    // A file whose permissions were widened is written back user-only.
    ASSERT_EQ(::chmod(QFile::encodeName(store.filePath()).constData(), 0644), 0);
    // Another key is written, so the secret from above must survive the rewrite; it is read again
    // below.
    ASSERT_TRUE(store.write(kService, QStringLiteral("kullanıcı"), QStringLiteral("ad")));
    EXPECT_EQ(modeOf(store.filePath()), mode_t(0600));
    // and reading tightens it as well
    ASSERT_EQ(::chmod(QFile::encodeName(store.filePath()).constData(), 0664), 0);
    EXPECT_EQ(store.read(kService, QStringLiteral("parola")).secret, secret);
    EXPECT_EQ(modeOf(store.filePath()), mode_t(0600));
}

TEST(FileSecretStore, DamageIsAFailureNeverAWrongSecretAndNeverOverwritten)
{
    QTemporaryDir tmp;
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("secrets.json"));
    platform::FileSecretStore store(path);
    ASSERT_TRUE(store.write(kService, QStringLiteral("parola"), QStringLiteral("doğru")));

    // Change one character of the masked value.
    QByteArray bytes = contentsOf(path);
    // The quoted key, the colon, the space and the opening quote take 11 characters, so 30 more
    // lands on the 31st character of the value.
    const qsizetype at = bytes.indexOf("\"parola\": \"") + 11 + 30;
    // An A becomes B and anything else becomes A, so the character really changes.
    bytes[at] = bytes[at] == 'A' ? 'B' : 'A';
    {
        // The inner scope closes the file, which flushes its buffer before the store reads the
        // path again.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A damaged value must give no secret at all, and the error text must not reveal the one that
    // was stored.
    const platform::SecretReadResult read = store.read(kService, QStringLiteral("parola"));
    EXPECT_EQ(read.status, platform::SecretStatus::Failed);
    EXPECT_TRUE(read.secret.isEmpty());
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_FALSE(store.lastError().contains(QStringLiteral("doğru")));

    // A file that is not a secrets file is refused, and left as it was.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a secrets file");
    }
    EXPECT_EQ(store.read(kService, QStringLiteral("parola")).status, platform::SecretStatus::Failed);
    // Both write and remove must fail here: replacing a file that can't be read would lose
    // whatever it held.
    EXPECT_FALSE(store.write(kService, QStringLiteral("parola"), QStringLiteral("yeni")));
    EXPECT_FALSE(store.remove(kService, QStringLiteral("parola")));
    EXPECT_EQ(contentsOf(path), QByteArrayLiteral("not a secrets file"));
}

TEST(SecretStoreFactory, FileBackendLivesInTheUserConfigurationFolder)
{
    // Test mode moves the standard locations away from the user's real configuration. It applies
    // to the whole process, so it is switched off at the end.
    QStandardPaths::setTestModeEnabled(true);
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString expected = QDir(configFolder).filePath(QStringLiteral("secrets.json"));
    EXPECT_EQ(platform::defaultSecretFilePath(), expected);

    const std::unique_ptr<platform::SecretStore> store = platform::createSecretStore(platform::SecretBackend::File);
    const auto* file = dynamic_cast<platform::FileSecretStore*>(store.get());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->filePath(), expected);
    // The temporary store lives until the end of the whole expression, so the pointer is compared
    // while the store still exists.
    EXPECT_NE(dynamic_cast<platform::KeychainSecretStore*>(
                  platform::createSecretStore(platform::SecretBackend::Keyring).get()),
              nullptr);
    QStandardPaths::setTestModeEnabled(false);
}

TEST(KeychainSecretStore, WithoutASessionBusACallFailsAndReturns)
{
    // With a bus running, a real keyring might answer, and the result would depend on the machine.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "a session bus is running; this checks the machine without one";
    platform::KeychainSecretStore keyring(std::chrono::milliseconds(3000));
    const platform::SecretReadResult read = keyring.read(kService, QStringLiteral("parola"));
    EXPECT_EQ(read.status, platform::SecretStatus::Failed);
    EXPECT_FALSE(keyring.lastError().isEmpty());
    EXPECT_FALSE(keyring.write(kService, QStringLiteral("parola"), QStringLiteral("gizli")));
    // The error text must not repeat the secret that could not be written.
    EXPECT_FALSE(keyring.lastError().contains(QStringLiteral("gizli")));
    EXPECT_FALSE(platform::keyringAvailable(std::chrono::milliseconds(3000)));
}

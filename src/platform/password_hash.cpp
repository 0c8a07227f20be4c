#include "platform/password_hash.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace platform {

namespace {

constexpr int kIterations = 210000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(utf8.constData(), static_cast<int>(utf8.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                                     reinterpret_cast<unsigned char*>(out.data()));
    return ok == 1 ? out : QByteArray();
}

bool equalConstantTime(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && !a.isEmpty() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

} // namespace

QString hashPassword(const QString& password)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        return QString();
    const QByteArray hash = derive(password, salt, kIterations);
    if (hash.isEmpty())
        return QString();
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool isPasswordHash(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    return parts.size() == 4 && parts[0] == kScheme && parts[1].toInt() > 0;
}

bool verifyPassword(const QString& stored, const QString& candidate)
{
    if (!isPasswordHash(stored))
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return equalConstantTime(derive(candidate, salt, parts[1].toInt()), expected);
}

bool matchesLegacyClearText(const QString& stored, const QString& candidate)
{
    if (isPasswordHash(stored))
        return false;
    const QByteArray a = stored.toUtf8();
    const QByteArray b = candidate.toUtf8();
    // Hash both sides first so that the comparison takes the same time whatever the lengths.
    const QByteArray salt(kSaltBytes, '\x5a');
    return equalConstantTime(derive(QString::fromUtf8(a), salt, 1), derive(QString::fromUtf8(b), salt, 1)) &&
           a.size() == b.size();
}

} // namespace platform

/*
 * Turns a password into one text of four fields joined by "$" and checks typed candidates against
 * such a text. parseHash is the single gate: isPasswordHash and verifyPassword both rely on it,
 * and checkPassword uses its verdict to choose between verifying a hash and comparing clear text.
 * Salt and iteration count are read back from the stored text, so a hash stays verifiable after
 * kIterations changes.
 */
#include "platform/password_hash.h"

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace platform {

namespace {

// Must stay within kMinIterations and kMaxIterations, or parseHash would refuse the texts
// hashPassword makes.
constexpr int kIterations = 210000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

// Gives kHashBytes bytes, or an empty array when OpenSSL reports a failure; callers test for the
// empty array.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    const int ok =
        PKCS5_PBKDF2_HMAC(utf8.constData(), static_cast<int>(utf8.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data()));
    return ok == 1 ? out : QByteArray();
}

bool equalConstantTime(const QByteArray& a, const QByteArray& b)
{
    // The sizes must agree before CRYPTO_memcmp reads both buffers. Refusing empty arrays keeps
    // two failed derivations from counting as a match.
    return a.size() == b.size() && !a.isEmpty() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

} // namespace

// Returns an empty string when the random salt or the derivation fails. Callers must check for it
// before storing, because checkPassword reads an empty stored text as "no password".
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

namespace {

constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

// The bytes of a canonical base64 text of exactly `size` bytes; empty otherwise.
QByteArray strictBase64(const QString& text, int size)
{
    const QByteArray latin = text.toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    // Encoding the bytes again and comparing allows one spelling per value; a text with its
    // padding left off, for example, is refused even if it decodes to the right size.
    if (!decoded || decoded.decoded.size() != size || decoded.decoded.toBase64() != latin)
        return QByteArray();
    return decoded.decoded;
}

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<ParsedHash> parseHash(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return std::nullopt;
    const QString& count = parts[1];
    // Eight digits are enough for kMaxIterations and keep toInt from overflowing: 99999999 still
    // converts and is then refused by the range check.
    bool ok = !count.isEmpty() && count.size() <= 8 && !count.startsWith(QLatin1Char('0'));
    for (const QChar c : count)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int iterations = ok ? count.toInt() : 0;
    if (iterations < kMinIterations || iterations > kMaxIterations)
        return std::nullopt;
    ParsedHash parsed{iterations, strictBase64(parts[2], kSaltBytes), strictBase64(parts[3], kHashBytes)};
    if (parsed.salt.isEmpty() || parsed.hash.isEmpty())
        return std::nullopt;
    return parsed;
}

} // namespace

bool isPasswordHash(const QString& stored)
{
    return parseHash(stored).has_value();
}

bool verifyPassword(const QString& stored, const QString& candidate)
{
    const std::optional<ParsedHash> parsed = parseHash(stored);
    if (!parsed || candidate.size() > kMaxPasswordLength)
        return false;
    return equalConstantTime(derive(candidate, parsed->salt, parsed->iterations), parsed->hash);
}

bool matchesLegacyClearText(const QString& stored, const QString& candidate)
{
    // A stored hash must not be accepted as its own clear text, so typing the hash itself does not
    // match.
    if (isPasswordHash(stored))
        return false;
    const QByteArray a = stored.toUtf8();
    const QByteArray b = candidate.toUtf8();
    // Hash both sides first so that the comparison takes the same time whatever the lengths.
    const QByteArray salt(kSaltBytes, '\x5a');
    // HMAC pads a short key with zero bytes, so "ab" and "ab" followed by a NUL derive the same
    // bytes; the length comparison tells them apart.
    return equalConstantTime(derive(QString::fromUtf8(a), salt, 1), derive(QString::fromUtf8(b), salt, 1))
        && a.size() == b.size();
}

PasswordCheck checkPassword(const QString& stored, const QString& candidate)
{
    if (stored.isEmpty())
        return candidate.isEmpty() ? PasswordCheck::Accepted : PasswordCheck::Refused;
    if (isPasswordHash(stored))
        return verifyPassword(stored, candidate) ? PasswordCheck::Accepted : PasswordCheck::Refused;
    return matchesLegacyClearText(stored, candidate) ? PasswordCheck::AcceptedClearText : PasswordCheck::Refused;
}

} // namespace platform

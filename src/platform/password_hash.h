#pragma once

// Passwords and recovery answers are kept only as salted slow hashes:
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".

#include <QString>

namespace platform {

// The longest password the screens and the login prompt accept (the same limit everywhere, so that
// a password that could be saved can also be typed at login).
inline constexpr int kMaxPasswordLength = 64;

QString hashPassword(const QString& password);

// Compares in constant time. A stored text that is not a hash never matches here; see isPasswordHash.
bool verifyPassword(const QString& stored, const QString& candidate);

// True only for a text exactly as hashPassword makes it (scheme, iteration count, 16-byte salt and
// 32-byte hash in canonical base64); false for a clear text left by an older data folder and for
// anything else that merely looks like a hash.
bool isPasswordHash(const QString& stored);

// For rows from an older folder that still hold the password in clear: compares in constant time.
// The caller replaces the stored text by hashPassword() after a successful match.
bool matchesLegacyClearText(const QString& stored, const QString& candidate);

// How a typed password meets the stored text: an empty stored text takes only an empty candidate;
// a hash is verified; a clear text of an older folder is compared, and a match asks the caller to
// replace it by hashPassword(candidate).
enum class PasswordCheck { Refused, Accepted, AcceptedClearText };
PasswordCheck checkPassword(const QString& stored, const QString& candidate);

} // namespace platform

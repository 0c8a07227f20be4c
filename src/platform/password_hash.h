#pragma once

// Passwords and recovery answers are kept only as salted slow hashes:
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".

#include <QString>

namespace platform {

QString hashPassword(const QString& password);

// Compares in constant time. A stored text that is not a hash never matches here; see isPasswordHash.
bool verifyPassword(const QString& stored, const QString& candidate);

// True for a text made by hashPassword; false for a clear text left by an older data folder.
bool isPasswordHash(const QString& stored);

// For rows from an older folder that still hold the password in clear: compares in constant time.
// The caller replaces the stored text by hashPassword() after a successful match.
bool matchesLegacyClearText(const QString& stored, const QString& candidate);

} // namespace platform

#include <gtest/gtest.h>

#include "platform/password_hash.h"

TEST(PasswordHash, RoundTripWithSaltAndLongPasswords)
{
    const QString longPassword = QStringLiteral("çok uzun bir şifre 1234567890 İĞÜŞÖÇ");
    const QString stored = platform::hashPassword(longPassword);
    ASSERT_TRUE(platform::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(longPassword));
    EXPECT_TRUE(platform::verifyPassword(stored, longPassword));
    EXPECT_FALSE(platform::verifyPassword(stored, longPassword.left(10)));
    EXPECT_FALSE(platform::verifyPassword(stored, QString()));
    EXPECT_NE(platform::hashPassword(longPassword), stored);  // a new salt every time
}

TEST(PasswordHash, ClearTextIsNeverTakenForAHash)
{
    // A clear password from an older folder does not verify as a hash, even against itself.
    EXPECT_FALSE(platform::isPasswordHash(QStringLiteral("gizli")));
    EXPECT_FALSE(platform::verifyPassword(QStringLiteral("gizli"), QStringLiteral("gizli")));
    EXPECT_TRUE(platform::matchesLegacyClearText(QStringLiteral("gizli"), QStringLiteral("gizli")));
    EXPECT_FALSE(platform::matchesLegacyClearText(QStringLiteral("gizli"), QStringLiteral("Gizli")));
    EXPECT_FALSE(platform::matchesLegacyClearText(QString(), QStringLiteral("x")));

    const QString hashed = platform::hashPassword(QStringLiteral("gizli"));
    EXPECT_FALSE(platform::matchesLegacyClearText(hashed, hashed));
}

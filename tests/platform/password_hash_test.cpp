/*
 * Checks how passwords are hashed, recognised and compared. A stored text is either a hash, which
 * only verifyPassword can match, or clear text from older data, which has its own comparison;
 * checkPassword chooses between the two and reports which one matched. The tests keep these two
 * paths apart, so that a hash is never compared as clear text nor clear text as a hash.
 */
#include <gtest/gtest.h>

#include "platform/password_hash.h"

#include <QStringList>

TEST(PasswordHash, RoundTripWithSaltAndLongPasswords)
{
    const QString longPassword = QStringLiteral("çok uzun bir şifre 1234567890 İĞÜŞÖÇ");
    const QString stored = platform::hashPassword(longPassword);
    ASSERT_TRUE(platform::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(longPassword));
    EXPECT_TRUE(platform::verifyPassword(stored, longPassword));
    // A correct beginning is not enough: the first ten characters alone must fail.
    EXPECT_FALSE(platform::verifyPassword(stored, longPassword.left(10)));
    EXPECT_FALSE(platform::verifyPassword(stored, QString()));
    // Because of the salt, equal passwords give different stored texts, so two stored texts can't
    // be compared to find out whether the passwords are the same.
    EXPECT_NE(platform::hashPassword(longPassword), stored); // a new salt every time
}

TEST(PasswordHash, ClearTextIsNeverTakenForAHash)
{
    // A clear password from an older folder does not verify as a hash, even against itself.
    EXPECT_FALSE(platform::isPasswordHash(QStringLiteral("gizli")));
    EXPECT_FALSE(platform::verifyPassword(QStringLiteral("gizli"), QStringLiteral("gizli")));
    EXPECT_TRUE(platform::matchesLegacyClearText(QStringLiteral("gizli"), QStringLiteral("gizli")));
    EXPECT_FALSE(platform::matchesLegacyClearText(QStringLiteral("gizli"), QStringLiteral("Gizli")));
    // Nothing stored matches no typed text here.
    EXPECT_FALSE(platform::matchesLegacyClearText(QString(), QStringLiteral("x")));

    const QString hashed = platform::hashPassword(QStringLiteral("gizli"));
    // If a stored hash were compared as clear text, the hash itself would work as the password.
    EXPECT_FALSE(platform::matchesLegacyClearText(hashed, hashed));
}

TEST(PasswordHash, OnlyAnExactHashCountsAsOne)
{
    // Text typed into a masked hash, or anything else shaped like one, is not a hash.
    const QString good = platform::hashPassword(QStringLiteral("gizli"));
    ASSERT_TRUE(platform::isPasswordHash(good));
    // A hash has four parts joined by $: scheme, iterations, salt and hash. Most cases below
    // damage one part and join the four again, so a refusal points to the check of that part.
    const QStringList parts = good.split(QLatin1Char('$'));
    const std::vector<std::pair<const char*, QString>> notHashes = {
        {"a letter typed after it", good + QStringLiteral("x")},
        {"a letter typed inside it", QString(good).insert(30, QLatin1Char('a'))},
        {"iterations with a sign", QStringList{parts[0], "+" + parts[1], parts[2], parts[3]}.join('$')},
        {"iterations too few", QStringList{parts[0], QStringLiteral("1"), parts[2], parts[3]}.join('$')},
        {"salt too short", QStringList{parts[0], parts[1], parts[2].mid(4), parts[3]}.join('$')},
        {"hash not base64", QStringList{parts[0], parts[1], parts[2], QString(parts[3]).replace(0, 1, "*")}.join('$')},
        {"other scheme", QStringList{QStringLiteral("md5"), parts[1], parts[2], parts[3]}.join('$')},
        {"empty parts", QStringLiteral("pbkdf2-sha256$$$")},
    };
    for (const auto& [what, text] : notHashes) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(platform::isPasswordHash(text));
        // The password is the one the good hash was made from, so only the damaged form can cause
        // the refusal.
        EXPECT_FALSE(platform::verifyPassword(text, QStringLiteral("gizli")));
    }
    // The longest password the screens accept verifies; a longer one is never accepted.
    const QString longest(platform::kMaxPasswordLength, QLatin1Char('k'));
    // The limit is inclusive: kMaxPasswordLength characters verify, and one more fails.
    const QString stored = platform::hashPassword(longest);
    EXPECT_TRUE(platform::verifyPassword(stored, longest));
    EXPECT_FALSE(platform::verifyPassword(stored, longest + QLatin1Char('k')));
}

TEST(PasswordHash, CheckAgainstTheStoredText)
{
    using platform::PasswordCheck;
    const QString hashed = platform::hashPassword(QStringLiteral("gizli"));
    // With nothing stored, only an empty entry is accepted. A clear text match has its own result,
    // so a caller can tell it from a hash match.
    const struct {
        const char* what;
        QString stored;
        QString candidate;
        PasswordCheck expected;
    } cases[] = {
        {"nothing stored, nothing typed", QString(), QString(), PasswordCheck::Accepted},
        {"nothing stored, something typed", QString(), QStringLiteral("gizli"), PasswordCheck::Refused},
        {"hash, right password", hashed, QStringLiteral("gizli"), PasswordCheck::Accepted},
        {"hash, wrong password", hashed, QStringLiteral("Gizli"), PasswordCheck::Refused},
        {"hash, the hash typed", hashed, hashed, PasswordCheck::Refused},
        {"clear text, right password", QStringLiteral("gizli"), QStringLiteral("gizli"),
         PasswordCheck::AcceptedClearText},
        {"clear text, wrong password", QStringLiteral("gizli"), QStringLiteral("gizl"), PasswordCheck::Refused},
        {"clear text, nothing typed", QStringLiteral("gizli"), QString(), PasswordCheck::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::checkPassword(c.stored, c.candidate), c.expected);
    }
}

// Turkish case pairs, alphabet order, and the collations and fold function on an SQLite handle.

#include "db/turkish.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

#include "turkish_test_db.h"

namespace db {
namespace {

using testing::MemoryDb;

// A comparison promises only the sign of its result, so -7 and -1 must count as the same answer.
// This maps both to -1, positives to 1 and zero to 0.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

int compareBytes(const QString& a, const QString& b, Qt::CaseSensitivity cs)
{
    // The views passed below only point into these arrays, so both must be named locals that
    // outlive the call. Views built on a temporary toUtf8() would dangle.
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return turkish::compareUtf8(std::string_view(ua.constData(), static_cast<size_t>(ua.size())),
                                std::string_view(ub.constData(), static_cast<size_t>(ub.size())), cs);
}

TEST(TurkishCase, UpperLowerAndFoldUseTheTurkishPairs)
{
    // Both members have to be exact images of each other, because the loop converts in both
    // directions. A letter whose capital does not map back, such as ß, cannot go in this table.
    struct Pair {
        const char* lower;
        const char* upper;
    };
    const Pair pairs[] = {
        {"istanbul", "İSTANBUL"},
        {"ısparta", "ISPARTA"},
        {"ışık", "IŞIK"},
        {"çğıiöşü", "ÇĞIİÖŞÜ"},
        {"abc xyz 0129 -_*%'", "ABC XYZ 0129 -_*%'"},
        {"élève", "ÉLÈVE"},
        {"", ""},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.lower);
        const QString lower = QString::fromUtf8(p.lower);
        const QString upper = QString::fromUtf8(p.upper);
        EXPECT_EQ(turkish::upper(lower), upper);
        // This is where a plain Unicode mapping would show up: ISPARTA has to give ısparta with a
        // dotless ı, and İSTANBUL has to give istanbul with a plain i.
        EXPECT_EQ(turkish::lower(upper), lower);
        // Folding either spelling must land on the upper-case one, so two texts that differ only
        // in case become the same string.
        EXPECT_EQ(turkish::fold(lower), upper);
        EXPECT_EQ(turkish::fold(upper), upper);
    }
    // One character stays one character: ß has no single capital, a non-BMP character is kept whole.
    EXPECT_EQ(turkish::upper(QString::fromUtf8("straße")), QString::fromUtf8("STRAßE"));
    // The emoji takes two UTF-16 units. Both must pass through untouched, and the i after them
    // must still become İ.
    EXPECT_EQ(turkish::upper(QString::fromUtf8("a😀i")), QString::fromUtf8("A😀İ"));
    EXPECT_EQ(turkish::lower(QString::fromUtf8("𐐀")), QString::fromUtf8("𐐨")); // Deseret, outside the BMP
}

// Outside the Turkish pairs, every character maps as Qt's Unicode tables say (one character each).
TEST(TurkishCase, OtherCharactersFollowUnicode)
{
    for (char32_t c = 0; c < 0x2000; ++c) {
        // These four are i, I, İ and ı, the letters whose Turkish mapping differs from Unicode's;
        // the test above covers them.
        if (c == u'i' || c == u'I' || c == 0x0130 || c == 0x0131 || QChar::isSurrogate(c))
            continue;
        const QString one(QChar(static_cast<char16_t>(c)));
        // QChar::toUpper maps one code point to one code point, which is the rule under test.
        // QString::toUpper may lengthen a text (ß becomes SS) and would be the wrong yardstick.
        ASSERT_EQ(turkish::upper(one), QString(QChar(static_cast<char16_t>(QChar::toUpper(c)))))
            << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(turkish::lower(one), QString(QChar(static_cast<char16_t>(QChar::toLower(c)))))
            << std::hex << static_cast<unsigned>(c);
    }
}

struct OrderCase {
    const char* a;
    const char* b;
    int caseSensitive;   // sign of compare(a, b)
    int caseInsensitive; // sign of compare(a, b, CaseInsensitive)
};

const OrderCase kOrderCases[] = {
    // The alphabet: each Turkish letter right after its base letter.
    {"c", "ç", -1, -1},
    {"ç", "d", -1, -1},
    {"g", "ğ", -1, -1},
    {"ğ", "h", -1, -1},
    {"h", "ı", -1, -1},
    {"ı", "i", -1, -1},
    {"i", "j", -1, -1},
    {"o", "ö", -1, -1},
    {"ö", "p", -1, -1},
    {"s", "ş", -1, -1},
    {"ş", "t", -1, -1},
    {"u", "ü", -1, -1},
    {"ü", "v", -1, -1},
    {"I", "İ", -1, -1},
    {"Ç", "D", -1, -1},
    {"Z", "ç", 1, 1},
    // Q, W, X at their Latin places.
    {"p", "q", -1, -1},
    {"q", "r", -1, -1},
    {"v", "w", -1, -1},
    {"w", "x", -1, -1},
    {"x", "y", -1, -1},
    // Case: equal when ignored; otherwise upper case first.
    {"A", "a", -1, 0},
    {"i", "İ", 1, 0},
    {"ı", "I", 1, 0},
    {"ç", "Ç", 1, 0},
    {"i", "I", 1, 1},
    {"İSTANBUL", "istanbul", -1, 0},
    {"ISPARTA", "ısparta", -1, 0},
    // The letters decide before case does.
    {"ab", "Aa", 1, 1},
    {"Ab", "aa", 1, 1},
    {"aB", "Ab", 1, 0},
    // Lengths, blanks, digits, other characters.
    {"", "", 0, 0},
    {"", "a", -1, -1},
    {"a", "ab", -1, -1},
    {"Ahmet Can", "Ahmet*", -1, -1},
    {"1", "a", -1, -1},
    {" ", "0", -1, -1},
    {"10", "2", -1, -1},
    {"z", "é", -1, -1},
    {"é", "É", 1, 0},
    // Two-byte characters sharing their first byte in UTF-8 (Ç ç ö ü / ı İ).
    {"ç", "ö", -1, -1},
    {"xü", "xö", 1, 1},
    {"ı", "İ", -1, -1},
    {"aç", "aç", 0, 0},
    {"Ç", "ç", -1, 0},
    {"şule", "şule", 0, 0},
    {"şulea", "şule", 1, 1},
};

TEST(TurkishOrder, PairsCompareByTheAlphabetThenCase)
{
    for (const OrderCase& c : kOrderCases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(turkish::compare(a, b)), c.caseSensitive);
        // Swapping the arguments must flip the sign, so each row also tests the reverse order and
        // needs no mirrored twin in the table.
        EXPECT_EQ(sign(turkish::compare(b, a)), -c.caseSensitive);
        EXPECT_EQ(sign(turkish::compare(a, b, Qt::CaseInsensitive)), c.caseInsensitive);
        EXPECT_EQ(sign(compareBytes(a, b, Qt::CaseSensitive)), c.caseSensitive);
        EXPECT_EQ(sign(compareBytes(a, b, Qt::CaseInsensitive)), c.caseInsensitive);
    }
}

// A collation must be a total order, or SQLite indexes and sorts go wrong: check antisymmetry and
// transitivity over random mixed texts, and that the UTF-16 and UTF-8 forms agree.
TEST(TurkishOrder, IsATotalOrderAndAgreesAcrossEncodings)
{
    const QString alphabet = QString::fromUtf8("aAbcCçÇdgGğĞhıIiİoOöÖsSşŞuUüÜzZ 0_*éÉ😀");
    // The fixed seed produces the same texts on each run, so a failing pair can be reproduced.
    QRandomGenerator random(20240115);
    QStringList texts;
    for (int i = 0; i < 400; ++i) {
        QString t;
        // The upper bound is exclusive, so lengths run from 0 to 4. Such short texts make empty
        // strings, duplicates and shared prefixes likely, which is where an ordering tends to go
        // wrong.
        const int length = random.bounded(0, 5);
        for (int k = 0; k < length; ++k) {
            const int at = random.bounded(0, static_cast<int>(alphabet.size()));
            // The emoji fills two places in the alphabet. Drawing its first half appends both
            // units and drawing its second half appends nothing, so no text holds a lone
            // surrogate, which UTF-8 cannot represent and which would spoil the comparison of the
            // two encodings.
            if (alphabet[at].isHighSurrogate())
                t.append(alphabet.mid(at, 2));
            else if (!alphabet[at].isLowSurrogate())
                t.append(alphabet[at]);
        }
        texts.append(t);
    }
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        SCOPED_TRACE(cs == Qt::CaseSensitive ? "case-sensitive" : "case-insensitive");
        QStringList sorted = texts;
        std::sort(sorted.begin(), sorted.end(),
                  [cs](const QString& a, const QString& b) { return turkish::compare(a, b, cs) < 0; });
        // Every pair is checked, not just neighbours: 400 texts give 400 * 401 / 2 = 80200 pairs
        // per mode. Neighbours alone would miss a break in transitivity, where a <= b and b <= c
        // hold but a <= c does not. Starting j at i also compares each text with itself, and the
        // two sign checks then force that result to be 0.
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            for (qsizetype j = i; j < sorted.size(); ++j) {
                const int forward = turkish::compare(sorted[i], sorted[j], cs);
                ASSERT_LE(forward, 0) << sorted[i].toStdString() << " / " << sorted[j].toStdString();
                ASSERT_EQ(sign(turkish::compare(sorted[j], sorted[i], cs)), -sign(forward));
                ASSERT_EQ(sign(compareBytes(sorted[i], sorted[j], cs)), sign(forward));
            }
        }
    }
    // Case-sensitive equality is identity.
    for (const QString& a : texts)
        for (const QString& b : texts)
            ASSERT_EQ(turkish::compare(a, b) == 0, a == b);
}

TEST(TurkishOrder, MalformedUtf8DoesNotBreakTheOrder)
{
    // C3 opens a two-byte sequence that ends here without its second byte. The explicit length
    // marks where reading has to stop.
    const std::string_view bad("a\xC3", 2);
    const std::string_view good("a\xC3\xA7", 3); // aç
    EXPECT_NE(turkish::compareUtf8(bad, good), 0);
    EXPECT_EQ(sign(turkish::compareUtf8(bad, good)), -sign(turkish::compareUtf8(good, bad)));
    EXPECT_EQ(turkish::compareUtf8(std::string_view("\xFF\xFE", 2), std::string_view("\xFF\xFE", 2)), 0);
    // Different malformed bytes stay different case-sensitively (a unique TR index keeps both).
    const std::string_view ff("\xFF", 1);
    const std::string_view fe("\xFE", 1);
    EXPECT_EQ(sign(turkish::compareUtf8(ff, fe)), 1);
    EXPECT_EQ(sign(turkish::compareUtf8(fe, ff)), -1);
    // Ignoring case, the two malformed bytes count as equal, so only the case-sensitive form tells
    // them apart.
    EXPECT_EQ(turkish::compareUtf8(ff, fe, Qt::CaseInsensitive), 0);
}

class TurkishSql : public ::testing::Test {
public:
    // Inside the tests db means this member and hides the namespace of the same name. GoogleTest
    // builds a new fixture object for each test, so tables created in one are not shared through
    // it with another.
    MemoryDb db;
};

TEST_F(TurkishSql, OrderByCollateTr)
{
    const QStringList expected =
        QString::fromUtf8("10 2 Cam cam Çanta çanta dal gül ğubar hal Ilık ılık ırmak İpek ipek iz ok Öz öz "
                          "pul quiz rüzgar su şu ufuk üzüm vazo wifi xenon yol zil émile")
            .split(QLatin1Char(' '));
    // The expected list is also the data. Reversing it and then swapping two entries leaves rows
    // that are neither sorted nor exactly backwards, so reading them in insertion order, either
    // way round, cannot pass.
    QStringList shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::swap(shuffled[3], shuffled[17]);
    db.exec(QStringLiteral("CREATE TABLE w (NAME TEXT)"));
    for (const QString& w : shuffled)
        db.exec(QStringLiteral("INSERT INTO w VALUES (?)"), {w});
    EXPECT_EQ(db.column(QStringLiteral("SELECT NAME FROM w ORDER BY NAME COLLATE TR")), expected);
    // The same order through an index declared with the collation.
    db.exec(QStringLiteral("CREATE INDEX w_name ON w (NAME COLLATE TR)"));
    // INDEXED BY makes the statement fail if the index cannot be used, instead of quietly sorting
    // the table. The comparison needs COLLATE TR as well, because the column itself has the
    // default binary collation and would not match the index.
    EXPECT_EQ(db.column(QStringLiteral("SELECT NAME FROM w INDEXED BY w_name WHERE NAME >= '' COLLATE TR "
                                       "ORDER BY NAME COLLATE TR")),
              expected);
}

TEST_F(TurkishSql, OrderByCollateTrNoCaseKeepsTiesForTheNextKey)
{
    db.exec(QStringLiteral("CREATE TABLE c (ID INTEGER PRIMARY KEY, NAME TEXT)"));
    const char* names[] = {"istanbul", "İSTANBUL", "ISPARTA", "ısparta", "Izmir", "çorum", "CEYHAN", "ceyhan"};
    int id = 0;
    for (const char* n : names)
        db.exec(QStringLiteral("INSERT INTO c VALUES (?, ?)"), {++id, QString::fromUtf8(n)});
    // Equal names fall back to ID: CEYHAN and ceyhan (7 8), çorum (6), ISPARTA and ısparta (3 4),
    // Izmir (5), istanbul and İSTANBUL (1 2). Izmir precedes istanbul because its first letter is
    // the capital of ı, which sorts before i.
    EXPECT_EQ(db.column(QStringLiteral("SELECT ID FROM c ORDER BY NAME COLLATE TR_NOCASE, ID")).join(QLatin1Char(' ')),
              QStringLiteral("7 8 6 3 4 5 1 2"));
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(DISTINCT NAME COLLATE TR_NOCASE) FROM c")),
              QStringList{QStringLiteral("5")});
    // All eight spellings remain distinct here, while ignoring case merges three pairs and leaves
    // five.
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(DISTINCT NAME COLLATE TR) FROM c")),
              QStringList{QStringLiteral("8")});
}

TEST_F(TurkishSql, UniqueIndexesFollowTheCollation)
{
    db.exec(QStringLiteral("CREATE TABLE u (A TEXT COLLATE TR UNIQUE, B TEXT COLLATE TR_NOCASE UNIQUE)"));
    db.exec(QStringLiteral("INSERT INTO u VALUES ('istanbul', 'istanbul')"));
    db.exec(QStringLiteral("INSERT INTO u VALUES ('İstanbul', 'Istanbul')")); // I is not the capital of i
    sqlite3_stmt* stmt = nullptr;
    // Prepared by hand because the test needs the result code of the step itself. Column A accepts
    // İSTANBUL as a new spelling under TR; column B already holds istanbul, which is equal under
    // TR_NOCASE, so only B can refuse the row.
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "INSERT INTO u VALUES ('İSTANBUL', 'İSTANBUL')", -1, &stmt, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_CONSTRAINT);
    sqlite3_finalize(stmt);
}

TEST_F(TurkishSql, FoldFunction)
{
    EXPECT_EQ(db.column(QStringLiteral("SELECT TR_FOLD(?)"), {QString::fromUtf8("istanbul ışık Çağ")}),
              QStringList{QString::fromUtf8("İSTANBUL IŞIK ÇAĞ")});
    // NULL must stay NULL and not turn into text.
    EXPECT_EQ(db.column(QStringLiteral("SELECT TR_FOLD(NULL) IS NULL")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(db.column(QStringLiteral("SELECT TR_FOLD('')")), QStringList{QString()});
    EXPECT_EQ(db.column(QStringLiteral("SELECT TR_FOLD(12)")), QStringList{QStringLiteral("12")});
    // Usable in an index on an expression (deterministic).
    db.exec(QStringLiteral("CREATE TABLE f (NAME TEXT)"));
    // SQLite accepts only deterministic functions in an index expression, so creating this index
    // is itself part of the check.
    db.exec(QStringLiteral("CREATE INDEX f_fold ON f (TR_FOLD(NAME))"));
    db.exec(QStringLiteral("INSERT INTO f VALUES ('ipek'), ('İPEK'), ('IPEK')"));
    EXPECT_EQ(db.column(QStringLiteral("SELECT NAME FROM f WHERE TR_FOLD(NAME) = ? ORDER BY NAME"),
                        {QString::fromUtf8("İPEK")}),
              (QStringList{QString::fromUtf8("ipek"), QString::fromUtf8("İPEK")}));
}

TEST(TurkishRegister, RefusesNoHandle)
{
    EXPECT_FALSE(turkish::registerOnHandle(nullptr));
}

} // namespace
} // namespace db

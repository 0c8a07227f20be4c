// The texts of amounts, rates, dates and the document's currency and profile, under a locale
// whose decimal separator is a comma.

#include <gtest/gtest.h>

#include <QLocale>

#include "edocs/ubl_texts.h"

namespace {

// The default locale is shared by the whole process. It is replaced for the length of one test so
// that a text built with the locale's comma would fail the comparisons.
class TurkishLocale : public ::testing::Test {
protected:
    // The initializer runs before the body, so previous_ holds the default from before the change.
    TurkishLocale() : previous_(QLocale()) { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    // Without this the tests that run later in the same process would inherit the Turkish default.
    ~TurkishLocale() override { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

} // namespace

TEST_F(TurkishLocale, AmountsHaveTwoDecimalsAtMostWithAPoint)
{
    const struct {
        double amount;
        // Halves go away from zero: 0.125 gives 0.13. The doubles for 1.005 and 2.675 lie slightly
        // below the written value, yet 1.01 and 2.68 are expected, so plain rounding of the binary
        // value is not enough. A tiny negative amount must lose its minus sign.
        const char* text;
    } cases[] = {{12.5, "12.5"},      {100, "100"},
                 {0.125, "0.13"},     {18.999, "19"},
                 {-5, "-5"},          {0, "0"},
                 {-0.001, "0"},       {1.005, "1.01"},
                 {2.675, "2.68"},     {1234567.891, "1234567.89"},
                 {-12.345, "-12.35"}, {0.1 + 0.2, "0.3"}};
    for (const auto& c : cases)
        EXPECT_EQ(edocs::Tutar_Noktali(c.amount), QString::fromLatin1(c.text)) << c.amount;
}

TEST_F(TurkishLocale, RatesKeepTheirDecimalsWithAPoint)
{
    EXPECT_EQ(edocs::plainNumber(18), QStringLiteral("18"));
    EXPECT_EQ(edocs::plainNumber(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(edocs::plainNumber(0), QStringLiteral("0"));
    // This one takes text as typed, with a comma, whereas plainNumber takes a number.
    EXPECT_EQ(edocs::rateTextWithPoint(QStringLiteral("18,5")), QStringLiteral("18.5"));
    EXPECT_EQ(edocs::rateTextWithPoint(QStringLiteral("8")), QStringLiteral("8"));
    EXPECT_EQ(edocs::rateTextWithPoint(QStringLiteral("0")), QStringLiteral("0"));
}

TEST(UblTexts, DatesTimesCurrencyAndProfile)
{
    EXPECT_EQ(edocs::dateText(QDate(2026, 3, 2)), QStringLiteral("2026-03-02"));
    EXPECT_EQ(edocs::dateText(QDate()), QString()); // never 1899-12-30
    EXPECT_EQ(edocs::timeText(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    EXPECT_EQ(edocs::timeText(QTime()), QString());

    EXPECT_EQ(edocs::documentCurrencyCode(QStringLiteral("TL")), QStringLiteral("TRY"));
    // The older code is accepted in lower case too.
    EXPECT_EQ(edocs::documentCurrencyCode(QStringLiteral("trl")), QStringLiteral("TRY"));
    EXPECT_EQ(edocs::documentCurrencyCode(QStringLiteral("EUR")), QStringLiteral("EUR"));

    const QString f = QStringLiteral("TICARIFATURA"), a = QStringLiteral("EARSIVFATURA");
    // The two profile names are passed in and the entry type selects between them; an internet
    // sale follows its own family.
    EXPECT_EQ(edocs::ProfilID_Dondur(QStringLiteral("E - Fatura"), f, a), f);
    EXPECT_EQ(edocs::ProfilID_Dondur(QStringLiteral("E - Fatura İnt. Satışı"), f, a), f);
    EXPECT_EQ(edocs::ProfilID_Dondur(QStringLiteral("E - Arşiv"), f, a), a);
    EXPECT_EQ(edocs::ProfilID_Dondur(QStringLiteral("E - Arşiv İnt. Satışı"), f, a), a);
    // An entry type of neither family comes back unchanged, and neither profile is used.
    EXPECT_EQ(edocs::ProfilID_Dondur(QStringLiteral("Fatura"), f, a), QStringLiteral("Fatura"));
}

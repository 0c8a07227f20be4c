/*
 * Checks the small conversion helpers of core: amounts to Turkish words, rounding, column letters,
 * currency captions, screen units, rate arithmetic, date texts and the machine setting kept in
 * sistem.ini. Most tests send a table of inputs through one function and print the input beside a
 * mismatch, so a new case is usually one more row. The tests share no state. The machine setting
 * tests do touch the disk, each in a temporary folder of its own, and there the order of reads and
 * writes is part of the test.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "core/helpers/amount_in_words.h"
#include "core/helpers/currency_caption.h"
#include "core/helpers/date_texts.h"
#include "core/helpers/dpi_scale.h"
#include "core/helpers/machine_setting.h"
#include "core/helpers/rate_arithmetic.h"
#include "core/helpers/rounding.h"
#include "core/helpers/spreadsheet_column.h"

namespace {

// An empty text has two meanings, and refused tells them apart: 0 gives "" with refused false,
// 1e24 gives "" with refused true.
struct AmountCase {
    double amount;
    const char* words; // UTF-8
    bool refused;
};

} // namespace

TEST(AmountInWords, TableOfAmounts)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The words follow the short decimal form of the number, not the exact binary value. The
    // double nearest to 1e23 is really 99999999999999991611392, yet the row expects a plain
    // YÜZKATTRİLYAR.
    const AmountCase cases[] = {
        {0, "", false},
        {1, "BİR", false},
        {10, "ON", false},
        {11, "ONBİR", false},
        {100, "YÜZ", false},
        {110, "YÜZON", false},
        {999, "DOKUZYÜZDOKSANDOKUZ", false},
        // one thousand has no "one"; only a group that reads exactly "BİRBİN"
        {1000, "BİN", false},
        {1001, "BİNBİR", false},
        {2000, "İKİBİN", false},
        {11000, "ONBİRBİN", false},
        {101000, "YÜZBİRBİN", false},
        {123456, "YÜZYİRMİÜÇBİNDÖRTYÜZELLİALTI", false},
        {1000000, "BİRMİLYON", false},
        {1001000, "BİRMİLYONBİN", false},
        {1e9, "BİRMİLYAR", false},
        {1e12, "BİRTRİLYON", false},
        {1e15, "BİRKATTRİLYON", false},
        {1e18, "BİRTRİLYAR", false},
        {1e21, "BİRKATTRİLYAR", false},
        {1e23, "YÜZKATTRİLYAR", false},
        {9007199254740992.0,
         "DOKUZKATTRİLYONYEDİTRİLYONYÜZDOKSANDOKUZMİLYARİKİYÜZELLİDÖRTMİLYONYEDİYÜZKIRKBİNDOKUZYÜZDOKSANİKİ", false},
        // whole units only, halves to even; the sign is ignored
        {0.4, "", false},
        {0.5, "", false},
        {1.5, "İKİ", false},
        {2.5, "İKİ", false},
        {2.6, "ÜÇ", false},
        {999.5, "BİN", false},
        {-1500, "BİNBEŞYÜZ", false},
        {-0.0, "", false},
        // the largest double below 10^24 still fits the 24 digits
        {9.99e23, "DOKUZYÜZDOKSANDOKUZKATTRİLYAR", false},
        // 10^24 and more do not fit: refused, never cut
        {1e24, "", true},
        {-1e24, "", true},
        {1.5e24, "", true},
        {1e300, "", true},
        {inf, "", true},
        {std::nan(""), "", true},
    };
    // Both entry points must agree on the text. tutari_yaziya_cevir returns the text alone, so its
    // caller cannot tell a refused amount from zero.
    for (const AmountCase& c : cases) {
        const core::AmountInWords result = core::amountInWords(c.amount);
        EXPECT_EQ(result.text, QString::fromUtf8(c.words)) << "amount " << c.amount;
        EXPECT_EQ(result.refused, c.refused) << "amount " << c.amount;
        EXPECT_EQ(core::tutari_yaziya_cevir(c.amount), QString::fromUtf8(c.words)) << "amount " << c.amount;
    }
    // The closest double under the limit must still be accepted. Its lower digits are not round,
    // so only the leading group, 999, is compared.
    const double largestBelow = std::nextafter(1e24, 0.0);
    EXPECT_FALSE(core::amountInWords(largestBelow).refused);
    EXPECT_TRUE(core::amountInWords(largestBelow).text.startsWith(QStringLiteral("DOKUZYÜZDOKSANDOKUZKATTRİLYAR")));
}

// A half is judged on the decimal digits as written. 2.675 is stored slightly below the half, but
// must still give 2.68, because 7 is odd and 8 is its even neighbour; 0.125 goes down to 0.12,
// because 2 is even already.
TEST(Rounding, HalvesGoToTheEvenNeighbourByDecimalValue)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {0.125, 2, 0.12},     {0.135, 2, 0.14},   {0.145, 2, 0.14},   {0.126, 2, 0.13},   {0.1251, 2, 0.13},
        {0.1249, 2, 0.12},    {2.675, 2, 2.68},   {1.005, 2, 1.0},    {1.015, 2, 1.02},   {2.5, 0, 2.0},
        {3.5, 0, 4.0},        {-2.5, 0, -2.0},    {-0.125, 2, -0.12}, {-0.135, 2, -0.14}, {9.995, 2, 10.0},
        {99.5, 0, 100.0},     {0.004, 2, 0.0},    {0.005, 2, 0.0},    {0.015, 2, 0.02},   {0.0051, 2, 0.01},
        {123.456, 2, 123.46}, {7.0, 2, 7.0},      {1e20, 2, 1e20},    {0.0, 2, 0.0},      {1234.5678, 3, 1234.568},
        {0.0005, 3, 0.0},     {0.0015, 3, 0.002},
    };
    // The comparison has no tolerance: the result must be the same double that the expected
    // literal gives, so a rounding that leaves a stray last bit fails here.
    for (const Case& c : cases)
        EXPECT_EQ(core::roundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    // NaN is unequal even to itself, so it cannot stand in the table, where EXPECT_EQ would fail
    // on it.
    EXPECT_TRUE(std::isnan(core::roundHalfEven(std::nan(""), 2)));
    EXPECT_TRUE(std::isinf(core::roundHalfEven(std::numeric_limits<double>::infinity(), 2)));
}

// Letters count in base 26 with A as 1 and no zero digit: CG is 3 * 26 + 7 = 85. That is also the
// last column accepted; CH and beyond give 0, the answer for whatever is not a column. '@' and '['
// are the characters just before A and just after Z, so they catch a range check that is off by
// one.
TEST(SpreadsheetColumn, LettersToNumbers)
{
    const std::pair<const char*, int> cases[] = {
        {"A", 1},   {"B", 2},  {"Z", 26},  {"AA", 27}, {"AB", 28}, {"AZ", 52}, {"BA", 53}, {"BZ", 78}, {"CA", 79},
        {"CG", 85}, {"CH", 0}, {"CZ", 0},  {"DA", 0},  {"ZZ", 0},  {"a", 0},   {"aa", 0},  {"Aa", 0},  {"", 0},
        {" A", 0},  {"A ", 0}, {"AAA", 0}, {"1", 0},   {"A1", 0},  {"Ç", 0},   {"@", 0},   {"[", 0},
    };
    for (const auto& [letters, number] : cases)
        EXPECT_EQ(core::excel_sutun_numarasi(QString::fromUtf8(letters)), number) << letters;
}

// The word and a dot right after it are replaced by the symbol and one blank, at each occurrence.
// A blank that already followed stays, which is why "Kpb. Tutarı" gets two blanks and "Kpb.Borç"
// only one.
TEST(CurrencyCaption, KpbBecomesTheSymbolAndOneBlank)
{
    struct Case {
        const char* text;
        const char* symbol;
        const char* expected;
    };
    const Case cases[] = {
        {"Kpb. Tutarı", "TL", "TL  Tutarı"},   // the dot goes with the word
        {"Kpb Tutar", "", "  Tutar"},          // an empty symbol leaves a blank
        {"KPB. Bakiye", "USD", "USD  Bakiye"}, // case is ignored
        {"Tutar (kpb)", "TL", "Tutar (TL )"},
        {"Kpb.Borç Kpb Alacak", "€", "€ Borç €  Alacak"},
        {"Tutar", "TL", "Tutar"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::kpb_yerine_simge_yaz(QString::fromUtf8(c.text), QString::fromUtf8(c.symbol)),
                  QString::fromUtf8(c.expected))
            << c.text;
    }
}

// The expected lengths are length * dpi / 96 to two decimals: 1.23 at 120 is 1.5375 and becomes
// 1.54. At 96 the length comes back unchanged.
TEST(DpiScale, ReportUnitsToScreenUnits)
{
    const double cases[][3] = {
        // length, pixels per inch, result
        {100, 96, 100}, {7.77, 96, 7.77}, {0, 96, 0},        {10, 120, 12.5},
        {10, 144, 15},  {33, 72, 24.75},  {1.23, 120, 1.54}, {-20, 120, -25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::dpi_olcegine_cevir(c[0], c[1]), c[2]) << c[0] << " at " << c[1];
}

// The first two arguments are rates and the third is the amount. They differ in each call so that
// a helper using the wrong rate gives a wrong number: 100 / 4 is 25, while 100 / 5 would be 20.
TEST(RateArithmetic, EachHelperUsesItsOwnRate)
{
    EXPECT_EQ(core::guvenli_bolme(5.0, 4.0, 100.0), 25.0);
    EXPECT_EQ(core::guvenli_bolme(5.0, 0.0, 100.0), 0.0);  // no rate: no foreign amount
    EXPECT_EQ(core::guvenli_bolme(0.0, 4.0, 100.0), 25.0); // the buying rate is not used
    // carpim_hesapla multiplies by the first rate and carpim_hesapla_2 by the second. A zero in
    // the rate that is not used must leave the result alone.
    EXPECT_EQ(core::carpim_hesapla(3.0, 7.0, 10.0), 30.0);
    EXPECT_EQ(core::carpim_hesapla(3.0, 0.0, 10.0), 30.0);
    EXPECT_EQ(core::carpim_hesapla_2(3.0, 7.0, 10.0), 70.0);
    EXPECT_EQ(core::carpim_hesapla_2(0.0, 7.0, 10.0), 70.0);
}

TEST(DateTexts, YearAsIsMonthAndDayWithTwoDigits)
{
    EXPECT_EQ(core::tarih_alfanumeric_dondur(QDate(2024, 3, 1)), QStringLiteral("2024-03-01"));
    EXPECT_EQ(core::tarihi_klasor_adina_cevir(QDate(2024, 3, 1)), QStringLiteral("20240301"));
    EXPECT_EQ(core::tarih_alfanumeric_dondur(QDate(2023, 12, 31)), QStringLiteral("2023-12-31"));
    EXPECT_EQ(core::tarihi_klasor_adina_cevir(QDate(2023, 12, 31)), QStringLiteral("20231231"));
    // The year is not padded, so a folder name has eight digits only from the year 1000 on.
    EXPECT_EQ(core::tarih_alfanumeric_dondur(QDate(999, 1, 5)), QStringLiteral("999-01-05"));
    EXPECT_EQ(core::tarihi_klasor_adina_cevir(QDate(999, 1, 5)), QStringLiteral("9990105"));
    // An invalid date gives an empty text in both forms, so a caller that builds a path from it
    // has to check first.
    EXPECT_EQ(core::tarih_alfanumeric_dondur(QDate()), QString());
    EXPECT_EQ(core::tarihi_klasor_adina_cevir(QDate()), QString());
}

TEST(MachineSetting, MissingFileReadsEmptyDefaultsRoundTrip)
{
    QTemporaryDir root;
    // Reading before anything is written must give three empty fields, not the LOCAL default; the
    // default exists only once it has been written.
    const core::MachineSetting missing = core::makinadurumunugetir(root.path());
    EXPECT_EQ(missing.makinaDurumu, QString());
    EXPECT_EQ(missing.serverAdi, QString());
    EXPECT_EQ(missing.serverYolu, QString());

    // Called without a setting, the writer stores the defaults: LOCAL and two empty server fields.
    ASSERT_TRUE(core::makinadurumunuyaz(root.path()));
    const core::MachineSetting defaults = core::makinadurumunugetir(root.path());
    EXPECT_EQ(defaults.makinaDurumu, QStringLiteral("LOCAL"));
    EXPECT_EQ(defaults.serverAdi, QString());
    EXPECT_EQ(defaults.serverYolu, QString());

    // The raw file is checked too, because a reader and a writer that agreed on a wrong section or
    // key name would still pass the round trip.
    QFile written(QDir(root.path()).filePath(QStringLiteral("sistem.ini")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[MakinaDurumu]")));
    EXPECT_TRUE(text.contains(QStringLiteral("MakinaDurumu1=LOCAL")));
    EXPECT_TRUE(text.contains(QStringLiteral("[ServerAdi]")));
    EXPECT_TRUE(text.contains(QStringLiteral("ServerAdi1=")));
    EXPECT_TRUE(text.contains(QStringLiteral("[ServerYolu]")));
    EXPECT_TRUE(text.contains(QStringLiteral("ServerYolu1=")));

    // This write goes over the defaults file. Ş checks the encoding, and the backslashes check
    // that the path is not changed by escape handling on its way through the file.
    core::MachineSetting client;
    client.makinaDurumu = QStringLiteral("REMOTE");
    client.serverAdi = QStringLiteral("MERKEZ-ŞUBE");
    client.serverYolu = QStringLiteral("\\\\MERKEZ\\Kalveros\\DATA");
    ASSERT_TRUE(core::makinadurumunuyaz(root.path(), client));
    const core::MachineSetting read = core::makinadurumunugetir(root.path());
    EXPECT_EQ(read.makinaDurumu, client.makinaDurumu);
    EXPECT_EQ(read.serverAdi, client.serverAdi);
    EXPECT_EQ(read.serverYolu, client.serverYolu);
}

// The bytes 0xDD 0xDE are not valid UTF-8, so reading the file as UTF-8 alone would lose both
// letters. The absent section must leave its field empty and not spoil the other two.
TEST(MachineSetting, OlderWindows1254FileAndMissingKeysReadTolerantly)
{
    QTemporaryDir root;
    QFile file(QDir(root.path()).filePath(QStringLiteral("sistem.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "İŞLETME" in Windows-1254: İ = 0xDD, Ş = 0xDE; no ServerYolu section at all.
    file.write("[MakinaDurumu]\r\nMakinaDurumu1=REMOTE\r\n[ServerAdi]\r\nServerAdi1=\xDD\xDELETME\r\n");
    // QFile buffers what is written; without the close the reader could find an empty file.
    file.close();
    const core::MachineSetting read = core::makinadurumunugetir(root.path());
    EXPECT_EQ(read.makinaDurumu, QStringLiteral("REMOTE"));
    EXPECT_EQ(read.serverAdi, QStringLiteral("İŞLETME"));
    EXPECT_EQ(read.serverYolu, QString());
}

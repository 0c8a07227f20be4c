// Fields: storage rules (text cut to size, empty text blank), conversions, formats and display
// texts in the Turkish style, OnValidate and OnChange, calculated and lookup fields.
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include "db/errors.h"
#include "db/field_format.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db_test_tables.h"
#include "../support/statement_log.h"

namespace {

using namespace dbtest;

// A format has up to three sections split by semicolons: positive, negative and zero. A comma in
// it asks for thousands marks, which print as dots, and its point prints as a comma. A half is
// rounded away from zero: 0.125 with two decimals gives 0,13 and -999.5 with none gives -1.000.
TEST(FieldFormat, FormatFloatLikeTheOldProgram)
{
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // A value that rounds to nothing loses its sign, so -0.001 prints 0,00. "#" leaves out a zero
    // that "0" would print, so 0.5 by "#.##" is ,5. With a single section a negative number gets a
    // plain minus in front. In the last row the 17 digits end at the first decimal:
    // 1234567890123456.25 becomes 1234567890123456.3, and a 0 fills the second place.
    const std::vector<Case> cases = {
        {",0.00;-,0.00", 1234.5, "1.234,50"},
        {",0.00;-,0.00", -1234.5, "-1.234,50"},
        {",0.00;-,0.00", 0, "0,00"},
        {",0.00;-,0.00", -0.001, "0,00"},
        {",0.00;-,0.00", 1234567.891, "1.234.567,89"},
        {",0.00;-,0.00", 0.125, "0,13"},
        {",0;-,0", 1234567.4, "1.234.567"},
        {",0;-,0", -999.5, "-1.000"},
        {"0.000;-0.000", 2.00051, "2,001"},
        {"0.00;-0.00", -12.345, "-12,35"},
        {",0.000;-,0.000", 38.1234, "38,123"},
        {"0.##", 1.5, "1,5"},
        {"#.##", 0.5, ",5"},
        {"0.00", -3, "-3,00"},
        {"0.00 'TL'", 5, "5,00 TL"},
        {"0;-0;'sıfır'", 0, "sıfır"},
        {"", 1234.5, "1234,5"},
        {",0.00;-,0.00", 999.995, "1.000,00"}, // the carry runs through every digit
        {"000000.0000", 12.34567, "000012,3457"},
        {",0.00", 123456789012.345, "123.456.789.012,35"},
        {"0.0000000000000000000", 1.5, "1,5000000000000000000"},           // more decimals than digits
        {",0.00;-,0.00", 1234567890123456.25, "1.234.567.890.123.456,30"}, // 17 significant digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::format::formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text))
            << c.format << " " << c.value;
    // The general form keeps 15 significant digits, which hides the binary tail of 0.1 + 0.2
    // (0.30000000000000004). Its exponent has a capital E and neither a plus sign nor padding
    // zeros.
    EXPECT_EQ(db::format::formatGeneral(0.1 + 0.2), "0,3");
    EXPECT_EQ(db::format::formatGeneral(1e20), "1E20");
    EXPECT_EQ(db::format::formatGeneral(-2.5e-7), "-2,5E-7");
}

// Amounts near a half of their last decimal, large and small, negative and random: the usual
// formats print the same text as the general rounding of the value's 17 significant digits, which
// a format of more than 40 integer places always takes (its leading zeros taken off to compare).
TEST(FieldFormat, FormatFloatPrintsTheDigitsOfTheGeneralRoundingForEveryValue)
{
    // Most decimal halves have no exact binary form and lie a little beside the tie: 2.675 is
    // stored as about 2.67499999999999982, while 0.125 and 0.375 are exact ties. A short cut that
    // multiplies and rounds can go wrong on just such values.
    std::vector<double> values = {0.005,        1.005,       2.675,          1.115,         1234.565,
                                  0.125,        0.375,       999.995,        1e-7,          5e-3,
                                  49.995,       0.045,       8.345,          1e12 + 0.005,  123456789.125,
                                  99999999.995, 4.35,        0.1 + 0.2,      1.0 / 3.0,     2.0 / 3.0,
                                  1e14 + 0.5,   7e14 + 0.25, 999999999999.9, 0.000049999999, 0.00005};
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    QRandomGenerator random(91);
    for (int i = 0; i < 4000; ++i) {
        const double cents = double(random.bounded(100'000'000)) / 100.0;
        values.push_back(cents);                                      // amounts to the cent
        values.push_back(cents + 0.005);                              // a half cent: ties of ",0.00"
        values.push_back(double(random.bounded(1'000'000)) / 1000.0 + 0.0005); // ties of "0.000"
        // generateDouble lies in [0, 1) and the exponent runs from 0 to 15, so these values stay
        // below 1e15 and cover small and large magnitudes alike.
        values.push_back(random.generateDouble() * std::pow(10.0, random.bounded(16)));
    }
    const QString wide = QString(41, QLatin1Char('0'));
    for (const char* format : {",0.00", "0.000", "0", ",0.##", "0.000000", "0.0000000##"}) {
        const QString usual = QString::fromUtf8(format);
        QString general = usual;
        // The first 0 of each format in the list is its one integer place, so swapping it for 41
        // zeros leaves the decimals alone. ",0.00" becomes a comma, 41 zeros and ".00", and the
        // next line takes the comma off, as the wide text is to have no thousands marks.
        general.replace(general.indexOf(QLatin1Char('0')), 1, wide); // the same decimals, 41 integer places
        general.remove(QLatin1Char(','));
        for (const double magnitude : values) {
            for (const double value : {magnitude, -magnitude}) {
                QString expected = db::format::formatFloat(general, value);
                // The minus is set aside because the zeros to strip stand behind it. It is put
                // back in the comparison, so a sign lost or added by the usual format still fails.
                const bool minus = expected.startsWith(QLatin1Char('-'));
                if (minus)
                    expected.remove(0, 1);
                // Looking at the next character keeps the zero before the comma: 000,05 shrinks to
                // 0,05 and stops there. The size test keeps the single digit of a whole 0.
                while (expected.size() > 1 && expected.at(0) == QLatin1Char('0') && expected.at(1).isDigit())
                    expected.remove(0, 1);
                QString text = db::format::formatFloat(usual, value);
                text.remove(QLatin1Char('.')); // the thousands marks the wide format has none of
                ASSERT_EQ(text, (minus ? QStringLiteral("-") : QString()) + expected)
                    << format << " " << qPrintable(QString::number(value, 'g', 17));
            }
        }
    }
}

// The general text of a number without a display format: quantities, amounts and prices of up
// to six decimals are written by a path of their own, which must give the text of the 15-digit
// general form (Qt's, the decimal point made a comma) for every value, and so must every other.
TEST(FieldFormat, FormatGeneralIsTheFifteenDigitGeneralFormForEveryValue)
{
    // With 15 digits the general form turns to an exponent below 0.0001 and from 1e15 on. So
    // 0.0001 and 123456789012345 lie just inside the plain range, 1e-5 and 1e15 just outside, and
    // 999999999999999.9 crosses over by being rounded up.
    std::vector<double> values = {1,      12.5,   0.1,     0.0001,  0.00012, 0.000123456, 123456789012345,
                                  1e15,   999999999999999.9, 0.1 + 0.2, 1.0 / 3.0, 2.675, 1e-5, 4.35,
                                  100,    1e14 + 0.5, 7e14 + 0.25, 0.000049999999, 12345.678901};
    QRandomGenerator random(53);
    for (int i = 0; i < 20000; ++i) {
        // Gives 0 to 7 decimals. Seven is one more than the path for short numbers covers, so
        // values on both sides of that border are met.
        const int decimals = int(random.bounded(8));
        values.push_back(double(random.bounded(2'000'000'000)) / std::pow(10.0, decimals));
        // The exponent runs from -5 to 14. These values mostly have more than 15 significant
        // digits and so need rounding, unlike the short decimals above.
        values.push_back(random.generateDouble() * std::pow(10.0, int(random.bounded(20)) - 5));
    }
    for (const double magnitude : values)
        for (const double value : {magnitude, -magnitude}) {
            // The 'g' form drops trailing zeros, and formatGeneral must do the same: 100 prints
            // without a comma and 12.5 as 12,5.
            QString expected = QString::number(value, 'g', 15);
            if (expected.contains(QLatin1Char('e')))
                continue; // the exponent's own form is the test above
            expected.replace(QLatin1Char('.'), QLatin1Char(','));
            ASSERT_EQ(db::format::formatGeneral(value), expected) << qPrintable(QString::number(value, 'g', 17));
        }
}

// A refused text gives a result that tests as false instead of a 0 or a default date, so a caller
// can tell "0" from a text that is no number.
TEST(FieldFormat, NumberAndDateTextsAreRead)
{
    EXPECT_EQ(db::format::parseNumber("1.234,5"), 1234.5);
    EXPECT_EQ(db::format::parseNumber(" -0,75 "), -0.75);
    EXPECT_FALSE(db::format::parseNumber("1234.5")) << "a dot groups thousands, never marks decimals";
    EXPECT_FALSE(db::format::parseNumber("12a"));
    EXPECT_FALSE(db::format::parseNumber(""));
    EXPECT_EQ(db::format::parseDate("05.03.2024"), QDate(2024, 3, 5));
    EXPECT_EQ(db::format::parseDate("2024-03-05"), QDate(2024, 3, 5));
    EXPECT_EQ(db::format::dateText(QDate(2024, 3, 5)), "05.03.2024");
    // The year is filled up to four digits, which keeps the text at ten characters.
    EXPECT_EQ(db::format::dateText(QDate(999, 1, 2)), "02.01.0999");
    // An unfilled date mask and a wrong date both give no date, and the flag tells them apart. The
    // second call gets it while it is still true, so parseDate has to set it back to false itself.
    bool blank = false;
    EXPECT_FALSE(db::format::parseDate("  .  .    ", &blank));
    EXPECT_TRUE(blank);
    EXPECT_FALSE(db::format::parseDate("31.02.2024", &blank));
    EXPECT_FALSE(blank);
    EXPECT_EQ(db::format::parseTime("9:05"), QTime(9, 5));
    EXPECT_EQ(db::format::formatDateTime("dd.mm.yyyy hh:nn", QDateTime(QDate(2024, 3, 5), QTime(7, 8))),
              "05.03.2024 07:08");
    // The slash stands for the date separator and prints as a dot. An m is the month, but after an
    // h it means minutes, so "d/m/yy h:mm" gives month 3 and minute 08 from the same letter.
    EXPECT_EQ(db::format::formatDateTime("d/m/yy h:mm", QDateTime(QDate(2024, 3, 5), QTime(7, 8))), "5.3.24 7:08");
}

// The one rule of number texts: the dot groups thousands, the comma is the decimal sign; a text that
// is not plainly a number by it is refused, never guessed; a number beyond the limit is too large.
TEST(FieldFormat, NumberTextsByTheTurkishRule)
{
    using db::format::NumberText;
    struct Case {
        const char* text;
        NumberText kind;
        double value;
    };
    // After a first group of one to three digits, each group needs exactly three: 1.000 is a
    // thousand, while 1.00 and 12.34.567 are refused. A space or no-break space may group instead
    // of the dot, but the two do not mix, so 1.000 000 is refused. An exponent is allowed after a
    // comma decimal. The largest number taken is 999.999.999.999.999, and 1E15 is too large with
    // either sign.
    const Case cases[] = {
        {"1000", NumberText::Number, 1000},
        {"1.000", NumberText::Number, 1000},
        {"1000,5", NumberText::Number, 1000.5},
        {"1.000,5", NumberText::Number, 1000.5},
        {"-1.234.567,89", NumberText::Number, -1234567.89},
        {"1,5", NumberText::Number, 1.5},
        {"+12", NumberText::Number, 12},
        {",5", NumberText::Number, 0.5},
        {"7,", NumberText::Number, 7},
        {" 1 250,50 ", NumberText::Number, 1250.5},
        {"1\u00A0250", NumberText::Number, 1250},
        {"1,5E-6", NumberText::Number, 1.5e-6},
        {"999.999.999.999.999", NumberText::Number, 999999999999999.0},
        {"", NumberText::Blank, 0},
        {"   ", NumberText::Blank, 0},
        {"1.00", NumberText::Malformed, 0},
        {"1.5", NumberText::Malformed, 0},
        {"1000.5", NumberText::Malformed, 0},
        {"1.0000", NumberText::Malformed, 0},
        {"1,000.5", NumberText::Malformed, 0},
        {"1.2.3,4", NumberText::Malformed, 0},
        {"12.34.567", NumberText::Malformed, 0},
        {"1.000 000", NumberText::Malformed, 0},
        {"1 2", NumberText::Malformed, 0},
        {"1,2,3", NumberText::Malformed, 0},
        {"- 5", NumberText::Malformed, 0},
        {"-", NumberText::Malformed, 0},
        {",", NumberText::Malformed, 0},
        {"abc", NumberText::Malformed, 0},
        {"12a", NumberText::Malformed, 0},
        {"inf", NumberText::Malformed, 0},
        {"nan", NumberText::Malformed, 0},
        {"0x10", NumberText::Malformed, 0},
        {"1e", NumberText::Malformed, 0},
        {"1.000.000.000.000.000", NumberText::TooLarge, 0},
        {"1e308", NumberText::TooLarge, 0},
        {"-1E15", NumberText::TooLarge, 0},
        {"1e999", NumberText::TooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const db::format::NumberReading reading = db::format::readNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(int(reading.kind), int(c.kind));
        // The value is 0 for each kind but Number, also for a text that is too large, so a caller
        // has to look at the kind before using it.
        EXPECT_EQ(reading.value, c.value);
        // parseNumber folds blank, malformed and too large into one empty result. Code that has to
        // word a message for the user needs readNumber.
        EXPECT_EQ(db::format::parseNumber(QString::fromUtf8(c.text)).has_value(), c.kind == NumberText::Number);
    }
    // 300 nines make about 1e300, which a double still holds, but 400 go past its range of about
    // 1.8e308. The first fails on the limit and the second already in the conversion, yet both
    // have to be told as too large and not as malformed.
    const QString hundreds(300, QLatin1Char('9'));
    EXPECT_EQ(int(db::format::readNumber(hundreds).kind), int(NumberText::TooLarge)) << "300 digits";
    EXPECT_EQ(int(db::format::readNumber(QString(400, QLatin1Char('9'))).kind), int(NumberText::TooLarge));
}

// Each test starts with a movement record being inserted: the constructor opens the view and
// appends, so fields can be assigned at once and post() stores that record. A test that needs
// browse state has to post first.
class Fields : public ::testing::Test {
protected:
    Fields() : temp({cardTable(), movementTable()}), hrkt(temp.database(), "s_hrkt.DB", "s_hrkt")
    {
        hrkt.open();
        hrkt.append();
    }
    db::Field& f(const char* name) { return hrkt.fieldByName(name); }

    // Declared before hrkt, and so made first and destroyed last, because the view works on this
    // database.
    testsupport::TempDatabase temp;
    db::Table hrkt;
};

// The text has 31 characters and the column takes 25, so the last six are gone at the assignment
// already, before any post. In the same way the empty text reads as NULL at once.
TEST_F(Fields, TextIsCutToSizeAndEmptyTextIsBlank)
{
    f("DEPONO").setAsString("0123456789012345678901234567890");
    EXPECT_EQ(f("DEPONO").asString(), "0123456789012345678901234");
    f("ACIKLAMA").setAsString("");
    EXPECT_TRUE(f("ACIKLAMA").isNull());
    hrkt.post();
    EXPECT_EQ(f("DEPONO").asString().size(), 25);
    EXPECT_TRUE(f("ACIKLAMA").isNull());
    EXPECT_EQ(hrkt.recordCount(), 1);
    // A second view reads the row from the table and not from what hrkt holds. Its filter lets the
    // row through only if the column is NULL, so an empty text stored as such would give a count
    // of 0.
    db::Table check(temp.database(), "s_hrkt", "check");
    check.setFilter("ACIKLAMA=null");
    check.setFiltered(true);
    check.open();
    EXPECT_EQ(check.recordCount(), 1) << "an empty text is stored as NULL";
}

// Nothing has been assigned since the append, so these fields are NULL. Each type reads as its
// neutral value, and reading must not store it: TUTAR_TUR is still NULL after asBoolean has given
// false.
TEST_F(Fields, BlankFieldsReadAsZeroFalseAndEmpty)
{
    EXPECT_TRUE(f("MIKTAR").isNull());
    EXPECT_EQ(f("MIKTAR").asFloat(), 0.0);
    EXPECT_EQ(f("MIKTAR").asInteger(), 0);
    EXPECT_FALSE(f("TUTAR_TUR").asBoolean());
    EXPECT_TRUE(f("TUTAR_TUR").isNull());
    EXPECT_EQ(f("ACIKLAMA").asString(), "");
    EXPECT_FALSE(f("ISL_TRH").asDate().isValid());
    EXPECT_EQ(f("ISL_TRH").displayText(), "");
}

TEST_F(Fields, ValuesConvertByFieldType)
{
    // Text goes in by the Turkish rule, and asString gives it back without thousands marks:
    // "1.234,5" is held as 1234.5 and read as "1234,5".
    f("MIKTAR").setAsString("1.234,5");
    EXPECT_EQ(f("MIKTAR").asFloat(), 1234.5);
    EXPECT_EQ(f("MIKTAR").asString(), "1234,5");
    EXPECT_EQ(f("MIKTAR").asInteger(), 1234);
    f("ISL_TRH").setAsString("05.03.2024");
    EXPECT_EQ(f("ISL_TRH").asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(f("ISL_TRH").asString(), "05.03.2024");
    f("ISL_SAAT").setAsString("14:30:05");
    EXPECT_EQ(f("ISL_SAAT").asTime(), QTime(14, 30, 5));
    // An input mask left unfilled clears the field and is not refused as a wrong time.
    f("ISL_SAAT").setAsString("  :  :  ");
    EXPECT_TRUE(f("ISL_SAAT").isNull());
    f("TUTAR_TUR").setAsString("true");
    EXPECT_TRUE(f("TUTAR_TUR").asBoolean());
    EXPECT_EQ(f("TUTAR_TUR").asString(), "True");
    // A number given to a text field is written in the general form, with a comma as its decimal
    // sign.
    f("ACIKLAMA").setAsFloat(2.5);
    EXPECT_EQ(f("ACIKLAMA").asString(), "2,5");
    EXPECT_THROW(f("MIKTAR").setAsString("on iki"), db::Error);
    EXPECT_THROW(f("ISL_TRH").setAsString("32.01.2024"), db::Error);
    EXPECT_EQ(f("MIKTAR").asFloat(), 1234.5) << "a refused value changes nothing";
    hrkt.post();
    EXPECT_EQ(f("ISL_TRH").asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(f("MIKTAR").asFloat(), 1234.5);
    EXPECT_TRUE(f("TUTAR_TUR").asBoolean());
}

// A value refused by a field is told in Turkish with the field's caption, and the field keeps
// what it held: texts that are no number, date or time, numbers beyond the limit by text or by code.
TEST_F(Fields, RefusedValuesAreToldByCaptionAndLeaveTheFieldAsItWas)
{
    // Only these two fields get a caption. The messages for ISL_SAAT, TUTAR_TUR and DEPONO below
    // therefore show the field's name in its place.
    f("MIKTAR").setDisplayLabel("Miktar");
    f("ISL_TRH").setDisplayLabel("İşlem Tarihi");
    // Gives the fields something to lose: on a blank field, one that kept its value could not be
    // told from one that was cleared.
    f("MIKTAR").setAsString("1.000");
    f("ISL_TRH").setAsDate(QDate(2024, 3, 5));
    struct Case {
        const char* field;
        std::function<void(db::Field&)> assign;
        const char* message;
    };
    // Each helper returns a closure, so that a row of the table says which way its value arrives:
    // text through setAsString, number through setAsFloat. The closure of text keeps just the
    // pointer, which is enough because string literals live as long as the program.
    const auto text = [](const char* t) { return [t](db::Field& x) { x.setAsString(QString::fromUtf8(t)); }; };
    const auto number = [](double v) { return [v](db::Field& x) { x.setAsFloat(v); }; };
    // The message quotes the refused value as it was typed, or in the general form when code gave
    // a number, so -1e308 is told as -1E308. A long text is cut to 40 characters and an ellipsis,
    // as the number of 60 digits shows.
    const Case cases[] = {
        {"MIKTAR", text("abc"),
         "\"Miktar\" alanına yazılan \"abc\" bir sayı değil. Sayılar 1.234,56 biçiminde yazılır: nokta binlikleri "
         "ayırır, virgül ondalık işaretidir."},
        {"MIKTAR", text("1.00"),
         "\"Miktar\" alanına yazılan \"1.00\" bir sayı değil. Sayılar 1.234,56 biçiminde "
         "yazılır: nokta binlikleri ayırır, virgül ondalık işaretidir."},
        {"MIKTAR", text("1e308"),
         "\"Miktar\" alanına yazılan \"1e308\" çok büyük: bir sayı en çok 999.999.999.999.999 olabilir."},
        {"MIKTAR", number(-1e308),
         "\"Miktar\" alanına yazılan \"-1E308\" çok büyük: bir sayı en çok 999.999.999.999.999 olabilir."},
        {"MIKTAR", number(std::numeric_limits<double>::infinity()),
         "\"Miktar\" alanına yazılan \"INF\" çok büyük: bir sayı en çok 999.999.999.999.999 olabilir."},
        // NaN is told as no number (a value reckoned from nothing), by code or by text; an
        // infinity is beyond the limit.
        {"MIKTAR", number(std::numeric_limits<double>::quiet_NaN()),
         "\"Miktar\" alanına yazılan \"NAN\" bir sayı değil. Sayılar 1.234,56 biçiminde yazılır: nokta binlikleri "
         "ayırır, virgül ondalık işaretidir."},
        {"MIKTAR", [](db::Field& x) { x.setValue(QVariant(-std::numeric_limits<double>::quiet_NaN())); },
         "\"Miktar\" alanına yazılan \"NAN\" bir sayı değil. Sayılar 1.234,56 biçiminde yazılır: nokta binlikleri "
         "ayırır, virgül ondalık işaretidir."},
        {"MIKTAR", text("NaN"),
         "\"Miktar\" alanına yazılan \"NaN\" bir sayı değil. Sayılar 1.234,56 biçiminde yazılır: nokta binlikleri "
         "ayırır, virgül ondalık işaretidir."},
        {"MIKTAR", number(1e15),
         "\"Miktar\" alanına yazılan \"1E15\" çok büyük: bir sayı en çok 999.999.999.999.999 olabilir."},
        {"MIKTAR", text("123456789012345678901234567890123456789012345678901234567890"),
         "\"Miktar\" alanına yazılan \"1234567890123456789012345678901234567890…\" çok büyük: bir sayı en çok "
         "999.999.999.999.999 olabilir."},
        {"ISL_TRH", text("31.02.2024"),
         "\"İşlem Tarihi\" alanına yazılan \"31.02.2024\" geçerli bir tarih değil (gün.ay.yıl, örneğin 05.03.2024)."},
        {"ISL_SAAT", text("25:61"),
         "\"ISL_SAAT\" alanına yazılan \"25:61\" geçerli bir saat değil (saat:dakika:saniye, örneğin 09:30:00)."},
        {"TUTAR_TUR", text("belki"), "\"TUTAR_TUR\" alanına yazılan \"belki\" bu alanın seçeneklerinden biri değil."},
        // A field that refuses longer text (DEPONO below) takes 25 characters and refuses 26.
        {"DEPONO", text("01234567890123456789012345"),
         "\"DEPONO\" alanına yazılan \"01234567890123456789012345\" çok uzun: bu alana en çok 25 karakter "
         "yazılabilir."},
    };
    // Without this switch the field cuts a long text to its size. It has to be on before the loop
    // comes to the text of 26 characters, which would otherwise be taken in part and raise
    // nothing.
    f("DEPONO").setRefusesLongerText(true);
    f("DEPONO").setAsString("0123456789012345678901234");
    EXPECT_EQ(f("DEPONO").asString().size(), 25) << "a text that fits is taken whole";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        db::Field& field = f(c.field);
        const QVariant before = field.value();
        try {
            c.assign(field);
            // Reached when nothing was thrown. ADD_FAILURE does not leave the test as FAIL would,
            // so the remaining cases still run.
            ADD_FAILURE() << "taken";
        } catch (const db::ValueError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            // The message is for the user and shows the caption, while field() gives the name that
            // code can look up: for the caption "İşlem Tarihi" it is ISL_TRH.
            EXPECT_EQ(e.field(), QString::fromLatin1(c.field));
        }
        EXPECT_EQ(field.value(), before);
    }
    // The spaces and the colon around a caption are taken off, so the label of a form can be
    // passed as it stands. If nothing is left of the caption, the sentence begins without one.
    EXPECT_EQ(db::refusedValueText(" Miktarı : ", "x", db::RefusedAs::WholeNumber),
              QString::fromUtf8("\"Miktarı\" alanına yazılan \"x\" bir tam sayı değil."));
    EXPECT_EQ(db::refusedValueText(" ", "x", db::RefusedAs::WholeNumber),
              QString::fromUtf8("Yazılan \"x\" bir tam sayı değil."))
        << "without a caption";
    // This number lies far below 2^53, so a double holds it exactly and the comparison can be an
    // exact one.
    f("MIKTAR").setAsFloat(-999999999999999.0);
    EXPECT_EQ(f("MIKTAR").asFloat(), -999999999999999.0) << "the largest value below the limit is taken";
    hrkt.post();
    EXPECT_EQ(f("MIKTAR").asFloat(), -999999999999999.0);
}

// NUL and the bidirectional embeddings, overrides and isolates are taken out of every text a text
// field is given; the left-to-right and right-to-left marks stay.
TEST_F(Fields, TextsLoseNulAndDirectionControls)
{
    struct Case {
        std::u16string given;
        std::u16string kept;
    };
    // U+202A to U+202E are the embeddings and overrides with their closing mark, U+2066 to U+2069
    // the isolates with theirs. The text with a NUL needs its length given, since a string made
    // from the bare literal would end at the NUL.
    const Case cases[] = {
        {u"VIDA", u"VIDA"},
        {u"VI\u202EADIV", u"VIADIV"},
        {u"\u202A\u202B\u202C\u202D\u202Ekod", u"kod"},
        {u"a\u2066b\u2067c\u2068d\u2069", u"abcd"},
        {std::u16string(u"a\0b", 3), u"ab"},
        {u"\u200Eşık\u200F", u"\u200Eşık\u200F"},
        {u"\u202E", u""},
    };
    for (const Case& c : cases) {
        const QString given = QString::fromStdU16String(c.given);
        SCOPED_TRACE(given.toStdString());
        f("ACIKLAMA").setAsString(given);
        EXPECT_EQ(f("ACIKLAMA").value().toString(), QString::fromStdU16String(c.kept));
        // A text of nothing but controls is empty once they are out, and an empty text is held as
        // NULL.
        EXPECT_EQ(f("ACIKLAMA").isNull(), c.kept.empty());
        // The second way in: setValue must clean a text just as setAsString does.
        f("DEPONO").setValue(given);
        EXPECT_EQ(f("DEPONO").asString(), QString::fromStdU16String(c.kept));
    }
    // Cut to the size after the controls are out: 25 letters stay.
    f("DEPONO").setAsString(QString(10, QChar(0x202E)) + QString(25, QLatin1Char('x')));
    // Cutting first would have kept 25 of the 35 characters, ten of them controls, and left 15
    // letters.
    EXPECT_EQ(f("DEPONO").asString(), QString(25, QLatin1Char('x')));
    hrkt.post();
    EXPECT_EQ(f("DEPONO").asString(), QString(25, QLatin1Char('x')));
}

TEST_F(Fields, DisplayFormatsAndBooleanDisplayValues)
{
    // The two formats serve different moments: the same 1234.5 shows as 1.234,50 and is edited as
    // 1234,50. Both have a negative section, so the sign comes from the format.
    f("MIKTAR").setDisplayFormat(",0.00;-,0.00");
    f("MIKTAR").setEditFormat("0.00;-0.00");
    f("MIKTAR").setAsFloat(1234.5);
    EXPECT_EQ(f("MIKTAR").displayText(), "1.234,50");
    EXPECT_EQ(f("MIKTAR").editText(), "1234,50");
    f("MIKTAR").setAsFloat(-1234.5);
    EXPECT_EQ(f("MIKTAR").displayText(), "-1.234,50");
    f("MIKTAR").setAsString(f("MIKTAR").displayText());
    EXPECT_EQ(f("MIKTAR").asFloat(), -1234.5) << "a display text reads back";

    // The word before the semicolon stands for true and the one after it for false. The pair takes
    // the place of True and False in asString as well, and a text is matched to it without regard
    // to case, so "giriş" gives false.
    f("TUTAR_TUR").setDisplayValues(QString::fromUtf8("Çıkış;Giriş"));
    f("TUTAR_TUR").setAsBoolean(true);
    EXPECT_EQ(f("TUTAR_TUR").displayText(), QString::fromUtf8("Çıkış"));
    EXPECT_EQ(f("TUTAR_TUR").asString(), QString::fromUtf8("Çıkış"));
    f("TUTAR_TUR").setAsString(QString::fromUtf8("giriş"));
    EXPECT_FALSE(f("TUTAR_TUR").asBoolean());
    EXPECT_FALSE(f("TUTAR_TUR").isNull());
    EXPECT_EQ(f("TUTAR_TUR").displayText(), QString::fromUtf8("Giriş"));
    // A blank Boolean reads as false but shows no word at all, whereas a stored false shows
    // "Giriş".
    f("TUTAR_TUR").clear();
    EXPECT_EQ(f("TUTAR_TUR").displayText(), "");
    f("ISL_TRH").setDisplayFormat("dd/mm/yyyy");
    f("ISL_TRH").setAsDate(QDate(2024, 3, 5));
    EXPECT_EQ(f("ISL_TRH").displayText(), "05.03.2024");
    EXPECT_EQ(hrkt.displayTextAt(1, f("MIKTAR").index()), "") << "the row being inserted is not stored yet";
}

TEST_F(Fields, AssigningOutsideEditOrInsertIsAnError)
{
    // Stores the record the fixture was inserting, which takes the view to browse state.
    hrkt.post();
    try {
        f("MIKTAR").setAsFloat(1);
        FAIL() << "assigned in browse state";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "s_hrkt: Dataset not in edit or insert mode");
    }
    hrkt.edit();
    // The view is in edit state by now, so this error comes from the field itself: AUTO_HRKNO is
    // the automatic key, and code may not assign it.
    EXPECT_THROW(f("AUTO_HRKNO").setAsInteger(99), db::Error);
}

TEST_F(Fields, OnChangeFiresOnEveryAssignmentAndOnValidateCanRefuse)
{
    // One log for both handlers records their order too. Validation comes before the change, an
    // equal value is not skipped, and after a refusal onChange does not run, so "validate -1" has
    // no "change -1" behind it.
    QStringList log;
    f("MIKTAR").onValidate = [&](db::Field& field) {
        log << "validate " + field.asString();
        // While onValidate runs, the field already reads as the new value. A blank reads as 0, so
        // clearing the field passes this test.
        if (field.asFloat() < 0)
            throw db::Error("negatif miktar");
    };
    f("MIKTAR").onChange = [&](db::Field& field) {
        log << "change " + field.asString();
        // A change handler writes another field, as the amount rules do.
        field.dataSet().fieldByName("ACIKLAMA").setAsString("miktar " + field.asString());
    };
    f("MIKTAR").setAsFloat(2);
    f("MIKTAR").setAsFloat(2);
    EXPECT_THROW(f("MIKTAR").setAsFloat(-1), db::Error);
    f("MIKTAR").clear();
    EXPECT_EQ(log,
              (QStringList{"validate 2", "change 2", "validate 2", "change 2", "validate -1", "validate ", "change "}));
    // Written by the clear, the last assignment that reached onChange: the blank MIKTAR gives an
    // empty text, and just the prefix stays.
    EXPECT_EQ(f("ACIKLAMA").asString(), "miktar ");
}

// Names are remembered by the address of their text: a buffer that holds another name later, names
// of any case, and fields made again in another order still find the field named.
TEST(FieldNames, FoundByTheirTextWhateverTheAddressHeldBefore)
{
    testsupport::TempDatabase temp({movementTable()});
    db::Table view(temp.database(), "s_hrkt.DB", "s_hrkt");
    view.open();
    const char* names[] = {"AUTO_HRKNO", "STOKNO", "ISL_TRH", "ISL_SAAT", "MIKTAR", "TUTAR_TUR", "DEPONO", "ACIKLAMA"};
    // Each name is written into the same buffer, so a look-up that trusted the address alone would
    // return the field of the name before. 16 bytes hold the longest name, AUTO_HRKNO, with its
    // closing NUL.
    char buffer[16] = {};
    for (int round = 0; round < 3; ++round)
        for (const char* name : names) {
            std::strcpy(buffer, name);
            EXPECT_EQ(view.fieldByName(buffer).name(), name);
            EXPECT_EQ(view.fieldByName(QLatin1String(name)).name(), name);
            EXPECT_EQ(view.fieldByName(QString::fromLatin1(name).toLower()).name(), name);
        }
    view.close();
    // The fields are made again in another order: ACIKLAMA gets index 0, MIKTAR index 1, and
    // STOKNO is gone. The literals in names keep their addresses, so anything remembered for them
    // from the first opening would now give a wrong field or one that no longer exists.
    view.setFieldDefs({db::FieldDef::data("ACIKLAMA"), db::FieldDef::data("MIKTAR")});
    view.open();
    EXPECT_EQ(view.fieldByName(QLatin1String(names[4])).index(), 1);
    EXPECT_EQ(view.fieldByName(QLatin1String(names[7])).index(), 0);
    EXPECT_THROW(view.fieldByName(QLatin1String(names[1])), db::FieldNotFoundError);
}

// One buffer holds one name after another, as a name built at run time may stand where another
// stood: each is found by its own text in every form of name, never as the field found before at
// that address (a prefix or an extension of a field's name is not that field).
TEST(FieldNames, ATextWhereAnotherStoodIsFoundByItsOwnText)
{
    testsupport::TempDatabase temp({movementTable()});
    db::Table view(temp.database(), "s_hrkt.DB", "s_hrkt");
    view.open();
    struct Case {
        const char* text;
        const char* field; // nullptr: no such field
    };
    // The order of the rows matters. A miss follows a hit that shares its start, such as MIKTA and
    // MIKTARX after MIKTAR or DEPON after DEPONO, so that a field remembered for the buffer would
    // be returned wrongly.
    const Case cases[] = {
        {"MIKTAR", "MIKTAR"}, {"MIKTA", nullptr},       {"MIKTAR", "MIKTAR"}, {"MIKTARX", nullptr},
        {"miktar", "MIKTAR"}, {"DEPONO", "DEPONO"},     {"DEPON", nullptr},   {"", nullptr},
        {"ÇIKIŞ", nullptr},   {"ACIKLAMA", "ACIKLAMA"}, {"Miktar", "MIKTAR"},
    };
    char buffer[16] = {};
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            std::strcpy(buffer, c.text);
            const QString text = QString::fromUtf8(buffer);
            const QString wanted = c.field ? QString::fromLatin1(c.field) : QString();
            // Makes a miss comparable: no field becomes an empty name, which is also what wanted
            // holds for a row without a field.
            const auto nameOf = [](const db::Field* field) { return field ? field->name() : QString(); };
            EXPECT_EQ(nameOf(view.findField(static_cast<const char*>(buffer))), wanted) << c.text;
            EXPECT_EQ(nameOf(view.findField(text)), wanted) << c.text;
            // QLatin1String takes each byte as one character, so the UTF-8 bytes of "ÇIKIŞ" would
            // be another text in that form. Such a name is tried in the other two forms only.
            if (text.toLatin1() == QByteArray(buffer)) {
                EXPECT_EQ(nameOf(view.findField(QLatin1String(buffer))), wanted) << c.text;
            }
            if (c.field) {
                EXPECT_EQ(view.fieldByName(static_cast<const char*>(buffer)).name(), wanted) << c.text;
            } else {
                // Where findField gives a null pointer, fieldByName throws, so its callers can use
                // the reference without a test.
                EXPECT_THROW(view.fieldByName(static_cast<const char*>(buffer)), db::FieldNotFoundError) << c.text;
            }
        }
}

// A list of more fields than the look-up remembers by address, each name asked for from a text of
// its own (every address new to the view), as written, in small letters and as a QString: every
// one is its own field, also names beyond ASCII and beyond Latin-1, and names that share a start.
TEST(FieldNames, EveryFieldOfAWideListIsFoundByEachFormOfItsName)
{
    testsupport::TempDatabase temp({movementTable()});
    QStringList columns;
    QStringList names;
    for (int i = 0; i < 300; ++i)
        names << QStringLiteral("ALAN%1").arg(i);
    // "DÖVİZ" and "ÇIKIŞ" have letters beyond Latin-1 (İ and Ş), "Fiyat_é" has one within it, and
    // "ALAN" is the start of the 300 names before it.
    names << QString::fromUtf8("DÖVİZ") << QString::fromUtf8("ÇIKIŞ") << QString::fromUtf8("Fiyat_é") << "ALAN";
    // The value of each column is its own position, so the number read back tells which field the
    // look-up found.
    for (int i = 0; i < names.size(); ++i)
        columns << QStringLiteral("%1 AS \"%2\"").arg(i).arg(names[i]);
    db::Query query(temp.database(), "SELECT " + columns.join(", "));
    query.open();
    ASSERT_EQ(query.fieldCount(), names.size());
    // Keeps the texts until the test ends. If one were freed, its memory could be handed out for
    // the next name, and the address would no longer be new. Growing the vector moves the byte
    // arrays but not the characters they point to.
    std::vector<QByteArray> texts;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < names.size(); ++i) {
            texts.push_back(names[i].toUtf8());
            EXPECT_EQ(query.fieldByName(texts.back().constData()).asInteger(), i) << names[i].toStdString();
            EXPECT_EQ(query.fieldByName(QString(names[i])).asInteger(), i) << names[i].toStdString();
            const QByteArray latin1 = names[i].toLatin1();
            // Names that do not survive the way through Latin-1, here those with İ or Ş, cannot be
            // asked for in this form.
            if (QString::fromLatin1(latin1) == names[i]) {
                EXPECT_EQ(query.fieldByName(QLatin1String(latin1)).asInteger(), i) << names[i].toStdString();
            }
            // Limited to the numbered names, which are plain ASCII, so lowering their bytes lowers
            // their letters.
            if (i < 300) {
                const QByteArray lower = texts.back().toLower();
                EXPECT_EQ(query.fieldByName(lower.constData()).asInteger(), i) << names[i].toStdString();
            }
        }
    // None of these is a field, though each is close to one: ALAN3000 goes on from ALAN30, ALA
    // stops short of ALAN, and "DÖVİ" short of "DÖVİZ".
    EXPECT_EQ(query.findField("ALAN3000"), nullptr);
    EXPECT_EQ(query.findField("ALA"), nullptr);
    EXPECT_EQ(query.findField(QString::fromUtf8("DÖVİ")), nullptr);
}

TEST(PersistentFields, MissingFieldTextIsExact)
{
    testsupport::TempDatabase temp({movementTable()});
    db::Table view(temp.database(), "s_hrkt.DB", "c_hrkt");
    // movementTable has no ALPHA10, so this definition has no column behind it and open() has to
    // fail.
    view.setFieldDefs({db::FieldDef::data("AUTO_HRKNO"), db::FieldDef::data("MIKTAR"), db::FieldDef::data("ALPHA10")});
    try {
        view.open();
        FAIL() << "opened";
    } catch (const db::FieldNotFoundError& e) {
        // The error names the view, c_hrkt, and not the table it reads.
        EXPECT_STREQ(e.what(), "c_hrkt: Field 'ALPHA10' not found");
        EXPECT_EQ(e.dataSet(), "c_hrkt");
        EXPECT_EQ(e.field(), "ALPHA10");
    }
    // A failed open leaves the view closed with its definitions in place, so the same view can be
    // opened once the column is there.
    EXPECT_FALSE(view.isActive());
    // The upgrade step adds the column and the view opens.
    temp.database().connection();
    db::Database database = temp.database();
    database.addColumn("s_hrkt", testsupport::alpha("ALPHA10", 100));
    view.open();
    EXPECT_EQ(view.fieldCount(), 3);
    // The definition gave just a name, so the size of 100 comes from the column. The small letters
    // show that names are matched without regard to case.
    EXPECT_EQ(view.fieldByName("alpha10").size(), 100);
    EXPECT_THROW(view.fieldByName("YOK"), db::FieldNotFoundError);
}

TEST(PersistentFields, KeepTheirOrderTagsFormatsAndHandlersAcrossOpenAndClose)
{
    testsupport::TempDatabase temp({movementTable()});
    db::Table view(temp.database(), "s_hrkt.DB", "s_hrkt");
    db::FieldDef miktar = db::FieldDef::data("MIKTAR");
    miktar.tag = 30;
    miktar.displayFormat = ",0;-,0";
    miktar.displayLabel = "Miktar";
    db::FieldDef tur = db::FieldDef::data("TUTAR_TUR");
    tur.displayValues = QString::fromUtf8("Çıkış;Giriş");
    view.setFieldDefs({miktar, tur, db::FieldDef::data("STOKNO")});
    int changes = 0;
    // Set before the first open, so the field object has to exist from setFieldDefs on and live
    // through the close and the second open.
    view.fieldByName("MIKTAR").onChange = [&](db::Field&) { ++changes; };
    view.open();
    view.close();
    view.open();
    // The order is that of the definitions. In the table itself STOKNO stands before MIKTAR.
    EXPECT_EQ(view.fieldNames(), (QStringList{"MIKTAR", "TUTAR_TUR", "STOKNO"}));
    EXPECT_EQ(view.fieldByName("MIKTAR").tag(), 30);
    EXPECT_EQ(view.fieldByName("MIKTAR").displayLabel(), "Miktar");
    view.append();
    view.fieldByName("MIKTAR").setAsFloat(12345);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.fieldByName("MIKTAR").displayText(), "12.345");
    view.post();
    EXPECT_EQ(view.fieldByName("MIKTAR").type(), db::FieldType::Number);
}

// The movement's card name, looked up from the card table by the movement's card number.
db::FieldDef cardNameLookup(db::Table& stok)
{
    db::FieldDef name;
    name.name = "STOKADI";
    name.kind = db::FieldKind::Lookup;
    name.type = db::FieldType::Alpha;
    name.size = 20;
    // The definition keeps a pointer, so the card table has to outlive each view that uses the
    // field. The movement's STOKNO is matched with AUTO_STOKNO there, and ADI of the card found is
    // what the field reads.
    name.lookupDataSet = &stok;
    name.lookupKeyFields = "AUTO_STOKNO";
    name.lookupResultField = "ADI";
    name.keyFields = "STOKNO";
    return name;
}

TEST(DerivedFields, CalculatedAndLookupFieldsFollowTheRecord)
{
    testsupport::TempDatabase temp({cardTable(), movementTable()});
    db::Table stok(temp.database(), "stok.DB", "stok_2");
    stok.open();
    // The automatic key numbers the cards in the order they are added, Elma 1 and Armut 2. The
    // movements refer to them by these numbers.
    addRow(stok, {{"KODU", "A"}, {"ADI", "Elma"}});
    addRow(stok, {{"KODU", "B"}, {"ADI", "Armut"}});

    db::Table hrkt(temp.database(), "s_hrkt.DB", "s_hrkt");
    db::FieldDef total;
    total.name = "TOPLAM";
    total.kind = db::FieldKind::Calculated;
    total.type = db::FieldType::Number;
    const db::FieldDef name = cardNameLookup(stok);
    // The place in this list is the field's index: TOPLAM is 2 and STOKADI 3, as the valueAt calls
    // at the end use them.
    hrkt.setFieldDefs({db::FieldDef::data("STOKNO"), db::FieldDef::data("MIKTAR"), total, name});
    int calculations = 0;
    hrkt.onCalcFields = [&](db::Table& t) {
        ++calculations;
        // Inside this handler a calculated field may be assigned even while the view is browsing,
        // where assigning a data field throws.
        t.fieldByName("TOPLAM").setAsFloat(t.fieldByName("MIKTAR").asFloat() * 2);
    };
    hrkt.open();
    addRow(hrkt, {{"STOKNO", 1}, {"MIKTAR", 5}});
    EXPECT_EQ(hrkt.fieldByName("TOPLAM").asFloat(), 10.0);
    EXPECT_EQ(hrkt.fieldByName("STOKADI").asString(), "Elma");
    hrkt.edit();
    hrkt.fieldByName("STOKNO").setAsFloat(2);
    hrkt.fieldByName("MIKTAR").setAsFloat(7);
    EXPECT_EQ(hrkt.fieldByName("STOKADI").asString(), "Armut") << "recalculated on assignment";
    EXPECT_EQ(hrkt.fieldByName("TOPLAM").asFloat(), 14.0);
    // The view is in edit state, so the refusal is due to the field: a lookup changes through its
    // key, not by assignment.
    EXPECT_THROW(hrkt.fieldByName("STOKADI").setAsString("x"), db::Error);
    hrkt.post();
    EXPECT_EQ(hrkt.valueAt(1, 2).toDouble(), 14.0);
    EXPECT_EQ(hrkt.valueAt(1, 3).toString(), "Armut");
    // How often the handler runs is left open. The test asks just that the figures came through
    // it.
    EXPECT_GT(calculations, 0);
}

// A walk over rows whose lookup keys come in runs (a card's movements, movements of no card) looks
// each run up once; a write to the looked-up table is seen by the rows read after it.
TEST(DerivedFields, ALookupRunsOncePerRunOfEqualKeysAndSeesWrites)
{
    testsupport::TempDatabase temp({cardTable(), movementTable()});
    db::Table stok(temp.database(), "stok.DB", "stok_2");
    stok.open();
    addRow(stok, {{"KODU", "A"}, {"ADI", "Elma"}});
    addRow(stok, {{"KODU", "B"}, {"ADI", "Armut"}});
    db::Table hrkt(temp.database(), "s_hrkt.DB", "s_hrkt");
    const db::FieldDef name = cardNameLookup(stok);
    hrkt.setFieldDefs({db::FieldDef::data("STOKNO"), db::FieldDef::data("MIKTAR"), name});
    hrkt.open();
    // Four runs of equal keys: 1 three times, 2 twice, blank twice and 1 once more. The last row
    // counts as a run of its own although card 1 was looked up before, which gives the four
    // look-ups expected below.
    for (const QVariant card : {QVariant(1), QVariant(1), QVariant(1), QVariant(2), QVariant(2), QVariant(), QVariant(),
                                QVariant(1)})
        addRow(hrkt, {{"STOKNO", card}, {"MIKTAR", 1}});
    auto names = [&] {
        QStringList out;
        for (hrkt.first(); !hrkt.eof(); hrkt.next())
            out << hrkt.fieldByName("STOKADI").asString();
        return out;
    };
    // The log starts after the rows are in, so that the statements of adding them are not counted.
    // The refresh then makes the view read its rows anew.
    kvtest::StatementLog statements(temp.database().handle());
    hrkt.refresh();
    EXPECT_EQ(names(), (QStringList{"Elma", "Elma", "Elma", "Armut", "Armut", "", "", "Elma"}));
    // The quotes belong to the text searched for, so neither "s_hrkt" nor a longer name that
    // starts with stok is counted.
    const auto lookups = std::count_if(statements.statements.cbegin(), statements.statements.cend(),
                                       [](const QString& s) { return s.contains(QLatin1String("\"stok\"")); });
    EXPECT_EQ(lookups, 4) << "one per run of equal keys: " << statements.statements.join(u'\n').toStdString();

    ASSERT_TRUE(stok.locate("KODU", {"A"}));
    stok.edit();
    stok.fieldByName("ADI").setAsString("Kiraz");
    stok.post();
    // The walk must not reuse a name it looked up before the write. Both runs of card 1 have to
    // show the new one, the three rows at the start and the row at the end.
    hrkt.refresh();
    EXPECT_EQ(names(), (QStringList{"Kiraz", "Kiraz", "Kiraz", "Armut", "Armut", "", "", "Kiraz"}));
}

// A walk that reads some fields (setReadFields) of a view with calculated and lookup fields reads
// narrow rows once it is told what onCalcFields reads, with the lookup's key, and computes the
// derived fields on them; a field it did not read is read with the whole row when asked. Every
// value is the one a walk of whole rows gives, also after a recalculation and a row written beside.
TEST(DerivedFields, AWalkReadingChosenFieldsComputesTheDerivedFieldsOnItsRows)
{
    testsupport::TempDatabase temp({cardTable(), movementTable()});
    db::Table stok(temp.database(), "stok.DB", "stok_2");
    stok.open();
    addRow(stok, {{"KODU", "A"}, {"ADI", "Elma"}});
    addRow(stok, {{"KODU", "B"}, {"ADI", "Armut"}});
    constexpr int kRows = 700; // beyond the rows a view holds around its cursor
    {
        db::Table fill(temp.database(), "s_hrkt.DB", "fill");
        fill.open();
        // One transaction around the 700 rows spares a commit for each of them.
        db::Transaction transaction(temp.database());
        // Every third row has no card, the others take card 1 and 2 in turn, so the lookup key
        // changes at each step. MIKTAR, DEPONO and ACIKLAMA all carry the row's count from 0,
        // which lets the walk below check each value against its row.
        for (int i = 0; i < kRows; ++i)
            addRow(fill, {{"STOKNO", i % 3 == 0 ? QVariant() : QVariant(i % 3)},
                          {"MIKTAR", i},
                          {"DEPONO", QStringLiteral("D%1").arg(i)},
                          {"ACIKLAMA", QStringLiteral("A%1").arg(i)}});
        transaction.commit();
    }
    db::FieldDef total;
    total.name = "TOPLAM";
    total.kind = db::FieldKind::Calculated;
    total.type = db::FieldType::Number;
    struct Case {
        const char* what;
        // No value and an empty list differ. Without a value the view knows nothing of the handler
        // and has to read whole rows, while an empty list says that the handler reads no field. In
        // the second case that is untrue, and the handler's read of MIKTAR has to fetch what the
        // narrow row lacks.
        std::optional<QStringList> calcReads;
        bool narrow; // the blocks after the first row leave ACIKLAMA out
    };
    for (const Case& c : {Case{"what the handler reads told", QStringList{"MIKTAR"}, true},
                          Case{"told too little: the handler's reads read the row", QStringList{}, true},
                          Case{"nothing told: whole rows", std::nullopt, false}}) {
        SCOPED_TRACE(c.what);
        db::Table hrkt(temp.database(), "s_hrkt.DB", "s_hrkt");
        hrkt.setFieldDefs({db::FieldDef::data("AUTO_HRKNO"), db::FieldDef::data("STOKNO"),
                           db::FieldDef::data("MIKTAR"), db::FieldDef::data("DEPONO"), db::FieldDef::data("ACIKLAMA"),
                           total, cardNameLookup(stok)});
        // The handler holds this by reference, so a new factor changes its result without the view
        // learning of it. That is why recalculate() is called after the change below.
        double factor = 2;
        hrkt.onCalcFields = [&factor](db::Table& t) {
            t.fieldByName("TOPLAM").setAsFloat(t.fieldByName("MIKTAR").asFloat() * factor);
        };
        hrkt.setCalcReadFields(c.calcReads);
        hrkt.setReadFields({"DEPONO", "TOPLAM", "STOKADI"});
        hrkt.open();
        kvtest::StatementLog statements(temp.database().handle());
        int row = 0;
        for (hrkt.first(); !hrkt.eof(); hrkt.next(), ++row) {
            // Ends the test if the walk goes past the last row, where a faulty end test could
            // otherwise loop for ever.
            ASSERT_LT(row, kRows);
            EXPECT_EQ(hrkt.fieldByName("TOPLAM").asFloat(), 2.0 * row) << row;
            EXPECT_EQ(hrkt.fieldByName("STOKADI").asString(), row % 3 == 0 ? "" : row % 3 == 1 ? "Elma" : "Armut")
                << row;
            EXPECT_EQ(hrkt.fieldByName("DEPONO").asString(), QStringLiteral("D%1").arg(row));
            // Rows 5, 102, 199 and so on ask for the column the narrow rows leave out. Fetching it
            // must not disturb the walk, nor add to the wide blocks counted afterwards.
            if (row % 97 == 5) { // a field not read
                EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), QStringLiteral("A%1").arg(row)) << row;
            }
        }
        EXPECT_EQ(row, kRows);
        // The view's blocks (the lookups read the card table).
        auto blocksWith = [&statements](const char* column) {
            // A block is known by its LIMIT and by the DEPONO column, which the card table does
            // not have, so the look-ups stay out of the count.
            return std::count_if(statements.statements.cbegin(), statements.statements.cend(), [column](const QString& s) {
                return s.contains(QLatin1String("LIMIT")) && s.contains(QLatin1String("\"DEPONO\""))
                    && s.contains(QLatin1String(column));
            });
        };
        // An empty text is contained in every statement, so this counts all blocks.
        const auto blocks = blocksWith("");
        const auto wideBlocks = blocksWith("\"ACIKLAMA\"");
        // More than two blocks show that the rows came in pieces. With a single one, the count of
        // wide blocks would prove nothing.
        EXPECT_GT(blocks, 2);
        EXPECT_EQ(wideBlocks, c.narrow ? 1 : blocks) << "only the first row is read whole";

        // The rows held take a new figure, and a row written beside the view its new values.
        hrkt.prior();
        factor = 3;
        hrkt.recalculate();
        // At the end the cursor stays on the last row, 699 counted from 0, so one prior() leads to
        // row 698. Its MIKTAR is 698, and the figure is 2094.
        EXPECT_EQ(hrkt.fieldByName("TOPLAM").asFloat(), 3.0 * (kRows - 2));
        hrkt.prior();
        // The cursor is now on row 697, and rowids count from 1, so the number is 698. AUTO_HRKNO
        // is not among the fields read, so it is reckoned here.
        const qint64 id = kRows - 2; // the row's number, not read from the narrow row
        db::runStatement(temp.database(), QStringLiteral("UPDATE s_hrkt SET MIKTAR = 1, ACIKLAMA = 'yeni' WHERE rowid = ?"),
                         {id});
        // The SQL above went past the view, so the view is told which row was written and what it
        // now holds. The derived fields follow from these values: MIKTAR 1 times the factor 3
        // gives 3.
        hrkt.rowWritten(id, {{&hrkt.fieldByName("MIKTAR"), 1}, {&hrkt.fieldByName("ACIKLAMA"), QStringLiteral("yeni")}});
        EXPECT_EQ(hrkt.fieldByName("TOPLAM").asFloat(), 3.0);
        EXPECT_EQ(hrkt.fieldByName("ACIKLAMA").asString(), "yeni");
        // Puts the row back to 697 and A697, since the next case walks the same table and expects
        // them.
        db::runStatement(temp.database(), QStringLiteral("UPDATE s_hrkt SET MIKTAR = ?, ACIKLAMA = ? WHERE rowid = ?"),
                         {kRows - 3, QStringLiteral("A%1").arg(kRows - 3), id});
    }
}


// Times and dates as stored: the usual forms, forms written by other programs (read by the general
// rules) and texts that are no time or date (blank).
TEST(StoredMoments, EachStoredFormReadsAsItsTimeOrDate)
{
    testsupport::TempDatabase temp({movementTable()});
    struct Case {
        const char* time;
        QTime expectedTime;
        const char* date;
        QDate expectedDate;
    };
    // 2024-02-29 is a leap day and read, while 2023 has no such day and 24:00:00 is past the end
    // of a day. 14:3a:05 and 2024-0a-05 have the usual length and separators but a letter among
    // the digits, so the shape alone does not make a time or a date.
    const Case cases[] = {
        {"14:30:05", QTime(14, 30, 5), "2024-03-05", QDate(2024, 3, 5)},
        {"00:00:00", QTime(0, 0), "1899-12-31", QDate(1899, 12, 31)},
        {"23:59:59", QTime(23, 59, 59), "2024-02-29", QDate(2024, 2, 29)},
        {"9:05", QTime(9, 5), "05.03.2024", QDate(2024, 3, 5)},
        {"24:00:00", QTime(), "2023-02-29", QDate()},
        {"14:3a:05", QTime(), "2024-0a-05", QDate()},
        {"", QTime(), "", QDate()},
    };
    // Plain SQL puts the texts into the table as they are, without the checks that assigning to a
    // field makes.
    for (const Case& c : cases)
        db::runStatement(temp.database(), QStringLiteral("INSERT INTO s_hrkt (ISL_SAAT, ISL_TRH) VALUES (?, ?)"),
                         {QString::fromUtf8(c.time), QString::fromUtf8(c.date)});
    db::Table hrkt(temp.database(), "s_hrkt.DB", "s_hrkt");
    hrkt.open();
    // One row for each case, read in the order of insertion, so the loop below can step through
    // cases and rows together.
    ASSERT_EQ(hrkt.recordCount(), int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " " + c.date);
        EXPECT_EQ(hrkt.fieldByName("ISL_SAAT").asTime(), c.expectedTime);
        // A stored text that is no time makes the field blank, although the column itself holds
        // that text.
        EXPECT_EQ(hrkt.fieldByName("ISL_SAAT").isNull(), !c.expectedTime.isValid());
        EXPECT_EQ(hrkt.fieldByName("ISL_TRH").asDate(), c.expectedDate);
        hrkt.next();
    }
}

} // namespace

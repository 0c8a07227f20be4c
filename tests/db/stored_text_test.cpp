// Texts and dates as a view reads them from their stored form: UTF-8 written over a kept text
// gives what QString::fromUtf8 gives, whatever the bytes; dates go to and from their Julian days
// as QDate counts them.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <string>
#include <vector>

#include "db/civil_date.h"
#include "db/utf8_text.h"

namespace {

// Written over a kept text of another length (a longer one, so that its buffer is kept) and over
// one of the same length, the bytes read as QString::fromUtf8 reads them.
void expectAsFromUtf8(const std::string& bytes)
{
    const QString expected = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    for (const QString& before : {QString(300, QLatin1Char('x')), QString(expected.size() + 1, QLatin1Char('y')),
                                  QStringLiteral("ab").repeated(1)}) {
        QString text = before;
        text.detach();
        db::detail::overwriteUtf8(text, bytes.data(), int(bytes.size()));
        ASSERT_EQ(text, expected) << "bytes " << QByteArray::fromStdString(bytes).toHex(' ').constData();
    }
}

TEST(StoredText, EveryCharacterOfOneTwoAndThreeBytesReadsAsFromUtf8)
{
    // Each character alone, after ASCII and after a Turkish letter, and before ASCII.
    for (char32_t c = 0; c < 0x10000; ++c) {
        const QString one = QString::fromUcs4(&c, 1);
        const std::string utf8 = one.toStdString();
        if (c >= 0xD800 && c <= 0xDFFF)
            continue; // not a character: its own bytes are tried below
        expectAsFromUtf8(utf8);
        expectAsFromUtf8("ab" + utf8 + "c");
        expectAsFromUtf8("\xC3\x9C" + utf8);
    }
}

TEST(StoredText, BadBytesAndByteOrderMarksReadAsFromUtf8)
{
    const std::vector<std::string> cases = {
        "\xEF\xBB\xBF" "abc",               // a byte-order mark at the start is dropped
        "ab\xEF\xBB\xBF" "c",               // inside it is kept
        "\xC3\x9C\xEF\xBB\xBF",             // after a Turkish letter too
        "\xEF\xBB\xBF\xEF\xBB\xBF" "x",     // two at the start
        "\xC0\x80", "\xC1\xBF", "a\xE0\x80\x80", "\xE0\x9F\xBF", // overlong forms
        "\xED\xA0\x80", "x\xED\xBF\xBF" "y",                      // surrogates
        "\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" "b\xC5\x9F",       // four bytes
        "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\xFE\xFF", // beyond the last character, never lead bytes
        "\xC3", "ab\xC3", "\xE2\x82", "x\xE2\x82" "y", "\x80", "a\xBF" "b", // cut short, a lone continuation
        "\xC3\x28", "\xE2\x28\xA1", "\xE2\x82\x28",                           // a lead byte without its continuation
        "\xC4\xB0stanbul \xC5\x9Fube \xC3\xA7\xC4\xB1k\xC4\xB1\xC5\x9F",      // Turkish letters only
        std::string(200, 'a') + "\xC3\x9C" + "\xFF",                           // longer than the room beside it
        std::string(150, '\xC3') + "\x9C",
    };
    for (const std::string& bytes : cases)
        expectAsFromUtf8(bytes);
    std::string turkish;
    for (int i = 0; i < 100; ++i)
        turkish += "\xC3\x87\xC4\xB1k\xC4\xB1\xC5\x9F ";
    expectAsFromUtf8(turkish); // more than the room beside it, all decoded here
}

TEST(CivilDate, EveryDayOfTheYears1To9999MatchesQDate)
{
    const QDate first(1, 1, 1);
    const QDate last(9999, 12, 31);
    int year = 0;
    int month = 0;
    int day = 0;
    for (qint64 julian = first.toJulianDay(); julian <= last.toJulianDay(); ++julian) {
        const QDate date = QDate::fromJulianDay(julian);
        ASSERT_TRUE(db::detail::civilParts(date, year, month, day)) << julian;
        ASSERT_EQ(QDate(year, month, day), date) << julian;
        ASSERT_EQ(db::detail::civilDate(date.year(), date.month(), date.day()), date) << julian;
    }
}

TEST(CivilDate, InvalidPartsAndDatesBeforeTheYear1AreRefused)
{
    struct Parts {
        int year, month, day;
    };
    for (const Parts& p : {Parts{2023, 2, 29}, Parts{1900, 2, 29}, Parts{2024, 4, 31}, Parts{2024, 13, 1},
                           Parts{2024, 0, 10}, Parts{2024, 5, 0}, Parts{0, 1, 1}, Parts{-5, 3, 1}, Parts{2024, 1, 32}}) {
        EXPECT_FALSE(db::detail::civilDate(p.year, p.month, p.day).isValid()) << p.year << "-" << p.month << "-" << p.day;
        if (p.year >= 1) {
            EXPECT_FALSE(QDate(p.year, p.month, p.day).isValid()); // as QDate has it
        }
    }
    EXPECT_EQ(db::detail::civilDate(2000, 2, 29), QDate(2000, 2, 29));
    int year = 0;
    int month = 0;
    int day = 0;
    EXPECT_FALSE(db::detail::civilParts(QDate(), year, month, day));
    EXPECT_FALSE(db::detail::civilParts(QDate(-1, 12, 31), year, month, day));
}

} // namespace

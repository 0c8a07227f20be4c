/*
 * Checks two conversions of number format strings: a decimal separator and a digit count become
 * the program's own format, and that format becomes an xlsx code with grouped thousands. Text that
 * is not such a decimal format must come through unchanged.
 */
#include <gtest/gtest.h>

#include "platform/number_format.h"

using platform::programNumberFormat;
using platform::xlsxNumberFormat;

TEST(NumberFormat, ProgramFormatFromTheExportOptions)
{
    EXPECT_EQ(programNumberFormat(QStringLiteral(","), 2), QStringLiteral("0,00"));
    EXPECT_EQ(programNumberFormat(QStringLiteral("."), 3), QStringLiteral("0.000"));
    EXPECT_EQ(programNumberFormat(QString(), 2), QStringLiteral("0,00")) << "empty separator";
    EXPECT_EQ(programNumberFormat(QStringLiteral(","), 0), QStringLiteral("0"));
    // No digit count gives the text format @, while a count of 0 is still a number.
    EXPECT_EQ(programNumberFormat(QStringLiteral(","), std::nullopt), QStringLiteral("@"));
}

TEST(NumberFormat, ProgramFormatToXlsxCode)
{
    const std::pair<const char*, const char*> cases[] = {
        {"@", "@"},
        {"0", "0"},
        {"0,00", "#,##0.00"},
        {"0.00", "#,##0.00"},
        {"0,0000", "#,##0.0000"},
        {"0,", "#,##0"},
        {"dd.mm.yyyy", "dd.mm.yyyy"}, // already a code
        {"0,0a", "0,0a"},
    };
    for (const auto& [program, code] : cases)
        EXPECT_EQ(xlsxNumberFormat(QString::fromUtf8(program)), QString::fromUtf8(code)) << program;
    // Zero decimals keep the grouping here, whereas the program format "0" passes through
    // ungrouped.
    EXPECT_EQ(platform::xlsxAmountFormat(0), QStringLiteral("#,##0"));
    EXPECT_EQ(platform::xlsxAmountFormat(2), QStringLiteral("#,##0.00"));
}

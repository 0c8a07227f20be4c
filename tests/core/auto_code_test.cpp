/*
 * Pins the codes joined from a prefix, a number padded with zeros and a suffix, and the settings
 * field names found through a code block.
 */
#include <gtest/gtest.h>

#include "core/settings/auto_code.h"

namespace {

TEST(AutoCode, OfferedCodeTable)
{
    // The decimal comma counts towards the width: 12.5 is four characters long, so width 6 puts
    // two zeros before it and gives 0012,5.
    const struct {
        const char* prefix;
        std::optional<double> number;
        std::optional<double> width;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"S", 12, 5, "-A", "S00012-A"},
        {"S", 123456, 5, "", "S123456"},          // never cut to the width
        {"S", 12, std::nullopt, "", "S12"},       // empty width
        {"S", std::nullopt, 5, "-A", "S00000-A"}, // empty number still padded
        {"C", 1, 5, "", "C00001"},
        {"", 7, 3, "", "007"},
        {"F", 5, 1, "", "F5"},
        {"", 12.5, 6, "", "0012,5"},
        {"TTTTTTTTTT", 1234567890, 10, "XX", "TTTTTTTTTT1234567890"}, // cut to 20
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::offeredCode(QString::fromUtf8(c.prefix), c.number, c.width, QString::fromUtf8(c.suffix)),
                  QString::fromUtf8(c.expected))
            << c.prefix << " " << c.expected;
    }
}

TEST(AutoCode, BlocksNameTheirSettingsFields)
{
    EXPECT_STREQ(core::codeBlockFields(core::CodeBlock::T).offeredCode, "ALPHA9");
    EXPECT_STREQ(core::codeBlockFields(core::CodeBlock::TH).nextNumber, "NUMBER4");
    EXPECT_STREQ(core::codeBlockFields(core::CodeBlock::SH).onOff, "SH_KODUNUOTOMATIKVER");
    // Comparing addresses demands the table's own entry from the lookup, so a block listed twice
    // would fail on one of its entries.
    for (const auto& b : core::codeBlocks())
        EXPECT_EQ(&core::codeBlockFields(b.block), &b);
}

} // namespace

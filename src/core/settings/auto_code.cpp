/*
 * Names the settings fields behind each automatic code block and builds the code text from a
 * prefix, a number and a suffix. The functions only compute and look up; they neither read nor
 * write the settings row.
 */
#include "core/settings/auto_code.h"

#include <cmath>

#include "core/settings/company_settings.h"

namespace core {

// The order must follow the CodeBlock enum, because codeBlockFields uses the enum value as the
// index: CodeBlock::T is 6 and must be the seventh entry.
const std::array<CodeBlockFields, 8>& codeBlocks()
{
    static const std::array<CodeBlockFields, 8> blocks = {{
        {CodeBlock::C, "C_KODUNUOTOMATIKVER", "C_BASAEKLE", "C_SONAEKLE", "C_VERILMEYEHAZIRNO", "C_BASAMAGATAMAMLA",
         "C_VERILECEKKOD", 20},
        {CodeBlock::CH, "CH_KODUNUOTOMATIKVER", "CH_BASAEKLE", "CH_SONAEKLE", "CH_VERILMEYEHAZIRNO",
         "CH_BASAMAGATAMAMLA", "CH_VERILECEKKOD", 20},
        {CodeBlock::S, "S_KODUNUOTOMATIKVER", "S_BASAEKLE", "S_SONAEKLE", "S_VERILMEYEHAZIRNO", "S_BASAMAGATAMAMLA",
         "S_VERILECEKKOD", 20},
        {CodeBlock::SH, "SH_KODUNUOTOMATIKVER", "SH_BASAEKLE", "SH_SONAEKLE", "SH_VERILMEYEHAZIRNO",
         "SH_BASAMAGATAMAMLA", "SH_VERILECEKKOD", 20},
        {CodeBlock::F, "F_KODUNUOTOMATIKVER", "F_BASAEKLE", "F_SONAEKLE", "F_VERILMEYEHAZIRNO", "F_BASAMAGATAMAMLA",
         "F_VERILECEKKOD", 20},
        {CodeBlock::FH, "FH_KODUNUOTOMATIKVER", "FH_BASAEKLE", "FH_SONAEKLE", "FH_VERILMEYEHAZIRNO",
         "FH_BASAMAGATAMAMLA", "FH_VERILECEKKOD", 20},
        {CodeBlock::T, company_fields::kPlanCodeOn, company_fields::kPlanCodePrefix, company_fields::kPlanCodeSuffix,
         company_fields::kPlanCodeNext, company_fields::kPlanCodeWidth, company_fields::kPlanCodeOffered, 20},
        {CodeBlock::TH, company_fields::kRowCodeOn, company_fields::kRowCodePrefix, company_fields::kRowCodeSuffix,
         company_fields::kRowCodeNext, company_fields::kRowCodeWidth, company_fields::kRowCodeOffered, 20},
    }};
    return blocks;
}

const CodeBlockFields& codeBlockFields(CodeBlock block)
{
    return codeBlocks()[static_cast<size_t>(block)];
}

// Gives "12" for 12.0 and "12,5" for 12.5. The finite and size tests keep infinities and huge
// values away from the integer cast, where they would overflow.
QString codeNumberText(double number)
{
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    QString text = QString::number(number, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// With prefix "A", number 7, width 4 and suffix "/X" the result is "A0007/X"; with no number the
// digits are "0000".
QString offeredCode(const QString& prefix, std::optional<double> nextNumber, std::optional<double> width,
                    const QString& suffix, int codeLimit)
{
    QString number = nextNumber ? codeNumberText(*nextNumber) : QString();
    if (width && *width > number.size()) {
        // The cap stops an absurd width from building a huge string. A fractional width is rounded
        // down, so 3.5 pads to three digits.
        const auto target = static_cast<qsizetype>(std::min(*width, 1000.0));
        number = QString(target - number.size(), QLatin1Char('0')) + number;
    }
    // The cut comes off the end, so an overlong code loses its suffix first and then digits of the
    // number.
    return (prefix + number + suffix).left(codeLimit);
}

} // namespace core

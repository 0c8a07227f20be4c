#pragma once

// Automatic codes of the company settings: eight blocks (C, CH, S, SH, F, FH, T, TH), each with an
// on/off flag, a prefix, a suffix, a next number and a width, and the code it offers to a new record.

#include <QString>
#include <array>
#include <optional>

namespace core {

enum class CodeBlock { C, CH, S, SH, F, FH, T, TH };

// The fields of one block in the company settings row (`i_ayar`).
struct CodeBlockFields {
    CodeBlock block;
    const char* onOff;
    const char* prefix;
    const char* suffix;
    const char* nextNumber;
    const char* width;
    const char* offeredCode;
    int codeLimit; // the offered code is cut to this many characters
};

const std::array<CodeBlockFields, 8>& codeBlocks();
const CodeBlockFields& codeBlockFields(CodeBlock block);

// The offered code: prefix + next number as text, left-padded with "0" to the width (never cut) +
// suffix, cut to the block's limit. An empty number gives an empty number text (padded all the same).
QString offeredCode(const QString& prefix, std::optional<double> nextNumber, std::optional<double> width,
                    const QString& suffix, int codeLimit = 20);

// The number as the settings row shows it in a code: a whole number without decimals, otherwise with
// a decimal comma.
QString codeNumberText(double number);

} // namespace core

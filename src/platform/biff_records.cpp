/*
 * Walks a workbook stream record by record, decodes the values inside a record and examines
 * formula tokens. RecordReader gathers a record and its CONTINUE records as a list of spans, and a
 * Cursor built on that Record reads across the spans as one run of bytes. The record data is not
 * copied, so the stream's bytes and the Record must outlive the Cursor. Numbers are put together
 * low byte first. Damaged records raise FormatError, while the two formula functions answer
 * Unknown or nullopt for tokens they cannot follow.
 */
#include "platform/biff_records.h"

#include <cstring>
#include <optional>

namespace platform::detail::biff {

namespace {

// A record's length field does not count these bytes, so each step to the next record adds both.
constexpr std::size_t kHeaderBytes = 4;

} // namespace

void RecordReader::seek(std::size_t offset)
{
    // An offset equal to the size is allowed: next() then reports the end.
    if (offset > stream_.size())
        throw FormatError("sheet offset outside the stream");
    position_ = offset;
}

bool RecordReader::header(std::size_t at, std::uint16_t& type, std::uint16_t& length) const
{
    // Fewer than four bytes left counts as the end, not as an error, and leaves type and length
    // untouched.
    if (at + kHeaderBytes > stream_.size())
        return false;
    type = static_cast<std::uint16_t>(stream_[at] | (stream_[at + 1] << 8));
    length = static_cast<std::uint16_t>(stream_[at + 2] | (stream_[at + 3] << 8));
    return true;
}

bool RecordReader::next(Record& record)
{
    std::uint16_t type = 0;
    std::uint16_t length = 0;
    if (!header(position_, type, length))
        return false;
    if (position_ + kHeaderBytes + length > stream_.size())
        throw FormatError("record runs past the end of the stream");
    // The type must be stored before the loop below, whose header() calls overwrite the local
    // variable.
    record.type = type;
    record.offset = position_;
    // Clearing makes a Record reusable, but a Cursor still reading it refers to this same vector
    // and must not be used afterwards.
    record.parts.clear();
    // Pushed even when the length is 0, so a record that was read has at least one part, which
    // Cursor relies on when it indexes the first.
    record.parts.push_back(stream_.subspan(position_ + kHeaderBytes, length));
    position_ += kHeaderBytes + length;
    // Stops at the first header of another type without consuming it, so the next call starts
    // there.
    while (header(position_, type, length) && type == record::Continue) {
        if (position_ + kHeaderBytes + length > stream_.size())
            throw FormatError("record runs past the end of the stream");
        record.parts.push_back(stream_.subspan(position_ + kHeaderBytes, length));
        position_ += kHeaderBytes + length;
    }
    return true;
}

// On failure the position stays at the end of the last part.
bool Cursor::nextPart()
{
    if (part_ + 1 >= parts_.size())
        return false;
    ++part_;
    at_ = 0;
    return true;
}

bool Cursor::atEnd() const
{
    // Looks ahead without moving. Empty parts do not count as data, so a record followed only by
    // empty CONTINUE records is at its end.
    for (std::size_t p = part_; p < parts_.size(); ++p)
        if ((p == part_ ? at_ : 0) < parts_[p].size())
            return false;
    return true;
}

std::uint8_t Cursor::u8()
{
    // A loop rather than a single test, because a CONTINUE part may be empty.
    while (at_ >= parts_[part_].size())
        if (!nextPart())
            throw FormatError("record ends early");
    return parts_[part_][at_++];
}

std::uint16_t Cursor::u16()
{
    // The low byte is read in its own statement because the order in which the operands of | are
    // evaluated is not fixed. Going through u8() also lets a value straddle two parts.
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
}

std::uint32_t Cursor::u32()
{
    const std::uint32_t low = u16();
    return low | (static_cast<std::uint32_t>(u16()) << 16);
}

double Cursor::f64()
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(u8()) << (8 * i);
    double value = 0;
    // Copies the bit pattern into the double; a cast would convert the integer's value instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Cursor::skip(std::size_t bytes)
{
    while (bytes > 0) {
        while (at_ >= parts_[part_].size())
            if (!nextPart())
                throw FormatError("record ends early");
        // Takes what the current part still holds, then goes on in the next: skipping 10 bytes
        // with 4 left takes 4 here and 6 there.
        const std::size_t step = std::min(bytes, parts_[part_].size() - at_);
        at_ += step;
        bytes -= step;
    }
}

QString Cursor::string16()
{
    const std::size_t count = u16();
    std::uint8_t flags = u8();
    std::uint16_t runs = 0;
    std::uint32_t phonetic = 0;
    // The optional counts stand before the characters, in this order, while the data they measure
    // follows the characters. Both must be read now to find where the text starts.
    if (flags & 0x08)
        runs = u16();
    if (flags & 0x04)
        phonetic = u32();
    QString text;
    text.reserve(static_cast<qsizetype>(count));
    // A break into the next CONTINUE inside the characters brings a new flags byte that says how
    // wide the rest of them are.
    for (std::size_t i = 0; i < count; ++i) {
        // Tested before each character, so a string that ends exactly at a part's end takes no
        // flags byte from the next part. Only the width bit of the new flags is used; the run and
        // phonetic sizes stay as first read.
        if (at_ >= parts_[part_].size()) {
            do {
                if (!nextPart())
                    throw FormatError("string ends early");
            } while (parts_[part_].empty());
            flags = u8();
        }
        if (flags & 0x01)
            text += QChar(u16());
        else
            text += QChar(static_cast<char16_t>(u8()));
    }
    // Each formatting run takes 4 bytes. Skipping both blocks leaves the cursor at whatever
    // follows the string, such as the next string of a table.
    skip(std::size_t(runs) * 4);
    skip(phonetic);
    return text;
}

QString Cursor::string8()
{
    const std::size_t count = u8();
    // The low bit sets the width of all the characters; no run or phonetic sizes are read in this
    // form.
    const std::uint8_t flags = u8();
    QString text;
    text.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        text += (flags & 0x01) ? QChar(u16()) : QChar(static_cast<char16_t>(u8()));
    return text;
}

namespace {

// Worksheet functions that give text, by their number in the function table.
bool textFunction(std::uint16_t index)
{
    switch (index) {
    case 13:  // DOLLAR
    case 14:  // FIXED
    case 30:  // REPT
    case 31:  // MID
    case 48:  // TEXT
    case 111: // CHAR
    case 112: // LOWER
    case 113: // UPPER
    case 114: // PROPER
    case 115: // LEFT
    case 116: // RIGHT
    case 118: // TRIM
    case 119: // REPLACE
    case 120: // SUBSTITUTE
    case 130: // T
    case 162: // CLEAN
    case 336: // CONCATENATE
        return true;
    default: return false;
    }
}

// Functions of fixed arguments with their count (ptgFunc carries no count).
int fixedArguments(std::uint16_t index)
{
    // -1 makes formulaResult() give up: without the count it cannot tell how many operands to take
    // off the stack.
    switch (index) {
    case 111:
    case 112:
    case 113:
    case 114:
    case 118:
    case 130:
    case 162: return 1;
    case 30:
    case 48: return 2;
    case 31: return 3;
    case 119: return 4;
    default: return -1;
    }
}

} // namespace

// Runs the postfix tokens on a stack that holds only the kind of each operand. For A1&"x" the
// reference pushes Other, the constant pushes Text, and & replaces both with Text.
FormulaResult formulaResult(std::span<const std::uint8_t> tokens)
{
    enum Kind : std::uint8_t { Text, Other };
    std::vector<Kind> stack;
    std::size_t at = 0;
    // Needed where a token's own bytes are read. Cases that merely step over their data rely on
    // the check after the switch.
    const auto need = [&](std::size_t bytes) { return at + bytes <= tokens.size(); };
    const auto u16At = [&](std::size_t i) { return std::uint16_t(tokens[i] | (tokens[i + 1] << 8)); };
    const auto pop = [&](std::size_t n) -> std::optional<std::vector<Kind>> {
        if (stack.size() < n)
            return std::nullopt;
        // Keeps the operands in argument order, the first argument at index 0.
        std::vector<Kind> args(stack.end() - std::ptrdiff_t(n), stack.end());
        stack.resize(stack.size() - n);
        return args;
    };
    while (at < tokens.size()) {
        const std::uint8_t ptg = tokens[at++];
        // Tokens from 0x20 up come in three classes that differ in the bits above the low five.
        // Folding them gives one case for each: 0x24, 0x44 and 0x64 all become 0x24.
        const std::uint8_t base = ptg < 0x20 ? ptg : std::uint8_t((ptg & 0x1F) | 0x20);
        switch (base) {
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x07: // + - * / ^
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x0E: // comparisons
        case 0x0F:
        case 0x10:
        case 0x11: // reference operators
            if (!pop(2))
                return FormulaResult::Unknown;
            stack.push_back(Other);
            break;
        case 0x08: // &
            if (!pop(2))
                return FormulaResult::Unknown;
            stack.push_back(Text);
            break;
        case 0x12:
        case 0x13:
        case 0x14: // unary + - %
            if (!pop(1))
                return FormulaResult::Unknown;
            stack.push_back(Other);
            break;
        case 0x15: break;                         // parentheses
        case 0x16: stack.push_back(Other); break; // missing argument
        case 0x17: {                              // text constant
            if (!need(2))
                return FormulaResult::Unknown;
            const std::size_t count = tokens[at];
            const bool wide = tokens[at + 1] & 0x01;
            // Two bytes of count and flags, then the characters: a count of 3 advances by 5 when
            // narrow and by 8 when wide.
            at += 2 + count * (wide ? 2 : 1);
            stack.push_back(Text);
            break;
        }
        case 0x19: { // attributes (IF and CHOOSE jumps, SUM of one range, spaces)
            if (!need(3))
                return FormulaResult::Unknown;
            const std::uint8_t kind = tokens[at];
            if (kind & 0x04) { // CHOOSE: a jump table
                const std::size_t count = u16At(at + 1);
                // The table holds one more 16-bit entry than the count: 2 choices give 3 + 3 * 2 =
                // 9 bytes.
                at += 3 + (count + 1) * 2;
            } else {
                at += 3;
            }
            if (kind & 0x10) { // SUM of one argument
                if (!pop(1))
                    return FormulaResult::Unknown;
                stack.push_back(Other);
            }
            break;
        }
        case 0x1C:
        case 0x1D:
            at += 1;
            stack.push_back(Other);
            break; // error, Boolean
        case 0x1E:
            at += 2;
            stack.push_back(Other);
            break; // integer
        case 0x1F:
            at += 8;
            stack.push_back(Other);
            break;   // number
        case 0x21: { // function of fixed arguments
            if (!need(2))
                return FormulaResult::Unknown;
            const std::uint16_t index = u16At(at);
            at += 2;
            const int count = fixedArguments(index);
            if (count < 0 || !pop(std::size_t(count)))
                return FormulaResult::Unknown;
            stack.push_back(textFunction(index) ? Text : Other);
            break;
        }
        case 0x22: { // function of a variable number of arguments
            if (!need(3))
                return FormulaResult::Unknown;
            // The top bits of the count and of the index are masked off, so that they do not
            // distort either number.
            const std::size_t count = tokens[at] & 0x7F;
            const std::uint16_t index = u16At(at + 1) & 0x7FFF;
            at += 3;
            const auto args = pop(count);
            if (!args)
                return FormulaResult::Unknown;
            bool text = textFunction(index);
            // Argument 0 is the condition or the selector, so its kind has no say in the result.
            if (index == 1 || index == 100) // IF, CHOOSE: text when a branch is text
                for (std::size_t i = 1; i < args->size(); ++i)
                    text = text || (*args)[i] == Text;
            stack.push_back(text ? Text : Other);
            break;
        }
        case 0x26:
        case 0x27:
        case 0x28:
        case 0x29:
            // Pushes nothing, and the tokens that follow are walked as usual.
            at += base == 0x29 ? 2 : 6;
            break; // memory areas
        // Operands whose value this check does not know: references, names, arrays.
        case 0x20:
            at += 7;
            stack.push_back(Other);
            break;
        case 0x23:
        case 0x24:
        case 0x2A:
        case 0x2C:
            at += 4;
            stack.push_back(Other);
            break;
        case 0x25:
        case 0x2B:
        case 0x2D:
            at += 8;
            stack.push_back(Other);
            break;
        case 0x39:
        case 0x3A:
        case 0x3C:
            at += 6;
            stack.push_back(Other);
            break;
        case 0x3B:
        case 0x3D:
            at += 10;
            stack.push_back(Other);
            break;
        // The length of an unlisted token is not known, so the walk cannot find the next one.
        default: return FormulaResult::Unknown; // shared formulas and the rest
        }
        // Catches a last token whose data is cut off. The loop would otherwise end normally and
        // its pushed operand would pass for a result.
        if (at > tokens.size())
            return FormulaResult::Unknown;
    }
    // A complete formula leaves exactly one operand; an empty token list leaves none and is
    // Unknown as well.
    if (stack.size() != 1)
        return FormulaResult::Unknown;
    return stack.back() == Text ? FormulaResult::Text : FormulaResult::Other;
}

std::optional<CellReference> singleReference(std::span<const std::uint8_t> tokens, int row, int column)
{
    if (tokens.empty())
        return std::nullopt;
    const std::uint8_t ptg = tokens[0];
    const std::uint8_t base = ptg < 0x20 ? ptg : std::uint8_t((ptg & 0x1F) | 0x20);
    const auto u16At = [&](std::size_t i) { return std::uint16_t(tokens[i] | (tokens[i + 1] << 8)); };
    switch (base) {
    case 0x24: // a cell of this sheet
        // The exact size ensures that the reference is the whole formula: =A1+1 has more tokens
        // and gives nullopt.
        if (tokens.size() != 5)
            return std::nullopt;
        // The mask drops the two relative flags above the column number, so A1 and $A$1 give the
        // same cell.
        return CellReference{u16At(1), u16At(3) & 0x3FFF, std::nullopt};
    case 0x2C: { // a cell of this sheet relative to the cell of a shared formula
        if (tokens.size() != 5)
            return std::nullopt;
        const std::uint16_t rowField = u16At(1);
        const std::uint16_t columnField = u16At(3);
        // Offsets wrap round the sheet's 65,536 rows and 256 columns.
        const int r = (columnField & 0x8000) ? (row + rowField) % 0x10000 : rowField;
        // A relative column uses just the low byte as its offset: from column 2, 0xFF gives (2 +
        // 255) % 256 = 1, one to the left. In the same way a row offset of 0xFFFF means one row
        // up.
        const int c = (columnField & 0x4000) ? (column + (columnField & 0xFF)) % 0x100 : (columnField & 0x3FFF);
        return CellReference{r, c, std::nullopt};
    }
    case 0x3A: // a cell of a sheet named through EXTERNSHEET
        if (tokens.size() != 7)
            return std::nullopt;
        // The sheet entry comes first in the token, so row and column sit two bytes further on
        // than in 0x24.
        return CellReference{u16At(3), u16At(5) & 0x3FFF, u16At(1)};
    default: return std::nullopt;
    }
}

double rkValue(std::uint32_t rk)
{
    double value = 0;
    if (rk & 0x02) {
        // The shift is done on the signed type to keep negative integers negative. 49383 is 12345
        // * 4 + 3, so it gives 12345 and, divided below, 123.45.
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // The two flag bits are cleared and the rest becomes the upper half of the double, with
        // the lower half zero: 0x3FF00000 gives 1.0.
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100.0 : value;
}

QString errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    case 0x2B: return QStringLiteral("#GETTING_DATA");
    // Unlisted codes stay visible as a decimal number: 0x30 gives #ERR48.
    default: return QStringLiteral("#ERR%1").arg(code);
    }
}

} // namespace platform::detail::biff

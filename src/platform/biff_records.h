#pragma once

// The record layer of a BIFF8 workbook stream (the .xls format of Excel 97 to 2003): records of a
// 16-bit type and length, a long record carried on in CONTINUE records, and the format's strings
// (8-bit or 16-bit characters, rich-text runs and phonetic data to be skipped), which may break
// across a CONTINUE with a fresh byte of flags.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace platform::detail::biff {

// A record that ends early or points outside the stream.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace record {
constexpr std::uint16_t Formula = 0x0006;
constexpr std::uint16_t Eof = 0x000A;
constexpr std::uint16_t ExternSheet = 0x0017;
constexpr std::uint16_t DateMode = 0x0022;
constexpr std::uint16_t FilePass = 0x002F;
constexpr std::uint16_t Continue = 0x003C;
constexpr std::uint16_t BoundSheet = 0x0085;
constexpr std::uint16_t MulRk = 0x00BD;
constexpr std::uint16_t RString = 0x00D6;
constexpr std::uint16_t Xf = 0x00E0;
constexpr std::uint16_t Sst = 0x00FC;
constexpr std::uint16_t LabelSst = 0x00FD;
constexpr std::uint16_t Number = 0x0203;
constexpr std::uint16_t Label = 0x0204;
constexpr std::uint16_t BoolErr = 0x0205;
constexpr std::uint16_t String = 0x0207;
constexpr std::uint16_t SharedFormula = 0x04BC;
constexpr std::uint16_t SupBook = 0x01AE;
constexpr std::uint16_t Rk = 0x027E;
constexpr std::uint16_t Format = 0x041E;
constexpr std::uint16_t Bof = 0x0809;
} // namespace record

struct Record {
    std::uint16_t type = 0;
    std::size_t offset = 0;                           // where the record starts in the stream
    std::vector<std::span<const std::uint8_t>> parts; // its data, then each CONTINUE's data
};

class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> stream) : stream_(stream) { }

    void seek(std::size_t offset);
    // The next record with the CONTINUE records after it; false at the end of the stream.
    bool next(Record& record);

private:
    bool header(std::size_t at, std::uint16_t& type, std::uint16_t& length) const;

    std::span<const std::uint8_t> stream_;
    std::size_t position_ = 0;
};

// Reads one record's data from its start, across its CONTINUE parts.
class Cursor {
public:
    explicit Cursor(const Record& record) : parts_(record.parts) { }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    double f64();
    void skip(std::size_t bytes);
    bool atEnd() const;

    // A string with a 16-bit (XLUnicodeString, also the rich and extended form) or an 8-bit
    // character count.
    QString string16();
    QString string8();

private:
    bool nextPart();

    const std::vector<std::span<const std::uint8_t>>& parts_;
    std::size_t part_ = 0;
    std::size_t at_ = 0;
};

// An RK number: a 30-bit integer or the top of a double, possibly divided by 100.
double rkValue(std::uint32_t rk);

// What a formula's parsed tokens (its rgce) make at the top: text (a text constant, "&", a text
// function, IF or CHOOSE with a text branch), something else, or unknown (tokens this check does
// not follow: references, functions of fixed arguments it does not know, shared formulas).
enum class FormulaResult { Text, Other, Unknown };
FormulaResult formulaResult(std::span<const std::uint8_t> tokens);

// The one cell a formula's tokens consist of (=A1, =$B$2, =Sayfa2!A1), rows and columns from 0.
// Relative references of a shared formula are taken from the cell at (row, column); a reference to
// another sheet carries its EXTERNSHEET entry.
struct CellReference {
    int row = 0;
    int column = 0;
    std::optional<std::uint16_t> externSheet;
};
std::optional<CellReference> singleReference(std::span<const std::uint8_t> tokens, int row, int column);

// "#DIV/0!" and the other error values by their code.
QString errorText(std::uint8_t code);

} // namespace platform::detail::biff

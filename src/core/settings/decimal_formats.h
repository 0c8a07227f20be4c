#pragma once

// Number formats of float fields chosen by the field's Tag: 10 own-currency amounts, 20 foreign-currency
// amounts, 30 quantities, 40 second-unit quantities.

#include <QString>
#include <optional>

namespace core {

enum FloatTag { kTagOwnAmount = 10, kTagForeignAmount = 20, kTagQuantity = 30, kTagSecondQuantity = 40 };

struct FormatPair {
    QString editFormat;
    QString displayFormat;
    bool operator==(const FormatPair&) const = default;
};

// The pair for a decimals setting: 0 to 4 give that many decimals, any other value two.
FormatPair formatPairForDecimals(std::optional<double> setting);

struct DecimalSettings {
    std::optional<double> ownAmountDecimals;     // i_ayar.NUMBER12
    std::optional<double> foreignAmountDecimals; // i_ayar.NUMBER13
    bool decimalQuantities = false;              // i_ayar.LOGICAL6
    std::optional<double> quantityDecimals;      // quantity decimals as loaded
    std::optional<double> secondUnitDecimals;    // ProgramOptions::secondUnitDecimals
};

// The pair for a float field's Tag; nullopt for a Tag that sets no format. Quantities are whole
// numbers unless decimal quantities are allowed.
std::optional<FormatPair> formatPairForTag(int tag, const DecimalSettings& settings);

// The invoice totals that always display two decimals whatever their Tag gives.
inline constexpr const char* kTwoDecimalDisplay = ",0.00;-,0.00";

// Spreadsheet cell number format from the options: "@" with no decimals set, "0" for none, else "0",
// the separator and the zeros ("0," and the zeros with an empty separator).
QString excelNumberFormat(std::optional<int> decimals, const QString& separator);

// Quantity decimals as the loader takes them: an empty option gives 2.
int loadedQuantityDecimals(std::optional<double> integer9);

} // namespace core

/*
 * Turns decimals settings into edit and display formats for float fields, and into a cell format
 * for spreadsheets. The tag lookup only chooses which setting is passed to formatPairForDecimals.
 */
#include "core/settings/decimal_formats.h"

#include "core/settings/company_settings.h"

#include <cmath>

namespace core {

FormatPair formatPairForDecimals(std::optional<double> setting)
{
    const int d = amountDecimals(setting);
    // The general pattern would leave a bare point here, as in "0.;-0.", so zero decimals have
    // their own strings.
    if (d == 0)
        return {QStringLiteral("0;-0"), QStringLiteral(",0;-,0")};
    const QString zeros(d, QLatin1Char('0'));
    // One arg() call fills both marks: 2 decimals give "0.00;-0.00" and ",0.00;-,0.00".
    return {QStringLiteral("0.%1;-0.%1").arg(zeros), QStringLiteral(",0.%1;-,0.%1").arg(zeros)};
}

std::optional<FormatPair> formatPairForTag(int tag, const DecimalSettings& s)
{
    switch (tag) {
    case kTagOwnAmount: return formatPairForDecimals(s.ownAmountDecimals);
    case kTagForeignAmount: return formatPairForDecimals(s.foreignAmountDecimals);
    // Passes 0.0 and not nullopt when decimals are off, because an empty setting would give two
    // decimals.
    case kTagQuantity: return formatPairForDecimals(s.decimalQuantities ? s.quantityDecimals : 0.0);
    case kTagSecondQuantity: return formatPairForDecimals(s.decimalQuantities ? s.secondUnitDecimals : 0.0);
    default: return std::nullopt;
    }
}

QString excelNumberFormat(std::optional<int> decimals, const QString& separator)
{
    if (!decimals)
        return QStringLiteral("@");
    if (*decimals <= 0)
        return QStringLiteral("0");
    const QString sep = separator.isEmpty() ? QStringLiteral(",") : separator;
    // For example, 3 decimals with "." give "0.000".
    return QLatin1Char('0') + sep + QString(*decimals, QLatin1Char('0'));
}

int loadedQuantityDecimals(std::optional<double> integer9)
{
    return integer9 ? static_cast<int>(*integer9) : 2;
}

} // namespace core

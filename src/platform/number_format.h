#pragma once

// Number formats of spreadsheet cells.
//
// The program's options give the export format as a text of their own: "@" (text) when no decimals
// are set, "0" for none, otherwise "0", the chosen separator and one "0" per decimal place ("0,00",
// "0.000", or "0,"+zeros when the separator is empty). The xlsx file holds format codes in one fixed
// notation that the spreadsheet program shows in the user's own locale ("." marks the decimals, ","
// the thousands), so the separator the user picked cannot and need not be written into the code:
//
//   program format          xlsx code
//   "@"                     "@"           text
//   "0"                     "0"           whole numbers
//   "0,00" / "0.00" / "0,"  "#,##0.00"    amounts: thousands grouped, the given number of decimals
//   anything else           unchanged     (taken to be an xlsx code already, such as "dd.mm.yyyy")
//
// A Turkish spreadsheet program shows 1234.5 under "#,##0.00" as "1.234,50".

#include <QString>
#include <optional>

namespace platform {

inline const QString kTextFormat = QStringLiteral("@");

// The program's format text from the export options: nullopt places gives "@".
QString programNumberFormat(const QString& separator, std::optional<int> decimalPlaces);

// The xlsx code for a format text of the program (table above).
QString xlsxNumberFormat(const QString& programFormat);

// The xlsx code for amounts with the given decimals: 0 -> "#,##0", 2 -> "#,##0.00".
QString xlsxAmountFormat(int decimalPlaces);

// The xlsx code for a number display format of the program's fields: a "," anywhere in a section
// groups the thousands, as the program shows them (",0.00;-,0.00" -> "#,##0.00;-#,##0.00"); a
// section already in the xlsx notation ("#,##0.00") stays; an empty format gives an empty code
// (General).
QString xlsxCodeOfDisplayFormat(const QString& displayFormat);

} // namespace platform

#pragma once

// The company code KODU is the name of the company's folder under the data root. It is typed once,
// on the company card, with the Turkish letters replaced as they are typed, and checked before the
// company row is saved (every save): only ASCII letters, digits, "_" and "-", one to eight
// characters, not beginning with "-". A longer code is refused, never cut; a code another company
// has (letter case aside) is refused too, so no two companies ever share one folder.

#include <QString>
#include <optional>

namespace core {

inline constexpr int kCompanyCodeLength = 8;

// Ç Ğ Ö Ü İ Ş ç ğ ö ü ı ş become C G O U I S c g o u i s; other characters stay.
QString withPlainLatinLetters(const QString& text);

// Why the code cannot name a company folder (the message, titled "Uyarı"); nullopt when it can.
std::optional<QString> companyCodeRefusal(const QString& kodu);

// The refusal of a code that another company already has (the message, titled "Uyarı").
QString companyCodeTakenText(const QString& kodu);

} // namespace core

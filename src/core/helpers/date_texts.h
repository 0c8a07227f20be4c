#pragma once

// Dates written as text for SQL of the web-shop database and for dated folder names. The year is
// its decimal number without leading zeros; month and day have two digits. A blank (invalid) date
// gives an empty text.

#include <QDate>
#include <QString>

namespace core {

// year "-" month "-" day: 2024-03-01.
QString tarih_alfanumeric_dondur(const QDate& date);

// year, month and day run together, the name of a dated backup folder: 20240301.
QString tarihi_klasor_adina_cevir(const QDate& date);

} // namespace core

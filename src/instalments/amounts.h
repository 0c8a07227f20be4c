#pragma once

// The arithmetic of an instalment plan: the amount of one instalment with its rounding digit, the
// rounding remainder, the paid state of an instalment row and the date of the next instalment.
// Pure functions: the rules and the generation call them and never repeat them.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace instalments {

// 10^d as an exact power of ten (1 / 10^|d| for a negative d).
double powerOfTen(int d);

// RoundTo(x, d) = nearest(x / 10^d) × 10^d, halves to the even neighbour.
double roundTo(double x, int d);

// (total − down payment) / count, rounded with the digit when there is one. A count below 1
// counts as 1.
double instalmentAmount(double total, double downPayment, double count, std::optional<int> digit);

// The count a typed amount gives: Trunc((total − down payment) / amount), at least 1.
int countForAmount(double total, double downPayment, double amount);

// The rounding remainder (total − down payment) − count × amount; 0 without a rounding digit.
double roundingRemainder(double total, double downPayment, int count, double amount, std::optional<int> digit);

// Instalment and payment amounts are money: kept at the decimals the plan's amounts are shown with
// (the foreign-amount decimals setting, core::moneyDecimals), halves to the even neighbour.
double roundMoney(double amount, int decimals);

// The amounts of a generated series of `count` instalments of `amount`, as money. The rows add up
// to what the plan asks for: with a rounding digit the rounding remainder `remainder` goes to the
// instalment `remainderAt` (1 = first); the cents that rounding each amount to money leaves over
// (10,000 / 12 = 833.33 × 11 + 833.37) go to that instalment too, else to the last one.
std::vector<double> instalmentSeries(double amount, int count, double remainder, std::optional<int> remainderAt,
                                     int decimals);

// Whether a typed count of instalments is a whole number ("2,5" is not).
bool isWholeCount(double count);
inline constexpr const char* kCountNotWhole = "Taksit Adedi Tam Sayı Olmalıdır!";

// The paid state of an instalment row: the word and the remaining amount.
struct RowStatus {
    QString word; // "Ödenmedi", "Eksik Ödeme", "Ödendi"
    double remaining = 0;
};
RowStatus rowStatus(double instalment, double paid);

// The date of the next instalment after `date`, with the anchor day `anchor` (the day of the first
// instalment before any step). `months` and `days` are the intervals (empty or 0: no step of that
// kind). The anchor follows the dates produced: the day of the returned date is the next anchor.
struct NextDate {
    QDate date;
    int anchor = 0;
};
NextDate nextInstalmentDate(const QDate& date, int anchor, std::optional<int> months, std::optional<int> days);

} // namespace instalments

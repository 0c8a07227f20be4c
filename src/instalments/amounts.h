#pragma once

// The arithmetic of an instalment plan: the amount of one instalment with its rounding digit, the
// rounding remainder, the paid state of an instalment row and the date of the next instalment.
// Pure functions: the rules and the generation call them and never repeat them.

#include <QDate>
#include <QString>
#include <optional>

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

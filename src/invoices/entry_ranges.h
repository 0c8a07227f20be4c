#pragma once

// The ranges of the rates typed on an invoice, checked when a value is assigned (the fields'
// OnValidate, installed by the buffer rules), so a refused value never reaches the buffer and the
// field keeps what it held:
//   - a VAT rate (line "Kdv.%", the header's standard VAT) lies in 0–100;
//   - a line discount ("İsk.%") is at most 100: a negative one is a surcharge of that rate
//     (discount −10: 10 % surcharge), above 100 % it would make a negative line;
//   - the other discounts (the header's standard line discount, the footer "Fatura Altı
//     İskonto %", and a footer discount amount as the percentage it makes of its base) lie in
//     0–100: a discount above 100 % would make a negative document, one below 0 a hidden surcharge;
//   - the withholding rate ("Tevkifat Oranı") is read by withholdingPercent below, and anything
//     it cannot read is refused.

#include <QString>
#include <optional>

#include "core/helpers/percent_range.h"

namespace invoices {

// The refusal text of a percentage outside 0–100 (core/helpers/percent_range.h, shared with the
// stock card's rates).
using core::percentRefusal;

// The refusal text of a line discount above 100 (nullopt at 100 or below, negatives included):
// "İsk.% : 150 kabul edilmedi.\r\rİsk.% en çok 100 olabilir; eksi bir oran, o oranda fiyat
// artışıdır."
std::optional<QString> lineDiscountRefusal(const QString& caption, double value);

// A withholding rate as it may be typed, as a percentage 0–100:
//   "50", "50,5", "50.5"       a percentage (the comma or a dot is the decimal sign);
//   "%50", "50%", "% 50"       the same with the percent sign;
//   "5/10", "9/10", "2 / 10"   the fraction of the VAT withheld, as invoices print it (= 50, 90, 20);
//   ""                         no rate (0).
// A plain number is always a percentage ("0,5" is 0.5 %, never a half). Anything else — letters,
// two decimal signs, a dot followed by three digits (it reads as a thousands group), a zero
// denominator, a rate above 100 or below 0 — is nullopt.
std::optional<double> withholdingPercent(const QString& text);

// The refusal text of a withholding rate that withholdingPercent cannot read.
QString withholdingRefusal(const QString& caption, const QString& text);

} // namespace invoices

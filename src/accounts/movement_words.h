#pragma once

#include <QString>

namespace accounts {

// The amount in words of a movement, between "#" marks: `amountText` is the amount as the
// format "0.00;-0.00" shows it ("125,50"). Without hundredths "#YÜZ TL#"; with them
// "#YÜZYİRMİBEŞVİRGÜLELLİTL#" (no blank before the symbol in this form).
QString amountInWordsText(const QString& amountText, const QString& symbol);

} // namespace accounts

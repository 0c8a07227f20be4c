#pragma once

// An amount in Turkish words, upper case and without blanks, as printed on receipts and invoices:
// 123456 -> "YÜZYİRMİÜÇBİNDÖRTYÜZELLİALTI". Whole units only: the amount is rounded to whole units
// (halves to even) and its sign is ignored; callers say the fraction with a second call. Zero gives
// an empty text.
//
// The words are laid out over 24 digits in eight groups of three, named from the most significant:
// KATTRİLYAR, TRİLYAR, KATTRİLYON, TRİLYON, MİLYAR, MİLYON, BİN and none. A group that reads exactly
// "BİRBİN" is said "BİN" (one thousand has no "one"); BİRMİLYON and the larger groups keep "BİR".

#include <QString>

namespace core {

struct AmountInWords {
    QString text;         // the words; empty for zero and for a refused amount
    bool refused = false; // the amount does not fit 24 digits (10^24 or more), or is not a number
};

// Amounts whose whole part needs more than 24 digits (10^24 or more) and NaN or infinities are
// refused: an empty text and `refused` set, never a cut or wrong text.
AmountInWords amountInWords(double amount);

// The text of amountInWords(): an empty text for zero and for a refused amount.
QString tutari_yaziya_cevir(double amount);

// An amount as a "0.00;-0.00" format shows it ("1234,50"), split the way the amount-in-words texts
// read it: the whole part is the text before the first "," (or, without one, the first "."), the
// hundredths the two characters after it (one character gets a "0" behind it; "0" without a
// separator).
struct AmountTextParts {
    double whole = 0.0;
    double hundredths = 0.0;
};
AmountTextParts amountTextParts(const QString& amountText);

// An amount in words the way an invoice states it between its "#" signs: the lira part (the words
// of the whole units, a blank, `unit`) and the kuruş part (the words of the hundredths, a blank,
// `smallUnit`) joined by a blank, a part that is zero left out: "#BİNİKİYÜZOTUZDÖRT TL ELLİ Kr#",
// "#YÜZONSEKİZ TL#", "#BİR Kr#". A negative amount begins "EKSİ" ("#EKSİYİRMİBEŞ TL#"); zero reads
// "# TL#" (the routine says nothing for zero and the unit stays).
QString amountInWordsWithUnits(bool negative, double whole, double hundredths, const QString& unit,
                               const QString& smallUnit);

} // namespace core

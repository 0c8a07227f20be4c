#pragma once

// The texts an e-invoice carries for amounts, rates, dates and times, and the document's currency
// and profile: one form whatever the system's locale is.

#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>

namespace edocs {

// `Tutar_Noktali`: rounded to two decimals (halves away from zero), "." as the decimal point, no
// grouping, trailing zeros of the fraction dropped, "-" for negatives, "0" for zero:
// 12.5 → "12.5", 100 → "100", 0.125 → "0.13", 18.999 → "19", -5 → "-5".
QString Tutar_Noktali(double amount);

// A rate or quantity as a plain number: at most `decimals` decimals (rounded half away from zero),
// "." as the decimal point, trailing zeros dropped (18 → "18", 12.5 → "12.5").
QString plainNumber(double value, int decimals = 6);

// A rate as the invoice keeps it in text ("18", "18,5", "8"): the same number with "." as the
// decimal point. A text that is not a number is returned trimmed.
QString rateTextWithPoint(const QString& storedRate);

// "yyyy-MM-dd"; an invalid date gives an empty text (the builder refuses it before it is written).
QString dateText(const QDate& date);
// "HH:mm:ss" on the 24-hour clock; an empty time gives "".
QString timeText(const QTime& time);

// The document currency: "TRY" when the company's own-currency symbol, upper-cased, is "TL" or
// "TRL", otherwise that symbol unchanged.
QString documentCurrencyCode(const QString& ownSymbol);

// `ProfilID_Dondur`: "E - Fatura" and "E - Fatura İnt. Satışı" give the company's e-invoice
// profile, "E - Arşiv" and "E - Arşiv İnt. Satışı" its e-archive profile; any other entry type is
// returned unchanged.
QString ProfilID_Dondur(const QString& entryType, const QString& eInvoiceProfile, const QString& eArchiveProfile);

// True for the two internet-sale entry types.
bool isInternetSale(const QString& entryType);

// An amount of a foreign currency in words, as the invoice states its own total in lira:
// core::amountInWordsWithUnits with the currency code and the small unit "CENT".
// 1234.05 USD → "#BİNİKİYÜZOTUZDÖRT USD BEŞ CENT#", 0.10 USD → "#ON CENT#".
QString amountInWordsIn(qint64 hundredths, const QString& currencyCode);

} // namespace edocs

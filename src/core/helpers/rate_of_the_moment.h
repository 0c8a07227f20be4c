#pragma once

// The exchange rates valid at a moment: of the rate rows of one currency symbol (dvz_dty), the
// latest at or before the given date and time (date first, then time; a row of the same date counts
// when its time is not after the given time). No qualifying row gives 0 and 0, which callers treat
// as "no rate".
//
// The lookup is one query that needs the index (SIMGESI COLLATE TR_NOCASE, TARIH, SAAT) on dvz_dty
// to run as a seek: the symbol is compared ignoring case with the Turkish case pairs, dates are
// stored as yyyy-MM-dd and times as HH:mm:ss. The handle must have the TR_NOCASE collation
// registered (db::turkish::registerOnHandle).

#include <QDate>
#include <QString>
#include <QTime>
#include <stdexcept>

struct sqlite3;

namespace core {

struct ExchangeRates {
    double buying = 0.0;  // ALISKURU
    double selling = 0.0; // SATISKURU
};

// The statement cannot run (no handle, no such table, no collation): a database fault, not "no rate".
class RateLookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rates of `symbol` valid at `date` and `time`. A blank time counts as 00:00:00, a blank time
// stored on a rate row likewise; a blank date finds nothing. Throws RateLookupError.
ExchangeRates rateOfTheMoment(sqlite3* handle, const QString& symbol, const QDate& date, const QTime& time);

// What one rate lookup of the main form leaves behind; the caller applies it to the program-wide
// state right after the call.
struct RateLookupOutcome {
    double aktif_alis_kuru = 0.0;        // the buying rate of the moment, 0 when none
    double aktif_satis_kuru = 0.0;       // the selling rate of the moment, 0 when none
    bool showOnCurrencyCard = false;     // put both rates on the open currency card's labels
    bool kur_gosterimini_durdur = false; // the quiet flag after every lookup: cleared
};

// The rate lookup with the rules around it: the rates of the moment for the globals; the currency
// card shows them only while it is open (doviz_karti_acik) and the caller did not ask for quiet
// (kur_gosterimini_durdur); the quiet flag is cleared by every lookup. Throws RateLookupError; the
// caller clears the quiet flag on that path too.
RateLookupOutcome aktifdovizkurlari(sqlite3* handle, const QString& symbol, const QDate& date, const QTime& time,
                                    bool doviz_karti_acik, bool kur_gosterimini_durdur);

} // namespace core

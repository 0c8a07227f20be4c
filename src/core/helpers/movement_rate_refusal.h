#pragma once

// Whether the rate window of a movement row may open: the rule the stock and the account movement
// screens share for their rate button "Kur".

#include <QString>
#include <optional>

namespace db {
class Table;
}

namespace core {

// The refusals of the rate button "Kur", in the order they are checked.
enum class RateRefusal { NoCurrency, UnknownCurrency, NoDate, NoTime };

// nullopt when the rate window may open on the current row of `movements`: the currency symbol in
// `symbolField` is given and `knownCurrency` finds it among the currency records, ISL_TRH and
// ISL_SAAT are filled.
std::optional<RateRefusal> rateWindowRefusal(const db::Table& movements, const QString& symbolField,
                                             bool (*knownCurrency)(const QString& symbol));

// Shows the refusal's message ("Uyarı").
void tellRateRefusal(RateRefusal refusal);

} // namespace core

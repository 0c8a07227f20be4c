#pragma once

// The rules of the company settings row `i_ayar` (one row per company): the defaults of the row
// made at the first opening, the checks and corrections of its post, the offered code of every
// automatic code block recomputed whenever one of the block's five settings changes. The
// own-currency symbol is read from the row (company_settings.h, ownCurrencySettings).

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Table;
}

namespace core {

void installCompanySettingsRules(db::Table& i_ayar);

// Why the row as it stands may not be kept while the settings screen is showing: the field to
// focus and the message (titled "Uyarı").
struct SettingsRefusal {
    QString field;
    QString message;
};
// Own-currency symbol, small symbol, own and foreign decimals 0 to 4, in that order.
std::optional<SettingsRefusal> currencySettingsRefusal(const db::Table& i_ayar);

// The settings screen, while it shows, says how a refusal of the post points the user at the
// field (shows its tab and focuses its control). Empty: nothing.
void setSettingsRefusalFocus(std::function<void(const QString& field)> focus);

// Recomputes the offered code of every block from the row as it stands (the row must be in edit or
// insert state).
void recomputeOfferedCodes(db::Table& i_ayar);

} // namespace core

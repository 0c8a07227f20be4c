/*
 * Thin accessors that tie the company settings row and the invoice defaults row to the shared
 * setting readers, together with the two tests that turn a KDV_DHL_HRC text into a VAT decision.
 */
#include "production/fields.h"

#include "core/data/data_modules.h"
#include "core/settings/settings_row.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"

namespace production {

QString companyText(core::TData& data, const char* field)
{
    return core::settingText(data.i_ayar(), field);
}

std::optional<double> companyNumber(core::TData& data, const char* field)
{
    return core::settingNumber(data.i_ayar(), field);
}

bool companyOn(core::TData& data, const char* field)
{
    return core::settingOn(data.i_ayar(), field);
}

QString defaultsText(core::TData& data, const char* field)
{
    return core::settingText(data.dty_ayar(), field);
}

bool defaultsOn(core::TData& data, const char* field)
{
    return core::settingOn(data.dty_ayar(), field);
}

// The word is looked up when the returned function is called, not when it is made.
std::function<QString(int)> stateWords()
{
    return [](int key) { return core::hesap_kelimeleri().word(key); };
}

QString asciiUpper(const QString& text)
{
    return core::upperAsciiOnly(text);
}

// Not the mirror of totalsIncludeVat: a text that is neither "Dahil" nor "Hariç" gives true here
// and false there. Both sides are folded because "Hariç" itself becomes "HARIç"; "hariç" therefore
// matches, while "HARİÇ" does not.
bool rowsIncludeVat(const QString& mode)
{
    return asciiUpper(mode) != asciiUpper(QStringLiteral("Hariç"));
}

bool totalsIncludeVat(const QString& mode)
{
    return asciiUpper(mode) == asciiUpper(QStringLiteral("Dahil"));
}

} // namespace production

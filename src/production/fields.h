#pragma once

// The settings the production rules read: the company settings (i_ayar) and the invoice defaults
// (dty_ayar), one row each; an empty table reads as empty fields.

#include <QLatin1String>
#include <QString>
#include <functional>
#include <optional>

#include "db/dataset.h"
#include "db/field.h"

namespace core {
class TData;
}

namespace production {

QString companyText(core::TData& data, const char* field);
std::optional<double> companyNumber(core::TData& data, const char* field);
bool companyOn(core::TData& data, const char* field);
QString defaultsText(core::TData& data, const char* field);
bool defaultsOn(core::TData& data, const char* field);

// The company's state words by key (fatstate.ini as read at start).
std::function<QString(int)> stateWords();

// Upper case of the letters a to z only.
QString asciiUpper(const QString& text);
// The production's part-row prices include VAT: its KDV_DHL_HRC is not "Hariç" (a to z upper-cased).
bool rowsIncludeVat(const QString& mode);
// The totals count VAT inside the rows: KDV_DHL_HRC is "Dahil" (a to z upper-cased).
bool totalsIncludeVat(const QString& mode);

} // namespace production

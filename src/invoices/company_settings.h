#pragma once

// The company settings (i_ayar) and the invoice defaults (dty_ayar) as the invoice rules read
// them: one row each; an empty table reads as empty fields.

#include <QString>
#include <optional>

namespace core {
class TData;
}

namespace invoices {

QString companyText(core::TData& data, const char* field);
double companyNumber(core::TData& data, const char* field);
std::optional<double> companyOptionalNumber(core::TData& data, const char* field);
bool companyOn(core::TData& data, const char* field);

QString defaultsText(core::TData& data, const char* field);
std::optional<double> defaultsOptionalNumber(core::TData& data, const char* field);
bool defaultsOn(core::TData& data, const char* field);

// "SATIS", "ALIS" or another text: which rate the invoices follow (FATURADA_DOVIZ_KURU).
QString invoiceRateChoice(core::TData& data);
// The own-currency symbol KPBSIMGE and its small unit (ALPHA5).
QString ownSymbol(core::TData& data);
QString smallUnitSymbol(core::TData& data);

// A number as the settings and the documents write it in a text field ("10", "12,5"); "" for an
// empty number.
QString numberText(std::optional<double> value);

} // namespace invoices

/*
 * Records which company is the active one and finds it again. The first function copies the
 * current `isyeri` row, which must be positioned beforehand, into `aktif`; the second uses the
 * number stored there to move `isyeri` back to that company.
 */
#include "core/data/active_company.h"

#include "core/data/data_modules.h"
#include "core/data/table_fields.h"

namespace core {

void isyerini_aktif_yap(TData& data)
{
    db::Table& aktif = data.aktif();
    db::Table& isyeri = data.isyeri();
    // An edit already under way is continued, so its pending values are posted together with the
    // copied ones.
    if (!aktif.isEditing()) {
        if (aktif.isEmpty())
            aktif.insert();
        else
            aktif.edit();
    }
    auto copy = [&](const char* to, const char* from) {
        aktif.fieldByName(QLatin1String(to)).setValue(isyeri.fieldByName(QLatin1String(from)).value());
    };
    copy("AKTIFISYERINO", "AUTO_ISYERINO");
    copy("KODU", "KODU");
    copy("ADI", "ADI");
    copy(company_row_fields::kActiveWarningLine, company_row_fields::kWarningLine);
    copy("TEL1", "TEL1");
    copy("FAX", "FAX");
    copy("EMAIL", "EMAIL");
    copy("WEB", "WEB");
    copy("ADRES", "ADRES");
    aktif.post();
}

bool locateActiveCompany(TData& data)
{
    db::Table& aktif = data.aktif();
    // Both tables must be open before a field is read or a row is located.
    if (!aktif.isActive() || !data.isyeri().isActive() || aktif.isEmpty())
        return false;
    const db::Field& number = aktif.fieldByName("AKTIFISYERINO");
    if (number.isNull())
        return false;
    return data.isyeri().locate(QStringLiteral("AUTO_ISYERINO"), {number.asInteger()});
}

} // namespace core

/*
 * Fills a company's empty account-group and unit tables with starting rows. Both public fillers
 * hand `seed` a table and a callback that appends the rows; `seed` looks after opening, the
 * emptiness test, the transaction, tidying up after an exception and closing. The unit rows come
 * from a static list. A table that already holds a row is left unchanged, so a repeated call adds
 * nothing.
 */
#include "core/company/default_code_lists.h"

#include <functional>

#include "core/data/data_modules.h"
#include "core/data/table_fields.h"
#include "db/transaction.h"

namespace core {

namespace {

// Opens the table when closed, adds the rows in one transaction when it is empty, and closes it
// again when it was closed.
void seed(db::Table& table, const std::function<void(db::Table&)>& addRows)
{
    // Remembered before opening, so that a table the caller already had open stays open on the
    // normal and on the failing path.
    const bool wasClosed = !table.isActive();
    if (wasClosed)
        table.open();
    try {
        if (table.isEmpty()) {
            db::Transaction transaction(table.database());
            addRows(table);
            transaction.commit();
        }
    } catch (...) {
        // An exception between append and post leaves a half-filled row in edit; it is dropped
        // before the table is closed and the exception is passed on.
        if (table.isEditing())
            table.cancel();
        if (wasClosed)
            table.close();
        throw;
    }
    if (wasClosed)
        table.close();
}

QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

void varsayilan_cari_gruplarini_ekle(TData& data)
{
    seed(data.c_grup(), [](db::Table& t) {
        for (const char* name : {"MÜŞTERİ", "TEDARİKÇİ", "PERSONEL"}) {
            t.append();
            t.fieldByName("GRUPADI").setAsString(QString::fromUtf8(name));
            t.post();
        }
    });
}

const std::vector<DefaultUnit>& defaultUnits()
{
    static const std::vector<DefaultUnit> units = {
        {"ADET", "C62", "ADET(UNIT)"}, {"PAKET", nullptr, nullptr},  {"ÇİFT", "PR", "ÇİFT"},
        {"KOLİ", nullptr, nullptr},    {"DÜZİNE", nullptr, nullptr}, {"RULO", nullptr, nullptr},
        {"SET", "SET", "SET"},         {"KUTU", nullptr, nullptr},   {"TON", nullptr, nullptr},
        {"KG.", "KGM", "KİLOGRAM"},    {"GR.", "GRM", "GRAM"},       {"LİTRE", "LTR", "LİTRE"},
        {"KM.", nullptr, nullptr},     {"CM.", nullptr, nullptr},    {"CM2", nullptr, nullptr},
        {"CM3", nullptr, nullptr},     {"METRE", "MTR", "METRE"},    {"M2", "MTK", "METRE KARE"},
        {"M3", "MTQ", "METRE KÜP"},
    };
    return units;
}

void varsayilan_birimleri_ekle(TData& data)
{
    seed(data.s_birim(), [](db::Table& t) {
        for (const DefaultUnit& unit : defaultUnits()) {
            t.append();
            t.fieldByName("ADI").setAsString(text(unit.adi));
            // A unit without a code leaves both UBL columns unset: "KOLİ" fills just ADI, while
            // "KG." also gets "KGM" and "KİLOGRAM".
            if (unit.ublCode)
                t.fieldByName(unit_fields::kUblCode).setAsString(text(unit.ublCode));
            if (unit.label)
                t.fieldByName(unit_fields::kUblLabel).setAsString(text(unit.label));
            t.post();
        }
    });
}

} // namespace core

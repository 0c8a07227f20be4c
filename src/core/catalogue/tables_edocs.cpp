// Tables of the electronic documents and outside exchange subsystem: the web-shop field map.

#include "core/catalogue/subsystems.h"
#include "core/catalogue/table_rows.h"

namespace core::catalogue::detail {

using namespace rows;

namespace {

// Each row pairs a VORKANTIS table and field with a PROJE table and field, under the project named
// in PROJE_ADI. The text columns carry their maximum length as the third value; number, flag, date
// and time columns take none.
db::TableDef e_entegre()
{
    // The LOGICAL# row stands for a numbered run: bounds 1 and 3 give LOGICAL1, LOGICAL2 and
    // LOGICAL3. Only the key column is passed after the columns, so no secondary index is declared
    // for lookups by project or field name.
    return table("e_entegre.DB",
                 columns({
                     {"AUTO_PROJEALANNO", Auto},
                     {"PROJE_ADI", A, 40},
                     {"VORKANTIS_TABLO", A, 35},
                     {"VORKANTIS_ALAN", A, 50},
                     {"PROJE_TABLO", A, 50},
                     {"PROJE_ALAN", A, 50},
                     {"PROJE_ALAN_TIPI", A, 25},
                     {"PROJE_SABIT_DEGER", A, 255},
                     {"PROJE_ALAN_GENISLIK", N},
                     {"PROJE_ZORUNLU_ALANMI", L},
                     {"VORKANTIS_ZORUNLU_ALANMI", L},
                     {"ALAN_KAYIT_TARIHI", D},
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 25},
                     {"ALPHA3", A, 50},
                     {"ALPHA4", A, 100},
                     {"ALPHA5", A, 255},
                     {"ALPHA6", A, 255},
                     {"NUMBER1", N},
                     {"NUMBER2", N},
                     {"LOGICAL#", L, 0, 1, 3},
                     {"DATE1", D},
                     {"DATE2", D},
                     {"TIME1", T},
                     {"TIME2", T},
                 }),
                 "AUTO_PROJEALANNO");
}

} // namespace

std::vector<db::TableDef> edocsTables()
{
    return {e_entegre()};
}

// Adds the captions and the flag texts to the caller's list. Column names here are plain strings
// that must match those in e_entegre(), so a renamed column has to change in both places.
void edocsMeta(std::vector<ColumnMeta>& m)
{
    // The table is named without its .DB extension here. In shows, the text before the semicolon
    // stands for true: a mandatory field reads Evet, an optional one Hayır.
    meta(m, "e_entegre",
         {
             label("AUTO_PROJEALANNO", " AutoNo"),
             label("PROJE_ADI", " Proje Adı "),
             label("VORKANTIS_TABLO", " Vorkantis Tablo"),
             label("VORKANTIS_ALAN", " Vorkantis Alan"),
             label("PROJE_TABLO", " Proje Tablosu"),
             label("PROJE_ALAN", " Proje Alanı"),
             label("PROJE_ALAN_TIPI", "Proje Alan Tipi"),
             label("PROJE_SABIT_DEGER", "Proje Sabit Değer"),
             label("PROJE_ZORUNLU_ALANMI", "Proje Zorunlu Alanı"),
             label("VORKANTIS_ZORUNLU_ALANMI", " Vorkantis Zorunlu Alanı"),
             shows("PROJE_ZORUNLU_ALANMI", "Evet;Hayır"),
             shows("VORKANTIS_ZORUNLU_ALANMI", "Evet;Hayır"),
         });
}

} // namespace core::catalogue::detail

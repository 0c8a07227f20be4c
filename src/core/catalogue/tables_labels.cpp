// Tables of the barcode labels subsystem: the label print list and the label sheet designs.
// Several of their columns are named in mixed case, as the table files name them.

#include "core/catalogue/subsystems.h"
#include "core/catalogue/table_rows.h"

namespace core::catalogue::detail {

using namespace rows;

namespace {

// A row made from a stock card keeps that card in NUMBER10 and its variant row in NUMBER9. Since
// -1 there means the card itself, a reader has to test for it before looking up a variant.
db::TableDef barbilgi()
{
    // A # in a name stands for a run of numbered columns, with the last two numbers as its bounds:
    // ALPHA# with 6 and 8 gives ALPHA6, ALPHA7 and ALPHA8. A run shares one width, so ALPHA1 to
    // ALPHA5, whose widths differ, are written out.
    return table("barbilgi.DB",
                 columns({
                     {"AUTO_BARBILGI_NO", Auto},
                     {"Numarasi", A, 255}, // the barcode text
                     {"Formati", A, 100},  // symbology by name
                     {"Grubu", A, 255},
                     {"YAZI_METNI_#", A, 255, 1, 10}, // texts of the design's text items
                     {"SECILDI", L},
                     {"BASKI_ADEDI", N}, // copies to print
                     {"NUMBER10", N},    // stock card of a row made from one
                     {"NUMBER9", N},     // its variant row, -1 for the card itself
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 10},
                     {"ALPHA3", A, 30},
                     {"ALPHA4", A, 50},
                     {"ALPHA5", A, 100},
                     {"ALPHA#", A, 255, 6, 8},
                     {"TIME1", T},
                     {"TIME2", T},
                     {"DATE1", D},
                     {"DATE2", D},
                 }),
                 "AUTO_BARBILGI_NO");
}

// One row holds a whole design, its text items included, so no second table has to be joined to
// print a sheet. The items take 150 columns: ten Yazi_#_Tanim and fourteen settings times ten.
// Their run of 1 to 10 matches YAZI_METNI_1 to YAZI_METNI_10 in barbilgi; a change to the number
// of items has to be made in both tables.
db::TableDef bardzyn()
{
    // The 0 in entries such as SOL_# fills the width place, which a numeric or logical column
    // doesn't use, so that the bounds of the run can follow it.
    return table("bardzyn.DB",
                 columns({
                     {"AUTO_BARDZYN_NO", Auto},
                     {"DIZAYN_ADI", A, 30},
                     {"Kagit_Boyutu", A, 255},
                     {"Kagit_Cikis_Birimi", A, 255},
                     {"KAGIT_YONU", A, 30},
                     {"KAGIT_BOYU", N},
                     {"KAGIT_ENI", N},
                     {"Sayfa_Kenar_Bosluk_Sol", N},
                     {"Sayfa_Kenar_Bosluk_Ust", N},
                     {"Sayfa_Kenar_Bosluk_Sag", N},
                     {"Sayfa_Kenar_Bosluk_Alt", N},
                     {"Syf_Etiket_Sayisi_Yatayda", N},
                     {"Syf_Etiket_Sayisi_Dikeyde", N},
                     {"Etiketlerin_Arasi_Yatayda", N},
                     {"Etiketlerin_Arasi_Dikeyde", N},
                     {"ETIKET_ENI", N},
                     {"ETIKET_BOYU", N},
                     {"BARKOD_SOL_MESAFE", N},
                     {"BARKOD_UST_MESAFE", N},
                     {"BARKOD_ACI", N},
                     {"BAR_BOYU", N},
                     {"BAR_KALINLIGI", N},
                     {"BARKOD_SOL_MARGIN", N},
                     {"BARKOD_UST_MARGIN", N},
                     {"BARKOD_SAG_MARGIN", N},
                     {"BARKOD_ALT_MARGIN", N},
                     {"Barkod_No_Yazsin", L},
                     {"BAR_NUMARASINI_GOSTERME", L},
                     {"BAR_CIZGILERINI_GOSTERME", L},
                     {"BAR_F_COLOR", A, 30},
                     {"BAR_F_NAME", A, 30},
                     {"BAR_F_SIZE", N},
                     {"BAR_F_BOLD", L},
                     {"BAR_F_ITALIC", L},
                     {"BAR_F_UNDERLINE", L},
                     {"BAR_F_STRIKEOUT", L},
                     {"Yazi_#_Tanim", A, 30, 1, 10},
                     // Fourteen settings of each of the ten text items.
                     {"Yazi_Ekle_#", L, 0, 1, 10},
                     {"SOL_#", N, 0, 1, 10},
                     {"UST_#", N, 0, 1, 10},
                     {"YUKSEKLIK_#", N, 0, 1, 10},
                     {"GENISLIK_#", N, 0, 1, 10},
                     {"SIGMAYINCA_#", S, 0, 1, 10},
                     {"HIZALAMA_#", S, 0, 1, 10},
                     {"F_COLOR_#", A, 30, 1, 10},
                     {"F_NAME_#", A, 30, 1, 10},
                     {"F_SIZE_#", N, 0, 1, 10},
                     {"F_BOLD_#", L, 0, 1, 10},
                     {"F_ITALIC_#", L, 0, 1, 10},
                     {"F_UNDERLINE_#", L, 0, 1, 10},
                     {"F_STRIKEOUT_#", L, 0, 1, 10},
                 }),
                 "AUTO_BARDZYN_NO");
}

} // namespace

std::vector<db::TableDef> labelsTables()
{
    // The table functions above are local to this file, so a new one reaches the catalogue only
    // when it is added to this list.
    return {bardzyn(), barbilgi()};
}

void labelsMeta(std::vector<ColumnMeta>& m)
{
    // Table and column are matched by plain text, the table without its extension. A misspelled
    // name still compiles, so a renamed column has to be changed here too.
    meta(m, "barbilgi",
         {
             label("SECILDI", "Seç"),
             label("BASKI_ADEDI", "Baskı Adedi"),
             label("Numarasi", "Barkod Numarasi"),
         });
}

} // namespace core::catalogue::detail

// Tables of the instalment sales subsystem: plans, instalment and payment rows, instalment
// groups and the report buffers of the instalment list and the instalment movement report.

#include "core/catalogue/subsystems.h"
#include "core/catalogue/table_rows.h"

namespace core::catalogue::detail {

using namespace rows;

namespace {

db::TableDef taksit()
{
    return table("taksit.DB",
                 columns({
                     {"AUTO_TAKSIT_NO", Auto},
                     {"CARINO", N},
                     {"CARIADI", A, 25},
                     {"CARISOYADI", A, 25},
                     {"CARIADI_SOYADI", A, 50},
                     {"CARIEVTEL", A, 15},
                     {"CARIISTEL", A, 15},
                     {"CARIEV_ADRES", Memo},
                     {"CARIIS_ADRES", Memo},
                     {"CARIKODU", A, 20},
                     {"CARIGRUBU", A, 30},
                     {"KEFILNO", N}, // guarantor's account
                     {"KEFILADI", A, 25},
                     {"KEFILSOYADI", A, 25},
                     {"KEFILADI_SOYADI", A, 50},
                     {"KEFILEVTEL", A, 15},
                     {"KEFILISTEL", A, 15},
                     {"KEFILEV_ADRES", Memo},
                     {"KEFILIS_ADRES", Memo},
                     {"KEFILKODU", A, 20},
                     {"KEFILGRUBU", A, 30},
                     {"GRUBU", A, 30},
                     {"TAKSITKODU", A, 20},
                     {"OZKOD1", A, 20},
                     {"OZKOD2", A, 20},
                     {"ISL_TRH", D},
                     {"ISL_SAAT", T},
                     {"ISL_TUR", A, 20},
                     {"EVRAKNO", A, 20},
                     {"GENEL_ACIKLAMA", A, 255},
                     {"TAKSIT_ACIKLAMASI", A, 255},
                     {"TAKSITLENECEK_TUTAR", N},
                     {"TAKSIT_PESINAT", N},
                     {"TAKSIT_ADEDI", N},
                     {"TAKSIT_TUTARI", N},
                     {"PARA_BIRIMI", A, 4},
                     {"KUSURAT_HASSASIYETI", N},
                     {"KUSURATIN_EKLENECEGI_TKST", N},
                     {"TAKSIT_BSLM_TRH", D},
                     {"TAKSIT_AY_ARALIGI", N},
                     {"TAKSIT_GUN_ARALIGI", N},
                     {"TESLIMAT_DURUMU", A, 15},
                     {"TESLIMAT_TARIHI", D},
                     {"TOPLAM_TAKSITLENEN_TUTAR", N},
                     {"TOPLAM_ODENEN_TUTAR", N},
                     {"TOPLAM_TAKSIT_ADEDI", N},
                     {"TAKSITLER_PARA_BIRIMI", A, 4},
                     {"TAKSIT_TURU", L}, // true sale, false purchase
                     {"CARI_FATURA", L},
                     {"TOPLAM_BAKIYE", N},
                     {"TOPLAM_BAKIYE_TUR", A, 6},
                     {"FATURAYSA_AUTOFATNO", N},
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 10},
                 }),
                 "AUTO_TAKSIT_NO",
                 {
                     // The sort orders of the instalment list and the guarantor report.
                     index("i_taksitkodu", "TAKSITKODU", CaseInsensitive),
                     index("i_grubu", "GRUBU", CaseInsensitive),
                     index("i_ozkod1", "OZKOD1", CaseInsensitive),
                     index("i_ozkod2", "OZKOD2", CaseInsensitive),
                     index("i_cariadisoyadi", "CARIADI_SOYADI", CaseInsensitive),
                     index("i_kefiladisoyadi", "KEFILADI_SOYADI", CaseInsensitive),
                     index("i_isl_trh", "ISL_TRH;ISL_SAAT", CaseInsensitive),
                     index("i_isl_saat", "ISL_SAAT;ISL_TRH", CaseInsensitive),
                     index("i_teslimatdurumu", "TESLIMAT_DURUMU", CaseInsensitive),
                     index("i_teslimattarihi", "TESLIMAT_TARIHI", CaseInsensitive),
                 });
}

db::TableDef t_hrkt()
{
    // Instalment rows and payment rows of every plan; LOGICAL1 true marks a payment row.
    return table(
        "t_hrkt.DB",
        columns({
            {"AUTO_THRKT_NO", Auto},
            {"THRKT_KODU", A, 20},
            {"GRUBU", A, 30},
            {"OZKOD1", A, 30},
            {"OZKOD2", A, 30},
            {"TAKSITNO", N},
            {"TAKSITGRUBU", A, 30},
            {"ISL_TRH", D},
            {"ISL_SAAT", T},
            {"PARA_BIRIMI", A, 4},
            {"TAKSIT_TARIHI", D},
            {"TAKSITLENEN_TUTAR", N},
            {"ODEME_DURUMU", A, 15},
            {"ODENEN_TUTAR", N},
            {"KALAN_TUTAR", N},
            {"ISL_TUR", A, 20},
            {"EVRAKNO", A, 20},
            {"ACIKLAMA", A, 255},
            {"CARINO", N},
            {"KEFILNO", N},
            {"CARIKODU", A, 20},
            {"KEFILKODU", A, 20},
            {"CARIGRUBU", A, 20},
            {"KEFILGRUBU", A, 20},
            {"CARIADI_SOYADI", A, 50},
            {"KEFILADI_SOYADI", A, 50},
            {"TAKSIT_CH_NO", N}, // the row's account movement
            {"ODENEN_CH_NO", N},
            {"TAKSIT_TURU", L},
            {"ODEME_ISL_TAR", D},
            {"ODEME_ISL_SAAT", T},
            {"ODEME_ISL_TUR", A, 20},
            {"ODEME_EVRAK_NO", A, 20},
            {"ODEME_VADE_TAR", D},
            {"ODEME_ACIKLAMA", A, 255},
            {"ALPHA1", A, 10},
            {"ALPHA2", A, 10},
            {"ALPHA3", A, 20},
            {"ALPHA4", A, 20},
            {"ALPHA5", A, 30},
            {"ALPHA6", A, 30},
            {"ALPHA#", A, 50, 7, 9},
            {"ALPHA#", A, 255, 10, 12},
            {"NUMBER#", N, 0, 1, 7},
            {"LOGICAL#", L, 0, 1, 6},
            {"DATE#", D, 0, 1, 4},
            {"TIME#", T, 0, 1, 3},
            {"MEMO1", Memo},
        }),
        "AUTO_THRKT_NO",
        {
            index("i_thrkt_kodu", "THRKT_KODU", CaseInsensitive),
            index("i_grubu", "GRUBU", CaseInsensitive),
            index("i_ozkod1", "OZKOD1", CaseInsensitive),
            index("i_ozkod2", "OZKOD2", CaseInsensitive),
            index("i_taksitno", "TAKSITNO;TAKSIT_TARIHI", CaseInsensitive),
            index("i_cariadi_soyadi", "CARIADI_SOYADI", CaseInsensitive),
            index("i_kefiladi_soyadi", "KEFILADI_SOYADI", CaseInsensitive),
            index("i_isl_tar", "ISL_TRH;ISL_SAAT", CaseInsensitive),
            index("i_isl_saat", "ISL_SAAT;ISL_TRH", CaseInsensitive),
            index("i_taksit_tarihi", "TAKSIT_TARIHI", CaseInsensitive),
            index("i_odeme_durumu", "ODEME_DURUMU", CaseInsensitive),
            index("i_odeme_isl_tar", "ODEME_ISL_TAR;ODEME_ISL_SAAT", CaseInsensitive),
            // What the instalment movement report counts and sums over the instalment rows, read from
            // narrow indexes instead of the wide rows: every row by currency and side (the totals meet
            // them in order, exact symbols), and the rows of some payment states by due date
            // (the unpaid list).
            index("i_rapor_ozeti",
                  "PARA_BIRIMI;TAKSIT_TURU;LOGICAL1;ODEME_DURUMU;TAKSIT_TARIHI;TAKSITLENEN_TUTAR;ODENEN_TUTAR"),
            index("i_rapor_durumu",
                  "ODEME_DURUMU;TAKSIT_TARIHI;LOGICAL1;PARA_BIRIMI;TAKSIT_TURU;TAKSITLENEN_TUTAR;ODENEN_TUTAR",
                  CaseInsensitive),
        });
}

db::TableDef t_grup()
{
    return table("t_grup.db", columns({{"GRUPADI", A, 30}, {"ACIKLAMA", A, 255}}), "",
                 {index("i_tgrup_adi", "GRUPADI", CaseInsensitive)});
}

// Per-currency totals of the sale and purchase sides.
std::vector<db::ColumnDef> totalsColumns(const char* key)
{
    auto cols = columns({{key, Auto}});
    append(cols,
           {
               {"HESAP", A, 4},
               {"SATISTOPLAMTAKSITLENEN", N},
               {"SATISTOPLAMODENEN", N},
               {"NUMBER1", N}, // remaining from sales
               {"ALISTOPLAMTAKSITLENEN", N},
               {"ALISTOPLAMODENEN", N},
               {"NUMBER2", N}, // remaining from purchases
           });
    return cols;
}

db::TableDef tl_tmp()
{
    return table("tl_tmp.db", totalsColumns("AUTO_TL_TMPNO"), "AUTO_TL_TMPNO");
}

db::TableDef rt_hrkt()
{
    return table("rt_hrkt.DB", totalsColumns("AUTO_RT_HRKTNO"), "AUTO_RT_HRKTNO");
}

const std::initializer_list<const char*> kTotals = {"SATISTOPLAMTAKSITLENEN", "SATISTOPLAMODENEN", "NUMBER1",
                                                    "ALISTOPLAMTAKSITLENEN",  "ALISTOPLAMODENEN",  "NUMBER2"};

} // namespace

std::vector<db::TableDef> instalmentsTables()
{
    return {taksit(), t_hrkt(), tl_tmp(), t_grup(), rt_hrkt()};
}

void instalmentsMeta(std::vector<ColumnMeta>& m)
{
    tagAll(m, "taksit", 20,
           {"TAKSITLENECEK_TUTAR", "TAKSIT_PESINAT", "TAKSIT_TUTARI", "TOPLAM_TAKSITLENEN_TUTAR", "TOPLAM_ODENEN_TUTAR",
            "TOPLAM_BAKIYE"});
    // Instalment and payment amounts show like the plan's, in the foreign-amount decimals.
    tagAll(m, "t_hrkt", 20, {"TAKSITLENEN_TUTAR", "ODENEN_TUTAR", "KALAN_TUTAR"});
    meta(m, "taksit", {shows("TAKSIT_TURU", "Satış;Alış")});
    meta(m, "t_hrkt", {shows("TAKSIT_TURU", "Satış;Alış")});
    // The instalment list sums amounts of one currency per row (foreign decimals); the movement
    // report's rows show with the own-currency decimals although they sum any currency.
    tagAll(m, "tl_tmp", 20, kTotals);
    tagAll(m, "rt_hrkt", 10, kTotals);
}

} // namespace core::catalogue::detail

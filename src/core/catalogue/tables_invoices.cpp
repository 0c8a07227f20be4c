// Tables of the invoices subsystem: invoice headers and lines, their edit buffers, invoice groups
// and the report buffers of the invoice list and the line report.

#include "core/catalogue/subsystems.h"
#include "core/catalogue/table_rows.h"

namespace core::catalogue::detail {

using namespace rows;

namespace {

// Header columns after the key; the edit buffer has the same ones.
std::vector<db::ColumnDef> headerColumns()
{
    return columns({
        {"FAT_NO", A, 20},
        {"FAT_KODU", A, 20},
        {"CARINO", N},
        {"CARIKODU", A, 20},
        {"TICUNV", A, 100},
        {"ADI", A, 25},
        {"SOYADI", A, 25},
        {"CARI_GRUBU", A, 20},
        {"ADRESI", Memo},
        {"VDAIRE", A, 20},
        {"VNUMARA", A, 20},
        {"HESAP", A, 15}, // document state word
        {"STNDRT_KDV", N},
        {"STNDRT_URUN_ISK", N},
        {"KDV_DHL_HRC", A, 5},
        {"FAT_TAR", D},
        {"FAT_SAAT", T},
        {"IRS_TAR", D},
        {"IRS_NO", A, 20},
        {"DVZ_FYTLNDRMS", L},
        {"DVZ_SMG", A, 4},
        {"ALIS_KURU", N},
        {"SATIS_KURU", N},
        {"C_HESAP", L},
        {"ISL_TUR", A, 15},
        {"EVRAK_NO", A, 20},
        {"VADE_TAR", D},
        {"GRUBU", A, 20},
        {"OZKOD1", A, 20},
        {"OZKOD2", A, 20},
        {"KPB_ARATOPLAM", N},
        {"DVZ_ARATOPLAM", N},
        {"KPB_URUNISK", N},
        {"DVZ_URUNISK", N},
        {"FAT_ALTI_ISK", L},
        {"FAT_ALTI_ISK_YUZDE", N},
        {"KPB_FATALTIISK", N},
        {"DVZ_FATALTIISK", N},
        {"KPB_KDVTUTAR", N},
        {"DVZ_KDVTUTAR", N},
        {"KPB_GENTOP", N},
        {"DVZ_GENTOP", N},
        {"MUHASEBELENDI", L},
        {"FAT_TURU", L}, // true sales, false purchase
        {"NOT", Memo},
        {"YAZIYLA_GENTOP", A, 255},
        {"ALPHA1", A, 10},
        {"ALPHA2", A, 15},
        {"ALPHA3", A, 25},
        {"ALPHA4", A, 25},
        {"ALPHA5", A, 50},  // VAT rates of buckets 1-3
        {"ALPHA8", A, 255}, // the line descriptions
        {"NUMBER1", N},
        {"NUMBER2", N},
        {"NUMBER3", N},  // VAT amounts of buckets 1-3
        {"LOGICAL1", L}, // footer discount on the gross subtotal
        {"NUMBER4", N},  // own-currency grand total for the amount in words
        {"NUMBER5", N},
        {"NUMBER7", N},      // net subtotal, own and foreign
        {"LOGICAL2", L},     // VAT withholding
        {"NUMBER8", N},      // withheld VAT
        {"ALPHA6", A, 100},  // withholding percentage
        {"ALPHA10", A, 255}, // batch invoice note
        {"LOGICAL5", L},     // made by the batch invoice
        {"NAKITYUZDE_TOPLAM", N},
        {"NAKITYUZDE_DISI_TOPLAM", N},
        {"LOGICAL3", L},
        {"LOGICAL4", L}, // a return posts to the account / to stock
        // Electronic documents.
        {"E_ULKE", A, 35},
        {"E_LOKALID", A, 30},
        {"E_ID", A, 30},
        {"E_UUID", A, 50},
        {"E_TURU", A, 30},
        {"E_TIPI", A, 30},
        {"E_SONUCU", A, 30},
        {"E_GONDERIM_TARIHI", D},
        {"E_GONDERIM_SAATI", T},
        {"MUSTAHSIL_NO", A, 20},
        {"FAT_ALT_ISK_2_YUZDE", N},
        {"KPB_FAT_ALT_ISK_2_TUTARI", N},
        {"DVZ_FAT_ALT_ISK_2_TUTARI", N},
        {"E_TICARET_SICILNO", A, 35},
        {"E_MERSIS_NO", A, 35},
        {"SAHIS_FIRMA", A, 10},
        {"E_IL", A, 35},
        {"E_ILCE", A, 35},
        {"E_MAHALLE", A, 35},
        {"E_KOY", A, 35},
        {"E_CADDE", A, 75},
        {"E_SOKAK", A, 75},
        {"E_BINAADI", A, 50},
        {"E_BLOKADI", A, 50},
        {"E_DISKAPINO", A, 35},
        {"E_ICKAPINO", A, 35},
        {"E_POSTAKODU", A, 35},
        {"E_ADRES", A, 255},
        {"E_ADRES_EK_1", A, 50},
        {"E_ADRES_EK_BOOL_1", L},
        {"E_NOTU_#", A, 255, 1, 4},
        {"E_INTSATIS_YAPILDI", L},
        {"E_INTSATIS_WEBADRES", A, 100},
        {"E_INTSATIS_ODEMEARACISI", A, 50},
        {"E_INTSATIS_ODEMETIPI", A, 50},
        {"E_INTSATIS_ODEMETARIHI", D},
        {"E_INTSATIS_KARGOLANDI", L},
        {"E_INTSATIS_KARGOTARIHI", D},
        {"E_INTSATIS_KARGOADI", A, 50},
        {"E_INTSATIS_KARGOVKN", A, 20},
        {"KDV_ORANI_4", A, 10},
        {"KDV_TUTARI_4", N},
        {"KDV_ORANI_5", A, 10},
        {"KDV_TUTARI_5", N},
        {"KDV_ORANI_6", A, 10},
        {"KDV_TUTARI_6", N},
        {"FAT_ALTI_ISK2_YUZDE", N},
        {"KPB_FATALTIISK2", N},
        {"DVZ_FATALTIISK2", N},
        {"E_EK_ALAN_1", A, 15},
        {"E_EK_ALAN_2", A, 40},
        {"E_EK_BOOL_1", L},
        {"E_EK_BOOL_2", L},
        {"E_EMAIL", A, 100},
        {"E_IRTIBAT_TEL", A, 40},
        // Entry type and the spares that come with it.
        {"GIRIS_TURU", A, 25},
        {"ALPHA50", A, 10},
        {"ALPHA51", A, 25},
        {"ALPHA52", A, 30},
        {"ALPHA53", A, 50},
        {"ALPHA54", A, 100},
        {"ALPHA55", A, 255},
        {"NUMBER#", N, 0, 50, 53},
        {"LOGICAL#", L, 0, 50, 55},
        {"HESAP_PRM", A, 2}, // key of the state word
        {"MEMO1", Memo},
    });
}

const char* const kHeaderIndexes[][2] = {
    {"i_ozkod2", "OZKOD2"},
    {"i_fat_no", "FAT_NO"},
    {"i_fat_kodu", "FAT_KODU"},
    {"i_fat_tar", "FAT_TAR;FAT_SAAT"},
    {"i_fat_saat", "FAT_SAAT;FAT_TAR"},
    {"i_irs_tar", "IRS_TAR"},
    {"i_vade_tar", "VADE_TAR"},
    {"i_carino", "CARINO"},
    {"i_hesap", "HESAP"},
    {"i_isl_tur", "ISL_TUR"},
    {"i_evrak_no", "EVRAK_NO"},
    {"i_grubu", "GRUBU"},
    {"i_ozkod1", "OZKOD1"},
};

db::TableDef fatura()
{
    auto cols = columns({{"AUTO_FATNO", Auto}}, headerColumns());
    std::vector<db::IndexDef> indexes;
    // The invoice views filter without regard to case; so do their sort orders.
    for (const auto& i : kHeaderIndexes)
        indexes.push_back(index(i[0], i[1], CaseInsensitive));
    return table("fatura.DB", std::move(cols), "AUTO_FATNO", std::move(indexes));
}

db::TableDef f_tmp()
{
    // The header buffer: its own key, then every header column; AUTO_FATNO holds the saved
    // invoice's key while an existing invoice is edited.
    auto cols = columns({{"AUTO_FTMPNO", Auto}, {"AUTO_FATNO", N}}, headerColumns());
    return table("f_tmp.db", std::move(cols), "AUTO_FTMPNO");
}

// Line columns after the key; the line buffer has the same ones.
std::vector<db::ColumnDef> lineColumns()
{
    return columns({
        {"FATNO", N},
        {"FH_KODU", A, 20},
        {"OZKOD1", A, 20},
        {"OZKOD2", A, 20},
        {"STOKNO", N},
        {"S_KODU", A, 20},
        {"ISLEM", L},
        {"HESAP", L},
        {"KPB_FIYATI", N},
        {"DVZ_FIYATI", N},
        {"DVZ_SMG", A, 4},
        {"MIKTAR", N},
        {"BIRIM", A, 20},
        {"KPB_TUTARI", N},
        {"DVZ_TUTARI", N},
        {"ISK_YUZDE", N},
        {"KDV_YUZDE", N},
        {"KPB_STR_TOP", N},
        {"DVZ_STR_TOP", N},
        {"HRKT_STR_TOP", N},
        {"HRKT_PARASIMGE", A, 4},
        {"KDV_DHL_HRC", L},
        {"DOVIZFIYATLARINI_KULLAN", L},
        {"STOK_DOVIZ_PARASIMGE", A, 4},
        {"STOK_KPB_ALIS", N},
        {"STOK_DVZ_ALIS", N},
        {"STOK_ALIS_BIRIMI", A, 20},
        {"CARINO", N},
        {"CARI_KODU", A, 20},
        {"CARI_ADI", A, 25},
        {"CARI_SOYADI", A, 25},
        {"CARI_GRUBU", A, 20},
        {"STOK_GRUBU", A, 30},
        {"STOK_TURU", A, 20},
        {"F_KDV_DHL_HRC", A, 5},
        {"FAT_TAR", D},
        {"FAT_TURU", L},
        {"FAT_SAAT", T},
        {"IRS_TAR", D},
        {"VADE_TAR", D},
        {"ISL_TUR", A, 15},
        {"EVRAK_NO", A, 20},
        {"MUHASEBELENDI", L},
        {"ACIKLAMA", A, 255},
        {"LOGICAL1", L}, // sales-return line
        {"LOGICAL2", L},
        {"LOGICAL3", L},
        {"LOGICAL4", L},
        {"LOGICAL5", L}, // order line
        {"ALPHA1", A, 10},
        {"ALPHA2", A, 15},
        {"ALPHA3", A, 25},
        {"ALPHA4", A, 50},
        {"ALPHA5", A, 100},
        {"ALPHA6", A, 255},
        {"NUMBER#", N, 0, 1, 4},
        {"NUMBER5", N}, // cash percentage of the line
        {"DATE1", D},
        {"DATE2", D},
        {"TIME1", T},
        {"TIME2", T},
        {"E_BIRIM_KOD", A, 20},
        {"E_ALICI_ID", A, 40},
        {"E_SATICI_ID", A, 40},
        {"E_URETICI_ID", A, 40},
        {"E_VERGIYE_TABI_TUTAR", N},
        {"E_VERGI_TUTARI", N},
        {"E_VERGI_ACIKLAMA", A, 100},
        {"E_VERGI_KODU", A, 15},
        {"E_MARKA", A, 40},
        {"E_MODEL", A, 40},
        {"E_EK_ALAN_1", A, 15},
        {"E_EK_ALAN_2", A, 40},
        {"E_EK_BOOL_1", L},
        {"E_EK_BOOL_2", L},
        {"ISK_2", N},
        {"ISK_3", N},
        {"ISK_4", N},
        {"CINSI", A, 80},
        {"HESAP_PRM", A, 2},
        {"MIKTAR_BRUT", N},
        {"BIRIM2_MIKTARI", N},
        {"PARTINO", A, 25},
        {"DEPONO", A, 25},
        {"RENK", A, 15},
        {"RENKKODU", A, 15},
        {"BEDENNO", A, 15},
        {"BIRIM2", A, 15},
    });
}

db::TableDef f_hrkt()
{
    auto cols = columns({{"AUTO_FHNO", Auto}}, lineColumns());
    return table("f_hrkt.DB", std::move(cols), "AUTO_FHNO",
                 {
                     index("i_fh_kodu", "FH_KODU", CaseInsensitive),
                     index("i_fatno", "FATNO", CaseInsensitive),
                     index("i_fat_tar", "FAT_TAR;FAT_SAAT", CaseInsensitive),
                     index("i_fat_saat", "FAT_SAAT;FAT_TAR", CaseInsensitive),
                     index("i_stokno", "STOKNO", CaseInsensitive),
                     index("i_cinsi", "CINSI", CaseInsensitive),
                     index("i_dvz_smg", "DVZ_SMG", CaseInsensitive),
                     index("i_carino", "CARINO", CaseInsensitive),
                     index("i_cari_adi", "CARI_ADI;CARI_SOYADI", CaseInsensitive),
                     index("i_cari_grubu", "CARI_GRUBU;CARINO", CaseInsensitive),
                     index("i_stok_grubu", "STOK_GRUBU;STOKNO", CaseInsensitive),
                     index("i_ozkod1", "OZKOD1", CaseInsensitive),
                     index("i_ozkod2", "OZKOD2", CaseInsensitive),
                     index("i_irs_tar", "IRS_TAR", CaseInsensitive),
                     index("i_vade_tar", "VADE_TAR", CaseInsensitive),
                     index("i_isl_tur", "ISL_TUR", CaseInsensitive),
                     index("i_evrak_no", "EVRAK_NO", CaseInsensitive),
                     // The last price of an account for a stock: one seek.
                     index("i_son_fiyat", "CARINO;STOKNO;FAT_TAR"),
                     // What the line reports count and sum (kind, currency, VAT, totals, quantity, stock and
                     // invoice): their counts and subtotals read this narrow index instead of the wide rows.
                     index("i_alt_toplam",
                           "FAT_TURU;HESAP;DVZ_SMG;KDV_DHL_HRC;KDV_YUZDE;KPB_STR_TOP;DVZ_STR_TOP;MIKTAR;STOKNO;FATNO"),
                 });
}

db::TableDef fh_tmp()
{
    // The line buffer: its own key, the saved line's key, then every line column, so that the
    // save engine copies each line field by name.
    auto cols = columns({{"AUTO_FHTMPNO", Auto}, {"AUTO_FHNO", N}}, lineColumns());
    return table("fh_tmp.db", std::move(cols), "AUTO_FHTMPNO");
}

db::TableDef f_grup()
{
    return table("f_grup.db",
                 columns({
                     {"AUTO_FATURAGRUPNO", Auto},
                     {"ADI", A, 30},
                     {"ACIKLAMA", A, 255},
                 }),
                 "AUTO_FATURAGRUPNO", {index("i_fgrup_adi", "ADI", CaseInsensitive)});
}

db::TableDef rf_tmp()
{
    return table("rf_tmp.db",
                 columns({
                     {"AUTO_RF_TMP_NO", Auto},
                     {"HESAP", A, 4},
                     {"ALIS_TUTARLARI_TOPLAMI", N},
                     {"SATIS_TUTARLARI_TOPLAMI", N},
                     {"ALIS_KPB_KARSILIGI", N},
                     {"SATIS_KPB_KARSILIGI", N},
                     {"NUMBER1", N},
                     {"NUMBER2", N}, // sales and purchase VAT
                     {"NUMBER3", N},
                     {"NUMBER4", N}, // cash and deferred parts
                 }),
                 "AUTO_RF_TMP_NO");
}

db::TableDef rfh_tmp()
{
    // No key: rows keep their order of insertion.
    return table("rfh_tmp.db",
                 columns({
                     {"HESAP", A, 4},
                     {"ALIS_TUTARLARI_TOPLAMI", N},
                     {"SATIS_TUTARLARI_TOPLAMI", N},
                     {"ALIS_KPB_KARSILIGI", N},
                     {"SATIS_KPB_KARSILIGI", N},
                     {"NUMBER1", N},    // profit or loss amount
                     {"ALPHA1", A, 10}, // "KAR", "ZARAR" or "SIFIR"
                 }),
                 "");
}

void headerMeta(std::vector<ColumnMeta>& m, const char* t)
{
    tagAll(m, t, 10,
           {"KPB_ARATOPLAM", "KPB_URUNISK", "KPB_FATALTIISK", "KPB_KDVTUTAR", "KPB_GENTOP", "NUMBER1", "NUMBER2",
            "NUMBER3", "NUMBER5", "NUMBER8", "NAKITYUZDE_TOPLAM", "NAKITYUZDE_DISI_TOPLAM"});
    tagAll(m, t, 20,
           {"DVZ_ARATOPLAM", "DVZ_URUNISK", "FAT_ALTI_ISK_YUZDE", "DVZ_FATALTIISK", "DVZ_KDVTUTAR", "DVZ_GENTOP",
            "NUMBER7"});
    // Tag 110: the display format follows the own-currency decimals without thousands
    // separators ("0.00;-0.00"), so that its display text gives the amount in words.
    tagAll(m, t, 110, {"NUMBER4"});
    meta(m, t,
         {
             timeMask("FAT_SAAT"),
             formats("ALIS_KURU", ",0.0000;-,0.0000", "0.0000;-0.0000"),
             formats("SATIS_KURU", ",0.0000;-,0.0000", "0.0000;-0.0000"),
             shows("C_HESAP", "Dvz;Kpb"),
             shows("MUHASEBELENDI", "Evet;Hayır"),
             shows("FAT_TURU", "Satış;Alış"),
         });
}

void lineMeta(std::vector<ColumnMeta>& m, const char* t)
{
    tagAll(m, t, 10, {"KPB_FIYATI", "KPB_TUTARI", "KPB_STR_TOP"});
    tagAll(m, t, 20, {"DVZ_FIYATI", "DVZ_TUTARI", "DVZ_STR_TOP", "HRKT_STR_TOP"});
    tagAll(m, t, 30, {"MIKTAR", "MIKTAR_BRUT"});
    tagAll(m, t, 40, {"BIRIM2_MIKTARI"});
    meta(m, t,
         {
             shows("ISLEM", "Kpb;Dvz"),
             shows("HESAP", "Dvz;Kpb"),
             shows("KDV_DHL_HRC", "Dahil;Hariç"),
             shows("FAT_TURU", "Satış;Alış"),
             shows("MUHASEBELENDI", "Evet;Hayır"),
         });
}

} // namespace

std::vector<db::TableDef> invoicesTables()
{
    return {fatura(), f_tmp(), f_hrkt(), fh_tmp(), f_grup(), rf_tmp(), rfh_tmp()};
}

void invoicesMeta(std::vector<ColumnMeta>& m)
{
    headerMeta(m, "fatura");
    headerMeta(m, "f_tmp");
    lineMeta(m, "f_hrkt");
    lineMeta(m, "fh_tmp");
    // Totals that always show two decimals, whatever their Tag gives (their edit format still
    // follows the Tag).
    for (const char* c : {"KPB_GENTOP", "KPB_ARATOPLAM", "KPB_URUNISK", "KPB_FATALTIISK", "KPB_KDVTUTAR", "NUMBER1",
                          "NUMBER2", "NUMBER3", "NUMBER5", "NUMBER7"})
        meta(m, "fatura", {formats(c, ",0.00;-,0.00", nullptr)});
    for (const char* c : {"KPB_STR_TOP", "KPB_TUTARI"})
        meta(m, "f_hrkt", {formats(c, ",0.00;-,0.00", nullptr)});
    tagAll(m, "rf_tmp", 10,
           {"ALIS_TUTARLARI_TOPLAMI", "SATIS_TUTARLARI_TOPLAMI", "ALIS_KPB_KARSILIGI", "SATIS_KPB_KARSILIGI", "NUMBER1",
            "NUMBER2", "NUMBER3", "NUMBER4"});
    tagAll(
        m, "rfh_tmp", 10,
        {"ALIS_TUTARLARI_TOPLAMI", "SATIS_TUTARLARI_TOPLAMI", "ALIS_KPB_KARSILIGI", "SATIS_KPB_KARSILIGI", "NUMBER1"});
}

} // namespace core::catalogue::detail

// Tables of the production subsystem: productions and their part rows, their edit buffers,
// production groups, bills of materials and the report buffers.

#include "core/catalogue/subsystems.h"
#include "core/catalogue/table_rows.h"

namespace core::catalogue::detail {

using namespace rows;

namespace {

// Production columns after the key; the edit buffer has the same ones. KPB_SIMGE is a
// calculated field of the views, not a column.
std::vector<db::ColumnDef> productionColumns()
{
    // Sharing this list keeps names, types and widths equal in the production table and its
    // buffer, so a row can be copied either way without loss. Two columns are easily confused with
    // their namesakes in the part rows: HESAP is a text here and a logical there, with C_HESAP as
    // the logical that reads Dvz or Kpb, and KDV_DHL_HRC is a five-character text here and a
    // logical there.
    return columns({
        {"UR_ADI", A, 100},
        {"UR_NO", A, 30},
        {"UR_KODU", A, 30},
        {"UR_TARIHI", D},
        {"UR_SAATI", T},
        {"UR_EVRAKNO", A, 30},
        {"UR_GRUBU", A, 50},
        {"UR_OZKOD1", A, 30},
        {"UR_OZKOD2", A, 30},
        {"UR_STOKAUTONO", N},
        {"UR_STOKCINSI", A, 80},
        {"UR_STOKBIRIMI", A, 30},
        {"UR_STOKMIKTARI", N},
        {"UR_STOKFIRESI", N},
        {"UR_KPB_KDVTUTAR", N},
        {"UR_DVZ_KDVTUTAR", N},
        {"UR_KPB_ARATOPLAM", N},
        {"UR_DVZ_ARATOPLAM", N},
        {"UR_KPB_BIRIMMALIYET", N},
        {"UR_KPB_GENELMALIYET", N},
        {"UR_DVZ_BIRIMMALIYET", N},
        {"UR_DVZ_GENELMALIYET", N},
        {"UR_TURU", L}, // true production, false split
        {"DVZ_SATIS_KURU", N},
        {"DVZ_ALIS_KURU", N},
        {"DVZ_SIMGE", A, 10},
        {"DVZ_FYTLNDRMS", L},
        {"DOVIZ_FIY_KULLAN", L},
        {"KDV_DHL_HRC", A, 5},
        {"STNDRT_KDV", N},
        {"MUHASEBELENDI", L},
        {"HESAP", A, 15}, // document state word
        {"C_HESAP", L},
        {"ALPHA1", A, 30},
        {"ALPHA2", A, 30},
        {"ALPHA3", A, 30},
        {"ALPHA4", A, 50},
        {"ALPHA5", A, 50},
        {"ALPHA8", A, 100}, // description
        {"NUMBER1", N},
        {"NUMBER2", N},
        {"NUMBER3", N},
        {"LOGICAL1", L},
        {"UR_BITIS_TARIHI", D},
        {"UR_BITIS_SAATI", T},
        {"UR_EMIR_TARIHI", D},
        {"MEMO1", Memo},
        {"MIKTAR_BRUT", N},
        {"BIRIM2_MIKTARI", N},
        {"PARTINO", A, 25},
        {"DEPONO", A, 25},
        {"RENK", A, 15},
        {"RENKKODU", A, 15},
        {"BEDENNO", A, 15},
        {"BIRIM2", A, 15},
        // Subcontracting.
        {"FASON_URETIM", L},
        {"MALIYETE_ISCILIK_DAHIL", L},
        {"FASONCU_HESAP_DVZ", L}, // comes with the subcontracting columns; unused
        {"KPB_ISCILIK_FIYAT", N},
        {"DVZ_ISCILIK_FIYAT", N},
        {"KPB_ISCILIK_TUTAR", N},
        {"DVZ_ISCILIK_TUTAR", N},
        {"FASONCU_AUTO_NO", N},
        {"FASONCU_TIC_UNVAN", A, 60},
        {"FASONCU_CARI_GRUBU", A, 20},
        {"FASON_HESAP_DVZ", L},
        // Scrap.
        {"BIRIM2_MIKTAR_FIRE", N},
        {"DEPONO_FIRE", A, 25},
        {"LOGICAL10", L}, // true "Fire Hariç", false "Fire Dahil"
        {"HESAP_PRM", A, 2},
    });
}

// The key is put in front of the shared columns, and the indexes refer to those columns by name.
// Renaming one in productionColumns() therefore means changing its index here and its entry in
// productionMetaOf() as well.
db::TableDef uretim()
{
    // Date and time are indexed in both orders. By UR_TARIHI;UR_SAATI, two productions of one day
    // follow each other by the hour; by UR_SAATI;UR_TARIHI, everything started at 08:00 comes
    // before anything started at 09:00, whatever the day.
    auto cols = columns({{"AUTO_URNO", Auto}}, productionColumns());
    // The production list's sort orders; its filters ignore case.
    return table("uretim.DB", std::move(cols), "AUTO_URNO",
                 {
                     index("i_u_ur_no", "UR_NO", CaseInsensitive),
                     index("i_u_ur_kodu", "UR_KODU", CaseInsensitive),
                     index("i_u_ur_tarihi", "UR_TARIHI;UR_SAATI", CaseInsensitive),
                     index("i_u_ur_saati", "UR_SAATI;UR_TARIHI", CaseInsensitive),
                     index("i_u_emir_tar", "UR_EMIR_TARIHI", CaseInsensitive),
                     index("i_u_ur_bitis_tar", "UR_BITIS_TARIHI", CaseInsensitive),
                     index("i_u_ur_stokno", "UR_STOKAUTONO", CaseInsensitive),
                     index("i_u_evrak_no", "UR_EVRAKNO", CaseInsensitive),
                     index("i_u_ur_grubu", "UR_GRUBU", CaseInsensitive),
                     index("i_u_ur_ozkod1", "UR_OZKOD1", CaseInsensitive),
                     index("i_u_ur_ozkod2", "UR_OZKOD2", CaseInsensitive),
                 });
}

// The edit buffer numbers its rows itself with AUTO_URTMPNO and carries the number of the
// production in AUTO_URNO.
db::TableDef u_tmp()
{
    // AUTO_URNO is a plain number here, not an Auto column: it has to hold a value taken from
    // uretim, and an automatic column would give out numbers of its own.
    auto cols = columns({{"AUTO_URTMPNO", Auto}, {"AUTO_URNO", N}}, productionColumns());
    // The buffer is declared without indexes, so the sort orders of the production list can't be
    // used on it.
    return table("u_tmp.DB", std::move(cols), "AUTO_URTMPNO");
}

// A part row points to its production through URNO and to the part used through STOKNO. It also
// repeats data of the production, such as UR_TAR, UR_TURU and EVRAK_NO, so that reports can filter
// and sort part rows without a join. The price of this is that a change to the production has to
// be written to its part rows too.
db::TableDef u_hrkt()
{
    // The CARI columns describe the stock being produced, not a customer account: index
    // i_u_h_carino finds the parts that went into a product, while i_u_h_stokno finds the uses of
    // a part. Some index names also differ from their columns: i_u_h_vade_tar sorts by BITIS_TAR,
    // and i_u_h_fat_tar by UR_TAR and UR_SAAT. LOGICAL# stops at 4 because LOGICAL5 has its own
    // entry above; a run up to 5 would declare that column twice.
    return table("u_hrkt.DB",
                 columns({
                     {"AUTO_UHNO", Auto},
                     {"URNO", N},
                     {"UH_KODU", A, 20},
                     {"OZKOD1", A, 20},
                     {"OZKOD2", A, 20},
                     {"STOKNO", N},
                     {"S_KODU", A, 20},
                     {"CINSI", A, 80},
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
                     {"CARINO", N}, // the produced stock
                     {"CARI_KODU", A, 20},
                     {"CARI_ADI", A, 25}, // the produced stock's name
                     {"CARI_SOYADI", A, 25},
                     {"CARI_GRUBU", A, 20}, // production group
                     {"STOK_GRUBU", A, 30},
                     {"STOK_TURU", A, 20},
                     {"F_KDV_DHL_HRC", A, 5},
                     {"UR_TAR", D},
                     {"UR_SAAT", T},
                     {"UR_TURU", L},
                     {"EMIR_TAR", D},
                     {"BITIS_TAR", D},
                     {"ISL_TUR", A, 15},
                     {"EVRAK_NO", A, 20},
                     {"MUHASEBELENDI", L},
                     {"ACIKLAMA", A, 255},
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 15},
                     {"MIKTAR_BRUT", N},
                     {"BIRIM2_MIKTARI", N},
                     {"PARTINO", A, 25},
                     {"DEPONO", A, 25},
                     {"RENK", A, 15},
                     {"RENKKODU", A, 15},
                     {"BEDENNO", A, 15},
                     {"BIRIM2", A, 15},
                     {"LOGICAL5", L}, // the production is an order
                     {"HESAP_PRM", A, 2},
                     // Columns of the table that no field binds.
                     {"LOGICAL#", L, 0, 1, 4},
                     {"ALPHA3", A, 25},
                     {"ALPHA4", A, 50},
                     {"ALPHA5", A, 100},
                     {"ALPHA6", A, 255},
                     {"NUMBER#", N, 0, 1, 5},
                     {"DATE1", D},
                     {"DATE2", D},
                     {"TIME1", T},
                     {"TIME2", T},
                     {"MEMO1", Memo},
                     {"UR_HESAP", A, 10},
                 }),
                 "AUTO_UHNO",
                 {
                     index("i_u_h_stokno", "STOKNO", CaseInsensitive),
                     index("i_u_h_cinsi", "CINSI", CaseInsensitive),
                     index("i_u_h_dvz_smg", "DVZ_SMG", CaseInsensitive),
                     index("i_u_h_carino", "CARINO", CaseInsensitive),
                     index("i_u_h_cari_adi", "CARI_ADI", CaseInsensitive),
                     index("i_u_h_cari_grubu", "CARI_GRUBU", CaseInsensitive),
                     index("i_u_h_stok_grubu", "STOK_GRUBU", CaseInsensitive),
                     index("i_u_h_ozkod1", "OZKOD1", CaseInsensitive),
                     index("i_u_h_ozkod2", "OZKOD2", CaseInsensitive),
                     index("i_u_h_emir_tar", "EMIR_TAR", CaseInsensitive),
                     index("i_u_h_vade_tar", "BITIS_TAR", CaseInsensitive),
                     index("i_u_h_isl_tur", "ISL_TUR", CaseInsensitive),
                     index("i_u_h_evrak_no", "EVRAK_NO", CaseInsensitive),
                     index("i_u_h_kodu", "UH_KODU", CaseInsensitive),
                     index("i_urno", "URNO", CaseInsensitive),
                     index("i_u_h_fat_tar", "UR_TAR;UR_SAAT", CaseInsensitive),
                     index("i_u_h_fat_saat", "UR_SAAT;UR_TAR", CaseInsensitive),
                     // What the inputs report's subtotals sum over the part rows, read from a narrow
                     // index instead of the wide rows, in the order they are grouped (the held mark,
                     // the currency, the side; exact symbols), with the order mark and the amounts
                     // with their VAT.
                     index("i_rapor_ozeti",
                           "HESAP;DVZ_SMG;UR_TURU;LOGICAL5;KDV_DHL_HRC;KDV_YUZDE;KPB_STR_TOP;DVZ_STR_TOP"),
                 });
}

// AUTO_UHNO and URNO are plain numbers that tie a buffered row to its part row and its production,
// while AUTO_URHTMPNO numbers the buffer's own rows. The columns shared with u_hrkt have the same
// types and widths but not the same order (ACIKLAMA and DVZ_SMG stand elsewhere), so rows have to
// be copied by column name, not by position. A column added to one table for editing is needed in
// the other too.
db::TableDef uh_tmp()
{
    // The part-row buffer; the header fields of a part row are filled when it is saved.
    return table("uh_tmp.DB",
                 columns({
                     {"AUTO_URHTMPNO", Auto},
                     {"AUTO_UHNO", N},
                     {"URNO", N},
                     {"UH_KODU", A, 20},
                     {"OZKOD1", A, 20},
                     {"OZKOD2", A, 20},
                     {"STOKNO", N},
                     {"S_KODU", A, 20},
                     {"CINSI", A, 80},
                     {"ISLEM", L},
                     {"HESAP", L},
                     {"KPB_FIYATI", N},
                     {"DVZ_FIYATI", N},
                     {"MIKTAR", N},
                     {"BIRIM", A, 20},
                     {"KPB_TUTARI", N},
                     {"DVZ_TUTARI", N},
                     {"KPB_STR_TOP", N},
                     {"DVZ_STR_TOP", N},
                     {"ACIKLAMA", A, 255},
                     {"KDV_DHL_HRC", L},
                     {"ISK_YUZDE", N},
                     {"KDV_YUZDE", N},
                     {"DOVIZFIYATLARINI_KULLAN", L},
                     {"STOK_DOVIZ_PARASIMGE", A, 4},
                     {"STOK_GRUBU", A, 30},
                     {"STOK_TURU", A, 20},
                     {"STOK_KPB_ALIS", N},
                     {"STOK_DVZ_ALIS", N},
                     {"STOK_ALIS_BIRIMI", A, 20},
                     {"HRKT_STR_TOP", N},
                     {"HRKT_PARASIMGE", A, 4},
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 15},
                     {"DVZ_SMG", A, 4},
                     {"MIKTAR_BRUT", N},
                     {"BIRIM2_MIKTARI", N},
                     {"PARTINO", A, 25},
                     {"DEPONO", A, 25},
                     {"RENK", A, 15},
                     {"RENKKODU", A, 15},
                     {"BEDENNO", A, 15},
                     {"BIRIM2", A, 15},
                     {"LOGICAL5", L},
                 }),
                 "AUTO_URHTMPNO");
}

// Productions and part rows carry their group as text, in UR_GRUBU and CARI_GRUBU, and have no
// AUTO_URETIMGRUPNO column. Renaming a group here therefore leaves the rows already stored under
// the old name as they are.
db::TableDef u_grup()
{
    return table("u_grup.db",
                 columns({
                     {"AUTO_URETIMGRUPNO", Auto},
                     {"ADI", A, 30},
                     {"ACIKLAMA", A, 255},
                 }),
                 "AUTO_URETIMGRUPNO", {index("i_ugrup_adi", "ADI", CaseInsensitive)});
}

// A row says how much of one stock goes into another, so a product with five parts has five rows
// with the same URETILECEK_STOKNO, which the first index brings together. KULLANILACAK_STOKNO has
// no index, so finding the products that use a part means reading through the table. NUMBER2 is a
// stored product: a price of 12.50 and a quantity of 4 give 50, and whoever changes either factor
// has to write it again.
db::TableDef u_plani()
{
    // The views show the part's name and unit as lookups into the stock cards; the CINSI column
    // stays in the table (it carries the name index) without a field bound to it.
    return table("u_plani.db",
                 columns({
                     {"AUTO_URETIM_NO", Auto},
                     {"URETILECEK_STOKNO", N},
                     {"KULLANILACAK_STOKNO", N},
                     {"KULLANILACAK_MIKTAR", N},
                     {"CINSI", A, 80},
                     {"NUMBER1", N}, // unit price last shown
                     {"NUMBER2", N}, // NUMBER1 x KULLANILACAK_MIKTAR
                     {"MIKTAR_BRUT", N},
                     {"BIRIM2_MIKTARI", N},
                     {"PARTINO", A, 25},
                     {"DEPONO", A, 25},
                     {"RENK", A, 15},
                     {"RENKKODU", A, 15},
                     {"BEDENNO", A, 15},
                     {"BIRIM2", A, 15},
                 }),
                 "AUTO_URETIM_NO",
                 {
                     index("i_uretilecekstokno", "URETILECEK_STOKNO"),
                     index("i_cinsi", "CINSI", CaseInsensitive),
                 });
}

// A buffer for the report's subtotals. Amounts and their counter-values stand side by side, split
// into ALIS and SATIS, so one row carries both sides of a subtotal.
db::TableDef ru_tmp()
{
    return table("ru_tmp.db",
                 columns({
                     {"AUTO_RU_TMP_NO", Auto},
                     {"HESAP", A, 4},
                     {"ALIS_TUTARLARI_TOPLAMI", N},
                     {"SATIS_TUTARLARI_TOPLAMI", N},
                     {"ALIS_KPB_KARSILIGI", N},
                     {"SATIS_KPB_KARSILIGI", N},
                     {"NUMBER1", N},
                     {"NUMBER2", N}, // VAT of splits and of productions
                 }),
                 "AUTO_RU_TMP_NO");
}

// Has the same four totals as ru_tmp but no key: the empty last argument declares none, and there
// is no record number to find a row by again.
db::TableDef ruh_tmp()
{
    return table("ruh_tmp.db",
                 columns({
                     {"HESAP", A, 4},
                     {"ALIS_TUTARLARI_TOPLAMI", N},
                     {"SATIS_TUTARLARI_TOPLAMI", N},
                     {"ALIS_KPB_KARSILIGI", N},
                     {"SATIS_KPB_KARSILIGI", N},
                     {"ALPHA1", A, 10},
                     {"NUMBER1", N},
                 }),
                 "");
}

// Takes the table name as a parameter because uretim and u_tmp share their columns; one set of
// entries makes a production look the same in the list and while it is edited.
void productionMetaOf(std::vector<ColumnMeta>& m, const char* t)
{
    // A tag picks the group of decimals a column is shown with. 10 is the group of the own
    // currency, so it goes to the KPB amounts.
    tagAll(m, t, 10,
           {"UR_KPB_KDVTUTAR", "UR_KPB_ARATOPLAM", "UR_KPB_BIRIMMALIYET", "UR_KPB_GENELMALIYET", "KPB_ISCILIK_FIYAT",
            "KPB_ISCILIK_TUTAR"});
    // The DVZ amounts form a second group, and the two exchange rates are shown with the same
    // decimals as these amounts.
    tagAll(m, t, 20,
           {"UR_DVZ_KDVTUTAR", "UR_DVZ_ARATOPLAM", "UR_DVZ_BIRIMMALIYET", "UR_DVZ_GENELMALIYET", "DVZ_SATIS_KURU",
            "DVZ_ALIS_KURU", "DVZ_ISCILIK_FIYAT", "DVZ_ISCILIK_TUTAR"});
    // Quantities have a group of their own. BIRIM2_MIKTAR_FIRE is in it as well, although the
    // stock tables give their second-unit quantities tag 40.
    tagAll(m, t, 30, {"UR_STOKMIKTARI", "UR_STOKFIRESI", "MIKTAR_BRUT", "BIRIM2_MIKTAR_FIRE"});
    // The text before the semicolon is shown for true and the one after it for false: LOGICAL10
    // reads "Fire Hariç" when true and "Fire Dahil" when false. Swapping the two halves would turn
    // the meaning of stored rows around on screen.
    meta(m, t,
         {
             shows("MUHASEBELENDI", "Evet;Hayır"),
             shows("C_HESAP", "Dvz;Kpb"),
             shows("FASON_URETIM", "Fason;İşyerinde"),
             shows("LOGICAL10", "Fire Hariç;Fire Dahil"),
         });
}

// Serves the part rows and their buffer, which differ in the tag of one column; that tag comes in
// as rowTotalTag.
void partRowMetaOf(std::vector<ColumnMeta>& m, const char* t, int rowTotalTag)
{
    // The part quantity carries Tag 10 as the table defines it.
    tagAll(m, t, 10, {"KPB_FIYATI", "MIKTAR", "KPB_TUTARI", "KPB_STR_TOP", "STOK_KPB_ALIS"});
    // The foreign-currency counterparts of the amounts above, column by column, except that MIKTAR
    // has none.
    tagAll(m, t, 20, {"DVZ_FIYATI", "DVZ_TUTARI", "DVZ_STR_TOP", "STOK_DVZ_ALIS"});
    // HRKT_STR_TOP is kept out of the two lists above because its tag depends on the table: 20 in
    // u_hrkt and 10 in uh_tmp.
    tagAll(m, t, rowTotalTag, {"HRKT_STR_TOP"});
    // KDV_DHL_HRC can be given texts here because it is a logical in the part rows. In the
    // production itself it is a text column, so productionMetaOf() has no entry for it.
    meta(m, t, {shows("HESAP", "Dvz;Kpb"), shows("KDV_DHL_HRC", "Dahil;Hariç")});
}

} // namespace

std::vector<db::TableDef> productionTables()
{
    // A table function that is missing from this list stays unknown outside the file, even if
    // productionMeta() has entries for it.
    return {uretim(), u_tmp(), u_hrkt(), uh_tmp(), u_grup(), ru_tmp(), ruh_tmp(), u_plani()};
}

void productionMeta(std::vector<ColumnMeta>& m)
{
    // The names have to match the table definitions without their extension; the compiler can't
    // notice a wrong one. u_grup and u_plani get no entries.
    productionMetaOf(m, "uretim");
    productionMetaOf(m, "u_tmp");
    // The last argument is the tag of the row total, the one setting in which the stored rows and
    // the buffer differ.
    partRowMetaOf(m, "u_hrkt", 20);
    partRowMetaOf(m, "uh_tmp", 10);
    // Set apart from partRowMetaOf() because uh_tmp has no MUHASEBELENDI column.
    meta(m, "u_hrkt", {shows("MUHASEBELENDI", "Evet;Hayır")});
    // The subtotals read in the own currency's decimals, the counter-values and VAT sums too.
    tagAll(m, "ru_tmp", 10,
           {"ALIS_TUTARLARI_TOPLAMI", "SATIS_TUTARLARI_TOPLAMI", "ALIS_KPB_KARSILIGI", "SATIS_KPB_KARSILIGI", "NUMBER1",
            "NUMBER2"});
    // NUMBER1 is left out here, although it is tagged in ru_tmp.
    tagAll(m, "ruh_tmp", 10,
           {"ALIS_TUTARLARI_TOPLAMI", "SATIS_TUTARLARI_TOPLAMI", "ALIS_KPB_KARSILIGI", "SATIS_KPB_KARSILIGI"});
}

} // namespace core::catalogue::detail

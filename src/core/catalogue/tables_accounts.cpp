// Tables of the accounts, cash and currencies subsystem: account cards and name lists, account
// movements, balances per account and currency, currencies and rates, and the report buffers.

#include "core/catalogue/subsystems.h"
#include "core/catalogue/table_rows.h"

namespace core::catalogue::detail {

using namespace rows;

namespace {

// The autoincrement AUTO_CARINO is the key, and the CARINO number columns of c_hrkt and bakiye
// point to it. No index here is Unique, so the definition itself does not refuse two cards with
// the same CARIKODU. Names, title, group and profession are indexed without regard to case, while
// CARIKODU and the two OZKOD columns are indexed exactly as typed.
db::TableDef cari()
{
    // Column order matters in the electronic-document block: a column put in the middle would give
    // new tables a different order from older ones that received the block step by step. The run
    // E_EK_BOOL_# with 3 and 10 becomes E_EK_BOOL_3 to E_EK_BOOL_10, eight logical columns. Its 0
    // is the unused size, which has to be written because first and last are positional and follow
    // it.
    return table("cari.DB",
                 columns({
                     {"AUTO_CARINO", Auto},
                     {"ADI", A, 25},
                     {"SOYADI", A, 25},
                     {"MESLEGI", A, 25},
                     {"TICARIUNVANI", A, 100},
                     {"BABAADI", A, 25},
                     {"CARIKODU", A, 20},
                     {"OZKOD1", A, 20},
                     {"OZKOD2", A, 20},
                     {"GRUBU", A, 20},
                     {"KAYITTARIHI", D},
                     {"VERGIDAIRESI", A, 20},
                     {"VERGINO", A, 20},
                     {"BANKA1", A, 50},
                     {"BANKA2", A, 50},
                     {"ALPHA4", A, 30}, // account number at bank 1
                     {"ALPHA5", A, 50}, // account number at bank 2
                     {"EVTEL", A, 15},
                     {"ISTEL", A, 15},
                     {"CEPTEL", A, 15},
                     {"FAX", A, 15},
                     {"MAIL", A, 100},
                     {"WEB", A, 50},
                     {"DOGUMTARIHI", D},
                     {"DOGUMYERI", A, 20},
                     {"ALPHA3", A, 20}, // national identity number
                     {"FOTO_YOLU", A, 255},
                     {"FOTO_TRANSPARENT", L},
                     {"FOTO_ORTALA_UZAT", L},
                     {"EV_ADRESI", Memo},
                     {"IS_ADRESI", Memo},
                     {"NOT", Memo},
                     {"COK_KULLANDIGI_DVZ_BIRIMI", A, 4},
                     {"ISKONTO", N},
                     {"FAT_ALTI_ISK_VAR", L},
                     {"NUMBER1", N},     // purchase invoice bottom discount
                     {"NUMBER2", N},     // sales price level 1 .. 4
                     {"LOGICAL1", L},    // on the black list
                     {"ALPHA7", A, 100}, // performance word
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 15},
                     {"DATE1", D},
                     {"TIME1", T}, // last change of the card
                     {"DATE2", D}, // latest movement
                     {"NUMBER5", N},
                     {"LOGICAL6", L},
                     // Electronic-document block, in the order it is added to older tables.
                     {"E_ULKE", A, 35},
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
                     {"E_KARGOADRES", A, 255},
                     {"E_ADRES_EK_1", A, 50},
                     {"E_ADRES_EK_2", A, 100},
                     {"E_ADRES_EK_BOOL_1", L},
                     {"E_ADRES_EK_BOOL_2", L},
                     {"E_FATURA_KULLANICISI", L},
                     {"E_EK_BOOL_#", L, 0, 3, 10},
                     {"E_EMAIL", A, 100},
                     {"E_EMAIL2", A, 100},
                     {"E_IRTIBAT_TEL", A, 40},
                     {"E_EMAIL_LISTEDEN_CIKAR", L},
                     {"E_EMAIL_LISTEDEN_CIKIS_TARIHI", D},
                     {"SMS_LISTEDEN_CIKAR", L},
                     {"SMS_LISTEDEN_CIKIS_TARIHI", D},
                 }),
                 "AUTO_CARINO",
                 {
                     index("i_bilgkodu", "AUTO_CARINO"),
                     index("i_carikodu", "CARIKODU"),
                     index("i_grubu", "GRUBU", CaseInsensitive),
                     index("i_ozkod1", "OZKOD1"),
                     index("i_ozkod2", "OZKOD2"),
                     index("i_adi", "ADI", CaseInsensitive),
                     index("i_soyadi", "SOYADI", CaseInsensitive),
                     index("i_ticunv", "TICARIUNVANI", CaseInsensitive),
                     index("i_meslegi", "MESLEGI", CaseInsensitive),
                     index("i_babaadi", "BABAADI", CaseInsensitive),
                 });
}

// Because the lists share one autoincrement key, the numbers within a single list can have gaps,
// and reading one list means skipping the rows whose column for it is empty. LOGICAL5 has a
// meaning only on rows that fill ALPHA3. Just the account groups and the banks have an index of
// their own; depots, sizes and colours are found without one.
db::TableDef c_grup()
{
    // Six name lists in one table; a row belongs to the list whose column is filled.
    return table("c_grup.DB",
                 columns({
                     {"AUTO_CARIGRUPNO", Auto},
                     {"GRUPADI", A, 30}, // account group
                     {"ACIKLAMA", A, 255},
                     {"ALPHA4", A, 100}, // bank
                     {"ALPHA3", A, 30},  // depot
                     {"LOGICAL5", L},    // the depot is a scrap depot
                     {"ALPHA1", A, 15},  // size
                     {"ALPHA2", A, 25},  // colour
                     {"NUMBER5", N},     // web-shop identifier
                 }),
                 "AUTO_CARIGRUPNO",
                 {
                     index("i_cgrup_adi", "GRUPADI", CaseInsensitive),
                     index("i_cg_bankaadi", "ALPHA4", CaseInsensitive),
                 });
}

// An amount is described by three columns together: H_TUTAR is the figure, H_PARABIRIMI its
// currency and TUTAR_TUR its side, where true is debit and false is credit, as accountsMeta words
// it. H_TUTAR carries no side of its own in this layout, so a sum has to be split by TUTAR_TUR to
// give a balance.
db::TableDef c_hrkt()
{
    // CARIKODU, CARIOZKOD1, CARIOZKOD2, CARIGRUBU and CARITICUNVANI have the widths of their
    // counterparts in cari (20, and 100 for the title), so widen both sides together or a longer
    // card value will not fit here. In the two compound indexes that start with CARINO, the field
    // order is essential: the fields matched exactly come first, then those that are summed or
    // sorted. Dropping H_TUTAR from the first would force the balance sums to read the rows
    // themselves.
    return table("c_hrkt.DB",
                 columns({
                     {"AUTO_CHAREKETNO", Auto},
                     {"CARINO", N},
                     {"KPB_TUTAR", N},
                     {"DOVIZ_TUTAR", N},
                     {"DOVIZ_SIMGE", A, 4},
                     {"DVZ_ALIS", N},
                     {"DVZ_SATIS", N},
                     {"ISL_TUR", A, 15},
                     {"ISL_TRH", D},
                     {"ISL_SAAT", T},
                     {"VADE_TRH", D},
                     {"HRKT_KODU", A, 15},
                     {"OZELKODU", A, 15},
                     {"EVRAKNO", A, 20},
                     {"ACIKLAMA", A, 255},
                     {"ISLENDIGI_YER", A, 1},
                     {"H_TUTAR", N},
                     {"H_PARABIRIMI", A, 4},
                     {"TUTAR_TUR", L},
                     {"CARIKODU", A, 20},
                     {"CARIOZKOD1", A, 20},
                     {"CARIOZKOD2", A, 20},
                     {"CARIGRUBU", A, 20},
                     {"CARIADISOYADI", A, 40},
                     {"CARITICUNVANI", A, 100},
                     {"ISLEM", L},
                     {"HESAP", L},
                     {"DOVIZLI_ISLEM", L},
                     {"FATURAYSA_AUTO_FATNO", N},
                     {"LOGICAL#", L, 0, 1, 6},
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 15},
                     {"ALPHA3", A, 20}, // letter of the running balance
                     {"ALPHA4", A, 20},
                     {"ALPHA5", A, 25},
                     {"ALPHA6", A, 30},
                     {"ALPHA7", A, 50}, // bank name
                     {"ALPHA8", A, 100},
                     {"ALPHA9", A, 255},
                     {"ALPHA10", A, 255}, // amount in words
                     {"NUMBER1", N},      // running balance
                     {"NUMBER2", N},
                     {"NUMBER3", N},
                     {"NUMBER4", N},
                     {"NUMBER5", N}, // bulk operation number
                     {"NUMBER6", N},
                     {"DATE1", D},
                     {"DATE2", D},
                     {"TIME1", T}, // time of collection
                     {"MEMO1", Memo},
                     {"CEKSENETNO", A, 20},
                 }),
                 "AUTO_CHAREKETNO",
                 {
                     index("i_carino", "CARINO"),
                     // The balance recompute's sums of one account in one currency, answered by the index alone.
                     index("i_carino_hparabirimi", "CARINO;H_PARABIRIMI;TUTAR_TUR;H_TUTAR"),
                     index("i_carikodu", "CARIKODU"),
                     index("i_carigrubu", "CARIGRUBU", CaseInsensitive),
                     index("i_bilgkodu", "AUTO_CHAREKETNO"),
                     index("i_hrktkodu", "HRKT_KODU"),
                     index("i_ozelkodu", "OZELKODU"),
                     index("i_evrakno", "EVRAKNO"),
                     index("i_islemturu", "ISL_TUR", CaseInsensitive),
                     index("i_islemtarihi", "ISL_TRH;ISL_SAAT"),
                     index("i_vadetarihi", "VADE_TRH"),
                     // An invoice finds its own movements by its key.
                     index("i_faturaysa_auto_fatno", "FATURAYSA_AUTO_FATNO"),
                     // One account's movements in date order (the statement, the carry-over before a moment),
                     // read from the index without sorting.
                     index("i_carino_islemtarihi", "CARINO;ISL_TRH;ISL_SAAT"),
                 });
}

// A row is identified by CARINO together with PARASIMGE, so an account that uses three currencies
// has three rows. The definition does not enforce this: the key is a plain autoincrement number
// and the index on CARINO is not Unique, so code that adds a row has to look for an existing one
// first.
db::TableDef bakiye()
{
    // The DEVIR_, HAREKET_ and TOPLAM_ groups repeat the same four columns: debit, credit, balance
    // and the word for the balance's side. PARASIMGE is 4 wide like H_PARABIRIMI in c_hrkt and
    // SIMGESI in the currency tables, so one symbol fits them all. The index name i_carino also
    // occurs in c_hrkt; index names are unique only within a table, so an index has to be
    // addressed with its table.
    return table("bakiye.DB",
                 columns({
                     {"AUTO_BAKIYENO", Auto},
                     {"CARINO", N},
                     {"PARASIMGE", A, 4},
                     {"DEVIR_BORC", N},
                     {"DEVIR_ALACAK", N},
                     {"DEVIR_BAKIYE", N},
                     {"DEVIR_BAKIYETUR", A, 8},
                     {"HAREKET_BORC", N},
                     {"HAREKET_ALACAK", N},
                     {"HAREKET_BAKIYE", N},
                     {"HAREKET_BAKIYETUR", A, 8},
                     {"TOPLAM_BORC", N},
                     {"TOPLAM_ALACAK", N},
                     {"TOPLAM_BAKIYE", N},
                     {"TOPLAM_BAKIYETUR", A, 8},
                     {"LIMIT_KULLAN", L},
                     {"BORC_BAKIYESI_LIMITI", N},
                     {"ALACAK_BAKIYESI_LIMITI", N},
                     {"BORC_LIMIT_UYARISI_VAR", L},
                     {"ALACAK_LIMIT_UYARISI_VAR", L},
                     {"KPBTOPLAM_BORC", N},
                     {"KPBTOPLAM_ALACAK", N},
                     {"KPBTOPLAM_BAKIYE", N},
                     {"KPBTOPLAM_BAKIYETUR", A, 8},
                     {"ALPHA1", A, 15},
                     {"ALPHA2", A, 20},
                 }),
                 "AUTO_BAKIYENO", {index("i_carino", "CARINO")});
}

// This table passes no index list and so gets the empty default: a search by SIMGESI has no index
// to use, and a repeated symbol is not refused by the definition.
db::TableDef dvz_brm()
{
    // The extension is lower case here but upper case in cari.DB and others, so code comparing
    // file names should not assume one spelling.
    return table("dvz_brm.db",
                 columns({
                     {"AUTO_DVZ_BRMNO", Auto},
                     {"SIMGESI", A, 4},
                     {"ADI", A, 30},
                     {"GUNLUKKURGIRISUYARISI", L},
                     {"KULLANILDIGI_CH_SAYISI", N},
                     {"KULLANILDIGI_SH_SAYISI", N},
                     {"KULLANILDIGI_FH_SAYISI", N},
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 10},
                 }),
                 "AUTO_DVZ_BRMNO");
}

// A currency can have several rates on one day, because SAAT is part of the ordering. With rates
// entered at 09:00 and 14:00, a seek for 10:30 in i_simgesi_tarih_saat lands between the two
// entries, next to the 09:00 rate. That works only while SIMGESI is the first field; in
// i_tarih_saat the rates of different currencies are mixed.
db::TableDef dvz_dty()
{
    // SIMGESI and ADI have the same widths as in dvz_brm (4 and 30), and DVZ_BRMNO is the number
    // column matching its key. The CaseInsensitive flag applies to a whole index, but in the
    // compound one it matters only for SIMGESI, since dates and times have no case.
    return table("dvz_dty.db",
                 columns({
                     {"AUTO_DVZ_DTY_NO", Auto},
                     {"DVZ_BRMNO", N},
                     {"TARIH", D},
                     {"SAAT", T},
                     {"ALISKURU", N},
                     {"SATISKURU", N},
                     {"ACIKLAMA", A, 255},
                     {"SIMGESI", A, 4},
                     {"ADI", A, 30},
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 10},
                 }),
                 "AUTO_DVZ_DTY_NO",
                 {
                     index("i_dvz_brmno", "DVZ_BRMNO"),
                     index("i_tarih_saat", "TARIH;SAAT"),
                     // The rate of a moment: one seek by symbol (Turkish case folding), then date and time.
                     index("i_simgesi_tarih_saat", "SIMGESI;TARIH;SAAT", CaseInsensitive),
                     index("i_simgesi", "SIMGESI", CaseInsensitive),
                     index("i_adi", "ADI", CaseInsensitive),
                     index("i_tarih", "TARIH"),
                     index("i_saat", "SAAT"),
                     index("i_aliskuru", "ALISKURU"),
                     index("i_satiskuru", "SATISKURU"),
                 });
}

// Subtotal rows of the movement report, statement and cash book; the carry-over rows of the
// statement and cash book have the same layout.
std::vector<db::ColumnDef> subtotalColumns(const char* key)
{
    // The key column is built on its own because its name is the one difference between the tables
    // that use this layout. The name must not contain '#', which would be read as a numbered run.
    auto cols = columns({{key, Auto}});
    // The runs expand to LOGICAL1 to LOGICAL5 and NUMBER1 to NUMBER6; the ALPHA columns are
    // written out because a run has a single width and theirs differ. A change here reaches both
    // ch_tmp and cha_tmp, but not cb_tmp, which has its own list.
    append(cols,
           {
               {"HESAP", A, 4},
               {"TOPLAMBORC", N},
               {"TOPLAMALACAK", N},
               {"TOPLAMBAKIYE", N},
               {"BAKIYETUR", A, 10},
               {"LOGICAL#", L, 0, 1, 5},
               {"ALPHA1", A, 10}, // "UST" marks a carry-over row
               {"ALPHA2", A, 15},
               {"ALPHA3", A, 25}, // second key: the cash book's kind word
               {"ALPHA4", A, 30},
               {"ALPHA5", A, 50},
               {"ALPHA6", A, 100},
               {"ALPHA7", A, 100},
               {"ALPHA8", A, 255},
               {"ALPHA9", A, 255},
               {"NUMBER#", N, 0, 1, 6},
               {"DATE1", D},
               {"DATE2", D},
               {"TIME1", T},
               {"TIME2", T},
               {"MEMO1", Memo},
           });
    return cols;
}

db::TableDef ch_tmp()
{
    // The key name is given twice, once to create the column and once to declare it as the key.
    // The two must agree, or the key would name a column the table does not have.
    return table("ch_tmp.DB", subtotalColumns("AUTO_CHTMPNO"), "AUTO_CHTMPNO");
}

// It differs from ch_tmp only in its file and key names, so code that fills or reads the other
// columns by name can serve both tables.
db::TableDef cha_tmp()
{
    return table("cha_tmp.db", subtotalColumns("AUTO_CHATMPNO"), "AUTO_CHATMPNO");
}

// This is a shorter relative of the subtotal layout, not a copy: ALPHA2 is absent, ALPHA1 is 15
// wide instead of 10 and ALPHA3 is 30 instead of 25. Move rows between the two layouts by column
// name, not by position.
db::TableDef cb_tmp()
{
    // The TOPLAM columns keep the names used in subtotalColumns because accountsMeta tags all
    // three buffers in one loop.
    return table("cb_tmp.DB",
                 columns({
                     {"AUTO_CBTMPNO", Auto},
                     {"HESAP", A, 4},
                     {"TOPLAMBORC", N},
                     {"TOPLAMALACAK", N},
                     {"TOPLAMBAKIYE", N},
                     {"BAKIYETUR", A, 10},
                     {"ALPHA1", A, 15}, // "Liste" on the cash book's list-total rows
                     {"ALPHA3", A, 30}, // the cash book's kind word
                 }),
                 "AUTO_CBTMPNO");
}

} // namespace

// The table functions above are local to this file, so this list is their only way out: a new
// table that is not added here never reaches the catalogue. Each call builds the definitions
// afresh.
std::vector<db::TableDef> accountsTables()
{
    return {cari(), bakiye(), dvz_brm(), dvz_dty(), c_hrkt(), c_grup(), ch_tmp(), cb_tmp(), cha_tmp()};
}

// Entries are appended to m and what it already holds is left to the caller. Tables are named here
// without their extension, "c_hrkt" for "c_hrkt.DB". Table and column names are plain strings, so
// the compiler will not notice when a column renamed above keeps its old name here.
void accountsMeta(std::vector<ColumnMeta>& m)
{
    tagAll(m, "c_hrkt", 10, {"KPB_TUTAR"});
    // These two amounts are in the currency of their own row, given by DOVIZ_SIMGE and
    // H_PARABIRIMI, and get a different tag from KPB_TUTAR. tagAll takes one tag per call, hence
    // the separate calls.
    tagAll(m, "c_hrkt", 20, {"DOVIZ_TUTAR", "H_TUTAR"});
    // In a pair of words the first stands for true. ISLEM and HESAP use the same two words in
    // opposite order: true reads "Kpb" for ISLEM but "Dvz" for HESAP, so aligning them would
    // reverse what one column shows. In the rate formats the part after the semicolon is for
    // negative values, and only the display pattern groups digits: 1234.5 is shown as 1,234.500
    // but edited as 1234.500, with separators depending on the locale.
    meta(m, "c_hrkt",
         {
             timeMask("ISL_SAAT"),
             shows("TUTAR_TUR", "Borç;Alacak"),
             shows("ISLEM", "Kpb;Dvz"),
             shows("HESAP", "Dvz;Kpb"),
             formats("DVZ_ALIS", ",0.000;-,0.000", "0.000;-0.000"),
             formats("DVZ_SATIS", ",0.000;-,0.000", "0.000;-0.000"),
         });
    // The two limits carry the same tag as the debit, credit and balance figures, so code that
    // goes by the tag treats a limit and the balance it belongs to alike.
    tagAll(m, "bakiye", 20,
           {"DEVIR_BORC", "DEVIR_ALACAK", "DEVIR_BAKIYE", "HAREKET_BORC", "HAREKET_ALACAK", "HAREKET_BAKIYE",
            "TOPLAM_BORC", "TOPLAM_ALACAK", "TOPLAM_BAKIYE", "BORC_BAKIYESI_LIMITI", "ALACAK_BAKIYESI_LIMITI"});
    meta(m, "bakiye", {shows("LIMIT_KULLAN", "Evet;Hayır")});
    // The patterns repeat those of DVZ_ALIS and DVZ_SATIS in c_hrkt, so a rate looks the same in
    // the rate list and on a movement; change them together. Three decimals are shown, so a stored
    // 1.23456 appears as 1.235.
    meta(m, "dvz_dty",
         {
             timeMask("SAAT"),
             formats("ALISKURU", ",0.000;-,0.000", "0.000;-0.000"),
             formats("SATISKURU", ",0.000;-,0.000", "0.000;-0.000"),
         });
    // Nine columns are tagged, three in each buffer, with the tag that KPB_TUTAR has. A buffer
    // added to this loop must have all three columns under these exact names.
    for (const char* buffer : {"ch_tmp", "cha_tmp", "cb_tmp"})
        tagAll(m, buffer, 10, {"TOPLAMBORC", "TOPLAMALACAK", "TOPLAMBAKIYE"});
}

} // namespace core::catalogue::detail

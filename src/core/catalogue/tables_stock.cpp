// Tables of the stock subsystem: stock cards with their code tables and barcodes, stock
// movements, balance rows per variant, the grouped movement rows and the report buffers.

#include "core/catalogue/subsystems.h"
#include "core/catalogue/table_rows.h"

namespace core::catalogue::detail {

using namespace rows;

namespace {

// The card keeps quantities such as KALAN_MIKTAR as stored columns, in the main and in the second
// unit, so lists can show stock without adding up movements. The table doesn't compute them: code
// that posts a movement has to update the card as well. Group, kind, unit and supplier are kept as
// text, not as a reference to the code tables.
db::TableDef stok()
{
    // KPB_SATIS_# and DOVIZ_SATIS_# give four sale prices each. stockMeta() lists them by their
    // full names, so a fifth price would need an entry there too. Codes are indexed with exact
    // case and names without: "ab1" and "AB1" are two different values in i_stokkodu but equal in
    // i_cinsi. In the two-column indexes, cards of the same group follow each other by CINSI.
    return table("stok.DB",
                 columns({
                     {"AUTO_STOKNO", Auto},
                     {"STOKKODU", A, 20},
                     {"CINSI", A, 80},
                     {"GRUBU", A, 30},
                     {"TURU", A, 20},
                     {"BIRIMI", A, 20},
                     {"BIRIM2", A, 15},
                     {"BIRIM3", A, 15},
                     {"BUYUKBIRIMI", A, 20},
                     {"BIRIMLERORANI", N},
                     {"OZKOD1", A, 20},
                     {"OZKOD2", A, 20},
                     {"KALITE", A, 15},
                     {"TOPTANCISI", A, 30},
                     {"YERNO", A, 15},
                     {"RAFNO", A, 15},
                     {"ALTLIMIT", N},
                     {"USTLIMIT", N},
                     {"IMALTARIHI", D},
                     {"SONKULTARIHI", D},
                     {"KAYITTARIHI", D},
                     {"ACIKLAMA", Memo},
                     {"DEV_MIKTAR", N},
                     {"HRKT_GIREN", N},
                     {"HRKT_CIKAN", N},
                     {"KALAN_MIKTAR", N},
                     {"BIRIM2_DEV_MIKTAR", N},
                     {"BIRIM2_HRKT_GIREN", N},
                     {"BIRIM2_HRKT_CIKAN", N},
                     {"BIRIM2_KALAN_MIKTAR", N},
                     {"KPB_ALIS", N},
                     {"KPB_SATIS_#", N, 0, 1, 4},
                     {"DOVIZ_ALIS", N},
                     {"DOVIZ_SATIS_#", N, 0, 1, 4},
                     {"DOVIZ_PARASIMGE", A, 4},
                     {"DOVIZFIYATLARINI_KULLAN", L},
                     {"FIYATLARA_KDV_DHL_HRC", L},
                     {"A_KDV", N},
                     {"S_KDV", N},
                     {"A_ISK", N},
                     {"S_ISK", N},
                     {"FOTO_YOLU", A, 255},
                     {"FOTO_TRANSPARENT", L},
                     {"FOTO_ORTALA_UZAT", L},
                     {"LIMITSINIRLARI_UYARISI", L},
                     {"EKSIYEDUSME_UYARISI", L},
                     {"SONKULLANMATARIH_UYARISI", L},
                     {"LOGICAL2", L},
                     {"NUMBER2", N}, // warn before expiry, days before
                     {"LOGICAL1", L},
                     {"NUMBER1", N},  // to be ordered, quantity to order
                     {"LOGICAL3", L}, // false raw material, true produced
                     {"LOGICAL5", L}, // kept out of the web shop
                     {"NUMBER4", N},  // planned price
                     {"NUMBER5", N},  // spreadsheet import batch
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 20},
                     {"ALPHA4", A, 50},
                     {"DATE1", D},
                     {"TIME1", T}, // moment of the latest post
                 }),
                 "AUTO_STOKNO",
                 {
                     // The sort orders of the lists; ties in the name.
                     index("i_stokkodu", "STOKKODU;CINSI"),
                     index("i_cinsi", "CINSI", CaseInsensitive),
                     index("i_grubu", "GRUBU;CINSI", CaseInsensitive),
                     index("i_turu", "TURU;CINSI", CaseInsensitive),
                     index("i_birimi", "BIRIMI;CINSI", CaseInsensitive),
                     index("i_toptanci", "TOPTANCISI;CINSI", CaseInsensitive),
                     index("i_kalitesi", "KALITE;CINSI", CaseInsensitive),
                     index("i_ozkod1", "OZKOD1;CINSI"),
                     index("i_ozkod2", "OZKOD2;CINSI"),
                 });
}

// A movement copies code, name, group and special codes from its stock card, in the widths the
// card has, so lists can sort and filter by them without a join. Such a copy doesn't follow later
// changes to the card by itself; STOKNO is the link that stays valid.
db::TableDef s_hrkt()
{
    // Index names count within their own table: i_stokkodu exists in stok as well, and i_stokno in
    // sh_bky. In i_variant the order of the columns matters: STOKNO comes first, so the index
    // serves a seek for a stock as well as one for a stock in a certain DEPONO, but not one for a
    // DEPONO alone. LOGICAL# includes LOGICAL5, which stockMeta() shows as "Fire".
    return table("s_hrkt.DB",
                 columns({
                     {"AUTO_STOKHAREKETNO", Auto},
                     {"STOKNO", N},
                     {"STOKKODU", A, 20},
                     {"STOKCINSI", A, 80},
                     {"STOKGRUBU", A, 30},
                     {"STOK_OZELKOD1", A, 20},
                     {"STOK_OZELKOD2", A, 20},
                     {"HRKT_KODU", A, 20},
                     {"OZELKODU", A, 20},
                     {"ISL_TUR", A, 15},
                     {"EVRAKNO", A, 20},
                     {"ISL_TRH", D},
                     {"ISL_SAAT", T},
                     {"VADE_TRH", D},
                     {"DOVIZLI_ISLEM", L},
                     {"ISLEM", L},
                     {"HESAP", L},
                     {"MIKTAR", N},
                     {"BIRIM", A, 20},
                     {"KPB_FIYATI", N},
                     {"KPB_TUTARI", N},
                     {"DVZ_FIYATI", N},
                     {"DVZ_TUTARI", N},
                     {"DVZ_SIMGESI", A, 4},
                     {"H_TUTARI", N},
                     {"H_PARASIMGE", A, 4},
                     {"TUTAR_TUR", L},
                     {"DVZ_ALIS", N},
                     {"DVZ_SATIS", N},
                     {"CARI_ADI_SOYADI", A, 50},
                     {"CARI_NO", N},
                     {"ISLENDIGI_YER", A, 1},
                     {"ACIKLAMA", A, 255},
                     {"FAT_HAREKETIYSE_AUTO_FHNO", N},
                     {"KAR_TUTARI", N},
                     {"STOK_KPB_ALIS", N},
                     {"STOK_DVZ_ALIS", N},
                     {"STOK_ALIS_BIRIMI", A, 20},
                     {"LOGICAL#", L, 0, 1, 5},
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 15},
                     {"ALPHA3", A, 25},
                     {"ALPHA4", A, 25},
                     {"ALPHA5", A, 50},
                     {"ALPHA6", A, 50},
                     {"ALPHA7", A, 100},
                     {"ALPHA8", A, 255},
                     {"ALPHA9", A, 255},
                     {"NUMBER#", N, 0, 1, 6},
                     {"DATE1", D},
                     {"DATE2", D},
                     {"TIME1", T},
                     {"TIME2", T},
                     {"MEMO1", Memo},
                     {"BIRIM2_MIKTARI", N},
                     {"PARTINO", A, 25},
                     {"DEPONO", A, 25},
                     {"RENK", A, 15},
                     {"RENKKODU", A, 15},
                     {"BEDENNO", A, 15},
                     {"BIRIM2", A, 15},
                 }),
                 "AUTO_STOKHAREKETNO",
                 {
                     index("i_stokno", "STOKNO"),
                     // The variant of a movement: the recompute of a balance row seeks on it.
                     index("i_variant", "STOKNO;DEPONO;PARTINO;RENK;RENKKODU;BEDENNO"),
                     index("i_stokkodu", "STOKKODU"),
                     index("i_stokgrubu", "STOKGRUBU", CaseInsensitive),
                     index("i_bilgkodu", "AUTO_STOKHAREKETNO"), // "Bilg.Kodu": the record number
                     index("i_hrktkodu", "HRKT_KODU"),
                     index("i_ozelkodu", "OZELKODU"),
                     index("i_evrakno", "EVRAKNO"),
                     index("i_isl_tur", "ISL_TUR", CaseInsensitive),
                     index("i_isl_trh", "ISL_TRH"),
                     index("i_vade_trh", "VADE_TRH"),
                     // An invoice line finds its own movement by its key.
                     index("i_fat_hareketi", "FAT_HAREKETIYSE_AUTO_FHNO"),
                 });
}

// A balance row belongs to one combination of STOKNO, DEPONO, PARTINO, RENK, RENKKODU and BEDENNO.
// These columns have the same types and widths as in s_hrkt; they must stay equal, since a value
// cut short on one side would no longer match when the balance is recomputed from the movements.
db::TableDef sh_bky()
{
    // The index covers STOKNO alone: it brings together the variants of a stock, and the one
    // wanted has to be picked from them by the other columns. The columns from CINSI on repeat
    // data of the card, so a balance list can be shown from this table by itself.
    return table("sh_bky.db",
                 columns({
                     {"AUTO_SH_AYRINTINO", Auto},
                     {"STOKNO", N},
                     {"HESAP", A, 4},
                     {"DEPONO", A, 25},
                     {"PARTINO", A, 25},
                     {"RENK", A, 15},
                     {"RENKKODU", A, 15},
                     {"BEDENNO", A, 15},
                     {"DEV_MIKTAR", N},
                     {"TOPGIREN", N},
                     {"TOPCIKAN", N},
                     {"KALAN_MIKTAR", N},
                     {"BIRIM2_DEV_MIKTAR", N},
                     {"BIRIM2_MIKTARI_GIREN", N},
                     {"BIRIM2_MIKTARI_CIKAN", N},
                     {"BIRIM2_KALAN_MIKTAR", N},
                     {"KPB_TOPGIRISTUTARI", N},
                     {"KPB_TOPCIKISTUTARI", N},
                     {"TOPGIRISTUTARI", N},
                     {"TOPCIKISTUTARI", N},
                     {"MIKTAR_BRUT_GIREN", N},
                     {"MIKTAR_BRUT_CIKAN", N},
                     {"NUMBER4", N},
                     {"NUMBER5", N}, // open-order quantities
                     {"NUMBER2", N},
                     {"NUMBER3", N}, // running carried-over quantities of the report
                     {"CINSI", A, 80},
                     {"STOKKODU", A, 20},
                     {"GRUBU", A, 30},
                     {"BIRIMI", A, 15},
                     {"BIRIM2", A, 15},
                     {"BIRIM3", A, 15},
                 }),
                 "AUTO_SH_AYRINTINO", {index("i_stokno", "STOKNO")});
}

// A stock can have several barcodes, one row for each. A row with BARKOD_STOKNO 40 and NUMBER1 -1
// stands for card 40 as a whole; with NUMBER1 7 it stands for variant row 7. BARKOD_NUMARASI is as
// wide as Numarasi in barbilgi, so a barcode of any stored length fits on the label list. Its
// index compares exact case, so barcodes that differ in case remain different ones.
db::TableDef s_barkod()
{
    return table("s_barkod.DB",
                 columns({
                     {"AUTO_BARKODNO", Auto},
                     {"BARKOD_STOKNO", N},
                     {"BARKOD_NUMARASI", A, 255},
                     {"NUMBER1", N},     // -1 general barcode, else the variant row
                     {"ALPHA2", A, 50},  // variant fields a scan selects
                     {"ALPHA3", A, 255}, // description
                     {"ACIKLAMA", A, 255},
                 }),
                 "AUTO_BARKODNO",
                 {
                     index("i_bstokno", "BARKOD_STOKNO"),
                     // Scans and the duplicate check find a barcode by its text.
                     index("i_barkod_numarasi", "BARKOD_NUMARASI"),
                 });
}

// Code tables: one name per row, no key.
db::TableDef s_grup()
{
    // ADI is as wide as GRUBU in stok, which stores the name itself. With no key to refer to,
    // renaming a group has to be carried over to the cards by code.
    return table("s_grup.db",
                 columns({
                     {"ADI", A, 30}, {"ACIKLAMA", A, 255}, {"NUMBER4", N}, // category number in the web shop
                 }),
                 "", {index("i_sgrup_adi", "ADI", CaseInsensitive)});
}

// Besides the name that cards store in BIRIMI, a unit carries the code and name used for it in
// electronic documents, so what users call a unit can differ from what such a document states.
db::TableDef s_birim()
{
    return table("s_birim.db",
                 columns({
                     {"ADI", A, 20},
                     {"ALPHA3", A, 25},  // unit code of electronic documents
                     {"ALPHA4", A, 100}, // unit name of electronic documents
                 }),
                 "", {index("i_sbirim_adi", "ADI", CaseInsensitive)});
}

// ADI has the width of TURU in stok, so a name picked here fits the card whole.
db::TableDef s_tur()
{
    return table("s_tur.db", columns({{"ADI", A, 20}, {"ACIKLAMA", A, 255}}), "",
                 {index("i_stur_adi", "ADI", CaseInsensitive)});
}

// Has no index, unlike the group, unit and kind tables, so a sorted list has to be sorted by its
// reader. The second column is named ALPHA5 here, not ACIKLAMA, which matters to code that handles
// the code tables alike.
db::TableDef s_tptnc()
{
    return table("s_tptnc.db", columns({{"ADI", A, 30}, {"ALPHA5", A, 255}}), "");
}

// Declared without key and index too, so rows can be told apart by their contents alone.
db::TableDef s_kalite()
{
    return table("s_kalite.db", columns({{"ADI", A, 30}, {"ACIKLAMA", A, 255}}), "");
}

// A report buffer with quantities in both units and amounts side by side. NUMBER1 and NUMBER2 are
// the second-unit counterparts of TOPGIREN and TOPCIKAN.
db::TableDef sh_tmp()
{
    return table("sh_tmp.db",
                 columns({
                     {"AUTO_SHBKYNO", Auto},
                     {"HESAP", A, 4},
                     {"TOPGIREN", N},
                     {"TOPCIKAN", N},
                     {"NUMBER1", N},
                     {"NUMBER2", N}, // second-unit in and out
                     {"GIRENTUTARLARTOPLAMI", N},
                     {"CIKANTUTARLARTOPLAMI", N},
                 }),
                 "AUTO_SHBKYNO");
}

// Looks like sh_tmp, but its numbered columns are used differently: NUMBER1 is tagged here as a
// quantity of the main unit, in sh_tmp as one of the second unit. Code written for one buffer
// can't be used on the other unchanged.
db::TableDef sb_tmp()
{
    // The run starts at 2 because NUMBER1 has an entry of its own; together they give NUMBER1 to
    // NUMBER4.
    return table("sb_tmp.db",
                 columns({
                     {"AUTO_SBNO", Auto},
                     {"HESAP", A, 4},
                     {"TOPGIREN", N},
                     {"TOPCIKAN", N},
                     {"NUMBER1", N},
                     {"NUMBER#", N, 0, 2, 4},
                     {"KPB_GIRENTUTARLARTOPLAMI", N},
                     {"KPB_CIKANTUTARLARTOPLAMI", N},
                 }),
                 "AUTO_SBNO");
}

// Holds movement rows grouped per stock, with quantities and amounts for both directions in one
// row. Code, name and group of the stock are copied in, so the report needs no join to the cards.
db::TableDef sg_hrkt()
{
    return table("sg_hrkt.db",
                 columns({
                     {"AUTO_SHG_NO", Auto},
                     {"HESAP", A, 10},
                     {"STOK_NO", N},
                     {"STOK_KODU", A, 20},
                     {"STOK_CINSI", A, 50},
                     {"STOK_GRUBU", A, 30},
                     {"STOK_GIREN_MIKTAR", N},
                     {"STOK_CIKAN_MIKTAR", N},
                     {"STOK_GIRIS_TUTAR_TOP", N},
                     {"STOK_CIKIS_TUTAR_TOP", N},
                     {"NUMBER1", N},
                     {"NUMBER2", N},
                     {"ALPHA5", A, 50},
                     {"NUMBER3", N},
                     {"NUMBER4", N},
                     {"NUMBER5", N},
                     {"NUMBER6", N},
                 }),
                 "AUTO_SHG_NO");
}

} // namespace

std::vector<db::TableDef> stockTables()
{
    // The list order is independent of stockMeta(), which finds tables by name. The code tables
    // and s_barkod appear here without having entries there.
    return {stok(),  s_hrkt(),  sh_bky(),   s_barkod(), s_grup(), s_birim(),
            s_tur(), s_tptnc(), s_kalite(), sh_tmp(),   sb_tmp(), sg_hrkt()};
}

// Tags sort the numeric columns into groups of decimals: 30 for quantities, 40 for second-unit
// quantities, 10 for KPB amounts and 20 for foreign-currency ones. A column left out here gets no
// tag from this subsystem.
void stockMeta(std::vector<ColumnMeta>& m)
{
    tagAll(m, "stok", 30, {"ALTLIMIT", "USTLIMIT", "DEV_MIKTAR", "HRKT_GIREN", "HRKT_CIKAN", "KALAN_MIKTAR"});
    // The second unit has its own group because it can need other decimals than the main one, such
    // as pieces beside kilograms.
    tagAll(m, "stok", 40, {"BIRIM2_DEV_MIKTAR", "BIRIM2_HRKT_GIREN", "BIRIM2_HRKT_CIKAN", "BIRIM2_KALAN_MIKTAR"});
    // The names are written out in full: the # shorthand belongs to the column definitions, and
    // these entries name single columns.
    tagAll(m, "stok", 10, {"KPB_ALIS", "KPB_SATIS_1", "KPB_SATIS_2", "KPB_SATIS_3", "KPB_SATIS_4"});
    tagAll(m, "stok", 20, {"DOVIZ_ALIS", "DOVIZ_SATIS_1", "DOVIZ_SATIS_2", "DOVIZ_SATIS_3", "DOVIZ_SATIS_4"});
    meta(m, "stok",
         {
             shows("DOVIZFIYATLARINI_KULLAN", "Var;Yok"),
             shows("FIYATLARA_KDV_DHL_HRC", "Dahil;Hariç"),
         });

    // The quantity of a movement is in group 30, while partRowMetaOf() puts the column of the same
    // name in u_hrkt into group 10.
    tagAll(m, "s_hrkt", 30, {"MIKTAR"});
    tagAll(m, "s_hrkt", 40, {"BIRIM2_MIKTARI"});
    tagAll(m, "s_hrkt", 10, {"KPB_FIYATI", "KPB_TUTARI"});
    // H_TUTARI goes with the foreign-currency amounts, just as HRKT_STR_TOP does in the stored
    // part rows.
    tagAll(m, "s_hrkt", 20, {"DVZ_FIYATI", "DVZ_TUTARI", "H_TUTARI"});
    // ISLEM and HESAP use the same two words in opposite order: a true ISLEM reads "Kpb", a true
    // HESAP reads "Dvz". LOGICAL5 shows a blank for false, so only scrap rows stand out. The two
    // rates have fixed masks of three decimals in place of a tag; the first mask groups thousands
    // and the second doesn't, so 1234.5 reads 1,234.500 in one and 1234.500 in the other.
    meta(m, "s_hrkt",
         {
             timeMask("ISL_SAAT"),
             shows("ISLEM", "Kpb;Dvz"),
             shows("HESAP", "Dvz;Kpb"),
             shows("TUTAR_TUR", "Çıkış;Giriş"),
             shows("LOGICAL5", "Fire; "),
             formats("DVZ_ALIS", ",0.000;-,0.000", "0.000;-0.000"),
             formats("DVZ_SATIS", ",0.000;-,0.000", "0.000;-0.000"),
         });

    // The gross quantities share the decimals of the net ones, which keeps the two comparable
    // digit by digit. NUMBER2 to NUMBER5 hold quantities too but get no tag here.
    tagAll(m, "sh_bky", 30,
           {"DEV_MIKTAR", "TOPGIREN", "TOPCIKAN", "KALAN_MIKTAR", "MIKTAR_BRUT_GIREN", "MIKTAR_BRUT_CIKAN"});
    tagAll(m, "sh_bky", 40,
           {"BIRIM2_DEV_MIKTAR", "BIRIM2_MIKTARI_GIREN", "BIRIM2_MIKTARI_CIKAN", "BIRIM2_KALAN_MIKTAR"});
    // TOPGIRISTUTARI and TOPCIKISTUTARI, the totals without the KPB prefix, are not tagged.
    tagAll(m, "sh_bky", 10, {"KPB_TOPGIRISTUTARI", "KPB_TOPCIKISTUTARI"});

    // Each buffer is tagged on its own, since a numbered column says nothing about its unit:
    // compare NUMBER1 here and in sb_tmp below.
    tagAll(m, "sh_tmp", 30, {"TOPGIREN", "TOPCIKAN"});
    tagAll(m, "sh_tmp", 40, {"NUMBER1", "NUMBER2"});
    tagAll(m, "sh_tmp", 10, {"GIRENTUTARLARTOPLAMI", "CIKANTUTARLARTOPLAMI"});
    tagAll(m, "sb_tmp", 30, {"TOPGIREN", "TOPCIKAN", "NUMBER1"});
    tagAll(m, "sb_tmp", 40, {"NUMBER2", "NUMBER3", "NUMBER4"});
    tagAll(m, "sb_tmp", 10, {"KPB_GIRENTUTARLARTOPLAMI", "KPB_CIKANTUTARLARTOPLAMI"});
    // Of the grouped rows just the two amounts are tagged; their quantities are left without a
    // group.
    tagAll(m, "sg_hrkt", 20, {"STOK_GIRIS_TUTAR_TOP", "STOK_CIKIS_TUTAR_TOP"});
}

} // namespace core::catalogue::detail

// The datasets of the two data modules in component order, their data sources, calculated and
// lookup fields, and the queries.

#include "core/catalogue/datasets.h"

#include <QHash>

namespace core::catalogue {

namespace {

using namespace DatasetTag;

// The flags are single bits, so a row can join several with | and allDatasets can test each by
// itself. The row sh_bky3 carries 2 | 4 = 6: its filter ignores case and its data source starts
// disabled, but it is not filtered from the start.
constexpr int kFiltered = 1;       // filtered from the start
constexpr int kIgnoreCase = 2;     // filter option: ignore case
// Stated as the exception: a row without this bit gets an enabled data source. Of the rows below,
// sh_bky3 alone sets it.
constexpr int kSourceDisabled = 4; // its data source starts disabled
// Leaves the data source name empty, and then the source member of the row is not looked at
// either. u_tmp is the one row that uses it.
constexpr int kNoSource = 8;       // it has no data source

// One dataset in short form; allDatasets turns each row into a DatasetDef. The rows are filled by
// position, so a row that needs only flags still writes nullptr for index and master, as stok
// does. Members left out at the end take the defaults given here. A new member belongs at the end,
// since anywhere else it would shift the values of the existing rows.
struct Row {
    Module module;
    // The name does three jobs: findDataset looks it up, addFieldLists uses it as the key of the
    // field list, and with "_S" added it becomes the name of the data source. A change here has to
    // be followed in the field lists, in the extra fields and in the master texts of other rows.
    const char* name;
    // Several rows may stand on the same file, each a view with its own index, master and filter.
    // c_hrkt.DB, for example, serves c_hrkt, c_hrkt_2 to c_hrkt_5 and c_hrkt_wtransfer.
    const char* file;
    // Besides its use in the dataset, this value decides the folder of the table: folderOf takes
    // RootOpen and RootClosed as the data root and any other value as the company folder.
    int tag;
    // Null gives an empty index name. Each row with a master also names an index here; some rows
    // name an index without a master, such as s_grup with i_sgrup_adi.
    const char* index = nullptr;
    // Three words parted by exactly one blank. The split keeps empty parts, so a doubled blank
    // would push the fields one place on: "cari_S  AUTO_CARINO CARINO" would give no master field
    // and AUTO_CARINO as the detail field. The first word is the name of a data source, not of a
    // dataset.
    const char* master = nullptr; // "cari_S AUTO_CARINO CARINO": source, master fields,
                                  // detail fields (fields joined by ';')
    int flags = 0;
    // Null leaves the group word of the dataset empty, which is the case for most of the stock and
    // account views.
    const char* group = nullptr;
    // Needed where name + "_S" does not give the wanted name. taksit_2 has taksit2_S instead of
    // taksit_2_S, and fd_nesne has fd_nesne_s with a small s.
    const char* source = nullptr; // a data source name that departs from the rule
};

// text() decodes these words as UTF-8, so their bytes have to be UTF-8 too. In another encoding
// the Turkish letters would come out wrong and the group word would no longer match.
const char* const kProduction = "ÜRETİM";
const char* const kInstalments = "TAKSİT";
const char* const kLabels = "BC_YAZDIR";

constexpr Module D1 = Module::Data;
constexpr Module D2 = Module::Data2;

// Component order: the tables of the catalogue in turn, each with its views; then Data2.
const Row kRows[] = {
    {D1, "isyeri", "isyeri.DB", RootOpen},
    {D1, "aktif", "aktif.db", RootOpen},
    {D1, "g_ayar", "g_ayar.DB", RootOpen},
    {D1, "kullanici", "kllnc.db", RootOpen},
    // The login list sorts and filters it as a report.
    {D1, "kontrol", "kontrol.db", RootClosed, nullptr, nullptr, kIgnoreCase},
    {D1, "i_ayar", "i_ayar.DB", CompanyOpen},
    {D1, "dty_ayar", "dty_ayar.db", CompanyOpen},
    {D1, "stok", "stok.DB", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "stok_2", "stok.DB", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "s_hrkt", "s_hrkt.DB", CompanyOpen, "i_stokno", "stok_S AUTO_STOKNO STOKNO"},
    // The movement report's view and the recompute's scratch view ignore case in filters.
    {D1, "s_hrkt_2", "s_hrkt.DB", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "s_hrkt_3", "s_hrkt.DB", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "s_hrkt_wtransfer", "s_hrkt.DB", CompanyOnDemand},
    {D1, "sh_bky", "sh_bky.db", CompanyOpen, "i_stokno", "stok_S AUTO_STOKNO STOKNO", kIgnoreCase},
    {D1, "sh_bky2", "sh_bky.db", CompanyOnDemand, "i_stokno", "stok_S AUTO_STOKNO STOKNO", kIgnoreCase},
    {D1, "sh_bky3", "sh_bky.db", CompanyOnDemand, "i_stokno", "stok_S AUTO_STOKNO STOKNO",
     kIgnoreCase | kSourceDisabled},
    {D1, "sh_bky4", "sh_bky.db", CompanyOnDemand, "i_stokno", "stok_S AUTO_STOKNO STOKNO", kIgnoreCase},
    {D1, "s_barkod", "s_barkod.DB", CompanyOpen, "i_bstokno", "stok_S AUTO_STOKNO BARKOD_STOKNO"},
    {D1, "s_barkod_2", "s_barkod.DB", CompanyOpen},
    {D1, "s_barkod_3", "s_barkod.DB", CompanyOnDemand},
    {D1, "s_grup", "s_grup.db", CompanyOnDemand, "i_sgrup_adi"},
    {D1, "s_birim", "s_birim.db", CompanyOnDemand, "i_sbirim_adi"},
    {D1, "s_tur", "s_tur.db", CompanyOnDemand, "i_stur_adi"},
    {D1, "s_toptanci", "s_tptnc.db", CompanyOnDemand},
    {D1, "s_kalite", "s_kalite.db", CompanyOnDemand},
    {D1, "sh_tmp", "sh_tmp.db", CompanyOnDemand},
    {D1, "sb_tmp", "sb_tmp.db", CompanyOnDemand},
    {D1, "cari", "cari.DB", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "cari_2", "cari.DB", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "bakiye", "bakiye.DB", CompanyOpen, "i_carino", "cari_S AUTO_CARINO CARINO"},
    {D1, "bakiye_2", "bakiye.DB", CompanyOpen},
    {D1, "bakiye_devir", "bakiye.DB", CompanyOnDemand, "i_carino", "cari_S AUTO_CARINO CARINO"},
    {D1, "dvz_brm", "dvz_brm.db", CompanyOpen},
    {D1, "dvz_brm_2", "dvz_brm.db", CompanyOpen},
    {D1, "dvz_dty", "dvz_dty.db", CompanyOpen, "i_dvz_brmno", "dvz_brm_S AUTO_DVZ_BRMNO DVZ_BRMNO"},
    {D1, "dvz_dty_2", "dvz_dty.db", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "aktif_kur", "dvz_dty.db", CompanyOpen, "i_tarih_saat", nullptr, kIgnoreCase},
    {D1, "c_hrkt", "c_hrkt.DB", CompanyOpen, "i_carino", "cari_S AUTO_CARINO CARINO", kIgnoreCase},
    {D1, "c_hrkt_2", "c_hrkt.DB", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "c_hrkt_3", "c_hrkt.DB", CompanyOpen},
    {D1, "c_hrkt_4", "c_hrkt.DB", CompanyOnDemand},
    {D1, "c_hrkt_5", "c_hrkt.DB", CompanyOnDemand},
    {D1, "c_hrkt_wtransfer", "c_hrkt.DB", CompanyOnDemand},
    {D1, "c_grup", "c_grup.DB", CompanyOpen, "i_cgrup_adi"},
    {D1, "ch_tmp", "ch_tmp.DB", CompanyOpen, nullptr, nullptr, kFiltered | kIgnoreCase},
    {D1, "cb_tmp", "cb_tmp.DB", CompanyOnDemand, nullptr, nullptr, kFiltered},
    {D1, "cb_tmp2", "cb_tmp.DB", CompanyOnDemand, nullptr, nullptr, kFiltered},
    {D1, "devir_ch_tmp", "cha_tmp.db", CompanyOnDemand, nullptr, nullptr, kFiltered | kIgnoreCase},
    // Invoice views ignore case in their filters, except fatura2 and f_hrkt4.
    {D1, "fatura", "fatura.DB", CompanyOpen, "i_ozkod2", nullptr, kIgnoreCase},
    {D1, "fatura2", "fatura.DB", CompanyOnDemand},
    {D1, "f_tmp", "f_tmp.db", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "f_hrkt", "f_hrkt.DB", CompanyOpen, "i_fatno", "fatura_S AUTO_FATNO FATNO", kIgnoreCase},
    {D1, "f_hrkt3", "f_hrkt.DB", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "f_hrkt4", "f_hrkt.DB", CompanyOnDemand, "i_fatno", "c_hrkt_4_S FATURAYSA_AUTO_FATNO FATNO"},
    {D1, "f_hrkt6", "f_hrkt.DB", CompanyOnDemand, nullptr, nullptr, kIgnoreCase},
    {D1, "fh_tmp", "fh_tmp.db", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "fh_tmp2", "fh_tmp.db", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "f_grup", "f_grup.db", CompanyOnDemand, "i_fgrup_adi", nullptr, kIgnoreCase},
    {D1, "rf_tmp", "rf_tmp.db", CompanyOnDemand, nullptr, nullptr, kIgnoreCase},
    {D1, "rfh_tmp", "rfh_tmp.db", CompanyOnDemand},
    {D1, "f_dzyn", "f_dzyn.DB", CompanyOpen},
    {D1, "fd_nesne", "fd_nesne.DB", CompanyOpen, "i_f_dzynno", "f_dzyn_S AUTO_F_DZYNNO F_DZYNNO", 0, nullptr,
     "fd_nesne_s"},
    // Instalments: every view ignores case in its filters; the row views are filtered by a
    // record filter on LOGICAL1 (payment rows or instalment rows).
    {D1, "taksit", "taksit.DB", CompanyOpen, nullptr, nullptr, kIgnoreCase},
    {D1, "taksit_2", "taksit.DB", CompanyOnDemand, nullptr, nullptr, kIgnoreCase, kInstalments, "taksit2_S"},
    {D1, "t_hrkt", "t_hrkt.DB", CompanyOnDemand, "i_taksitno", "taksit_S AUTO_TAKSIT_NO TAKSITNO",
     kFiltered | kIgnoreCase, kInstalments},
    {D1, "t_hrkt2", "t_hrkt.DB", CompanyOnDemand, "i_taksitno", "taksit_S AUTO_TAKSIT_NO TAKSITNO",
     kFiltered | kIgnoreCase, kInstalments},
    {D1, "t_odeme", "t_hrkt.DB", CompanyOnDemand, "i_taksitno", "taksit_S AUTO_TAKSIT_NO TAKSITNO",
     kFiltered | kIgnoreCase, kInstalments},
    {D1, "t_odeme2", "t_hrkt.DB", CompanyOnDemand, "i_taksitno", "taksit_S AUTO_TAKSIT_NO TAKSITNO",
     kFiltered | kIgnoreCase, kInstalments},
    {D1, "t_hrkt3", "t_hrkt.DB", CompanyOnDemand, "i_odeme_durumu", nullptr, kFiltered | kIgnoreCase, kInstalments},
    {D1, "tl_tmp", "tl_tmp.db", CompanyOnDemand, nullptr, nullptr, kIgnoreCase, kInstalments},
    {D1, "t_grup", "t_grup.db", CompanyOnDemand, "i_tgrup_adi", nullptr, kIgnoreCase, kInstalments},
    {D1, "rt_hrkt", "rt_hrkt.DB", CompanyOnDemand, nullptr, nullptr, kIgnoreCase, kInstalments},
    // Production: uretim opens with the company and also with its group.
    {D1, "uretim", "uretim.DB", CompanyOpen, nullptr, nullptr, kIgnoreCase, kProduction},
    {D1, "u_tmp", "u_tmp.DB", CompanyOnDemand, nullptr, nullptr, kNoSource, kProduction},
    {D1, "u_hrkt", "u_hrkt.DB", CompanyOnDemand, "i_urno", "uretim_S AUTO_URNO URNO", 0, kProduction},
    {D1, "u_hrkt3", "u_hrkt.DB", CompanyOnDemand, "i_u_h_cari_adi", nullptr, kIgnoreCase, kProduction},
    {D1, "uh_tmp", "uh_tmp.DB", CompanyOnDemand, nullptr, nullptr, 0, kProduction},
    {D1, "uh_tmp2", "uh_tmp.DB", CompanyOnDemand, nullptr, nullptr, 0, kProduction},
    {D1, "u_grup", "u_grup.db", CompanyOnDemand, "i_ugrup_adi", nullptr, 0, kProduction},
    // The report buffers are opened by their screens; closing the production group closes
    // them too.
    {D1, "ru_tmp", "ru_tmp.db", CompanyOnDemand},
    {D1, "ruh_tmp", "ruh_tmp.db", CompanyOnDemand},
    {D1, "ur_plan", "u_plani.db", CompanyOnDemand, "i_uretilecekstokno", "stok_S AUTO_STOKNO URETILECEK_STOKNO"},
    {D1, "ur_plan_mirror", "u_plani.db", CompanyOnDemand, "i_uretilecekstokno", "stok_S AUTO_STOKNO URETILECEK_STOKNO"},
    {D1, "table_2", "table_2.DB", CompanyOnDemand},
    {D1, "bar_dzyn", "bardzyn.DB", CompanyOnDemand, nullptr, nullptr, 0, kLabels},
    {D1, "bar_dzyn2", "bardzyn.DB", CompanyOnDemand, nullptr, nullptr, 0, kLabels},
    {D1, "bar_bilgi", "barbilgi.DB", CompanyOnDemand, nullptr, nullptr, kIgnoreCase, kLabels},
    {D1, "bar_bilgi2", "barbilgi.DB", CompanyOnDemand, nullptr, nullptr, 0, kLabels},
    {D1, "bar_bilgi_arama", "barbilgi.DB", CompanyOnDemand, nullptr, nullptr, 0, kLabels},
    {D1, "e_entegre", "e_entegre.DB", CompanyOnDemand},
    // Data2; the master of the rights is a data source of Data.
    {D2, "yetki", "s_lst.DB", RootClosed, "i_kllnc_no", "kullanici_S AUTO_KLLNCNO KLLNC_NO"},
    {D2, "yetki_log", "c_islem.DB", RootClosed},
    {D2, "sg_hrkt", "sg_hrkt.db", CompanyOnDemand},
    {D2, "prg_ayar", "prg_ayar.db", CompanyOnDemand},
};

// Splits a list parted by blanks into fields whose second member stays empty. Extra blanks do no
// harm, because empty parts are skipped. A missing blank does: the lists are written as several
// string pieces that the language joins directly, so a piece ending in "KALITE" followed by one
// starting with "DATE1" would give the single name "KALITEDATE1".
std::vector<DatasetField> names(const char* list)
{
    std::vector<DatasetField> fields;
    for (const QString& n : QString::fromUtf8(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        fields.push_back({n, QString()});
    return fields;
}

// Persistent field lists of the views that carry some columns only, or in an order of their own
// (the transfer file writes the fields of its views in this order).
void addFieldLists(QHash<QString, std::vector<DatasetField>>& f)
{
    // The key has to equal the row's name in kRows letter for letter, as the hash compares with
    // case; a misspelt key raises no error and just leaves the dataset with an empty list. Other
    // views lean on this one: several rows are linked to stok_S through AUTO_STOKNO, and
    // s_barkod_3 looks up CINSI here.
    f.insert(QStringLiteral("stok"),
             names("LOGICAL1 NUMBER1 CINSI GRUBU TURU STOKKODU AUTO_STOKNO OZKOD1 OZKOD2 BIRIMI BUYUKBIRIMI "
                   "BIRIMLERORANI A_ISK S_ISK DEV_MIKTAR HRKT_GIREN HRKT_CIKAN KALAN_MIKTAR ALTLIMIT USTLIMIT "
                   "ACIKLAMA KPB_ALIS KPB_SATIS_1 KPB_SATIS_2 KPB_SATIS_3 KPB_SATIS_4 "
                   "DOVIZFIYATLARINI_KULLAN DOVIZ_PARASIMGE DOVIZ_ALIS DOVIZ_SATIS_1 DOVIZ_SATIS_2 "
                   "DOVIZ_SATIS_3 DOVIZ_SATIS_4 TOPTANCISI YERNO RAFNO KALITE IMALTARIHI SONKULTARIHI "
                   "SONKULLANMATARIH_UYARISI LIMITSINIRLARI_UYARISI EKSIYEDUSME_UYARISI KAYITTARIHI A_KDV "
                   "S_KDV FIYATLARA_KDV_DHL_HRC FOTO_YOLU FOTO_TRANSPARENT FOTO_ORTALA_UZAT ALPHA1 ALPHA2 "
                   "LOGICAL2 NUMBER2 ALPHA4 DATE1 TIME1 LOGICAL3 NUMBER5 BIRIM2 BIRIM3 BIRIM2_DEV_MIKTAR "
                   "BIRIM2_HRKT_GIREN BIRIM2_HRKT_CIKAN BIRIM2_KALAN_MIKTAR NUMBER4 LOGICAL5"));
    // STOKNO is the detail field that ties these rows to the current stock through stok_S. The
    // list holds for this view alone: s_hrkt_2 and s_hrkt_3 stand on the same file and have no
    // list.
    f.insert(QStringLiteral("s_hrkt"),
             names("AUTO_STOKHAREKETNO STOKNO STOKKODU STOKGRUBU STOK_OZELKOD1 STOK_OZELKOD2 HRKT_KODU "
                   "OZELKODU EVRAKNO ISLEM HESAP MIKTAR BIRIM KPB_FIYATI DVZ_FIYATI DVZ_SIMGESI KPB_TUTARI "
                   "DVZ_TUTARI H_TUTARI H_PARASIMGE ISLENDIGI_YER ACIKLAMA ISL_TRH ISL_SAAT VADE_TRH DVZ_ALIS "
                   "DVZ_SATIS DOVIZLI_ISLEM TUTAR_TUR ISL_TUR CARI_ADI_SOYADI CARI_NO STOKCINSI "
                   "FAT_HAREKETIYSE_AUTO_FHNO STOK_KPB_ALIS STOK_DVZ_ALIS STOK_ALIS_BIRIMI LOGICAL1 ALPHA1 "
                   "ALPHA2 BIRIM2_MIKTARI PARTINO DEPONO RENK RENKKODU BEDENNO BIRIM2 LOGICAL2 LOGICAL5"));
    // The order differs from that of s_hrkt: STOKCINSI is fourth here but comes after CARI_NO
    // there. Since the transfer file follows this order, a name put in the middle moves every
    // field behind it in that file.
    f.insert(QStringLiteral("s_hrkt_wtransfer"),
             names("AUTO_STOKHAREKETNO STOKNO STOKKODU STOKCINSI STOKGRUBU STOK_OZELKOD1 STOK_OZELKOD2 "
                   "HRKT_KODU OZELKODU ISL_TUR EVRAKNO ISL_TRH ISL_SAAT VADE_TRH DOVIZLI_ISLEM ISLEM HESAP "
                   "MIKTAR BIRIM KPB_FIYATI KPB_TUTARI DVZ_FIYATI DVZ_TUTARI DVZ_SIMGESI H_TUTARI "
                   "H_PARASIMGE TUTAR_TUR DVZ_ALIS DVZ_SATIS CARI_ADI_SOYADI CARI_NO ISLENDIGI_YER ACIKLAMA "
                   "FAT_HAREKETIYSE_AUTO_FHNO KAR_TUTARI STOK_KPB_ALIS STOK_DVZ_ALIS STOK_ALIS_BIRIMI "
                   "LOGICAL1 LOGICAL2 LOGICAL3 LOGICAL4 LOGICAL5 ALPHA1 ALPHA2 ALPHA3 ALPHA4 ALPHA5 ALPHA6 "
                   "ALPHA7 ALPHA8 ALPHA9 NUMBER1 NUMBER2 NUMBER3 NUMBER4 NUMBER5 NUMBER6 DATE1 DATE2 TIME1 "
                   "TIME2 MEMO1"));
    // Five of these names are calculated fields defined in allExtraFields, not values stored with
    // the account: TL_BAKIYESI, TL_BAKIYE_TURU, DVZ_BAKIYESI, DVZ_SIMGE and DVZ_BAKIYE_TURU. A
    // renamed one has to be changed in both places.
    f.insert(QStringLiteral("cari"),
             names("AUTO_CARINO ADI SOYADI MESLEGI TICARIUNVANI BABAADI CARIKODU OZKOD1 OZKOD2 GRUBU "
                   "KAYITTARIHI VERGIDAIRESI VERGINO BANKA1 BANKA2 EVTEL ISTEL CEPTEL FAX MAIL WEB "
                   "DOGUMTARIHI DOGUMYERI FOTO_YOLU FOTO_TRANSPARENT FOTO_ORTALA_UZAT ISKONTO EV_ADRESI "
                   "IS_ADRESI NOT COK_KULLANDIGI_DVZ_BIRIMI FAT_ALTI_ISK_VAR LOGICAL1 ALPHA3 ALPHA1 ALPHA2 "
                   "NUMBER1 NUMBER2 ALPHA4 ALPHA5 DATE1 TIME1 LOGICAL6 ALPHA7 TL_BAKIYESI TL_BAKIYE_TURU "
                   "NUMBER5 DATE2 DVZ_BAKIYESI DVZ_SIMGE DVZ_BAKIYE_TURU E_ULKE E_TICARET_SICILNO "
                   "E_MERSIS_NO SAHIS_FIRMA E_IL E_ILCE E_MAHALLE E_KOY E_CADDE E_SOKAK E_BINAADI E_BLOKADI "
                   "E_DISKAPINO E_ICKAPINO E_POSTAKODU E_ADRES E_KARGOADRES E_ADRES_EK_1 E_ADRES_EK_2 "
                   "E_FATURA_KULLANICISI E_EMAIL"));
    // CARINO is the detail field that ties the movements to the current account through cari_S.
    // c_hrkt_2, c_hrkt_3 and c_hrkt_5 have no list, so a change here does not reach them.
    f.insert(QStringLiteral("c_hrkt"),
             names("AUTO_CHAREKETNO CARINO KPB_TUTAR DOVIZ_TUTAR DOVIZ_SIMGE DVZ_ALIS DVZ_SATIS ISL_TUR "
                   "ISL_TRH ISL_SAAT VADE_TRH HRKT_KODU OZELKODU EVRAKNO ACIKLAMA ISLENDIGI_YER H_TUTAR "
                   "H_PARABIRIMI TUTAR_TUR CARIKODU CARIOZKOD1 CARIOZKOD2 CARIGRUBU CARIADISOYADI "
                   "CARITICUNVANI ISLEM HESAP DOVIZLI_ISLEM FATURAYSA_AUTO_FATNO LOGICAL1 ALPHA1 ALPHA2 TIME1 "
                   "ALPHA8 ALPHA7 ALPHA10 NUMBER4 NUMBER5 CEKSENETNO"));
    // The last three names come from allExtraFields: two calculated amounts and a lookup into
    // fatura. FATURAYSA_AUTO_FATNO serves twice, as the key of that lookup and as the master field
    // through which f_hrkt4 shows the lines of the invoice, so both depend on it.
    f.insert(QStringLiteral("c_hrkt_4"),
             names("AUTO_CHAREKETNO CARINO KPB_TUTAR DOVIZ_TUTAR DOVIZ_SIMGE H_TUTAR H_PARABIRIMI TUTAR_TUR "
                   "DVZ_ALIS DVZ_SATIS ISL_TUR ISL_TRH ISL_SAAT VADE_TRH HRKT_KODU OZELKODU EVRAKNO ACIKLAMA "
                   "ISLENDIGI_YER CARIKODU CARIOZKOD1 CARIOZKOD2 CARIGRUBU CARIADISOYADI CARITICUNVANI ISLEM "
                   "HESAP LOGICAL1 TIME1 NUMBER1 ALPHA3 FATURAYSA_AUTO_FATNO DOVIZLI_ISLEM CEKSENETNO "
                   "Calc_borc_alani Calc_alacak_alani FAT_ALTI_ISK"));
    // Again the order counts for the transfer file: DOVIZLI_ISLEM is third here, while in c_hrkt
    // it follows HESAP.
    f.insert(QStringLiteral("c_hrkt_wtransfer"),
             names("AUTO_CHAREKETNO CARINO DOVIZLI_ISLEM KPB_TUTAR DOVIZ_TUTAR DOVIZ_SIMGE H_TUTAR "
                   "H_PARABIRIMI TUTAR_TUR ISLEM HESAP DVZ_ALIS DVZ_SATIS ISL_TUR ISL_TRH ISL_SAAT VADE_TRH "
                   "HRKT_KODU OZELKODU EVRAKNO ACIKLAMA ISLENDIGI_YER CARIKODU CARIOZKOD1 CARIOZKOD2 "
                   "CARIGRUBU CARIADISOYADI CARITICUNVANI FATURAYSA_AUTO_FATNO LOGICAL1 LOGICAL2 LOGICAL3 "
                   "LOGICAL4 LOGICAL5 LOGICAL6 ALPHA1 ALPHA2 ALPHA3 ALPHA4 ALPHA5 ALPHA6 ALPHA7 ALPHA8 "
                   "ALPHA9 ALPHA10 NUMBER1 NUMBER2 NUMBER3 NUMBER4 NUMBER5 NUMBER6 DATE1 DATE2 TIME1 MEMO1"));
    // Other views read from this one. c_hrkt_4 and f_hrkt6 look up FAT_ALTI_ISK_YUZDE, f_hrkt3
    // looks up TICUNV, all three by AUTO_FATNO, and f_hrkt is linked to it by the same column.
    // Look at those users before taking a name out.
    f.insert(QStringLiteral("fatura"),
             names("AUTO_FATNO FAT_NO FAT_KODU CARINO CARIKODU TICUNV ADI SOYADI CARI_GRUBU ADRESI VDAIRE "
                   "VNUMARA HESAP STNDRT_KDV STNDRT_URUN_ISK KDV_DHL_HRC FAT_TAR FAT_SAAT IRS_TAR IRS_NO "
                   "DVZ_FYTLNDRMS DVZ_SMG ALIS_KURU SATIS_KURU C_HESAP ISL_TUR EVRAK_NO VADE_TAR GRUBU "
                   "OZKOD1 OZKOD2 KPB_ARATOPLAM DVZ_ARATOPLAM KPB_URUNISK DVZ_URUNISK FAT_ALTI_ISK "
                   "FAT_ALTI_ISK_YUZDE KPB_FATALTIISK DVZ_FATALTIISK KPB_KDVTUTAR DVZ_KDVTUTAR KPB_GENTOP "
                   "DVZ_GENTOP MUHASEBELENDI FAT_TURU NOT YAZIYLA_GENTOP ALPHA1 ALPHA2 ALPHA3 ALPHA4 ALPHA5 "
                   "ALPHA8 NUMBER1 NUMBER2 NUMBER3 LOGICAL1 NUMBER4 NUMBER5 NUMBER7 LOGICAL2 NUMBER8 ALPHA6 "
                   "ALPHA10 LOGICAL5 NAKITYUZDE_TOPLAM NAKITYUZDE_DISI_TOPLAM LOGICAL3 LOGICAL4 E_ULKE "
                   "E_LOKALID E_ID E_UUID E_TURU E_TIPI E_SONUCU E_GONDERIM_TARIHI E_GONDERIM_SAATI "
                   "MUSTAHSIL_NO FAT_ALT_ISK_2_YUZDE KPB_FAT_ALT_ISK_2_TUTARI DVZ_FAT_ALT_ISK_2_TUTARI "
                   "E_TICARET_SICILNO E_MERSIS_NO SAHIS_FIRMA E_IL E_ILCE E_MAHALLE E_KOY E_CADDE E_SOKAK "
                   "E_BINAADI E_BLOKADI E_DISKAPINO E_ICKAPINO E_POSTAKODU E_ADRES E_ADRES_EK_1 "
                   "E_ADRES_EK_BOOL_1 E_NOTU_1 E_NOTU_2 E_NOTU_3 E_NOTU_4 E_INTSATIS_YAPILDI "
                   "E_INTSATIS_WEBADRES E_INTSATIS_ODEMEARACISI E_INTSATIS_ODEMETIPI E_INTSATIS_ODEMETARIHI "
                   "E_INTSATIS_KARGOLANDI E_INTSATIS_KARGOTARIHI E_INTSATIS_KARGOADI E_INTSATIS_KARGOVKN "
                   "KDV_ORANI_4 KDV_TUTARI_4 KDV_ORANI_5 KDV_TUTARI_5 KDV_ORANI_6 KDV_TUTARI_6 "
                   "FAT_ALTI_ISK2_YUZDE KPB_FATALTIISK2 DVZ_FATALTIISK2 E_EMAIL GIRIS_TURU HESAP_PRM"));
    // Holds for f_hrkt only: f_hrkt3 and f_hrkt6 use the same file without a list, and f_hrkt4 has
    // a shorter one of its own. FATNO is the detail field of the link to fatura_S.
    f.insert(QStringLiteral("f_hrkt"),
             names("AUTO_FHNO FATNO FH_KODU OZKOD1 OZKOD2 STOKNO S_KODU CINSI ISLEM HESAP KPB_FIYATI "
                   "DVZ_FIYATI MIKTAR BIRIM KPB_TUTARI DVZ_TUTARI KPB_STR_TOP DVZ_STR_TOP ACIKLAMA "
                   "KDV_DHL_HRC ISK_YUZDE KDV_YUZDE DOVIZFIYATLARINI_KULLAN STOK_DOVIZ_PARASIMGE CARINO "
                   "CARI_ADI CARI_SOYADI CARI_GRUBU STOK_GRUBU FAT_TAR FAT_SAAT DVZ_SMG FAT_TURU IRS_TAR "
                   "VADE_TAR ISL_TUR EVRAK_NO CARI_KODU MUHASEBELENDI STOK_TURU STOK_KPB_ALIS STOK_DVZ_ALIS "
                   "STOK_ALIS_BIRIMI HRKT_STR_TOP HRKT_PARASIMGE ALPHA1 ALPHA2 MIKTAR_BRUT BIRIM2_MIKTARI "
                   "PARTINO DEPONO RENK RENKKODU BEDENNO BIRIM2 NUMBER5 LOGICAL1 LOGICAL4 LOGICAL5 "
                   "E_BIRIM_KOD E_ALICI_ID E_SATICI_ID E_URETICI_ID E_VERGI_ACIKLAMA E_VERGI_KODU HESAP_PRM"));
    // FATNO is in this short list as the detail field: it is matched with FATURAYSA_AUTO_FATNO of
    // the current c_hrkt_4 row.
    f.insert(QStringLiteral("f_hrkt4"),
             names("S_KODU CINSI MIKTAR BIRIM HRKT_STR_TOP HRKT_PARASIMGE ISK_YUZDE KDV_YUZDE ACIKLAMA "
                   "KDV_DHL_HRC FATNO KPB_FIYATI DVZ_FIYATI DVZ_SMG KPB_STR_TOP DVZ_STR_TOP RENK "
                   "BIRIM2_MIKTARI BIRIM2 PARTINO BEDENNO"));
    f.insert(QStringLiteral("fh_tmp2"),
             names("AUTO_FHTMPNO AUTO_FHNO FATNO MIKTAR KPB_STR_TOP DVZ_STR_TOP KPB_TUTARI DVZ_TUTARI "
                   "KDV_DHL_HRC ISK_YUZDE KDV_YUZDE NUMBER5"));
    // Runs parallel to the list of fh_tmp2, with the production's keys in place of the invoice's
    // and without NUMBER5.
    f.insert(QStringLiteral("uh_tmp2"),
             names("AUTO_URHTMPNO AUTO_UHNO URNO MIKTAR KPB_STR_TOP DVZ_STR_TOP KPB_TUTARI DVZ_TUTARI "
                   "KDV_DHL_HRC ISK_YUZDE KDV_YUZDE"));
    // CINSI and BIRIMI are lookup fields here, filled from stok_2 by way of KULLANILACAK_STOKNO.
    // The other stock number, URETILECEK_STOKNO, is the detail field that ties the rows to the
    // current stock, so the two numbers must not be exchanged.
    f.insert(QStringLiteral("ur_plan"),
             names("AUTO_URETIM_NO URETILECEK_STOKNO KULLANILACAK_STOKNO KULLANILACAK_MIKTAR CINSI BIRIMI "
                   "NUMBER1 NUMBER2 MIKTAR_BRUT BIRIM2_MIKTARI PARTINO DEPONO RENK RENKKODU BEDENNO BIRIM2"));
    f.insert(QStringLiteral("ur_plan_mirror"),
             names("AUTO_URETIM_NO URETILECEK_STOKNO KULLANILACAK_STOKNO KULLANILACAK_MIKTAR NUMBER1 NUMBER2 "
                   "CINSI"));
    // Written pair by pair because names() cannot give a field a second text. An empty {} has the
    // same effect as an entry made by names().
    f.insert(QStringLiteral("bar_bilgi"),
             {
                 {QStringLiteral("AUTO_BARBILGI_NO"), {}},
                 {QStringLiteral("Numarasi"), QStringLiteral("Barkod Numarasi")},
                 {QStringLiteral("Formati"), {}},
                 {QStringLiteral("Grubu"), {}},
                 {QStringLiteral("YAZI_METNI_1"), {}},
                 {QStringLiteral("YAZI_METNI_2"), {}},
                 {QStringLiteral("YAZI_METNI_3"), {}},
                 {QStringLiteral("YAZI_METNI_4"), {}},
                 {QStringLiteral("YAZI_METNI_5"), {}},
                 {QStringLiteral("YAZI_METNI_6"), {}},
                 {QStringLiteral("YAZI_METNI_7"), {}},
                 {QStringLiteral("YAZI_METNI_8"), {}},
                 {QStringLiteral("YAZI_METNI_9"), {}},
                 {QStringLiteral("YAZI_METNI_10"), {}},
                 {QStringLiteral("SECILDI"), QStringLiteral("Seç")},
                 {QStringLiteral("BASKI_ADEDI"), QStringLiteral("Baskı Adedi")},
                 {QStringLiteral("NUMBER10"), {}},
                 {QStringLiteral("NUMBER9"), {}},
             });
    f.insert(QStringLiteral("bar_bilgi2"),
             names("Numarasi Formati Grubu NUMBER9 NUMBER10 ALPHA1 ALPHA2 ALPHA3 ALPHA4 ALPHA5 ALPHA6 ALPHA7 "
                   "ALPHA8 TIME1 TIME2 DATE1 DATE2"));
    f.insert(QStringLiteral("bar_bilgi_arama"),
             {
                 {QStringLiteral("Numarasi"), QStringLiteral("BARKOD NUMARASI")},
                 {QStringLiteral("Grubu"), QStringLiteral("GRUBU")},
                 {QStringLiteral("YAZI_METNI_1"), QStringLiteral("YAZI_1")},
                 {QStringLiteral("YAZI_METNI_2"), QStringLiteral("YAZI_2")},
                 {QStringLiteral("YAZI_METNI_3"), QStringLiteral("YAZI_3")},
                 {QStringLiteral("Formati"), QStringLiteral("FORMATI")},
                 {QStringLiteral("AUTO_BARBILGI_NO"), {}},
             });
    f.insert(QStringLiteral("bar_dzyn2"),
             {
                 {QStringLiteral("DIZAYN_ADI"), QStringLiteral("DIZAYN ADI")},
                 {QStringLiteral("Syf_Etiket_Sayisi_Yatayda"), QStringLiteral("E.SAYISI-YATAYDA")},
                 {QStringLiteral("Syf_Etiket_Sayisi_Dikeyde"), QStringLiteral("E.SAYISI-DİKEYDE")},
                 {QStringLiteral("AUTO_BARDZYN_NO"), {}},
             });
}

// Null becomes an empty string, so members left out of a row arrive in the definitions as empty
// texts and not as a special case.
QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Skipping empty parts matters for an empty text: it gives an empty list and not a list with one
// nameless field. "A;B" gives two fields, "AUTO_CARINO" gives one.
QStringList fieldList(const QString& s)
{
    return s.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

// The list is built at the first call and does not change afterwards, so pointers and references
// into it stay valid until the program ends. Its order also counts, because folderOf stops at the
// first dataset that stands on a file.
const std::vector<DatasetDef>& allDatasets()
{
    static const std::vector<DatasetDef> datasets = [] {
        QHash<QString, std::vector<DatasetField>> fields;
        addFieldLists(fields);
        std::vector<DatasetDef> all;
        // One pass per module, so the datasets of Data come before those of Data2 wherever their
        // rows stand in kRows. Within a module the order of the rows is kept.
        for (Module module : {Module::Data, Module::Data2}) {
            for (const Row& r : kRows) {
                if (r.module != module)
                    continue;
                // The row f_hrkt4 shows the steps. Its master text gives the source c_hrkt_4_S,
                // the master field FATURAYSA_AUTO_FATNO and the detail field FATNO. Its flags are
                // 0, so it is not filtered from the start, its filter minds the case and its data
                // source is enabled. The source name is built as f_hrkt4_S.
                DatasetDef d;
                d.module = r.module;
                d.name = text(r.name);
                d.tableFile = text(r.file);
                d.tag = r.tag;
                d.indexName = text(r.index);
                if (r.master) {
                    const QStringList parts = text(r.master).split(QLatin1Char(' '));
                    // value() gives an empty string for a word that is not there, where plain
                    // indexing would run past the end of the list. An incomplete master text thus
                    // yields empty field lists and no crash.
                    d.masterSource = parts.value(0);
                    d.masterFields = fieldList(parts.value(1));
                    d.detailFields = fieldList(parts.value(2));
                }
                d.filtered = (r.flags & kFiltered) != 0;
                d.filterCaseInsensitive = (r.flags & kIgnoreCase) != 0;
                d.groupWord = text(r.group);
                // cari becomes cari_S, taksit_2 takes its own taksit2_S, and u_tmp gets no name.
                // The master texts of other rows spell these names out, so renaming cari would
                // also change cari_S and break the links of bakiye and c_hrkt.
                if ((r.flags & kNoSource) == 0)
                    d.dataSource = r.source ? text(r.source) : d.name + QStringLiteral("_S");
                d.dataSourceEnabled = (r.flags & kSourceDisabled) == 0;
                // A dataset without an entry, such as c_hrkt_2, gets an empty list here. Empty
                // means that no list was given, not that the view has no fields.
                d.fields = fields.value(d.name);
                all.push_back(std::move(d));
            }
        }
        return all;
    }();
    return datasets;
}

// Walks the list and returns the first match, or null for an unknown name. Qt compares without
// case independently of the user's language, so "I_AYAR" finds i_ayar on a Turkish system too.
const DatasetDef* findDataset(const QString& name)
{
    for (const DatasetDef& d : allDatasets()) {
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

// Describes the fields that views carry beyond their table's columns. An entry belongs to one
// dataset, named first, so the same field is entered again for each view that has it, as
// Calc_borc_alani is for c_hrkt_2 and c_hrkt_4. The definitions hold only the shape of a
// calculated field; its value is computed elsewhere.
const std::vector<ExtraFieldDef>& allExtraFields()
{
    using db::FieldType;
    static const std::vector<ExtraFieldDef> fields = [] {
        // Builds a calculated field. In the entries below, number fields have size 0 and carry a
        // tag, 10 or 20, while text fields give their length and tag 0. shows is left out except
        // for the Logical field KASA_TUTAR_TUR, whose two words are the texts for true and false.
        auto calc = [](const char* dataset, const char* name, FieldType type, int size, int tag,
                       const char* shows = nullptr) {
            ExtraFieldDef f;
            f.dataset = text(dataset);
            f.name = text(name);
            f.kind = ExtraFieldKind::Calculated;
            f.type = type;
            f.size = size;
            f.tag = tag;
            f.displayValues = text(shows);
            return f;
        };
        // Builds a field whose value comes from another dataset: the row of into whose intoKeys
        // equal this row's keys supplies result. For FAT_ALTI_ISK of c_hrkt_4, a movement with
        // FATURAYSA_AUTO_FATNO 12 shows the FAT_ALTI_ISK_YUZDE of the fatura row with AUTO_FATNO
        // 12. The key texts may hold several fields joined by ';', though each lookup below uses
        // one on either side.
        auto lookup = [](const char* dataset, const char* name, FieldType type, int size, const char* keys,
                         const char* into, const char* intoKeys, const char* result) {
            ExtraFieldDef f;
            f.dataset = text(dataset);
            f.name = text(name);
            f.kind = ExtraFieldKind::Lookup;
            f.type = type;
            f.size = size;
            f.keyFields = fieldList(text(keys));
            f.lookupDataset = text(into);
            f.lookupKeyFields = fieldList(text(intoKeys));
            f.resultField = text(result);
            return f;
        };
        const FieldType N = FieldType::Number;
        const FieldType A = FieldType::Alpha;
        return std::vector<ExtraFieldDef>{
            // Balances list: the account's own-currency balance and the chosen currency's.
            calc("cari", "TL_BAKIYESI", N, 0, 10),
            calc("cari", "TL_BAKIYE_TURU", A, 20, 0),
            calc("cari", "DVZ_BAKIYESI", N, 0, 20),
            calc("cari", "DVZ_BAKIYE_TURU", A, 10, 0),
            calc("cari", "DVZ_SIMGE", A, 5, 0),
            // Cash book: the cash side and the debit and credit columns.
            calc("c_hrkt_2", "KASA_TUTAR_TUR", FieldType::Logical, 0, 0, "Borç;Alacak"),
            calc("c_hrkt_2", "Calc_borc_alani", N, 0, 10),
            calc("c_hrkt_2", "Calc_alacak_alani", N, 0, 10),
            calc("c_hrkt_2", "Calc_devir", N, 0, 10), // running balance, shown only
            calc("c_hrkt_2", "Calc_devir_tur", A, 1, 0),
            // Statement.
            calc("c_hrkt_4", "Calc_borc_alani", N, 0, 10),
            calc("c_hrkt_4", "Calc_alacak_alani", N, 0, 10),
            // The running balance of the listing, computed by the statement (never stored).
            calc("c_hrkt_4", "Calc_devir_tutari", N, 0, 10),
            calc("c_hrkt_4", "Calc_devir_turu", A, 1, 0),
            lookup("c_hrkt_4", "FAT_ALTI_ISK", N, 0, "FATURAYSA_AUTO_FATNO", "fatura", "AUTO_FATNO",
                   "FAT_ALTI_ISK_YUZDE"),
            // Barcode finder: the name of the barcode's stock.
            lookup("s_barkod_3", "STOKADI", A, 50, "BARKOD_STOKNO", "stok", "AUTO_STOKNO", "CINSI"),
            // Invoice-line report: the invoice's trade title.
            lookup("f_hrkt3", "TICUNV", A, 100, "FATNO", "fatura", "AUTO_FATNO", "TICUNV"),
            // Profit and loss report.
            calc("f_hrkt6", "ALIS_MALIYET", N, 0, 10),
            calc("f_hrkt6", "ALIS_M_PARABIRIMI", A, 10, 0),
            calc("f_hrkt6", "SATIS_MALIYET", N, 0, 10),
            calc("f_hrkt6", "SATIS_M_PARABIRIMI", A, 10, 0),
            calc("f_hrkt6", "KARTUTARI", N, 0, 10),
            calc("f_hrkt6", "KARPARABIRIMI", A, 10, 0),
            lookup("f_hrkt6", "FAT_ALTI_ISK_YUZDE", N, 0, "FATNO", "fatura", "AUTO_FATNO", "FAT_ALTI_ISK_YUZDE"),
            // Own-currency symbol of a production (u_tmp has the field but no calculation).
            calc("uretim", "KPB_SIMGE", A, 10, 0),
            calc("u_tmp", "KPB_SIMGE", A, 10, 0),
            // Bills of materials: the part's name and unit from the stock cards. The lookup
            // takes the place of the table's unbound CINSI column in these views.
            lookup("ur_plan", "CINSI", A, 100, "KULLANILACAK_STOKNO", "stok_2", "AUTO_STOKNO", "CINSI"),
            lookup("ur_plan", "BIRIMI", A, 50, "KULLANILACAK_STOKNO", "stok_2", "AUTO_STOKNO", "BIRIMI"),
            lookup("ur_plan_mirror", "CINSI", A, 20, "KULLANILACAK_STOKNO", "stok_2", "AUTO_STOKNO", "CINSI"),
        };
    }();
    return fields;
}

// The definitions only describe the queries; nothing is run here. The sorting is held in orderBy
// apart from sql, so whoever runs the sql text alone gets its rows in no promised order.
const std::vector<QueryDef>& allQueries()
{
    // An example for sorQ: carino 7, stokno 0 and fat_turu NULL list every line of account 7,
    // since the second and third conditions are true by themselves. With stokno 5 only that
    // account's lines of stock 5 remain. In Ozel_Sorgu_1 and Ozel_Sorgu_2 both comparisons with
    // :tarih are strict, so a date equal to :tarih is listed neither with :once 1 nor with :once
    // 0.
    static const std::vector<QueryDef> queries = [] {
        // Fills what the queries have in common: each belongs to Data and opens on demand. The
        // parameter names are given without the colon and once each, even where the statement uses
        // one several times, and they must match the names in the statement. A null sql leaves the
        // statement empty for its user to set.
        auto query = [](const char* name, const char* source, const char* sql, const char* parameters,
                        const char* orderBy = nullptr) {
            QueryDef q;
            q.module = Module::Data;
            q.name = text(name);
            q.tag = CompanyOnDemand;
            q.dataSource = text(source);
            q.sql = text(sql);
            q.parameters = text(parameters).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            q.orderBy = text(orderBy);
            return q;
        };
        // In SQL, NOT IN is never true once the inner list holds a NULL. That is why the inner
        // selects of ceksenet_sorgu_Q and dvz_gunluk_kurQ end with IS NOT NULL: without it, a
        // single given document with no number, or a single rate row of that day with no currency,
        // would leave the whole result empty.
        return std::vector<QueryDef>{
            // Scratch query: each user sets its own statement.
            query("genel_sorgu_Q", "genel_sorgu_S", nullptr, nullptr),
            // Order-results report: its statements are built by the report.
            query("ek_raporlar_Q", "ek_raporlar_S", nullptr, nullptr),
            // Earlier lines of an account and a stock on the invoice screens, newest first. A
            // parameter of 0 or less leaves out the account (stock) condition; :fat_turu NULL
            // leaves out the kind (the return-line choice binds the opposite kind). The
            // account text joins empty parts as blanks, so a name without surname shows.
            query("sorQ", "sorQ_S",
                  "SELECT fh.CINSI, fh.FAT_TAR, fh.FAT_SAAT, fh.MIKTAR, fh.BIRIM, fh.KPB_FIYATI, "
                  "fh.DVZ_FIYATI, f.FAT_TURU, f.DVZ_SMG, fh.ISK_YUZDE, fh.KDV_YUZDE, fh.RENK, "
                  "fh.RENKKODU, fh.DEPONO, fh.PARTINO, fh.BEDENNO, fh.KDV_DHL_HRC, "
                  "f.FAT_ALTI_ISK_YUZDE, "
                  "COALESCE(f.ADI, '') || ' ' || COALESCE(f.SOYADI, '') || ' ' || "
                  "COALESCE(f.TICUNV, '') AS Cari_Bilgisi, f.FAT_ALTI_ISK, f.DVZ_FYTLNDRMS "
                  "FROM f_hrkt fh JOIN fatura f ON f.AUTO_FATNO = fh.FATNO "
                  "WHERE (:carino <= 0 OR fh.CARINO = :carino) "
                  "AND (:stokno <= 0 OR fh.STOKNO = :stokno) "
                  "AND (:fat_turu IS NULL OR fh.FAT_TURU = :fat_turu)",
                  "carino stokno fat_turu", "ORDER BY fh.FAT_TAR DESC, fh.FAT_SAAT DESC"),
            // Cheques or bonds in hand (:belge "ÇEK" or "SENET"): received documents of that kind
            // not collected whose number stands on no given document of the kind. A blank
            // Boolean counts as false; movements without a number do not hide the others.
            query("ceksenet_sorgu_Q", "ceksenet_sorgu_S",
                  "SELECT C1.CARIADISOYADI, C1.CARITICUNVANI, C1.KPB_TUTAR, C1.ISL_TUR, "
                  "C1.EVRAKNO, C1.VADE_TRH, C1.ACIKLAMA, C1.OZELKODU FROM c_hrkt C1 "
                  "WHERE UPPER(C1.ISL_TUR) = :belge AND COALESCE(C1.LOGICAL1, 0) = 0 "
                  "AND COALESCE(C1.TUTAR_TUR, 0) = 0 "
                  "AND C1.EVRAKNO NOT IN (SELECT C3.EVRAKNO FROM c_hrkt C3 "
                  "WHERE UPPER(C3.ISL_TUR) = :belge AND C3.TUTAR_TUR = 1 "
                  "AND C3.EVRAKNO IS NOT NULL)",
                  "belge", "ORDER BY C1.CARITICUNVANI, C1.CARIADISOYADI, C1.VADE_TRH"),
            // Dormant accounts by their last movement of a side (:taraf NULL any, 1 debit,
            // 0 credit): :once 1 last movement before :tarih, 0 after it.
            query("Ozel_Sorgu_1", "Ozel_Sorgu_1_S",
                  "SELECT ch.CARINO AS cnosu, MAX(ch.ISL_TRH) AS son_tarih FROM c_hrkt ch "
                  "WHERE (:taraf IS NULL OR ch.TUTAR_TUR = :taraf) GROUP BY ch.CARINO "
                  "HAVING (:once = 1 AND MAX(ch.ISL_TRH) < :tarih) "
                  "OR (:once = 0 AND MAX(ch.ISL_TRH) > :tarih)",
                  "taraf once tarih"),
            // Accounts registered before (after) :tarih without a movement of that side.
            query("Ozel_Sorgu_2", "Ozel_Sorgu_2_S",
                  "SELECT c.AUTO_CARINO AS cnosu, c.KAYITTARIHI AS son_tarih FROM cari c "
                  "WHERE ((:once = 1 AND c.KAYITTARIHI < :tarih) "
                  "OR (:once = 0 AND c.KAYITTARIHI > :tarih)) "
                  "AND NOT EXISTS (SELECT 1 FROM c_hrkt ch WHERE ch.CARINO = c.AUTO_CARINO "
                  "AND (:taraf IS NULL OR ch.TUTAR_TUR = :taraf))",
                  "once tarih taraf"),
            // Currencies flagged for a daily rate that have no rate row dated :tarih (one
            // statement serves with and without rate rows).
            query("dvz_gunluk_kurQ", "dvz_gunluk_kurQ_S",
                  "SELECT DISTINCT brm.AUTO_DVZ_BRMNO, brm.SIMGESI, brm.ADI FROM dvz_brm brm "
                  "WHERE brm.GUNLUKKURGIRISUYARISI = 1 "
                  "AND brm.AUTO_DVZ_BRMNO NOT IN (SELECT dty.DVZ_BRMNO FROM dvz_dty dty "
                  "WHERE dty.TARIH = :tarih AND dty.DVZ_BRMNO IS NOT NULL)",
                  "tarih"),
        };
    }();
    return queries;
}

// Searches the queries only. They are kept apart from the datasets, so findDataset does not find a
// query and this function does not find a table view.
const QueryDef* findQuery(const QString& name)
{
    for (const QueryDef& q : allQueries()) {
        if (q.name.compare(name, Qt::CaseInsensitive) == 0)
            return &q;
    }
    return nullptr;
}

// The folder is not stored with the table but derived from the datasets over its file. kllnc.db is
// used by kullanici, which is RootOpen, so it lies in the data root; f_hrkt.DB is used by company
// views and lies in the company folder.
Folder folderOf(const db::TableDef& table)
{
    for (const DatasetDef& d : allDatasets()) {
        if (d.tableFile.compare(table.fileName, Qt::CaseInsensitive) != 0)
            continue;
        // The first dataset on the file decides and later ones are not looked at, so all views of
        // one file have to agree on root or company.
        return (d.tag == RootOpen || d.tag == RootClosed) ? Folder::DataRoot : Folder::Company;
    }
    // A table that no dataset uses counts as a company table.
    return Folder::Company;
}

// Decides by the name alone, in lower case. sh_tmp and cha_tmp match by their ending, rt_hrkt and
// sg_hrkt are named one by one, and t_hrkt does not match. A new table whose name ends in "tmp"
// falls under the rule without any entry here, so lasting data should not be given such a name.
bool isReplacedByRepair(const db::TableDef& table)
{
    const QString name = table.name().toLower();
    return name.endsWith(QStringLiteral("tmp")) || name == QStringLiteral("rt_hrkt")
        || name == QStringLiteral("sg_hrkt");
}

} // namespace core::catalogue

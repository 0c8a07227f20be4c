/*
 * Builds fixed lists of column definitions and hands each out by const reference. Small helpers
 * turn a name, and for text a width, into a definition, and a range helper makes names that differ
 * only in a trailing number. Each accessor keeps its list in a function-local static: it is built
 * on the first call, once even if threads race for it, and then shared by the callers, who must
 * not expect a fresh copy. addMissingColumns walks a list from front to back and reads just the
 * names, so a misspelt name is one it will not find in the catalogue.
 */
#include "maintenance/upgrade/column_sets.h"

#include <initializer_list>

namespace maintenance::upgrade {

namespace {

// The statements' types: VARCHAR(n), FLOAT, BOOLEAN, DATE, TIME, INTEGER.
db::ColumnDef V(const char* name, int width)
{
    // Text is the one type here that carries a size: width is the n of VARCHAR(n), while the other
    // helpers pass 0. Names are read as Latin-1, which plain ASCII names fit.
    return {QString::fromLatin1(name), db::FieldType::Alpha, width};
}
db::ColumnDef F(const char* name)
{
    return {QString::fromLatin1(name), db::FieldType::Number, 0};
}
db::ColumnDef B(const char* name)
{
    return {QString::fromLatin1(name), db::FieldType::Logical, 0};
}
db::ColumnDef Dt(const char* name)
{
    return {QString::fromLatin1(name), db::FieldType::Date, 0};
}
db::ColumnDef Tm(const char* name)
{
    return {QString::fromLatin1(name), db::FieldType::Time, 0};
}
// Takes a QString, unlike its neighbours, since its one caller joins the name from a document kind
// and a suffix at run time.
db::ColumnDef I(const QString& name)
{
    return {name, db::FieldType::Long, 0};
}

// Appends stem + n for n from first through last, both ends included: "NUMBER" with 50 and 53
// gives NUMBER50, NUMBER51, NUMBER52 and NUMBER53. The number is not padded with zeros, and a
// first greater than last appends nothing. Entries go to the end of the set, so the place of the
// call among the other inserts fixes the place of the columns.
void numbered(ColumnSet& to, const char* stem, int first, int last, db::FieldType type, int width = 0)
{
    for (int n = first; n <= last; ++n)
        to.push_back({QString::fromLatin1(stem) + QString::number(n), type, width});
}

// Seven text columns come first, then four numbers and six logicals: 7 + 4 + 6 = 17.
ColumnSet makeEntryType()
{
    ColumnSet s{V("GIRIS_TURU", 25), V("ALPHA50", 10),  V("ALPHA51", 25), V("ALPHA52", 30),
                V("ALPHA53", 50),    V("ALPHA54", 100), V("ALPHA55", 255)};
    numbered(s, "NUMBER", 50, 53, db::FieldType::Number);
    numbered(s, "LOGICAL", 50, 55, db::FieldType::Logical);
    return s;
}

// Built in three parts, 22 listed columns, 8 from the range and 7 at the end, 37 in all. The parts
// cannot be merged or swapped without changing the order in which a table receives the columns.
ColumnSet makeAccountEdoc()
{
    ColumnSet s{V("E_ULKE", 35),        V("E_TICARET_SICILNO", 35),
                V("E_MERSIS_NO", 35),   V("SAHIS_FIRMA", 10),
                V("E_IL", 35),          V("E_ILCE", 35),
                V("E_MAHALLE", 35),     V("E_KOY", 35),
                V("E_CADDE", 75),       V("E_SOKAK", 75),
                V("E_BINAADI", 50),     V("E_BLOKADI", 50),
                V("E_DISKAPINO", 35),   V("E_ICKAPINO", 35),
                V("E_POSTAKODU", 35),   V("E_ADRES", 255),
                V("E_KARGOADRES", 255), V("E_ADRES_EK_1", 50),
                V("E_ADRES_EK_2", 100), B("E_ADRES_EK_BOOL_1"),
                B("E_ADRES_EK_BOOL_2"), B("E_FATURA_KULLANICISI")};
    // Starts at 3 because the first two flags carry another stem, E_ADRES_EK_BOOL_1 and
    // E_ADRES_EK_BOOL_2 in the list above.
    numbered(s, "E_EK_BOOL_", 3, 10, db::FieldType::Logical);
    s.insert(s.end(),
             {V("E_EMAIL", 100), V("E_EMAIL2", 100), V("E_IRTIBAT_TEL", 40), B("E_EMAIL_LISTEDEN_CIKAR"),
              Dt("E_EMAIL_LISTEDEN_CIKIS_TARIHI"), B("SMS_LISTEDEN_CIKAR"), Dt("SMS_LISTEDEN_CIKIS_TARIHI")});
    return s;
}

// 30 listed columns, the 4 of the E_NOTU_ range and 24 more make 58. FAT_ALT_ISK_2_YUZDE in the
// first part and FAT_ALTI_ISK2_YUZDE in the last are separate columns, as are the KPB_ and DVZ_
// names that go with them. Names are matched whole, ignoring letter case only, so one spelling
// never stands in for the other.
ColumnSet makeHeaderEdoc()
{
    ColumnSet s{V("E_LOKALID", 30),
                V("E_ID", 30),
                V("E_UUID", 50),
                V("E_TURU", 30),
                V("E_TIPI", 30),
                V("E_SONUCU", 30),
                Dt("E_GONDERIM_TARIHI"),
                Tm("E_GONDERIM_SAATI"),
                V("MUSTAHSIL_NO", 20),
                F("FAT_ALT_ISK_2_YUZDE"),
                F("KPB_FAT_ALT_ISK_2_TUTARI"),
                F("DVZ_FAT_ALT_ISK_2_TUTARI"),
                V("E_TICARET_SICILNO", 35),
                V("E_MERSIS_NO", 35),
                V("SAHIS_FIRMA", 10),
                V("E_ULKE", 35),
                V("E_IL", 35),
                V("E_ILCE", 35),
                V("E_MAHALLE", 35),
                V("E_KOY", 35),
                V("E_CADDE", 75),
                V("E_SOKAK", 75),
                V("E_BINAADI", 50),
                V("E_BLOKADI", 50),
                V("E_DISKAPINO", 35),
                V("E_ICKAPINO", 35),
                V("E_POSTAKODU", 35),
                V("E_ADRES", 255),
                V("E_ADRES_EK_1", 50),
                B("E_ADRES_EK_BOOL_1")};
    // The width has to be passed here, since the default of 0 suits only the types without a size.
    numbered(s, "E_NOTU_", 1, 4, db::FieldType::Alpha, 255);
    s.insert(s.end(),
             {B("E_INTSATIS_YAPILDI"),
              V("E_INTSATIS_WEBADRES", 100),
              V("E_INTSATIS_ODEMEARACISI", 50),
              V("E_INTSATIS_ODEMETIPI", 50),
              Dt("E_INTSATIS_ODEMETARIHI"),
              B("E_INTSATIS_KARGOLANDI"),
              Dt("E_INTSATIS_KARGOTARIHI"),
              V("E_INTSATIS_KARGOADI", 50),
              V("E_INTSATIS_KARGOVKN", 20),
              V("KDV_ORANI_4", 10),
              F("KDV_TUTARI_4"),
              V("KDV_ORANI_5", 10),
              F("KDV_TUTARI_5"),
              V("KDV_ORANI_6", 10),
              F("KDV_TUTARI_6"),
              F("FAT_ALTI_ISK2_YUZDE"),
              F("KPB_FATALTIISK2"),
              F("DVZ_FATALTIISK2"),
              V("E_EK_ALAN_1", 15),
              V("E_EK_ALAN_2", 40),
              B("E_EK_BOOL_1"),
              B("E_EK_BOOL_2"),
              V("E_EMAIL", 100),
              V("E_IRTIBAT_TEL", 40)});
    return s;
}

// The largest set. Its parts add up as 43 listed, 19 + 3 numbered flags, 3 mail columns, 5 x 13
// from the loop, 7 + 14 listed and 3 numbered flags: 157. Check a change against that sum, since
// the count is also written in the header.
ColumnSet makeCompanyEdoc()
{
    ColumnSet s{B("E_FATURA_KULLAN"), B("E_ARSIV_KULLAN"), B("E_ARSIV_INT_KULLAN"), B("E_IRSALIYE_KULLAN"),
                B("E_MUSTAHSIL_KULLAN"), B("E_SERBEST_MESLEK_KULLAN"), B("E_DEFTER_KULLAN"), B("E_FATURA_NO_OTOMATIK"),
                B("E_ARSIV_NO_OTOMATIK"), B("E_ARSIV_INT_NO_OTOMATIK"), B("E_IRSALIYE_NO_OTOMATIK"),
                B("E_MUSTAHSIL_NO_OTOMATIK"), B("E_SM_NO_OTOMATIK"), B("E_DEFTER_NO_OTOMATIK"),
                V("E_ENTEGRATOR_ADI", 100), V("E_ENTEGRATOR_KODU", 30),
                // The statement spells E_ENTEGRATOR_KULLANICI_ADI, longer than a field name may be;
                // the company table and every screen use the 25-character name.
                V("E_ENTEGRATOR_KULLANICI_AD", 40), V("E_TICARI_UNVAN", 150), V("E_ADI", 35), V("E_SOYADI", 35),
                V("E_ADI2", 35), V("E_VERGI_DAIRESI", 35), V("E_VERGINO", 35), V("E_TICARET_SICILNO", 35),
                V("E_MERSIS_NO", 35), V("SAHIS_FIRMA", 10), V("E_ULKE", 35), V("E_IL", 35), V("E_ILCE", 35),
                V("E_MAHALLE", 35), V("E_KOY", 35), V("E_CADDE", 75), V("E_SOKAK", 75), V("E_BINAADI", 50),
                V("E_BLOKADI", 50), V("E_DISKAPINO", 35), V("E_ICKAPINO", 35), V("E_POSTAKODU", 35), V("E_ADRES", 255),
                V("E_ADRES_EK_1", 50), V("E_ADRES_EK_2", 100), B("E_ADRES_EK_BOOL_1"), B("E_ADRES_EK_BOOL_2")};
    // Two ranges, because the set has no E_EK_BOOL_22: 3 to 21 gives 19 columns and 23 to 25 gives
    // 3. A single range from 3 to 25 would bring in the extra name.
    numbered(s, "E_EK_BOOL_", 3, 21, db::FieldType::Logical);
    numbered(s, "E_EK_BOOL_", 23, 25, db::FieldType::Logical);
    s.insert(s.end(), {V("E_EMAIL_GELEN_EPOSTA", 100), V("E_EMAIL_GIDEN_EPOSTA", 100), V("E_MMS", 35)});
    // Each kind receives the same 13 columns, all of one kind before the next begins.
    // E_SERBEST_MESLEK and E_DEFTER have their _KULLAN flags above but no such group. A kind added
    // here lengthens the set by 13.
    for (const char* kind : {"E_FATURA", "E_ARSIV", "E_ARSIV_INT", "E_IRSALIYE", "E_MUSTAHSIL"}) {
        const QString p = QString::fromLatin1(kind);
        // Both lambdas hold p by reference, which is sound because they are used within the same
        // pass of the loop. v makes a text column with a width, typed one of another type with
        // size 0: for E_ARSIV, v("_PROFILI", 35) yields E_ARSIV_PROFILI.
        auto v = [&p](const char* suffix, int width) {
            return db::ColumnDef{p + QLatin1String(suffix), db::FieldType::Alpha, width};
        };
        auto typed = [&p](const char* suffix, db::FieldType type) {
            return db::ColumnDef{p + QLatin1String(suffix), type, 0};
        };
        s.insert(s.end(),
                 {v("_PROFILI", 35), v("_TIP_KODU", 35), v("_ALAN_1", 15), v("_ALAN_2", 35), v("_ALAN_3", 50),
                  v("_ALAN_4", 100), v("_ALAN_5", 255), typed("_BOOL_1", db::FieldType::Logical),
                  typed("_BOOL_2", db::FieldType::Logical), v("_SERI_YIL", 15), typed("_SIRANO", db::FieldType::Number),
                  I(p + QLatin1String("_BASAMAK")), v("_VERILECEKNO", 35)});
    }
    // The same E_INTSATIS_ names as in the header set, without its two date columns,
    // E_INTSATIS_ODEMETARIHI and E_INTSATIS_KARGOTARIHI.
    s.insert(s.end(),
             {B("E_INTSATIS_YAPILDI"), V("E_INTSATIS_WEBADRES", 100), V("E_INTSATIS_ODEMEARACISI", 50),
              V("E_INTSATIS_ODEMETIPI", 50), B("E_INTSATIS_KARGOLANDI"), V("E_INTSATIS_KARGOADI", 50),
              V("E_INTSATIS_KARGOVKN", 20)});
    s.insert(s.end(),
             {V("SMS_ENTEGRATOR", 35), V("SMS_WEB_BILGISI", 255), V("E_SMS_GELEN", 75), V("E_SMS_GIDEN", 75),
              V("E_SMS_SABLON", 255), V("E_SMS_SABLON_2", 255), V("SMS_KULLANICI_ADI", 35), V("SMS_PROFILI", 35),
              V("SMS_TURU", 35), V("SMS_DNS", 35), V("SMS_ALAN_1", 15), V("SMS_ALAN_2", 35), V("SMS_ALAN_3", 50),
              V("SMS_ALAN_4", 100)});
    numbered(s, "SMS_BOOL_", 1, 3, db::FieldType::Logical);
    return s;
}

} // namespace

// Shared by two steps of the plan: one adds it to f_tmp, both in the company's folder and in the
// template, the other to fatura. A change here therefore reaches all three.
const ColumnSet& entryTypeColumns()
{
    static const ColumnSet s = makeEntryType();
    return s;
}

// Four steps add this one set, each to a table of its own, so a column meant for just one of those
// tables does not belong here.
const ColumnSet& variantColumns()
{
    static const ColumnSet s{F("MIKTAR_BRUT"), F("BIRIM2_MIKTARI"), V("PARTINO", 25), V("DEPONO", 25),
                             V("RENK", 15),    V("RENKKODU", 15),   V("BEDENNO", 15), V("BIRIM2", 15)};
    return s;
}

const ColumnSet& chequeNumberColumns()
{
    static const ColumnSet s{V("CEKSENETNO", 20)};
    return s;
}

// Six columns, two of text and four numbers. BIRIM2 is also in the variant, movement and balance
// sets, with the same width of 15.
const ColumnSet& stockUnitColumns()
{
    static const ColumnSet s{V("BIRIM2", 15),        V("BIRIM3", 15),        F("BIRIM2_DEV_MIKTAR"),
                             F("BIRIM2_HRKT_GIREN"), F("BIRIM2_HRKT_CIKAN"), F("BIRIM2_KALAN_MIKTAR")};
    return s;
}

// The variant set without MIKTAR_BRUT, the other seven in the same order. It is a list of its own,
// so a change to one set has to be made in the other by hand.
const ColumnSet& stockMovementColumns()
{
    static const ColumnSet s{F("BIRIM2_MIKTARI"), V("PARTINO", 25), V("DEPONO", 25), V("RENK", 15),
                             V("RENKKODU", 15),   V("BEDENNO", 15), V("BIRIM2", 15)};
    return s;
}

// Goes to fatura in the same step that gives f_hrkt the variant columns.
const ColumnSet& cashShareColumns()
{
    static const ColumnSet s{F("NAKITYUZDE_TOPLAM"), F("NAKITYUZDE_DISI_TOPLAM")};
    return s;
}

// The first of three sets for uretim, each added by its own step: this one, the scrap set and the
// subcontractor currency set. A column moved from one to another would arrive with a different
// step.
const ColumnSet& subcontractingColumns()
{
    static const ColumnSet s{B("FASON_URETIM"),          B("MALIYETE_ISCILIK_DAHIL"), B("FASONCU_HESAP_DVZ"),
                             F("KPB_ISCILIK_FIYAT"),     F("DVZ_ISCILIK_FIYAT"),      F("KPB_ISCILIK_TUTAR"),
                             F("DVZ_ISCILIK_TUTAR"),     F("FASONCU_AUTO_NO"),        V("FASONCU_TIC_UNVAN", 60),
                             V("FASONCU_CARI_GRUBU", 20)};
    return s;
}

const ColumnSet& scrapColumns()
{
    static const ColumnSet s{F("BIRIM2_MIKTAR_FIRE"), V("DEPONO_FIRE", 25)};
    return s;
}

// FASON_HESAP_DVZ is not the FASONCU_HESAP_DVZ of the subcontracting set. Both are logical columns
// for uretim.
const ColumnSet& subcontractorCurrencyColumns()
{
    static const ColumnSet s{B("FASON_HESAP_DVZ")};
    return s;
}

// One column, but the widest use: two steps of the plan add it to eight tables, namely fatura,
// uretim, f_hrkt, u_hrkt and the four tables f_tmp, u_tmp, fh_tmp and uh_tmp.
const ColumnSet& stateCodeColumns()
{
    static const ColumnSet s{V("HESAP_PRM", 2)};
    return s;
}

// Numbers stand both before and after the text columns, so the list cannot be grouped by type
// without changing the column order.
const ColumnSet& balanceColumns()
{
    static const ColumnSet s{F("MIKTAR_BRUT_GIREN"),
                             F("MIKTAR_BRUT_CIKAN"),
                             F("BIRIM2_MIKTARI_GIREN"),
                             F("BIRIM2_MIKTARI_CIKAN"),
                             V("PARTINO", 25),
                             V("DEPONO", 25),
                             V("RENK", 15),
                             V("RENKKODU", 15),
                             V("BEDENNO", 15),
                             V("CINSI", 80),
                             V("STOKKODU", 20),
                             V("GRUBU", 30),
                             V("BIRIMI", 15),
                             V("BIRIM2", 15),
                             V("BIRIM3", 15),
                             F("DEV_MIKTAR"),
                             F("KALAN_MIKTAR"),
                             F("BIRIM2_DEV_MIKTAR"),
                             F("BIRIM2_KALAN_MIKTAR")};
    return s;
}

const ColumnSet& accountEdocColumns()
{
    static const ColumnSet s = makeAccountEdoc();
    return s;
}

// Used for f_hrkt and again for its buffer fh_tmp, so the two tables receive the same columns.
// ISK_2 to ISK_4 close the list and lack the E_ prefix of the others.
const ColumnSet& lineEdocColumns()
{
    static const ColumnSet s{V("E_BIRIM_KOD", 20),
                             V("E_ALICI_ID", 40),
                             V("E_SATICI_ID", 40),
                             V("E_URETICI_ID", 40),
                             F("E_VERGIYE_TABI_TUTAR"),
                             F("E_VERGI_TUTARI"),
                             V("E_VERGI_ACIKLAMA", 100),
                             V("E_VERGI_KODU", 15),
                             V("E_MARKA", 40),
                             V("E_MODEL", 40),
                             V("E_EK_ALAN_1", 15),
                             V("E_EK_ALAN_2", 40),
                             B("E_EK_BOOL_1"),
                             B("E_EK_BOOL_2"),
                             F("ISK_2"),
                             F("ISK_3"),
                             F("ISK_4")};
    return s;
}

const ColumnSet& headerEdocColumns()
{
    static const ColumnSet s = makeHeaderEdoc();
    return s;
}

const ColumnSet& companyEdocColumns()
{
    static const ColumnSet s = makeCompanyEdoc();
    return s;
}

} // namespace maintenance::upgrade

// Tables of the application core: companies, the active company, program and company settings,
// users with their rights, the login log and the action log (data root), the company settings,
// invoice and search defaults, program options (company folder) and the order-results buffer.

#include "core/catalogue/subsystems.h"
#include "core/catalogue/table_rows.h"

namespace core::catalogue::detail {

using namespace rows;

namespace {

db::TableDef isyeri()
{
    // Company row: its own fields first, then the electronic-document block in the order the
    // upgrade adds it to older data roots (so an upgraded and a new table end up alike).
    auto cols = columns({
        {"AUTO_ISYERINO", Auto},
        {"KODU", A, 8},
        {"ADI", A, 50},
        {"UNVANI", A, 50},
        {"YETKILISI", A, 40},
        {"VERGIDAIRESI", A, 20}, // no width given: 20, as every unsized text here
        {"VERGINO", A, 20},
        {"TEL1", A, 15},
        {"TEL2", A, 15},
        {"FAX", A, 15},
        {"BANKA#", A, 30, 1, 5},
        {"EMAIL", A, 100},
        {"WEB", A, 100},
        {"KURULUSTARIHI", D},
        {"KAYITTARIHI", D},
        {"ADRES", Memo},
        {"NOT", Memo},
        {"MEMO1", Memo},
        {"LOGO_YOLU", A, 255},
        {"LOGO_TRANSPARENT", L},
        {"LOGO_ORTALA_UZAT", L},
        {"ALPHA4", A, 20}, // short (label) name of the company
        {"ALPHA5", A, 50}, // warning line under the company name
        {"ALPHA6", A, 50}, // frequently used web addresses 9 .. 1
        {"ALPHA7", A, 100},
        {"ALPHA8", A, 100},
        {"ALPHA#", A, 255, 9, 14}, // ALPHA14 also: the branch's FTP send folder
        {"ALPHA15", A, 255},       // web address of the partner's folder
        // Electronic documents: kinds in use and automatic numbers.
        {"E_FATURA_KULLAN", L},
        {"E_ARSIV_KULLAN", L},
        {"E_ARSIV_INT_KULLAN", L},
        {"E_IRSALIYE_KULLAN", L},
        {"E_MUSTAHSIL_KULLAN", L},
        {"E_SERBEST_MESLEK_KULLAN", L},
        {"E_DEFTER_KULLAN", L},
        {"E_FATURA_NO_OTOMATIK", L},
        {"E_ARSIV_NO_OTOMATIK", L},
        {"E_ARSIV_INT_NO_OTOMATIK", L},
        {"E_IRSALIYE_NO_OTOMATIK", L},
        {"E_MUSTAHSIL_NO_OTOMATIK", L},
        {"E_SM_NO_OTOMATIK", L},
        {"E_DEFTER_NO_OTOMATIK", L},
        // Integrator and identity. The user-name column keeps the 25-character field name the
        // screens and the sender use.
        {"E_ENTEGRATOR_ADI", A, 100},
        {"E_ENTEGRATOR_KODU", A, 30},
        {"E_ENTEGRATOR_KULLANICI_AD", A, 40},
        {"E_TICARI_UNVAN", A, 150},
        {"E_ADI", A, 35},
        {"E_SOYADI", A, 35},
        {"E_ADI2", A, 35},
        {"E_VERGI_DAIRESI", A, 35},
        {"E_VERGINO", A, 35},
        {"E_TICARET_SICILNO", A, 35},
        {"E_MERSIS_NO", A, 35},
        {"SAHIS_FIRMA", A, 10},
        // Structured address.
        {"E_ULKE", A, 35},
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
        {"E_ADRES_EK_2", A, 100},
        {"E_ADRES_EK_BOOL_1", L},
        {"E_ADRES_EK_BOOL_2", L},
        // Switches 3 .. 21, 23 .. 25 (there is no 22).
        {"E_EK_BOOL_#", L, 0, 3, 21},
        {"E_EK_BOOL_#", L, 0, 23, 25},
        {"E_EMAIL_GELEN_EPOSTA", A, 100},
        {"E_EMAIL_GIDEN_EPOSTA", A, 100},
        {"E_MMS", A, 35}, // integrator password: a reference into the secret store
    });
    // Thirteen columns per document kind.
    for (const char* kind : {"E_FATURA", "E_ARSIV", "E_ARSIV_INT", "E_IRSALIYE", "E_MUSTAHSIL"}) {
        const QString p = QString::fromUtf8(kind);
        const std::vector<db::ColumnDef> block = {
            {p + QStringLiteral("_PROFILI"), A, 35},     {p + QStringLiteral("_TIP_KODU"), A, 35},
            {p + QStringLiteral("_ALAN_1"), A, 15},      {p + QStringLiteral("_ALAN_2"), A, 35},
            {p + QStringLiteral("_ALAN_3"), A, 50},      {p + QStringLiteral("_ALAN_4"), A, 100},
            {p + QStringLiteral("_ALAN_5"), A, 255},     {p + QStringLiteral("_BOOL_1"), L, 0},
            {p + QStringLiteral("_BOOL_2"), L, 0},       {p + QStringLiteral("_SERI_YIL"), A, 15},
            {p + QStringLiteral("_SIRANO"), N, 0},       {p + QStringLiteral("_BASAMAK"), I, 0},
            {p + QStringLiteral("_VERILECEKNO"), A, 35},
        };
        cols.insert(cols.end(), block.begin(), block.end());
    }
    append(cols,
           {
               {"E_INTSATIS_YAPILDI", L},
               {"E_INTSATIS_WEBADRES", A, 100},
               {"E_INTSATIS_ODEMEARACISI", A, 50},
               {"E_INTSATIS_ODEMETIPI", A, 50},
               {"E_INTSATIS_KARGOLANDI", L},
               {"E_INTSATIS_KARGOADI", A, 50},
               {"E_INTSATIS_KARGOVKN", A, 20},
               {"SMS_ENTEGRATOR", A, 35},
               {"SMS_WEB_BILGISI", A, 255},
               {"E_SMS_GELEN", A, 75},
               {"E_SMS_GIDEN", A, 75},
               {"E_SMS_SABLON", A, 255},
               {"E_SMS_SABLON_2", A, 255},
               {"SMS_KULLANICI_ADI", A, 35},
               {"SMS_PROFILI", A, 35},
               {"SMS_TURU", A, 35},
               {"SMS_DNS", A, 35},
               {"SMS_ALAN_1", A, 15},
               {"SMS_ALAN_2", A, 35},
               {"SMS_ALAN_3", A, 50},
               {"SMS_ALAN_4", A, 100},
               {"SMS_BOOL_#", L, 0, 1, 3},
           });
    return table("isyeri.DB", std::move(cols), "AUTO_ISYERINO");
}

db::TableDef aktif()
{
    return table("aktif.db",
                 columns({
                     {"AKTIFISYERINO", N},
                     {"KODU", A, 8},
                     {"ADI", A, 50},
                     {"TEL1", A, 15},
                     {"FAX", A, 15},
                     {"EMAIL", A, 100},
                     {"WEB", A, 100},
                     {"ADRES", Memo},
                     {"ALPHA7", A, 50},
                 }),
                 "");
}

db::TableDef g_ayar()
{
    // The administrator password, its repetition and the answer to the reminder question are
    // kept as salted hashes, never as typed text; the screens limit the typed text to 10
    // characters, the columns are wide enough for the hash.
    return table("g_ayar.DB",
                 columns({
                     {"ACILISTA_SIFRELEMEAKTIF", L},
                     {"PWD", A, 255},
                     {"PWDTEKRAR", A, 255},
                     {"PWDSORU", A, 100},
                     {"PWDCEVAP", A, 255},
                     {"LOGICAL1", L},
                     {"LOGICAL2", L},
                     {"YAZICI_SOLBOSLUK", I},
                     {"YAZICI_USTBOSLUK", I},
                     {"NUMBER1", N},
                     {"NUMBER2", N},
                     {"ALPHA5", A, 25}, // paper size
                     {"ALPHA3", A, 10}, // orientation
                     {"ALPHA6", A, 25}, // output bin
                     {"SONYEDEKTARIHI", D},
                     {"YEDEKLENECEKDIZIN", A, 255},
                     {"OTOMATIKYEDEKLEME_AKTIF", L},
                     {"YEDEKLEMEARALIGI", I},
                     {"TUMUNUYEDEKLE", L},
                     {"AYNITARIHLIYEDEKTEUYAR", L},
                     {"LOGICAL3", L},
                     {"ALPHA20", A, 255},
                     {"LOGOVEYAFOTOYA_TIKLANINCA", A, 1},
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 10},
                     {"LOGICAL35", L},
                 }),
                 "");
}

db::TableDef kllnc()
{
    // PAROLA and PAROLATEKRAR hold salted hashes (typed text at most 10 characters).
    return table("kllnc.db",
                 columns({
                     {"AUTO_KLLNCNO", Auto}, {"ADI", A, 25},           {"SOYADI", A, 25},       {"KLLNCADI", A, 10},
                     {"PAROLA", A, 255},     {"PAROLATEKRAR", A, 255}, {"KAYITTARIHI", D},      {"EMAIL", A, 100},
                     {"NOT", Memo},          {"FOTO_YOLU", A, 255},    {"FOTO_TRANSPARENT", L}, {"FOTO_ORTALA_UZAT", L},
                     {"KULLKODU", A, 20},    {"OZELKODU", A, 20}, // 20: the list's criteria take 20
                     {"MESLEGI", A, 25},                          // 25 as on the account card
                     {"TICUNVANI", A, 50},   {"EVTEL", A, 15},         {"CEPTEL", A, 15},       {"DOGUMTARIHI", D},
                     {"DOGUMYERI", A, 20},   {"BANKA", A, 50},         {"ADRES", Memo},
                 }),
                 "AUTO_KLLNCNO",
                 {
                     // One user per user name (exact, as the login compares it).
                     index("i_kllncadi", "KLLNCADI", Unique),
                 });
}

db::TableDef kontrol()
{
    return table("kontrol.db",
                 columns({
                     {"AUTO_KONTROLNO", Auto},
                     {"KLLNCNO", N},
                     {"ADI", A, 25},
                     {"SOYADI", A, 25},
                     {"KULLKODU", A, 20},
                     {"OZELKODU", A, 20},
                     {"KAYITTARIHI", D},
                     {"TARIH", D},
                     {"SAAT", T},
                 }),
                 "AUTO_KONTROLNO",
                 {
                     index("i_kllncno", "KLLNCNO"),
                     index("i_adi", "ADI", CaseInsensitive),
                     index("i_soyadi", "SOYADI", CaseInsensitive),
                     index("i_kullkodu", "KULLKODU", CaseInsensitive),
                     index("i_ozelkodu", "OZELKODU", CaseInsensitive),
                     index("i_tarih", "TARIH"),
                     index("i_saat", "SAAT"),
                 });
}

db::TableDef s_lst()
{
    auto cols = columns({{"AUTO_YTK_NO", Auto}, {"KLLNC_NO", N}});
    // One Boolean per area and operation: add, edit, delete, see the menu, see the reports.
    for (const char* area : {"S", "SH", "C", "CB", "CH", "F", "FH", "D", "DH", "T", "TH", "U", "UH"}) {
        for (const char* op : {"_E", "_D", "_S", "_G", "_RG"})
            cols.push_back({QString::fromUtf8(area) + QString::fromUtf8(op), L, 0});
    }
    append(cols,
           {
               {"K_G", L},
               {"K_RG", L},
               {"AYAR_G", L},
               {"ET_G", L},
               {"LOGICAL39", L}, // sees purchase invoices only
               {"LOGICAL40", L}, // sees sales invoices only
           });
    return table("s_lst.DB", std::move(cols), "AUTO_YTK_NO", {index("i_kllnc_no", "KLLNC_NO")});
}

db::TableDef c_islem()
{
    return table("c_islem.DB",
                 columns({
                     {"AUTO_ISLEM_NO", Auto},
                     {"TARIH", D},
                     {"SAAT", T},
                     {"KLLNC_ID", A, 25},
                     {"YAPILAN_ISLEM", A, 15},
                     {"YER", A, 20}, // no width given
                     {"YER_AUTO_NO", N},
                     {"KAYIT_BILGISI", Memo},
                 }),
                 "AUTO_ISLEM_NO");
}

db::TableDef i_ayar()
{
    auto cols = columns({
        // Own currency and decimals.
        {"KPBADI", A, 30},
        {"KPBSIMGE", A, 4},
        {"ALPHA5", A, 15},
        {"NUMBER12", N},
        {"NUMBER13", N},
        {"FATURADA_DOVIZ_KURU", A, 10},
    });
    // Automatic code blocks: on/off, prefix, suffix, next number, width, offered code.
    for (const char* kind : {"C", "CH", "S", "SH", "F", "FH"}) {
        const QString p = QString::fromUtf8(kind);
        const std::vector<db::ColumnDef> block = {
            {p + QStringLiteral("_KODUNUOTOMATIKVER"), L, 0}, {p + QStringLiteral("_BASAEKLE"), A, 5},
            {p + QStringLiteral("_SONAEKLE"), A, 5},          {p + QStringLiteral("_VERILMEYEHAZIRNO"), N, 0},
            {p + QStringLiteral("_BASAMAGATAMAMLA"), N, 0},   {p + QStringLiteral("_VERILECEKKOD"), A, 20},
        };
        cols.insert(cols.end(), block.begin(), block.end());
    }
    append(cols,
           {
               // Blocks T (instalment plans) and TH (instalment rows and payments), in spare columns.
               {"LOGICAL1", L},
               {"ALPHA1", A, 10},
               {"ALPHA2", A, 10},
               {"NUMBER2", N},
               {"NUMBER3", N},
               {"ALPHA9", A, 25},
               {"LOGICAL2", L},
               {"ALPHA3", A, 10},
               {"ALPHA4", A, 10},
               {"NUMBER4", N},
               {"NUMBER5", N},
               {"ALPHA10", A, 25},
               // Invoices and documents.
               {"F_VERILECEKNO", N},
               {"NUMBER15", N},
               {"F_STANDARTKDV", N},
               {"LOGICAL3", L},
               {"LOGICAL15", L},
               {"LOGICAL16", L},
               {"LOGICAL23", L},
               {"LOGICAL17", L},
               {"LOGICAL30", L},
               {"LOGICAL31", L},
               {"LOGICAL34", L},
               {"LOGICAL13", L},
               {"LOGICAL7", L},
               {"F_AKTIFDIZAYN_NO", N},
               {"F_AKTIFDIZAYN_ADI", A, 50},
               {"NUMBER1", N},
               {"ALPHA8", A, 15}, // active collection-receipt design
               {"NUMBER6", N},    // active payment-voucher design
               {"NUMBER14", N},   // active address-label design
               // Stock and weighed-product barcodes.
               {"LOGICAL6", L},
               {"LOGICAL5", L},
               {"LOGICAL8", L},
               {"LOGICAL9", L},
               {"ALPHA6", A, 15},
               {"NUMBER7", N},
               {"NUMBER8", N},
               {"NUMBER9", N},
               {"NUMBER10", N},
               {"NUMBER11", N},
               // Appearance and one-time flags.
               {"LOGICAL4", L},
               {"LOGICAL10", L},
               {"LOGICAL12", L},
               {"LOGICAL11", L},
               {"LOGICAL14", L},
               {"FOTO/LOGO_TRANSPARENT", L},
               {"FOTO/LOGO_ORTALA_UZAT", L},
               {"MENU_RESIM_YOLU", A, 255},
               {"MENU_RESIM_TRANSPARENT", L},
               {"MENU_RESIM_ORTALA_UZAT", L},
               {"ALPHA25", A, 255},
               {"LOGICAL35", L},
               {"ALPHA14", A, 50},
           });
    return table("i_ayar.DB", std::move(cols), "");
}

db::TableDef dty_ayar()
{
    return table("dty_ayar.db",
                 columns({
                     // Sales and purchase defaults, in pairs.
                     {"LOGICAL9", L},
                     {"LOGICAL10", L},
                     {"NUMBER1", N},
                     {"NUMBER2", N}, // default account (AUTO_CARINO)
                     {"ALPHA1", A, 10},
                     {"ALPHA2", A, 10}, // default state word
                     {"ALPHA3", A, 15},
                     {"ALPHA4", A, 15}, // VAT inclusion
                     {"LOGICAL1", L},
                     {"LOGICAL2", L},
                     {"LOGICAL7", L},
                     {"LOGICAL8", L},
                     {"NUMBER3", N},
                     {"NUMBER4", N}, // days to the due date
                     {"LOGICAL3", L},
                     {"LOGICAL4", L},
                     {"ALPHA5", A, 20},
                     {"ALPHA6", A, 20}, // currency symbol
                     {"LOGICAL5", L},
                     {"LOGICAL6", L},
                     {"LOGICAL11", L},
                     {"LOGICAL12", L},
                     // Other defaults.
                     {"C_BUL_DEFAULTINDEXI", S},
                     {"S_BUL_DEFAULTINDEXI", S},
                     {"LOGICAL40", L},
                     {"SHORT10", S}, // last spreadsheet import batch
                     {"NUMBER5", N},
                     {"NUMBER6", N},
                     {"NUMBER8", N},
                     {"SHORT9", I}, // active designs
                     {"SHORT1", S},
                     {"VERILMEYE_HAZIR_FNO", N},
                     {"VERILMEYE_HAZIR_FHNO", N},
                     {"LOGICAL13", L},
                 }),
                 "");
}

db::TableDef prg_ayar()
{
    return table("prg_ayar.db",
                 columns({
                     {"ALPHA5", A, 10},  {"ALPHA6", A, 10},  {"ALPHA7", A, 10},  {"ALPHA8", A, 10},
                     {"ALPHA9", A, 10}, // captions of the variant fields
                     {"ALPHA10", A, 20}, {"ALPHA11", A, 20}, {"ALPHA12", A, 20}, {"INTEGER9", I},
                     {"INTEGER3", I},    {"INTEGER10", I},   {"ALPHA2", A, 5},   {"LOGICAL#", L, 0, 62, 70},
                     {"LOGICAL1", L},    {"LOGICAL2", L},    {"LOGICAL8", L},    {"LOGICAL3", L},
                     {"INTEGER1", I}, // batch invoice choices
                     {"DATE1", D},       {"DATE2", D},       {"ALPHA15", A, 25}, {"ALPHA16", A, 30},
                     {"ALPHA17", A, 30}, {"LOGICAL4", L},    {"LOGICAL5", L},    {"LOGICAL6", L},
                     {"LOGICAL7", L},
                 }),
                 "");
}

db::TableDef table_2()
{
    // Order-results buffer. Only the columns the report fills and reads; the widths are chosen
    // for what they receive (order number 30, unit 15, subcontractor name up to 152, stock name).
    return table("table_2.DB",
                 columns({
                     {"ALPHA32", A, 30},
                     {"ALPHA33", A, 15},
                     {"ALPHA34", A, 255},
                     {"ALPHA35", A, 100},
                     {"NUMBER#", N, 0, 1, 10},
                     {"NUMBER19", N},
                 }),
                 "");
}

} // namespace

std::vector<db::TableDef> coreTables()
{
    return {isyeri(),  aktif(),  g_ayar(),   kllnc(),    kontrol(), s_lst(),
            c_islem(), i_ayar(), dty_ayar(), prg_ayar(), table_2()};
}

void coreMeta(std::vector<ColumnMeta>& m)
{
    meta(m, "kontrol", {timeMask("SAAT")});
}

} // namespace core::catalogue::detail

/*
 * Makes the printable reports of the kinds whose design has one band at the top of the page:
 * receipt, voucher, address label and shelf label. singleBandKind describes a kind, and the other
 * functions work from that description. printSingleBand selects the kind's designs, moves f_dzyn
 * to the active one and asks singleBandReport for the report, which is either drawn from the
 * objects in fd_nesne or read from the saved layout file. Both ways get their values through
 * singleBandFieldText. They read the current rows of the shared tables, so the design and the
 * record must be in place first.
 */
#include "designs/single_band.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/data/data_modules.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "db/table.h"
#include "designs/design_kinds.h"
#include "designs/design_state.h"
#include "designs/document_renderer.h"
#include "designs/field_names.h"
#include "report/layout_file.h"
#include "designs/layout_generation.h"
#include "platform/app_state.h"
#include "report/units.h"
#include "ui/messages.h"

namespace designs {

namespace {

// Pairs of the title shown to the user and the column of c_hrkt. addDefaultSingleBandObjects finds
// an object's title here by its column, so a column used in the default receipt or voucher must
// stay listed, or its object gets an empty title.
const FieldChoice kMovementFields[] = {
    {"İşlem Tür", "ISL_TUR"},
    {"İşlem Tarihi", "ISL_TRH"},
    {"İşlem Saati", "ISL_SAAT"},
    {"Cari Kodu", "CARIKODU"},
    {"Cari Tic. Ünvanı", "CARITICUNVANI"},
    {"Cari Adı-Soyadı", "CARIADISOYADI"},
    {"Cari Özel Kod 1", "CARIOZKOD1"},
    {"Cari Özel Kod 2", "CARIOZKOD2"},
    {"Hrkt.Tutarı", "H_TUTAR"},
    {"Hrkt.ParaBirimi", "H_PARABIRIMI"},
    {"Kpb. Tutarı", "KPB_TUTAR"},
    {"Döviz Tutarı", "DOVIZ_TUTAR"},
    {"Döviz Simgesi", "DOVIZ_SIMGE"},
    {"Tutar Türü", "TUTAR_TUR"},
    {"İşlem ", "ISLEM"},
    {"Hesap", "HESAP"},
    {"Bilg. Kodu", "AUTO_CHAREKETNO"},
    {"Hrkt. Kodu", "HRKT_KODU"},
    {"Özel Kodu", "OZELKODU"},
    {"Vade Tarihi", "VADE_TRH"},
    {"Evrak No", "EVRAKNO"},
    {"Açıklama", "ACIKLAMA"},
    {"Yazıyla Genel Toplam", "ALPHA10"},
};

// Columns with general names get their meaning from the title here: ALPHA3 is offered as the
// identity number, ALPHA4 and ALPHA5 as the two account numbers, NUMBER2 as the price group.
const FieldChoice kAccountFields[] = {
    {"Adı", "ADI"},
    {"Soyadı", "SOYADI"},
    {"Ticari Ünvanı", "TICARIUNVANI"},
    {"Mesleği", "MESLEGI"},
    {"Grubu", "GRUBU"},
    {"Ev Adresi", "EV_ADRESI"},
    {"Bilg.Kodu", "AUTO_CARINO"},
    {"Cari Kodu", "CARIKODU"},
    {"Ev Tel", "EVTEL"},
    {"İş Tel", "ISTEL"},
    {"Cep Tel", "CEPTEL"},
    {"İş Adresi", "IS_ADRESI"},
    {"Kayıt Tarihi", "KAYITTARIHI"},
    {"TC.Kimlik No", "ALPHA3"},
    {"Doğum Yeri", "DOGUMYERI"},
    {"Doğum Tarihi", "DOGUMTARIHI"},
    {"Baba Adı", "BABAADI"},
    {"Vergi Dairesi", "VERGIDAIRESI"},
    {"Vergi Numarası", "VERGINO"},
    {"Fax No", "FAX"},
    {"Özel Kod1", "OZKOD1"},
    {"Özel Kod2", "OZKOD2"},
    {"E-Mail", "MAIL"},
    {"Web", "WEB"},
    {"Açıklama", "NOT"},
    {"Banka Adı 1", "BANKA1"},
    {"Banka Adı 2", "BANKA2"},
    {"Hesap No 1", "ALPHA4"},
    {"Hesap No 2", "ALPHA5"},
    {"Fiyat Grubu", "NUMBER2"},
    {"Fat Altı İsk Var mı?", "FAT_ALTI_ISK_VAR"},
    {"Alış İsk. Oranı", "NUMBER1"},
    {"Satış İsk. Oranı", "ISKONTO"},
    {"Kullandığı Döviz Birimi", "COK_KULLANDIGI_DVZ_BIRIMI"},
};

// The columns come from the stock record, except BARKODU, which singleBandFieldText looks up in
// s_barkod.
const FieldChoice kStockFields[] = {
    {"Adı/Cinsi", "CINSI"},
    {"Birimi", "BIRIMI"},
    {"Türü", "TURU"},
    {"Grubu", "GRUBU"},
    {"Stok Kodu", "STOKKODU"},
    {"Barkod Numarası", "BARKODU"},
    {"Özel Kod1", "OZKOD1"},
    {"Özel Kod2", "OZKOD2"},
    {"Kalitesi", "KALITE"},
    {"Toptancısı", "TOPTANCISI"},
    {"Açıklama", "ACIKLAMA"},
    {"Yer No", "YERNO"},
    {"Raf No", "RAFNO"},
    {"Kpb.Alış Fiyatı", "KPB_ALIS"},
    {"Kpb.Satış Fiyatı", "KPB_SATIS_1"},
    {"Kpb.Satış Fiyatı-2", "KPB_SATIS_2"},
    {"Kpb.Satış Fiyatı-3", "KPB_SATIS_3"},
    {"Kpb.Satış Fiyatı-4", "KPB_SATIS_4"},
    {"Dvz.Alış Fiyatı", "DOVIZ_ALIS"},
    {"Dvz.Satış Fiyatı", "DOVIZ_SATIS_1"},
    {"Dvz.Simgesi", "DOVIZ_PARASIMGE"},
    {"Dvz.Satış Fiyatı-2", "DOVIZ_SATIS_2"},
    {"Dvz.Satış Fiyatı-3", "DOVIZ_SATIS_3"},
    {"Dvz.Satış Fiyatı-4", "DOVIZ_SATIS_4"},
    {"Alış Kdv.Yüzdesi", "A_KDV"},
    {"Satış Kdv.Yüzdesi", "S_KDV"},
    {"Alış İsk.Yüzdesi", "A_ISK"},
    {"Satış İsk.Yüzdesi", "S_ISK"},
    {"Kayıt Tarihi", "KAYITTARIHI"},
    {"İmal Tarihi", "IMALTARIHI"},
    {"Son Kull.Tarihi", "SONKULTARIHI"},
    {"Kalan Miktar", "KALAN_MIKTAR"},
};

// Frame bits of a default object.
constexpr int L = 1, T = 2, B = 4, R = 8;

// The receipt: the payer's box, the title, date, amount (figures and words) and description, the
// collector's signature line.
const DefaultBandObject kReceiptObjects[] = {
    {"ETIKET", "", 38, 80, 455, 83, "Tahoma", 8, false, false, 0, 2, L | T | B | R},
    {"ETIKET", "Ödemeyi Yapan :", 42, 87, 125, 23, "Tahoma", 9, true, false, 0, 2},
    {"VERI", "CARIADISOYADI", 174, 87, 285, 23, "Tahoma", 9, true, false, 0, 0},
    {"VERI", "CARITICUNVANI", 174, 114, 285, 42, "Tahoma", 9, true, false, 0, 0},
    {"ETIKET", "TAHSİLAT MAKBUZU", 547, 78, 200, 73, "Arial", 22, true, false, 1, 1, 0, "128"},
    {"ETIKET", "Ödeme Tarihi :", 541, 151, 110, 23, "Tahoma", 9, true, false, 0, 2},
    {"VERI", "ISL_TRH", 656, 152, 100, 23, "Tahoma", 9, true, false, 0, 0},
    {"ETIKET", "Ödeme Tutarı :", 7, 187, 160, 23, "Tahoma", 9, true, false, 0, 2},
    {"VERI", "H_TUTAR", 172, 186, 120, 25, "Tahoma", 10, true, false, 1, 2},
    {"VERI", "H_PARABIRIMI", 293, 186, 40, 25, "Tahoma", 10, true, false, 0, 0},
    {"ETIKET", "(", 335, 186, 26, 25, "Tahoma", 9, true, false, 0, 2},
    {"VERI", "ISL_TUR", 362, 186, 100, 25, "Tahoma", 9, true, false, 0, 1},
    {"ETIKET", ")", 463, 186, 26, 25, "Tahoma", 9, true, false, 0, 2},
    {"ETIKET", "Yazıyla Ödeme Tutarı :", 7, 213, 160, 23, "Tahoma", 8, true, false, 0, 2},
    {"VERI", "ALPHA10", 240, 214, 450, 25, "Tahoma", 8, true, false, 0, 0},
    {"ETIKET", "Ödeme Açıklaması :", 7, 275, 160, 23, "Tahoma", 9, true, false, 0, 2},
    {"VERI", "ACIKLAMA", 172, 275, 290, 70, "Tahoma", 9, true, false, 0, 0},
    {"ETIKET", "Tahsil Edenin Adı Soyadı İmzası", 545, 255, 190, 42, "Tahoma", 9, true, false, 1, 1, B},
};

// The voucher: the company pays (its authorised person and name as fixed texts); the account is
// named below.
const DefaultBandObject kVoucherObjects[] = {
    {"ETIKET", "", 38, 80, 455, 83, "Tahoma", 8, false, false, 0, 2, L | T | B | R},
    {"ETIKET", "Ödemeyi Yapan :", 42, 87, 125, 23, "Tahoma", 9, true, false, 0, 2},
    {"ETIKET", nullptr /* @person */, 174, 87, 285, 23, "Tahoma", 9, true, false, 0, 0},
    {"ETIKET", nullptr /* @name */, 174, 114, 285, 42, "Tahoma", 9, true, false, 0, 0},
    {"ETIKET", "TEDİYE FİŞİ", 547, 78, 200, 73, "Arial", 22, true, false, 1, 1, 0, "128"},
    {"ETIKET", "Ödeme Tarihi :", 541, 151, 110, 23, "Tahoma", 9, true, false, 0, 2},
    {"VERI", "ISL_TRH", 656, 152, 100, 23, "Tahoma", 9, true, false, 0, 0},
    {"ETIKET", "Ödeme Tutarı :", 7, 187, 160, 23, "Tahoma", 9, true, false, 0, 2},
    {"VERI", "H_TUTAR", 172, 186, 120, 25, "Tahoma", 10, true, false, 1, 2},
    {"VERI", "H_PARABIRIMI", 293, 186, 40, 25, "Tahoma", 10, true, false, 0, 0},
    {"ETIKET", "(", 335, 186, 26, 25, "Tahoma", 9, true, false, 0, 2},
    {"VERI", "ISL_TUR", 362, 186, 100, 25, "Tahoma", 9, true, false, 0, 1},
    {"ETIKET", ")", 463, 186, 26, 25, "Tahoma", 9, true, false, 0, 2},
    {"ETIKET", "Yazıyla Ödeme Tutarı :", 7, 213, 160, 23, "Tahoma", 8, true, false, 0, 2},
    {"VERI", "ALPHA10", 240, 214, 450, 25, "Tahoma", 8, true, false, 0, 0},
    {"ETIKET", "Ödeme Açıklaması :", 7, 275, 160, 23, "Tahoma", 9, true, false, 0, 2},
    {"ETIKET", "aşağıda belirtilen cari hesabına BORÇ olarak kaydedilmiştir.", 171, 258, 370, 21, "Tahoma", 8},
    {"VERI", "CARIADISOYADI", 171, 280, 370, 23, "Tahoma", 8},
    {"VERI", "CARITICUNVANI", 171, 302, 370, 42, "Tahoma", 8},
    {"VERI", "ACIKLAMA", 10, 345, 650, 22, "Tahoma", 8}, // under the trade title, never over it
    {"ETIKET", "Tahsil Edenin Adı Soyadı İmzası", 545, 255, 190, 42, "Tahoma", 9, true, false, 1, 1, B},
};

// After the type and value come left, top, width and height in design pixels. "Sayın :" runs from
// 16 to 86, the first name starts at 88 and ends at 208, and the surname starts at 215, so
// widening one means moving its neighbours.
const DefaultBandObject kAddressObjects[] = {
    {"VERI", "ADI", 88, 21, 120, 21, "Tahoma", 10, true, false, 0, 2},
    {"VERI", "SOYADI", 215, 21, 132, 21, "Tahoma", 10, true, false, 0, 0},
    {"VERI", "IS_ADRESI", 16, 46, 330, 52, "Tahoma", 8, true, false, 1, 0},
    {"VERI", "ISTEL", 83, 100, 110, 21, "Tahoma", 8, true, false, 0, 0},
    {"ETIKET", "/", 180, 100, 30, 21, "Tahoma", 8, true, false, 0, 2},
    {"VERI", "CEPTEL", 212, 100, 130, 21, "Tahoma", 8, true, false, 0, 0},
    {"ETIKET", "Sayın :", 16, 21, 70, 21, "Tahoma", 8, true, true, 0, 0},
    {"ETIKET", "İrtibat :", 16, 100, 65, 21, "Tahoma", 8, true, true, 0, 0},
};

// The name takes the rows from 13 to 60 and the price line starts at 61, so a taller name box
// would run into the price.
const DefaultBandObject kShelfObjects[] = {
    {"VERI", "CINSI", 5, 13, 350, 47, "Tahoma", 12, true, false, 1, 1},
    {"VERI", "KPB_SATIS_1", 5, 61, 192, 40, "Tahoma", 24, true, false, 0, 2, 0, "00000077"},
    {"ETIKET", "TL / ", 199, 74, 50, 35, "Tahoma", 10, true, false, 0, 1, 0, "00000077"},
    {"VERI", "BIRIMI", 246, 74, 70, 35, "Tahoma", 10, true, false, 2, 0, 0, "00000077"},
};

// Chooses the object sort for a field: the one field named by the kind gives EDIT, every other
// gives MEMO. The comparison is case-sensitive, so the names in singleBandKind must be written as
// in the field lists.
QString nesneByField(const QString& field, const char* editField)
{
    return field == QLatin1String(editField) ? QStringLiteral("EDIT") : QStringLiteral("MEMO");
}

const char* const kBarcodeField = "BARKODU";

} // namespace

// Gives the description of a kind, or nothing for a kind that is not printed from a single band;
// the callers use that empty result as their check. The default objects are spans over the
// constant arrays above, so a returned description stays valid after the call.
std::optional<SingleBandKind> singleBandKind(int kind)
{
    switch (kind) {
    case kReceipt:
    case kVoucher:
        // Receipt and voucher share the table and the field list and differ in titles and default
        // objects. The explicit spans are needed because the two arrays differ in length (18 and
        // 21 objects): as bare arrays they would decay to pointers and lose it.
        return SingleBandKind{kind,
                              kind == kReceipt ? "TAHSİLAT MAKBUZU DİZAYNI" : "TEDİYE FİŞİ DİZAYNI",
                              "C_HRKT",
                              "c_hrkt",
                              {kMovementFields, [](const QString& f) { return nesneByField(f, "H_TUTAR"); }},
                              kind == kReceipt ? std::span<const DefaultBandObject>(kReceiptObjects)
                                               : std::span<const DefaultBandObject>(kVoucherObjects),
                              true,
                              true,
                              kind == kReceipt ? "Makbuz" : "Tediye"};
    case kAddressLabel:
        return SingleBandKind{kind,
                              "ADRES-ETİKET DİZAYNI",
                              "CARI",
                              "cari",
                              {kAccountFields, [](const QString& f) { return nesneByField(f, "EVTEL"); }},
                              kAddressObjects,
                              true,
                              false,
                              "Adres-Etiket"};
    case kShelfLabel:
        return SingleBandKind{kind,
                              "ÜRÜN RAF ETİKET DİZAYNI",
                              "STOK",
                              "stok",
                              {kStockFields, [](const QString& f) { return nesneByField(f, "KALITE"); }},
                              kShelfObjects,
                              false,
                              true,
                              "Ürün Raf Etiketi"};
    default: return std::nullopt;
    }
}

bool isSingleBandKind(int kind)
{
    return singleBandKind(kind).has_value();
}

// The table whose current row fills a design of this kind. Any code but the two label kinds ends
// at c_hrkt, so a new kind with a table of its own needs a case here as well as in singleBandKind.
db::Table& recordOf(core::TData& data, int kind)
{
    switch (kind) {
    case kAddressLabel: return data.cari();
    case kShelfLabel: return data.stok();
    default: return data.c_hrkt();
    }
}

// Picks one barcode for a stock item: a row marked with NUMBER1 = -1 goes first, otherwise the
// lowest AUTO_BARKODNO wins. With rows 5 (unmarked) and 9 (marked) the number of row 9 is taken;
// without the mark, that of row 5. Blank numbers are passed over, and an item without any gives an
// empty text.
QString firstBarcodeOf(core::TData& data, const QVariant& stockNo)
{
    if (!stockNo.isValid() || stockNo.isNull())
        return QString();
    // A null NUMBER1 counts as unmarked: the comparison is not true, so CASE falls to ELSE and
    // gives 1.
    db::Query q(
        data.s_barkod().database(),
        QStringLiteral("SELECT BARKOD_NUMARASI FROM s_barkod WHERE BARKOD_STOKNO = ? AND BARKOD_NUMARASI IS NOT NULL "
                       "AND TRIM(BARKOD_NUMARASI) <> '' "
                       "ORDER BY CASE WHEN NUMBER1 = -1 THEN 0 ELSE 1 END, AUTO_BARKODNO LIMIT 1"));
    q.addBindValue(stockNo);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// Reads one value for the print and tells two cases apart: an empty text when there is no record
// to read, nullopt when the record has no such column. buildSingleBandReport turns both into an
// empty text, while the layout binding passes nullopt on.
std::optional<QString> singleBandFieldText(core::TData& data, int kind, const QString& field)
{
    db::Table& record = recordOf(data, kind);
    // This comes before the column lookup, so with no record even an unknown field gives an empty
    // text and not nullopt.
    if (!record.isActive() || record.isEmpty())
        return QString();
    // Must come before findField, since the printed barcode is taken from the barcode table. Case
    // is ignored because the field name comes from a design or a layout file.
    if (kind == kShelfLabel && field.compare(QLatin1String(kBarcodeField), Qt::CaseInsensitive) == 0)
        return firstBarcodeOf(data, record.fieldByName("AUTO_STOKNO").value());
    const db::Field* f = record.findField(field);
    if (!f)
        return std::nullopt;
    return f->displayText();
}

namespace {

// The page of a single-band design: the document rule, then the size of the design's paper fields
// where the kind takes them whatever the paper's name.
report::PageSetup singleBandPage(const db::Table& design, const SingleBandKind& kind)
{
    // The values are given by position: paper name, orientation, width, height, top margin, left
    // margin, output bin. Their order has to follow the struct that pageSetupOf takes.
    report::PageSetup page =
        pageSetupOf({design.fieldByName(fields::kPaperSize).asString(), design.fieldByName(fields::kOrientation).asString(),
                     design.fieldByName("KAGIT_ENI").asFloat(), design.fieldByName("KAGIT_BOYU").asFloat(),
                     design.fieldByName(fields::kTopMargin).asFloat(), design.fieldByName(fields::kLeftMargin).asFloat(),
                     design.fieldByName(fields::kOutputBin).asString()});
    // A page that is already custom needs no second treatment, and kinds without the flag keep the
    // document rule's result.
    if (!kind.customSizeAlways || page.isCustom())
        return page;
    const db::Field& width = design.fieldByName("KAGIT_ENI");
    const db::Field& height = design.fieldByName("KAGIT_BOYU");
    // Null, zero and negative sizes all count as not set, so they never reach the page.
    const bool hasWidth = !width.isNull() && width.asFloat() > 0;
    const bool hasHeight = !height.isNull() && height.asFloat() > 0;
    if (!hasWidth && !hasHeight)
        return page;
    // The named paper with its orientation first; the set sizes replace its width and length.
    QSizeF size = page.paperSizeMm();
    if (hasWidth)
        size.setWidth(width.asFloat());
    // Each side is replaced on its own: A4 with a width of 80 and no length gives 80 × 297 mm.
    if (hasHeight)
        size.setHeight(height.asFloat());
    page.paperName = QStringLiteral("Custom");
    page.customSizeMm = size;
    // The size above already has the orientation in it, so the page is marked portrait to keep its
    // sides from being exchanged again.
    page.orientation = report::Orientation::Portrait;
    return page;
}

} // namespace

// Draws the report straight from the design's objects, without a layout file. f_dzyn must stand on
// the design and fd_nesne must hold its objects; the loop leaves fd_nesne at its end. Gives
// nullptr for a kind that has no single band.
std::unique_ptr<DocumentReport> buildSingleBandReport(core::TData& data, int kindCode)
{
    const std::optional<SingleBandKind> kind = singleBandKind(kindCode);
    if (!kind)
        return nullptr;
    auto doc = std::make_unique<DocumentReport>();
    db::Table& design = data.f_dzyn();
    db::Table& objects = data.fd_nesne();
    report::Report& r = doc->report;
    r.documentName = design.fieldByName("DIZAYN_ADI").asString();
    r.page = singleBandPage(design, *kind);
    report::Band& title = r.title();
    title.height = report::px(design.fieldByName("USTPANEL_YUKSEKLIK").asFloat());

    for (objects.first(); !objects.eof(); objects.next()) {
        // The report has only the title band here, so objects belonging to other bands are left
        // out.
        if (objects.fieldByName("PARENTI").asString().trimmed().toUpper() != QLatin1String("FAT_UST"))
            continue;
        const QString type = objects.fieldByName("TURU").asString().trimmed().toUpper();
        if (type == QLatin1String("RESIM")) {
            addObjectPicture(title, objects);
            continue;
        }
        // Stays empty for a data object bound to another table or to an unknown column.
        QString shown;
        if (type == QLatin1String("VERI")) {
            // Bound only to the kind's own table; another table's field prints nothing.
            if (objects.fieldByName("TABLO_ADI")
                    .asString()
                    .trimmed()
                    .compare(QLatin1String(kind->table), Qt::CaseInsensitive)
                == 0)
                shown = singleBandFieldText(data, kindCode, objects.fieldByName("ALAN_ADI").asString().trimmed())
                            .value_or(QString());
        } else {
            // Every type other than RESIM and VERI lands here and prints its stored text as it is.
            shown = objects.fieldByName("ALAN_TITLE_MEMO").asString();
        }
        // An object is added even when its text is empty, because its frame may be all it shows,
        // like the box around the payer in the default receipt.
        report::Text& text = title.addText(objectRect(objects), shown, objectFont(objects));
        styleObjectText(text, objects);
    }
    return doc;
}

// Fills the saved layout file with the current record. Each failure found here is told to the user
// before nullptr is returned, so a caller need not add a message of its own. An unknown kind gives
// nullptr without one.
std::unique_ptr<DocumentReport> loadSingleBandReport(core::TData& data, int kindCode)
{
    const std::optional<SingleBandKind> kind = singleBandKind(kindCode);
    if (!kind)
        return nullptr;
    db::Table& design = data.f_dzyn();
    // Goes in the place of %1 in both messages below, in the middle of a sentence, so it must keep
    // its form and case ending.
    const QString menu = kindCode == kAddressLabel ? QStringLiteral("Ayarlar > Adres Etiket Dizaynı menüsünden")
                                                   : QStringLiteral("Ayarlar menüsünden");
    // Checked before the path is built, because designLayoutPath falls back to a name made from
    // kind and number and would hide that the design has no file name.
    if (design.fieldByName(fields::kLayoutFile).asString().trimmed().isEmpty()) {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Hiç Aktif Dizayn Yok. %1 dizayn yapmalısınız.").arg(menu));
        return nullptr;
    }
    const QString path = designLayoutPath(data);
    // isFile also turns away a folder that happens to carry the name.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QDir::toNativeSeparators(path)
                + QStringLiteral(" dizayn dosyası bulunamadı. %1 dizayn yapmalısınız. ").arg(menu));
        return nullptr;
    }
    report::layout::LayoutFile file;
    try {
        file = report::layout::readLayoutFile(path);
    } catch (const report::layout::LayoutFileError& e) {
        ui::messages().warning(QStringLiteral("Uyarı"), e.message());
        return nullptr;
    }
    auto doc = std::make_unique<DocumentReport>();
    report::layout::Bindings bindings;
    const QString dataset = QLatin1String(kind->dataset);
    // Answers the layout's requests for field values. It holds `data` by reference and the kind
    // and dataset by copy, so it must not be kept longer than `data`.
    bindings.fieldText = [&data, kindCode, dataset](const QString& set,
                                                    const QString& field) -> std::optional<QString> {
        // A layout may name other datasets; those get nullopt and not a value from this kind's
        // record that has the same column name.
        if (set.compare(dataset, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return singleBandFieldText(data, kindCode, field);
    };
    report::layout::buildReport(file, doc->report, bindings);
    // A layout with no name of its own, or with only the kind's word as its name, takes the name
    // of the design; any other name in the file is kept.
    if (doc->report.documentName.isEmpty() || doc->report.documentName == kindWord(kindCode))
        doc->report.documentName = design.fieldByName("DIZAYN_ADI").asString();
    return doc;
}

// The current row of f_dzyn decides which way the report is made, so the design must be located
// before the call.
std::unique_ptr<DocumentReport> singleBandReport(core::TData& data, int kind)
{
    return data.f_dzyn().fieldByName(fields::kUsesLayoutFile).asBoolean() ? loadSingleBandReport(data, kind)
                                                              : buildSingleBandReport(data, kind);
}

// Appends the kind's starting objects to fd_nesne, one posted row per entry. Rows already there
// are not looked at, so a second call adds the whole set again. An unknown kind changes nothing.
void addDefaultSingleBandObjects(core::TData& data, int kindCode)
{
    const std::optional<SingleBandKind> kind = singleBandKind(kindCode);
    if (!kind)
        return;
    // Held until the function ends, so that every post in the loop runs with the flag set, and an
    // exception releases it too.
    platform::FlagGuard quiet(sessiz_nesne_kaydi);
    const platform::AppState& state = platform::appState();
    db::Table& objects = data.fd_nesne();
    objects.checkBrowseMode();
    // Counts the entries because the voucher's two null values are told apart only by position:
    // index 2 takes the authorised person, any other the company name. An entry put in front of
    // them in kVoucherObjects means changing the number 2 below.
    int index = 0;
    for (const DefaultBandObject& o : kind->defaults) {
        const bool isData = QLatin1String(o.type) == QLatin1String("VERI");
        QString value;
        if (o.value)
            value = QString::fromUtf8(o.value);
        else // the voucher's paying side: the company's authorised person, then its name
            value = state.value(index == 2 ? core::calisilan_isyeri_yetkilisi : core::calisilan_isyeri_adi);
        ++index;
        // A fixed text is its own title; a data object gets the title its column has in the field
        // list, so H_TUTAR is stored with "Hrkt.Tutarı".
        QString title = value;
        if (isData) {
            title.clear();
            for (const FieldChoice& c : kind->fields.choices)
                if (value == QLatin1String(c.field))
                    title = QString::fromUtf8(c.title);
        }
        objects.append();
        try {
            objects.fieldByName("NESNE").setAsString(QStringLiteral("EDIT"));
            objects.fieldByName("TURU").setAsString(QLatin1String(o.type));
            objects.fieldByName("PARENTI").setAsString(kHeaderBand);
            // Data objects need the kind's table name here, since buildSingleBandReport prints
            // nothing for a different one. Fixed texts are stored with neither table nor column.
            objects.fieldByName("TABLO_ADI").setAsString(isData ? QLatin1String(kind->table) : QString());
            objects.fieldByName("ALAN_ADI").setAsString(isData ? value : QString());
            // For a fixed text this is what gets printed; for a data object it is only the title,
            // as the print takes its value from the record.
            objects.fieldByName("ALAN_TITLE_MEMO").setAsString(title);
            objects.fieldByName("SOL").setAsFloat(o.left);
            objects.fieldByName("UST").setAsFloat(o.top);
            objects.fieldByName("GENISLIK").setAsFloat(o.width);
            objects.fieldByName("YUKSEKLIK").setAsFloat(o.height);
            objects.fieldByName("F_NAME").setAsString(QLatin1String(o.font));
            objects.fieldByName("F_SIZE").setAsFloat(o.size);
            // Entries that give no colour get the standard text colour.
            objects.fieldByName("F_COLOR").setAsString(o.color ? QLatin1String(o.color) : kWindowTextColor);
            objects.fieldByName("F_BOLD").setAsBoolean(o.bold);
            objects.fieldByName("F_ITALIC").setAsBoolean(false);
            objects.fieldByName("F_UNDERLINE").setAsBoolean(o.underline);
            objects.fieldByName("F_STRIKEOUT").setAsBoolean(false);
            objects.fieldByName("SIGMAYINCA").setAsInteger(o.overflow);
            objects.fieldByName("HIZALAMA").setAsInteger(o.alignment);
            // The frame is a sum of bits: 15 sets all four sides, as on the payer's box, and 4
            // only the bottom line, as under the signature text.
            objects.fieldByName(fields::kFrameLeft).setAsBoolean((o.frame & L) != 0);
            objects.fieldByName(fields::kFrameTop).setAsBoolean((o.frame & T) != 0);
            objects.fieldByName(fields::kFrameBottom).setAsBoolean((o.frame & B) != 0);
            objects.fieldByName(fields::kFrameRight).setAsBoolean((o.frame & R) != 0);
            objects.fieldByName(fields::kThickFrame).setAsBoolean(false);
            objects.post();
        } catch (...) {
            // The half-filled row is dropped so that it is not left open in the table. Rows posted
            // earlier in the loop stay, and the error goes on to the caller.
            if (objects.isEditing())
                objects.cancel();
            throw;
        }
    }
}

// Finds the active design of a kind, makes its report and hands it to `preview`. Gives true once a
// report was made, even if no `preview` was passed, and false on every other way out. Both
// callbacks may be empty. The record to print must already be current in the table of the kind.
bool printSingleBand(core::TData& data, int kindCode, const std::function<void(int kind)>& openDesigner,
                     const std::function<void(DocumentReport&)>& preview)
{
    const std::optional<SingleBandKind> kind = singleBandKind(kindCode);
    if (!kind)
        return false;
    const QString name = QString::fromUtf8(kind->documentName);
    {
        // Lives to the end of this block, so it covers the designer, the search for the active
        // design and the preview. The messages after the block are shown when it has ended.
        KindSelection selection(data.f_dzyn(), kindCode);
        if (data.f_dzyn().isEmpty()) {
            const bool design = ui::messages().confirm(
                QStringLiteral("Bilgi"),
                name + QStringLiteral(" Dizaynınızı Yapmadınız.\r\rDizaynı Şimdi Yapmak İster Misiniz?"));
            // Without a designer callback a Yes has the same effect as a No.
            if (design && openDesigner) {
                // The designer selects the kind itself.
                openDesigner(kindCode);
            }
            // The shelf label goes on with the design the designer made active; the others stop.
            if (kindCode != kShelfLabel)
                return false;
            // Rereads the designs so that one just made in the designer can be found. A shelf
            // label comes here after a No as well, and the value of `active` then decides.
            data.f_dzyn().refresh();
        }
        const qint64 active = activeDesign(data, kindCode);
        // The locate is more than a check: it moves f_dzyn to the active design, whose row the
        // report functions read.
        if (active > 0 && data.f_dzyn().locate(QStringLiteral("AUTO_F_DZYNNO"), {active})) {
            std::unique_ptr<DocumentReport> report = singleBandReport(data, kindCode);
            // Ends without the message about a missing active design, because there is one and
            // only its report could not be made.
            if (!report)
                return false;
            // The report is destroyed when this function returns, so `preview` must finish with it
            // during the call and not keep the reference.
            if (preview)
                preview(*report);
            return true;
        }
        // Without an active shelf-label design nothing is shown.
        if (kindCode == kShelfLabel && active <= 0)
            return false;
    }
    // Reached when the kind has designs but none is active, or when the active number is not among
    // the selected rows. For the shelf label only the second case gets here, since the first has
    // returned above.
    QString text;
    switch (kindCode) {
    case kReceipt:
        text = QStringLiteral("Aktif Bir Makbuz Dizaynınız Yok.Lütfen Önce Aktif Makbuz Dizaynınızı Yapınız");
        break;
    case kVoucher:
        text = QStringLiteral("Aktif Bir Tediye Dizaynınız Yok.Lütfen Önce Aktif Tediye Dizaynınızı Yapınız");
        break;
    case kAddressLabel:
        text = QStringLiteral("Aktif Adres-Etiket Dizaynınız Yok.Lütfen Önce Aktif Dizaynınızı Yapınız");
        break;
    default: text = QStringLiteral("Aktif Ürün Raf Etiket Dizaynınız Yok.Lütfen Önce Aktif Dizaynınızı Yapınız"); break;
    }
    ui::messages().show({QStringLiteral("Uyarı"), text, ui::Icon::Question, ui::Buttons::YesNo});
    return false;
}

} // namespace designs

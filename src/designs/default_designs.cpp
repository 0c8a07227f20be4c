/*
 * Gives a document kind its first print design when it has none: a design record, then the objects
 * placed on it, then the mark that makes it active. The objects come from two constant tables, one
 * shared by invoice, waybill and quote, the other for the information sheet. The steps hand the
 * design on through the current record of the shared f_dzyn table, not as an argument, so that
 * table must stay on the new record until the active mark is set. One transaction spans the making
 * of one design.
 */
#include "designs/default_designs.h"

#include <QStringList>
#include <utility>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "db/transaction.h"
#include "designs/design_kinds.h"
#include "designs/design_state.h"
#include "designs/field_names.h"

namespace designs {

namespace {

// One object of the shared set. Entries are filled by position, so reordering members would
// silently shift the numbers: 36, 26, 21, 250 is top 36, left 26, height 21, width 250. VERI
// entries name a table and field; ETIKET entries leave both empty and carry their text in title.
struct DefaultObject {
    const char* band;
    const char* kind; // TURU
    const char* table;
    const char* field;
    const char* title;
    int top, left, height, width;
    int overflow, alignment;
    bool waybill; // also on a waybill
};

// Positions and sizes in design pixels (1/96 inch).
const DefaultObject kInvoiceSet[] = {
    {"FAT_UST", "VERI", "FATURA", "TICUNV", "Ticari Ünvanı", 36, 26, 21, 250, 1, 0, true},
    {"FAT_UST", "VERI", "FATURA", "ADI", "Adı", 55, 26, 21, 100, 0, 2, true},
    {"FAT_UST", "VERI", "FATURA", "SOYADI", "Soyadı", 55, 130, 21, 100, 1, 0, true},
    {"FAT_UST", "VERI", "FATURA", "ADRESI", "Adresi", 75, 26, 36, 250, 2, 0, true},
    {"FAT_UST", "VERI", "FATURA", "VDAIRE", "Vergi Dairesi", 141, 95, 21, 96, 2, 0, true},
    {"FAT_UST", "VERI", "FATURA", "VNUMARA", "Vergi Numarası", 141, 194, 21, 96, 1, 0, true},
    {"FAT_UST", "VERI", "FATURA", "FAT_TAR", "Fatura Tarihi", 62, 602, 21, 96, 1, 0, true},
    {"FAT_UST", "VERI", "FATURA", "FAT_SAAT", "Fatura Saati", 85, 602, 21, 96, 1, 0, true},
    {"FAT_UST", "VERI", "FATURA", "IRS_TAR", "İrsaliye Tarihi", 109, 602, 21, 96, 1, 0, true},
    {"FAT_UST", "VERI", "FATURA", "IRS_NO", "İrsaliye No", 133, 602, 21, 96, 1, 0, false},
    {"FAT_ALT", "VERI", "FATURA", "YAZIYLA_GENTOP", "Yazıyla Genel Toplam", 117, 86, 21, 335, 1, 0, false},
    {"FAT_ALT", "VERI", "FATURA", "KPB_ARATOPLAM", "Kpb. Ara Toplam", 7, 560, 21, 125, 1, 2, false},
    {"FAT_ALT", "VERI", "FATURA", "KPB_URUNISK", "Kpb. Ürün İsk", 29, 560, 21, 125, 1, 2, false},
    {"FAT_ALT", "VERI", "FATURA", "KPB_FATALTIISK", "Kpb. Fat Altı İskonto", 51, 560, 21, 125, 1, 2, false},
    {"FAT_ALT", "VERI", "FATURA", "NUMBER5", "Kpb. Alt Toplam", 73, 560, 21, 125, 1, 2, false},
    {"FAT_ALT", "VERI", "FATURA", "KPB_KDVTUTAR", "Kpb. Kdv Tutar", 95, 560, 21, 125, 1, 2, false},
    {"FAT_ALT", "VERI", "FATURA", "KPB_GENTOP", "Kpb. Genel Toplam", 117, 560, 21, 125, 1, 2, false},
    {"FAT_ALT", "VERI", "FATURA", "VADE_TAR", "Vade Tarihi", 42, 109, 21, 130, 1, 0, false},
    {"FAT_ALT", "ETIKET", "", "", "Ara Toplam :", 7, 430, 21, 130, 0, 2, false},
    {"FAT_ALT", "ETIKET", "", "", "Ürün İsk. Toplamı :", 29, 430, 21, 130, 0, 2, false},
    {"FAT_ALT", "ETIKET", "", "", "Fat. Altı İsk. Toplamı :", 51, 430, 21, 130, 0, 2, false},
    {"FAT_ALT", "ETIKET", "", "", "Alt Toplam :", 73, 430, 21, 130, 0, 2, false},
    {"FAT_ALT", "ETIKET", "", "", "Kdv Tutarı :", 95, 430, 21, 130, 0, 2, false},
    {"FAT_ALT", "ETIKET", "", "", "Genel Toplam :", 117, 430, 21, 130, 0, 2, false},
    {"FAT_ALT", "ETIKET", "", "", "Vade Tarihi :", 42, 15, 21, 90, 0, 2, false},
    {"FAT_ALT", "ETIKET", "", "", "YALNIZ:", 117, 15, 21, 65, 0, 2, false},
    {"SATIR", "VERI", "F_HRKT", "CINSI", "Stok Cinsi", 7, 16, 21, 250, 0, 0, true},
    {"SATIR", "VERI", "F_HRKT", "MIKTAR", "Miktar", 7, 268, 21, 67, 0, 2, true},
    {"SATIR", "VERI", "F_HRKT", "BIRIM", "Birim", 7, 337, 21, 67, 0, 0, true},
    {"SATIR", "VERI", "F_HRKT", "KPB_FIYATI", "Kpb.Fiyatı", 7, 407, 21, 125, 0, 2, false},
    {"SATIR", "VERI", "F_HRKT", "KPB_STR_TOP", "Kpb.Satır Toplamı", 7, 560, 21, 125, 0, 2, false},
};

// The information sheet: narrow paper, its own objects. Company name and contact line are filled in.
struct SheetObject {
    const char* band;
    const char* kind;
    const char* table;
    const char* field;
    const char* title; // nullptr: the company name; "@": the contact line
    int top, left, height, width;
    int overflow, alignment;
    const char* font;
    int size;
    bool bold;
    // Edges of the object's frame and its thickness. top_ is the upper edge, not to be confused
    // with top, the position that writeBox stores.
    bool top_, bottom, thick;
};

const SheetObject kInfoSheetSet[] = {
    {"FAT_UST", "ETIKET", "", "", nullptr, 15, 3, 25, 280, 0, 1, "Verdana", 12, true, false, false, false},
    {"FAT_UST", "ETIKET", "", "", "@", 40, 3, 21, 280, 0, 1, "Tahoma", 8, false, false, true, true},
    {"FAT_UST", "ETIKET", "", "", "Fiş Kodu:", 65, 3, 21, 56, 0, 0, "Tahoma", 8, false, false, false, false},
    {"FAT_UST", "VERI", "FATURA", "FAT_KODU", "Fatura Kodu", 65, 60, 21, 68, 1, 0, "Tahoma", 8, false, false, false,
     false},
    {"FAT_UST", "VERI", "FATURA", "FAT_TAR", "Fatura Tarihi", 65, 130, 21, 70, 1, 2, "Tahoma", 8, false, false, false,
     false},
    {"FAT_UST", "VERI", "FATURA", "FAT_SAAT", "Fatura Saati", 65, 205, 21, 65, 1, 2, "Tahoma", 8, false, false, false,
     false},
    {"FAT_UST", "ETIKET", "", "", "Cinsi", 94, 3, 15, 60, 0, 0, "Arial", 8, false, false, false, false},
    {"FAT_UST", "ETIKET", "", "", "Miktarı", 94, 84, 15, 60, 0, 2, "Arial", 8, false, false, false, false},
    {"FAT_UST", "ETIKET", "", "", "Fiyatı", 94, 150, 15, 50, 0, 2, "Arial", 8, false, false, false, false},
    {"FAT_UST", "ETIKET", "", "", "Tutarı", 94, 206, 15, 62, 0, 2, "Arial", 8, false, false, false, false},
    {"FAT_UST", "ETIKET", "", "", "", 110, 3, 10, 280, 0, 0, "Arial", 8, false, true, false, false},
    {"SATIR", "VERI", "F_HRKT", "CINSI", "Stok Cinsi", 0, 3, 21, 90, 1, 0, "Tahoma", 7, false, false, false, false},
    {"SATIR", "VERI", "F_HRKT", "MIKTAR", "Miktar", 0, 93, 21, 50, 2, 2, "Tahoma", 7, false, false, false, false},
    {"SATIR", "VERI", "F_HRKT", "KPB_FIYATI", "Kpb.Fiyatı", 0, 145, 21, 55, 2, 2, "Tahoma", 7, false, false, false,
     false},
    {"SATIR", "VERI", "F_HRKT", "KPB_STR_TOP", "Kpb.Satır Toplamı", 0, 201, 21, 67, 2, 2, "Tahoma", 7, false, false,
     false, false},
    {"FAT_ALT", "ETIKET", "", "", "", 3, 3, 10, 280, 0, 0, "Arial", 8, true, true, false, false},
    {"FAT_ALT", "ETIKET", "", "", "Genel Toplam :", 16, 10, 22, 125, 0, 0, "Verdana", 11, true, false, false, false},
    {"FAT_ALT", "VERI", "FATURA", "KPB_GENTOP", "Kpb. Genel Toplam", 16, 135, 22, 145, 2, 2, "Verdana", 12, true, false,
     false, false},
    {"FAT_ALT", "ETIKET", "", "", "", 39, 3, 10, 280, 0, 0, "Arial", 8, true, false, true, true},
    {"FAT_ALT", "ETIKET", "", "", "** BİLGİ AMAÇLIDIR. MALİ DEĞERİ YOKTUR. **", 59, 3, 22, 280, 0, 1, "Tahoma", 8,
     false, false, false, false},
};

// An object's place, size, overflow and alignment, and the black of its font.
template <class Object> void writeBox(db::Table& objects, const Object& o)
{
    // Serves both object structs, as it reads only members they share by name. The caller must
    // have appended the record before and must post it afterwards.
    objects.fieldByName("UST").setAsFloat(o.top);
    objects.fieldByName("SOL").setAsFloat(o.left);
    objects.fieldByName("YUKSEKLIK").setAsFloat(o.height);
    objects.fieldByName("GENISLIK").setAsFloat(o.width);
    objects.fieldByName("SIGMAYINCA").setAsInteger(o.overflow);
    objects.fieldByName("HIZALAMA").setAsInteger(o.alignment);
    objects.fieldByName("F_COLOR").setAsString(QStringLiteral("-16777208"));
}

// What the contact line shows where the company has no telephone or web address.
constexpr const char* kSampleTelephone = "0 (000) 000 00 00";
constexpr const char* kSampleWeb = "www.firmaniz.com.tr";

// The active company's name and its contact line: telephone, the second one, the web address.
std::pair<QString, QString> companyContact(core::TData& data)
{
    db::Table& active = data.aktif();
    db::Table& companies = data.isyeri();
    QVariantList values;
    // When a table is closed, no company is active or the key is null, values stays empty. Reading
    // past the end of a QVariantList with value(i) gives an invalid QVariant, hence empty text, so
    // the result is then an empty name and the sample contact line.
    if (active.isActive() && !active.isEmpty() && companies.isActive()) {
        const QVariant key = active.fieldByName("AKTIFISYERINO").value();
        if (!key.isNull())
            values =
                companies.lookup(QStringLiteral("AUTO_ISYERINO"), {key}, QStringLiteral("ADI;TEL1;TEL2;WEB")).toList();
    }
    // The telephone (a sample one to write over when the company has none), the second telephone
    // when there is one, the web address (a sample one likewise), each after "  -  ".
    const auto part = [&values](int i) { return values.value(i).toString().trimmed(); };
    // Indexes follow the field list of the lookup: 0 ADI, 1 TEL1, 2 TEL2, 3 WEB. Texts are trimmed
    // first, so one of spaces only counts as missing. With TEL1 "A", no TEL2 and WEB "B" the line
    // is "A  -  B".
    QString line = part(1).isEmpty() ? QString::fromLatin1(kSampleTelephone) : part(1);
    if (!part(2).isEmpty())
        line += QStringLiteral("  -  ") + part(2);
    line += QStringLiteral("  -  ") + (part(3).isEmpty() ? QString::fromLatin1(kSampleWeb) : part(3));
    return {values.value(0).toString(), line};
}

// Works on the design that f_dzyn currently stands on: sets its band heights and posts them before
// the first object is appended.
void addInfoSheetObjects(core::TData& data)
{
    db::Table& design = data.f_dzyn();
    design.edit();
    // The heights belong to the positions in kInfoSheetSet: the lowest FAT_UST object ends at 110
    // + 10 = 120, within 125, and the lowest FAT_ALT one at 59 + 22 = 81, within 90. Moving
    // objects down may need larger bands.
    design.fieldByName("USTPANEL_YUKSEKLIK").setAsFloat(125);
    design.fieldByName("ALTPANEL_YUKSEKLIK").setAsFloat(90);
    design.fieldByName("SATIR_YUKSEKLIK").setAsFloat(18);
    design.post();
    const auto [name, contact] = companyContact(data);
    db::Table& objects = data.fd_nesne();
    for (const SheetObject& o : kInfoSheetSet) {
        objects.append();
        objects.fieldByName("NESNE").setAsString(QStringLiteral("EDIT"));
        objects.fieldByName("TURU").setAsString(QLatin1String(o.kind));
        objects.fieldByName("PARENTI").setAsString(QLatin1String(o.band));
        objects.fieldByName("TABLO_ADI").setAsString(QString::fromUtf8(o.table));
        objects.fieldByName("ALAN_ADI").setAsString(QString::fromUtf8(o.field));
        // nullptr and "" differ here: nullptr becomes the company name, while "" stays an empty
        // text, used by the objects that only draw a frame edge as a ruled line.
        objects.fieldByName("ALAN_TITLE_MEMO")
            .setAsString(!o.title                                           ? name
                             : QLatin1String(o.title) == QLatin1String("@") ? contact
                                                                            : QString::fromUtf8(o.title));
        writeBox(objects, o);
        objects.fieldByName("F_NAME").setAsString(QLatin1String(o.font));
        objects.fieldByName("F_SIZE").setAsFloat(o.size);
        objects.fieldByName("F_BOLD").setAsBoolean(o.bold);
        for (const char* style : {"F_ITALIC", "F_UNDERLINE", "F_STRIKEOUT"})
            objects.fieldByName(style).setAsBoolean(false);
        // Frame fields are written only when set; otherwise they keep what the append gave them,
        // unlike the font styles above, which are written either way.
        if (o.top_)
            objects.fieldByName(fields::kFrameTop).setAsBoolean(true);
        if (o.bottom)
            objects.fieldByName(fields::kFrameBottom).setAsBoolean(true);
        if (o.thick)
            objects.fieldByName(fields::kThickFrame).setAsBoolean(true);
        objects.post();
    }
}

} // namespace

// Appends to the current design without looking for objects already there, so call it once per
// design. Any kind other than the information sheet gets the invoice set, a quote in full and a
// waybill in part.
void addDefaultDocumentObjects(core::TData& data, int kind)
{
    platform::FlagGuard quiet(sessiz_nesne_kaydi);
    if (kind == kInfoSheet) {
        addInfoSheetObjects(data);
        return;
    }
    db::Table& objects = data.fd_nesne();
    for (const DefaultObject& o : kInvoiceSet) {
        // A waybill takes 12 of the 31 entries: customer, dates and the goods with quantity and
        // unit, but no prices and nothing from FAT_ALT.
        if (kind == kWaybill && !o.waybill)
            continue;
        objects.append();
        // The address is the one object taller than a single line, 36 against 21 for the others,
        // so it alone becomes a MEMO.
        objects.fieldByName("NESNE").setAsString(
            QLatin1String(o.field) == QLatin1String("ADRESI") ? QStringLiteral("MEMO") : QStringLiteral("EDIT"));
        objects.fieldByName("TURU").setAsString(QLatin1String(o.kind));
        objects.fieldByName("PARENTI").setAsString(QLatin1String(o.band));
        objects.fieldByName("TABLO_ADI").setAsString(QString::fromUtf8(o.table));
        objects.fieldByName("ALAN_ADI").setAsString(QString::fromUtf8(o.field));
        // Titles hold letters such as ı and İ that Latin-1 lacks, so they must be read as UTF-8;
        // the band and kind codes are plain ASCII.
        objects.fieldByName("ALAN_TITLE_MEMO").setAsString(QString::fromUtf8(o.title));
        writeBox(objects, o);
        objects.fieldByName("F_NAME").setAsString(QStringLiteral("Arial"));
        objects.fieldByName("F_SIZE").setAsFloat(8);
        objects.fieldByName("F_BOLD").setAsBoolean(true);
        for (const char* style : {"F_ITALIC", "F_UNDERLINE", "F_STRIKEOUT"})
            objects.fieldByName(style).setAsBoolean(false);
        objects.post();
    }
}

// True only when a design was made here; false both for a kind without a default and for one that
// already has a design.
bool ensureDefaultDocumentDesign(core::TData& data, int kind)
{
    if (kind != kInvoice && kind != kWaybill && kind != kQuote && kind != kInfoSheet)
        return false;
    db::Table& designs = data.f_dzyn();
    // The emptiness test below is asked under this selection. Being declared before the
    // transaction, it is destroyed after it, so it stays in force through the commit and on every
    // early exit.
    KindSelection selection(designs, kind);
    if (!designs.isEmpty())
        return false;
    db::Transaction transaction(designs.database());
    {
        platform::FlagGuard quiet(sessiz_nesne_kaydi);
        designs.insert(); // its rules fill the defaults and post it
        // The insert's rules may have posted the record already, so post only if it is still open.
        // The edit that follows reopens it in either case.
        if (designs.isEditing())
            designs.post();
        // A design made for the user prints at once through the layout built at run time.
        designs.edit();
        designs.fieldByName(fields::kUsesLayoutFile).setAsBoolean(false);
        designs.post();
    }
    addDefaultDocumentObjects(data, kind);
    // Number and name are read from the current record, after its rules have filled them. An
    // exception up to this point leaves the function before commit() is reached.
    setActiveDesign(data, kind, numberOf(designs), designs.fieldByName("DIZAYN_ADI").asString());
    transaction.commit();
    return true;
}

// Acts only when there is no design of any kind. If just the quote's design is gone, nothing is
// made here; ensureDefaultDocumentDesign serves that case.
bool ensureDefaultDocumentDesigns(core::TData& data)
{
    {
        // The block ends this selection before the loop, where each call sets its own on the same
        // table.
        KindSelection every(data.f_dzyn(), kEveryKind);
        if (!data.f_dzyn().isEmpty())
            return false;
    }
    // Each kind is made and committed in a transaction of its own, so when a later one throws, the
    // earlier ones have already been committed.
    for (int kind : {kInvoice, kWaybill, kQuote, kInfoSheet})
        ensureDefaultDocumentDesign(data, kind);
    return true;
}

} // namespace designs

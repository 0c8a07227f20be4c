#include "designs/default_designs.h"

#include "core/data/data_modules.h"
#include "db/table.h"
#include "db/transaction.h"
#include "designs/design_kinds.h"
#include "designs/design_state.h"

namespace designs {

namespace {

struct DefaultObject {
    const char* band;
    const char* kind;  // TURU
    const char* table;
    const char* field;
    const char* title;
    int top, left, height, width;
    int overflow, alignment;
    bool waybill;      // also on a waybill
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

db::Field& fld(const db::Table& t, const char* name) { return t.fieldByName(QLatin1String(name)); }

} // namespace

void addDefaultDocumentObjects(core::TData& data, int kind)
{
    db::Table& objects = data.fd_nesne();
    platform::FlagGuard quiet(sessiz_nesne_kaydi);
    for (const DefaultObject& o : kInvoiceSet) {
        if (kind == kWaybill && !o.waybill)
            continue;
        objects.append();
        fld(objects, "NESNE").setAsString(QLatin1String(o.field) == QLatin1String("ADRESI") ? QStringLiteral("MEMO")
                                                                                           : QStringLiteral("EDIT"));
        fld(objects, "TURU").setAsString(QLatin1String(o.kind));
        fld(objects, "PARENTI").setAsString(QLatin1String(o.band));
        fld(objects, "TABLO_ADI").setAsString(QString::fromUtf8(o.table));
        fld(objects, "ALAN_ADI").setAsString(QString::fromUtf8(o.field));
        fld(objects, "ALAN_TITLE_MEMO").setAsString(QString::fromUtf8(o.title));
        fld(objects, "UST").setAsFloat(o.top);
        fld(objects, "SOL").setAsFloat(o.left);
        fld(objects, "YUKSEKLIK").setAsFloat(o.height);
        fld(objects, "GENISLIK").setAsFloat(o.width);
        fld(objects, "SIGMAYINCA").setAsInteger(o.overflow);
        fld(objects, "HIZALAMA").setAsInteger(o.alignment);
        fld(objects, "F_COLOR").setAsString(QStringLiteral("-16777208"));
        fld(objects, "F_NAME").setAsString(QStringLiteral("Arial"));
        fld(objects, "F_SIZE").setAsFloat(8);
        fld(objects, "F_BOLD").setAsBoolean(true);
        for (const char* style : {"F_ITALIC", "F_UNDERLINE", "F_STRIKEOUT"})
            fld(objects, style).setAsBoolean(false);
        objects.post();
    }
}

bool ensureDefaultDocumentDesign(core::TData& data, int kind)
{
    if (kind != kInvoice && kind != kWaybill && kind != kQuote)
        return false;
    db::Table& designs = data.f_dzyn();
    KindSelection selection(designs, kind);
    if (!designs.isEmpty())
        return false;
    db::Transaction transaction(designs.database());
    {
        platform::FlagGuard quiet(sessiz_nesne_kaydi);
        designs.insert();  // its rules fill the defaults and post it
        if (designs.isEditing())
            designs.post();
        // A design made for the user prints at once through the layout built at run time.
        designs.edit();
        fld(designs, "LOGICAL25").setAsBoolean(false);
        designs.post();
    }
    addDefaultDocumentObjects(data, kind);
    setActiveDesign(data, kind, numberOf(designs), fld(designs, "DIZAYN_ADI").asString());
    transaction.commit();
    return true;
}

} // namespace designs

/*
 * Writes the document designer's changes into the object rows of the current design and manages
 * which design is active. Most setters go through writeObject, which finds the row by number, puts
 * it in edit, applies the caller's changes and posts them. New rows are appended by
 * addDesignObject, which fills in defaults and then looks up the number the row received. The
 * field and paper lists are static arrays handed out as spans, so callers get views that stay
 * valid.
 */
#include "designs/design_objects.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "designs/design_kinds.h"
#include "designs/design_state.h"
#include "platform/colors.h"

namespace designs {

namespace {

// The order is the order of the panel, and chooseObjectField receives a position in it: item 8 is
// "Adresi" and stores ADRESI. The row keeps the field name and the title, not the position, so a
// reordering does not change stored objects.
const FieldChoice kHeaderFields[] = {
    {"Fatura No", "FAT_NO"},
    {"Fatura Kodu", "FAT_KODU"},
    {"Cari No", "CARINO"},
    {"Cari Kodu", "CARIKODU"},
    {"Ticari Ünvanı", "TICUNV"},
    {"Adı", "ADI"},
    {"Soyadı", "SOYADI"},
    {"Cari Grubu", "CARI_GRUBU"},
    {"Adresi", "ADRESI"},
    {"Vergi Dairesi", "VDAIRE"},
    {"Vergi Numarası", "VNUMARA"},
    {"Standart Kdv", "STNDRT_KDV"},
    {"Standart Ür. İsk", "STNDRT_URUN_ISK"},
    {"Kdv Dahil-Hariç", "KDV_DHL_HRC"},
    {"Fatura Tarihi", "FAT_TAR"},
    {"Fatura Saati", "FAT_SAAT"},
    {"İrsaliye Tarihi", "IRS_TAR"},
    {"İrsaliye No", "IRS_NO"},
    {"Toplu İrsaliye Nolari", "ALPHA10"},
    {"Dvz.Fiyatlandırması", "DVZ_FYTLNDRMS"},
    {"Dvz.Simgesi", "DVZ_SMG"},
    {"Alış Kuru", "ALIS_KURU"},
    {"Satış Kuru", "SATIS_KURU"},
    {"İşlem Türü", "ISL_TUR"},
    {"Evrak No", "EVRAK_NO"},
    {"Vade Tarihi", "VADE_TAR"},
    {"Grubu", "GRUBU"},
    {"Özel Kod 1", "OZKOD1"},
    {"Özel Kod 2", "OZKOD2"},
    {"Kpb. Ara Toplam", "KPB_ARATOPLAM"},
    {"Dvz. Ara Toplam", "DVZ_ARATOPLAM"},
    {"Kpb. Ürün İsk", "KPB_URUNISK"},
    {"Dvz. Ürün İsk", "DVZ_URUNISK"},
    {"Fat.Altı İsk Var-Yok", "FAT_ALTI_ISK"},
    {"Fat.Altı İsk Yüzdesi", "FAT_ALTI_ISK_YUZDE"},
    {"Kpb. Fat Altı İskonto", "KPB_FATALTIISK"},
    {"Dvz. Fat Altı İskonto", "DVZ_FATALTIISK"},
    {"Kpb. Kdv Tutar", "KPB_KDVTUTAR"},
    {"Dvz. Kdv Tutar", "DVZ_KDVTUTAR"},
    {"Kpb. Genel Toplam", "KPB_GENTOP"},
    {"Dvz. Genel Toplam", "DVZ_GENTOP"},
    {"Yazıyla Genel Toplam", "YAZIYLA_GENTOP"},
    {"Not", "NOT"},
    {"Kdv Oranı1", "ALPHA3"},
    {"Kdv Oranı2", "ALPHA4"},
    {"Kdv Oranı3", "ALPHA5"},
    {"Kdv Degeri1", "NUMBER1"},
    {"Kdv Degeri2", "NUMBER2"},
    {"Kdv Degeri3", "NUMBER3"},
    {"Cari Bakiyesi", "CARI_BAKIYESI"},
    {"Kpb. Alt Toplam", "NUMBER5"},
    {"Dvz. Alt Toplam", "NUMBER7"},
    {"Cari EvTel", "CARI_EVTEL"},
    {"Cari İşTel", "CARI_ISTEL"},
    {"Cari CepTel", "CARI_CEPTEL"},
    {"KDV Tevkifat Oranı", "ALPHA6"},
    {"KDV Tevkifat Tutarı", "NUMBER8"},
    {"Tevkifat Öncesi Kdv Toplamı", "TEVKIFAT_ONCESI_KDV_TOPLAM"},
    {"Tevkifat Öncesi Genel Toplam", "TEVKIFAT_ONCESI_GEN_TOPLAM"},
    {"KDVsiz Aratoplam", "KDVSIZ_ARATOPLAM"},
};

// OZKOD1 and DVZ_SMG also occur in the header list. The object's TABLO_ADI, set when the object is
// created, tells which table is meant.
const FieldChoice kLineFields[] = {
    {"FH.Kodu", "FH_KODU"},
    {"Özel Kodu", "OZKOD1"},
    {"Stok No", "STOKNO"},
    {"Stok Kodu", "S_KODU"},
    {"Stok Grubu", "STOK_GRUBU"},
    {"Stok Türü", "STOK_TURU"},
    {"Cinsi", "CINSI"},
    {"İşlem", "ISLEM"},
    {"Hesap", "HESAP"},
    {"Kpb.Fiyatı", "KPB_FIYATI"},
    {"Dvz.Fiyatı", "DVZ_FIYATI"},
    {"Miktar", "MIKTAR"},
    {"Birim", "BIRIM"},
    {"Kpb.Tutarı", "KPB_TUTARI"},
    {"Dvz.Tutarı", "DVZ_TUTARI"},
    {"Kpb.Satır Toplamı", "KPB_STR_TOP"},
    {"Döviz Satır Toplamı", "DVZ_STR_TOP"},
    {"Açıklama", "ACIKLAMA"},
    {"İskonto Yüzdesi", "ISK_YUZDE"},
    {"Kdv Yüzdesi", "KDV_YUZDE"},
    {"Dvz.Simgesi", "DVZ_SMG"},
    {"Renk", "RENK"},
    {"Renk Kodu", "RENKKODU"},
    {"Beden No", "BEDENNO"},
    {"Depo Adı", "DEPONO"},
    {"Parti No", "PARTINO"},
};

const char* const kRuntimePapers[] = {
    "A3",     "A4",          "A4Small", "A5",      "B4",      "B5",     "CSheet",    "Custom", "Default", "DSheet",
    "Env10",  "Env11",       "Env12",   "Env14",   "Env9",    "ESheet", "Executive", "Folio",  "Ledger",  "Legal",
    "Letter", "LetterSmall", "Note",    "qr10x14", "qr11x17", "Quarto", "Statement", "Tabloid"};
// Each of these names also occurs in kRuntimePapers, but not the reverse: "A4Small" and "Default"
// are missing here, so paperRefusal turns them down when the layout-file engine is on.
const char* const kLayoutFilePapers[] = {"A3",    "A4",     "A5",        "Custom", "Executive",
                                         "Legal", "Letter", "Statement", "Tabloid"};
const char* const kOutputBins[] = {"Auto",          "Cassette",    "Envelope", "EnvManual", "First",
                                   "LargeCapacity", "LargeFormat", "Last",     "Lower",     "Manual",
                                   "Middle",        "SmallFormat", "Tractor",  "Upper"};

// Puts the located object row in edit, lets `write` fill it and posts it.
template <class Write> bool writeObject(core::TData& data, qint64 number, Write write)
{
    if (!locateObject(data, number))
        return false;
    db::Table& objects = data.fd_nesne();
    objects.edit();
    try {
        write(objects);
        objects.post();
    } catch (...) {
        if (objects.isEditing())
            objects.cancel();
        throw;
    }
    return true;
}

// Fills every new row with a 21 high box whose place and width depend on type and band. A data
// object is 193 wide at 0,0 in the header or footer, but 100 wide at left 16, top 7 in the line
// band; a fixed text is 150 wide.
void setNewObjectFields(db::Table& o, const QString& band, const QString& type, const NewObjectOptions& options)
{
    int top = 0, left = 0, width = 193;
    QString table;
    QString text;
    if (type == kDataObject) {
        // A table named in the options wins over the band's own. Fixed texts and pictures never
        // reach this branch and keep an empty TABLO_ADI.
        table = !options.table.isEmpty() ? options.table
            : band == kLineBand          ? QStringLiteral("F_HRKT")
                                         : QStringLiteral("FATURA");
        if (band == kLineBand) {
            top = 7;
            left = 16;
            width = 100;
        }
    } else if (type == kTextObject) {
        width = 150;
        text = QStringLiteral("Etiket");
    } else {
        width = 200;
        text = kPicturePlaceholder;
    }
    o.fieldByName("NESNE").setAsString(QStringLiteral("EDIT"));
    o.fieldByName("TURU").setAsString(type);
    o.fieldByName("PARENTI").setAsString(band);
    o.fieldByName("TABLO_ADI").setAsString(table);
    o.fieldByName("ALAN_ADI").setAsString(QString());
    o.fieldByName("ALAN_TITLE_MEMO").setAsString(text);
    o.fieldByName("UST").setAsFloat(top);
    o.fieldByName("SOL").setAsFloat(left);
    o.fieldByName("YUKSEKLIK").setAsFloat(21);
    o.fieldByName("GENISLIK").setAsFloat(width);
    o.fieldByName("F_COLOR").setAsString(kWindowTextColor);
    o.fieldByName("F_NAME").setAsString(QStringLiteral("Arial"));
    o.fieldByName("F_SIZE").setAsFloat(8);
    // Pictures leave the styles empty: the renderer has no use for them.
    if (type != kPictureObject)
        for (const char* style : {"F_BOLD", "F_ITALIC", "F_UNDERLINE", "F_STRIKEOUT"})
            o.fieldByName(style).setAsBoolean(false);
    // Must come after the loop above, which sets F_BOLD to false.
    if (options.bold && type != kPictureObject)
        o.fieldByName("F_BOLD").setAsBoolean(true);
    // Code 0 is the first entry of each list: "sığmayan kalsın" for overflow and "Sola" for
    // alignment.
    o.fieldByName("SIGMAYINCA").setAsInteger(0);
    o.fieldByName("HIZALAMA").setAsInteger(0);
}

} // namespace

std::span<const char* const> runtimePaperNames()
{
    return kRuntimePapers;
}
std::span<const char* const> layoutFilePaperNames()
{
    return kLayoutFilePapers;
}
std::span<const char* const> outputBinNames()
{
    return kOutputBins;
}

// Both lists have three entries, so 2 stays 2, while -1 and 3 become 0.
int listCode(int item)
{
    return item >= 0 && item <= 2 ? item : 0;
}

// Returns 0 when there is no row, a number that locateObject refuses, so 0 can be passed on as "no
// object".
qint64 objectNumberOf(db::Table& objects)
{
    if (objects.isEmpty())
        return 0;
    return objects.fieldByName("AUTO_FD_NESNE_NO").asInteger();
}

// Moves the table's cursor on success. Callers that read or remove the current row rely on this,
// so nothing that moves the cursor may come between the two steps.
bool locateObject(core::TData& data, qint64 number)
{
    db::Table& objects = data.fd_nesne();
    if (number <= 0 || !objects.isActive())
        return false;
    objects.checkBrowseMode();
    return objects.locate(QStringLiteral("AUTO_FD_NESNE_NO"), {number});
}

// Edits pending on another row are settled by checkBrowseMode before the append. An exception
// while filling or posting cancels the new row and is passed on.
qint64 addDesignObject(core::TData& data, const QString& band, const QString& type, const NewObjectOptions& options)
{
    db::Table& objects = data.fd_nesne();
    objects.checkBrowseMode();
    objects.append(); // with no design listed, the store makes one first
    try {
        setNewObjectFields(objects, band, type, options);
        objects.post();
    } catch (...) {
        if (objects.isEditing())
            objects.cancel();
        throw;
    }
    // The new row is the one with the highest number: keys are never reused.
    qint64 newest = 0;
    // Goes through all listed rows instead of trusting the cursor after the post: with numbers 4,
    // 9 and 7 the result is 9. The loop ends past the last row, so the new object has to be
    // located again to become current.
    for (objects.first(); !objects.eof(); objects.next())
        newest = std::max(newest, objectNumberOf(objects));
    locateObject(data, newest);
    return newest;
}

bool storeObjectPosition(core::TData& data, qint64 number, int left, int top)
{
    // The guard must be a named local: it lives until the function returns, so the edit and the
    // post inside writeObject both run with the flag set.
    platform::FlagGuard quiet(sessiz_nesne_kaydi);
    return writeObject(data, number, [&](db::Table& o) {
        o.fieldByName("SOL").setAsFloat(left);
        o.fieldByName("UST").setAsFloat(top);
    });
}

// The row is located first just to read its type. A data object is refused because its
// ALAN_TITLE_MEMO holds the title that chooseObjectField stored with the field name.
bool storeObjectText(core::TData& data, qint64 number, const QString& text)
{
    if (!locateObject(data, number))
        return false;
    const QString type = data.fd_nesne().fieldByName("TURU").asString();
    if (type != kTextObject && type != kPictureObject)
        return false;
    return writeObject(data, number, [&](db::Table& o) { o.fieldByName("ALAN_TITLE_MEMO").setAsString(text); });
}

// The lambda captures nothing, which lets it convert to the plain function pointer in FieldList.
// An empty field, the result of choosing nothing, also gives "MEMO".
FieldList documentHeaderFields()
{
    return {kHeaderFields, [](const QString& field) {
                return field == QLatin1String("ADRESI") || field == QLatin1String("YAZIYLA_GENTOP")
                    ? QStringLiteral("EDIT")
                    : QStringLiteral("MEMO");
            }};
}

FieldList documentLineFields()
{
    return {kLineFields, nullptr};
}

// A position outside the list clears both field and title, so -1 and 60 act alike on the header
// list. The result is empty in that case and also when the object row is not found.
QString chooseObjectField(core::TData& data, qint64 number, const FieldList& list, int item)
{
    const bool chosen = item >= 0 && item < int(list.choices.size());
    const QString title = chosen ? QString::fromUtf8(list.choices[item].title) : QString();
    const QString field = chosen ? QString::fromUtf8(list.choices[item].field) : QString();
    if (!writeObject(data, number, [&](db::Table& o) {
            o.fieldByName("ALAN_ADI").setAsString(field);
            o.fieldByName("ALAN_TITLE_MEMO").setAsString(title);
            if (list.nesneOf)
                o.fieldByName("NESNE").setAsString(list.nesneOf(field));
        }))
        return QString();
    return title;
}

// An empty optional differs from 0: a top of 0 is stored and moves the object to the band's upper
// edge, while an empty top leaves UST untouched.
bool storeObjectGeometry(core::TData& data, qint64 number, const Geometry& g)
{
    return writeObject(data, number, [&](db::Table& o) {
        if (g.top)
            o.fieldByName("UST").setAsFloat(*g.top);
        if (g.left)
            o.fieldByName("SOL").setAsFloat(*g.left);
        if (g.height)
            o.fieldByName("YUKSEKLIK").setAsFloat(*g.height);
        if (g.width)
            o.fieldByName("GENISLIK").setAsFloat(*g.width);
    });
}

bool storeObjectAlignment(core::TData& data, qint64 number, int item)
{
    return writeObject(data, number, [&](db::Table& o) { o.fieldByName("HIZALAMA").setAsInteger(listCode(item)); });
}

bool storeObjectOverflow(core::TData& data, qint64 number, int item)
{
    return writeObject(data, number, [&](db::Table& o) { o.fieldByName("SIGMAYINCA").setAsInteger(listCode(item)); });
}

bool storeObjectBorder(core::TData& data, qint64 number, int border, bool on)
{
    // The number becomes part of the field name, 3 giving LOGICAL3, so the range is checked before
    // the name is built.
    if (border < 1 || border > 5)
        return false;
    const QString name = QStringLiteral("LOGICAL%1").arg(border);
    return writeObject(data, number, [&](db::Table& o) { o.fieldByName(name).setAsBoolean(on); });
}

// Overlays the row's font on `start`, colour first. " 255 " is trimmed and taken as "255", while a
// text such as "clRed" returns `start` unchanged, even if the row has a name and size.
FontChoice fontChoiceOf(const db::Table& o, FontChoice start)
{
    // A colour that is no number stops the reading there: what follows keeps the start values.
    const QString color = o.fieldByName("F_COLOR").asString().trimmed();
    if (!color.isEmpty()) {
        bool number = false;
        color.toLongLong(&number);
        if (!number)
            return start;
        start.color = color;
    }
    if (const QString name = o.fieldByName("F_NAME").asString(); !name.isEmpty())
        start.name = name;
    // Sizes are rounded to whole points, halves upward: 8.5 becomes 9.
    if (!o.fieldByName("F_SIZE").isNull())
        start.size = std::round(o.fieldByName("F_SIZE").asFloat());
    start.bold = o.fieldByName("F_BOLD").asBoolean();
    start.italic = o.fieldByName("F_ITALIC").asBoolean();
    start.underline = o.fieldByName("F_UNDERLINE").asBoolean();
    start.strikeOut = o.fieldByName("F_STRIKEOUT").asBoolean();
    return start;
}

// Writes all seven values, unlike storeObjectGeometry. To change just one, take the present font
// from fontChoiceOf, alter it and pass it here.
bool storeObjectFont(core::TData& data, qint64 number, const FontChoice& font)
{
    return writeObject(data, number, [&](db::Table& o) {
        o.fieldByName("F_COLOR").setAsString(font.color);
        o.fieldByName("F_NAME").setAsString(font.name);
        o.fieldByName("F_SIZE").setAsFloat(font.size);
        o.fieldByName("F_BOLD").setAsBoolean(font.bold);
        o.fieldByName("F_ITALIC").setAsBoolean(font.italic);
        o.fieldByName("F_UNDERLINE").setAsBoolean(font.underline);
        o.fieldByName("F_STRIKEOUT").setAsBoolean(font.strikeOut);
    });
}

// A colour picked by hand that equals the present window text colour is also stored as the system
// number, since a QColor does not tell where it came from.
QString colorText(const QColor& color)
{
    // The window text colour keeps its system number, so that it follows the printer's default.
    if (color == platform::colors::fromTColorText(kWindowTextColor))
        return kWindowTextColor;
    return QString::number(platform::colors::toTColor(color));
}

// remove() acts on the current row, so it may run only after the object has been located;
// otherwise another object would be deleted.
bool deleteObject(core::TData& data, qint64 number)
{
    if (!locateObject(data, number))
        return false;
    data.fd_nesne().remove();
    return true;
}

// Receipt (10), voucher (20) and the every-kind selector (30) all map to the invoice.
int documentKindOfSelector(int tag)
{
    return tag == kWaybill || tag == kQuote || tag == kInfoSheet ? tag : kInvoice;
}

// A design whose number is still 0 is refused, because 0 in the settings means that no design is
// active. The kind comes from the table's Tag, not from the row's own ANADIZAYN_NO.
bool makeCurrentDesignActive(core::TData& data)
{
    db::Table& designs = data.f_dzyn();
    if (designs.isEmpty() || numberOf(designs) == 0)
        return false;
    setActiveDesign(data, documentKindOfSelector(designs.tag()), numberOf(designs),
                    designs.fieldByName("DIZAYN_ADI").asString());
    return true;
}

// Uses the same Tag mapping as makeCurrentDesignActive, so after a successful call there this
// returns true for the same row and Tag.
bool isCurrentDesignActive(core::TData& data)
{
    db::Table& designs = data.f_dzyn();
    return !designs.isEmpty() && numberOf(designs) == activeDesign(data, documentKindOfSelector(designs.tag()));
}

// The result is the message to show, and an empty one means accepted. An empty paper gets only the
// request to pick one; an unknown name, "a4" included, gets the "not supported" sentence in front
// of it.
QString paperRefusal(bool layoutFileEngine, const QString& paper)
{
    if (!layoutFileEngine)
        return QString();
    const QString pick =
        QStringLiteral("Lütfen listedeki bir kağıt boyutunu veya özel kağıtsa \"Custom\" seçeneğini seçiniz.");
    if (paper.isEmpty())
        return pick;
    for (const char* name : kLayoutFilePapers)
        if (paper == QLatin1String(name))
            return QString();
    return QStringLiteral("Seçilen Kağıt Boyutu; Fast Report tarafından desteklenmiyor. ") + pick;
}

} // namespace designs

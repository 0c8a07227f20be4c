/*
 * Builds the account statement's page layouts in code, saves them as template files, finds the
 * working copy a print uses and adds balance rows to a layout already in memory. The small
 * builders in the unnamed namespace make single objects and bands, which statementTemplate nests
 * into a whole layout. layOutCarryOver and layOutTotals find their places by object name, so the
 * names set in statementTemplate are a contract with them and with layouts saved earlier. Both
 * share addRow, which copies its column geometry from the heading objects.
 */
#include "accounts/statement_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "platform/colors.h"
#include "ui/messages.h"

namespace accounts {

namespace L = report::layout;
using A = report::Alignment;

namespace {

report::FontSpec font(const char* family, double points, bool bold = false, bool italic = false)
{
    report::FontSpec f;
    f.family = QLatin1String(family);
    f.pointSize = points;
    f.bold = bold;
    f.italic = italic;
    return f;
}

// The base of field() and tagged(). It sets place, caption, font and alignment; everything else,
// such as visibility, system data and overflow, keeps the defaults of L::Object until the caller
// changes it.
L::Object text(const QString& name, QRectF rect, const QString& caption, report::FontSpec f = font("Tahoma", 8),
               A alignment = A::Left)
{
    L::Object o;
    o.name = name;
    o.rect = rect;
    o.text = caption;
    o.font = f;
    o.alignment = alignment;
    return o;
}

// The caption stays empty because the cell is bound to a column of the dataset instead of holding
// fixed text.
L::Object field(const QString& name, QRectF rect, const QString& dataset, const QString& fieldName,
                report::FontSpec f = font("Tahoma", 7), A alignment = A::Left)
{
    L::Object o = text(name, rect, {}, f, alignment);
    o.dataset = dataset;
    o.field = fieldName;
    return o;
}

// The object name doubles as the tag text, so renaming such an object also changes the key under
// which the program looks for it.
L::Object tagged(const QString& name, QRectF rect, report::FontSpec f, A alignment = A::Left)
{
    L::Object o = text(name, rect, {}, f, alignment);
    o.tag = 9;
    o.tagText = name;
    return o;
}

// The template passes rectangles of zero height: left, top and width place a horizontal stroke,
// and its thickness comes from lineWidthPx alone.
L::Object line(const QString& name, QRectF rect, double width = 1)
{
    L::Object o;
    o.kind = L::Object::Kind::Line;
    o.name = name;
    o.rect = rect;
    o.lineWidthPx = width;
    return o;
}

// In the template only the movement band and the invoice-line band name a dataset; the others
// leave it empty.
L::Band band(L::BandKind kind, const QString& name, double height, const QString& dataset = {})
{
    L::Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.dataset = dataset;
    return b;
}

// One row of texts under three column objects, at `top`.
void addRow(L::LayoutFile& file, L::Band& target, const QStringList& row, const char* const columns[3], double top,
            const QColor& background, const report::FontSpec& f, const QString& lineName)
{
    // The same order as the alignments of the three headings in the template (account centred,
    // amount right, balance word centred), so that the values line up under them.
    const A alignments[3] = {A::Center, A::Right, A::Center};
    for (int c = 0; c < 3; ++c) {
        // The heading is looked up again on each pass because it can sit in the very band that
        // push_back extends below, and growing that list may move its objects. A pointer kept from
        // the pass before could then dangle.
        const L::Object* column = file.findObject(QLatin1String(columns[c]));
        // A layout may lack one of the headings. Then only that cell is left out; without the
        // first heading the closing line also stays where it is.
        if (!column)
            continue;
        // Left, width and height come from the heading, so a column moved or widened in an edited
        // layout takes its rows along. uniqueName is asked after the previous cell was added,
        // which keeps the new names apart, and row.value gives an empty text when the row has
        // fewer than three entries.
        L::Object o = text(file.uniqueName(QStringLiteral("Memo")),
                           QRectF(column->rect.left(), top, column->rect.width(), column->rect.height()), row.value(c),
                           f, alignments[c]);
        o.background = background;
        // Read before the move, since the object must not be used after it has been handed to the
        // band.
        const double bottom = o.rect.bottom();
        target.objects.push_back(std::move(o));
        // Only the first cell shifts the closing line, to 1 px under its own bottom. Rows are
        // added from the top down, so after the last call the line lies under the last row.
        if (c == 0 && !lineName.isEmpty())
            if (L::Object* closing = file.findObject(lineName))
                closing->rect.moveTop(bottom + 1);
    }
}

} // namespace

// Master and working copy bear the same file name and differ only by folder, so this is the one
// place that ties a variant to its file.
QString statementTemplateName(bool separateColumns)
{
    return separateColumns ? QStringLiteral("fr3_ayrintili_hesap_extresi_borcalacak.fr3")
                           : QStringLiteral("fr3_ayrintili_hesap_extresi.fr3");
}

// `separate` changes only the amount columns of the heads and the movement rows; all other bands
// are the same in both variants. Every object ends at 718 px or before, for instance the trade
// name at 452 + 266 and the special code at 660 + 58, so a new column has to take its room from
// its neighbours.
L::LayoutFile statementTemplate(bool separate)
{
    L::LayoutFile file;
    file.title = QStringLiteral("AYRINTILI HESAP EXTRESİ");
    file.page.marginsMm = {10, 10, 10, 10};
    // Each cell names its dataset itself, so these two names have to agree between a band and the
    // cells in it.
    const QString movements = QStringLiteral("c_hrkt4");
    const QString lines = QStringLiteral("f_hrkt4");

    // Title: the heading, the company, the account, the date and time; the carry-over under it.
    L::Band title = band(L::BandKind::Title, QStringLiteral("ReportTitle1"), 84);
    title.objects.push_back(text(QStringLiteral("Memo_baslik"), {0, 0, 420, 24},
                                 QStringLiteral("AYRINTILI HESAP EXTRESİ"), font("Arial", 12, true)));
    L::Object date =
        text(QStringLiteral("Memo_tarih"), {560, 0, 150, 18}, QStringLiteral("Tarih : "), font("Arial", 8));
    // The caption holds only the label; the date itself is requested through `system`, as the time
    // is below.
    date.system = report::SystemData::Date;
    title.objects.push_back(date);
    L::Object time = text(QStringLiteral("Memo_saat"), {560, 18, 150, 18}, QStringLiteral("Saat : "), font("Arial", 8));
    time.system = report::SystemData::Time;
    title.objects.push_back(time);
    title.objects.push_back(tagged(QStringLiteral("frx_isletme_bilgisi"), {0, 26, 700, 18}, font("Arial", 8)));
    title.objects.push_back(text(QStringLiteral("Memo_adi_baslik"), {0, 48, 80, 18}, QStringLiteral("Adı-Soyadı :"),
                                 font("Arial", 9, true)));
    title.objects.push_back(tagged(QStringLiteral("frx_adi_soyadi"), {82, 48, 270, 18}, font("Arial", 9)));
    title.objects.push_back(text(QStringLiteral("Memo_unvan_baslik"), {360, 48, 90, 18},
                                 QStringLiteral("Tic. Ünvanı :"), font("Arial", 9, true)));
    // The box is 34 px high against 18 for the person's name. It ends at 82 and so just fits the
    // title's 84.
    title.objects.push_back(tagged(QStringLiteral("frx_tic_unvani"), {452, 48, 266, 34}, font("Arial", 9)));
    // back() is the trade name pushed on the line before, so nothing may be inserted between the
    // two. A long trade name wraps instead of being held to one line.
    title.objects.back().overflow = report::Overflow::WrapAndGrow;

    // The headings end at 20 px and the first row starts at 24. The height of 29 is also what
    // layOutCarryOver computes for no rows: 20 × 0 + 29.
    L::Band carry = band(L::BandKind::Child, QStringLiteral("Child_devir"), 29);
    carry.objects.push_back(tagged(QStringLiteral("frx_devir_bilgisi"), {0, 0, 420, 18}, font("Tahoma", 8, true)));
    // An invisible, empty object whose only use is its name: layOutCarryOver finds the band
    // through it, whatever the band itself is called.
    L::Object marker = text(QStringLiteral("fat_ust_nesnesi"), {0, 0, 1, 1}, {});
    marker.visible = false;
    carry.objects.push_back(marker);
    carry.objects.push_back(text(QStringLiteral("frx_usttoplam_hesap"), {430, 2, 70, 18}, QStringLiteral("Hesap"),
                                 font("Tahoma", 8, true), A::Center));
    carry.objects.push_back(text(QStringLiteral("frx_usttoplam_bakiye"), {502, 2, 120, 18},
                                 QStringLiteral("Devreden Miktar"), font("Tahoma", 8, true), A::Right));
    carry.objects.push_back(text(QStringLiteral("frx_usttoplam_bakiyeturu"), {626, 2, 90, 18},
                                 QStringLiteral("Bakiye Türü"), font("Tahoma", 8, true), A::Center));
    // push_back stores a copy, so the carry-over band must be complete before it goes into the
    // title, and the title before it goes into the file. A later change to the local variable
    // would not reach the layout.
    title.bands.push_back(carry);
    file.bands.push_back(title);

    // Column heads.
    L::Band heads = band(L::BandKind::ColumnHeader, QStringLiteral("Header1"), 22);
    // The heads and the movement rows are separate bands tied together only by equal left edges
    // and widths, so a column moved here must be moved in the row band too.
    const report::FontSpec head = font("Tahoma", 7, true);
    heads.objects.push_back(text(QStringLiteral("Memo_h_tarih"), {0, 2, 68, 16}, QStringLiteral("İşlem Tarihi"), head));
    heads.objects.push_back(text(QStringLiteral("Memo_h_saat"), {72, 2, 34, 16}, QStringLiteral("Saati"), head));
    // Two amount columns take 106 to 186 and 188 to 268; the single one takes 106 to 196 and
    // leaves room for the direction at 232. The rows below make the same choice.
    if (separate) {
        heads.objects.push_back(
            text(QStringLiteral("Memo_h_borc"), {106, 2, 80, 16}, QStringLiteral("Borç   "), head, A::Right));
        heads.objects.push_back(
            text(QStringLiteral("Memo_h_alacak"), {188, 2, 80, 16}, QStringLiteral("Alacak    "), head, A::Right));
    } else {
        heads.objects.push_back(
            text(QStringLiteral("Memo_h_tutar"), {106, 2, 90, 16}, QStringLiteral("İşlem Tutarı"), head, A::Right));
        heads.objects.push_back(text(QStringLiteral("Memo_h_yon"), {232, 2, 60, 16}, QStringLiteral("Ttr.Türü"), head));
    }
    heads.objects.push_back(text(QStringLiteral("Memo_h_tur"), {300, 2, 60, 16}, QStringLiteral("İşlem Türü"), head));
    heads.objects.push_back(text(QStringLiteral("Memo_h_evrak"), {362, 2, 50, 16}, QStringLiteral("Evrak No"), head));
    heads.objects.push_back(
        text(QStringLiteral("Memo_h_aciklama"), {414, 2, 130, 16}, QStringLiteral("  Açıklama"), head));
    heads.objects.push_back(
        text(QStringLiteral("Memo_h_devir"), {546, 2, 90, 16}, QStringLiteral("    Devir Tutarı"), head, A::Right));
    heads.objects.push_back(text(QStringLiteral("Memo_h_ozel"), {660, 2, 58, 16}, QStringLiteral("Özel Kodu"), head));
    heads.objects.push_back(line(QStringLiteral("Line_baslik"), {0, 20, 718, 0}));
    file.bands.push_back(heads);

    // One row per movement.
    L::Band master = band(L::BandKind::Detail, QStringLiteral("MasterData1"), 17, movements);
    master.alternateColor = platform::colors::fromTColor(16514043);
    const report::FontSpec cell = font("Tahoma", 7);
    master.objects.push_back(
        field(QStringLiteral("Memo_tarih_d"), {0, 1, 62, 15}, movements, QStringLiteral("ISL_TRH"), cell));
    master.objects.push_back(
        field(QStringLiteral("Memo_saat_d"), {72, 1, 34, 15}, movements, QStringLiteral("ISL_SAAT"), cell));
    // The two calculated amounts replace both the plain amount and its direction, since the column
    // then tells which side the movement is on.
    if (separate) {
        master.objects.push_back(field(QStringLiteral("Memo_borc"), {106, 1, 80, 15}, movements,
                                       QStringLiteral("Calc_borc_alani"), cell, A::Right));
        master.objects.push_back(field(QStringLiteral("Memo_alacak"), {188, 1, 80, 15}, movements,
                                       QStringLiteral("Calc_alacak_alani"), cell, A::Right));
    } else {
        master.objects.push_back(field(QStringLiteral("Memo_tutar"), {106, 1, 90, 15}, movements,
                                       QStringLiteral("H_TUTAR"), cell, A::Right));
        master.objects.push_back(
            field(QStringLiteral("Memo_yon"), {232, 1, 60, 15}, movements, QStringLiteral("TUTAR_TUR"), cell));
    }
    // The currency symbol has no heading and starts 2 px after the last amount column: 188 + 80 +
    // 2 = 270 with separate columns, 106 + 90 + 2 = 198 with one.
    master.objects.push_back(field(QStringLiteral("Memo_simge"), {separate ? 270.0 : 198.0, 1, 30, 15}, movements,
                                   QStringLiteral("H_PARABIRIMI"), cell));
    master.objects.push_back(
        field(QStringLiteral("Memo_tur"), {300, 1, 60, 15}, movements, QStringLiteral("ISL_TUR"), cell));
    master.objects.push_back(
        field(QStringLiteral("Memo_evrak"), {362, 1, 50, 15}, movements, QStringLiteral("EVRAKNO"), cell));
    master.objects.push_back(
        field(QStringLiteral("frx_aciklama"), {414, 1, 130, 15}, movements, QStringLiteral("ACIKLAMA"), cell));
    master.objects.push_back(field(QStringLiteral("Memo_devir"), {546, 1, 90, 15}, movements,
                                   QStringLiteral("Calc_devir_tutari"), cell, A::Right));
    // This narrow cell has no heading of its own; it follows the carried balance, which ends at
    // 636.
    master.objects.push_back(field(QStringLiteral("Memo_devir_turu"), {638, 1, 20, 15}, movements,
                                   QStringLiteral("Calc_devir_turu"), cell, A::Center));
    master.objects.push_back(
        field(QStringLiteral("Memo_ozel"), {660, 1, 58, 15}, movements, QStringLiteral("OZELKODU"), cell));

    // The invoice's lines under an invoice movement. Each heading fits its box in the printed font
    // (Tahoma prints as DejaVu Sans, which is wider), and "Kdv%" stands clear of "Satır Toplamı".
    L::Band sub = band(L::BandKind::SubDetail, QStringLiteral("DetailData1"), 15, lines);
    // The heading band and the footer band are put inside `sub`, so they belong to the invoice
    // lines and not to the movement rows.
    L::Band subHead = band(L::BandKind::Header, QStringLiteral("GroupHeader1"), 16);
    const report::FontSpec small = font("Tahoma", 6.5);
    const report::FontSpec smallBold = font("Tahoma", 6.5, true);
    subHead.objects.push_back(
        text(QStringLiteral("Memo_fd"), {20, 1, 110, 14}, QStringLiteral("^ Faturanın Detayı :"), smallBold));
    subHead.objects.push_back(
        text(QStringLiteral("Memo_fd_cins"), {132, 1, 130, 14}, QStringLiteral("  Ürün Adı-Cinsi"), smallBold));
    subHead.objects.push_back(
        text(QStringLiteral("Memo_fd_fiyat"), {264, 1, 70, 14}, QStringLiteral("Fiyatı       "), smallBold, A::Right));
    subHead.objects.push_back(
        text(QStringLiteral("Memo_fd_miktar"), {336, 1, 70, 14}, QStringLiteral(" Miktarı"), smallBold, A::Right));
    subHead.objects.push_back(
        text(QStringLiteral("Memo_fd_isk"), {436, 1, 28, 14}, QStringLiteral("İsk% "), smallBold, A::Right));
    subHead.objects.push_back(
        text(QStringLiteral("Memo_fd_kdv"), {466, 1, 28, 14}, QStringLiteral("Kdv%"), smallBold, A::Right));
    subHead.objects.push_back(text(QStringLiteral("Memo_fd_toplam"), {498, 1, 80, 14},
                                   QStringLiteral("Satır Toplamı     "), smallBold, A::Right));
    subHead.objects.push_back(
        text(QStringLiteral("Memo_fd_aciklama"), {606, 1, 58, 14}, QStringLiteral("  Açıklama  "), smallBold));
    subHead.objects.push_back(
        text(QStringLiteral("Memo_fd_birim2"), {664, 1, 54, 14}, QStringLiteral("     2.Birimi"), smallBold));
    sub.bands.push_back(subHead);
    sub.objects.push_back(field(QStringLiteral("Memo_cins"), {132, 0, 130, 14}, lines, QStringLiteral("CINSI"), small));
    sub.objects.push_back(
        field(QStringLiteral("frx_fiyat"), {264, 0, 70, 14}, lines, QStringLiteral("KPB_FIYATI"), small, A::Right));
    sub.objects.push_back(
        field(QStringLiteral("Memo_miktar"), {336, 0, 70, 14}, lines, QStringLiteral("MIKTAR"), small, A::Right));
    // The unit has no heading; it fills the gap between the quantity, which ends at 406, and the
    // discount at 436.
    sub.objects.push_back(field(QStringLiteral("Memo_birim"), {408, 0, 28, 14}, lines, QStringLiteral("BIRIM"), small));
    sub.objects.push_back(
        field(QStringLiteral("frx_isk"), {436, 0, 28, 14}, lines, QStringLiteral("ISK_YUZDE"), small, A::Right));
    sub.objects.push_back(
        field(QStringLiteral("Memo_kdv"), {466, 0, 28, 14}, lines, QStringLiteral("KDV_YUZDE"), small, A::Right));
    sub.objects.push_back(field(QStringLiteral("frx_satir_toplami"), {498, 0, 80, 14}, lines,
                                QStringLiteral("HRKT_STR_TOP"), small, A::Right));
    sub.objects.push_back(
        field(QStringLiteral("frx_satir_simge"), {580, 0, 24, 14}, lines, QStringLiteral("HRKT_PARASIMGE"), small));
    sub.objects.push_back(
        field(QStringLiteral("Memo_aciklama_s"), {606, 0, 58, 14}, lines, QStringLiteral("ACIKLAMA"), small));
    // The second unit's quantity (664 to 698) and its name (700 to 718) share the one heading that
    // spans 664 to 718.
    sub.objects.push_back(field(QStringLiteral("Memo_birim2_miktar"), {664, 0, 34, 14}, lines,
                                QStringLiteral("BIRIM2_MIKTARI"), small, A::Right));
    sub.objects.push_back(
        field(QStringLiteral("Memo_birim2"), {700, 0, 18, 14}, lines, QStringLiteral("BIRIM2"), small));
    L::Band subFoot = band(L::BandKind::Footer, QStringLiteral("GroupFooter1"), 4);
    // The stroke starts at 20 px like the detail heading, so the indented block is closed at its
    // own width.
    subFoot.objects.push_back(line(QStringLiteral("Line_fatura_detay"), {20, 1, 698, 0}));
    sub.bands.push_back(subFoot);
    // The nesting binds the lines to their movement: `sub` sits inside the movement band instead
    // of beside it in the file.
    master.bands.push_back(sub);
    file.bands.push_back(master);

    // The general totals per currency.
    L::Band totals = band(L::BandKind::Summary, QStringLiteral("ReportSummary1"), 30);
    // The counterpart of "fat_ust_nesnesi": layOutTotals finds this band by it, so it has to stay
    // in the same band as the totals headings.
    L::Object bottomMarker = text(QStringLiteral("fat_alt_nesnesi"), {0, 0, 1, 1}, {});
    bottomMarker.visible = false;
    totals.objects.push_back(bottomMarker);
    totals.objects.push_back(text(QStringLiteral("frx_alttoplam_hesap"), {430, 6, 70, 20}, QStringLiteral("Hesap"),
                                  font("Tahoma", 8, true), A::Center));
    totals.objects.push_back(text(QStringLiteral("frx_alttoplam_bakiye"), {502, 6, 120, 20},
                                  QStringLiteral("Genel Toplam "), font("Tahoma", 8, true), A::Right));
    totals.objects.push_back(text(QStringLiteral("frx_alttoplam_bakiyeturu"), {626, 6, 90, 20},
                                  QStringLiteral("Bky.Türü"), font("Tahoma", 8, true), A::Center));
    // The headings end at 6 + 20 = 26, so the line starts 1 px below them, the gap addRow also
    // keeps. Without any total row it stays here and closes the headings.
    totals.objects.push_back(line(QStringLiteral("Line_geneltoplam_alt_cizgisi"), {430, 27, 288, 0}));
    file.bands.push_back(totals);

    // Page number from the second page on.
    L::Band foot = band(L::BandKind::PageFooter, QStringLiteral("PageFooter1"), 20);
    L::Object page = text(QStringLiteral("Memo_sayfa"), {0, 2, 120, 16}, QStringLiteral("Sayfa "), font("Arial", 7));
    page.system = report::SystemData::PageNumber;
    page.onlyWhenSeveralPages = true;
    foot.objects.push_back(page);
    file.bands.push_back(foot);
    return file;
}

// Writes both variants under the names statementLayoutPath asks for, so a master is there for
// either choice when this is the folder it reads masters from.
void writeStatementTemplates(const QString& templateFolder)
{
    QDir().mkpath(templateFolder);
    for (bool separate : {false, true})
        L::writeLayoutFile(statementTemplate(separate), QDir(templateFolder).filePath(statementTemplateName(separate)));
}

// An existing working copy is returned without a look at the master, so a company's edits stay and
// a missing master matters only when there is nothing to print with yet.
QString statementLayoutPath(core::TData& data, bool separate)
{
    const QString name = statementTemplateName(separate);
    const core::ProgramFolders& folders = core::programFolders();
    const QString code = core::activeCompanyCode(data);
    // Without an active company both paths stay empty. The master is still checked, but nothing is
    // copied and the result is empty.
    const QString company = code.isEmpty() ? QString() : folders.companyFolder(code);
    const QString working = company.isEmpty() ? QString() : QDir(company).filePath(name);
    if (working.isEmpty() || !QFileInfo(working).isFile()) {
        const QString master = QDir(folders.freedb_klasoru).filePath(name);
        if (!QFileInfo(master).isFile()) {
            ui::messages().warning(QStringLiteral("Hata Bilgi"),
                                   QStringLiteral("kaynak dosya (") + QDir::toNativeSeparators(master)
                                       + QStringLiteral(") bulunamadı. Programı yeniden yüklemeniz gerekebilir.."));
            return {};
        }
        if (!working.isEmpty()) {
            // QFile::copy does not overwrite, so whatever holds the name without being a regular
            // file, such as a dangling link, is removed first.
            QFile::remove(working);
            // A failed copy is only reported here; the check below decides whether there is a file
            // to go on with. A successful copy takes over the master's permissions, so the owner's
            // write bit is added to keep a copy of a read-only master editable.
            if (!QFile::copy(master, working))
                ui::messages().plain(QStringLiteral("kaynaktan hedefe dosya kopyalarken hata oluştu."));
            else
                QFile::setPermissions(working, QFile::permissions(working) | QFileDevice::WriteOwner);
        }
    }
    // Judged by what is on disk, not by the result of the copy, so one check covers a failed copy
    // and a missing company alike.
    if (working.isEmpty() || !QFileInfo(working).isFile()) {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QDir::toNativeSeparators(working)
                                       + QStringLiteral(" fr3 dosyası bulunamadı.. İşlem İptal Edildi. "));
        return {};
    }
    return working;
}

// Call it once per loaded layout: the cells are appended and earlier ones are not removed, so a
// second call would lay its rows over the first.
void layOutCarryOver(L::LayoutFile& file, const std::vector<QStringList>& rows)
{
    // The pointer stays valid through the loop because addRow adds objects to the band and no
    // bands to the file.
    L::Band* target = file.bandOf(QStringLiteral("fat_ust_nesnesi"));
    if (!target)
        return;
    // Three rows give 20 × 3 + 29 = 89 px, with tops at 24, 44 and 64; the last cell, 18 px high
    // like its heading in the template, ends at 82. No rows leave just the headings.
    target->height = 20.0 * double(rows.size()) + 29;
    static const char* const columns[3] = {"frx_usttoplam_hesap", "frx_usttoplam_bakiye", "frx_usttoplam_bakiyeturu"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        addRow(file, *target, rows[i], columns, 20.0 * double(i) + 24, platform::colors::fromTColor(15532031),
               font("Tahoma", 9, true), {});
}

// Works like layOutCarryOver and is likewise meant for one call per layout, but it also names the
// closing line, which addRow then pushes down row by row.
void layOutTotals(L::LayoutFile& file, const std::vector<QStringList>& rows)
{
    L::Band* target = file.bandOf(QStringLiteral("fat_alt_nesnesi"));
    if (!target)
        return;
    // Two rows give 30 × 2 + 30 = 90 px, with tops at 30 and 60. With the template's headings of
    // 20 px the last row ends at 80 and the closing line moves to 81, still inside the band.
    target->height = 30.0 * double(rows.size()) + 30;
    static const char* const columns[3] = {"frx_alttoplam_hesap", "frx_alttoplam_bakiye", "frx_alttoplam_bakiyeturu"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        addRow(file, *target, rows[i], columns, 30.0 * double(i) + 30, QColor(Qt::white), font("Tahoma", 10, true),
               QStringLiteral("Line_geneltoplam_alt_cizgisi"));
}

} // namespace accounts

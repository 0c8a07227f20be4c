/*
 * Turns a stored label design and the label rows into printable sheets. readDesign and readRecord
 * copy the table rows into plain structs, filling null fields of the design with defaults, so the
 * later steps work without the tables. A PrintRun then maps a flat label index to its record and
 * to a slot on a sheet; it needs its records added and its slots set before sheets are asked for.
 * unprintableSymbolRows and fitWarnings only produce message texts and leave it to the caller what
 * to do with them. buildSheets joins design and run into a report with one detail row per sheet,
 * whose labels are drawn just before that sheet prints.
 */
#include "labels/sheet_builder.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "db/table.h"
#include "platform/colors.h"
#include "report/band.h"
#include "report/page_setup.h"
#include "report/report.h"
#include "report/row_source.h"
#include "report/units.h"
#include "ui/messages.h"

namespace labels {

namespace {

// Tests for null only, so a stored 0 counts as filled.
bool filled(const db::Table& t, const QString& name)
{
    return !t.fieldByName(name).isNull();
}

// The default stands in for null alone; a stored 0 is returned as 0.
double number(const db::Table& t, const QString& name, double otherwise)
{
    const db::Field& f = t.fieldByName(name);
    return f.isNull() ? otherwise : f.asFloat();
}

// The value is rounded before the cast, which would otherwise just drop the fraction.
int whole(const db::Table& t, const QString& name, int otherwise)
{
    const db::Field& f = t.fieldByName(name);
    return f.isNull() ? otherwise : static_cast<int>(roundHalfEven(f.asFloat()));
}

// A text that gives no valid colour prints in black.
QColor colourOf(const QString& stored)
{
    const QColor c = platform::colors::fromTColorText(stored);
    return c.isValid() ? c : QColor(Qt::black);
}

// `base` supplies colour, family and size where the row leaves them empty. The four style flags
// are taken from the row every time, so a bold set in `base` would be lost.
report::FontSpec fontOf(const db::Table& t, const QString& color, const QString& name, const QString& size,
                        const QString& bold, const QString& italic, const QString& underline, const QString& strikeOut,
                        const report::FontSpec& base)
{
    report::FontSpec f = base;
    if (!t.fieldByName(color).asString().isEmpty())
        f.color = colourOf(t.fieldByName(color).asString());
    if (!t.fieldByName(name).asString().isEmpty())
        f.family = t.fieldByName(name).asString();
    // A null size keeps the base size, while a stored 0 or a negative one becomes 1 point.
    if (filled(t, size))
        f.pointSize = std::max(1, whole(t, size, 8));
    f.bold = t.fieldByName(bold).asBoolean();
    f.italic = t.fieldByName(italic).asBoolean();
    f.underline = t.fieldByName(underline).asBoolean();
    f.strikeOut = t.fieldByName(strikeOut).asBoolean();
    return f;
}

// Paper names that mean "use the design's own measurements"; applyPaper compares them without
// regard to case.
const QStringList kOwnSize = {QStringLiteral("Custom"), QStringLiteral("Ozel"), QStringLiteral("Yeni"),
                              QStringLiteral("New")};

} // namespace

// Lengths are in millimetres, except the bar height (display pixels) and the symbol margins (bar
// modules, see symbolStyle). The defaults apply to null fields only, so a label width stored as 0
// stays 0.
Design readDesign(const db::Table& t)
{
    Design d;
    SheetGrid& g = d.grid;
    // A stored 0 or negative count becomes 1, so the grid has at least one slot.
    g.across = std::max(1, whole(t, QStringLiteral("Syf_Etiket_Sayisi_Yatayda"), 3));
    g.down = std::max(1, whole(t, QStringLiteral("Syf_Etiket_Sayisi_Dikeyde"), 8));
    g.labelWidth = number(t, QStringLiteral("ETIKET_ENI"), 60);
    g.labelHeight = number(t, QStringLiteral("ETIKET_BOYU"), 30);
    g.gapAcross = number(t, QStringLiteral("Etiketlerin_Arasi_Yatayda"), 0);
    g.gapDown = number(t, QStringLiteral("Etiketlerin_Arasi_Dikeyde"), 0);
    g.marginLeft = number(t, QStringLiteral("Sayfa_Kenar_Bosluk_Sol"), 0);
    g.marginTop = number(t, QStringLiteral("Sayfa_Kenar_Bosluk_Ust"), 0);
    g.barcodeLeft = number(t, QStringLiteral("BARKOD_SOL_MESAFE"), 0);
    g.barcodeTop = number(t, QStringLiteral("BARKOD_UST_MESAFE"), 0);
    d.paper = t.fieldByName("Kagit_Boyutu").asString();
    d.bin = t.fieldByName("Kagit_Cikis_Birimi").asString();
    d.orientation = t.fieldByName("KAGIT_YONU").asString();
    d.paperWidth = number(t, QStringLiteral("KAGIT_ENI"), 0);
    d.paperHeight = number(t, QStringLiteral("KAGIT_BOYU"), 0);
    d.rotation = whole(t, QStringLiteral("BARKOD_ACI"), 0);
    d.barHeightPx = number(t, QStringLiteral("BAR_BOYU"), 45);
    // The quiet-zone margins are held within 0 to 10 modules: a stored 14 is used as 10. Empty
    // left and right margins become 5, empty top and bottom ones 0.
    d.marginLeft = std::clamp(whole(t, QStringLiteral("BARKOD_SOL_MARGIN"), 5), 0, 10);
    d.marginTop = std::clamp(whole(t, QStringLiteral("BARKOD_UST_MARGIN"), 0), 0, 10);
    d.marginRight = std::clamp(whole(t, QStringLiteral("BARKOD_SAG_MARGIN"), 5), 0, 10);
    d.marginBottom = std::clamp(whole(t, QStringLiteral("BARKOD_ALT_MARGIN"), 0), 0, 10);
    d.hideBars = t.fieldByName("BAR_CIZGILERINI_GOSTERME").asBoolean();
    d.barFont = fontOf(t, QStringLiteral("BAR_F_COLOR"), QStringLiteral("BAR_F_NAME"), QStringLiteral("BAR_F_SIZE"),
                       QStringLiteral("BAR_F_BOLD"), QStringLiteral("BAR_F_ITALIC"), QStringLiteral("BAR_F_UNDERLINE"),
                       QStringLiteral("BAR_F_STRIKEOUT"), report::FontSpec{QStringLiteral("Arial"), 8});
    // The columns are numbered from 1 to 10, the array from 0, hence n - 1 here and in the other
    // loops over the texts.
    for (int n = 1; n <= 10; ++n) {
        const QString k = QString::number(n);
        TextItem& item = d.items[n - 1];
        item.printed = t.fieldByName(QStringLiteral("Yazi_Ekle_") + k).asBoolean();
        item.left = whole(t, QStringLiteral("SOL_") + k, 0);
        item.top = whole(t, QStringLiteral("UST_") + k, 0);
        // Null reads as 0 in both fields, which addLabel draws as cut at the label's right edge
        // and aligned left.
        item.overflow = whole(t, QStringLiteral("SIGMAYINCA_") + k, 0);
        item.alignment = whole(t, QStringLiteral("HIZALAMA_") + k, 0);
        item.font =
            fontOf(t, QStringLiteral("F_COLOR_") + k, QStringLiteral("F_NAME_") + k, QStringLiteral("F_SIZE_") + k,
                   QStringLiteral("F_BOLD_") + k, QStringLiteral("F_ITALIC_") + k, QStringLiteral("F_UNDERLINE_") + k,
                   QStringLiteral("F_STRIKEOUT_") + k, report::FontSpec{QStringLiteral("Arial"), 10});
    }
    return d;
}

// Takes the whole print design and reads again the fields whose default differs. Only null fields
// can change: a stored BAR_BOYU of 45 gives 45 in both designs, an empty one gives 55 here and 45
// in readDesign.
Design readPreviewDesign(const db::Table& t)
{
    Design d = readDesign(t);
    // The card's own symbol: every quiet-zone margin 5 and the bars 55 px where the design leaves
    // them empty.
    d.barHeightPx = number(t, QStringLiteral("BAR_BOYU"), 55);
    // Left and right come out as in readDesign; the changed defaults are those of top and bottom,
    // 5 instead of 0.
    d.marginLeft = std::clamp(whole(t, QStringLiteral("BARKOD_SOL_MARGIN"), 5), 0, 10);
    d.marginTop = std::clamp(whole(t, QStringLiteral("BARKOD_UST_MARGIN"), 5), 0, 10);
    d.marginRight = std::clamp(whole(t, QStringLiteral("BARKOD_SAG_MARGIN"), 5), 0, 10);
    d.marginBottom = std::clamp(whole(t, QStringLiteral("BARKOD_ALT_MARGIN"), 5), 0, 10);
    return d;
}

// Detaches one label row from the table, so the record stays valid when the table's cursor moves
// on.
LabelRecord readRecord(const db::Table& t)
{
    LabelRecord r;
    r.number = t.fieldByName("Numarasi").asString();
    r.symbology = t.fieldByName("Formati").asString();
    for (int n = 1; n <= 10; ++n)
        r.texts[n - 1] = t.fieldByName(QStringLiteral("YAZI_METNI_%1").arg(n)).asString();
    const db::Field& copies = t.fieldByName("BASKI_ADEDI");
    // An empty copies field is kept as an invalid QVariant, distinct from a stored 0, and copiesOf
    // decides later what it counts.
    r.copies = copies.isNull() ? QVariant() : QVariant(copies.asFloat());
    return r;
}

// Translates the design into the barcode painter's settings. Both the drawing and the length check
// in fitWarnings use it, so a change here affects the two together.
platform::barcode::Style symbolStyle(const Design& d)
{
    platform::barcode::Style s;
    s.moduleMm = kModuleMm;
    s.marginLeft = d.marginLeft;
    s.marginTop = d.marginTop;
    s.marginRight = d.marginRight;
    s.marginBottom = d.marginBottom;
    // Only quarter turns are drawn; another angle, such as 45, prints unturned.
    s.rotation = (d.rotation == 90 || d.rotation == 180 || d.rotation == 270) ? d.rotation : 0;
    QFont font(report::substituteFamily(d.barFont.family));
    font.setPointSizeF(d.barFont.pointSize);
    font.setBold(d.barFont.bold);
    font.setItalic(d.barFont.italic);
    font.setUnderline(d.barFont.underline);
    font.setStrikeOut(d.barFont.strikeOut);
    s.font = font;
    s.textColor = d.barFont.color;
    // BAR_BOYU is the whole symbol's height in display pixels: the bars take what the margins and
    // the text line leave.
    const double totalMm = d.barHeightPx * 25.4 / 96.0;
    // With 45 px the whole symbol is 45 × 25.4 / 96 = 11.9 mm high, and the margins and text line
    // come off that. textLineMm is given the style itself, so the font has to be set before this
    // point. The bars keep at least 1 mm however little is left.
    s.barHeightMm =
        std::max(1.0, totalMm - (d.marginTop + d.marginBottom) * s.moduleMm - platform::barcode::Symbol::textLineMm(s));
    return s;
}

// Chooses between the design's own paper size and a standard one. The own size needs both a width
// and a height above 0; failing that, the name is looked up among the standard papers and A4 is
// the last resort.
void applyPaper(report::Report& r, const Design& d)
{
    report::PageSetup& page = r.page;
    page.marginsMm = {0, 0, 0, 0}; // the design's margins are in the slots' positions
    const QString name = d.paper.trimmed();
    bool own = false;
    for (const QString& n : kOwnSize)
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            own = true;
    // Without a paper name, the measurements alone decide: both above 0 mean an own size,
    // otherwise the A4 fallback applies.
    if (name.isEmpty())
        own = d.paperWidth > 0 && d.paperHeight > 0;
    // The measurements are checked again because a name such as "Ozel" sets `own` without them;
    // with a height of 0 it goes to the standard lookup below.
    if (own && d.paperWidth > 0 && d.paperHeight > 0) {
        page.paperName = QStringLiteral("Custom");
        page.customSizeMm = QSizeF(d.paperWidth, d.paperHeight);
    } else {
        QString chosen = QStringLiteral("A4");
        // The match ignores case but takes over the list's spelling, so the page gets the name
        // exactly as the report knows it.
        for (const QString& n : report::standardPaperNames())
            if (name.compare(n, Qt::CaseInsensitive) == 0)
                chosen = n;
        page.paperName = chosen;
    }
    // The comparison is exact: only "YATAY" in capitals gives landscape, and an empty or different
    // value gives portrait.
    page.orientation =
        d.orientation == QStringLiteral("YATAY") ? report::Orientation::Landscape : report::Orientation::Portrait;
    // The output bin by its name; the printer takes it where its driver offers it.
    page.paperSource = d.bin.trimmed().isEmpty() ? QStringLiteral("Auto") : d.bin.trimmed();
}

// Appends a record with its number of labels. ends_ holds the running totals: counts of 3 and 2
// give 3 and 5. records_ and ends_ share their index and must grow together.
void PrintRun::add(const LabelRecord& record, qint64 count)
{
    // Leaving out counts below 1 keeps ends_ strictly rising, which the binary search in label()
    // relies on.
    if (count < 1)
        return;
    records_.push_back(record);
    ends_.push_back(labelCount() + count);
}

// firstSlot counts from 1 and applies to the first sheet only; later sheets start at slot 1.
// Values out of range are accepted here and make sheetCount return 0.
void PrintRun::setSlots(int firstSlot, int capacity)
{
    firstSlot_ = firstSlot;
    capacity_ = capacity;
}

// Finds the record of a label, counted from 0 over the whole run. With totals 3 and 5, index 2
// gives the first record and index 3 the second, as upper_bound looks for the first total greater
// than the index. An index past the end gives the last record. The run must hold at least one
// record.
const LabelRecord& PrintRun::label(qint64 index) const
{
    const auto at = std::upper_bound(ends_.begin(), ends_.end(), index);
    return records_[static_cast<size_t>(std::min<std::ptrdiff_t>(at - ends_.begin(), std::ptrdiff_t(ends_.size()) - 1))];
}

qint64 PrintRun::sheetCount() const
{
    const qint64 total = labelCount();
    if (total <= 0 || capacity_ <= 0 || firstSlot_ < 1 || firstSlot_ > capacity_)
        return 0;
    // The slots skipped on the first sheet count as used, and the division rounds up. For 30
    // labels from slot 5 on sheets of 24: (30 + 4 + 23) / 24 = 2 sheets.
    return (total + firstSlot_ - 1 + capacity_ - 1) / capacity_;
}

// The index, from 0, of the first label on a sheet. The first sheet takes capacity - firstSlot + 1
// labels and each later one a full capacity: from slot 5 of 24, sheet 1 starts at label 20 and
// sheet 2 at label 44. The index is not checked against the sheet count.
qint64 PrintRun::firstLabelOf(qint64 index) const
{
    if (index <= 0)
        return 0;
    return (capacity_ - firstSlot_ + 1) + (index - 1) * capacity_;
}

// The slots in use on one sheet, both ends included. 30 labels from slot 5 of 24 fill slots 5 to
// 24 on sheet 0 and slots 1 to 10 on sheet 1. An index outside the run returns a default
// SheetSlots.
SheetSlots PrintRun::sheet(qint64 index) const
{
    SheetSlots range;
    if (index < 0 || index >= sheetCount())
        return range;
    range.first = index == 0 ? firstSlot_ : 1;
    const qint64 left = labelCount() - firstLabelOf(index);
    // `left` counts the labels from this sheet to the end of the run, so the last sheet stops at
    // its last label and a fuller one at the capacity.
    range.last = static_cast<int>(std::min<qint64>(capacity_, range.first + left - 1));
    return range;
}

// Prints one record `count` times; the record's own copies field plays no part here.
PrintRun singleRun(const LabelRecord& record, int firstSlot, int count, int capacity)
{
    PrintRun run;
    run.add(record, count);
    run.setSlots(firstSlot, capacity);
    return run;
}

// Each record is repeated by its own copies, and add() drops those that come to less than 1.
PrintRun listRun(const std::vector<LabelRecord>& records, int firstSlot, int capacity)
{
    PrintRun run;
    for (const LabelRecord& r : records)
        run.add(r, copiesOf(r.copies));
    run.setSlots(firstSlot, capacity);
    return run;
}

// Lists the rows whose number does not suit their symbology. Rows without a number are passed
// over, since addLabel draws no symbol for them, and in a list print also those with no copies to
// print.
QStringList unprintableSymbolRows(const std::vector<LabelRecord>& records, bool listPrint)
{
    QStringList rows;
    for (size_t i = 0; i < records.size(); ++i) {
        const LabelRecord& r = records[i];
        if (r.number.isEmpty() || (listPrint && copiesOf(r.copies) < 1))
            continue;
        const QString why = platform::barcode::validate(r.symbology, r.number);
        // i + 1 is the row's place in the whole list, skipped rows included, so the user can find
        // it there. The three texts go in with a single arg call, so a "%3" inside a barcode
        // number is not taken for a placeholder.
        if (!why.isEmpty())
            rows << QStringLiteral("%1. satır: %2 (%3) - %4").arg(i + 1).arg(r.number, r.symbology, why);
    }
    return rows;
}

// Shows at most 15 rows to keep the message box readable; 18 rows give 15 lines and a note of 3
// more. The heading is written even for an empty list, so the caller checks for rows first.
QString unprintableSymbolsText(const QStringList& rows)
{
    constexpr int kShown = 15;
    QString text = QStringLiteral("Barkod Numarası Belirtilen Formata Uygun Olmayan Satırlar Var; Etiketler "
                                  "Yazdırılmadı.\r\r");
    for (int i = 0; i < std::min<int>(kShown, int(rows.size())); ++i)
        text += rows[i] + QLatin1Char('\r');
    if (rows.size() > kShown)
        text += QStringLiteral("... ve %1 satır daha.\r").arg(rows.size() - kShown);
    text += QStringLiteral("\rLütfen bu satırların numarasını ya da formatını düzeltiniz.");
    return text;
}

namespace {

const QString kFitHeader = QStringLiteral("Yazdığınız Barkod Numarası - Tanımladığınız Etikete SIĞMIYOR!\r\r");

// Builds the message for one direction. `width` selects the wording only; size, offset and label
// are whole millimetres for either direction. `hints` must hold three texts in a fixed order:
// shrink the symbol, reduce the offset, enlarge the label.
QString fitText(bool width, const QString& header, int size, int offset, int label, const QStringList& hints)
{
    const int sum = size + offset;
    QString t = kFitHeader + header + QString::number(size) + QStringLiteral(" mm\r");
    if (width) {
        t += QStringLiteral("Barkodun Dizaynı- Sol Mesafe               : ") + QString::number(offset)
            + QStringLiteral(" mm Belirtilmiş.\r");
        t += QStringLiteral("Oluşan Genişlik Değeri Toplamı              : ") + QString::number(sum)
            + QStringLiteral(" mm\r\r");
        t += QStringLiteral("Bir Etiketin Ölçüsü-Genişlik                     : ") + QString::number(label)
            + QStringLiteral(" mm Belirtilmiş.\r");
    } else {
        t += QStringLiteral("Barkodun Dizaynı- Üst Mesafe                : ") + QString::number(offset)
            + QStringLiteral(" mm Belirtilmiş.\r");
        t += QStringLiteral("Oluşan Yükseklik Değeri Toplamı              : ") + QString::number(sum)
            + QStringLiteral(" mm\r\r");
        t += QStringLiteral("Bir Etiketin Ölçüsü-Yükseklik                     : ") + QString::number(label)
            + QStringLiteral(" mm Belirtilmiş.\r");
    }
    t += QStringLiteral("******** ******** ******** ******** ******** ******** \r\r\r\rNe Yapabilirsiniz ?\r");
    // The first two hints only when their value is above 0, the third always.
    if (size > 0)
        t += hints[0] + QLatin1Char('\r');
    if (offset > 0)
        t += hints[1] + QLatin1Char('\r');
    t += hints[2] + QLatin1Char('\r');
    return t;
}

// Used for the figures compared and for those shown, so the sum in a warning agrees with the test
// that raised it.
int wholeMm(double mm)
{
    return static_cast<int>(roundHalfEven(mm));
}

} // namespace

// Checks the symbol's size plus its distance from the label's edge against the label, in whole
// millimetres. A symbol of 80 px is 21 mm high; at 10 mm from the top it reaches 31 and is
// reported on a 30 mm label, while one of 45 px (12 + 10 = 22) is not. Reaching the edge exactly
// still fits.
QStringList fitWarnings(const Design& d, const LabelRecord& record, std::optional<double> cardSymbolWidthMm)
{
    QStringList warnings;
    const int barMm = wholeMm(d.barHeightPx * 25.4 / 96.0);
    const int left = wholeMm(d.grid.barcodeLeft);
    const int top = wholeMm(d.grid.barcodeTop);
    const int width = wholeMm(d.grid.labelWidth);
    const int height = wholeMm(d.grid.labelHeight);
    const QString heightHeader = QStringLiteral("Barkod Numarasının Yaklaşık Yüksekliği   : ");
    const QString shorterBars = QStringLiteral("* Barkodun Dizaynı - Bar Boyu nu Kısaltabilirsiniz..");
    const QString lessTop = QStringLiteral("* Barkodun Dizaynı - Üst Mesafeyi Azaltabilirsiniz..");
    const QString higher = QStringLiteral("* Bir Etiketin Ölçüsü - Yüksekliği Artırabilirsiniz..");
    // Unturned or upside down, the bar height runs down the label, so it is checked against the
    // label's height.
    if (d.rotation == 0 || d.rotation == 180) {
        // The width only while the card is open: its preview symbol gives the length.
        if (cardSymbolWidthMm) {
            const int length = wholeMm(*cardSymbolWidthMm);
            if (length + left > width)
                warnings << fitText(true, QStringLiteral("Barkod Numarasının Yaklaşık Genişliği   : "), length, left,
                                    width,
                                    {QStringLiteral("* Yazdığınız Barkodu Kısaltabilirsiniz.."),
                                     QStringLiteral("* Barkodun Dizaynı - Sol Mesafeyi Azaltabilirsiniz.."),
                                     QStringLiteral("* Bir Etiketin Ölçüsü - Genişliği Artırabilirsiniz..")});
        }
        if (barMm + top > height)
            warnings << fitText(false, heightHeader, barMm, top, height, {shorterBars, lessTop, higher});
    } else if (d.rotation == 90 || d.rotation == 270) {
        // Turned by a quarter, the symbol lies on its side: its bar height now takes up the
        // label's width and its length the height.
        if (barMm + left > width)
            warnings << fitText(true, QStringLiteral("Barkod Numarasının Yaklaşık Genişliği : "), barMm, left, width,
                                {shorterBars, QStringLiteral("* Barkodun Dizaynı - Sol Mesafeyi Azaltabilirsiniz.."),
                                 QStringLiteral("* Bir Etiketin Ölçüsü - Genişliği Artırabilirsiniz..")});
        // The turned symbol is as high as its number's natural length.
        platform::barcode::Style flat = symbolStyle(d);
        // The length along the bars is wanted, so the measurement is made on the unturned style.
        flat.rotation = 0;
        const int length = wholeMm(platform::barcode::naturalWidthMm(record.symbology, record.number, flat));
        if (length + top > height)
            warnings << fitText(false, heightHeader, length, top, height,
                                {QStringLiteral("* Yazdığınız Barkodu Kısaltabilirsiniz.."), lessTop, higher});
    }
    return warnings;
}

// Cuts one sheet out of a run as a run of its own, with its labels in the same slots. An index
// without labels gives an empty run, which has no sheets.
PrintRun sheetOf(const PrintRun& run, qint64 index)
{
    PrintRun one;
    one.frames = run.frames;
    const SheetSlots range = run.sheet(index);
    if (range.count() <= 0)
        return one;
    const qint64 first = run.firstLabelOf(index);
    // Labels are added one by one, because a record's copies may begin on an earlier sheet or go
    // on to the next.
    for (qint64 i = 0; i < range.count(); ++i)
        one.add(run.label(first + i), 1);
    // The last used slot serves as the capacity, which makes the result exactly one sheet. For
    // slots 5 to 24 with 20 labels: (20 + 4 + 23) / 24 = 1.
    one.setSlots(range.first, range.last);
    return one;
}

namespace {

report::Alignment alignmentOf(int value)
{
    switch (value) {
    case 1: return report::Alignment::Center;
    case 2: return report::Alignment::Right;
    default: return report::Alignment::Left;
    }
}

// A turned symbol goes on the page as a picture at 600 dpi (its text line turns with it).
QImage turnedSymbol(const platform::barcode::Symbol& symbol, const platform::barcode::Style& style)
{
    constexpr double dpmm = 600.0 / 25.4;
    const QSizeF mm = symbol.naturalSizeMm(style);
    // Rounding up keeps the last partial pixel of the symbol, and the minimum of 1 avoids a null
    // image, which could not be painted on.
    QImage image(std::max(1, int(std::ceil(mm.width() * dpmm))), std::max(1, int(std::ceil(mm.height() * dpmm))),
                 QImage::Format_ARGB32_Premultiplied);
    // 600 dpi as whole dots per metre, 23622, so the image carries its physical size.
    image.setDotsPerMeterX(int(dpmm * 1000));
    image.setDotsPerMeterY(int(dpmm * 1000));
    // A new QImage holds undefined pixels, so it has to be filled before painting; transparent
    // lets the page show between the bars.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // From here on the painter's units are millimetres, the unit the symbol is measured in.
    p.scale(dpmm, dpmm);
    symbol.paint(p, QPointF(0, 0), style);
    return image;
}

// Draws one label into its slot: frame first, then the symbol, then the texts, so later elements
// lie over earlier ones. A missing or invalid number leaves out the symbol only; the texts are
// still printed.
void addLabel(report::Band& band, const Design& d, const platform::barcode::Style& style, const LabelRecord& rec,
              int slot, bool frames)
{
    const Slot s = slotAt(d.grid, slot);
    const QPointF box = s.boxMm.topLeft();
    if (frames)
        band.addRectangle(s.boxMm, report::Frame::all());

    if (!d.hideBars && !rec.number.isEmpty()) {
        const platform::barcode::Symbol symbol(rec.symbology, rec.number);
        if (symbol.isValid()) {
            if (style.rotation == 0) {
                // An unturned symbol goes on the page as rectangles, one per bar, and as real text
                // rather than as a picture. Both are laid out from the symbol's own corner and
                // moved to its place in the slot.
                for (const QRectF& bar : symbol.barRectsMm(style))
                    band.addRectangle(bar.translated(s.symbolMm), report::Frame{}, style.barColor);
                const QRectF line = symbol.textRectMm(style);
                if (!line.isEmpty()) {
                    report::FontSpec f = d.barFont;
                    band.addText(line.translated(s.symbolMm), symbol.humanReadable(), f, report::Alignment::Center);
                }
            } else {
                band.addImage(QRectF(s.symbolMm, symbol.naturalSizeMm(style)), turnedSymbol(symbol, style));
            }
        }
    }

    // The text items, from 10 down to 1 as the layout has always stacked them.
    for (int n = 10; n >= 1; --n) {
        const TextItem& item = d.items[n - 1];
        if (!item.printed)
            continue;
        const QString& caption = rec.texts[n - 1];
        // One line is 1.25 times the font size high: 8 points are 2.82 mm, giving 3.53 mm.
        const double lineMm = report::pointsToMm(item.font.pointSize) * 1.25;
        // Item positions are millimetres from the label's own top left corner, not from the
        // symbol's.
        const QPointF at(box.x() + item.left, box.y() + item.top);
        report::Text* t = nullptr;
        switch (item.overflow) {
        case 1: // wrap inside the label, 2 mm short of its right and bottom edges
            // On a 60 × 30 mm label an item at 21, 20 gets 37 × 8 mm. An item placed beyond the
            // edge would give a negative size, which the lower limit turns into 0.
            t = &band.addText(QRectF(at,
                                     QSizeF(std::max(0.0, roundHalfEven(d.grid.labelWidth) - item.left - 2),
                                            std::max(0.0, roundHalfEven(d.grid.labelHeight) - item.top - 2))),
                              caption, item.font, alignmentOf(item.alignment));
            t->overflow = report::Overflow::Wrap;
            break;
        case 2: // as wide as the text, past the label's edge
            // The rectangle is only the starting width, at least 1 mm.
            t = &band.addText(QRectF(at, QSizeF(std::max(1.0, d.grid.labelWidth - item.left), lineMm)), caption,
                              item.font, alignmentOf(item.alignment));
            t->overflow = report::Overflow::AutoWidth;
            break;
        default: // cut at the label's right edge
            t = &band.addText(QRectF(at, QSizeF(std::max(0.0, d.grid.labelWidth - item.left), lineMm)), caption,
                              item.font, alignmentOf(item.alignment));
            t->overflow = report::Overflow::Clip;
            break;
        }
    }
}

} // namespace

// The paper name is used for the paper size refusal only.
QString pageRefusalText(report::PageRefusal refusal, const QString& paperName)
{
    switch (refusal) {
    case report::PageRefusal::PaperSize:
        return QStringLiteral("Sayfa Yapısında Belirttiğiniz; Kağıt Boyutu (") + paperName
            + QStringLiteral(") Windows İşletim Sisteminiz Tarafından Tanınmıyor.\r\rLütfen, öncelikle Denetim Masası "
                             "> Yazıcılar bölümünden, yazıcınızın tanıdığı kağıt boyutlarına bakarak\r Kestrova "
                             "Programından Farklı Bir Kağıt Boyutu Seçiniz.");
    case report::PageRefusal::PaperSource:
        return QStringLiteral("Sayfa Yapısında Belirttiğiniz; Çıkış Birimi Sisteminiz Tarafından Tanınmıyor.\rLütfen "
                              "Farklı Bir Çıkış Birimi Seçiniz.");
    case report::PageRefusal::Orientation: return QStringLiteral("Sayfa yatay hale getirilemedi");
    }
    // Reached only by a value outside the three cases; the result is then an empty text.
    return {};
}

// Sets up the report without drawing yet: the labels are placed when the detail band prints. The
// callbacks outlive this function, so they capture the design, the run and the style by value.
std::unique_ptr<report::Report> buildSheets(const Design& design, const PrintRun& run)
{
    auto r = std::make_unique<report::Report>();
    r->documentName = QStringLiteral("Barkod Etiketleri");
    applyPaper(*r, design);
    // What the printer does not take is told in a "HATA" box each; the sheet prints on the
    // printer's own.
    r->page.refused = [paper = design.paper.trimmed()](report::PageRefusal refusal) {
        ui::messages().error(QStringLiteral("HATA"), pageRefusalText(refusal, paper));
    };
    // The size depends on the paper and orientation set by applyPaper, which therefore has to run
    // first.
    const QSizeF paper = r->page.paperSizeMm();

    // One detail row per sheet; its band is the whole page and gets the sheet's labels before it prints.
    auto rows = std::make_shared<report::MemoryRowSource>(QStringList{QStringLiteral("SAYFA")});
    // Each row carries its sheet index from 0; a run with no labels or unusable slots adds no row.
    for (qint64 i = 0; i < run.sheetCount(); ++i)
        rows->addRow({QString::number(i)}, {i});
    report::DataBand& detail = r->detail();
    // The band holds a plain pointer, and the beforePrint callback below shares ownership of the
    // rows. Replacing that callback without keeping `rows` elsewhere would leave the pointer
    // dangling.
    detail.source = rows.get();
    // Slightly less than the paper's height, so that the band still fits on its page.
    detail.height = std::max(1.0, paper.height() - 0.01);
    const platform::barcode::Style style = symbolStyle(design);
    detail.beforePrint = [rows, design, run, style](report::Band& band) {
        // The same band is used for each sheet, so the labels of the previous one have to go
        // first.
        band.clearElements();
        const qint64 sheet = rows->value(QStringLiteral("SAYFA")).toLongLong();
        qint64 label = run.firstLabelOf(sheet);
        const SheetSlots range = run.sheet(sheet);
        // Slot and label advance together: on sheet 1 of the run from slot 5 of 24, slot 1 takes
        // label 20, slot 2 label 21.
        for (int w = range.first; w <= range.last && label < run.labelCount(); ++w, ++label)
            addLabel(band, design, style, run.label(label), w, run.frames);
        return true;
    };
    return r;
}

} // namespace labels

/*
 * Fills and reads rows of the label tables: the sample record, the paper size and item fonts of a
 * design, exact searches, and label rows taken from a spreadsheet. The functions on a design work
 * on its current row; applyPaperChoice leaves that row in edit, while writeItemFont posts it.
 * Paper names are looked up in one table, kPapers, which also sets their order. Both import
 * overloads end in one loop, which walks the sheet's rows in step with a row reader and inserts a
 * row of bar_bilgi for each one that was not refused.
 */
#include "labels/label_card.h"

#include "core/data/data_modules.h"
#include "db/table.h"
#include "db/transaction.h"
#include "labels/label_state.h"
#include "platform/colors.h"
#include "platform/sheet_address.h"
#include "platform/spreadsheet_rows.h"

#include <algorithm>
#include <cmath>

namespace labels {

namespace {

void postIfEditing(db::Table& t)
{
    if (t.isEditing())
        t.post();
}

} // namespace

const std::array<QString, 10>& sampleTexts()
{
    // Built on the first call and shared after that; index 0 belongs to YAZI_METNI_1 and index 9
    // to YAZI_METNI_10.
    static const std::array<QString, 10> texts = {
        QStringLiteral("Firma Adı"),      QStringLiteral("Ürün Adı"),
        QStringLiteral("Fiyatı: 100 TL"), QStringLiteral("K.Kartı: 120 TL"),
        QStringLiteral("ST0001"),         QStringLiteral("Grubu"),
        QStringLiteral("Türü"),           QStringLiteral("Özel Kod1"),
        QStringLiteral("Alış Fiyatı"),    QStringLiteral("www.firmaniz.com.tr")};
    return texts;
}

bool addSampleRecord(core::TData& data)
{
    db::Table& list = data.bar_bilgi();
    // An insert already pending passes even when the list holds rows: that new row is the one
    // filled below. Otherwise a list with at least one row ends the call before anything is
    // written.
    if (list.state() != db::DataSetState::Insert && !list.isEmpty())
        return false;
    db::Table& designs = data.bar_dzyn();
    db::Transaction transaction(list.database());
    // The company's first design, made only when it has none; a design the user already has keeps
    // its name.
    if (designs.isEmpty() && !designs.isEditing())
        designs.insert();
    // Saves the design just inserted, or one that was already being edited, before the label row
    // is written.
    postIfEditing(designs);
    if (!list.isEditing())
        list.insert();
    list.fieldByName("Numarasi").setAsString(QStringLiteral("12345"));
    for (int n = 1; n <= 10; ++n)
        list.fieldByName(QStringLiteral("YAZI_METNI_%1").arg(n)).setAsString(sampleTexts()[static_cast<size_t>(n - 1)]);
    list.post();
    transaction.commit();
    return true;
}

int labelColumnNumber(const QString& letters)
{
    const QString t = letters;
    if (t.size() == 1 && t[0] >= u'A' && t[0] <= u'Z')
        return t[0].unicode() - u'A' + 1;
    if (t.size() == 2 && t[0] >= u'A' && t[0] <= u'Z' && t[1] >= u'A' && t[1] <= u'Z') {
        // Counts the letters in base 26 without a zero: AA is 1 * 26 + 1 = 27, CG is 3 * 26 + 7 =
        // 85, while CH would be 86 and gives 0.
        const int n = (t[0].unicode() - u'A' + 1) * 26 + (t[1].unicode() - u'A' + 1);
        return n <= 85 ? n : 0;
    }
    return 0;
}

namespace {

// One entry of the paper table; a width of 0 marks a name without a size of its own, for which
// standardPaperMm returns the last applied size.
struct Paper {
    const char* name;
    double width, length;
};
// The portrait sizes of the standard names, in millimetres.
const Paper kPapers[] = {{"A3", 297, 420},
                         {"A4", 210, 297},
                         {"A4Small", 210, 297},
                         {"A5", 148, 210},
                         {"B4", 250, 354},
                         {"B5", 182, 257},
                         {"CSheet", 100, 100},
                         {"Default", 0, 0},
                         {"DSheet", 100, 100},
                         {"Env10", 104.8, 241.3},
                         {"Env11", 114.3, 263.5},
                         {"Env12", 101.6, 279.4},
                         {"Env14", 127, 292.1},
                         {"Env9", 98.43, 225.4},
                         {"ESheet", 100, 100},
                         {"Executive", 190.5, 254},
                         {"Folio", 215.9, 330.2},
                         {"Ledger", 431.8, 279.4},
                         {"Legal", 215.9, 355.6},
                         {"Letter", 215.9, 279.4},
                         {"LetterSmall", 215.9, 279.4},
                         {"Note", 215.9, 279},
                         {"qr10x14", 254, 355.6},
                         {"qr11x17", 279.4, 431.8},
                         {"Quarto", 215, 275},
                         {"Statement", 139.7, 215.9},
                         {"Tabloid", 279.4, 431.8}};

// The match is case-sensitive, so "a4" finds nothing. The pointer leads into the static table and
// stays valid.
const Paper* paperOf(const QString& name)
{
    for (const Paper& p : kPapers)
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

} // namespace

QStringList paperNames()
{
    QStringList names;
    for (const Paper& p : kPapers) {
        names << QLatin1String(p.name);
        // "Custom" is added to the names only: kPapers has no entry for it, so applyPaperChoice
        // returns early and the typed sizes stay.
        if (QLatin1String(p.name) == QLatin1String("CSheet"))
            names << QStringLiteral("Custom");
    }
    return names;
}

bool isStandardPaper(const QString& name)
{
    return paperOf(name) != nullptr;
}

std::optional<QSizeF> standardPaperMm(const QString& name, QSizeF lastApplied)
{
    const Paper* p = paperOf(name);
    if (!p)
        return std::nullopt;
    if (p->width == 0)
        return lastApplied;
    return QSizeF(p->width, p->length);
}

void applyPaperChoice(db::Table& design, QSizeF& lastApplied)
{
    const auto size = standardPaperMm(design.fieldByName("Kagit_Boyutu").asString(), lastApplied);
    if (!size)
        return;
    // Remembered before the comparison, so a design that already has this size still sets what a
    // later "Default" gives: after A4 that is 210 x 297. An empty width or height never counts as
    // equal and is written.
    lastApplied = *size;
    // The same size again leaves the design as it is.
    if (!design.fieldByName("KAGIT_ENI").isNull() && !design.fieldByName("KAGIT_BOYU").isNull()
        && design.fieldByName("KAGIT_ENI").asFloat() == size->width()
        && design.fieldByName("KAGIT_BOYU").asFloat() == size->height())
        return;
    // The row is not posted here; the new size stays pending until the design is posted, for
    // example by writeItemFont.
    if (!design.isEditing())
        design.edit();
    design.fieldByName("KAGIT_ENI").setAsFloat(size->width());
    design.fieldByName("KAGIT_BOYU").setAsFloat(size->height());
}

ItemFont readItemFont(const db::Table& design, int n)
{
    ItemFont f;
    const auto name = [n](const char* stem) { return QLatin1String(stem) + QString::number(n); };
    const db::Field& color = design.fieldByName(name("F_COLOR_"));
    if (!color.asString().isEmpty()) {
        // Text that gives no valid colour leaves the default black.
        const QColor c = platform::colors::fromTColorText(color.asString());
        if (c.isValid())
            f.color = c;
    }
    if (!design.fieldByName(name("F_NAME_")).asString().isEmpty())
        f.family = design.fieldByName(name("F_NAME_")).asString();
    // Rounded to whole points, halves away from zero: 10.5 becomes 11.
    if (!design.fieldByName(name("F_SIZE_")).isNull())
        f.size = static_cast<int>(std::lround(design.fieldByName(name("F_SIZE_")).asFloat()));
    f.bold = design.fieldByName(name("F_BOLD_")).asBoolean();
    f.italic = design.fieldByName(name("F_ITALIC_")).asBoolean();
    f.underline = design.fieldByName(name("F_UNDERLINE_")).asBoolean();
    f.strikeOut = design.fieldByName(name("F_STRIKEOUT_")).asBoolean();
    return f;
}

void writeItemFont(db::Table& design, int n, const ItemFont& f)
{
    const auto name = [n](const char* stem) { return QLatin1String(stem) + QString::number(n); };
    if (!design.isEditing())
        design.edit();
    design.fieldByName(name("F_COLOR_")).setAsString(QString::number(platform::colors::toTColor(f.color)));
    design.fieldByName(name("F_NAME_")).setAsString(f.family);
    design.fieldByName(name("F_SIZE_")).setAsFloat(f.size);
    design.fieldByName(name("F_BOLD_")).setAsBoolean(f.bold);
    design.fieldByName(name("F_ITALIC_")).setAsBoolean(f.italic);
    design.fieldByName(name("F_UNDERLINE_")).setAsBoolean(f.underline);
    design.fieldByName(name("F_STRIKEOUT_")).setAsBoolean(f.strikeOut);
    // Posts the whole row, so any other change pending on the design, such as a new paper size, is
    // saved with the font.
    design.post();
}

bool locateLabelNumber(db::Table& view, const QString& number)
{
    return view.locate(QStringLiteral("Numarasi"), {number});
}

bool locateDesignName(db::Table& view, const QString& name)
{
    return view.locate(QStringLiteral("DIZAYN_ADI"), {name});
}

QString LabelImportNotes::text() const
{
    QStringList lines;
    if (!refusedRows.isEmpty())
        lines << QStringLiteral("Okunamayan satırlar alınmadı:") << refusedRows;
    if (!cutCells.isEmpty()) {
        // The blank line separates the two groups, so it is needed only when refused rows come
        // first.
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("Alanına sığmayan hücreler kısaltılarak alındı:") << cutCells;
    }
    return lines.join(QLatin1Char('\r'));
}

QString labelImportCaption(int box)
{
    return box == 0 ? QStringLiteral("BARKOD NUMARASI") : QStringLiteral("Yazı Ekle -%1").arg(box);
}

int importEndRow(const platform::SpreadsheetRowReader& sheet, const LabelImport& request)
{
    return std::min(request.lastRow, sheet.lastRow());
}

int importEndRow(const platform::SpreadsheetTable& sheet, const LabelImport& request)
{
    return std::min(request.lastRow, sheet.rowCount());
}

int importLabelRows(core::TData& data, const platform::SpreadsheetTable& sheet, const LabelImport& request,
                    const std::function<void(int)>& progress, LabelImportNotes* notes)
{
    platform::SpreadsheetTableRows rows(sheet);
    return importLabelRows(data, rows, request, progress, notes);
}

int importLabelRows(core::TData& data, platform::SpreadsheetRowReader& sheet, const LabelImport& request,
                    const std::function<void(int)>& progress, LabelImportNotes* notes)
{
    db::Table& list = data.bar_bilgi();
    // -1 means no column was chosen and the field is not touched; 0 means letters that name no
    // column, and the field is then written as an empty text.
    const int numberColumn = request.numberColumn.isEmpty() ? -1 : labelColumnNumber(request.numberColumn);
    std::array<int, 10> textColumns{};
    for (size_t i = 0; i < 10; ++i)
        textColumns[i] = request.textColumns[i].isEmpty() ? -1 : labelColumnNumber(request.textColumns[i]);
    // A cell longer than its field is stored cut, and said so.
    // The sheet's row at hand: the first holding a cell at or after the row being written.
    platform::SpreadsheetRow next;
    bool more = true;
    const platform::SpreadsheetRow noCells;
    const platform::SpreadsheetRow* cells = &noCells;
    // Reads through `cells`, which the loop points at the current row before each use. The length
    // test only adds the note, and only for a field with a size; the whole text is handed to the
    // field either way.
    const auto setCell = [&](const QString& fieldName, int box, int row, int column) {
        db::Field& field = list.fieldByName(fieldName);
        const QString text = column > 0 ? cells->text(column) : QString();
        if (notes && field.size() > 0 && text.size() > field.size())
            notes->cutCells << QStringLiteral("%1. satır, %2 sütunu (%3): en çok %4 karakter alınır, kısaltıldı.")
                                   .arg(row)
                                   .arg(platform::columnLetters(column), labelImportCaption(box))
                                   .arg(field.size());
        field.setAsString(text);
    };
    int written = 0;
    // Rows 5 to 100 of a 40-row sheet read 5 to 40; a first row beyond the end writes nothing and
    // returns 0.
    const int lastRow = importEndRow(sheet, request);
    for (int row = request.firstRow; row <= lastRow; ++row) {
        // Told before the row is read, and for refused rows too, so the last ordinal can be higher
        // than the number returned.
        if (progress)
            progress(row - request.firstRow + 1);
        // The reader only moves forward and may skip empty rows. If it gives row 2 and then row 5,
        // `next` waits at 5 while rows 3 and 4 are written from noCells, and is used when the loop
        // reaches 5.
        while (more && next.number < row)
            more = sheet.next(next);
        cells = more && next.number == row ? &next : &noCells;
        if (const QString& refusal = cells->refusal; !refusal.isEmpty()) {
            if (notes)
                notes->refusedRows << QStringLiteral("%1. satır: %2").arg(row).arg(refusal);
            // Left before the insert, so a refused row leaves no pending row behind and is not
            // counted.
            continue;
        }
        list.insert();
        try {
            if (numberColumn >= 0)
                setCell(QStringLiteral("Numarasi"), 0, row, numberColumn);
            if (!request.symbology.isEmpty())
                list.fieldByName("Formati").setAsString(request.symbology);
            for (size_t i = 0; i < 10; ++i) {
                if (textColumns[i] < 0)
                    continue;
                setCell(QStringLiteral("YAZI_METNI_%1").arg(i + 1), int(i) + 1, row, textColumns[i]);
            }
            list.post();
        } catch (...) {
            // Drops the half-filled row, so the table is not left in insert when the failure goes
            // on to the caller.
            if (list.isEditing())
                list.cancel();
            throw;
        }
        ++written;
    }
    return written;
}

namespace {

// Weights the first twelve digits 1 and 3 in turn and compares the check digit: 1234567890128 sums
// to 92, and 10 - 2 = 8 is its last digit. The outer % 10 turns 10 into 0 for a sum ending in 0.
// Only the ASCII digits 0 to 9 pass.
bool isEan13(const QString& number)
{
    if (number.size() != 13)
        return false;
    int sum = 0;
    for (qsizetype i = 0; i < 12; ++i) {
        const QChar c = number.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        sum += (c.unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    }
    const QChar last = number.at(12);
    return last >= QLatin1Char('0') && last <= QLatin1Char('9') && (10 - sum % 10) % 10 == last.unicode() - u'0';
}

} // namespace

QString proposedSymbology(const QString& number, const QString& current)
{
    const bool untouched = current.isEmpty() || current == QLatin1String("Code 128");
    return untouched && isEan13(number) ? QStringLiteral("EAN 13") : current;
}

} // namespace labels

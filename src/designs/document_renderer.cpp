/*
 * Builds a printable report from the current f_dzyn row and its fd_nesne objects: the paper, three
 * bands, two optional bars and the texts, fields and pictures placed on them. Invoice and computed
 * values are read once, while the report is built, so the design and the invoice must be the
 * current records before buildDocumentReport is called. Line fields are read later, row by row,
 * through the row source that the returned document owns. Positions and band heights are stored in
 * pixels and pass through report::px, while paper and margins are in millimetres.
 */
#include "designs/document_renderer.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/data_modules.h"
#include "db/query.h"
#include "db/table.h"
#include "designs/field_names.h"
#include "designs/line_notes.h"
#include "platform/colors.h"
#include "report/dataset_row_source.h"
#include "report/units.h"

namespace designs {

namespace {

// A name added here needs a branch of its own in computedFieldLines, since whatever is left at the
// end there is taken for a column of the account table.
const char* const kComputed[] = {"CARI_BAKIYESI",
                                 "CARI_EVTEL",
                                 "CARI_ISTEL",
                                 "CARI_CEPTEL",
                                 "TEVKIFAT_ONCESI_KDV_TOPLAM",
                                 "TEVKIFAT_ONCESI_GEN_TOPLAM",
                                 "KDVSIZ_ARATOPLAM"};

// ASCII-only upper-casing, as the VAT mode words are compared.
QString asciiUpper(const QString& text)
{
    // Letters outside a-z stay as they are: "Dahil" becomes "DAHIL", but a dotless "ı" is kept and
    // would not match. The result does not depend on Turkish casing rules.
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

report::Alignment alignmentOf(qint64 code)
{
    // Codes other than 1 and 2 align left.
    return code == 1 ? report::Alignment::Center : code == 2 ? report::Alignment::Right : report::Alignment::Left;
}

// The line fields of the design's "SATIR" band that say what a line is: its discount, and a price
// or amount the discount changes.
LineColumns lineColumnsOf(db::Table& objects)
{
    // Upper case, because the field names are upper-cased before they are looked up here.
    static const QStringList kAmounts{QStringLiteral("KPB_FIYATI"),  QStringLiteral("DVZ_FIYATI"),
                                      QStringLiteral("KPB_TUTARI"),  QStringLiteral("DVZ_TUTARI"),
                                      QStringLiteral("KPB_STR_TOP"), QStringLiteral("DVZ_STR_TOP"),
                                      QStringLiteral("HRKT_STR_TOP")};
    LineColumns columns;
    // Leaves the objects' cursor at the end, so a caller that walks them afterwards has to start
    // again with first().
    for (objects.first(); !objects.eof(); objects.next()) {
        // Objects in other bands do not count: a discount shown in the summary says nothing about
        // the single line.
        if (objects.fieldByName("PARENTI").asString().trimmed().compare(QLatin1String("SATIR"), Qt::CaseInsensitive)
            != 0)
            continue;
        const QString field = objects.fieldByName("ALAN_ADI").asString().trimmed().toUpper();
        // Once found, a flag stays set whatever objects follow.
        columns.discount = columns.discount || field == QLatin1String("ISK_YUZDE");
        columns.amount = columns.amount || kAmounts.contains(field);
    }
    return columns;
}

} // namespace

report::PageSetup pageSetupOf(const DesignPaper& paper)
{
    report::PageSetup page;
    // An empty name keeps the paper that PageSetup starts with.
    if (!paper.name.trimmed().isEmpty())
        page.paperName = paper.name.trimmed(); // the engine gives A4 for a name it does not know
    // Each side falls back on its own: a width of 80 with a height of 0 gives 80 x 297 mm. For a
    // named paper the design's own sizes are ignored.
    if (page.isCustom()) {
        QSizeF size(210, 297);
        if (paper.customWidthMm > 0)
            size.setWidth(paper.customWidthMm);
        if (paper.customHeightMm > 0)
            size.setHeight(paper.customHeightMm);
        page.customSizeMm = size;
    }
    // Anything but "Yatay", an empty value included, prints portrait.
    page.orientation = asciiUpper(paper.orientation.trimmed()) == QLatin1String("YATAY")
        ? report::Orientation::Landscape
        : report::Orientation::Portrait;
    // The design stores only these two margins; right and bottom keep PageSetup's defaults.
    page.marginsMm.top = paper.topMm;
    page.marginsMm.left = paper.leftMm;
    page.paperSource = paper.bin.trimmed().isEmpty() ? QStringLiteral("Auto") : paper.bin.trimmed();
    return page;
}

report::PageSetup designPageSetup(const db::Table& design)
{
    // The values are matched by position, and four neighbours are plain numbers: swapping width
    // with height, or top with left, would still compile.
    return pageSetupOf({design.fieldByName(fields::kPaperSize).asString(), design.fieldByName(fields::kOrientation).asString(),
                        design.fieldByName("KAGIT_ENI").asFloat(), design.fieldByName("KAGIT_BOYU").asFloat(),
                        design.fieldByName(fields::kTopMargin).asFloat(), design.fieldByName(fields::kLeftMargin).asFloat(),
                        design.fieldByName(fields::kOutputBin).asString()});
}

int printableWidthPx(const db::Table& design)
{
    const report::PageSetup page = designPageSetup(design);
    const double mm = page.paperSizeMm().width() - page.marginsMm.left - page.marginsMm.right;
    // Rounded down so that nothing placed within the result passes the edge: 210 mm without
    // margins is 793.7 px and gives 793. Margins wider than the paper give 0, not a negative
    // width.
    return std::max(0, int(std::floor(mm * 96.0 / 25.4)));
}

bool isComputedField(const QString& name)
{
    for (const char* c : kComputed)
        if (name.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<QStringList> computedFieldLines(core::TData& data, const QString& requested)
{
    // No value and an empty list differ: the first tells the caller to treat the name as an
    // ordinary field, the second is a computed field with nothing to print.
    if (!isComputedField(requested))
        return std::nullopt;
    // isComputedField ignores case but the comparisons below do not.
    const QString name = requested.toUpper();
    db::Table& invoice = data.fatura();
    if (name == QLatin1String("TEVKIFAT_ONCESI_KDV_TOPLAM")) {
        const db::Field& vat = invoice.fieldByName("KPB_KDVTUTAR");
        // The withheld part is added back to the VAT: 90 with 90 withheld prints as 180, in the
        // display format of the VAT field itself.
        return QStringList{vat.displayTextOf(vat.asFloat() + invoice.fieldByName(fields::kInvoiceWithheld).asFloat())};
    }
    // Also lends its display format to the subtotal below, so both print alike.
    const db::Field& total = invoice.fieldByName("KPB_GENTOP");
    if (name == QLatin1String("TEVKIFAT_ONCESI_GEN_TOPLAM"))
        return QStringList{
            total.displayTextOf(total.asFloat() + invoice.fieldByName(fields::kInvoiceWithheld).asFloat())};
    if (name == QLatin1String("KDVSIZ_ARATOPLAM")) {
        double subtotal = invoice.fieldByName("KPB_ARATOPLAM").asFloat();
        // Only a VAT-inclusive invoice has the VAT taken out: a subtotal of 120 with 20 VAT prints
        // as 100, while with any other mode 120 stays 120.
        if (asciiUpper(invoice.fieldByName("KDV_DHL_HRC").asString().trimmed()) == QLatin1String("DAHIL"))
            subtotal -= invoice.fieldByName("KPB_KDVTUTAR").asFloat();
        return QStringList{total.displayTextOf(subtotal)};
    }
    // The account's fields: only for an invoice with an account that exists.
    const qint64 account =
        invoice.fieldByName("CARINO").isNull() ? 0 : qint64(std::llround(invoice.fieldByName("CARINO").asFloat()));
    // An invoice without an account prints an empty text here, not an error.
    if (account <= 0)
        return QStringList{};
    db::Table& accounts = data.cari();
    if (name == QLatin1String("CARI_BAKIYESI")) {
        db::Table& balances = data.bakiye();
        db::Query rows(balances.database(),
                       QStringLiteral("SELECT b.TOPLAM_BAKIYE, b.PARASIMGE, b.TOPLAM_BAKIYETUR FROM bakiye b "
                                      "WHERE b.CARINO = ? AND EXISTS (SELECT 1 FROM cari c WHERE c.AUTO_CARINO = ?) "
                                      "ORDER BY b.rowid"));
        // Bound twice because the statement has two placeholders: one picks the balance rows, the
        // other requires that the account itself still exists.
        rows.addBindValue(account);
        rows.addBindValue(account);
        rows.open();
        QStringList lines;
        // The query's values are shown in the format of the view's own field, so the print matches
        // that field's display.
        const db::Field& shown = balances.fieldByName("TOPLAM_BAKIYE");
        // One line for each balance row, made of amount, currency sign and balance type; an
        // account with two rows prints two lines, in rowid order.
        for (rows.first(); !rows.eof(); rows.next())
            lines << shown.displayTextOf(rows.fieldByName("TOPLAM_BAKIYE").value()) + QLatin1Char(' ')
                    + rows.fieldByName("PARASIMGE").asString() + QLatin1Char(' ')
                    + rows.fieldByName("TOPLAM_BAKIYETUR").asString();
        return lines;
    }
    // Drops the five characters of "CARI_", so "CARI_CEPTEL" looks up the column CEPTEL.
    const QString field = name.mid(5); // EVTEL, ISTEL, CEPTEL
    const QVariant value = accounts.lookup(QStringLiteral("AUTO_CARINO"), {account}, field);
    // No value found for the account prints as blank, like a missing account.
    if (!value.isValid())
        return QStringList{};
    return QStringList{value.toString()};
}

QRectF objectRect(const db::Table& objects)
{
    // Each stored value is rounded to a whole pixel before conversion, so a left edge of 10.4 is
    // placed as 10.
    return QRectF(report::px(std::round(objects.fieldByName("SOL").asFloat())),
                  report::px(std::round(objects.fieldByName("UST").asFloat())),
                  report::px(std::round(objects.fieldByName("GENISLIK").asFloat())),
                  report::px(std::round(objects.fieldByName("YUKSEKLIK").asFloat())));
}

namespace {

report::Frame objectFrame(const db::Table& objects)
{
    report::Frame frame;
    frame.left = objects.fieldByName(fields::kFrameLeft).asBoolean();
    frame.top = objects.fieldByName(fields::kFrameTop).asBoolean();
    frame.bottom = objects.fieldByName(fields::kFrameBottom).asBoolean();
    frame.right = objects.fieldByName(fields::kFrameRight).asBoolean();
    // The width is set even when no side is switched on; the four flags alone decide which lines
    // are drawn.
    frame.widthPx = objects.fieldByName(fields::kThickFrame).asBoolean() ? 2 : 1;
    return frame;
}

} // namespace

report::FontSpec objectFont(const db::Table& objects)
{
    report::FontSpec font;
    font.family = objects.fieldByName("F_NAME").asString().trimmed().isEmpty()
        ? QStringLiteral("Arial")
        : objects.fieldByName("F_NAME").asString().trimmed();
    // An empty size means 8 points; a stored fraction is rounded, 8.5 to 9.
    font.pointSize =
        objects.fieldByName("F_SIZE").isNull() ? 8 : double(std::llround(objects.fieldByName("F_SIZE").asFloat()));
    font.bold = objects.fieldByName("F_BOLD").asBoolean();
    font.italic = objects.fieldByName("F_ITALIC").asBoolean();
    font.underline = objects.fieldByName("F_UNDERLINE").asBoolean();
    font.strikeOut = objects.fieldByName("F_STRIKEOUT").asBoolean();
    const QColor colour = platform::colors::fromTColorText(objects.fieldByName("F_COLOR").asString());
    // A colour text that gives no valid colour, or a fully transparent one, keeps the default
    // colour, so the text does not vanish.
    if (colour.isValid() && colour.alpha() > 0)
        font.color = colour;
    return font;
}

void styleObjectText(report::Text& text, const db::Table& objects)
{
    const qint64 overflow = objects.fieldByName("SIGMAYINCA").asInteger();
    text.alignment = alignmentOf(objects.fieldByName("HIZALAMA").asInteger());
    // Codes other than 1 and 2 clip the text to its rectangle.
    text.overflow = overflow == 1 ? report::Overflow::WrapAndGrow
        : overflow == 2           ? report::Overflow::AutoWidth
                                  : report::Overflow::Clip;
    text.frame = objectFrame(objects);
}

void addObjectPicture(report::Band& band, const db::Table& objects)
{
    // Only a readable image file is loaded; anything else is an empty picture.
    const QString content = objects.fieldByName("ALAN_TITLE_MEMO").asString();
    QImage picture;
    const QFileInfo file(content);
    if (file.isFile() && !QImageReader::imageFormat(content).isEmpty())
        picture.load(content);
    // The same field means something else for a text, where 1 wraps and grows; styleObjectText is
    // therefore not used for pictures.
    const report::ImageMode mode =
        objects.fieldByName("SIGMAYINCA").asInteger() == 1 ? report::ImageMode::Stretch : report::ImageMode::Natural;
    // An empty picture is still added, so its frame is drawn and the object keeps its place.
    band.addImage(objectRect(objects), picture, mode).frame = objectFrame(objects);
}

DocumentReport::DocumentReport() = default;
// Defined here, where the row source's type is complete, as deleting it requires.
DocumentReport::~DocumentReport() = default;

// The caller must keep the returned document until printing is over, and the data module must
// outlive it: the report reads the invoice lines while it runs.
std::unique_ptr<DocumentReport> buildDocumentReport(core::TData& data)
{
    auto doc = std::make_unique<DocumentReport>();
    db::Table& design = data.f_dzyn();
    db::Table& objects = data.fd_nesne();
    db::Table& invoice = data.fatura();
    db::Table& lines = data.f_hrkt();
    report::Report& r = doc->report;

    r.documentName = design.fieldByName("DIZAYN_ADI").asString();
    r.page = designPageSetup(design);

    report::Band& title = r.title();
    title.height = report::px(design.fieldByName("USTPANEL_YUKSEKLIK").asFloat());
    report::DataBand& detail = r.detail();
    detail.height = report::px(design.fieldByName("SATIR_YUKSEKLIK").asFloat());
    doc->lines = std::make_unique<report::DataSetRowSource>(lines);
    // A plain pointer; ownership stays with doc, so the source lives only as long as the document.
    detail.source = doc->lines.get();
    report::Band& summary = r.summary();
    summary.height = report::px(design.fieldByName("ALTPANEL_YUKSEKLIK").asFloat());
    // The flag is inverted: a design that does not let the summary follow the lines gets it at the
    // foot of the page.
    summary.alignToBottom = !design.fieldByName(fields::kSummaryFollowsLines).asBoolean();
    // The page-end bar: a light grey strip with a dot, on every page when the design shows it.
    if (design.fieldByName(fields::kPageEndBar).asBoolean()) {
        report::Band& footer = r.pageFooter();
        footer.height = report::px(13);
        footer.color = QColor(235, 235, 235);
        footer.addText({0, 0, 5, report::px(13)}, QStringLiteral("."), {QStringLiteral("Arial"), 8});
    }

    // The group-end bar: a grey strip with a dot after the lines (one group: the whole document),
    // at the foot of the page when the design says so.
    if (design.fieldByName(fields::kGroupEndBar).asBoolean()) {
        // The key is the constant 0, so it never changes between lines and the group closes only
        // after the last one.
        report::Group& group = detail.addGroup([](const report::RowSource&) { return QVariant(0); }, 0, report::px(13));
        group.footer->color = QColor(216, 216, 216);
        group.footer->alignToBottom = design.fieldByName(fields::kGroupEndBarAtFoot).asBoolean();
        group.footer->addText({0, 0, 5, report::px(13)}, QStringLiteral("."), {QStringLiteral("Arial"), 8});
    }

    // The line facts the design gives a column of its own; what it leaves out goes beside the stock
    // name.
    const LineColumns columns = lineColumnsOf(objects);
    std::vector<report::Text*> names;

    for (objects.first(); !objects.eof(); objects.next()) {
        const QString bandName = objects.fieldByName("PARENTI").asString().trimmed().toUpper();
        // The detail band is cast so that all branches have the same pointer type.
        report::Band* band = bandName == QLatin1String("FAT_UST") ? &title
            : bandName == QLatin1String("SATIR")                  ? static_cast<report::Band*>(&detail)
            : bandName == QLatin1String("FAT_ALT")                ? &summary
                                                                  : nullptr;
        // An object whose band name is none of the three is left out of the print.
        if (!band)
            continue;
        const QRectF rect = objectRect(objects);
        const QString kind = objects.fieldByName("TURU").asString().trimmed().toUpper();
        const QString field = objects.fieldByName("ALAN_ADI").asString().trimmed();
        const QString content = objects.fieldByName("ALAN_TITLE_MEMO").asString();

        // A computed field name wins over the picture kind: such an object prints the computed
        // text.
        if (kind == QLatin1String("RESIM") && !isComputedField(field)) {
            addObjectPicture(*band, objects);
            continue;
        }
        const report::FontSpec font = objectFont(objects);

        report::Text* text = nullptr;
        // Tested before the object's kind and table, so a computed name works in any of the three
        // bands. Its text is fixed now; several balances become lines of one text object.
        if (const std::optional<QStringList> computed = computedFieldLines(data, field)) {
            text = &band->addText(rect, computed->join(QLatin1Char('\n')), font);
        } else if (kind == QLatin1String("VERI")) {
            const bool header = objects.fieldByName("TABLO_ADI")
                                    .asString()
                                    .trimmed()
                                    .compare(QLatin1String("FATURA"), Qt::CaseInsensitive)
                == 0;
            if (header) {
                // The invoice's field as it stands when the print starts.
                const db::Field* source = invoice.findField(field);
                // A field the invoice does not have prints blank, and the object keeps its place
                // and frame.
                text = &band->addText(rect, source ? source->displayText() : QString(), font);
            } else if (band == &detail && lines.findField(field)) {
                // Bound by name, not by value: the content changes with each line. Outside the
                // line band there is no row to read, so the same object falls through to the blank
                // text.
                text = &band->addField(rect, field, font);
                if (field.compare(QLatin1String("CINSI"), Qt::CaseInsensitive) == 0)
                    names.push_back(text);
            } else {
                text = &band->addText(rect, QString(), font); // a field the lines do not have
            }
        } else {
            // Every remaining kind prints its stored content as it stands.
            text = &band->addText(rect, content, font);
        }
        styleObjectText(*text, objects);
    }

    if (!names.empty()) {
        // The hook below reads these columns even when the design has no object for them.
        doc->lines->alsoRead(
            {QStringLiteral("CINSI"), QStringLiteral("ISK_YUZDE"), QString::fromLatin1(fields::kLineReturn)});
        // The pointers and column flags are copied because the hook runs after this function has
        // returned; the lines table is captured by reference and read at its current record.
        detail.beforePrint = [&lines, names, columns](report::Band&) {
            const QString note = lineNote(lines.fieldByName("ISK_YUZDE").asFloat(),
                                          lines.fieldByName(fields::kLineReturn).asBoolean(), columns);
            // The same text objects serve all lines, so both properties are set each time. A line
            // without a note goes back to the CINSI field with an empty text; otherwise the note
            // of the line before would be printed again.
            for (report::Text* name : names) {
                name->field = note.isEmpty() ? QStringLiteral("CINSI") : QString();
                name->text = note.isEmpty() ? QString() : withLineNote(lines.fieldByName("CINSI").displayText(), note);
            }
            return true;
        };
    }
    return doc;
}

} // namespace designs

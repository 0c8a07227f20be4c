/*
 * Fills the stock list's spreadsheet in two layouts: the grid's columns, with variant rows below
 * each card if wanted, and a fixed side-by-side table. Each layout has one fill function, shared
 * by the variant that returns a sheet and the one that streams to a file, so both give the same
 * cells. A fill writes the titles, prepares one barcode and one variant query, then walks the
 * listed cards and binds the queries to each card's number. After a card it reports the last
 * finished row to the feed, so nothing may go back to that card's rows later.
 */
#include "stock/stock_list_export.h"

#include <QHash>

#include "core/data/data_modules.h"
#include "db/field_format.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/colors.h"
#include "platform/number_format.h"
#include "platform/xlsx_writer.h"
#include "stock/card_form_rules.h"
#include "stock/field_names.h"
#include "ui/report_sheet.h"

namespace stock {

namespace {

QColor navy()
{
    // A TColor keeps blue in its high byte: 8388608 is 0x800000, so red 0, green 0, blue 128.
    return platform::colors::fromTColor(8388608);
}
QColor fill(int index)
{
    // An index outside the palette gives an invalid QColor instead of a failure.
    return platform::colors::excelPaletteColor(index).value_or(QColor());
}

// Sets up what both layouts share: the title over A1:E1, the time stamp over F1:K1 and the
// coloured bands. The styles go to the first cell of each merged range.
void titleRows(platform::Sheet& sheet, const QString& title, const QDateTime& now)
{
    sheet.merge({1, 1, 1, 5});
    sheet.setText(1, 1, title);
    platform::CellStyle heading;
    heading.bold = true;
    heading.fontSize = 12;
    heading.fontColor = navy();
    heading.horizontal = platform::HorizontalAlignment::Center;
    sheet.setStyle(1, 1, heading);
    sheet.merge({1, 6, 1, 11});
    sheet.setText(1, 6,
                  QStringLiteral("[ Liste Oluşturma Tarihi :") + db::format::dateText(now.date())
                      + QStringLiteral("  Saat:") + db::format::timeText(now.time()) + QLatin1Char(']'));
    platform::CellStyle stamp;
    stamp.fontSize = 8;
    stamp.horizontal = platform::HorizontalAlignment::Center;
    sheet.setStyle(1, 6, stamp);
    // Comes after the two setStyle calls and changes just the fill, so the heading and the stamp
    // keep their fonts. The bands run from column A to Z.
    for (int row : {1, 3})
        sheet.changeStyle({row, 1, row, 26}, [c = fill(34)](platform::CellStyle& s) { s.fill = c; });
}

void header(platform::Sheet& sheet, int column, const QString& text)
{
    sheet.setText(3, column, text);
    // Changes the style instead of replacing it, so the title keeps the fill that titleRows gave
    // row 3.
    sheet.changeStyle({3, column, 3, column}, [](platform::CellStyle& s) {
        s.bold = true;
        s.fontColor = navy();
    });
}

// A value as the list writes it (a Boolean as its display text, a number as a number, anything
// else as text).
void put(platform::Sheet& sheet, int row, int column, const db::Field& field)
{
    ui::putFieldValue(sheet, row, column, field);
}

void putText(platform::Sheet& sheet, int row, int column, const QString& text)
{
    // Empty text writes no content, but the cell still gets the text format. The format keeps a
    // code such as 00123 from turning into a number when the user edits the cell.
    if (!text.isEmpty())
        sheet.setText(row, column, text);
    sheet.changeStyle({row, column, row, column},
                      [](platform::CellStyle& s) { s.numberFormat = platform::kTextFormat; });
}

// The barcodes of a card: its own (NUMBER1 -1, or below 1 for the side-by-side form, the last one
// found) and one per variant number.
struct Barcodes {
    // The first non-empty barcode whose NUMBER1 is exactly -1; used by the list layout.
    QString own;
    // The last barcode whose number is below 1, so it can differ from `own`; used by the
    // side-by-side layout.
    QString ownBelowOne;
    // Keyed by the variant's AUTO_SH_AYRINTINO.
    QHash<qint64, QString> variants;
};

// Sorts a card's barcodes in one pass and relies on the query's order by AUTO_BARKODNO for "first"
// and "last". Rows A/-1, B/-1, C/0, D/7 give own A, ownBelowOne C and variant 7 with D. The query
// is closed again, ready for the next card.
Barcodes barcodesOf(db::Query& q, double stockNo)
{
    Barcodes b;
    q.clearBindings();
    q.addBindValue(stockNo);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.fieldByName("BARKOD_NUMARASI").asString();
        const db::Field& number = q.fieldByName(fields::kBarcodeVariantRow);
        const double n = number.asFloat();
        // An empty code does not take the place: `own` stays empty and a later row with -1 can
        // still fill it.
        if (!number.isNull() && n == -1 && b.own.isEmpty())
            b.own = code;
        // A row with -1 lands here too, besides `own`. From 1 up the number is a variant's, and a
        // second barcode of the same variant replaces the first.
        if (n < 1)
            b.ownBelowOne = code;
        else
            b.variants.insert(qint64(n), code);
    }
    q.close();
    return b;
}

// A title equal to its field name marks a column whose caption can be set elsewhere. RENK takes
// that caption if there is one, while "Kalan Miktar" stays as written.
QString variantTitle(const ListColumn& c)
{
    const QString caption = variantFieldCaption(c.field);
    return c.field == c.title && !caption.isEmpty() ? caption : c.title;
}

} // namespace

// This order drives the titles in row 5, the SELECT and the cells of the variant rows alike. The
// field names go straight into the SQL, so each has to be a column of sh_bky.
std::vector<ListColumn> stockListVariantColumns()
{
    return {
        {QStringLiteral("RENK"), QStringLiteral("RENK")},
        {QStringLiteral("BEDENNO"), QStringLiteral("BEDENNO")},
        {QStringLiteral("KALAN_MIKTAR"), QStringLiteral("Kalan Miktar")},
        {QStringLiteral("BIRIMI"), QStringLiteral("Birimi")},
        {QStringLiteral("BIRIM2_KALAN_MIKTAR"), QStringLiteral("2.Birim Kalan")},
        {QStringLiteral("BIRIM2"), QStringLiteral("2.Birim")},
        {QStringLiteral("DEPONO"), QStringLiteral("DEPONO")},
        {QStringLiteral("RENKKODU"), QStringLiteral("RENKKODU")},
        {QStringLiteral("PARTINO"), QStringLiteral("PARTINO")},
    };
}

namespace {

void fillStockListSheet(platform::Sheet& sheet, ui::ListSheetFeed& feed, core::TData& data, db::Table& cards,
                        const std::vector<ListColumn>& gridColumns, bool withVariants, const QString& title,
                        const QDateTime& now)
{
    // A closed view counts as no cards; the sheet then has its titles alone.
    const int count = cards.isActive() ? cards.recordCount() : 0;
    // Asked before any cell is written. With variants a card counts as two rows, its empty row and
    // its own; the variant rows are not known yet and are not in the figure.
    platform::checkRowsFit(4, qint64(count) * (withVariants ? 2 : 1));
    titleRows(sheet, title, now);
    const int columnCount = int(gridColumns.size());
    for (int c = 0; c < columnCount; ++c)
        header(sheet, c + 1, gridColumns[std::size_t(c)].title);
    // The barcode pair follows the grid: with 10 grid columns it stands in columns 11 and 12.
    const int barcodeColumn = columnCount + 1;
    header(sheet, barcodeColumn, QStringLiteral("BARKODU"));
    header(sheet, barcodeColumn + 1, QStringLiteral("BARKODU_Formatted"));

    const std::vector<ListColumn> variantColumns = stockListVariantColumns();
    platform::CellStyle variantStyle;
    variantStyle.fontSize = 8;
    variantStyle.fill = fill(19);
    if (withVariants) {
        // Every column of the variant grid, the colour first: a variant row names its colour too.
        int column = 1;
        for (std::size_t v = 0; v < variantColumns.size(); ++v, ++column)
            sheet.setText(5, column, variantTitle(variantColumns[v]));
        // The loop leaves `column` one past the last variant field, which is where the variant
        // rows below put their barcode too.
        sheet.setText(5, column, QStringLiteral("BARKODU"));
        platform::CellStyle s = variantStyle;
        s.bold = true;
        // 33023 is 0x0080FF with blue first, so red 255, green 128, blue 0.
        s.fontColor = platform::colors::fromTColor(33023);
        sheet.setStyle({5, 1, 5, column}, s);
    }

    db::Query barcodes(data.s_barkod().database(),
                       QStringLiteral("SELECT BARKOD_NUMARASI, NUMBER1 FROM s_barkod WHERE BARKOD_STOKNO = ? "
                                      "ORDER BY AUTO_BARKODNO"));
    QStringList variantFields;
    for (const ListColumn& c : variantColumns)
        variantFields << c.field;
    // AUTO_SH_AYRINTINO is read besides the shown columns because it finds the variant's barcode;
    // it gets no cell of its own.
    db::Query variants(data.sh_bky().database(),
                       QStringLiteral("SELECT AUTO_SH_AYRINTINO, ") + variantFields.join(QStringLiteral(", "))
                           + QStringLiteral(" FROM sh_bky WHERE STOKNO = ? ORDER BY AUTO_SH_AYRINTINO"));

    // Looked up once for the whole walk, so the view must stay open while it runs. A grid column
    // without a field in the view keeps its title and has empty cells.
    std::vector<const db::Field*> fields;
    for (const ListColumn& c : gridColumns)
        fields.push_back(cards.isActive() ? cards.findField(c.field) : nullptr);
    // `counter` is one less than the last row used. With variants the first card goes to row 7 (4
    // + 2 + 1); after two variants in rows 8 and 9, row 10 stays empty and the next card takes row
    // 11. Without variants the cards take rows 5, 6, 7 and so on.
    int counter = withVariants ? 4 : 3;
    ui::forEachListedRow(cards, [&] {
        counter += withVariants ? 2 : 1;
        const int row = counter + 1;
        for (int c = 0; c < columnCount; ++c)
            if (fields[std::size_t(c)])
                put(sheet, row, c + 1, *fields[std::size_t(c)]);
        const double stockNo = cards.fieldByName("AUTO_STOKNO").asFloat();
        const Barcodes codes = barcodesOf(barcodes, stockNo);
        if (!codes.own.isEmpty()) {
            sheet.setText(row, barcodeColumn, codes.own);
            // The same code again under "BARKODU_Formatted", where the cell gets the number format
            // "0"; the first cell keeps its style.
            sheet.setText(row, barcodeColumn + 1, codes.own);
            sheet.changeStyle({row, barcodeColumn + 1, row, barcodeColumn + 1},
                              [](platform::CellStyle& s) { s.numberFormat = QStringLiteral("0"); });
        }
        if (!withVariants) {
            feed.rowsDone(row);
            return;
        }
        variants.clearBindings();
        variants.addBindValue(stockNo);
        variants.open();
        for (variants.first(); !variants.eof(); variants.next()) {
            ++counter;
            const int vrow = counter + 1;
            int column = 1;
            for (std::size_t v = 0; v < variantColumns.size(); ++v, ++column)
                put(sheet, vrow, column, variants.fieldByName(variantColumns[v].field));
            // A variant without a barcode gives an empty string, and its cell gets the row's style
            // but no text.
            const QString code = codes.variants.value(qint64(variants.fieldByName("AUTO_SH_AYRINTINO").asFloat()));
            if (!code.isEmpty())
                sheet.setText(vrow, column, code);
            // Sets size and fill alone, so a number format the value cells may have received is
            // kept.
            sheet.changeStyle({vrow, 1, vrow, column}, [&](platform::CellStyle& s) {
                s.fontSize = variantStyle.fontSize;
                s.fill = variantStyle.fill;
            });
        }
        variants.close();
        // The last variant row, or the card's own row when it has no variants. It comes after the
        // styling, the last change to these rows.
        feed.rowsDone(counter + 1);
    });
    // Covers rows 1 to 100 of columns A to Z, so the cost does not grow with the list.
    sheet.autofitColumns({1, 1, 100, 26});
}

void fillSideBySideSheet(platform::Sheet& sheet, ui::ListSheetFeed& feed, core::TData& data, db::Table& cards,
                         const QString& title, const QDateTime& now)
{
    titleRows(sheet, title, now);
    // The position in this list is the column number less one; the fixed numbers used for the
    // cells below have to follow it (ÖZEL BARKODU is the fifth title, and column 5 takes the
    // variant's barcode).
    const QStringList titles = {
        QStringLiteral("STOK KODU"),      QStringLiteral("STOK ADI"),     QStringLiteral("GRUBU"),
        QStringLiteral("BARKODU"),        QStringLiteral("ÖZEL BARKODU"), QStringLiteral("RENK"),
        QStringLiteral("BEDEN"),          QStringLiteral("DEPO NO"),      QStringLiteral("RENK KODU"),
        QStringLiteral("PARTİ NO"),       QStringLiteral("KALAN MİKTAR"), QStringLiteral("BİRİMİ"),
        QStringLiteral("KALAN MİKTAR-2"), QStringLiteral("BİRİMİ-2"),     QStringLiteral("ALIŞ FİYATI"),
        QStringLiteral("SATIŞ FİYATI"),
    };
    for (int c = 0; c < titles.size(); ++c)
        header(sheet, c + 1, titles.at(c));

    db::Query barcodes(data.s_barkod().database(),
                       QStringLiteral("SELECT BARKOD_NUMARASI, NUMBER1 FROM s_barkod WHERE BARKOD_STOKNO = ? "
                                      "ORDER BY AUTO_BARKODNO"));
    db::Query variants(
        data.sh_bky().database(),
        QStringLiteral("SELECT AUTO_SH_AYRINTINO, RENK, BEDENNO, DEPONO, RENKKODU, PARTINO, KALAN_MIKTAR, "
                       "BIRIMI, BIRIM2_KALAN_MIKTAR, BIRIM2 FROM sh_bky WHERE STOKNO = ? "
                       "ORDER BY AUTO_SH_AYRINTINO"));
    // The next free row, directly below the titles; each written row moves it on by one.
    int row = 4;
    ui::forEachListedRow(cards, [&] {
        const double stockNo = cards.fieldByName("AUTO_STOKNO").asFloat();
        const QString code = cards.fieldByName("STOKKODU").asString();
        const Barcodes codes = barcodesOf(barcodes, stockNo);
        variants.clearBindings();
        variants.addBindValue(stockNo);
        variants.open();
        // The cells that are the same in every row of a card: 1 to 4 and the two prices in 15 and
        // 16. Columns 5 to 14 are left to the caller.
        auto common = [&](int r, const QString& rowCode) {
            putText(sheet, r, 1, rowCode);
            putText(sheet, r, 2, cards.fieldByName("CINSI").asString());
            putText(sheet, r, 3, cards.fieldByName("GRUBU").asString());
            putText(sheet, r, 4, codes.ownBelowOne);
            put(sheet, r, 15, cards.fieldByName("KPB_ALIS"));
            put(sheet, r, 16, cards.fieldByName("KPB_SATIS_1"));
        };
        // A card without variants still gets one row, with quantities and units from the card
        // itself and columns 5 to 10 untouched. The loop below then has nothing to walk.
        if (variants.isEmpty()) {
            common(row, code);
            put(sheet, row, 11, cards.fieldByName("KALAN_MIKTAR"));
            putText(sheet, row, 12, cards.fieldByName("BIRIMI").asString());
            put(sheet, row, 13, cards.fieldByName("BIRIM2_KALAN_MIKTAR"));
            putText(sheet, row, 14, cards.fieldByName("BIRIM2").asString());
            ++row;
        }
        for (variants.first(); !variants.eof(); variants.next()) {
            const qint64 number = qint64(variants.fieldByName("AUTO_SH_AYRINTINO").asFloat());
            // The variant's own number makes the code unique within the card: stock code ABC with
            // variant 7 becomes ABC-7. It is also the key for the barcode in column 5.
            common(row, code + QLatin1Char('-') + QString::number(number));
            putText(sheet, row, 5, codes.variants.value(number));
            putText(sheet, row, 6, variants.fieldByName("RENK").asString());
            putText(sheet, row, 7, variants.fieldByName("BEDENNO").asString());
            putText(sheet, row, 8, variants.fieldByName("DEPONO").asString());
            putText(sheet, row, 9, variants.fieldByName("RENKKODU").asString());
            putText(sheet, row, 10, variants.fieldByName("PARTINO").asString());
            put(sheet, row, 11, variants.fieldByName("KALAN_MIKTAR"));
            putText(sheet, row, 12, variants.fieldByName("BIRIMI").asString());
            put(sheet, row, 13, variants.fieldByName("BIRIM2_KALAN_MIKTAR"));
            putText(sheet, row, 14, variants.fieldByName("BIRIM2").asString());
            ++row;
        }
        variants.close();
        // `row` already points at the next free row, so the last finished one is the row before.
        feed.rowsDone(row - 1);
    });
    sheet.autofitColumns({1, 1, 100, 26});
}

} // namespace

platform::Sheet stockListSheet(core::TData& data, db::Table& cards, const std::vector<ListColumn>& gridColumns,
                               bool withVariants, const QString& title, const QDateTime& now)
{
    platform::Sheet sheet;
    // Without a stream the feed has just the sheet, and all rows stay in memory until it is
    // returned.
    ui::ListSheetFeed feed(sheet, nullptr);
    fillStockListSheet(sheet, feed, data, cards, gridColumns, withVariants, title, now);
    return sheet;
}

platform::Sheet stockListSideBySideSheet(core::TData& data, db::Table& cards, const QString& title,
                                         const QDateTime& now)
{
    platform::Sheet sheet;
    ui::ListSheetFeed feed(sheet, nullptr);
    fillSideBySideSheet(sheet, feed, data, cards, title, now);
    return sheet;
}

void writeStockListSheet(const QString& path, core::TData& data, db::Table& cards,
                         const std::vector<ListColumn>& gridColumns, bool withVariants, const QString& title,
                         const QDateTime& now)
{
    platform::Sheet sheet;
    // The stream works on `sheet` and the feed on both, so they are declared in this order and
    // destroyed in the reverse one.
    platform::SheetStream stream(sheet, path);
    ui::ListSheetFeed feed(sheet, &stream);
    fillStockListSheet(sheet, feed, data, cards, gridColumns, withVariants, title, now);
    // Reached when the fill went through; an exception from the fill leaves the function before
    // it.
    stream.finish();
}

void writeStockListSideBySideSheet(const QString& path, core::TData& data, db::Table& cards, const QString& title,
                                   const QDateTime& now)
{
    platform::Sheet sheet;
    // The same order of sheet, stream, feed, fill and finish as in writeStockListSheet.
    platform::SheetStream stream(sheet, path);
    ui::ListSheetFeed feed(sheet, &stream);
    fillSideBySideSheet(sheet, feed, data, cards, title, now);
    stream.finish();
}

} // namespace stock

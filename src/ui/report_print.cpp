/*
 * Lays out the printed form of a list on a report: title, column captions, detail rows, page
 * footer and an optional summary of totals. addListBands() sets up the page first and then places
 * its elements in millimetres from the usable width. addSummaryBlocks() works on the same page
 * settings but stacks its lines in design pixels, and summaryTexts() delivers the texts for it
 * from a table of totals. Nothing is printed here; the report keeps the bands, the row source and
 * a per-row hook for later.
 */
#include "ui/report_print.h"

#include "db/table.h"
#include "report/band.h"
#include "report/report.h"
#include "report/row_source.h"
#include "report/units.h"
#include "ui/report_sheet.h"

namespace ui {

report::FontSpec printFont(double points, bool bold)
{
    report::FontSpec f;
    f.family = QStringLiteral("Times New Roman");
    f.pointSize = points;
    f.bold = bold;
    return f;
}

namespace {

report::FontSpec font(double points, bool bold = false)
{
    return printFont(points, bold);
}

} // namespace

QString programPrintLabel(const QString& programName)
{
    return QStringLiteral("VORKANTIS - ") + programName + QStringLiteral("     ");
}

void addListBands(report::Report& r, const PrintFrame& frame, const std::vector<PrintColumn>& columns,
                  report::RowSource& rows)
{
    r.documentName = frame.title;
    r.page.paperName = QStringLiteral("A4");
    r.page.orientation = report::Orientation::Portrait;
    r.page.marginsMm.left = frame.leftMarginMm;
    r.page.marginsMm.top = frame.topMarginMm;
    // Computed after paper, orientation and margins are set, as it depends on them. A4 portrait is
    // 210 mm wide, so margins of 10 mm on both sides would leave 190.
    const double width = r.page.paperSizeMm().width() - r.page.marginsMm.left - r.page.marginsMm.right;

    report::Band& title = r.title();
    // The date and time row is 5 mm high and starts at 9, ending at 14 of 16. With a company line
    // it starts at 9 + 5.5 = 14.5 and ends at 19.5 of 21.
    title.height = frame.companyLine.isEmpty() ? 16 : 21;
    title.addText({0, 0, width, 8}, frame.title, font(frame.titlePoints, true), report::Alignment::Center).name =
        QStringLiteral("QRLabel_baslik");
    double y = 9;
    if (!frame.companyLine.isEmpty()) {
        title.addText({0, y, width, 5}, frame.companyLine, font(9), report::Alignment::Center).name =
            QStringLiteral("QRLabel_isletme_bilgisi");
        y += 5.5;
    }
    title.addSystem({width - 45, y, 45, 5}, report::SystemData::Date, QStringLiteral("Tarih : "),
                    font(frame.headerPoints), report::Alignment::Right);
    title.addSystem({0, y, 45, 5}, report::SystemData::Time, QStringLiteral("Saat : "), font(frame.headerPoints));

    report::Band& header = r.columnHeader();
    header.height = 7;
    for (const PrintColumn& c : columns)
        header.addText({c.leftMm, 0.5, c.widthMm, 5}, c.caption, font(frame.headerPoints, true), c.alignment);
    header.addLine({0, 6, width, 0.5});

    report::DataBand& detail = r.detail();
    detail.height = frame.detailHeightMm;
    // The report keeps the address, and the hook below a reference, so the row source must live
    // until printing is over.
    detail.source = &rows;
    // A value wider than its column goes on over more lines of its own (the row grows) rather than
    // running into the next column or being cut.
    std::vector<std::pair<report::Text*, PrintColumn>> fallbacks;
    for (const PrintColumn& c : columns) {
        report::Text& text = detail.addField({c.leftMm, 0.3, c.widthMm, frame.detailHeightMm - 0.3}, c.field,
                                             font(frame.detailPoints), c.alignment);
        text.overflow = report::Overflow::WrapAndGrow;
        if (!c.fallbackField.isEmpty())
            fallbacks.emplace_back(&text, c);
    }
    // The hook runs after this function has returned, so it holds its own copy of the list. The
    // text elements it points to must stay where they are in the band.
    if (!fallbacks.empty())
        detail.beforePrint = [&rows, fallbacks](report::Band&) {
            // One text element serves all rows, so the field is set on each row in both
            // directions: a row with a name after a blank one must get its own field back.
            for (const auto& [text, column] : fallbacks)
                text->field =
                    rows.displayText(column.field).trimmed().isEmpty() ? column.fallbackField : column.field;
            return true;
        };

    report::Band& footer = r.pageFooter();
    footer.height = 6;
    footer.addLine({0, 0.5, width, 0.5});
    report::Text& page =
        footer.addSystem({0, 1.5, 40, 4}, report::SystemData::PageNumber, QStringLiteral("Sayfa "), font(7));
    page.onlyWhenSeveralPages = true;
    page.name = QStringLiteral("QRSysData_sayfa");
    footer.addText({width - 100, 1.5, 100, 4}, frame.programLabel, font(6), report::Alignment::Right).name =
        QStringLiteral("QRLabel_prgadi");
}

void addSummaryBlocks(report::Report& r, const std::vector<SummaryBlock>& blocks)
{
    // Counts one line for the captions, one more for a heading, and the rows. A headed block with
    // 2 rows makes 4 lines: 4 × 30 + 10 = 130 pixels, with texts at 6, 36, 66 and 96.
    std::size_t lines = 0;
    for (const SummaryBlock& b : blocks)
        if (!b.rows.empty())
            lines += (b.heading.isEmpty() ? 1 : 2) + b.rows.size();
    // Leaves before r.summary() is called, so the report's summary band is not touched.
    if (lines == 0)
        return;
    report::Band& summary = r.summary();
    summary.height = report::px(double(lines) * 30 + 10);
    // Uses the margins stored on the page, so addListBands() has to run first.
    const double width = r.page.paperSizeMm().width() - r.page.marginsMm.left - r.page.marginsMm.right;
    std::size_t line = 0;
    // Reads the running line number by reference; each ++line below moves the next text down by 30
    // pixels.
    auto top = [&line] { return report::px(double(line) * 30 + 6); };
    for (const SummaryBlock& b : blocks) {
        if (b.rows.empty())
            continue;
        if (!b.heading.isEmpty()) {
            summary.addText({0, top(), width, report::px(20)}, b.heading, font(9, true));
            ++line;
        }
        for (const PrintColumn& c : b.columns)
            summary.addText({c.leftMm, top(), c.widthMm, report::px(20)}, c.caption.trimmed(), font(8, true),
                            c.alignment);
        ++line;
        for (const QStringList& row : b.rows) {
            // A row with fewer texts than columns leaves the last columns blank; surplus texts are
            // dropped.
            for (std::size_t c = 0; c < b.columns.size() && c < std::size_t(row.size()); ++c)
                summary.addText({b.columns[c].leftMm, top(), b.columns[c].widthMm, report::px(20)},
                                row.at(qsizetype(c)), font(8, true), b.columns[c].alignment);
            ++line;
        }
    }
    summary.addLine({0, summary.height - report::px(2), width, 0.5});
}

void addSummaryRows(report::Report& r, const std::vector<PrintColumn>& columns, const std::vector<QStringList>& rows)
{
    addSummaryBlocks(r, {{QString(), columns, rows}});
}

std::vector<QStringList> summaryTexts(db::Table& totals, const std::vector<PrintColumn>& columns)
{
    std::vector<QStringList> rows;
    forEachListedRow(totals, [&] {
        QStringList row;
        // Keeps the order of the columns, since addSummaryBlocks() pairs texts and columns by
        // position.
        for (const PrintColumn& c : columns)
            row << totals.fieldByName(c.field).displayText();
        rows.push_back(row);
    });
    return rows;
}

} // namespace ui

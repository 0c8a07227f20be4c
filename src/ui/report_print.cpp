#include "ui/report_print.h"

#include "db/table.h"
#include "report/band.h"
#include "report/report.h"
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
    const double width = r.page.paperSizeMm().width() - r.page.marginsMm.left - r.page.marginsMm.right;

    report::Band& title = r.title();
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
    detail.source = &rows;
    for (const PrintColumn& c : columns)
        detail.addField({c.leftMm, 0.3, c.widthMm, frame.detailHeightMm - 0.3}, c.field, font(frame.detailPoints),
                        c.alignment);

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

void addSummaryRows(report::Report& r, const std::vector<PrintColumn>& columns, const std::vector<QStringList>& rows)
{
    if (rows.empty())
        return;
    report::Band& summary = r.summary();
    summary.height = report::px(double(rows.size()) * 30 + 30);
    const double width = r.page.paperSizeMm().width() - r.page.marginsMm.left - r.page.marginsMm.right;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double top = report::px(double(k + 1) * 30);
        for (std::size_t c = 0; c < columns.size() && c < std::size_t(rows[k].size()); ++c)
            summary.addText({columns[c].leftMm, top, columns[c].widthMm, report::px(20)}, rows[k].at(qsizetype(c)),
                            font(8, true), columns[c].alignment);
    }
    summary.addLine({0, summary.height - report::px(2), width, 0.5});
}

std::vector<QStringList> summaryTexts(db::Table& totals, const std::vector<PrintColumn>& columns)
{
    std::vector<QStringList> rows;
    forEachListedRow(totals, [&] {
        QStringList row;
        for (const PrintColumn& c : columns)
            row << totals.fieldByName(c.field).displayText();
        rows.push_back(row);
    });
    return rows;
}

} // namespace ui

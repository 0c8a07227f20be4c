/*
 * Builds the cash book print from two kinds of input. The movements reach the list bands through a
 * row source, while the carry-over and the two summary blocks are turned into ready texts by
 * totalLines during construction. The total tables must therefore be filled before the object is
 * created, and later changes to them do not reach its texts. The start date decides whether the
 * carry-over is looked at, and the column mode changes the movement list but not the totals.
 */
#include "accounts/forms/yk_hrkt_U.h"

#include <QLocale>

#include "accounts/field_names.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "report/band.h"
#include "report/units.h"
#include "ui/report_print.h"

namespace fields = accounts::fields;

namespace {

// Formats with the Turkish locale whatever the system's is: 1234.5 becomes "1.234,50".
QString amountText(double value)
{
    return QLocale(QLocale::Turkish).toString(value, 'f', 2);
}

// The rows of a total table as print lines: kind, symbol, then the given amounts and the word.
std::vector<QStringList> totalLines(db::Table& t, bool withSums)
{
    // A line has six texts with the sums and four without, and callers match them to columns by
    // position, so a text added here needs a column there.
    std::vector<QStringList> lines;
    // A table that is not open counts as having no totals, so the caller gets an empty list.
    if (!t.isActive())
        return lines;
    const int rows = t.recordCount();
    auto at = [&t](int row, const char* field) { return t.valueAt(row, t.fieldByName(QLatin1String(field)).index()); };
    // Rows are numbered from 1 here, so the loop runs up to and including the count.
    for (int row = 1; row <= rows; ++row) {
        QStringList line{at(row, fields::kReportKind).toString(), at(row, "HESAP").toString()};
        if (withSums)
            line << amountText(at(row, "TOPLAMBORC").toDouble()) << amountText(at(row, "TOPLAMALACAK").toDouble());
        line << amountText(at(row, "TOPLAMBAKIYE").toDouble()) << at(row, "BAKIYETUR").toString();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// A time without a date gives no heading, and the constructor takes the empty text as "no
// carry-over". With "01.02" and "08:30" it reads "01.02 Tarihine ; Saat 08:30 İtibarıyla DEVREDEN
// ;".
QString Tyk_hrkt_F::carryOverHeading(const QString& startDate, const QString& startTime)
{
    if (startDate.isEmpty())
        return {};
    if (startTime.isEmpty())
        return startDate + QStringLiteral(" Tarihine DEVREDEN ;");
    return startDate + QStringLiteral(" Tarihine ; Saat ") + startTime + QStringLiteral(" İtibarıyla DEVREDEN ;");
}

// Adds the parts in turn: list bands, the carry-over band in the title, then the summary. The two
// column sets differ in the cash amount, the due date and the widths.
Tyk_hrkt_F::Tyk_hrkt_F(core::TData& data, const QString& title, const QString& startDate, const QString& startTime,
                       CashColumns cashColumns)
{
    ui::PrintFrame frame = core::reportPrintFrame(data, title);
    rows_ = std::make_unique<report::DataSetRowSource>(data.c_hrkt_2());
    // Debit and credit apart: the cash side's two amounts in columns of their own (the other side
    // "0,00"), the running balance with its letter in place of the due date.
    const std::vector<ui::PrintColumn> apart{
        {QStringLiteral("Adı-Soyadı"), QStringLiteral("CARIADISOYADI"), 0, 34, report::Alignment::Left,
         QStringLiteral("CARITICUNVANI")},
        {QStringLiteral("Saat"), QStringLiteral("ISL_SAAT"), 35, 13, report::Alignment::Center},
        {QStringLiteral("İşl.Türü"), QStringLiteral("ISL_TUR"), 49, 16},
        {QStringLiteral("Kasa Borcu"), QStringLiteral("Calc_borc_alani"), 66, 22, report::Alignment::Right},
        {QStringLiteral("Kasa Alacağı"), QStringLiteral("Calc_alacak_alani"), 89, 23, report::Alignment::Right},
        {QString(), QStringLiteral("H_PARABIRIMI"), 113, 8},
        {QStringLiteral("İ.Tarihi"), QStringLiteral("ISL_TRH"), 122, 17, report::Alignment::Center},
        {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 140, 26},
        {QStringLiteral("Devir"), QStringLiteral("Calc_devir"), 167, 18, report::Alignment::Right},
        {QString(), QStringLiteral("Calc_devir_tur"), 186, 4},
    };
    // Both branches read the same rows_; the choice affects which fields are printed, not which
    // movements.
    if (cashColumns == CashColumns::DebitCreditApart)
        ui::addListBands(report_, frame, apart, *rows_);
    else
        ui::addListBands(
            report_, frame,
            {
                {QStringLiteral("Adı-Soyadı"), QStringLiteral("CARIADISOYADI"), 0, 40, report::Alignment::Left,
         QStringLiteral("CARITICUNVANI")},
                {QStringLiteral("Saat"), QStringLiteral("ISL_SAAT"), 41, 14, report::Alignment::Center},
                {QStringLiteral("İşl.Türü"), QStringLiteral("ISL_TUR"), 56, 18},
                {QStringLiteral("Tutar"), QStringLiteral("H_TUTAR"), 75, 22, report::Alignment::Right},
                {QStringLiteral(""), QStringLiteral("H_PARABIRIMI"), 98, 9},
                {QStringLiteral("T.Türü"), QStringLiteral("KASA_TUTAR_TUR"), 108, 14},
                {QStringLiteral("İ.Tarihi"), QStringLiteral("ISL_TRH"), 123, 18, report::Alignment::Center},
                {QStringLiteral("V.Tarihi"), QStringLiteral("VADE_TRH"), 142, 18, report::Alignment::Center},
                {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 161, 30},
            },
            *rows_);
    // The field names stay empty because these columns take the texts of totalLines by position:
    // six here for the call with sums.
    const std::vector<ui::PrintColumn> listColumns{
        {QStringLiteral("İşlem Türü"), {}, 0, 32},
        {QStringLiteral("Hesap"), {}, 33, 12},
        {QStringLiteral("Borç Toplamı"), {}, 47, 30, report::Alignment::Right},
        {QStringLiteral("Alacak Toplamı"), {}, 79, 30, report::Alignment::Right},
        {QStringLiteral("Liste Bakiye Toplamı"), {}, 111, 30, report::Alignment::Right},
        {QStringLiteral("Türü"), {}, 143, 20},
    };
    // Four columns for the call without sums. Balance and word keep the positions 111 and 143 of
    // the list block, so both blocks line up.
    const std::vector<ui::PrintColumn> generalColumns{
        {QStringLiteral("İşlem Türü"), {}, 0, 32},
        {QStringLiteral("Hesap"), {}, 33, 12},
        {QStringLiteral("Bakiye Genel Toplamı"), {}, 111, 30, report::Alignment::Right},
        {QStringLiteral("Türü"), {}, 143, 20},
    };
    // The carry-over in a band of its own under the title: its heading, the column heads and one
    // line per carried row at 20-pixel steps. Without carried rows there is no such band.
    const QString heading = carryOverHeading(startDate, startTime);
    // Without a start date the carry-over table is not read at all, even if it holds rows.
    const std::vector<QStringList> carried =
        heading.isEmpty() ? std::vector<QStringList>{} : totalLines(data.devir_ch_tmp(), false);
    if (!carried.empty()) {
        using report::px;
        // The height is 20 pixels per row plus 29 for heading, captions and closing rule: two rows
        // give 69. px() brings pixels to the millimetres used for the column positions.
        report::Band& band = report_.title().addChild(px(double(carried.size()) * 20 + 29));
        band.addText({0, 0, 150, px(12)}, heading, ui::printFont(8, true));
        const std::vector<ui::PrintColumn> columns{
            {QStringLiteral("Hesap"), {}, 0, 15},
            {QStringLiteral("İşlem Türü"), {}, 17, 30},
            {QStringLiteral("Devreden Miktar"), {}, 49, 32, report::Alignment::Right},
            {QStringLiteral("Bakiye Türü"), {}, 84, 25},
        };
        report::FontSpec italic = ui::printFont(7);
        italic.family = QStringLiteral("Times New Roman");
        italic.italic = true;
        for (const ui::PrintColumn& c : columns)
            band.addText({c.leftMm, px(12), c.widthMm, px(12)}, c.caption, ui::printFont(7, true), c.alignment);
        // Row k starts at 20k + 24 and is 18 high, below the captions that end at 24. With two
        // rows the last one spans 44 to 62, clear of the rule at 66.
        for (std::size_t k = 0; k < carried.size(); ++k) {
            // kind, symbol, carried amount, word as the columns above
            const QStringList& l = carried[k];
            // Symbol and kind change places because "Hesap" comes first in this band. l[2] is the
            // balance since the lines were made without sums; with them it would be the debit
            // total.
            const QStringList texts{l[1], l[0], l[2], l[3]};
            const double top = px(double(k) * 20 + 24);
            // `texts` must hold as many entries as `columns`, four each, because the column index
            // also picks the text.
            for (std::size_t c = 0; c < columns.size(); ++c)
                band.addText({columns[c].leftMm, top, columns[c].widthMm, px(18)}, texts.at(qsizetype(c)), italic,
                             columns[c].alignment);
        }
        band.addLine({0, band.height - px(3), 190, 0.5});
    }
    // The same helper serves both blocks, and its flag has to agree with the column set beside it:
    // true with the six columns, false with the four.
    ui::addSummaryBlocks(report_,
                         {{QStringLiteral("# LİSTE #"), listColumns, totalLines(data.cb_tmp2(), true)},
                          {QStringLiteral("# GENEL TOPLAM #"), generalColumns, totalLines(data.ch_tmp(), false)}});
}

Tyk_hrkt_F::~Tyk_hrkt_F() = default;

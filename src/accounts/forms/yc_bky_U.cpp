/*
 * Builds the printed list of accounts and their balances, all of it in the constructor. The
 * account table feeds the list bands, a child source named "bakiye" feeds a band that repeats
 * under each account, and the table of totals is turned into finished texts for the summary. The
 * report and its row source are both members here, so the object has to live as long as the report
 * handed out by report() is in use.
 */
#include "accounts/forms/yc_bky_U.h"

#include <QLocale>

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "report/band.h"
#include "ui/report_print.h"

Tyc_bky_F::Tyc_bky_F(core::TData& data)
{
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("BAKİYELER LİSTESİ"));
    rows_ = std::make_unique<report::DataSetRowSource>(data.cari());
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("C.KODU"), QStringLiteral("CARIKODU"), 0, 22},
                         {QStringLiteral("ADI"), QStringLiteral("ADI"), 23, 25},
                         {QStringLiteral("SOYADI"), QStringLiteral("SOYADI"), 49, 25},
                         {QStringLiteral("TİCARİ ÜNVANI"), QStringLiteral("TICARIUNVANI"), 75, 45},
                         {QStringLiteral("CARİ GRUBU"), QStringLiteral("GRUBU"), 121, 22},
                     },
                     *rows_);
    // Under "BAKİYE DURUMU" every balance row of the account: currency, balance and its word.
    report_.columnHeader().addText({144, 0.5, 46, 5}, QStringLiteral("BAKİYE DURUMU"),
                                   ui::printFont(frame.headerPoints, true));
    rows_->addChild(QStringLiteral("bakiye"), data.bakiye());
    // The name ties this band to the child source added just above, so both strings have to stay
    // equal.
    report::DataBand& balances = report_.detail().addSubDetail(QStringLiteral("bakiye"), frame.detailHeightMm - 0.5);
    const report::FontSpec font = ui::printFont(frame.detailPoints);
    const double height = frame.detailHeightMm - 0.8;
    // The three fields share the 46 mm under the caption: 144 to 153, 153 to 175 and 177 to 190.
    balances.addField({144, 0.3, 9, height}, QStringLiteral("PARASIMGE"), font);
    balances.addField({153, 0.3, 22, height}, QStringLiteral("TOPLAM_BAKIYE"), font, report::Alignment::Right);
    balances.addField({177, 0.3, 13, height}, QStringLiteral("TOPLAM_BAKIYETUR"), font);
    const std::vector<ui::PrintColumn> summary{
        {QStringLiteral("Hesap"), {}, 0, 14},
        {QStringLiteral("Borç Bakiyeleri Toplamı"), {}, 16, 40, report::Alignment::Right},
        {QStringLiteral("Alacak Bakiyeleri Toplamı"), {}, 58, 40, report::Alignment::Right},
        {QStringLiteral("Hesap"), {}, 100, 14},
        {QStringLiteral("BAKİYELER GENEL TOPLAMI"), {}, 116, 44, report::Alignment::Right},
        {QString(), {}, 162, 20},
    };
    std::vector<QStringList> lines;
    db::Table& totals = data.cb_tmp();
    // While the totals table is closed, lines stays empty and the summary is handed no rows.
    if (totals.isActive()) {
        const QLocale turkish(QLocale::Turkish);
        auto at = [&totals](int row, const char* field) {
            return totals.valueAt(row, totals.fieldByName(QLatin1String(field)).index());
        };
        const int rows = totals.recordCount();
        // Rows are numbered from 1, so the last one is recordCount itself.
        for (int row = 1; row <= rows; ++row) {
            const QString symbol = at(row, "HESAP").toString();
            // The order follows the six summary columns, with the symbol given twice because
            // "Hesap" heads two of them. Amounts get two decimals in Turkish notation: 1234.5
            // prints as 1.234,50.
            lines.push_back({symbol, turkish.toString(at(row, "TOPLAMBORC").toDouble(), 'f', 2),
                             turkish.toString(at(row, "TOPLAMALACAK").toDouble(), 'f', 2), symbol,
                             turkish.toString(at(row, "TOPLAMBAKIYE").toDouble(), 'f', 2),
                             at(row, "BAKIYETUR").toString()});
        }
    }
    ui::addSummaryRows(report_, summary, lines);
}

Tyc_bky_F::~Tyc_bky_F() = default;

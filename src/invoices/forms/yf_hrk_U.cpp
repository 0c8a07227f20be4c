/*
 * Builds the printed invoice-line report. The constructor puts a row source over f_hrkt3, hands it
 * to the list bands and then adds the subtotal texts of rfh_tmp below them. The row source passes
 * data set fields through, except for one account column that it joins from three fields when
 * asked for it.
 */
#include "invoices/forms/yf_hrk_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "invoices/forms/invoice_totals_print.h"
#include "report/dataset_row_source.h"
#include "ui/report_print.h"

namespace {

// The row source answers this column name itself: willRead takes it out of the field list, and
// displayText and value catch it in any letter case.
const QString kAccount = QStringLiteral("CARI_BILGISI");

// The listed lines with the account text of a line: title, name and surname.
class LineRows : public report::DataSetRowSource {
public:
    using report::DataSetRowSource::DataSetRowSource;

    void willRead(const QStringList& fields) override
    {
        // The joined column gives way to the three fields displayText builds it from. They are
        // appended without a check, so a field already in the list appears twice.
        QStringList read = fields;
        read.removeAll(kAccount);
        read << QStringLiteral("TICUNV") << QStringLiteral("CARI_ADI") << QStringLiteral("CARI_SOYADI");
        report::DataSetRowSource::willRead(read);
    }
    QString displayText(const QString& field) const override
    {
        // Both spaces are added even when a part is empty: no title, name A and surname B give a
        // text that begins with a space.
        if (field.compare(kAccount, Qt::CaseInsensitive) == 0)
            return report::DataSetRowSource::displayText(QStringLiteral("TICUNV")) + QLatin1Char(' ')
                + report::DataSetRowSource::displayText(QStringLiteral("CARI_ADI")) + QLatin1Char(' ')
                + report::DataSetRowSource::displayText(QStringLiteral("CARI_SOYADI"));
        return report::DataSetRowSource::displayText(field);
    }
    QVariant value(const QString& field) const override
    {
        // The value of the joined column is its shown text, so the two cannot differ.
        if (field.compare(kAccount, Qt::CaseInsensitive) == 0)
            return displayText(field);
        return report::DataSetRowSource::value(field);
    }
};

} // namespace

// rfh_tmp must hold its subtotals before this runs, because its rows are turned into texts here.
Tyf_hrk_F::Tyf_hrk_F(core::TData& data, bool ownCurrency)
{
    using A = report::Alignment;
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("FATURA HAREKET RAPORU"));
    rows_ = std::make_unique<LineRows>(data.f_hrkt3());
    // The two numbers are a column's left edge and width: the date covers 0 to 16, the time starts
    // at 17, and the last column ends at 184 + 6 = 190. Widening one means moving those to its
    // right.
    ui::addListBands(report_, frame,
                     {
                         // Each heading fits its column at 10 points bold.
                         {QStringLiteral("F.Tarihi"), QStringLiteral("FAT_TAR"), 0, 16, A::Center},
                         {QStringLiteral("F.Saati"), QStringLiteral("FAT_SAAT"), 17, 12, A::Center},
                         {QStringLiteral("F.Türü"), QStringLiteral("FAT_TURU"), 30, 11.5},
                         {QStringLiteral("Cari Bilgisi"), kAccount, 42, 27},
                         {QStringLiteral("Stok Bilgisi"), QStringLiteral("CINSI"), 70, 23},
                         {QStringLiteral("Depo"), QStringLiteral("DEPONO"), 94, 8.5},
                         {QStringLiteral("Renk"), QStringLiteral("RENK"), 103, 8.5},
                         {QStringLiteral("Beden"), QStringLiteral("BEDENNO"), 112, 10},
                         {QStringLiteral("Miktarı"), QStringLiteral("MIKTAR"), 123, 12.5, A::Right},
                         {QString(), QStringLiteral("BIRIM"), 136, 7},
                         {QStringLiteral("Birim-2"), QStringLiteral("BIRIM2_MIKTARI"), 143.5, 12.5, A::Right},
                         {QString(), QStringLiteral("BIRIM2"), 156.5, 7},
                         // The line's amount in the line's own currency, followed by its symbol.
                         {QStringLiteral("İşlem Tutarı"), QStringLiteral("HRKT_STR_TOP"), 164, 19.5, A::Right},
                         {QString(), QStringLiteral("HRKT_PARASIMGE"), 184, 6},
                     },
                     *rows_);

    // The totals per currency.
    const std::vector<ui::PrintColumn> columns = invoices::invoiceTotalsPrintColumns(ownCurrency);
    ui::addSummaryRows(report_, columns, ui::summaryTexts(data.rfh_tmp(), columns));
}

Tyf_hrk_F::~Tyf_hrk_F() = default;

// What the invoice list, the invoice-line report and the profit report give the user to take away,
// over invoices and lines in TL, USD and EUR: the printed lists read back from the PDF (pdftotext)
// and the spreadsheets read back with an independent reader (openpyxl).

#include <QHeaderView>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "../support/xlsx_cells.h"
#include "db/query.h"
#include "invoice_fixture.h"
#include "invoices/forms/r_karzarar_U.h"
#include "invoices/forms/rf_hrk_U.h"
#include "invoices/forms/rf_lst_U.h"
#include "invoices/forms/yf_hrk_U.h"
#include "invoices/forms/yf_lst_U.h"
#include "report/output.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

class InvoiceReportOutput : public InvoiceTest {
protected:
    InvoiceReportOutput() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    struct Header {
        QString name;
        bool sale = true;
        double kpb = 0, dvz = 0;
        QString symbol = {};
        bool held = false;
        QString title = {}; // TICUNV; with it the header has no name
    };
    void addHeader(const Header& h)
    {
        db::Query q(database(),
                    "INSERT INTO fatura (ADI, SOYADI, TICUNV, FAT_TURU, KPB_GENTOP, DVZ_GENTOP, DVZ_SMG, "
                    "DVZ_FYTLNDRMS, C_HESAP, HESAP, FAT_TAR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Açık', '2026-03-02')");
        const bool titled = !h.title.isEmpty();
        for (const QVariant& v :
             QVariantList{titled ? QVariant() : QVariant(h.name), titled ? QVariant() : QVariant(QStringLiteral("Şen")),
                          titled ? QVariant(h.title) : QVariant(), h.sale, h.kpb, h.dvz, h.symbol,
                          !h.symbol.isEmpty(), h.held})
            q.addBindValue(v);
        q.exec();
    }

    struct Line {
        QString name;
        double miktar = 1;
        QString birim = QStringLiteral("Adet");
        double birim2 = 0;
        QString birim2Name = {};
        double amount = 0; // HRKT_STR_TOP, in the line's currency
        QString symbol = QStringLiteral("TL");
        double kpb = 0;
        bool posted = false;
        double stokno = 0;
    };
    void addLine(const Line& l)
    {
        const bool foreign = l.symbol != QLatin1String("TL");
        db::Query q(
            database(),
            "INSERT INTO f_hrkt (CINSI, FAT_TURU, MIKTAR, BIRIM, BIRIM2_MIKTARI, BIRIM2, HRKT_STR_TOP, "
            "HRKT_PARASIMGE, KPB_STR_TOP, DVZ_STR_TOP, HESAP, ISLEM, DVZ_SMG, MUHASEBELENDI, STOKNO, KDV_YUZDE, "
            "KDV_DHL_HRC, FATNO, FAT_TAR) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1, 1, "
            "'2026-03-02')");
        for (const QVariant& v : QVariantList{l.name, l.miktar, l.birim, l.birim2, l.birim2Name, l.amount, l.symbol,
                                              l.kpb, foreign ? l.amount : 0.0, foreign, !foreign,
                                              foreign ? l.symbol : QString(), l.posted, l.stokno})
            q.addBindValue(v);
        q.exec();
    }

    // A TL line in a second unit, a USD line and an EUR line; the TL line is posted.
    void addLines()
    {
        addLine({.name = "Kalem",
                 .miktar = 24,
                 .birim2 = 2,
                 .birim2Name = "Koli",
                 .amount = 1200,
                 .kpb = 1200,
                 .posted = true});
        addLine({.name = "Defter", .miktar = 5, .amount = 50, .symbol = "USD", .kpb = 1500});
        addLine({.name = "Silgi", .miktar = 3, .amount = 75.5, .symbol = "EUR", .kpb = 2400});
    }

    QString pdfOf(report::Report& report)
    {
        const QString path = layouts.filePath(QStringLiteral("list.pdf"));
        report::exportPdf(report, path);
        const testsupport::ToolResult text = testsupport::pdfText(path);
        EXPECT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        return QString::fromUtf8(text.out);
    }

    // The screen's "Excele Gönder" into a file of the test's folder, read back.
    template <class Screen> std::vector<QStringList> exported(Screen& screen, const QString& name)
    {
        return testsupport::exportedCells(boxes, layouts.filePath(name), [&] { screen.exportList(); });
    }

    QTemporaryDir layouts;
};

void expectPrinted(const QString& pdf, const char* pattern)
{
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8(pattern)).match(pdf).hasMatch()) << pattern << "\n"
                                                                                      << pdf.toStdString();
}

// Every own-currency amount of the printed invoice list carries the own-currency symbol, as the
// foreign amount carries its own.
TEST_F(InvoiceReportOutput, TheInvoiceListPrintsEachAmountWithItsCurrency)
{
    addHeader({.name = "Ayşe", .kpb = 1200});
    addHeader({.name = "Berk", .kpb = 660, .dvz = 66, .symbol = "USD", .held = true});
    addHeader({.name = "Cem", .sale = false, .kpb = 1840.25, .dvz = 55.5, .symbol = "EUR", .held = true});
    // A supplier with only a trade title prints under its title.
    addHeader({.sale = false, .kpb = 18432, .dvz = 614.4, .symbol = "USD", .held = true, .title = "Deniz Ltd."});
    Trf_lst_F screen(data(), {});
    screen.show();
    Tyf_lst_F layout(data(), false);
    const QString pdf = pdfOf(layout.report());
    for (const char* pattern : {
             "Kpb\\.Tutarı\\s+Dvz\\.Tutarı",
             "Ayşe\\s+Şen\\s+1\\.200,00\\s+TL",
             "Berk\\s+Şen\\s+660,00\\s+TL\\s+66,00\\s+USD",
             "Cem\\s+Şen\\s+1\\.840,25\\s+TL\\s+55,50\\s+EUR",
             "Deniz Ltd\\.\\s+18\\.432,00\\s+TL\\s+614,40\\s+USD",
         })
        expectPrinted(pdf, pattern);
    screen.close();
}

// The printed invoice-line report gives each line's amount in the line's currency with its symbol,
// and the quantity in the second unit with that unit's name.
TEST_F(InvoiceReportOutput, TheLineReportPrintsTheLinesCurrencyAndSecondUnit)
{
    addLines();
    Trf_hrk_F screen(data(), {});
    screen.show();
    Tyf_hrk_F layout(data(), false);
    const QString pdf = pdfOf(layout.report());
    for (const char* pattern : {
             "Miktarı\\s+Birim-2\\s+İşlem Tutarı",
             "Kalem.*24(,0+)?\\s+Adet\\s+2(,0+)?\\s+Koli\\s+1\\.200,00\\s+TL",
             "Defter.*5(,0+)?\\s+Adet.*50,00\\s+USD",
             "Silgi.*3(,0+)?\\s+Adet.*75,50\\s+EUR",
         })
        expectPrinted(pdf, pattern);
    screen.close();
}

// The spreadsheets of the line report and of the profit report write the posted flag in words,
// and the line report each amount beside its currency.
TEST_F(InvoiceReportOutput, TheLineAndProfitExportsWriteThePostedFlagInWords)
{
    const double card = addCard(Card{.name = "Kalem", .kpbAlis = 10});
    addLines();
    addLine({.name = "Kalem", .miktar = 1, .amount = 40, .kpb = 40, .stokno = card});
    struct Case {
        const char* report;
        std::function<std::vector<QStringList>()> exportSheet;
    };
    const Case cases[] = {
        {"FATURA HAREKET RAPORU",
         [this] {
             Trf_hrk_F screen(data(), {});
             screen.show();
             auto rows = exported(screen, QStringLiteral("satirlar.xlsx"));
             screen.close();
             return rows;
         }},
        {"KAR / ZARAR",
         [this] {
             Tr_karzarar_F screen(data(), {});
             screen.show();
             auto rows = exported(screen, QStringLiteral("kar.xlsx"));
             screen.close();
             return rows;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const std::vector<QStringList> rows = c.exportSheet();
        const auto [titleRow, posted] = testsupport::findCell(rows, QStringLiteral("Muhasebelendi mi?"));
        ASSERT_GE(titleRow, 0);
        QStringList words;
        for (std::size_t r = std::size_t(titleRow) + 1; r < rows.size() && !rows[r].join(QString()).isEmpty(); ++r)
            words << rows[r].value(posted);
        EXPECT_TRUE(words.contains(QStringLiteral("Evet"))) << words.join(',').toStdString();
        EXPECT_TRUE(words.contains(QStringLiteral("Hayır"))) << words.join(',').toStdString();
        for (const QString& w : words)
            EXPECT_TRUE(w == QStringLiteral("Evet") || w == QStringLiteral("Hayır")) << w.toStdString();
    }

    // The line report's amounts beside their currencies.
    const std::vector<QStringList> rows = cases[0].exportSheet();
    const auto [titleRow, amount] = testsupport::findCell(rows, QStringLiteral("İşlem Tutarı"));
    const auto [unused, symbol] = testsupport::findCell(rows, QStringLiteral("P.Birimi"));
    ASSERT_GE(titleRow, 0);
    ASSERT_GE(symbol, 0);
    QStringList amounts;
    for (std::size_t r = std::size_t(titleRow) + 1; r < rows.size() && !rows[r].join(QString()).isEmpty(); ++r)
        amounts << rows[r].value(amount) + QLatin1Char(' ') + rows[r].value(symbol);
    amounts.sort();
    EXPECT_EQ(amounts, (QStringList{"1200 TL", "40 TL", "50 USD", "75.5 EUR"}));
}

// A column the user dragged to the front stands at the front of the export, though the layout was
// not saved; the other columns keep their order behind it.
TEST_F(InvoiceReportOutput, TheExportFollowsTheColumnOrderOnScreen)
{
    addLines();
    Trf_hrk_F screen(data(), {});
    screen.show();
    const std::vector<QStringList> before = exported(screen, QStringLiteral("once.xlsx"));
    const auto [titleRow, posted] = testsupport::findCell(before, QStringLiteral("Muhasebelendi mi?"));
    ASSERT_GE(titleRow, 0);
    ASSERT_GT(posted, 0);

    QHeaderView* header = screen.grid()->horizontalHeader();
    const QAbstractItemModel* model = screen.grid()->model();
    int logical = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Muhasebelendi mi?"))
            logical = c;
    ASSERT_GE(logical, 0);
    header->moveSection(header->visualIndex(logical), 0);

    const std::vector<QStringList> after = exported(screen, QStringLiteral("sonra.xlsx"));
    ASSERT_GT(after.size(), std::size_t(titleRow));
    QStringList expected = before[std::size_t(titleRow)];
    expected.move(posted, 0);
    EXPECT_EQ(after[std::size_t(titleRow)], expected);
    screen.close();
}

} // namespace
} // namespace kvtest

// A printed invoice says what each line is: a line discount, a surcharge (a negative discount) and a
// returned item are noted beside the stock name when the design has no column for them, so that a
// line of 600,00 × 1 printing 660,00 reads as a surcharge and not as a mistake. Read back from the
// PDF the default designs print.

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "db/table.h"
#include "designs/default_designs.h"
#include "designs/design_kinds.h"
#include "designs/document_renderer.h"
#include "designs/line_notes.h"
#include "invoice_fixture.h"
#include "report/output.h"

namespace kvtest {
namespace {

TEST(DocumentLineNotes, TheNoteSaysWhatTheDesignLeavesUnsaid)
{
    using designs::LineColumns;
    const LineColumns priced{.discount = false, .amount = true};
    const LineColumns withDiscountColumn{.discount = true, .amount = true};
    const LineColumns quantitiesOnly{.discount = false, .amount = false};
    struct Case {
        double discount;
        bool returned;
        LineColumns columns;
        const char* note;
    };
    const Case cases[] = {
        {0, false, priced, ""},
        {10, false, priced, "İsk. %10"},
        {-10, false, priced, "Artırım %10"},
        {12.5, false, priced, "İsk. %12,5"},
        {33.3333, false, priced, "İsk. %33,33"},
        {0.004, false, priced, ""}, // rounds to 0,00: nothing to say
        {100, false, priced, "İsk. %100"},
        {0, true, priced, "İade"},
        {15, true, priced, "İade, İsk. %15"},
        {-5, true, priced, "İade, Artırım %5"},
        {10, false, withDiscountColumn, ""},
        {10, true, withDiscountColumn, "İade"},
        {10, false, quantitiesOnly, ""}, // a waybill shows no price a discount would change
        {0, true, quantitiesOnly, "İade"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(designs::lineNote(c.discount, c.returned, c.columns), QString::fromUtf8(c.note))
            << c.discount << " " << c.returned << " " << c.columns.discount << c.columns.amount;
    EXPECT_EQ(designs::withLineNote(QStringLiteral("Vida"), QString()), QStringLiteral("Vida"));
    EXPECT_EQ(designs::withLineNote(QStringLiteral("Vida"), QStringLiteral("İade")), QStringLiteral("Vida  (İade)"));
}

class DocumentLineNotesPrint : public InvoiceTest {
protected:
    // A sale of five lines: plain, discounted, with a surcharge, returned, returned and discounted.
    void saveSale()
    {
        Invoice sale;
        sale.carino = addAccount("Doğan Giyim");
        sale.kdvMode = QStringLiteral("Hariç");
        for (const Printed& p : kLines)
            sale.lines.push_back({.stokno = addCard(QString::fromUtf8(p.name)),
                                  .miktar = 1,
                                  .price = 600,
                                  .isk = p.discount,
                                  .cinsi = QString::fromUtf8(p.name),
                                  .returnLine = p.returned});
        const double fatno = saveInvoice(sale);
        ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    }

    // The PDF text of the invoice printed through the active design of `kind`.
    QString printed(int kind)
    {
        designs::KindSelection selection(data().f_dzyn(), kind);
        std::unique_ptr<designs::DocumentReport> doc = designs::buildDocumentReport(data());
        const QString path = pdfDir.filePath(QStringLiteral("belge.pdf"));
        report::exportPdf(doc->report, path);
        const testsupport::ToolResult text = testsupport::pdfText(path);
        EXPECT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        return QString::fromUtf8(text.out);
    }

    struct Printed {
        const char* name;
        double discount;
        bool returned;
        const char* onInvoice;   // the note on the default invoice ("" none)
        const char* onWaybill;   // on the default waybill, which prints no prices
        const char* withColumn;  // on an invoice design that has an "İskonto Yüzdesi" column
        const char* lineTotal;   // KPB_STR_TOP as the default invoice prints it
    };
    static constexpr Printed kLines[] = {
        {"Atkı Yün", 0, false, "", "", "", "600,00"},
        {"Ceket Kaşmir", 10, false, "İsk. %10", "", "", "540,00"},
        {"Gömlek Keten", -10, false, "Artırım %10", "", "", "660,00"},
        {"Pantolon Kot", 0, true, "İade", "İade", "İade", "600,00"},
        {"Kemer Deri", 12.5, true, "İade, İsk. %12,5", "İade", "İade", "525,00"},
    };

    QTemporaryDir pdfDir;
};

// The stock name followed, on its own printed line, by the note in brackets, or by no bracket.
void expectNoted(const QString& pdf, const char* name, const char* note, const char* where)
{
    const QString n = QRegularExpression::escape(QString::fromUtf8(name));
    const QRegularExpressionMatch m =
        QRegularExpression(n + QStringLiteral("([^\\n]*)")).match(pdf);
    ASSERT_TRUE(m.hasMatch()) << where << ": " << name << "\n" << pdf.toStdString();
    const QString rest = m.captured(1).trimmed();
    if (*note == '\0')
        EXPECT_FALSE(rest.startsWith(QLatin1Char('('))) << where << ": " << name << " " << rest.toStdString();
    else
        EXPECT_TRUE(rest.startsWith(QLatin1Char('(') + QString::fromUtf8(note) + QLatin1Char(')')))
            << where << ": " << name << " " << rest.toStdString();
}

TEST_F(DocumentLineNotesPrint, TheDefaultDesignsNoteDiscountsSurchargesAndReturnsBesideTheName)
{
    saveSale();
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kInvoice));
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kWaybill));

    const QString invoice = printed(designs::kInvoice);
    const QString waybill = printed(designs::kWaybill);
    for (const Printed& p : kLines) {
        expectNoted(invoice, p.name, p.onInvoice, "invoice");
        expectNoted(waybill, p.name, p.onWaybill, "waybill");
        // The line total is the one the note explains (600,00 less 10 % is 540,00 and so on).
        EXPECT_TRUE(invoice.contains(QString::fromUtf8(p.lineTotal))) << p.name;
    }
}

TEST_F(DocumentLineNotesPrint, ADesignWithADiscountColumnNotesOnlyTheReturn)
{
    saveSale();
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kInvoice));
    {
        designs::KindSelection selection(data().f_dzyn(), designs::kInvoice);
        const double design = data().f_dzyn().fieldByName("AUTO_F_DZYNNO").asFloat();
        db::Table& objects = data().fd_nesne();
        objects.append();
        objects.fieldByName("F_DZYNNO").setAsFloat(design);
        objects.fieldByName("PARENTI").setAsString(QStringLiteral("SATIR"));
        objects.fieldByName("TURU").setAsString(QStringLiteral("VERI"));
        objects.fieldByName("NESNE").setAsString(QStringLiteral("EDIT"));
        objects.fieldByName("TABLO_ADI").setAsString(QStringLiteral("F_HRKT"));
        objects.fieldByName("ALAN_ADI").setAsString(QStringLiteral("ISK_YUZDE"));
        objects.fieldByName("ALAN_TITLE_MEMO").setAsString(QStringLiteral("İskonto Yüzdesi"));
        objects.fieldByName("UST").setAsFloat(7);
        objects.fieldByName("SOL").setAsFloat(690);
        objects.fieldByName("YUKSEKLIK").setAsFloat(21);
        objects.fieldByName("GENISLIK").setAsFloat(40);
        objects.post();
    }
    const QString invoice = printed(designs::kInvoice);
    for (const Printed& p : kLines)
        expectNoted(invoice, p.name, p.withColumn, "invoice with a discount column");
}

} // namespace
} // namespace kvtest

// Printing invoices through their designs: the default design a company gets silently, an invoice
// printed through it to PDF and read back, the questions when no design or no active design
// exists, the PDF file's name and an existing file, the paper of a design, the computed fields and
// the design geometry in design pixels whatever the screen.

#include <QApplication>
#include <QDir>
#include <QPrinterInfo>
#include <QPushButton>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "db/table.h"
#include "designs/default_designs.h"
#include "designs/design_kinds.h"
#include "designs/design_state.h"
#include "ui/errors.h"
#include "designs/document_print.h"
#include "designs/document_renderer.h"
#include "../support/screen_test_support.h"
#include "invoice_fixture.h"
#include "invoices/forms/F_sts_U.h"
#include "report/preview_dialog.h"
#include "report/output.h"
#include "invoices/invoice_flags.h"
#include "report/layout.h"
#include "report/prepared_report.h"
#include "report/units.h"

namespace kvtest {
namespace {

using designs::DocumentOutput;

// Each test prints through `services`, so no folder dialog or design chooser opens: the callbacks
// answer from the members below, which a test changes before it calls printDocument.
class DocumentPrintTest : public InvoiceTest {
protected:
    DocumentPrintTest()
    {
        // setPath is process-wide and affects only QSettings objects created later, so it has to
        // run before the code under test opens its INI settings. From then on, user-scope INI
        // files land in the temporary directory.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        services.pdfFolder = [this](const QString&) { return pdfDir.path(); };
        // Stands in for the user at the chooser. Each run is counted, but a design becomes active
        // only when chooserPicks is not 0; with 0 the chooser counts as closed without a choice.
        services.chooseActiveDesign = [this](int kind) {
            ++chooserRuns;
            if (chooserPicks)
                designs::setActiveDesign(data(), kind, chooserPicks, QStringLiteral("seçilen"));
        };
    }

    // Saves a three-line sale on account and returns its number. The line amounts are 3 × 10 = 30,
    // 12 × 2,5 = 30 and 7 × 4 = 28. Each line carries a longer name than its stock card ("Vida"
    // against "Vida M8 Çelik"), so a test that finds the long name knows it came from the line.
    double saveFixtureInvoice()
    {
        const double vida = addCard("Vida");
        const double pul = addCard("Pul");
        const double somun = addCard("Somun");
        Invoice sale;
        sale.carino = addAccount("Çağlar Yapı Ltd. Şti.");
        sale.kdvMode = QStringLiteral("Hariç");
        sale.lines = {{.stokno = vida, .miktar = 3, .price = 10, .cinsi = QStringLiteral("Vida M8 Çelik")},
                      {.stokno = pul, .miktar = 12, .price = 2.5, .cinsi = QStringLiteral("Pul Geniş Ağız")},
                      {.stokno = somun, .miktar = 7, .price = 4, .cinsi = QStringLiteral("Somun İnce Diş")}};
        const double fatno = saveInvoice(sale);
        // The address and the waybill number are written straight to the header in a second save.
        resaveInvoice(fatno, [](db::Table& h) {
            h.fieldByName("ADRESI").setAsString(QStringLiteral("Şişli Mah. Gül Sok. No:5 İstanbul"));
            h.fieldByName("IRS_NO").setAsString(QStringLiteral("IRS-0042"));
        });
        // printDocument takes no invoice number: it prints the row the header table stands on.
        // Leaving the cursor here is what lets the tests print without a locate of their own.
        EXPECT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
        return fatno;
    }

    // The trade title's closing dot goes: no file name ends in a dot.
    QString pdfPath() const { return QDir(pdfDir.path()).filePath(QStringLiteral("fatura_Çağlar Yapı Ltd. Şti.pdf")); }

    // The default invoice design has a NULL ANADIZAYN_NO while the other kinds store their number.
    // COALESCE turns the NULL into 0, so one query counts designs of either sort.
    int designCount(int kind)
    {
        return count("SELECT COUNT(*) FROM f_dzyn WHERE COALESCE(ANADIZAYN_NO, 0) = ?", {kind});
    }

    QTemporaryDir settingsDir;
    QTemporaryDir pdfDir;
    designs::PrintServices services;
    int chooserRuns = 0;
    // The design number the chooser makes active; 0 means it closes with nothing picked.
    qint64 chooserPicks = 0;
};

// Reads the page count from pdfinfo's output. It gives -1 when there is no "Pages:" line, so a
// tool that failed to run cannot pass for a document with some number of pages.
int pageCount(const QString& pdf)
{
    const testsupport::ToolResult info = testsupport::runTool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.out));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Starts from a company with no designs at all. The one print call has to create the defaults,
// make the invoice's active and write the PDF; the rest of the test reads the result back from the
// tables and the file.
TEST_F(DocumentPrintTest, AnInvoicePrintsToPdfThroughTheDefaultDesignOnTheFirstDay)
{
    saveFixtureInvoice();
    // Without this check the counts after the print would not show that the print made the
    // designs.
    ASSERT_EQ(designCount(designs::kInvoice), 0);

    ASSERT_TRUE(designs::printDocument(data(), designs::kInvoice, DocumentOutput::Pdf, true, nullptr, services));

    // The default designs of the four kinds; the invoice's: 31 objects, active, printed through the
    // layout built at run time.
    for (int kind : {designs::kInvoice, designs::kWaybill, designs::kQuote, designs::kInfoSheet})
        EXPECT_EQ(designCount(kind), 1) << kind;
    // Only the invoice's design has no ANADIZAYN_NO, so this picks one row out of the four just
    // created.
    const double design = scalar("SELECT AUTO_F_DZYNNO FROM f_dzyn WHERE ANADIZAYN_NO IS NULL");
    EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE F_DZYNNO = ?", {design}), 31);
    EXPECT_EQ(designs::activeDesign(data(), designs::kInvoice), qint64(design));
    EXPECT_EQ(data().i_ayar().fieldByName("F_AKTIFDIZAYN_ADI").asString(),
              designs::dizayn_adi_olustur(0, qint64(design)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_dzyn WHERE ALPHA10 = ?", {designs::dizayn_dosya_adi(0, qint64(design))}),
              1);
    EXPECT_FALSE(data().f_dzyn().isFiltered()) << "the kind selection is put back";

    ASSERT_TRUE(QFile::exists(pdfPath()));
    const testsupport::ToolResult text = testsupport::pdfText(pdfPath());
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString pdf = QString::fromUtf8(text.out);
    // The date and time are not set in saveFixtureInvoice; they come with the invoice as the
    // shared fixture saves it.
    for (const char* expected : {"Çağlar Yapı Ltd. Şti.", "Şişli Mah. Gül Sok. No:5 İstanbul", "02.03.2026", "10:00",
                                 "IRS-0042", "Vida M8 Çelik", "Pul Geniş Ağız", "Somun İnce Diş",
                                 "Ara Toplam :", "Kdv Tutarı :", "Genel Toplam :", "YALNIZ:"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf.toStdString();
    // Every line with its quantity and amount; the totals as the invoice shows them.
    const db::Table& h = data().fatura();
    // An empty string is contained in any text, so a missing amount in words would slip through
    // the loop below if it were not ruled out here.
    ASSERT_FALSE(h.fieldByName("YAZIYLA_GENTOP").asString().isEmpty());
    // The expected text is the field's own displayText, so the PDF must show the same digits and
    // separators as the invoice does, whatever the format is.
    for (const char* field : {"KPB_ARATOPLAM", "KPB_KDVTUTAR", "KPB_GENTOP", "YAZIYLA_GENTOP"})
        EXPECT_TRUE(pdf.contains(h.fieldByName(field).displayText()))
            << field << " " << h.fieldByName(field).displayText().toStdString();
    db::Table& lines = data().f_hrkt();
    int printedLines = 0;
    // Looks for each value anywhere in the PDF text; it does not check that the values of one line
    // stand side by side.
    for (lines.first(); !lines.eof(); lines.next(), ++printedLines)
        for (const char* field : {"MIKTAR", "KPB_FIYATI", "KPB_STR_TOP"})
            EXPECT_TRUE(pdf.contains(lines.fieldByName(field).displayText()))
                << field << " " << lines.fieldByName(field).displayText().toStdString();
    // With no lines the loop above would pass without checking anything.
    EXPECT_EQ(printedLines, 3);
    EXPECT_EQ(pageCount(pdfPath()), 1);
    // A finished PDF print stores its folder, which is why the settings are redirected in the
    // fixture.
    EXPECT_EQ(designs::rememberedPdfFolder(), pdfDir.path());
}

// Creates the defaults directly, without printing. A waybill gets 12 objects and none under
// FAT_ALT, while the quote gets the same 31 as the invoice.
TEST_F(DocumentPrintTest, AWaybillGetsTheHeaderAndLineFieldsOnlyAndTheQuoteTheWholeSet)
{
    saveFixtureInvoice();
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kWaybill));
    EXPECT_FALSE(designs::ensureDefaultDocumentDesign(data(), designs::kWaybill)) << "one default only";
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kQuote));
    // 40, 60 and, for the information sheet, 80 are the kind numbers as stored in ANADIZAYN_NO.
    const double waybill = scalar("SELECT AUTO_F_DZYNNO FROM f_dzyn WHERE ANADIZAYN_NO = 40");
    const double quote = scalar("SELECT AUTO_F_DZYNNO FROM f_dzyn WHERE ANADIZAYN_NO = 60");
    EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE F_DZYNNO = ?", {waybill}), 12);
    EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE F_DZYNNO = ? AND PARENTI = 'FAT_ALT'", {waybill}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE F_DZYNNO = ?", {quote}), 31);
    // A new default also becomes the active design of its kind: dty_ayar keeps the waybill's
    // number in NUMBER5 and the quote's in NUMBER6.
    EXPECT_EQ(scalar("SELECT NUMBER5 FROM dty_ayar"), waybill);
    EXPECT_EQ(scalar("SELECT NUMBER6 FROM dty_ayar"), quote);
    // The stored name is built from the kind number and the design's own row number, so the
    // expected one can be worked out only after that number has been read.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM f_dzyn WHERE DIZAYN_ADI = ?", {designs::dizayn_adi_olustur(40, qint64(waybill))}),
        1);
    // Default objects leave no change stamp behind on the design.
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_dzyn WHERE DATE1 IS NOT NULL"), 0);
}

TEST_F(DocumentPrintTest, TheInformationSheetPrintsOnItsNarrowPaperUnderTheCompanysName)
{
    saveFixtureInvoice();
    ASSERT_TRUE(designs::printDocument(data(), designs::kInfoSheet, DocumentOutput::Pdf, true, nullptr, services));
    const double sheet = scalar("SELECT AUTO_F_DZYNNO FROM f_dzyn WHERE ANADIZAYN_NO = 80");
    EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE F_DZYNNO = ?", {sheet}), 20);
    EXPECT_EQ(scalar("SELECT SATIR_YUKSEKLIK FROM f_dzyn WHERE AUTO_F_DZYNNO = ?", {sheet}), 18);
    // The sheet is found at the same path as an invoice's PDF: the file name starts with "fatura_"
    // for this kind too.
    const QString pdf = QString::fromUtf8(testsupport::pdfText(pdfPath()).out);
    for (const char* expected : {"Deneme İşyeri", "Fiş Kodu:", "Vida M8 Çelik", "Somun İnce Diş",
                                 "Genel Toplam :", "** BİLGİ AMAÇLIDIR. MALİ DEĞERİ YOKTUR. **"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf.toStdString();
    // 80 × 140 mm.
    const QString info = QString::fromUtf8(testsupport::runTool(QStringLiteral("pdfinfo"), {pdfPath()}).out);
    // pdfinfo gives the size in points, 72 to the inch. 80 mm is 80 / 25.4 × 72 = 226.8 points and
    // 140 mm is 396.9; the tolerance of one point, about 0.35 mm, absorbs rounding.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 80 / 25.4 * 72, 1);
    EXPECT_NEAR(size.captured(2).toDouble(), 140 / 25.4 * 72, 1);
}

// Walks through the states in which a print cannot go straight ahead: no design of the kind, a
// design but none active, and an active number without a design. The steps build on each other, so
// chooserRuns rises from 1 to 3 and their order matters.
TEST_F(DocumentPrintTest, WithoutADesignTheDesignerIsOfferedAndWithoutAnActiveOneTheChooser)
{
    saveFixtureInvoice();
    // A company with designs but none of the kind (they were deleted): the designer is offered.
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kQuote));
    // No information sheet design: the question, and No prints nothing.
    boxes->expectMessage(ui::Answer::No,
                         {.text = "Bilgi Fişi Dizaynınızı Yapmadınız.\r\rDizaynı Şimdi Yapmak İster Misiniz?"});
    // The comparison adds 1 for the information sheet and 0 for another kind. The callback is
    // already set for the print answered No, so a final count of 1 also proves that No did not
    // open the designer.
    int designerRuns = 0;
    services.openDesigner = [&](int kind) { designerRuns += kind == designs::kInfoSheet; };
    EXPECT_FALSE(designs::printDocument(data(), designs::kInfoSheet, DocumentOutput::Pdf, true, nullptr, services));
    boxes->expectMessage(ui::Answer::Yes,
                         {.text = "Bilgi Fişi Dizaynınızı Yapmadınız.\r\rDizaynı Şimdi Yapmak İster Misiniz?"});
    // Yes opens the designer, yet the call still returns false: nothing is printed in the same
    // call.
    EXPECT_FALSE(designs::printDocument(data(), designs::kInfoSheet, DocumentOutput::Pdf, true, nullptr, services));
    EXPECT_EQ(designerRuns, 1);

    // An invoice design that is not active: the warning, the chooser, then the print.
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kInvoice));
    // Kept before the active design is cleared, because the chooser has to pick this same number
    // further down.
    const qint64 design = designs::activeDesign(data(), designs::kInvoice);
    designs::setActiveDesign(data(), designs::kInvoice, 0, QString());
    // The expected wording goes with the sales flag of the call: this print passes true, the next
    // one false, and the two texts are spelled differently. They cannot be swapped.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = "Aktif Dizaynınız Yok.LÜtfen Aktif Dizaynınızı Seçiniz."});
    EXPECT_FALSE(designs::printDocument(data(), designs::kInvoice, DocumentOutput::Pdf, true, nullptr, services))
        << "the chooser closed without a choice";
    EXPECT_EQ(chooserRuns, 1);
    // From here the chooser makes the design active. printDocument must look the active design up
    // again after the chooser returns, since this one call is expected to go on and print.
    chooserPicks = design;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = "Aktif Dizaynınız Yok. Lütfen Aktif Dizaynınızı Seçiniz."});
    EXPECT_TRUE(designs::printDocument(data(), designs::kInvoice, DocumentOutput::Pdf, false, nullptr, services));
    EXPECT_EQ(chooserRuns, 2);
    EXPECT_TRUE(QFile::exists(pdfPath()));

    // An active number that names no design (deleted elsewhere): the chooser again.
    designs::setActiveDesign(data(), designs::kInvoice, design + 100, QString());
    // No message is expected this time: a number that matches no design leads to the chooser
    // without the warning. The chooser picks the real design again, so the print gets as far as
    // asking for a folder, and the empty answer ends it with false.
    EXPECT_TRUE(designs::printDocument(data(), designs::kInvoice, DocumentOutput::Pdf, true, nullptr,
                                       [&] {
                                           // A copy, so the fixture's own services keep their
                                           // folder. The copied chooser still captures the
                                           // fixture, which is why its run shows up in
                                           // chooserRuns.
                                           auto s = services;
                                           s.pdfFolder = [](const QString&) {
                                               return QString();
                                           }; // then no folder: nothing written
                                           return s;
                                       }())
                == false);
    EXPECT_EQ(chooserRuns, 3);
}

TEST_F(DocumentPrintTest, AnExistingPdfIsReplacedOnlyAfterTheQuestion)
{
    saveFixtureInvoice();
    QFile old(pdfPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    // Closing flushes the text to disk, so the print meets a complete file of known content.
    old.close();
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla"});
    // After No the call returns false and the old bytes must still be there; checking that the
    // file exists would not be enough.
    EXPECT_FALSE(designs::printDocument(data(), designs::kInvoice, DocumentOutput::Pdf, true, nullptr, services));
    QFile kept(pdfPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("eski"));
    // Released before the second print, because on some platforms an open file cannot be replaced.
    kept.close();
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
    EXPECT_TRUE(designs::printDocument(data(), designs::kInvoice, DocumentOutput::Pdf, true, nullptr, services));
    QFile replaced(pdfPath());
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    // A PDF begins with "%PDF", so this shows that the old text is gone and a real document took
    // its place.
    EXPECT_TRUE(replaced.readAll().startsWith("%PDF"));
}

// Characters that cannot stand in a file name become "_" one for one, and a run of dots shrinks to
// one: "../../etc/passwd" gives "._._etc_passwd". A name with nothing usable left becomes
// "fatura". Windows device names get a leading "_" in either case and with an extension, while
// Turkish letters stay.
TEST(DocumentPrintNames, PdfFileNamesAreMadeSafe)
{
    const struct {
        const char* given;
        const char* safe;
    } cases[] = {
        {"fatura_Ali Veli", "fatura_Ali Veli"},
        {"fatura_../../etc/passwd", "fatura_._._etc_passwd"},
        {"fatura_A\\B:C*D?E\"F<G>H|I", "fatura_A_B_C_D_E_F_G_H_I"},
        {"fatura_\x01\x1f"
         "x",
         "fatura___x"},
        {"..", "fatura"},
        {"   ", "fatura"},
        {"CON", "_CON"},
        {"lpt1.txt", "_lpt1.txt"},
        {"Şirket Ğüç İş", "Şirket Ğüç İş"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designs::safeFileName(QString::fromUtf8(c.given)), QString::fromUtf8(c.safe)) << c.given;
    // Long names are cut to 100 characters: 300 letters go in, 100 come out.
    EXPECT_EQ(designs::safeFileName(QString(300, QLatin1Char('a'))).size(), 100);
}

// Paper, orientation and bin names match without regard to case. "yatay" swaps the sides, so A5 of
// 148 × 210 becomes 210 × 148. An unknown or empty paper name falls back to A4 upright, and an
// unknown bin to Auto.
TEST(DocumentPrintPaper, PaperNamesOrientationAndBinsMapToThePage)
{
    const struct {
        const char* name;
        const char* orientation;
        // 0 for the named papers; in these cases only the custom rows give a size of their own.
        double width, height; // custom, mm
        double printedWidth, printedHeight;
        const char* bin;
        QPrinter::PaperSource source;
    } cases[] = {
        {"A4", "Dikey", 0, 0, 210, 297, "Auto", QPrinter::Auto},
        {"a4", "yatay", 0, 0, 297, 210, "upper", QPrinter::Upper},
        {"A5", "YATAY", 0, 0, 210, 148, "Lower", QPrinter::Lower},
        {"A3", "", 0, 0, 297, 420, "EnvManual", QPrinter::EnvelopeManual},
        {"Letter", "Dikey", 0, 0, 215.9, 279.4, "First", QPrinter::OnlyOne},
        {"Custom", "Dikey", 100, 40, 100, 40, "Last", QPrinter::Cassette},
        {"custom", "Dikey", 80, 140, 80, 140, "Tractor", QPrinter::Tractor},
        {"Bilinmeyen", "Dikey", 0, 0, 210, 297, "Bilinmeyen", QPrinter::Auto},
        {"", "", 0, 0, 210, 297, "", QPrinter::Auto},
    };
    for (const auto& c : cases) {
        // The 7 and 12 are the top and left margins. The right margin is not passed in, yet comes
        // out as 10 for every case.
        const report::PageSetup page =
            designs::pageSetupOf({QString::fromUtf8(c.name), QString::fromUtf8(c.orientation), c.width, c.height, 7, 12,
                                  QString::fromUtf8(c.bin)});
        const QSizeF size = page.paperSizeMm();
        // Over half a millimetre of tolerance leaves room for page sizes that are rounded to whole
        // units.
        EXPECT_NEAR(size.width(), c.printedWidth, 0.6) << c.name << " " << c.orientation;
        EXPECT_NEAR(size.height(), c.printedHeight, 0.6) << c.name << " " << c.orientation;
        EXPECT_EQ(page.marginsMm.top, 7);
        EXPECT_EQ(page.marginsMm.left, 12);
        EXPECT_EQ(page.marginsMm.right, 10);
        EXPECT_EQ(report::paperSourceOf(page.paperSource), c.source) << c.bin;
    }
}

TEST_F(DocumentPrintTest, ComputedFieldsFollowTheInvoice)
{
    saveFixtureInvoice();
    db::Table& h = data().fatura();
    // Puts the header into edit once and overwrites the same open edit for each case, so each case
    // replaces all five values and nothing is posted.
    const auto set = [&](const char* mode, double withheld) {
        // Read from the header as it stands (the edit is dropped afterwards).
        if (!h.isEditing())
            h.edit();
        h.fieldByName("KDV_DHL_HRC").setAsString(QString::fromUtf8(mode));
        h.fieldByName("KPB_ARATOPLAM").setAsFloat(100);
        h.fieldByName("KPB_KDVTUTAR").setAsFloat(18);
        h.fieldByName("KPB_GENTOP").setAsFloat(118);
        h.fieldByName("NUMBER8").setAsFloat(withheld);
    };
    // Used only for its number format: the expected value is formatted the way the grand total
    // would be.
    const db::Field& total = data().fatura().fieldByName("KPB_GENTOP");
    // With VAT included the net subtotal is 100 - 18 = 82; with VAT excluded the subtotal of 100
    // is already net. A withheld amount of 9 is added back, which gives 18 + 9 = 27 for the VAT
    // and 118 + 9 = 127 for the total.
    const struct {
        const char* mode;
        double withheld;
        const char* field;
        double expected;
    } cases[] = {
        {"Dahil", 0, "KDVSIZ_ARATOPLAM", 82},
        {"dahil", 0, "KDVSIZ_ARATOPLAM", 82},
        {"Hariç", 0, "KDVSIZ_ARATOPLAM", 100},
        {"Hariç", 9, "TEVKIFAT_ONCESI_KDV_TOPLAM", 27},
        {"Hariç", 9, "TEVKIFAT_ONCESI_GEN_TOPLAM", 127},
    };
    for (const auto& c : cases) {
        set(c.mode, c.withheld);
        const auto lines = designs::computedFieldLines(data(), QString::fromLatin1(c.field));
        ASSERT_TRUE(lines) << c.field;
        EXPECT_EQ(*lines, QStringList{total.displayTextOf(c.expected)}) << c.mode << " " << c.field;
    }
    // An ordinary table field gives no result at all, which tells the caller that the name is not
    // a computed one. This differs from the empty list further down.
    EXPECT_FALSE(designs::computedFieldLines(data(), QStringLiteral("KPB_GENTOP")));
    // Drops the trial values so that they never reach the saved invoice.
    h.cancel();
    // The account's telephone numbers come from its card; an invoice without an account has none.
    db::Table& cari = data().cari();
    ASSERT_TRUE(cari.locate("AUTO_CARINO", {data().fatura().fieldByName("CARINO").value()}));
    cari.edit();
    cari.fieldByName("CEPTEL").setAsString(QStringLiteral("0532 111 22 33"));
    cari.post();
    // The lower-case name is deliberate: field names match in either case, as the upper-case
    // lookup below shows.
    EXPECT_EQ(*designs::computedFieldLines(data(), QStringLiteral("cari_ceptel")),
              QStringList{QStringLiteral("0532 111 22 33")});
    Invoice cash; // no account
    cash.lines = {{.stokno = addCard("Kablo"), .miktar = 1, .price = 5}};
    // Moves the header to the cash sale, since the computed fields read the invoice the table
    // stands on.
    ASSERT_TRUE(h.locate("AUTO_FATNO", {saveInvoice(cash)}));
    // The result exists but holds no lines: the field is known and there is nothing to print for
    // it.
    EXPECT_TRUE(designs::computedFieldLines(data(), QStringLiteral("CARI_CEPTEL"))->isEmpty());
    EXPECT_TRUE(designs::computedFieldLines(data(), QStringLiteral("CARI_BAKIYESI"))->isEmpty());
}

TEST_F(DocumentPrintTest, TheBarsAndTheSummaryPlaceFollowTheDesign)
{
    saveFixtureInvoice();
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kInvoice));
    // buildDocumentReport is given no kind; it works from the design this selection has put f_dzyn
    // on. The selection must therefore stay alive through the builds and the edit below.
    designs::KindSelection selection(data().f_dzyn(), designs::kInvoice);
    db::Table& design = data().f_dzyn();
    {
        std::unique_ptr<designs::DocumentReport> doc = designs::buildDocumentReport(data());
        EXPECT_TRUE(doc->report.summary().alignToBottom) << "the totals stand at the page bottom";
        EXPECT_TRUE(doc->report.detail().groups().empty());
    }
    design.edit();
    // All four options go on together, so the checks below show their joint effect and not which
    // option causes which change.
    for (const char* option : {"LOGICAL27", "LOGICAL28", "LOGICAL29", "LOGICAL30"})
        design.fieldByName(option).setAsBoolean(true);
    design.post();
    std::unique_ptr<designs::DocumentReport> doc = designs::buildDocumentReport(data());
    EXPECT_FALSE(doc->report.summary().alignToBottom) << "the totals follow the lines";
    EXPECT_EQ(doc->report.pageFooter().color, QColor(235, 235, 235));
    // Stops the test before front() is called on an empty list. The group exists only once the
    // options are on; the build above had none.
    ASSERT_EQ(doc->report.detail().groups().size(), 1u);
    EXPECT_EQ(doc->report.detail().groups().front().footer->color, QColor(216, 216, 216));
    EXPECT_TRUE(doc->report.detail().groups().front().footer->alignToBottom);
}

// Run twice by ctest: at the screen's usual logical DPI and at 144 (QT_FONT_DPI): the page geometry
// is the same, design pixels being 1/96 inch whatever the screen says.
TEST_F(DocumentPrintTest, TheSameDesignHasTheSameGeometryUnderAnyLogicalDpi)
{
    saveFixtureInvoice();
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kInvoice));
    designs::KindSelection selection(data().f_dzyn(), designs::kInvoice);
    std::unique_ptr<designs::DocumentReport> doc = designs::buildDocumentReport(data());
    // Sizes are in millimetres, worked out as pixels × 25.4 / 96: the title's 190 px are 50.27 mm,
    // the detail's 35 px are 9.26 mm and the summary's 200 px are 52.92 mm. A screen DPI that
    // leaked into the layout would change them.
    report::Band& title = doc->report.title();
    EXPECT_DOUBLE_EQ(title.height, 190 * 25.4 / 96);
    ASSERT_FALSE(title.elements().empty());
    const QRectF first = title.elements().front()->rect; // TICUNV at 26, 36, 250 × 21 px
    EXPECT_DOUBLE_EQ(first.left(), 26 * 25.4 / 96);
    EXPECT_DOUBLE_EQ(first.top(), 36 * 25.4 / 96);
    EXPECT_DOUBLE_EQ(first.width(), 250 * 25.4 / 96);
    EXPECT_DOUBLE_EQ(first.height(), 21 * 25.4 / 96);
    EXPECT_DOUBLE_EQ(doc->report.detail().height, 35 * 25.4 / 96);
    EXPECT_DOUBLE_EQ(doc->report.summary().height, 200 * 25.4 / 96);
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

// Takes the place of the preview window: run() notes what it was given and returns at once, so a
// print that previews does not wait for a user.
class RecordingPreview : public report::PreviewRunner {
public:
    void run(report::PreviewDialog& dialog) override
    {
        ++runs;
        // Read while the dialog is at hand; only the number is kept, not a reference to the
        // dialog.
        pages = dialog.pageCount();
        if (during)
            during();
    }
    int runs = 0;
    int pages = 0;
    std::function<void()> during; // while the preview is open
};

TEST_F(DocumentPrintTest, FaturaYazdirOnTheSalesScreenPreviewsTheShownInvoice)
{
    saveFixtureInvoice();
    noAutomaticNewInvoice(data());
    invoices::InvoiceScreen::Hooks hooks;
    // Sends the screen's print requests through the fixture's services, so the folder answer is
    // the same as in the direct calls.
    hooks.printDocument = [this](int kind, DocumentOutput output, bool sales) {
        designs::printDocument(data(), kind, output, sales, nullptr, services);
    };
    RecordingPreview preview;
    // Has to be in place before the first click, or the print would open a real preview.
    report::ScopedPreviewRunner runner(preview);
    {
        invoices::TF_sts_F bare(data());
        EXPECT_FALSE(bare.button(QStringLiteral("Button_yazdir"))->isEnabled()) << "no print without the hook";
        bare.close();
    }
    invoices::TF_sts_F sales(data(), hooks);
    showActive(sales);
    for (const char* name : {"Button_yazdir", "Button_irsaliye", "Button_teklif", "Button_bilgi_fisi", "Image_pdf"})
        EXPECT_TRUE(sales.button(QString::fromLatin1(name))->isEnabled()) << name;
    bool offWhilePrinting = false;
    // Reads the button from inside the preview, the one moment at which it should be off. A check
    // after click() would come too late, because the click returns only when the print is over.
    preview.during = [&] { offWhilePrinting = !sales.button(QStringLiteral("Button_yazdir"))->isEnabled(); };
    sales.button(QStringLiteral("Button_yazdir"))->click();
    EXPECT_EQ(preview.runs, 1);
    EXPECT_TRUE(offWhilePrinting) << "the button is off while the document prints";
    EXPECT_TRUE(sales.button(QStringLiteral("Button_yazdir"))->isEnabled()) << "and on again after";
    EXPECT_EQ(preview.pages, 1);
    // The same hook with PDF output: the file appears in the fixture's folder.
    sales.button(QStringLiteral("Image_pdf"))->click();
    EXPECT_TRUE(QFile::exists(pdfPath()));
    sales.close();
}

// LOGICAL17 sends the sales invoice and waybill straight to the printer. The information sheet
// follows LOGICAL30 instead, and a call with the sales flag off previews in spite of LOGICAL17.
TEST_F(DocumentPrintTest, TheSalesScreenPrintsWithoutPreviewWhenTheCompanySaysSoAndThePurchaseScreenAlwaysPreviews)
{
    saveFixtureInvoice();
    setCompany("LOGICAL17", true); // print without preview
    setCompany("LOGICAL30", true); // the information sheet previews
    // The direct prints below count on failing for want of a printer; where there is one, they
    // would use paper.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer would print the page";
    RecordingPreview preview;
    report::ScopedPreviewRunner runner(preview);
    // Straight to the printer: the machine has none, which the print reports.
    EXPECT_THROW(designs::printDocument(data(), designs::kInvoice, DocumentOutput::Print, true, nullptr, services),
                 report::OutputError);
    EXPECT_THROW(designs::printDocument(data(), designs::kWaybill, DocumentOutput::Print, true, nullptr, services),
                 report::OutputError);
    EXPECT_EQ(preview.runs, 0);
    EXPECT_TRUE(designs::printDocument(data(), designs::kInfoSheet, DocumentOutput::Print, true, nullptr, services));
    EXPECT_TRUE(designs::printDocument(data(), designs::kInvoice, DocumentOutput::Print, false, nullptr, services));
    // One preview for the information sheet and one for the purchase invoice; the two direct
    // prints added none.
    EXPECT_EQ(preview.runs, 2);
}

// After a sale is saved with "Satış yapıldığında, Bilgi Fişini ... Otomatik Yazdır" on, the
// information sheet goes to the printer without a preview, even where the sheet would preview.
TEST_F(DocumentPrintTest, AfterASavedSaleTheInformationSheetGoesStraightToThePrinter)
{
    const double fatno = saveFixtureInvoice();
    noAutomaticNewInvoice(data());
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer would print the page";
    setCompany("LOGICAL30", true); // a sheet asked for by hand previews
    invoices::InvoiceScreen::Hooks hooks;
    std::vector<int> printed;
    hooks.printDocument = [&](int kind, DocumentOutput output, bool sales) {
        // Noted before the print, which throws on a machine without a printer; afterwards the kind
        // would be lost.
        printed.push_back(kind);
        designs::printDocument(data(), kind, output, sales, nullptr, services);
    };
    QStringList errors;
    // Collects the failure of the automatic print, which surfaces through the error handler and
    // not as an exception in the test. The handler refers to the local list, so it is taken out
    // again before the test ends.
    ui::setErrorHandler([&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    RecordingPreview preview;
    report::ScopedPreviewRunner runner(preview);
    invoices::TF_sts_F sales(data(), hooks);
    showActive(sales);

    // With LOGICAL31 still off, a save must not print. Changing the waybill number is just a
    // reason to save.
    resaveInvoice(fatno, [](db::Table& h) { h.fieldByName("IRS_NO").setAsString(QStringLiteral("IRS-0043")); });
    // Lets queued work run first; otherwise the empty list could merely mean that the print had
    // not had its turn yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(printed.empty()) << "not asked for";

    setCompany("LOGICAL31", true);
    resaveInvoice(fatno, [](db::Table& h) { h.fieldByName("IRS_NO").setAsString(QStringLiteral("IRS-0044")); });
    QCoreApplication::processEvents();
    EXPECT_EQ(printed, std::vector<int>{designs::kInfoSheet});
    EXPECT_EQ(preview.runs, 0) << "no preview";
    // Exactly one error, and the list must not be empty when first() is called on it below.
    ASSERT_EQ(errors.size(), 1) << "the machine has no printer, which the print reports";
    EXPECT_TRUE(errors.first().contains(QStringLiteral("yazıcı"))) << errors.first().toStdString();

    // By hand the sheet previews as the company says.
    sales.button(QStringLiteral("Button_bilgi_fisi"))->click();
    // The click obeys LOGICAL30 and previews, although the automatic print of the same sheet a
    // moment earlier did not.
    EXPECT_EQ(preview.runs, 1);
    ui::setErrorHandler({});
    sales.close();
}

} // namespace
} // namespace kvtest

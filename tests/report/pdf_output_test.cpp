// Reports written as PDF and read back by poppler's tools (pdfinfo, pdftotext, pdffonts).

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

#include "../support/external_tool.h"
#include "report/output.h"
#include "report/report.h"
#include "report/row_source.h"

using namespace report;

namespace {

const QString kTurkish = QStringLiteral("ĞÜŞİÖÇğüşıöç");

// Runs a tool and gives what it wrote to standard output. A run that is not ok is noted as a test
// failure and the text is returned all the same, since ASSERT cannot be used in a function with a
// result.
QString run(const QString& tool, const QStringList& args)
{
    const auto result = testsupport::runTool(tool, args);
    EXPECT_TRUE(result.ok()) << result.describe(tool).toStdString();
    return QString::fromUtf8(result.out);
}

// Reads the count from the "Pages:" line of pdfinfo. Multiline mode lets ^ and $ match at that
// line inside the whole output; -1 stands for no such line and equals no expected count.
int pageCountOf(const QString& pdf)
{
    const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+)$)"), QRegularExpression::MultilineOption);
    const auto m = pages.match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The last "-" sends the text to standard output, and -layout keeps the columns of a row side by
// side. pdftotext ends each page with a form feed, which the tests split on, so three pages give
// four pieces, the last one empty.
QString textOf(const QString& pdf)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

// A list as the report screens print it: title with company line, date and time; column header;
// one detail row per record; a summary with subtotal rows; page footer with the page number and the
// program label.
void buildList(Report& r, MemoryRowSource& rows)
{
    r.documentName = QStringLiteral("STOK LİSTESİ");
    // These margins leave 185 x 275 mm of an A4 sheet; the right-aligned texts at 140 + 45 and 90
    // + 95 mm end at the right margin. The band heights below decide the rows per page, so
    // pageOfRow() must change with them.
    r.page.marginsMm = {15, 12, 10, 10};
    const FontSpec titleFont{QStringLiteral("Arial"), 12, true};
    const FontSpec small{QStringLiteral("Arial"), 8};
    Band& title = r.title();
    title.height = 22;
    title.addText({0, 0, 120, 7}, QStringLiteral("STOK LİSTESİ"), titleFont);
    title.addText({0, 8, 120, 5}, QStringLiteral("Örnek Ticaret     Tel: 0212 555 00 00     "), small);
    title.addSystem({140, 0, 45, 5}, SystemData::Date, QStringLiteral("Tarih : "), small, Alignment::Right);
    title.addSystem({140, 5, 45, 5}, SystemData::Time, QStringLiteral("Saat : "), small, Alignment::Right);
    Band& header = r.columnHeader();
    header.height = 7;
    header.addText({0, 0, 30, 6}, QStringLiteral("Stok Kodu"), small).frame.bottom = true;
    header.addText({32, 0, 100, 6}, QStringLiteral("Cinsi"), small);
    header.addText({135, 0, 40, 6}, QStringLiteral("Miktar"), small, Alignment::Right);
    DataBand& detail = r.detail();
    // The band holds the address of rows, so the source must outlive the export of the report.
    detail.source = &rows;
    detail.height = 6;
    detail.alternateColor = QColor(243, 243, 243);
    detail.addField({0, 0, 30, 6}, QStringLiteral("KOD"), small);
    detail.addField({32, 0, 100, 6}, QStringLiteral("CINSI"), {QStringLiteral("Times New Roman"), 9});
    detail.addField({135, 0, 40, 6}, QStringLiteral("MIKTAR"), {QStringLiteral("Tahoma"), 8}, Alignment::Right);
    Band& summary = r.summary();
    summary.height = 14;
    summary.addText({0, 1, 60, 6}, QStringLiteral("GENEL TOPLAM"), {QStringLiteral("Times New Roman"), 8, true});
    // The count is read now, not while printing, so rows must be filled before buildList() is
    // called.
    summary.addText({135, 1, 40, 6}, QStringLiteral("%1 kalem").arg(rows.rowCount()),
                    {QStringLiteral("Times New Roman"), 8, true}, Alignment::Right);
    Band& footer = r.pageFooter();
    footer.height = 8;
    Text& page = footer.addSystem({0, 1, 40, 5}, SystemData::PageNumber, QStringLiteral("Sayfa "), small);
    page.onlyWhenSeveralPages = true;
    footer.addText({90, 1, 95, 5}, QStringLiteral("VORKANTIS - KALVEROS PROGRAMI     "), {QStringLiteral("Arial"), 6},
                   Alignment::Right);
}

MemoryRowSource stockRows(int count)
{
    MemoryRowSource rows({QStringLiteral("KOD"), QStringLiteral("CINSI"), QStringLiteral("MIKTAR")});
    // Codes are padded to four digits so that none is part of another: unpadded, STK-1 would also
    // be found in STK-10 and STK-100. This holds up to 9,999 rows.
    for (int i = 1; i <= count; ++i)
        rows.addRow({QStringLiteral("STK-%1").arg(i, 4, 10, QLatin1Char('0')),
                     QStringLiteral("%1 Ürün %2").arg(kTurkish).arg(i), QStringLiteral("%1,00").arg(i * 3)});
    return rows;
}

} // namespace

TEST(PdfOutput, AThreePageListWithASummary)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    MemoryRowSource rows = stockRows(100); // 38 rows on page 1, 41 on the next ones
    Report r;
    buildList(r, rows);
    exportPdf(r, pdf);

    EXPECT_EQ(pageCountOf(pdf), 3);
    const QString text = textOf(pdf);
    const QStringList pages = text.split(u'\f');
    ASSERT_GE(pages.size(), 3);

    // Texts in order across the pages.
    QStringList expected{QStringLiteral("STOK LİSTESİ"), QStringLiteral("Stok Kodu"),    QStringLiteral("STK-0001"),
                         QStringLiteral("Sayfa 1"),      QStringLiteral("Stok Kodu"),    QStringLiteral("Sayfa 2"),
                         QStringLiteral("STK-0100"),     QStringLiteral("GENEL TOPLAM"), QStringLiteral("100 kalem"),
                         QStringLiteral("Sayfa 3")};
    qsizetype at = 0;
    // Each search starts behind the text found before it, so the second "Stok Kodu" can only be a
    // header repeated after page 1, and STK-0100 must come after the footer of page 2.
    for (const QString& e : expected) {
        const qsizetype found = text.indexOf(e, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << e.toStdString();
        at = found + e.size();
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Tarih : ")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("STOK LİSTESİ"))) << "the title is on the first page only";
    EXPECT_EQ(text.count(QStringLiteral("VORKANTIS - KALVEROS PROGRAMI")), 3);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("GENEL TOPLAM")));
    // Exactly one hit for each code shows that no row is lost or printed twice where a page
    // breaks.
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(text.count(QStringLiteral("STK-%1").arg(i, 4, 10, QLatin1Char('0'))), 1) << i;
    EXPECT_EQ(text.count(kTurkish + QStringLiteral(" Ürün")), 100) << "Turkish letters survive";
}

TEST(PdfOutput, ASinglePageReportHasNoPageNumber)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kisa.pdf"));
    MemoryRowSource rows = stockRows(5);
    Report r;
    buildList(r, rows);
    exportPdf(r, pdf);
    EXPECT_EQ(pageCountOf(pdf), 1);
    const QString text = textOf(pdf);
    // Five rows take 30 mm and all bands together 81 of the 275 mm, so the list stays on one page.
    // The item marked onlyWhenSeveralPages must then vanish whole, its "Sayfa " prefix included.
    EXPECT_FALSE(text.contains(QStringLiteral("Sayfa")));
    EXPECT_TRUE(text.contains(QStringLiteral("VORKANTIS - KALVEROS PROGRAMI")));
    EXPECT_TRUE(text.contains(QStringLiteral("5 kalem")));
}

TEST(PdfOutput, FontsAreTheSubstitutesAndEmbedded)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fontlar.pdf"));
    MemoryRowSource rows = stockRows(3);
    Report r;
    buildList(r, rows);
    exportPdf(r, pdf);
    // pdffonts prints a heading and a row of dashes first, which mid(2) drops; each line left is
    // one font.
    const QStringList lines = run(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty());
    QStringList families;
    for (const QString& line : lines) {
        // Runs of blanks become one, so the first column is the font's name. An embedded subset
        // has six letters and a plus sign before its name, which is why the families are searched
        // for and not compared.
        const QStringList cols = line.simplified().split(u' ');
        EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << "not embedded: " << line.toStdString();
        families << cols.first();
    }
    const QString all = families.join(u' ');
    EXPECT_TRUE(all.contains(QStringLiteral("LiberationSans"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("LiberationSerif"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("DejaVuSans"))) << all.toStdString();
}

TEST(PdfOutput, LandscapePaperAndPrintingThroughAPrinter)
{
    QTemporaryDir dir;
    MemoryRowSource rows = stockRows(3);
    Report r;
    buildList(r, rows);
    r.page.paperName = QStringLiteral("A5");
    r.page.orientation = Orientation::Landscape;

    // A printer set up by a print dialog: here one that prints into a file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("yazici.pdf"));
    printer.setOutputFileName(pdf);
    // The printer was given no paper here, so the size in the file must come from the report: A5
    // is 148 x 210 mm, and turned it is 210 / 25.4 x 72 = 595 points wide and 420 high.
    print(r, printer);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 420 pts (A5)"))) << "A5 turned: " << info.toStdString();
    EXPECT_TRUE(textOf(pdf).contains(QStringLiteral("STK-0003")));
}

TEST(PdfOutput, FailuresAreReportedWithAMessage)
{
    Report r;
    r.title().height = 10;
    r.title().addText({0, 0, 50, 5}, QStringLiteral("x"));
    try {
        exportPdf(r, QStringLiteral("/nonexistent-folder/x/liste.pdf"));
        // FAIL() records the failure and returns from the test without throwing, so the catch
        // below cannot swallow it. An exception of another type leaves the test and fails it too.
        FAIL() << "no error";
    } catch (const OutputError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("PDF dosyası yazılamadı"))) << e.message().toStdString();
    }
    try {
        printOn(r, QStringLiteral("Böyle Bir Yazıcı Yok"));
        FAIL() << "no error";
    } catch (const OutputError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Böyle Bir Yazıcı Yok\" adlı yazıcı bulunamadı")));
    }
}

namespace {

// Rows of a list as pages hold them: 39 on the first page, 43 on the next ones (buildList).
int pageOfRow(int row)
{
    // Of the 275 mm body, column header and footer take 15 and the title 22 more on page 1; rows
    // are 6 mm. So 238 / 6 gives 39 rows and 260 / 6 gives 43. Row 82 is still on page 2, as 42 /
    // 43 is 0, and row 83 starts page 3.
    return row <= 39 ? 1 : 2 + (row - 40) / 43;
}

// The process's resident memory in MB.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line reads like "VmRSS: 51200 kB": behind the six characters of its key the first word
    // is the number in kB, here 50 MB. Without such a line the result is 0.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// A source that notes the process's memory as the report walks it.
class SampledRows : public MemoryRowSource {
public:
    using MemoryRowSource::MemoryRowSource;
    void next() override
    {
        MemoryRowSource::next();
        if (++walked_ % 1000 == 0)
            samples.push_back(residentMb());
    }
    std::vector<double> samples;

private:
    int walked_ = 0;
};

} // namespace

// A long report goes to the file page by page: every page holds its rows in order, page numbers
// and the page count are right (a page showing the count waits for the last page), and memory
// does not grow with the pages.
TEST(PdfOutput, ALongReportStreamsToTheFileWithEveryPageAsLaidOut)
{
    for (const bool withCount : {false, true}) {
        SCOPED_TRACE(withCount ? "with the page count" : "page numbers only");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("uzun.pdf"));
        constexpr int kCount = 2000;
        MemoryRowSource rows = stockRows(kCount);
        Report r;
        buildList(r, rows);
        if (withCount)
            r.pageFooter().addSystem({45, 1, 40, 5}, SystemData::PageCount, QStringLiteral("Toplam "),
                                     {QStringLiteral("Arial"), 8});
        exportPdf(r, pdf);

        // For 2,000 rows this is 2 + 1960 / 43 = 47. Page 47 starts with row 1975, and its 26 rows
        // with the 14 mm summary need 170 of 260 mm, so no further page follows.
        const int pages = pageOfRow(kCount); // the summary fits under the last rows
        EXPECT_EQ(pageCountOf(pdf), pages);
        const QStringList texts = textOf(pdf).split(u'\f');
        ASSERT_GE(texts.size(), pages);
        // The row number runs on across the pages: each page must hold the rows pageOfRow() gives
        // it, in rising order, and the check after the loop shows that none was left over.
        int row = 1;
        for (int page = 1; page <= pages; ++page) {
            const QString& text = texts[page - 1];
            EXPECT_TRUE(text.contains(QStringLiteral("Sayfa %1").arg(page))) << page;
            if (withCount) {
                EXPECT_TRUE(text.contains(QStringLiteral("Toplam %1").arg(pages))) << page;
            }
            EXPECT_EQ(text.contains(QStringLiteral("STOK LİSTESİ")), page == 1) << page;
            qsizetype at = 0;
            for (; row <= kCount && pageOfRow(row) == page; ++row) {
                const qsizetype found = text.indexOf(QStringLiteral("STK-%1").arg(row, 4, 10, QLatin1Char('0')), at);
                ASSERT_GE(found, 0) << "row " << row << " on page " << page;
                at = found;
            }
        }
        EXPECT_EQ(row, kCount + 1);
        EXPECT_TRUE(texts[pages - 1].contains(QStringLiteral("%1 kalem").arg(kCount)));
    }

    // Memory while 30,000 rows (698 pages) are written: kept whole, their pages would take about
    // 100 MB; streamed, the process grows by little once the first pages are out.
    QTemporaryDir dir;
    SampledRows rows({QStringLiteral("KOD"), QStringLiteral("CINSI"), QStringLiteral("MIKTAR")});
    for (int i = 1; i <= 30000; ++i)
        rows.addRow({QStringLiteral("STK-%1").arg(i, 5, 10, QLatin1Char('0')),
                     QStringLiteral("%1 Ürün %2").arg(kTurkish).arg(i), QStringLiteral("%1,00").arg(i * 3)});
    Report r;
    buildList(r, rows);
    exportPdf(r, dir.filePath(QStringLiteral("bellek.pdf")));
    // Thirty samples also pin that next() is called once for each record, the last one included.
    ASSERT_EQ(rows.samples.size(), 30u);
    // Row 3,000 is on page 70, so what is loaded once for the first pages is already in the base
    // and does not count as growth.
    EXPECT_LT(rows.samples.back() - rows.samples[2], 30) << "MB grown between row 3,000 and row 30,000";
}

TEST(PdfOutput, AFailedReportLeavesTheEarlierFileAlone)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    {
        // The block closes the file, so its bytes are written out before the export touches the
        // same path.
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("önceki");
    }
    MemoryRowSource rows = stockRows(500);
    Report r;
    buildList(r, rows);
    // Row 300 is on page 8, so the error strikes after earlier pages were laid out, when an export
    // writing straight to the target would already have replaced the old file.
    r.detail().beforePrint = [&rows](Band&) {
        if (rows.displayText(QStringLiteral("KOD")) == QStringLiteral("STK-0300"))
            throw std::runtime_error("satır okunamadı");
        return true;
    };
    EXPECT_THROW(exportPdf(r, pdf), std::runtime_error);
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("önceki"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("liste.pdf")}) << "no leftovers";
}

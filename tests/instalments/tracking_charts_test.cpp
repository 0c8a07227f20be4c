// The tracking charts of a plan written to PDF and read back: the full A4 chart with the customer,
// the guarantor, one line per instalment and the plan's totals, the page number from page 2 on and
// the column header on every page; the compact chart on its 120 × 100 mm paper with the account
// code and no guarantor; the company line; which chart a side prints.

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "../support/external_tool.h"
#include "instalments/forms/tracking_charts.h"
#include "instalments/generation.h"
#include "instalments_fixture.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/prepared_report.h"
#include "report/text_metrics.h"

namespace kvtest {
namespace {

using instalments::TrackingChart;

// Drives a plan from its records to a printed chart and reads the result back. The tests first
// store the plan, and where needed the company, in the tables of f, then build a TrackingChart on
// that data. Most export it to a PDF in dir and search the text that pdftotext returns; one looks
// at the laid-out items instead, because positions and fonts don't survive in plain text. The
// company line and the choice of chart are asked directly, without a chart. The data must be
// complete before the chart is built, and the table cursors are moved for comparison only after
// the export.
class TrackingCharts : public ::testing::Test {
protected:
    // A sale plan of Ayşe Çelik with Gül Şahin as guarantor: 1,000 over `count` instalments, 250 paid.
    double makePlan(int count)
    {
        // Both people are real accounts, but the plan refers to them differently: the customer by
        // number through newPlan, the guarantor by number and by a copy of the name written into
        // the plan row below.
        const double customer = f.addAccount(QStringLiteral("Ayşe"), QStringLiteral("Çelik"));
        const double guarantor = f.addAccount(QStringLiteral("Gül"), QStringLiteral("Şahin"));
        const double planNo =
            f.newPlan({.carino = customer, .total = 1000, .count = count, .digit = 0, .remainderAt = 1});
        db::Table& t = f.plan();
        t.edit();
        t.fieldByName("KEFILADI").setAsString(QStringLiteral("Gül"));
        t.fieldByName("KEFILSOYADI").setAsString(QStringLiteral("Şahin"));
        t.fieldByName("KEFILNO").setAsFloat(guarantor);
        t.post();
        // From 50 instalments on, the generation asks a question first. The answer has to be
        // queued before the call: makePlan(90) needs it, while plans of 3 and 4 run without a box.
        if (count >= 50)
            f.boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Soru")}); // "… biraz zaman alabilir"
        // EXPECT and not ASSERT, because this function returns a value and gtest's ASSERT macros
        // only compile in functions returning void. A failed generation is reported, and the test
        // goes on.
        EXPECT_TRUE(instalments::yeniden_taksitlendir(f.data()).generated);
        // The payment needs the rows generated just above. Of a total of 1,000, 250 is exactly one
        // instalment when the count is 4, but more than one when it is 90.
        f.addPayment(250, QDate(2024, 2, 1));
        // Rereads the plan row after the payment, since the tests compare the totals stored in it,
        // such as TOPLAM_ODENEN_TUTAR, with what the chart prints.
        f.plan().refresh();
        return planNo;
    }

    // The chart as PDF, read back by pdftotext (pages split by form feeds).
    QString pdfOf(TrackingChart& chart, QString* size = nullptr)
    {
        // Every call writes to the same file name, so a second export in one test replaces the
        // first. The text is returned as a string of its own and stays valid.
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        report::exportPdf(chart.report(), path);
        const testsupport::ToolResult text = testsupport::pdfText(path);
        EXPECT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        // The paper size is measured only on request. pdfinfo reports points of 1/72 inch, so 595
        // × 842 points become 209.9 × 297.04 mm and round to "210x297". If no size line is found
        // the result is an empty string, which fails the caller's comparison.
        if (size) {
            const testsupport::ToolResult info = testsupport::runTool(QStringLiteral("pdfinfo"), {path});
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                    .match(QString::fromUtf8(info.out));
            *size = m.hasMatch() ? QStringLiteral("%1x%2")
                                       .arg(qRound(m.captured(1).toDouble() * 25.4 / 72))
                                       .arg(qRound(m.captured(2).toDouble() * 25.4 / 72))
                                 : QString();
        }
        // The "fi" of "Kefil" comes back as its ligature.
        return QString::fromUtf8(text.out).replace(QChar(0xFB01), QStringLiteral("fi"));
    }

    // Overwrites all three fields of the first company record, so nothing from an earlier call
    // stays behind; an empty string clears its field. The record must already exist, as it is
    // edited and not inserted.
    void setCompany(const QString& name, const QString& phone, const QString& fax)
    {
        db::Table& company = f.data().isyeri();
        company.first();
        company.edit();
        company.fieldByName("ADI").setAsString(name);
        company.fieldByName("TEL1").setAsString(phone);
        company.fieldByName("FAX").setAsString(fax);
        company.post();
    }

    InstalmentsFixture f;
    // Removed with its PDF when the fixture goes. gtest builds a new fixture for each test, so
    // neither files nor members pass from one test to the next.
    QTemporaryDir dir;
};

TEST_F(TrackingCharts, TheFullChartShowsThePlanItsRowsAndItsStoredTotalsOnOneA4Page)
{
    // The fax is left empty on purpose, so that the check for a missing "Fax:" below has something
    // to prove.
    setCompany(QStringLiteral("Öztürk Ticaret"), QStringLiteral("0212 444 55 66"), QString());
    makePlan(4);
    TrackingChart chart(f.data(), TrackingChart::Kind::Full);
    QString size;
    const QString pdf = pdfOf(chart, &size);
    EXPECT_EQ(size, QStringLiteral("210x297"));
    for (const QString& expected :
         {QStringLiteral("TAKSİT TAKİP ÇİZELGESİ"), QStringLiteral("Cari Adı-Soyadı :"), QStringLiteral("Ayşe Çelik"),
          QStringLiteral("Kefil Adı-Soyadı :"), QStringLiteral("Gül Şahin"), QStringLiteral("Ödeme Tarihi"),
          QStringLiteral("Taksitlenen Tutar"), QStringLiteral("Topl.Taksitlenen Tutar"),
          QStringLiteral("Topl. Kalan Tutar"), QStringLiteral("VORKANTIS - KALVEROS PROGRAMI"),
          QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))})
        EXPECT_TRUE(pdf.contains(expected)) << expected.toStdString() << "\n" << pdf.toStdString();
    // Matched with \s+ because text read back from a PDF needn't keep the exact number of spaces
    // between two parts.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Öztürk Ticaret\\s+Tel: 0212 444 55 66"))));
    EXPECT_FALSE(pdf.contains(QStringLiteral("Fax:"))) << "no fax number, no fax";
    EXPECT_FALSE(pdf.contains(QStringLiteral("Sayfa"))) << "a one-page chart shows no page number";
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    EXPECT_EQ(pdf.count(QLatin1Char('\f')), 1) << "one page";

    // One line per instalment row in date order (the first one paid, the rest open), and the totals
    // as the plan stores them.
    db::Table& rows = f.rows();
    int lines = 0;
    // The expected lines are built from the rows' own displayText, so the chart must print dates
    // and amounts in the same format as the table. The amounts are escaped, since a dot in them
    // would otherwise match any character.
    for (rows.first(); !rows.eof(); rows.next()) {
        ++lines;
        const QString line = rows.fieldByName("TAKSIT_TARIHI").displayText() + QStringLiteral("\\s+")
            + QRegularExpression::escape(rows.fieldByName("TAKSITLENEN_TUTAR").displayText()) + QStringLiteral("\\s+")
            + QRegularExpression::escape(rows.fieldByName("ODENEN_TUTAR").displayText()) + QStringLiteral("\\s+")
            + QRegularExpression::escape(rows.fieldByName("KALAN_TUTAR").displayText()) + QStringLiteral("\\s+TL");
        EXPECT_TRUE(pdf.contains(QRegularExpression(line))) << line.toStdString() << "\n" << pdf.toStdString();
    }
    // Guards the loop above: with an empty row table it would check nothing and still pass.
    EXPECT_EQ(lines, 4);
    db::Table& t = f.plan();
    // The summary line starts with the number of instalments, followed by the three stored totals
    // in the order of the row columns and the currency.
    const QString totals = QStringLiteral("4\\s+")
        + QRegularExpression::escape(t.fieldByName("TOPLAM_TAKSITLENEN_TUTAR").displayText()) + QStringLiteral("\\s+")
        + QRegularExpression::escape(t.fieldByName("TOPLAM_ODENEN_TUTAR").displayText()) + QStringLiteral("\\s+")
        + QRegularExpression::escape(t.fieldByName("TOPLAM_BAKIYE").displayText()) + QStringLiteral("\\s+TL");
    EXPECT_TRUE(pdf.contains(QRegularExpression(totals))) << totals.toStdString() << "\n" << pdf.toStdString();
    EXPECT_DOUBLE_EQ(t.fieldByName("TOPLAM_ODENEN_TUTAR").asFloat(), 250);
}

// A long plan runs over pages: the title on the first page only, the column header on each page,
// the summary once after the last row, "Sayfa<n>" from the second page on.
TEST_F(TrackingCharts, ALongFullChartNumbersItsPagesFromTheSecondAndRepeatsItsColumnHeader)
{
    makePlan(90);
    TrackingChart chart(f.data(), TrackingChart::Kind::Full);
    // The form feed after the last page would leave an empty piece at the end. It is dropped,
    // because it would count as a page and break the check for the summary on the last one.
    const QStringList pages = pdfOf(chart).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // With a single page the checks for later pages would never run, so the test stops here.
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QString& page = pages[i];
        EXPECT_EQ(page.count(QStringLiteral("TAKSİT TAKİP ÇİZELGESİ")), i == 0 ? 1 : 0);
        EXPECT_EQ(page.count(QStringLiteral("Ödeme Tarihi")), 1);
        // i counts from 0 and pages from 1: at i = 1 the text must hold "Sayfa2", and at i = 0
        // there must be no "Sayfa1". The \b keeps page 2 from matching a number such as 21.
        EXPECT_EQ(page.contains(QRegularExpression(QStringLiteral("Sayfa\\s*%1\\b").arg(i + 1))), i > 0);
        EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("Sayfa\\s*1\\b"))));
        EXPECT_EQ(page.contains(QStringLiteral("Topl. Kalan Tutar")), i == pages.size() - 1);
    }
    // 90 instalments and the down-payment-free plan: 90 dated lines in all.
    const QString all = pages.join(QString());
    // A date, three amounts and TL must follow one another, so neither the printed date nor the
    // summary, which starts with a count, is taken for a row. Exactly 90 matches show that no row
    // is lost or repeated at a page break.
    EXPECT_EQ(all.count(QRegularExpression(
                  QStringLiteral("\\b\\d\\d\\.\\d\\d\\.\\d{4}\\s+[0-9.,]+\\s+[0-9.,]+\\s+[0-9.,]+\\s+TL"))),
              90);
}

TEST_F(TrackingCharts, TheCompactChartFitsItsSmallPaperWithTheAccountCodeAndNoGuarantor)
{
    makePlan(3);
    TrackingChart chart(f.data(), TrackingChart::Kind::Compact);
    QString size;
    const QString pdf = pdfOf(chart, &size);
    EXPECT_EQ(size, QStringLiteral("120x100"));
    // The search is case-sensitive, so "AYŞE" isn't satisfied by the printed name "Ayşe" and must
    // come from the account code.
    for (const char* expected : {"TAKSİT TAKİP ÇİZELGESİ", "Adı-Soyadı :", "Ayşe Çelik", "Cari Kodu:", "AYŞE",
                                 "Taksit Tutarı", "Tkst.Adedi", "Topl. Kalan"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf.toStdString();
    // makePlan does store a guarantor, so the missing name is the work of the compact layout and
    // not of empty data.
    for (const char* absent : {"Gül Şahin", "Kefil", "Sayfa", "VORKANTIS"})
        EXPECT_FALSE(pdf.contains(QString::fromUtf8(absent))) << absent;
}

// The laid-out title and summary: the full chart's captions stand left with their whole text and
// their values after them; the compact chart's total headings are Arial 8 bold and apart.
TEST_F(TrackingCharts, CaptionsStandLeftAndWholeAndTheCompactTotalsHeadingsApart)
{
    makePlan(3);
    // Lays the chart out without a PDF and indexes the text items of the first page by their text,
    // with the lines of a wrapped item joined by a newline. If a text occurs twice, emplace keeps
    // the first. The items are copied, so they outlive the prepared report. Three instalments keep
    // title and summary on that one page.
    auto itemsOf = [](TrackingChart& chart) {
        const report::PreparedReport pages = report::prepare(chart.report());
        std::map<QString, report::PreparedItem> items;
        const report::PreparedPage page = pages.page(0);
        for (const report::PreparedItem& item : page.items)
            if (item.kind == report::Element::Kind::Text && !item.lines.isEmpty())
                items.emplace(item.lines.join(QLatin1Char('\n')), item);
        return items;
    };
    {
        TrackingChart chart(f.data(), TrackingChart::Kind::Full);
        const auto items = itemsOf(chart);
        const struct {
            const char* caption;
            const char* value;
        } pairs[] = {{"Cari Adı-Soyadı :", "Ayşe Çelik"}, {"Kefil Adı-Soyadı :", "Gül Şahin"}};
        for (const auto& p : pairs) {
            SCOPED_TRACE(p.caption);
            // Checked before the at() calls, which would throw on a missing text and end the test
            // without naming the caption.
            ASSERT_TRUE(items.count(QString::fromUtf8(p.caption)) && items.count(QString::fromUtf8(p.value)));
            const report::PreparedItem& caption = items.at(QString::fromUtf8(p.caption));
            const report::PreparedItem& value = items.at(QString::fromUtf8(p.value));
            EXPECT_EQ(caption.alignment, report::Alignment::Left);
            // The two captions start at slightly different places, 82.8 mm for the one beginning
            // with C and 82.5 mm for the other; the tolerance of 0.01 is fine enough to tell them
            // apart.
            EXPECT_NEAR(caption.rect.left(), 10 + (p.caption[0] == 'C' ? 72.8 : 72.5), 0.01) << "its own place";
            // The box must be at least as wide as the text measured in its own font, otherwise the
            // caption would be cut or wrapped.
            EXPECT_GE(caption.rect.width(), report::metrics::widthMm(caption.font, caption.lines.first()));
            EXPECT_LE(caption.rect.right(), value.rect.left()) << "the value after the caption";
        }
        for (const char* caption : {"Tarih :", "Saat :"})
            EXPECT_EQ(items.at(QString::fromUtf8(caption)).alignment, report::Alignment::Left) << caption;
    }
    {
        TrackingChart chart(f.data(), TrackingChart::Kind::Compact);
        const auto items = itemsOf(chart);
        std::vector<report::PreparedItem> headings;
        // Listed from left to right as they stand on the paper, because the loop below compares
        // each heading with the one before it.
        for (const char* h : {"Tkst.Adedi", "Topl.Taksitlenen Tutar", "Topl. Ödenen Tutar", "Topl. Kalan"}) {
            ASSERT_TRUE(items.count(QString::fromUtf8(h))) << h;
            headings.push_back(items.at(QString::fromUtf8(h)));
            EXPECT_EQ(headings.back().font.family, QStringLiteral("Arial")) << h;
            EXPECT_EQ(headings.back().font.pointSize, 8) << h;
            EXPECT_TRUE(headings.back().font.bold) << h;
            EXPECT_GE(headings.back().rect.width(), report::metrics::widthMm(headings.back().font, QString::fromUtf8(h)));
        }
        // Starts at 1 to have a left neighbour. The comparison is strict, so headings that merely
        // touch fail too.
        for (std::size_t i = 1; i < headings.size(); ++i)
            EXPECT_LT(headings[i - 1].rect.right(), headings[i].rect.left()) << headings[i].lines.first().toStdString();
        // Checking the last heading is enough for the right edge, as the loop has shown that the
        // others end before it.
        EXPECT_LE(headings.back().rect.right(), 110) << "inside the printable width";
    }
}

TEST_F(TrackingCharts, APlanWithoutRowsPrintsItsHeadingsAndTotalsAndNoLine)
{
    const double customer = f.addAccount(QStringLiteral("Ayşe"), QStringLiteral("Çelik"));
    // The plan is created but yeniden_taksitlendir isn't called, so it has no instalment rows.
    f.newPlan({.carino = customer, .total = 500, .count = 2});
    for (TrackingChart::Kind kind : {TrackingChart::Kind::Full, TrackingChart::Kind::Compact}) {
        TrackingChart chart(f.data(), kind);
        const QString pdf = pdfOf(chart);
        EXPECT_TRUE(pdf.contains(QStringLiteral("Ödeme Tarihi")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("Topl.Taksitlenen Tutar")));
        // Looser than a full row on purpose: a date with only two amounts already counts as a
        // line, while a date standing alone does not.
        EXPECT_FALSE(
            pdf.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}\\s+[0-9.,]+\\s+[0-9.,]+"))))
            << pdf.toStdString();
    }
}

TEST_F(TrackingCharts, TheCompanyLineNamesWhatTheCompanyHas)
{
    // Each filled part brings its label and five trailing spaces, the last part included; an empty
    // part brings nothing. With only a fax the line therefore starts at "Fax:", and with nothing
    // filled it is empty.
    const struct {
        const char* name;
        const char* phone;
        const char* fax;
        const char* line;
    } cases[] = {
        {"Öztürk Ticaret", "0212 444 55 66", "0212 444 55 67",
         "Öztürk Ticaret     Tel: 0212 444 55 66     Fax: 0212 444 55 67     "},
        {"Öztürk Ticaret", "", "", "Öztürk Ticaret     "},
        {"", "", "0212 444 55 67", "Fax: 0212 444 55 67     "},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        setCompany(QString::fromUtf8(c.name), QString::fromUtf8(c.phone), QString::fromUtf8(c.fax));
        EXPECT_EQ(instalments::trackingChartCompanyLine(f.data()), QString::fromUtf8(c.line));
    }
    // No active company (its code empty): no line at all.
    setCompany(QStringLiteral("Öztürk Ticaret"), {}, {});
    // The company record keeps its name here, so the empty result can only come from the cleared
    // code.
    db::Table& active = f.data().aktif();
    active.edit();
    active.fieldByName("KODU").setAsString(QString());
    active.post();
    EXPECT_EQ(instalments::trackingChartCompanyLine(f.data()), QString());
}

TEST_F(TrackingCharts, OnlyASalePlanTakesTheCompactChartAndOnlyWhenTheCompanySaysSo)
{
    // All four combinations: the compact chart needs both a sale and the setting, and a purchase
    // stays with the full chart even when the setting is on.
    const struct {
        bool sales;
        bool compactSetting;
        TrackingChart::Kind kind;
    } cases[] = {
        {true, false, TrackingChart::Kind::Full},
        {true, true, TrackingChart::Kind::Compact},
        {false, false, TrackingChart::Kind::Full},
        {false, true, TrackingChart::Kind::Full},
    };
    for (const auto& c : cases) {
        db::Table& settings = f.data().i_ayar();
        settings.edit();
        // Written for every case, false as well as true, so the outcome doesn't depend on the
        // order of the table.
        settings.fieldByName("LOGICAL7").setAsBoolean(c.compactSetting);
        settings.post();
        EXPECT_EQ(instalments::trackingChartKind(f.data(), c.sales), c.kind) << c.sales << " " << c.compactSetting;
    }
}

} // namespace
} // namespace kvtest

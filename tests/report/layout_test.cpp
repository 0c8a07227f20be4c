// Laying reports out into pages, checked on the prepared pages (texts in placement order).

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "report/captioned_rows.h"
#include "report/layout.h"
#include "report/report.h"
#include "report/row_source.h"
#include "report/text_metrics.h"
#include "report/units.h"

using namespace report;

namespace {

// Rows count from 1: row 3 holds "3" and "Satır 3". The NO text is a bare number, so tests can
// turn it back with toInt, while "Satır 3" converts to 0.
MemoryRowSource numberedRows(int count)
{
    MemoryRowSource rows({QStringLiteral("NO"), QStringLiteral("ADI")});
    for (int i = 1; i <= count; ++i)
        rows.addRow({QString::number(i), QStringLiteral("Satır %1").arg(i)});
    return rows;
}

// A fixed clock makes the printed texts predictable: "05.03.2024" for the date and "14:07" for the
// time, whose seconds are not shown.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// Takes the report by plain reference because preparing can change it: hooks rewrite texts and add
// elements, and bands may come out taller. Several tests look at the changed bands afterwards.
PreparedReport layOut(Report& r)
{
    PrepareOptions options;
    options.now = kNow;
    return prepare(r, options);
}

// A list: A4, 10 mm margins, title 20 mm, column header 8, rows 5 mm, footer 10.
void buildList(Report& r, RowSource& rows)
{
    r.title().height = 20;
    r.title().addText({0, 0, 100, 8}, QStringLiteral("LİSTE"));
    r.title().addSystem({120, 0, 60, 5}, SystemData::Date, QStringLiteral("Tarih : "));
    r.title().addSystem({120, 5, 60, 5}, SystemData::Time, QStringLiteral("Saat : "));
    r.columnHeader().height = 8;
    r.columnHeader().addText({0, 0, 30, 6}, QStringLiteral("No"));
    // The report keeps the address of the rows and does not copy them, so the caller's row source
    // must live as long as the report is being laid out.
    r.detail().source = &rows;
    r.detail().height = 5;
    r.detail().addField({0, 0, 30, 5}, QStringLiteral("NO"));
    r.detail().addField({30, 0, 100, 5}, QStringLiteral("ADI"));
    r.pageFooter().height = 10;
    // The prefix and the number form one text, "Sayfa 3" for the third page, and it is left out
    // when the report has a single page.
    Text& page = r.pageFooter().addSystem({150, 2, 40, 5}, SystemData::PageNumber, QStringLiteral("Sayfa "));
    page.onlyWhenSeveralPages = true;
    page.alignment = Alignment::Right;
}

// Counts whole texts that are equal, so "No" does not match inside a longer text.
int countOf(const QStringList& texts, const QString& text)
{
    return static_cast<int>(texts.count(text));
}

} // namespace

TEST(Layout, PagesOfAListWithHeadersFootersAndSummary)
{
    // Body of a page: 297 − 20 margins − 10 footer = 267 mm. Page 1: 267 − 20 − 8 = 239 → 47 rows;
    // later pages: 267 − 8 = 259 → 51 rows.
    MemoryRowSource rows = numberedRows(120);
    Report r;
    buildList(r, rows);
    r.summary().height = 10;
    r.summary().addText({0, 0, 50, 5}, QStringLiteral("TOPLAM"));
    r.summary().addField({60, 0, 50, 5}, QStringLiteral("ADI"));

    const PreparedReport p = layOut(r);
    // 47 rows and 51 rows fill two pages, up to row 98. The third starts at 99 and takes the
    // remaining 22 rows, 110 mm, which leaves room for the summary on the same page.
    ASSERT_EQ(p.pageCount(), 3);
    const QStringList one = p.pageTexts(0);
    const QStringList two = p.pageTexts(1);
    const QStringList three = p.pageTexts(2);
    EXPECT_EQ(one.mid(0, 4),
              (QStringList{QStringLiteral("LİSTE"), QStringLiteral("Tarih : 05.03.2024"),
                           QStringLiteral("Saat : 14:07"), QStringLiteral("No")}));
    EXPECT_EQ(countOf(one, QStringLiteral("LİSTE")) + countOf(two, QStringLiteral("LİSTE")), 1) << "title once";
    EXPECT_EQ(countOf(two, QStringLiteral("No")), 1) << "column header on every page";
    EXPECT_TRUE(one.contains(QStringLiteral("Satır 47")));
    EXPECT_FALSE(one.contains(QStringLiteral("Satır 48")));
    EXPECT_TRUE(two.contains(QStringLiteral("Satır 48")));
    EXPECT_TRUE(two.contains(QStringLiteral("Satır 98")));
    EXPECT_TRUE(three.contains(QStringLiteral("Satır 99")));
    // Texts come in placement order, and the footer is the last band placed on a page, so its page
    // number closes the list.
    EXPECT_EQ(one.last(), QStringLiteral("Sayfa 1"));
    EXPECT_EQ(three.last(), QStringLiteral("Sayfa 3"));
    const qsizetype total = three.indexOf(QStringLiteral("TOPLAM"));
    // An index of -1 for a missing "TOPLAM" would fail here too, which guards the access to the
    // text after it.
    ASSERT_GT(total, three.indexOf(QStringLiteral("Satır 120")));
    EXPECT_EQ(three[total + 1], QStringLiteral("Satır 120")) << "the summary reads the last row";

    // Rows sit one under the other from the column header down, and stay in the body.
    const std::vector<PreparedItem> items = p.page(1).items;
    // Places are measured from the edge of the paper, margins included, so the lower limit for
    // rows is 297 minus the 10 mm margin and the 10 mm footer, that is 277 mm. The small tolerance
    // allows for rounding when heights are added up.
    double previous = 0;
    // Looks at the names alone: the number beside each name has the same top and would break the
    // strict comparison.
    for (const PreparedItem& item : items)
        if (!item.lines.isEmpty() && item.lines.first().startsWith(QStringLiteral("Satır"))) {
            EXPECT_GT(item.rect.top(), previous);
            EXPECT_LE(item.rect.bottom(), 297 - 10 - 10 + 1e-6);
            previous = item.rect.top();
        }
}

TEST(Layout, PageNumberOnlyWhenThereAreSeveralPages)
{
    MemoryRowSource rows = numberedRows(3);
    Report r;
    buildList(r, rows);
    const PreparedReport p = layOut(r);
    ASSERT_EQ(p.pageCount(), 1);
    // The page number must be absent altogether, not printed as a bare "Sayfa" without its number.
    for (const QString& t : p.pageTexts(0))
        EXPECT_FALSE(t.startsWith(QStringLiteral("Sayfa"))) << t.toStdString();
}

TEST(Layout, FirstPageHeaderAndLastPageFooterOptions)
{
    MemoryRowSource rows = numberedRows(90); // two pages either way
    Report r;
    buildList(r, rows);
    // The 6 mm header lowers what fits on a page. With it on both pages, the first holds 233 / 5 =
    // 46 rows and the second 253 / 5 = 50, so 96 places are enough for 90 rows.
    r.pageHeader().height = 6;
    r.pageHeader().addText({0, 0, 50, 5}, QStringLiteral("ÜST"));
    r.pageFooter().addText({0, 0, 50, 5}, QStringLiteral("ALT"));

    // With both options off, each band is missing from one end only: the header from page one and
    // the footer from the last page. The other page must still show it.
    r.firstPageHeader = false;
    r.lastPageFooter = false;
    PreparedReport p = layOut(r);
    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_FALSE(p.pageTexts(0).contains(QStringLiteral("ÜST")));
    EXPECT_TRUE(p.pageTexts(1).contains(QStringLiteral("ÜST")));
    EXPECT_TRUE(p.pageTexts(0).contains(QStringLiteral("ALT")));
    EXPECT_FALSE(p.pageTexts(1).contains(QStringLiteral("ALT")));
    EXPECT_TRUE(p.pageTexts(1).contains(QStringLiteral("Satır 90")));

    r.firstPageHeader = true;
    r.lastPageFooter = true;
    // The same report is laid out a second time with just the two flags changed, so preparing must
    // start the rows again from the first.
    p = layOut(r);
    EXPECT_EQ(p.pageTexts(0).first(), QStringLiteral("ÜST")) << "page header above the title";
    EXPECT_EQ(p.pageTexts(0)[1], QStringLiteral("LİSTE"));
    EXPECT_TRUE(p.pageTexts(1).contains(QStringLiteral("ALT")));
}

TEST(Layout, GroupsCloseWithTheirOwnLastRow)
{
    MemoryRowSource rows({QStringLiteral("GRUP"), QStringLiteral("ALT"), QStringLiteral("KOD")});
    // The inner key stays "2" from a3 to b1 while the outer key changes from A to B. A check of
    // the inner key alone would miss that break; the inner group has to close and open again with
    // the outer one.
    const char* data[][3] = {{"A", "1", "a1"}, {"A", "1", "a2"}, {"A", "2", "a3"}, {"B", "2", "b1"}};
    for (const auto& d : data)
        rows.addRow({QString::fromLatin1(d[0]), QString::fromLatin1(d[1]), QString::fromLatin1(d[2])});
    Report r;
    DataBand& detail = r.detail();
    detail.source = &rows;
    detail.height = 5;
    detail.addField({10, 0, 20, 5}, QStringLiteral("KOD"));
    // Groups nest in the order they are added, so this first one encloses the one added after it.
    Group& outer = detail.addGroup(byField(QStringLiteral("GRUP")), 5, 5);
    outer.header->addField({0, 0, 20, 5}, QStringLiteral("GRUP"));
    // The footer prints a row field to show which row it reads. A break is noticed at the first
    // row of the next group, but the footer must print the last row of its own: "a3" and not "b1".
    outer.footer->addField({0, 0, 20, 5}, QStringLiteral("KOD"));
    Group& inner = detail.addGroup(byField(QStringLiteral("ALT")), 5, 5);
    inner.header->addField({0, 0, 20, 5}, QStringLiteral("ALT"));
    inner.footer->addText({0, 0, 5, 5}, QStringLiteral("/"));

    const PreparedReport p = layOut(r);
    // Headers open from the outside in and footers close from the inside out. After a3 the inner
    // "/" comes first, then the outer footer's "a3", and only then the header "B".
    EXPECT_EQ(p.pageTexts(0),
              (QStringList{"A", "1", "a1", "a2", "/", "2", "a3", "/", "a3", "B", "2", "b1", "/", "b1"}));
}

TEST(Layout, SubDetailsWalkTheChildRowsOfEachMasterRow)
{
    MemoryRowSource cards({QStringLiteral("KOD")});
    cards.addRow({QStringLiteral("K1")});
    cards.addRow({QStringLiteral("K2")});
    cards.addRow({QStringLiteral("K3")});
    const QStringList lineFields{QStringLiteral("RENK")};
    // Asking twice for the same row and name gives the same child source, so both colours end up
    // under K1. K2 never gets a child source, while K3 gets one without rows; the two cases differ
    // below.
    cards.childOf(0, QStringLiteral("varyant"), lineFields).addRow({QStringLiteral("Kırmızı")});
    cards.childOf(0, QStringLiteral("varyant"), lineFields).addRow({QStringLiteral("Mavi")});
    cards.childOf(2, QStringLiteral("varyant"), lineFields); // a child source without rows

    Report r;
    r.detail().source = &cards;
    r.detail().height = 5;
    r.detail().addField({0, 0, 20, 5}, QStringLiteral("KOD"));
    // Found under "varyant", the name used above, since case does not matter.
    DataBand& lines = r.detail().addSubDetail(QStringLiteral("VARYANT"), 4);
    lines.addField({10, 0, 30, 4}, QStringLiteral("RENK"));
    lines.header().height = 4;
    lines.header().addText({10, 0, 30, 4}, QStringLiteral("^ Renkler"));
    lines.footer().height = 2;
    // Reads the last child row, which is why "Mavi" is printed twice. Without any child row the
    // field comes out as an empty text.
    lines.footer().addField({10, 0, 30, 2}, QStringLiteral("RENK"));

    PreparedReport p = layOut(r);
    // By default a child source without rows prints neither header nor footer, so K3 looks just
    // like K2 here.
    EXPECT_EQ(p.pageTexts(0), (QStringList{"K1", "^ Renkler", "Kırmızı", "Mavi", "Mavi", "K2", "K3"}));

    lines.printIfEmpty = true;
    p = layOut(r);
    EXPECT_EQ(p.pageTexts(0), (QStringList{"K1", "^ Renkler", "Kırmızı", "Mavi", "Mavi", "K2", "K3", "^ Renkler", ""}))
        << "an empty child source prints its header and footer; no child source prints nothing";
}

TEST(Layout, HooksAlternatingColourAndHiddenBands)
{
    MemoryRowSource rows = numberedRows(4);
    Report r;
    DataBand& detail = r.detail();
    detail.source = &rows;
    detail.height = 5;
    detail.color = Qt::white;
    detail.alternateColor = QColor(243, 243, 243);
    Text& name = detail.addField({0, 0, 40, 5}, QStringLiteral("ADI"));
    // Starts empty because the hook supplies the text for each row; the name set below is what the
    // hook finds it by, in any case.
    Text& note = detail.addText({50, 0, 40, 5}, QString());
    note.name = QStringLiteral("NOT");
    // Runs before a row's band is placed, with the source standing on that row. One band serves
    // all rows, so a text set here stays until it is set again, and returning false leaves the row
    // out.
    detail.beforePrint = [&rows](Band& band) {
        const int no = rows.value(QStringLiteral("NO")).toInt();
        band.findAs<Text>(QStringLiteral("not"))->text = no % 2 ? QStringLiteral("tek") : QStringLiteral("çift");
        return no != 3; // the third row is left out
    };
    (void)name;
    Band& hidden = r.summary();
    hidden.addText({0, 0, 10, 5}, QStringLiteral("GİZLİ"));
    // A disabled band is skipped with its texts, so nothing may follow the last row.
    hidden.enabled = false;

    const PreparedReport p = layOut(r);
    EXPECT_EQ(p.pageTexts(0), (QStringList{"Satır 1", "tek", "Satır 2", "çift", "Satır 4", "çift"}));
    // The coloured ground of each row is a shape item, so the shapes in order give the colours of
    // the printed rows. If only printed rows were counted, row 4 would be the third and come out
    // white.
    std::vector<QColor> fills;
    const PreparedPage first = p.page(0);
    for (const PreparedItem& item : first.items)
        if (item.kind == Element::Kind::Shape)
            fills.push_back(item.background);
    EXPECT_EQ(fills, (std::vector<QColor>{Qt::white, QColor(243, 243, 243), QColor(243, 243, 243)}))
        << "rows 1, 2 and 4: the colour follows the row's place in the source";
}

TEST(Layout, TextsClipWrapGrowAndFitTheirWidth)
{
    Report r;
    Band& title = r.title();
    title.height = 10;
    // Far wider than the 20 mm it is given twice: once left at the default overflow, once wrapping
    // and growing.
    const QString longText = QStringLiteral("Şu uzun açıklama dar bir alana birkaç satır olarak kırılır");
    Text& clip = title.addText({0, 0, 20, 5}, longText);
    Text& wrap = title.addText({30, 0, 20, 5}, longText);
    wrap.overflow = Overflow::WrapAndGrow;
    Text& fit = title.addText({100, 0, 5, 5}, QStringLiteral("Sağa yaslı"), {}, Alignment::Right);
    fit.overflow = Overflow::AutoWidth;
    // Both "\r\n" and a lone "\r" end a line, so this gives three lines without any wrapping.
    Text& memo = title.addText({150, 0, 40, 5}, QStringLiteral("bir\r\niki\rüç"));
    r.summary().height = 5;
    r.summary().addText({0, 0, 20, 5}, QStringLiteral("SON"));

    const PreparedReport p = layOut(r);
    // Items keep the order in which the texts were added: the clipped one, the wrapped one, the
    // fitted one, the one with line ends, then the summary's "SON" at index 4.
    const std::vector<PreparedItem> items = p.page(0).items;
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ(items[0].lines, QStringList{longText}) << "a clipped text keeps one line";
    EXPECT_DOUBLE_EQ(items[0].rect.height(), 5);
    EXPECT_GT(items[1].lines.size(), 3);
    // A wrap takes the place of one blank, so joining the lines with blanks must give the full
    // text back with nothing lost.
    EXPECT_EQ(items[1].lines.join(u' '), longText);
    EXPECT_NEAR(items[1].rect.height(), items[1].lines.size() * items[1].lineHeight, 1e-9);
    EXPECT_GT(items[2].rect.width(), 5);
    // The right edge stays where the layout put it: 10 mm margin + 100 + 5 = 115 mm. The extra
    // width goes to the left.
    EXPECT_DOUBLE_EQ(items[2].rect.right(), 10 + 105) << "a right-aligned text grows to the left";
    EXPECT_EQ(items[3].lines, (QStringList{"bir", "iki", "üç"}));
    const double grownTitle = items[1].rect.bottom();
    EXPECT_NEAR(items[4].rect.top(), grownTitle, 1e-9) << "the title band grew with its text";
    (void)clip;
    (void)memo;
}

TEST(Layout, BandsTallerThanAPageAndBottomAlignedSummaries)
{
    MemoryRowSource rows = numberedRows(2);
    Report r;
    r.detail().source = &rows;
    // The body is 277 mm high without header or footer. A row that can never fit must still be
    // placed, one to a page, and not push the layout on to new pages without end.
    r.detail().height = 400; // taller than any A4 page body
    r.detail().addField({0, 0, 20, 5}, QStringLiteral("NO"));
    r.summary().height = 10;
    r.summary().alignToBottom = true;
    r.summary().addText({0, 0, 20, 5}, QStringLiteral("DİP"));
    const PreparedReport p = layOut(r);
    ASSERT_EQ(p.pageCount(), 3) << "each tall row on its own page, then the summary";
    EXPECT_EQ(p.pageTexts(2), QStringList{QStringLiteral("DİP")});
    // No page footer here, so the body ends at 287 mm and the 10 mm band starts at 277.
    EXPECT_NEAR(p.page(2).items[0].rect.top(), 297 - 10 - 10, 1e-9) << "at the foot of the body";
}

TEST(Layout, RowsAddedUnderCaptionsAtRunTime)
{
    MemoryRowSource rows = numberedRows(1);
    Report r;
    r.detail().source = &rows;
    Band& summary = r.summary();
    summary.color = QColor(255, 255, 200);
    // Places are written in pixels, and px turns them into the millimetres the layout works in.
    // The two captions serve as models for the texts added beneath them.
    const Text& account = summary.addText({px(10), 0, px(60), px(20)}, QStringLiteral("Hesap"));
    const Text& total = summary.addText({px(300), 0, px(90), px(20)}, QStringLiteral("Toplam"), {}, Alignment::Right);
    // Starts at the top of the band on purpose: adding the rows has to move it below the last of
    // them.
    Line& closing = summary.addLine({0, 0, px(700), 0});
    // One inner list per added row, with its texts in the order of the captions handed over in the
    // hook.
    std::vector<QStringList> subtotals{{QStringLiteral("TL"), QStringLiteral("1.234,50")},
                                       {QStringLiteral("USD"), QStringLiteral("10,00")}};
    summary.beforePrint = [&](Band& band) {
        // Elements are added to the band while its captions are still referred to from outside.
        // That works because the band holds them through pointers, so growing its list does not
        // move them.
        addCaptionedRows(band, {&account, &total}, subtotals, {}, &closing);
        return true;
    };

    const PreparedReport p = layOut(r);
    EXPECT_EQ(p.pageTexts(0), (QStringList{"Hesap", "Toplam", "TL", "1.234,50", "USD", "10,00"}));
    // Rows are 30 px apart: TL at 30, USD at 60, and the band ends at 90. The closing line sits at
    // 88, just inside the lower edge.
    EXPECT_NEAR(summary.height, px(2 * 30 + 30), 1e-9);
    EXPECT_NEAR(closing.rect.top(), px(88), 1e-9);
    // Elements count from 0: two captions, the line, the two texts for TL, then "USD" at 5 and its
    // amount at 6.
    const Text* usdTotal = dynamic_cast<const Text*>(summary.elements()[6].get());
    ASSERT_NE(usdTotal, nullptr);
    EXPECT_NEAR(usdTotal->rect.top(), px(60), 1e-9);
    // The added text keeps its caption's left edge, width and alignment so that amounts line up
    // with their title, and it has the band's own colour as background.
    EXPECT_DOUBLE_EQ(usdTotal->rect.left(), total.rect.left());
    EXPECT_DOUBLE_EQ(usdTotal->rect.width(), total.rect.width());
    EXPECT_EQ(usdTotal->alignment, Alignment::Right);
    EXPECT_EQ(usdTotal->font.family, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(usdTotal->font.bold);
    EXPECT_EQ(usdTotal->background, QColor(255, 255, 200));
}

// Pages are kept compactly and read back as they were laid out: a page of list rows in a few KB
// (it was over 100 KB), its items' places and texts unchanged.
TEST(Layout, PagesAreKeptCompactlyAndReadBackWhole)
{
    MemoryRowSource rows = numberedRows(5000);
    Report r;
    buildList(r, rows);
    r.detail().alternateColor = QColor(243, 243, 243);
    const PreparedReport p = layOut(r);
    // The first page takes 47 rows, and 4953 remain. Adding 50 before dividing by 51 rounds up:
    // 5003 / 51 = 98, so there are 99 pages, the last with 6 rows.
    ASSERT_EQ(p.pageCount(), 1 + (5000 - 47 + 50) / 51);
    // An average over all pages, so the longer first page and the short last one hardly matter.
    EXPECT_LT(p.storedBytes() / std::size_t(p.pageCount()), 4000u);

    const PreparedPage last = p.page(p.pageCount() - 1);
    // Index 50 is the 51st page. Before it lie the first page with 47 rows and 49 full pages of
    // 51, together 2546 rows, so it must begin with row 2547.
    const PreparedPage middle = p.page(50);
    ASSERT_FALSE(middle.items.empty());
    double top = 0;
    int texts = 0;
    for (const PreparedItem& item : middle.items) {
        // Leaves out the row colours, which are not texts, the page number, which is marked by its
        // page data, and the column title.
        if (item.kind != Element::Kind::Text || item.pageData != SystemData::None
            || item.lines.value(0) == QStringLiteral("No"))
            continue;
        const int number = item.lines.value(0).toInt();
        if (number == 0)
            continue; // the name beside it
        EXPECT_EQ(number, 47 + 49 * 51 + 1 + texts) << "rows in order";
        // The first row starts under the 10 mm margin and the 8 mm column header, at 18 mm; each
        // later one starts 5 mm below the row before.
        EXPECT_NEAR(item.rect.top(), texts == 0 ? 10 + 8 : top + 5, 1e-9);
        EXPECT_DOUBLE_EQ(item.rect.left(), 10);
        EXPECT_DOUBLE_EQ(item.rect.width(), 30);
        top = item.rect.top();
        ++texts;
    }
    // 259 mm of body hold 51 rows of 5 mm. The count also guards against a filter that passes over
    // everything and leaves the loop with nothing checked.
    EXPECT_EQ(texts, 51);
    EXPECT_EQ(p.pageTexts(p.pageCount() - 1).last(), QStringLiteral("Sayfa %1").arg(p.pageCount()));
    EXPECT_FALSE(last.items.empty());
}

// No column title is cut: a title wider than its column breaks between words, a word wider than the
// column takes a smaller font first; the header grows and its line moves below the titles; titles
// that fit stay as they were. The same for a sub-detail's header.
TEST(Layout, ColumnTitlesFitTheirColumns)
{
    MemoryRowSource rows = numberedRows(2);
    Report r;
    r.detail().source = &rows;
    r.detail().height = 5;
    r.detail().addField({0, 0, 20, 5}, QStringLiteral("NO"));
    Band& header = r.columnHeader();
    header.height = 7;
    const FontSpec bold{QStringLiteral("Times New Roman"), 10, true};
    struct Title {
        const char* text;
        double left;
        double width;
    };
    const Title titles[] = {
        {"No", 0, 12},               // fits
        {"Devreden Miktar", 13, 17}, // two words, one line too wide
        {"Açıklamalarınız", 31, 14}, // one word wider than its column
        {"Maliyet Toplamı (Kdv Hariç )", 46, 20},
        {"          Kalan          ", 67, 12}, // padded: fits without its blanks
    };
    // All titles start with the same font and the same 5 mm height, so differences in the result
    // come from their text and column width alone.
    for (const Title& t : titles)
        header.addText({t.left, 0.5, t.width, 5}, QString::fromUtf8(t.text), bold, Alignment::Right);
    // Lies at 6 mm in a 7 mm header, so a title that grows to two lines would run across it if it
    // stayed there.
    Line& under = header.addLine({0, 6, 190, 0.5});

    const PreparedReport p = layOut(r);
    const PreparedPage page = p.page(0);
    double lowestTitle = 0;
    for (const Title& t : titles) {
        SCOPED_TRACE(t.text);
        // Blanks are dropped on both sides before comparing, because a title may come back broken
        // into lines or without its padding.
        const auto found = std::find_if(page.items.begin(), page.items.end(), [&](const PreparedItem& item) {
            return item.kind == Element::Kind::Text
                && item.lines.join(u' ').remove(u' ') == QString::fromUtf8(t.text).remove(u' ');
        });
        ASSERT_NE(found, page.items.end());
        // Measured with the font the title ended up with, so a title set smaller is judged by its
        // final size.
        for (const QString& line : found->lines)
            EXPECT_LE(metrics::widthMm(found->font, line), t.width + 1e-6) << line.toStdString();
        EXPECT_LE(double(found->lines.size()) * found->lineHeight, found->rect.height() + 1e-6)
            << "no line cut off below";
        // Shrinking has a floor: a title may not go below 6 points, however narrow its column.
        EXPECT_GE(found->font.pointSize, 6);
        lowestTitle = std::max(lowestTitle, found->rect.bottom());
        const std::string_view title(t.text);
        if (title == "No") {
            EXPECT_EQ(found->lines, QStringList{QStringLiteral("No")});
        }
        if (title == "Devreden Miktar") {
            EXPECT_EQ(found->lines.size(), 2);
            EXPECT_EQ(found->font.pointSize, 10) << "words that fit keep their size";
        }
        // Four leading blanks pick out the padded title. Its padding is dropped, and what is left
        // fits, so it needs neither a second line nor a smaller font.
        if (title.starts_with("    ")) {
            EXPECT_EQ(found->lines, QStringList{QStringLiteral("Kalan")});
            EXPECT_EQ(found->font.pointSize, 10);
        }
        if (title == "Açıklamalarınız") {
            EXPECT_LT(found->font.pointSize, 10);
        }
    }
    // Preparing changes the band itself: its height and the place of its line, both measured
    // within the band, are larger than the 7 and 6 set above.
    EXPECT_GT(header.height, 7);
    EXPECT_GT(under.rect.top(), 6);
    // The report has a single line element, so the first line item on the page is the one under
    // the titles. Its place is measured on the page, like that of the lowest title it is compared
    // with.
    const auto line = std::find_if(page.items.begin(), page.items.end(),
                                   [](const PreparedItem& item) { return item.kind == Element::Kind::Line; });
    ASSERT_NE(line, page.items.end());
    EXPECT_GE(line->rect.top(), lowestTitle - 1e-6) << "the line stays under the titles";
}

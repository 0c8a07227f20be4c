/*
 * Checks the road from a stored label design to the printed sheet: table defaults, paper and bin,
 * the spread of labels over sheets, the warnings before printing, and the PDF. Tests that need
 * stored designs open a program folder and call firstDesign; others fill a labels::Design by hand.
 * Records go through singleRun or listRun into a PrintRun, through buildSheets into a report, then
 * to report::prepare or exportPdf, where the result is read back. Message boxes are scripted, so
 * the expected box and its answer are stated before the call that opens it.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/data/table_groups.h"
#include "labels/label_state.h"
#include "labels/sheet_builder.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/report.h"
#include "report/text_metrics.h"
#include "../support/external_tool.h"
#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"

namespace {

// The first text is the same for each record, so a test can count printed labels by it; the name
// goes to the second text and tells the records apart. The copies stay a QVariant, so a test can
// pass 0, -1 or 2.6 as a table field might hold them.
labels::LabelRecord record(const char* number, const char* symbology, const char* name, QVariant copies = 1)
{
    labels::LabelRecord r;
    r.number = QString::fromUtf8(number);
    r.symbology = QString::fromUtf8(symbology);
    r.texts[0] = QStringLiteral("Deneme İşyeri");
    r.texts[1] = QString::fromUtf8(name);
    r.copies = copies;
    return r;
}

// The design a new company gets, through the table's own rules.
labels::Design firstDesign(kvtest::ProgramFolderFixture& program)
{
    core::TData& data = program.data();
    core::modul_tablolarini_ac(data, QString::fromUtf8(core::kGroupLabels));
    // Nothing here writes to bar_dzyn: posting this one bar_bilgi row has to bring the design into
    // being. The caller therefore sees the defaults the tables fill in themselves.
    db::Table& list = data.bar_bilgi();
    list.append();
    list.fieldByName(QStringLiteral("Numarasi")).setAsString(QStringLiteral("869012345678"));
    list.post();
    // readDesign is handed the table and no row number, so the cursor is put on the first design
    // before reading.
    data.bar_dzyn().first();
    return labels::readDesign(data.bar_dzyn());
}

} // namespace

TEST(LabelTables, TheFirstLabelRowMakesDesignOneWithItsDefaults)
{
    kvtest::ProgramFolderFixture program;
    const labels::Design d = firstDesign(program);
    core::TData& data = program.data();
    EXPECT_EQ(data.bar_dzyn().recordCount(), 1);
    EXPECT_EQ(data.bar_dzyn().fieldByName(QStringLiteral("DIZAYN_ADI")).asString(), QStringLiteral("Dizayn-1"));
    EXPECT_EQ(data.bar_bilgi().fieldByName(QStringLiteral("Formati")).asString(), QStringLiteral("Code 128"));
    EXPECT_EQ(d.grid.across, 3);
    EXPECT_EQ(d.grid.down, 8);
    EXPECT_EQ(d.grid.labelWidth, 60);
    EXPECT_EQ(d.paper, QStringLiteral("Default"));
    EXPECT_EQ(d.barHeightPx, 45);
    EXPECT_TRUE(d.items[0].printed);
    EXPECT_FALSE(d.items[5].printed);
    EXPECT_EQ(d.items[2].left, 21);
    // The stored text has leading zeros but is read in base ten. 93 is below 256, so it fits in
    // the lowest byte, which is red; green and blue stay 0.
    EXPECT_EQ(d.items[2].font.color, QColor(93, 0, 0)); // "00000093" is the decimal colour 93
    EXPECT_TRUE(d.items[9].font.bold);
    EXPECT_EQ(data.bar_dzyn().fieldByName(QStringLiteral("F_COLOR_1")).asString(), QStringLiteral("-16777208"));

    // A second design asks for its name and keeps it empty; its empty items are filled before post.
    kvtest::ScriptedMessagesScope boxes;
    // Scripted before append and post, since the box opens while the table call is running. The
    // answer Ok brings no name with it, which is why DIZAYN_ADI is expected empty further down.
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Dizayn İsmi"), .text = QStringLiteral("Lütfen, bu yeni dizayna bir isim giriniz.")});
    db::Table& designs = data.bar_dzyn();
    designs.append();
    // The three fields are cleared after append, so whatever a new row starts with is gone and the
    // Arial, 10 and 0 read below must have been filled in by post.
    designs.fieldByName(QStringLiteral("F_NAME_7")).clear();
    designs.fieldByName(QStringLiteral("F_SIZE_7")).clear();
    designs.fieldByName(QStringLiteral("SOL_7")).clear();
    designs.post();
    EXPECT_TRUE(designs.fieldByName(QStringLiteral("DIZAYN_ADI")).asString().isEmpty());
    EXPECT_EQ(designs.fieldByName(QStringLiteral("F_NAME_7")).asString(), QStringLiteral("Arial"));
    EXPECT_EQ(designs.fieldByName(QStringLiteral("F_SIZE_7")).asFloat(), 10);
    EXPECT_EQ(designs.fieldByName(QStringLiteral("SOL_7")).asFloat(), 0);

    // Deleting asks; anything but Yes keeps the row. A bulk delete asks nothing.
    boxes->expectMessage(
        ui::Answer::No,
        {.title = QStringLiteral("Onayla"), .text = QStringLiteral("Bu Dizaynı Silmek İstediğinizden Emin Misiniz?")});
    // The answer No comes out of remove() as an exception, so a caller has to be ready to catch
    // it. The count of 2 after it shows that the row was left alone.
    EXPECT_ANY_THROW(designs.remove());
    EXPECT_EQ(designs.recordCount(), 2);
    // No box is scripted for this call. With DeleteQuestion::None the row goes straight away and
    // the count falls from 2 to 1.
    designs.remove(db::DeleteQuestion::None);
    EXPECT_EQ(designs.recordCount(), 1);
}

// The texts are measured as they are laid out, after report::prepare, so a change to the default
// positions, the default fonts or the clipping shows up here even when the stored design still
// looks reasonable.
TEST(SheetBuilder, TheDefaultLabelsTextsNeverTouch)
{
    kvtest::ProgramFolderFixture program;
    const labels::Design design = firstDesign(program);
    // The sample record's texts, and the longest prices a shop's own labels carry.
    const struct {
        const char* price1;
        const char* price2;
    } cases[] = {{"Fiyatı: 100 TL", "K.Kartı: 120 TL"}, {"12.345,67 TL", "99.999,99 TL"}, {"1.234,5 USD", "1.299 EUR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price1);
        labels::LabelRecord r = record("12345", "Code 128", "Ürün Adı");
        r.texts[2] = QString::fromUtf8(c.price1);
        r.texts[3] = QString::fromUtf8(c.price2);
        r.texts[4] = QStringLiteral("ST0001");
        // The arguments after the record are the first slot, the copies and the slots on a sheet:
        // one label in slot 1. Each price text then occurs once on the page and can be looked up
        // by its wording.
        auto report = labels::buildSheets(design, labels::singleRun(r, 1, 1, design.grid.capacity()));
        const report::PreparedReport prepared = report::prepare(*report);
        ASSERT_EQ(prepared.pageCount(), 1);
        // Each printed text's ink: as wide as its line, cut at its box (the label's right edge).
        std::vector<std::pair<QString, QRectF>> inks;
        for (const report::PreparedItem& item : prepared.page(0).items) {
            // Items of another kind, such as the symbol, and texts with an empty first line leave
            // no text ink, so they are kept out of the list. The second and third tests also guard
            // the lines.front() calls below.
            if (item.kind != report::Element::Kind::Text || item.lines.isEmpty() || item.lines.front().isEmpty())
                continue;
            // The box can be wider than its text, so comparing boxes would report overlaps that
            // nobody sees on paper. The smaller of the two widths is what gets printed: a short
            // text counts with its own width, a long one with the width of its box.
            const double width = std::min(item.rect.width(), report::metrics::widthMm(item.font, item.lines.front()));
            inks.emplace_back(item.lines.front(), QRectF(item.rect.topLeft(), QSizeF(width, item.lineHeight)));
        }
        // Finds a text by its exact wording. For a text that was not printed it records the
        // failure and returns an empty rectangle; that failure is needed, because an empty first
        // rectangle ends at 0 and would pass the distance check below.
        const auto ink = [&](const QString& text) {
            for (const auto& [t, rect] : inks)
                if (t == text)
                    return rect;
            ADD_FAILURE() << "not printed: " << text.toStdString();
            return QRectF();
        };
        const QRectF first = ink(r.texts[2]);
        const QRectF second = ink(r.texts[3]);
        EXPECT_LE(first.right() + 0.5, second.left()) << "half a millimetre at least between the two prices";
        // The ink was capped at the box width, so it equals the full text width just when nothing
        // was cut off. The 0.01 mm allows for rounding in the measurement.
        EXPECT_GE(ink(r.texts[3]).width() + 0.01, report::metrics::widthMm(design.items[3].font, r.texts[3]))
            << "the second price is not cut by the label's edge";
    }
}

// A known paper name is matched whatever its case and comes out in its usual spelling, so "a4"
// gives "A4". "Ozel", "new" and an empty name with 100 × 150 mm become "Custom", while the unknown
// "Papyrus" with 0 × 0 falls back to A4. "Default" is passed on as it stands.
TEST(SheetBuilder, PaperFollowsTheDesign)
{
    const struct {
        const char* paper;
        const char* orientation;
        double width, height; // KAGIT_ENI, KAGIT_BOYU
        const char* expected;
        bool landscape;
    } cases[] = {
        {"A4", "DİKEY", 0, 0, "A4", false},           {"a4", "YATAY", 0, 0, "A4", true},
        {"Letter", "yatay", 0, 0, "Letter", false}, // only "YATAY" turns the page
        {"Ozel", "DİKEY", 100, 150, "Custom", false}, {"new", "DİKEY", 100, 150, "Custom", false},
        {"", "DİKEY", 100, 150, "Custom", false},     {"Papyrus", "DİKEY", 0, 0, "A4", false},
        {"Default", "DİKEY", 0, 0, "Default", false},
    };
    for (const auto& c : cases) {
        labels::Design d;
        d.paper = QString::fromUtf8(c.paper);
        d.orientation = QString::fromUtf8(c.orientation);
        d.paperWidth = c.width;
        d.paperHeight = c.height;
        report::Report r;
        labels::applyPaper(r, d);
        EXPECT_EQ(r.page.paperName, QString::fromUtf8(c.expected)) << c.paper;
        EXPECT_EQ(r.page.orientation == report::Orientation::Landscape, c.landscape) << c.paper;
        // The custom size has a meaning for "Custom" paper alone, and each such case above uses
        // 100 × 150 mm, so one constant serves them all.
        if (r.page.paperName == QStringLiteral("Custom")) {
            EXPECT_EQ(r.page.customSizeMm, QSizeF(100, 150));
        }
    }
}

TEST(SheetBuilder, TheDesignsOutputBinGoesToThePage)
{
    const struct {
        const char* bin;
        const char* source;
        QPrinter::PaperSource printer;
    } cases[] = {{"Auto", "Auto", QPrinter::Auto},
                 {"Manual", "Manual", QPrinter::Manual},
                 {"lower", "lower", QPrinter::Lower},
                 {"", "Auto", QPrinter::Auto},
                 {"Tepsi 9", "Tepsi 9", QPrinter::Auto}};
    // The bin is handled in two steps. applyPaper keeps the design's wording on the page and turns
    // an empty one into "Auto"; paperSourceOf later maps the wording to Qt's value. So "Tepsi 9"
    // stays readable on the page but prints from QPrinter::Auto, and "lower" is found in spite of
    // its small letter.
    for (const auto& c : cases) {
        labels::Design d;
        d.bin = QString::fromUtf8(c.bin);
        report::Report r;
        labels::applyPaper(r, d);
        EXPECT_EQ(r.page.paperSource, QString::fromUtf8(c.source)) << c.bin;
        EXPECT_EQ(report::paperSourceOf(r.page.paperSource), c.printer) << c.bin;
    }
}

TEST(SheetBuilder, AListPrintPastTheSheetRunsOnToTheNextAndThePdfCarriesEveryLabel)
{
    kvtest::ProgramFolderFixture program;
    labels::Design design = firstDesign(program);
    design.paper = QStringLiteral("A4");

    // Records of 0, 2 and 1 copies and one of -1 and one of 2.6 (rounded to 3): six labels from
    // slot 21 of a 24-label sheet fill 21–24 and 1–2 of a second sheet.
    std::vector<labels::LabelRecord> records = {
        record("111", "Code 128", "Sıfır Ürün", 0),   record("869012345678", "EAN 13", "Çikolata", 2),
        record("9638507", "EAN 8", "Şeker", 1),       record("222", "Code 128", "Eksi Ürün", -1),
        record("KALV-7", "Code 39", "Üç Kopya", 2.6),
    };
    // Traced by record, the copies are 0, 2, 1, 0 and 3, six in all. Slots 21 to 24 take four of
    // them, so two are left for the second sheet.
    const labels::PrintRun run = labels::listRun(records, 21, design.grid.capacity());
    ASSERT_EQ(run.labelCount(), 6);
    ASSERT_EQ(run.sheetCount(), 2);

    auto report = labels::buildSheets(design, run);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("etiket.pdf"));
    report::exportPdf(*report, pdf);

    const testsupport::ToolResult info = testsupport::runTool(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.ok()) << info.describe(QStringLiteral("pdfinfo")).toStdString();
    // The \b after the 2 keeps a count such as 20 or 21 from matching.
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
    const testsupport::ToolResult text = testsupport::pdfText(pdf);
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString all = QString::fromUtf8(text.out);
    // pdftotext ends each page with a form feed, so two pages split into two texts and an empty
    // rest. That is why the size is checked with "at least".
    const QStringList pages = all.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    // Sheet 1: both copies of the chocolate, the sugar and one of the three; sheet 2: the other two.
    EXPECT_EQ(pages[0].count(QStringLiteral("8690123456789")), 2) << pages[0].toStdString();
    EXPECT_EQ(pages[0].count(QStringLiteral("Çikolata")), 2);
    // The records hold their numbers without the check digit, and the symbol's printed text
    // carries it. For 9638507 the weights 3 and 1 in turn give 27+6+9+8+15+0+21 = 86, and 4 more
    // reach 90, hence 96385074. The EAN 13 above gets its 9 in the same manner.
    EXPECT_EQ(pages[0].count(QStringLiteral("96385074")), 1);
    EXPECT_EQ(pages[0].count(QStringLiteral("Üç Kopya")), 1);
    EXPECT_EQ(pages[1].count(QStringLiteral("Üç Kopya")), 2) << pages[1].toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Sıfır Ürün")));
    EXPECT_FALSE(all.contains(QStringLiteral("Eksi Ürün")));
    // This text stands on each label whatever its record, so counting it over the whole PDF counts
    // the labels: six, the same as run.labelCount().
    EXPECT_EQ(all.count(QStringLiteral("Deneme İşyeri")), 6);
}

TEST(SheetBuilder, ASingleRecordFillsItsSlotsFromTheFirstSlotOnly)
{
    // Built by hand, with no program folder or tables, so the single printed item below is what
    // the test depends on.
    labels::Design design;
    design.paper = QStringLiteral("A4");
    design.items[0].printed = true;
    design.items[0].left = 50; // a long text 50 mm into a 60 mm label
    design.items[0].overflow = 0;
    labels::LabelRecord r = record("123", "Code 128", "x");
    r.texts[0] = QStringLiteral("Uzun bir ürün açıklaması");
    // Three copies from slot 5 take slots 5, 6 and 7, which is the first and last checked below.
    const labels::PrintRun run = labels::singleRun(r, 5, 3, design.grid.capacity());
    ASSERT_EQ(run.sheetCount(), 1);
    EXPECT_EQ(run.sheet(0).first, 5);
    EXPECT_EQ(run.sheet(0).last, 7);

    auto report = labels::buildSheets(design, run);
    report::PreparedReport prepared = report::prepare(*report);
    ASSERT_EQ(prepared.pageCount(), 1);
    // With 10 mm left to the label's edge the text does not fit, yet pageTexts has to give it
    // whole, once for each of the three slots and not for the other 21.
    const QStringList texts = prepared.pageTexts(0);
    EXPECT_EQ(texts.count(QStringLiteral("Uzun bir ürün açıklaması")), 3);
}

TEST(SheetBuilder, TheFitCheckWarnsOfASymbolLargerThanItsLabel)
{
    labels::Design d; // 60 × 30 mm labels, symbol at 3/10 mm
    labels::LabelRecord r = record("869012345678", "EAN 13", "x");
    d.barHeightPx = 45; // 12 mm: 12 + 10 fits 30
    EXPECT_TRUE(labels::fitWarnings(d, r).isEmpty());
    // The bar height is converted at 96 px to the inch and rounded to whole millimetres: 45 px is
    // 11.9, so 12, and 96 px is 25.4, so 25. The message below shows these rounded numbers, 25 +
    // 10 = 35.
    d.barHeightPx = 96; // 25 mm + 10 > 30
    QStringList w = labels::fitWarnings(d, r);
    ASSERT_EQ(w.size(), 1);
    // The whole text is compared, with its \r line breaks and the runs of blanks before the
    // colons, so a change to the spacing alone fails here too.
    EXPECT_EQ(w[0],
              QStringLiteral("Yazdığınız Barkod Numarası - Tanımladığınız Etikete SIĞMIYOR!\r\r"
                             "Barkod Numarasının Yaklaşık Yüksekliği   : 25 mm\r"
                             "Barkodun Dizaynı- Üst Mesafe                : 10 mm Belirtilmiş.\r"
                             "Oluşan Yükseklik Değeri Toplamı              : 35 mm\r\r"
                             "Bir Etiketin Ölçüsü-Yükseklik                     : 30 mm Belirtilmiş.\r"
                             "******** ******** ******** ******** ******** ******** \r\r\r\r"
                             "Ne Yapabilirsiniz ?\r"
                             "* Barkodun Dizaynı - Bar Boyu nu Kısaltabilirsiniz..\r"
                             "* Barkodun Dizaynı - Üst Mesafeyi Azaltabilirsiniz..\r"
                             "* Bir Etiketin Ölçüsü - Yüksekliği Artırabilirsiniz..\r"));

    // Turned by 90: BAR_BOYU is the width (25 + 3 fits 60); the EAN 13's length (about 28 mm
    // with its margins) + 10 exceeds a 30 mm label; with no left offset its hint is left out.
    d.rotation = 90;
    d.grid.barcodeLeft = 0;
    w = labels::fitWarnings(d, r);
    // Width and height are weighed separately. On the turned label 25 + 0 fits 60, so the one
    // warning left is about the height, where the symbol's length now counts; that is why it
    // advises a shorter barcode.
    ASSERT_EQ(w.size(), 1);
    EXPECT_TRUE(w[0].contains(QStringLiteral("* Yazdığınız Barkodu Kısaltabilirsiniz..")));
    d.grid.labelWidth = 20;
    w = labels::fitWarnings(d, r);
    // Now 25 + 0 also exceeds the 20 mm width, so both warnings come, the width's first. The order
    // matters to the checks of w[0] that follow.
    ASSERT_EQ(w.size(), 2);
    EXPECT_TRUE(w[0].startsWith(QStringLiteral("Yazdığınız Barkod Numarası - Tanımladığınız Etikete SIĞMIYOR!\r\r"
                                               "Barkod Numarasının Yaklaşık Genişliği : 25 mm\r")));
    EXPECT_FALSE(w[0].contains(QStringLiteral("Sol Mesafeyi")));
}

// At 0 and 180 degrees, while the card is open, the card's preview symbol length + the left
// offset is weighed against the label's width, before the height.
TEST(SheetBuilder, TheFitCheckWeighsTheCardsSymbolWidthAtZeroAndHalfATurn)
{
    labels::LabelRecord r = record("869012345678", "EAN 13", "x");
    // The sum may equal the label's width: 56.6 rounds to 57, and 57 + 3 = 60 still fits, while
    // 57.6 rounds to 58 and 61 does not. At 180 degrees 40 + 3 = 43 is weighed against 40. An
    // empty optional skips the check altogether, even on a 20 mm label.
    const struct {
        int rotation;
        std::optional<double> cardWidthMm;
        double labelWidth;
        int warnings;
    } cases[] = {
        {0, std::nullopt, 20, 0}, // the card is not open: no width check
        {0, 56.6, 60, 0},         // 57 + 3 = 60 fits
        {0, 57.6, 60, 1},         // 58 + 3 > 60
        {180, 40, 40, 1},
        {90, 80, 60, 0},          // turned: the card's length plays no part in the width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        labels::Design d;
        d.rotation = c.rotation;
        d.grid.labelWidth = c.labelWidth;
        // A label this tall leaves room for the symbol at each of the rotations tried, so the
        // height adds no warning and the counts above are about the width.
        d.grid.labelHeight = 100;
        EXPECT_EQ(labels::fitWarnings(d, r, c.cardWidthMm).size(), c.warnings);
    }
    labels::Design d;
    // The untouched design has 60 mm labels with the symbol 3 mm in, so a card width of 58 gives
    // 61 and goes over by one. Its height fits, hence a single warning.
    QStringList w = labels::fitWarnings(d, r, 58);
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0],
              QStringLiteral("Yazdığınız Barkod Numarası - Tanımladığınız Etikete SIĞMIYOR!\r\r"
                             "Barkod Numarasının Yaklaşık Genişliği   : 58 mm\r"
                             "Barkodun Dizaynı- Sol Mesafe               : 3 mm Belirtilmiş.\r"
                             "Oluşan Genişlik Değeri Toplamı              : 61 mm\r\r"
                             "Bir Etiketin Ölçüsü-Genişlik                     : 60 mm Belirtilmiş.\r"
                             "******** ******** ******** ******** ******** ******** \r\r\r\r"
                             "Ne Yapabilirsiniz ?\r"
                             "* Yazdığınız Barkodu Kısaltabilirsiniz..\r"
                             "* Barkodun Dizaynı - Sol Mesafeyi Azaltabilirsiniz..\r"
                             "* Bir Etiketin Ölçüsü - Genişliği Artırabilirsiniz..\r"));
    // An empty number has no length: its hint is left out, the offset's stays.
    d.grid.labelWidth = 2;
    // A width of 0 is not the same as no width: the check still runs, and 0 + 3 is more than the 2
    // mm label.
    w = labels::fitWarnings(d, r, 0);
    ASSERT_EQ(w.size(), 1);
    EXPECT_FALSE(w[0].contains(QStringLiteral("Kısaltabilirsiniz")));
    EXPECT_TRUE(w[0].contains(QStringLiteral("Sol Mesafeyi")));
}

// The sheet's report tells each part of the page setup its printer does not take in a "HATA"
// box: the paper by its name, the output bin, the landscape turn.
TEST(SheetBuilder, APageSetupThePrinterRefusesIsToldInHataBoxes)
{
    labels::Design d;
    d.paper = QStringLiteral("Env10");
    // The 24 is the 3 × 8 capacity of the untouched design's grid, written out here.
    const auto report = labels::buildSheets(d, labels::singleRun(record("1", "Code 128", "a"), 1, 1, 24));
    // buildSheets puts this callback on the page. It is asserted first because the loop below
    // calls it directly, and that way no printer has to refuse anything.
    ASSERT_TRUE(report->page.refused);
    const struct {
        report::PageRefusal refusal;
        QString text;
    } cases[] = {
        {report::PageRefusal::PaperSize,
         QStringLiteral("Sayfa Yapısında Belirttiğiniz; Kağıt Boyutu (Env10) Windows İşletim Sisteminiz Tarafından "
                        "Tanınmıyor.\r\rLütfen, öncelikle Denetim Masası > Yazıcılar bölümünden, yazıcınızın tanıdığı "
                        "kağıt boyutlarına bakarak\r Kestrova Programından Farklı Bir Kağıt Boyutu Seçiniz.")},
        {report::PageRefusal::PaperSource,
         QStringLiteral("Sayfa Yapısında Belirttiğiniz; Çıkış Birimi Sisteminiz Tarafından Tanınmıyor.\rLütfen Farklı "
                        "Bir Çıkış Birimi Seçiniz.")},
        {report::PageRefusal::Orientation, QStringLiteral("Sayfa yatay hale getirilemedi")},
    };
    kvtest::ScriptedMessagesScope boxes;
    for (const auto& c : cases) {
        // The box opens inside the refused() call, so it is expected just before it. Taking one
        // case at a time ties each refusal to its own text; the paper's text must also carry the
        // design's name, Env10.
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA"), .text = c.text, .icon = ui::Icon::Error});
        report->page.refused(c.refusal);
    }
}

// The card's previews and the printed sheet read an empty BAR_BOYU and empty quiet-zone margins
// each in its own way: the previews 55 px and 5 each, the sheet its template symbol's values
// (45 px; left 5, top 0, right 5, bottom 0). Stored values are the same for both.
TEST(LabelTables, ThePreviewsAndTheSheetReadEmptyBarValuesEachTheirOwnWay)
{
    kvtest::ProgramFolderFixture program;
    // The returned design is not needed. The call is made for what it leaves behind: one design
    // row, with the table's cursor on it, which the edit() calls below change.
    firstDesign(program);
    db::Table& designs = program.data().bar_dzyn();
    const char* const fields[] = {"BAR_BOYU", "BARKOD_SOL_MARGIN", "BARKOD_UST_MARGIN", "BARKOD_SAG_MARGIN",
                                  "BARKOD_ALT_MARGIN"};
    const struct {
        const char* stored; // every field holds it; nullptr: all empty
        double previewBar, sheetBar;
        int preview[4], sheet[4]; // left, top, right, bottom
    } cases[] = {
        {nullptr, 55, 45, {5, 5, 5, 5}, {5, 0, 5, 0}},
        {"7", 7, 7, {7, 7, 7, 7}, {7, 7, 7, 7}},
        {"0", 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    // The same row is edited in each round, and all five fields are written each time, so nothing
    // of the round before stays. The last round matters most: a stored 0 is a value and must come
    // back as 0, not as the 55 or 45 that stand in for an empty field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "empty");
        designs.edit();
        for (const char* f : fields) {
            if (c.stored)
                designs.fieldByName(QLatin1String(f)).setAsString(QLatin1String(c.stored));
            else
                designs.fieldByName(QLatin1String(f)).clear();
        }
        designs.post();
        // Both readers get the same posted row, so a difference between the two results comes from
        // the readers themselves.
        const labels::Design preview = labels::readPreviewDesign(designs);
        const labels::Design sheet = labels::readDesign(designs);
        EXPECT_EQ(preview.barHeightPx, c.previewBar);
        EXPECT_EQ(sheet.barHeightPx, c.sheetBar);
        // The extra parentheses are needed: the macro would otherwise take the commas inside the
        // braces as separators between its own arguments.
        EXPECT_EQ((std::array<int, 4>{preview.marginLeft, preview.marginTop, preview.marginRight, preview.marginBottom}),
                  (std::array<int, 4>{c.preview[0], c.preview[1], c.preview[2], c.preview[3]}));
        EXPECT_EQ((std::array<int, 4>{sheet.marginLeft, sheet.marginTop, sheet.marginRight, sheet.marginBottom}),
                  (std::array<int, 4>{c.sheet[0], c.sheet[1], c.sheet[2], c.sheet[3]}));
    }
}

TEST(SheetBuilder, ARunKeepsEachRecordOnceAndWorksItsSheetsOutAsTheSplitDoes)
{
    // The sheets and their labels agree with the split of the same count.
    for (int total : {1, 7, 23, 24, 25, 100})
        for (int first : {1, 2, 13, 24}) {
            labels::PrintRun run;
            // The labels are shared between two records, the odd one going to the second. For a
            // total of 1 the first record gets 0 copies, so a record without labels is covered as
            // well.
            run.add(record("1", "Code 128", "a"), total / 2);
            run.add(record("2", "Code 128", "b"), total - total / 2);
            run.setSlots(first, 24);
            const std::vector<labels::SheetSlots> split = labels::splitSheets(total, first, 24);
            // Asserted, since the loop below uses the sheet's number as an index into split.
            ASSERT_EQ(run.sheetCount(), qint64(split.size())) << total << " from " << first;
            // Counts on across the sheets, from 0, and is advanced by the innermost loop. At the
            // start of sheet k it must therefore equal firstLabelOf(k). With a total of 7, labels
            // 0 to 2 belong to record "1" and 3 to 6 to record "2".
            qint64 label = 0;
            for (qint64 k = 0; k < run.sheetCount(); ++k) {
                EXPECT_EQ(run.sheet(k).first, split[size_t(k)].first);
                EXPECT_EQ(run.sheet(k).last, split[size_t(k)].last);
                EXPECT_EQ(run.firstLabelOf(k), label);
                // sheetOf cuts out one sheet as a run of its own, whose labels are numbered from 0
                // again; that is why i and label are counted side by side.
                const labels::PrintRun one = labels::sheetOf(run, k);
                ASSERT_EQ(one.labelCount(), split[size_t(k)].count());
                for (qint64 i = 0; i < one.labelCount(); ++i, ++label)
                    EXPECT_EQ(one.label(i).number, QString::fromLatin1(label < total / 2 ? "1" : "2")) << label;
            }
        }

    // Eight rows of the most copies: 800,000 labels in 33,334 sheets, eight records kept.
    std::vector<labels::LabelRecord> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back(record(std::to_string(i).c_str(), "Code 128", "x", labels::kMaxCopies));
    const labels::PrintRun big = labels::listRun(rows, 1, 24);
    EXPECT_EQ(big.labelCount(), 800000);
    EXPECT_EQ(big.records().size(), 8u);
    // 33,333 full sheets hold 799,992 labels; the 8 left over need one sheet more, which is the
    // one numbered 33333.
    EXPECT_EQ(big.sheetCount(), 33334);
    EXPECT_EQ(big.sheet(33333).count(), 800000 % 24);
    EXPECT_EQ(big.label(799999).number, QStringLiteral("7"));
    // Sheet 4166 starts at label 4166 × 24 = 99,984, so its label 15 is 99,999, the last of row 0,
    // and label 16 is the first of row 1.
    EXPECT_EQ(labels::sheetOf(big, 4166).label(15).number, QStringLiteral("0")) << "label 99,999";
    EXPECT_EQ(labels::sheetOf(big, 4166).label(16).number, QStringLiteral("1")) << "label 100,000";
}

TEST(SheetBuilder, RowsWhoseNumberCannotBeDrawnAreNamedBeforePrinting)
{
    const std::vector<labels::LabelRecord> records = {
        record("96385074", "EAN 8", "ok"),                 // 1: right check digit
        record("96385075", "EAN 8", "wrong check"),        // 2
        record("", "EAN 13", "no number"),                 // 3: prints no symbol by design
        record("abc", "Code 39", "lower case"),            // 4
        record("12X4", "Codabar", "none printed", 0),      // 5: no label in a list print
        record("Şeker", "Code 128", "outside Latin-1"),    // 6: zint's own reason, in Turkish
    };
    // With true, rows that print no copies are passed over, so row 5 is not listed. The numbers in
    // the answer are places in the given list counted from 1, not places among the bad rows, so a
    // user can find the row.
    const QStringList list = labels::unprintableSymbolRows(records, true);
    ASSERT_EQ(list.size(), 3) << list.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(list[0].startsWith(QStringLiteral("2. satır: 96385075 (EAN 8) - EAN 8 kontrol hanesi yanlış")));
    EXPECT_TRUE(list[1].startsWith(QStringLiteral("4. satır: abc (Code 39) - ")));
    EXPECT_TRUE(list[2].startsWith(QStringLiteral("6. satır: Şeker (Code 128) - Barkod numarasında Code 128")))
        << list[2].toStdString();
    // The reason shown has to be Turkish throughout, so the English words that zint's own messages
    // begin with must not come through.
    for (const QString& line : list)
        EXPECT_FALSE(line.contains(QStringLiteral("Error")) || line.contains(QStringLiteral("Invalid")))
            << line.toStdString();
    // With false, row 5 counts in spite of its 0 copies: rows 2, 4, 5 and 6. Row 3 stays out in
    // both cases, because an empty number is no fault.
    EXPECT_EQ(labels::unprintableSymbolRows(records, false).size(), 4) << "a single print counts no copies";
    const QString text = labels::unprintableSymbolsText(list);
    EXPECT_TRUE(text.contains(list[0]) && text.contains(list[2]));
}

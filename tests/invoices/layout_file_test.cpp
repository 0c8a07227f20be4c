// Layout files: a layout written and read back whole, files that are no layouts refused with a
// message (and an outside entity never read), a layout filled with a document's fields, lines and
// tagged lines; a design's layout file generated from its kind's template into the company folder
// and printed, generated again without doubling, a missing file said, a failed template copy
// stopping the generation with the stamp unchanged.

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "db/table.h"
#include "designs/default_designs.h"
#include "designs/design_kinds.h"
#include "designs/document_print.h"
#include "designs/forms/f_dzyn_U.h"
#include "report/layout_file.h"
#include "designs/layout_generation.h"
#include "invoice_fixture.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/prepared_report.h"
#include "report/report.h"
#include "report/row_source.h"
#include "report/units.h"
#include "ui/navigator.h"

namespace kvtest {
namespace {

namespace L = report::layout;

// Fills in only the name, place and text; the kind and the other settings keep the defaults of
// L::Object. Callers pass an empty text where the content is to come from a field, a tag or
// nowhere.
L::Object textObject(const QString& name, QRectF rect, const QString& text)
{
    L::Object o;
    o.name = name;
    o.rect = rect;
    o.text = text;
    return o;
}

// A layout with something of every kind the format holds.
L::LayoutFile everyKindOfLayout()
{
    // The result is built by value: push_back stores a copy, so an object or nested band has to be
    // complete before it is added to its parent. A change made to the local variable afterwards
    // would not reach the layout.
    L::LayoutFile file;
    file.title = QStringLiteral("Sipariş Fişi");
    file.page.paper = QStringLiteral("Custom");
    // The fractions here, in the top margin and in the detail height make a rounding to whole
    // numbers show up.
    file.page.customSizeMm = QSizeF(80, 140.5);
    file.page.orientation = report::Orientation::Landscape;
    // The order is left, top, right, bottom; the round trip test looks for 4.25 as the top margin.
    file.page.marginsMm = {3, 4.25, 0, 0};
    file.page.bin = QStringLiteral("Manual");

    L::Band title;
    title.kind = L::BandKind::Title;
    title.name = QStringLiteral("fat_ust");
    title.height = 125;
    title.color = QColor(235, 235, 235);
    // The angle brackets, ampersand, quotes and line break mean something in XML or are easily
    // lost there, and the Turkish letters need the right encoding. The text has to come back with
    // all of them.
    L::Object label =
        textObject(QStringLiteral("Memo1"), {3, 15, 280, 25}, QStringLiteral("Şirket <A&B> \"Özel\"\nİkinci satır"));
    label.font = {QStringLiteral("Verdana"), 12, true, true, true, true, QColor(0, 0, 128)};
    label.alignment = report::Alignment::Center;
    label.overflow = report::Overflow::WrapAndGrow;
    // Left, top, right and bottom, then the width and the colour. Only the top side is off, so a
    // reader that stored one flag for the whole frame or swapped the top with another side would
    // be caught.
    label.frame = {true, false, true, true, 2, QColor(128, 0, 0)};
    label.background = QColor(255, 255, 236);
    title.objects.push_back(label);
    // An object with no text of its own: the tag and its text say what to fill in. It is invisible
    // as well, so the round trip also has to keep a switched off flag.
    L::Object computed = textObject(QStringLiteral("Memo2"), {10, 40, 100, 21}, {});
    computed.tag = 9;
    computed.tagText = QStringLiteral("CARI_BAKIYESI");
    computed.visible = false;
    title.objects.push_back(computed);
    L::Object date = textObject(QStringLiteral("Memo3"), {200, 0, 80, 18}, QStringLiteral("Tarih : "));
    date.system = report::SystemData::Date;
    date.onlyWhenSeveralPages = true;
    title.objects.push_back(date);
    L::Object picture;
    picture.kind = L::Object::Kind::Picture;
    picture.name = QStringLiteral("Picture1");
    picture.rect = {0, 60, 64, 48};
    picture.file = QStringLiteral("/var/logo ş.png");
    picture.imageMode = report::ImageMode::Stretch;
    title.objects.push_back(picture);
    L::Band child;
    child.kind = L::BandKind::Child;
    child.name = QStringLiteral("Child1");
    child.height = 20;
    L::Object rule;
    rule.kind = L::Object::Kind::Line;
    rule.name = QStringLiteral("Line1");
    // The rectangle is wide and flat while the orientation is vertical. The orientation therefore
    // cannot be worked out from the shape and has to be stored by itself.
    rule.rect = {0, 1, 300, 0};
    rule.orientation = Qt::Vertical;
    rule.lineWidthPx = 2;
    rule.lineColor = QColor(216, 216, 216);
    child.objects.push_back(rule);
    // The child band goes into the title's own list, not into the file's, so Line1 can be found
    // only by a search that goes down into nested bands.
    title.bands.push_back(child);
    file.bands.push_back(title);

    L::Band detail;
    detail.kind = L::BandKind::Detail;
    detail.name = QStringLiteral("MasterData1");
    detail.dataset = QStringLiteral("c_hrkt4");
    detail.height = 17.5;
    detail.alternateColor = QColor(251, 251, 251);
    L::Object field = textObject(QStringLiteral("Memo4"), {0, 1, 62, 15}, {});
    field.dataset = QStringLiteral("c_hrkt4");
    field.field = QStringLiteral("ISL_TRH");
    detail.objects.push_back(field);
    // A disabled band inside the detail, with a header and a footer of its own. This gives three
    // levels: MasterData1, DetailData1, then GroupHeader1 and GroupFooter1.
    L::Band sub;
    sub.kind = L::BandKind::SubDetail;
    sub.name = QStringLiteral("DetailData1");
    sub.dataset = QStringLiteral("f_hrkt4");
    sub.height = 15;
    sub.enabled = false;
    L::Band head;
    head.kind = L::BandKind::Header;
    head.name = QStringLiteral("GroupHeader1");
    head.height = 16;
    head.objects.push_back(
        textObject(QStringLiteral("Memo5"), {20, 1, 110, 14}, QStringLiteral("^ Faturanın Detayı :")));
    sub.bands.push_back(head);
    L::Band foot;
    foot.kind = L::BandKind::Footer;
    foot.name = QStringLiteral("GroupFooter1");
    foot.height = 4;
    L::Object box;
    box.kind = L::Object::Kind::Rectangle;
    box.name = QStringLiteral("Shape1");
    box.rect = {0, 0, 10, 4};
    box.frame = report::Frame::all();
    foot.objects.push_back(box);
    sub.bands.push_back(foot);
    // The inner band is added last, once its header and footer are in it, because the copy taken
    // here is the one that is written.
    detail.bands.push_back(sub);
    file.bands.push_back(detail);

    L::Band summary;
    summary.kind = L::BandKind::Summary;
    summary.name = QStringLiteral("fat_alt");
    summary.height = 90;
    summary.alignToBottom = true;
    file.bands.push_back(summary);
    return file;
}

// Sends the sample layout through a real file and checks it twice: first as bytes against the
// original, then value by value through the lookup functions.
TEST(LayoutFileTest, ARoundTripKeepsEveryPartOfTheLayout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fr3_bilgi_fisi_7.fr3"));
    const L::LayoutFile written = everyKindOfLayout();
    L::writeLayoutFile(written, path);
    const L::LayoutFile read = L::readLayoutFile(path);

    // Written again, the file is the same byte for byte: nothing was lost or changed on the way.
    EXPECT_EQ(L::layoutBytes(read), L::layoutBytes(written));

    // Equal bytes cannot show a part that the writer itself leaves out, since both sides would
    // lack it. The values from here on are therefore compared with literals.
    EXPECT_EQ(read.version, L::kFormatVersion);
    EXPECT_EQ(read.title, QStringLiteral("Sipariş Fişi"));
    EXPECT_EQ(read.page.paper, QStringLiteral("Custom"));
    EXPECT_EQ(read.page.customSizeMm, QSizeF(80, 140.5));
    EXPECT_EQ(read.page.orientation, report::Orientation::Landscape);
    EXPECT_DOUBLE_EQ(read.page.marginsMm.top, 4.25);
    EXPECT_EQ(read.page.bin, QStringLiteral("Manual"));
    ASSERT_EQ(read.bands.size(), 3u);
    // The object was stored as Memo1, so this also shows that the lookup by name ignores case.
    const L::Object* label = read.findObject(QStringLiteral("memo1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, QStringLiteral("Şirket <A&B> \"Özel\"\nİkinci satır"));
    EXPECT_EQ(label->font,
              (report::FontSpec{QStringLiteral("Verdana"), 12, true, true, true, true, QColor(0, 0, 128)}));
    EXPECT_EQ(label->alignment, report::Alignment::Center);
    EXPECT_EQ(label->overflow, report::Overflow::WrapAndGrow);
    EXPECT_TRUE(label->frame.left && label->frame.right && label->frame.bottom && !label->frame.top);
    EXPECT_EQ(label->frame.widthPx, 2);
    EXPECT_EQ(label->frame.color, QColor(128, 0, 0));
    EXPECT_EQ(label->background, QColor(255, 255, 236));
    const L::Object* computed = read.findObject(QStringLiteral("Memo2"));
    ASSERT_NE(computed, nullptr);
    EXPECT_EQ(computed->tag, 9);
    EXPECT_EQ(computed->tagText, QStringLiteral("CARI_BAKIYESI"));
    EXPECT_FALSE(computed->visible);
    EXPECT_EQ(read.findObject(QStringLiteral("Memo3"))->system, report::SystemData::Date);
    EXPECT_EQ(read.findObject(QStringLiteral("Picture1"))->file, QStringLiteral("/var/logo ş.png"));
    EXPECT_EQ(read.findObject(QStringLiteral("Line1"))->orientation, Qt::Vertical);
    L::LayoutFile copy = read;
    // Band names are matched without regard to case too, and the band found here lies inside
    // MasterData1, not at the top level.
    ASSERT_NE(copy.findBand(QStringLiteral("detaildata1")), nullptr);
    EXPECT_FALSE(copy.findBand(QStringLiteral("DetailData1"))->enabled);
    EXPECT_EQ(copy.findBand(QStringLiteral("DetailData1"))->dataset, QStringLiteral("f_hrkt4"));
    // bandOf gives the band that directly holds the object, not the outermost one: Memo5 lies in
    // GroupHeader1, two levels below the detail.
    EXPECT_EQ(copy.bandOf(QStringLiteral("Memo5"))->name, QStringLiteral("GroupHeader1"));
    EXPECT_EQ(copy.bandOf(QStringLiteral("Line1"))->kind, L::BandKind::Child);
    // Memo1 to Memo5 are taken, the last of them in a nested header, so the first free number is
    // 6. A count of the top level objects alone would give a name already in use.
    EXPECT_EQ(copy.uniqueName(QStringLiteral("Memo")), QStringLiteral("Memo6"));
}

// Each row puts one unusable file in place, or none at all, and names a piece of text that the
// error message must contain. The messages are shown to users, so they must also be free of the
// parser's English.
TEST(LayoutFileTest, FilesThatAreNoLayoutsAreRefusedWithAMessage)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* content; // nullptr: no file
        const char* message;
    } cases[] = {
        {"yok.fr3", nullptr, "yok.fr3"},
        {"bozuk.fr3", "<kalveros-layout version=\"1\"><band>", "Yerleşim dosyası okunamadı"},
        {"baska.fr3", "<?xml version=\"1.0\"?><report/>", "bir yerleşim dosyası değil"},
        {"surumsuz.fr3", "<kalveros-layout/>", "sürümü yok"},
        {"yeni.fr3", "<kalveros-layout version=\"2\"/>", "programın bu sürümünden yeni (sürüm 2)"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        if (c.content) {
            // The file object lives only inside this block; leaving it closes the file and flushes
            // the content before the reader opens the same path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        // Only LayoutFileError is caught. A read that succeeds is recorded as a failure, and
        // another type of exception would leave the test and fail it.
        try {
            L::readLayoutFile(path);
            ADD_FAILURE() << c.name << " was read";
        } catch (const L::LayoutFileError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << c.name << ": " << e.message().toStdString();
            // The first piece lacks its first letter on purpose, so that it matches both "Error"
            // and "error".
            for (const char* english : {"rror", "element", "No such", "parsing"})
                EXPECT_FALSE(e.message().contains(QLatin1String(english))) << c.name << ": " << e.message().toStdString();
        }
    }

    // An entity that names an outside file is never read.
    const QString secret = dir.filePath(QStringLiteral("gizli.txt"));
    {
        // Closed at the end of this block, so the text is on disk when the entity below names the
        // file. Without that, its absence from the result would prove nothing.
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GIZLI-ICERIK");
    }
    const QByteArray hostile = "<?xml version=\"1.0\"?><!DOCTYPE kalveros-layout [<!ENTITY e SYSTEM \"file://"
        + secret.toUtf8()
        + "\">]><kalveros-layout version=\"1\"><band kind=\"title\" height=\"10\">"
          "<text name=\"Memo1\" left=\"0\" top=\"0\" width=\"10\" height=\"10\">&e;</text></band>"
          "</kalveros-layout>";
    // Two outcomes are accepted: the document is read with the entity left out, or it is refused.
    // In either case the outside file's content may appear neither in the object nor in the
    // message.
    try {
        const L::LayoutFile read = L::readLayout(hostile, QStringLiteral("hostile"));
        ASSERT_NE(read.findObject(QStringLiteral("Memo1")), nullptr);
        EXPECT_FALSE(read.findObject(QStringLiteral("Memo1"))->text.contains(QStringLiteral("GIZLI")));
    } catch (const L::LayoutFileError& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("GIZLI")));
    }
}

TEST(LayoutFileTest, HostileLayoutFilesAreRefusedInTurkishBeforeTheyAreWalkedOrRead)
{
    QTemporaryDir dir;
    // Gives a well formed document with exactly the given number of bands, each inside the one
    // before, so the depth is the only thing that can be wrong with it.
    auto nested = [](int depth) {
        QByteArray xml = "<kalveros-layout version=\"1\">";
        for (int i = 0; i < depth; ++i)
            xml += "<band kind=\"title\" height=\"1\">";
        for (int i = 0; i < depth; ++i)
            xml += "</band>";
        return xml + "</kalveros-layout>";
    };
    // The first two rows are far past the depth limit and one level past it. The oversized row is
    // one byte over its limit and is reported as 17 MB against 16, so the size is rounded up. Its
    // XML is also unfinished, so getting the size message shows that the size is looked at before
    // the content is parsed.
    const struct {
        const char* name;
        QByteArray content;
        qint64 size; // > 0: the file is stretched to this size (a sparse file)
        const char* message;
    } cases[] = {
        {"derin.fr3", nested(10000), 0, "bantlar 32 kattan derin iç içe"},
        {"biraz_derin.fr3", nested(L::kMaxBandDepth + 1), 0, "bantlar 32 kattan derin iç içe"},
        {"buyuk.fr3", "<kalveros-layout version=\"1\">", L::kMaxLayoutFileBytes + 1, "çok büyük (17 MB); en fazla 16 MB"},
        {"kirik.fr3", "<kalveros-layout version=\"1\"><band kind=\"title\"></kalveros-layout>", 0,
         "kapanış etiketi"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
            if (c.size > 0) {
                // resize lengthens the file without the test having to build that much content in
                // memory.
                ASSERT_TRUE(file.resize(c.size));
            }
        }
        try {
            L::readLayoutFile(path);
            ADD_FAILURE() << c.name << " was read";
        } catch (const L::LayoutFileError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.name << ": " << e.message().toStdString();
        }
    }
    // As deep as allowed still reads.
    const L::LayoutFile deepest = L::readLayout(nested(L::kMaxBandDepth), QStringLiteral("derin"));
    // Together with the row one level deeper this fixes the boundary: the limit itself is allowed.
    // Only the outermost band counts here, as the others are nested in it.
    ASSERT_EQ(deepest.bands.size(), 1u);
}

// Follows a layout all the way to the page: objects are added to the invoice template, the layout
// is written and read in memory, built into a report with bindings, prepared, and the texts of the
// page are compared.
TEST(LayoutFileTest, AFilledLayoutPrintsTheHeaderFieldsEveryLineAndTheTaggedLines)
{
    L::LayoutFile file = designs::kindTemplate(designs::kInvoice);
    // The three bands are found through the marker objects they hold. The pointers lead into the
    // file's own bands, so objects may be added through them, but adding or removing bands while
    // they are in use could leave them dangling.
    L::Band* top = file.bandOf(designs::kTopMarker);
    L::Band* lines = file.bandOf(designs::kLineMarker);
    L::Band* bottom = file.bandOf(designs::kBottomMarker);
    ASSERT_TRUE(top && lines && bottom);
    L::Object title = textObject(QStringLiteral("Memo1"), {26, 36, 250, 21}, {});
    title.dataset = QStringLiteral("fatura");
    title.field = QStringLiteral("TICUNV");
    top->objects.push_back(title);
    // The binding below has no value for this field. The layout must still build and print on one
    // page.
    L::Object unknownField = title;
    unknownField.name = QStringLiteral("Memo2");
    unknownField.field = QStringLiteral("YOK_BOYLE");
    top->objects.push_back(unknownField);
    L::Object balance = textObject(QStringLiteral("Memo3"), {26, 60, 250, 40}, {});
    balance.tag = 9;
    balance.tagText = QStringLiteral("CARI_BAKIYESI");
    top->objects.push_back(balance);
    // Its tag is unknown to the binding, so the object has to keep its own text; that text is
    // among those expected on the page.
    L::Object other = textObject(QStringLiteral("Memo4"), {26, 100, 250, 21}, QStringLiteral("olduğu gibi"));
    other.tag = 9;
    other.tagText = QStringLiteral("BILINMEYEN");
    top->objects.push_back(other);
    for (const char* name : {"CINSI", "MIKTAR"}) {
        // The name is asked for anew each time round. Since the object added before is already
        // part of the file, the second one gets a different name. The first column runs from 16 to
        // 266 and the second starts at 268, so they do not overlap.
        L::Object o =
            textObject(file.uniqueName(QStringLiteral("Memo")), {name[0] == 'C' ? 16.0 : 268.0, 7, 250, 21}, {});
        o.dataset = QStringLiteral("f_hrkt");
        o.field = QLatin1String(name);
        lines->objects.push_back(o);
    }
    L::Object last = textObject(QStringLiteral("Memo9"), {16, 7, 250, 21}, {});
    last.dataset = QStringLiteral("f_hrkt");
    last.field = QStringLiteral("CINSI");
    bottom->objects.push_back(last);
    // Written and read again, so that what is printed has gone through the file format and not
    // just through the objects built above.
    const L::LayoutFile read = L::readLayout(L::layoutBytes(file));

    report::MemoryRowSource rows({QStringLiteral("CINSI"), QStringLiteral("MIKTAR")});
    rows.addRow({QStringLiteral("Vida M8 Çelik"), QStringLiteral("3,00")});
    rows.addRow({QStringLiteral("Pul Geniş Ağız"), QStringLiteral("12,00")});
    L::Bindings bindings;
    // The key is in capitals while the objects say f_hrkt, so the dataset has to be matched
    // without regard to case. Only a pointer is kept, and the detail band takes it over, so rows
    // must outlive the preparation of the report.
    bindings.rows[QStringLiteral("F_HRKT")] = &rows;
    // nullopt means that the field is not known, which is different from a known field with an
    // empty text.
    bindings.fieldText = [](const QString& dataset, const QString& field) -> std::optional<QString> {
        if (dataset == QLatin1String("fatura") && field == QLatin1String("TICUNV"))
            return QStringLiteral("Çağlar Yapı Ltd. Şti.");
        return std::nullopt;
    };
    bindings.taggedLines = [](const QString& tag) -> std::optional<QStringList> {
        if (tag == QLatin1String("CARI_BAKIYESI"))
            return QStringList{QStringLiteral("1.250,00 TL BORÇ"), QStringLiteral("40,00 USD ALACAK")};
        return std::nullopt;
    };
    report::Report r;
    const L::Built built = L::buildReport(read, r, bindings);
    EXPECT_NE(built.element(QStringLiteral("memo3")), nullptr);
    EXPECT_NE(built.band(QStringLiteral("FAT_SATIR")), nullptr);
    EXPECT_EQ(r.detail().source, &rows);
    EXPECT_DOUBLE_EQ(r.title().height, report::px(190));
    EXPECT_TRUE(r.summary().alignToBottom);
    const report::PreparedReport pages = report::prepare(r);
    // This has to stop the test, because the texts of page 0 are read next.
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList texts = pages.pageTexts(0);
    const QString all = texts.join(QLatin1Char('|'));
    for (const char* expected : {"Çağlar Yapı Ltd. Şti.", "1.250,00 TL BORÇ", "40,00 USD ALACAK", "olduğu gibi",
                                 "Vida M8 Çelik", "3,00", "Pul Geniş Ağız", "12,00"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n" << all.toStdString();
    // count compares whole entries of the list. The second item is expected once in the detail and
    // once in the bottom band, the first item only in the detail.
    EXPECT_EQ(texts.count(QStringLiteral("Pul Geniş Ağız")), 2)
        << "the summary reads the last line: " << all.toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("Vida M8 Çelik")), 1);
}

TEST(LayoutFileStamps, AFileIsStaleWhenTheDesignChangedAfterItWasMade)
{
    // The later values end in 1 and the earlier in 0: the dates are a day apart and the times one
    // second, the smallest step the stamps keep.
    const QDate d1(2026, 3, 2);
    const QDate d0(2026, 3, 1);
    const QTime t1(10, 0, 5);
    const QTime t0(10, 0, 4);
    // The dates decide first, and the times count only when the dates are equal. Equal stamps mean
    // current. On the same day a missing change time does not make the file stale, while a missing
    // generation time does.
    const struct {
        QDate changed;
        QTime changedAt;
        QDate generated;
        QTime generatedAt;
        bool stale;
    } cases[] = {
        {d1, t1, d1, t1, false},                         // made at the moment of the change
        {d1, t1, d1, t0, true},                          // same day, a second earlier
        {d1, t0, d1, t1, false}, {d1, t0, d0, t1, true}, // an earlier day, whatever the time
        {d0, t1, d1, t0, false},                         // a later day, whatever the time
        {d1, t1, {}, {}, true},                          // never made
        {{}, {}, d0, t0, false},                         // never changed
        {d1, {}, d1, t0, false}, {d1, t1, d1, {}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designs::isStale(c.changed, c.changedAt, c.generated, c.generatedAt), c.stale)
            << c.changed.toString().toStdString() << " " << c.changedAt.toString().toStdString() << " / "
            << c.generated.toString().toStdString() << " " << c.generatedAt.toString().toStdString();
}

// Adds to the invoice fixture what printing through a layout file needs: a saved invoice, a design
// set to print from its file, and temporary folders for the settings and the PDF. The helpers that
// read stamps work on the current row of f_dzyn, so a test must leave the table on the design it
// means.
class DesignLayoutFileTest : public InvoiceTest {
protected:
    DesignLayoutFileTest()
    {
        // Sends the user's INI settings to the temporary folder so that a test does not touch
        // those of the machine. The path is set for the whole process and does not affect
        // QSettings objects that already exist, hence the call in the constructor.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        // The folder asked for is ignored and the temporary one is given instead. The function
        // holds this, which is fine because services is a member and goes away with the fixture.
        services.pdfFolder = [this](const QString&) { return pdfDir.path(); };
    }

    // Saves a sale with two lines, 3 at 10 and 12 at 2.5, and leaves the fatura table on it for
    // printing. A failing ASSERT here ends only this helper; the calling test goes on.
    void saveFixtureInvoice()
    {
        Invoice sale;
        sale.carino = addAccount("Çağlar Yapı Ltd. Şti.");
        sale.kdvMode = QStringLiteral("Hariç");
        sale.lines = {
            {.stokno = addCard("Vida"), .miktar = 3, .price = 10, .cinsi = QStringLiteral("Vida M8 Çelik")},
            {.stokno = addCard("Pul"), .miktar = 12, .price = 2.5, .cinsi = QStringLiteral("Pul Geniş Ağız")}};
        const double fatno = saveInvoice(sale);
        ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    }

    // The default invoice design, printed through its layout file.
    qint64 layoutFileDesign()
    {
        // EXPECT is used because the ASSERT macros need a function that returns void. After a
        // failure the helper therefore runs on.
        EXPECT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kInvoice));
        const qint64 design = designs::activeDesign(data(), designs::kInvoice);
        db::Table& d = data().f_dzyn();
        // Besides finding the row to edit, this leaves f_dzyn on the design, which the stamp
        // helpers rely on.
        EXPECT_TRUE(d.locate("AUTO_F_DZYNNO", {design}));
        d.edit();
        d.fieldByName("LOGICAL25").setAsBoolean(true);
        d.post();
        return design;
    }

    QString layoutPath(qint64 design) const
    {
        return QDir(program.companyFolder()).filePath(designs::dizayn_dosya_adi(designs::kInvoice, design));
    }

    int memoCount(const QString& path)
    {
        // Counts the visible objects of the top level bands only; objects in nested bands and
        // hidden ones are left out. The total can then be compared with the number of objects in
        // the design.
        const L::LayoutFile file = L::readLayoutFile(path);
        int n = 0;
        for (const L::Band& b : file.bands)
            n += int(std::count_if(b.objects.begin(), b.objects.end(), [](const L::Object& o) { return o.visible; }));
        return n;
    }

    QString stamp(const char* date, const char* time)
    {
        // Reads the current row and joins date and time into one text. The tests compare it only
        // for being equal, never for being earlier or later.
        db::Table& d = data().f_dzyn();
        return d.fieldByName(QLatin1String(date)).asString() + QLatin1Char(' ')
            + d.fieldByName(QLatin1String(time)).asString();
    }

    // Waits until the clock, to the second the stamps keep, is past the design's stamp: a change
    // or a generation from then on is stamped later.
    bool clockPassesStamp(const char* date, const char* time)
    {
        db::Table& d = data().f_dzyn();
        const QDateTime stamped(d.fieldByName(QLatin1String(date)).asDate(),
                                d.fieldByName(QLatin1String(time)).asTime());
        // Looks again and again, handling events in between, for at most five seconds. It returns
        // false if the time runs out, so callers have to check the result.
        return QTest::qWaitFor(
            [&] {
                QDateTime now = QDateTime::currentDateTime();
                const QTime t = now.time();
                // The milliseconds are cut off because the stamps have none. With a stamp of
                // 10:00:04 and a clock at 10:00:04.700 the full time would already be later, yet a
                // new stamp would read 10:00:04 again. Cut to seconds, the wait lasts until
                // 10:00:05.
                now.setTime(QTime(t.hour(), t.minute(), t.second()));
                return now > stamped;
            },
            5000);
    }

    QTemporaryDir settingsDir;
    QTemporaryDir pdfDir;
    designs::PrintServices services;
};

// Takes one design through the states of its file, Missing, Current, Stale and Current again, and
// then prints from it.
TEST_F(DesignLayoutFileTest, AGeneratedLayoutFilePrintsTheInvoiceAndAnUpdateNeverDoublesIt)
{
    saveFixtureInvoice();
    const qint64 design = layoutFileDesign();
    // Remembered before the generation, which writes its own stamp into the same row and must
    // leave this one alone.
    const QString changed = stamp("DATE1", "TIME1");
    // The folder in which the backup of the replaced file is looked for further down.
    ASSERT_TRUE(QDir(program.programFolder()).mkpath(QStringLiteral("Help")));
    EXPECT_EQ(designs::designLayoutFileState(data()), designs::LayoutFileState::Missing);

    // With false the file is made without a question; with true, as further down, the user is
    // asked first.
    ASSERT_TRUE(designs::updateDesignLayoutFile(data(), false));
    ASSERT_TRUE(QFile::exists(layoutPath(design)));
    EXPECT_EQ(memoCount(layoutPath(design)), 31) << "one object per design object";
    // DATE2 and TIME2 hold the moment of the generation, DATE1 and TIME1 that of the last change.
    // The state of the file comes from comparing the two.
    EXPECT_FALSE(data().f_dzyn().fieldByName("DATE2").isNull());
    EXPECT_EQ(stamp("DATE1", "TIME1"), changed) << "the generation is no change of the design";
    EXPECT_EQ(designs::designLayoutFileState(data()), designs::LayoutFileState::Current);
    const L::LayoutFile file = L::readLayoutFile(layoutPath(design));
    const L::Object* first = file.findObject(QStringLiteral("Memo1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->dataset, QStringLiteral("fatura"));
    EXPECT_EQ(first->field, QStringLiteral("TICUNV"));
    EXPECT_EQ(first->rect, QRectF(26, 36, 250, 21)) << "design pixels, unscaled";
    EXPECT_EQ(file.page.marginsMm.right, 0);

    // A change of the design afterwards makes the file stale.
    ASSERT_TRUE(clockPassesStamp("DATE2", "TIME2"));
    db::Table& d = data().f_dzyn();
    d.edit();
    // The value is the top margin in millimetres; it is looked for in the regenerated file below.
    d.fieldByName("NUMBER1").setAsFloat(5);
    d.post();
    EXPECT_EQ(designs::designLayoutFileState(data()), designs::LayoutFileState::Stale);

    // The update again: asked first, then the template afresh, the day's backup kept.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
    // The question comes up inside this call, so the answer has to be prepared before it.
    ASSERT_TRUE(designs::updateDesignLayoutFile(data(), true));
    EXPECT_EQ(memoCount(layoutPath(design)), 31) << "never every object twice";
    EXPECT_EQ(designs::designLayoutFileState(data()), designs::LayoutFileState::Current);
    EXPECT_EQ(L::readLayoutFile(layoutPath(design)).page.marginsMm.top, 5) << "the changed margin";
    // The backup is named after the design file with two underscores and the day added, for
    // example __20260302 for 2 March 2026.
    EXPECT_TRUE(QFile::exists(QDir(program.programFolder())
                                  .filePath(QStringLiteral("Help/") + designs::dizayn_dosya_adi(0, design)
                                            + QStringLiteral("__")
                                            + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))));
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla"});
    // Answering No makes the update return false, which a caller cannot tell apart from a failure
    // by the result alone.
    EXPECT_FALSE(designs::updateDesignLayoutFile(data(), true));

    // Printed from the file: header, lines, totals and the amount in words.
    ASSERT_TRUE(
        designs::printDocument(data(), designs::kInvoice, designs::DocumentOutput::Pdf, true, nullptr, services));
    // The account's title ends in a full stop, but the file name has just one before pdf.
    const QString pdfPath = QDir(pdfDir.path()).filePath(QStringLiteral("fatura_Çağlar Yapı Ltd. Şti.pdf"));
    const testsupport::ToolResult text = testsupport::pdfText(pdfPath);
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString pdf = QString::fromUtf8(text.out);
    // The amounts are read from the invoice record and not written out here, so the print is
    // compared with what the data holds, in the same display format.
    const db::Table& h = data().fatura();
    for (const QString& expected :
         {QStringLiteral("Çağlar Yapı Ltd. Şti."), QStringLiteral("Vida M8 Çelik"), QStringLiteral("Pul Geniş Ağız"),
          QStringLiteral("Genel Toplam :"), QStringLiteral("YALNIZ:"), h.fieldByName("KPB_GENTOP").displayText(),
          h.fieldByName("YAZIYLA_GENTOP").displayText()})
        EXPECT_TRUE(pdf.contains(expected)) << expected.toStdString() << "\n" << pdf.toStdString();
}

TEST_F(DesignLayoutFileTest, ANewDesignsLayoutFileIsMadeFromItsFinishedDesignAndPrintsTheInvoice)
{
    saveFixtureInvoice();
    ASSERT_TRUE(QDir(program.programFolder()).mkpath(QStringLiteral("Help")));
    // Counts the stored objects of a design in the database. The kinds need not have the same
    // number of them, so the file is compared with this count and not with a fixed one.
    auto objectCount = [&](qint64 design) {
        return count(QStringLiteral("SELECT COUNT(*) FROM fd_nesne WHERE F_DZYNNO = ?"), {design});
    };
    // A kind without a design opens on a new one; F4 adds another: each file holds every default
    // object and is current.
    for (int kind : {designs::kInvoice, designs::kWaybill, designs::kInfoSheet}) {
        SCOPED_TRACE(kind);
        // Declared before the designer, so it is destroyed after it and stays in force for as long
        // as the form exists.
        designs::KindSelection selection(data().f_dzyn(), kind);
        designs::Tf_dzyn_F designer(data());
        designer.show();
        // Handles the events that showing the form has queued before the file is looked for; the
        // same is done after Insert.
        QApplication::processEvents();
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                designer.navigator()->trigger(ui::Navigator::Button::Insert);
                QApplication::processEvents();
            }
            const qint64 design = designs::numberOf(data().f_dzyn());
            const QString path = designs::designLayoutPath(data());
            // Stops the test when the file is missing, as counting its objects would throw.
            ASSERT_TRUE(QFile::exists(path)) << round;
            EXPECT_GT(objectCount(design), 0);
            EXPECT_EQ(memoCount(path), objectCount(design)) << "round " << round;
            EXPECT_EQ(designs::designLayoutFileState(data()), designs::LayoutFileState::Current);
        }
        designer.hide();
    }

    // The first invoice design, active as the only one of its kind then, prints the invoice.
    ASSERT_TRUE(
        designs::printDocument(data(), designs::kInvoice, designs::DocumentOutput::Pdf, true, nullptr, services));
    const QString pdfPath = QDir(pdfDir.path()).filePath(QStringLiteral("fatura_Çağlar Yapı Ltd. Şti.pdf"));
    const testsupport::ToolResult text = testsupport::pdfText(pdfPath);
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString pdf = QString::fromUtf8(text.out);
    const db::Table& h = data().fatura();
    for (const QString& expected :
         {QStringLiteral("Çağlar Yapı Ltd. Şti."), QStringLiteral("Vida M8 Çelik"), QStringLiteral("Pul Geniş Ağız"),
          QStringLiteral("Genel Toplam :"), h.fieldByName("KPB_GENTOP").displayText(),
          h.fieldByName("YAZIYLA_GENTOP").displayText()})
        EXPECT_TRUE(pdf.contains(expected)) << expected.toStdString() << "\n" << pdf.toStdString();
}

// Covers the ways to end up without a usable file: never generated, a stored name that points
// elsewhere, no template, and a template lacking a band.
TEST_F(DesignLayoutFileTest, AMissingLayoutFileIsSaidAndNothingPrints)
{
    saveFixtureInvoice();
    const qint64 design = layoutFileDesign();
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi",
                          .text = QDir::toNativeSeparators(layoutPath(design))
                              + " dizayn dosyası bulunamadı. Ayarlar > Fatura Dizaynı menüsünden dizayn yapmalısınız. ",
                          .icon = ui::Icon::Information});
    EXPECT_FALSE(
        designs::printDocument(data(), designs::kInvoice, designs::DocumentOutput::Pdf, true, nullptr, services));
    // The result alone would not show a PDF left half done, so the output folder itself has to be
    // empty.
    EXPECT_TRUE(QDir(pdfDir.path()).isEmpty());

    // A file name that would leave the company folder is not followed: the design's own name is.
    for (const char* stored : {"../disari.fr3", "/etc/hostname", "alt\\..\\x.fr3"}) {
        db::Table& d = data().f_dzyn();
        d.edit();
        d.fieldByName("ALPHA10").setAsString(QString::fromUtf8(stored));
        d.post();
        EXPECT_EQ(designs::designLayoutPath(data()), layoutPath(design)) << stored;
    }

    // A template without its markers makes no file.
    QFile::remove(QDir(program.templateFolder()).filePath(designs::fr3_sablon_dosya_adi(designs::kInvoice)));
    boxes->expectMessage(ui::Answer::Ok, {.title = "Hata Bilgi"});
    EXPECT_FALSE(designs::updateDesignLayoutFile(data(), false));
    // The template is still to be had from here after its file has been removed, so it can be cut
    // down and written back in that file's place.
    L::LayoutFile bare = designs::kindTemplate(designs::kInvoice);
    bare.bands.pop_back(); // no bottom band
    L::writeLayoutFile(bare, QDir(program.templateFolder()).filePath(designs::fr3_sablon_dosya_adi(designs::kInvoice)));
    boxes->expectMessage(ui::Answer::Ok, {.title = "HATA"});
    EXPECT_FALSE(designs::updateDesignLayoutFile(data(), false));
    // The design has never been generated successfully, so neither failed attempt may have left a
    // generation stamp.
    EXPECT_TRUE(data().f_dzyn().fieldByName("DATE2").isNull());
}

TEST_F(DesignLayoutFileTest, AFailedTemplateCopyStopsTheGenerationAndLeavesTheStamp)
{
    saveFixtureInvoice();
    const qint64 design = layoutFileDesign();
    // A first generation that succeeds, so that there is a stamp the failing one could wrongly
    // replace.
    ASSERT_TRUE(designs::updateDesignLayoutFile(data(), false));
    const QString generated = stamp("DATE2", "TIME2");
    // Something the template cannot be copied over: a folder of that name, not empty.
    ASSERT_TRUE(QFile::remove(layoutPath(design)));
    // The inner folder keeps the outer one from being empty, so it cannot simply be removed to
    // make room for the copy.
    ASSERT_TRUE(QDir().mkpath(layoutPath(design) + QStringLiteral("/icerik")));
    // Without the wait, a stamp wrongly written within the same second would look the same as the
    // old one and the comparison below would miss it.
    ASSERT_TRUE(clockPassesStamp("DATE2", "TIME2"));

    boxes->expectMessage(ui::Answer::Ok, {.text = "kaynaktan hedefe dosya kopyalarken hata oluştu."});
    EXPECT_FALSE(designs::updateDesignLayoutFile(data(), false));
    EXPECT_EQ(stamp("DATE2", "TIME2"), generated) << "no new generation stamp";
    EXPECT_TRUE(QFileInfo(layoutPath(design)).isDir()) << "nothing written there";
}

} // namespace
} // namespace kvtest

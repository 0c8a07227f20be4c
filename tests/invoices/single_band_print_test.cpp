// The documents printed from one record: the receipt or voucher of an account movement, the
// address label of an account and the shelf label of a stock card, each read back from its PDF;
// their designers as configurations of one single-band designer; the shelf label's barcode; the
// messages when no design or no active design exists; the paper rules; the printer settings'
// designer buttons.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QGroupBox>

#include "../support/external_tool.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "db/table.h"
#include "designs/design_kinds.h"
#include "designs/design_state.h"
#include "designs/document_renderer.h"
#include "designs/forms/design_canvas.h"
#include "designs/forms/design_panels.h"
#include "designs/forms/p_ayar_U.h"
#include "designs/forms/single_band_designer.h"
#include "designs/layout_generation.h"
#include "designs/single_band.h"
#include "invoice_fixture.h"
#include "platform/app_state.h"
#include "report/output.h"
#include "report/units.h"
#include "ui/navigator.h"
#include "ui/screen.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

namespace kvtest {
namespace {

// Common ground for the print tests. run() writes rows by SQL, past the open datasets, so a table
// changed that way has to be refreshed before its dataset is read. A test first prepares a design
// with makeDesign(), then makes one record current, through movement() or by locating an account
// or card, and last calls printed(), which prints whatever is current and hands back the PDF's
// text.
class SingleBandPrintTest : public InvoiceTest {
protected:
    // The values are bound in list order to the question marks of the statement, so the list has
    // to follow the order of the placeholders, not the names of the columns.
    void run(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(database(), sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.exec();
    }

    // Opens the kind's designer as its menu item does and closes it: a kind without a design gets
    // its new design with the default objects, made active. The design then prints through the
    // layout built at run time.
    qint64 makeDesign(int kind)
    {
        {
            // The selection is declared before the designer, so it is destroyed after it and the
            // designer works on the selected kind for its whole life. The inner block ends both
            // before the active design is looked up and f_dzyn is refreshed.
            designs::KindSelection selection(data().f_dzyn(), kind);
            designs::SingleBandDesigner designer(data(), kind);
            designer.show();
            // No event loop runs in a test, so the events queued by show() are delivered here;
            // without this the designer would be hidden before they were handled.
            QApplication::processEvents();
            designer.hide();
        }
        const qint64 design = designs::activeDesign(data(), kind);
        // LOGICAL25 is the mark of a design that prints through its layout file, and 0 takes the
        // design off that path. The update goes past the dataset, so the refresh below is what
        // lets f_dzyn see it.
        run(QStringLiteral("UPDATE f_dzyn SET LOGICAL25 = 0 WHERE AUTO_F_DZYNNO = ?"), {design});
        data().f_dzyn().refresh();
        return design;
    }

    // The movement of an account, made current in c_hrkt (its account current in cari).
    void movement(bool debit)
    {
        // Each call adds an account of its own, so a test may call this twice. The method returns
        // void because the ASSERT macros need that; a failed one leaves this method only, and the
        // calling test runs on.
        const double account = addAccount(QStringLiteral("Çağlar Yapı Ltd. Şti."));
        // TUTAR_TUR takes the debit flag: false makes the movement that a receipt is printed for,
        // true the one for a voucher. The name, title, description and amount in words are stored
        // on the movement itself, and the print is later searched for them.
        run(QStringLiteral(
                "INSERT INTO c_hrkt (CARINO, ISL_TRH, ISL_TUR, H_TUTAR, H_PARABIRIMI, TUTAR_TUR, ACIKLAMA, ALPHA10, "
                "CARIADISOYADI, CARITICUNVANI) VALUES (?, '2026-03-02', 'Nakit', 1250, 'TL', ?, ?, ?, ?, ?)"),
            {account, debit, QStringLiteral("Mart ayı kira ödemesi"), QStringLiteral("BinİkiYüzElliTL"),
             QStringLiteral("Şükrü Öztürk"), QStringLiteral("Çağlar Yapı Ltd. Şti.")});
        ASSERT_TRUE(data().cari().locate("AUTO_CARINO", {account}));
        data().c_hrkt().refresh();
        ASSERT_FALSE(data().c_hrkt().isEmpty());
        // Relies on the new movement standing last in the dataset. In a test with two movements
        // this is what moves the print on from the first to the second.
        data().c_hrkt().last();
    }

    // The PDF text of the kind's print through printSingleBand.
    QString printed(int kind)
    {
        // Set by the callback, so that a print which reports success without handing over a
        // document still fails the check below.
        bool shown = false;
        // The file is named by the kind's number, so two kinds printed in one test keep separate
        // files, while a second print of the same kind writes to the same path.
        const QString path = QDir(pdfDir.path()).filePath(QStringLiteral("%1.pdf").arg(kind));
        // The designer argument is left empty, so the kind needs an active design beforehand; the
        // tests get one from makeDesign().
        const bool printedOk = designs::printSingleBand(data(), kind, {}, [&](designs::DocumentReport& document) {
            shown = true;
            report::exportPdf(document.report, path);
        });
        // An EXPECT, because ASSERT cannot be used in a method that returns a value. After a
        // failure the text is still read and returned, and the caller's own checks may fail as
        // well.
        EXPECT_TRUE(printedOk && shown);
        const testsupport::ToolResult text = testsupport::pdfText(path);
        EXPECT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        return QString::fromUtf8(text.out);
    }

    // GoogleTest builds a new fixture for each test, so each test has its own folder, removed with
    // its files when the fixture is destroyed.
    QTemporaryDir pdfDir;
};

TEST_F(SingleBandPrintTest, TheDesignersAreOneDesignerConfiguredByKind)
{
    // Both settings have to be in place before the designers open: the new voucher design stores
    // the two values as fixed texts, and the checks at the end of this test look for them in
    // fd_nesne.
    platform::appState().setValue(core::calisilan_isyeri_adi, QStringLiteral("Öz Ticaret"));
    platform::appState().setValue(core::calisilan_isyeri_yetkilisi, QStringLiteral("İlker Şahin"));
    const struct {
        int kind;
        const char* screen;
        const char* title;
        int fields;
        int objects;
        int bandHeight; // the new design's stored top band
        // Written as table.field and taken apart below to read the number of the kind's active
        // design.
        const char* setting;
        const char* paper; // the new design's stored paper: name, orientation, width x height in mm
        int paperWidth, paperHeight;
    } cases[] = {
        {designs::kReceipt, "Tt_dzyn_F", "TAHSİLAT MAKBUZU DİZAYNI", 23, 18, 190, "i_ayar.NUMBER1", "A5 Yatay", 210, 297},
        {designs::kVoucher, "Ttd_dzyn_F", "TEDİYE FİŞİ DİZAYNI", 23, 21, 190, "i_ayar.NUMBER6", "A5 Yatay", 210, 297},
        {designs::kAddressLabel, "Tae_dzyn_F", "ADRES-ETİKET DİZAYNI", 34, 8, 190, "i_ayar.NUMBER14", "A4 Dikey", 210,
         297},
        {designs::kShelfLabel, "Turun_dzyn_F", "ÜRÜN RAF ETİKET DİZAYNI", 32, 4, 190, "dty_ayar.SHORT9",
         "Custom Dikey", 100, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        designs::KindSelection selection(data().f_dzyn(), c.kind);
        std::unique_ptr<designs::SingleBandDesigner> d;
        // This loop goes through the four named classes to prove that each one sets its own kind,
        // screen name and title. The loop further down builds the common class with the kind as an
        // argument instead.
        switch (c.kind) {
        case designs::kReceipt: d = std::make_unique<designs::Tt_dzyn_F>(data()); break;
        case designs::kVoucher: d = std::make_unique<designs::Ttd_dzyn_F>(data()); break;
        case designs::kAddressLabel: d = std::make_unique<designs::Tae_dzyn_F>(data()); break;
        default: d = std::make_unique<designs::Turun_dzyn_F>(data()); break;
        }
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(d->objectName(), QLatin1String(c.screen));
        EXPECT_EQ(d->titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(d->fieldPanel()->fieldList()->count(), c.fields + 1) << "the fields after the empty choice";
        // The number of the design that is current in f_dzyn once the designer has opened. The
        // counts below are all tied to it, so the test stops here if no design was made.
        const qint64 design = designs::numberOf(data().f_dzyn());
        ASSERT_GT(design, 0);
        // The stored objects are counted in the top band alone, while the canvas is counted as a
        // whole. Equal numbers mean that the new design was fully loaded and that nothing was put
        // into another band.
        EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE F_DZYNNO = ? AND PARENTI = 'FAT_UST'", {design}),
                  c.objects);
        EXPECT_EQ(int(d->canvas()->objects().size()), c.objects) << "every object on the canvas";
        EXPECT_EQ(count("SELECT COUNT(*) FROM f_dzyn WHERE AUTO_F_DZYNNO = ? AND ANADIZAYN_NO = ?", {design, c.kind}),
                  1);
        EXPECT_EQ(count("SELECT USTPANEL_YUKSEKLIK FROM f_dzyn WHERE AUTO_F_DZYNNO = ?", {design}), c.bandHeight);
        const QString setting = QString::fromLatin1(c.setting);
        // Here count() reads a plain value instead of a COUNT. "i_ayar.NUMBER1" is cut at the dot
        // into the field NUMBER1 and the table i_ayar, which gives SELECT NUMBER1 FROM i_ayar, and
        // the result has to be the new design's number.
        EXPECT_EQ(count(QStringLiteral("SELECT %1 FROM %2").arg(setting.section('.', 1), setting.section('.', 0, 0))),
                  design)
            << "the only design of its kind is active";
        // isVisibleTo() asks whether the widget would show whenever the designer does, so the
        // answer does not depend on the state of the window on the screen.
        EXPECT_TRUE(d->activeLabel()->isVisibleTo(d.get()));
        EXPECT_FALSE(d->activateButton()->isVisibleTo(d.get()));
        // Compare the second loop: the receipt designer opens at 900 x 680 with a new design, but
        // at 900 x 580 once the design exists.
        EXPECT_EQ(d->size(), QSize(900, 680)) << "a new design makes room for its default objects";
        // The paper name and the orientation are two columns, joined with a blank for the
        // comparison: "A5" and "Yatay" make "A5 Yatay". The stored width and height are separate
        // values and need not agree with that name, as 210 x 297 beside A5 shows.
        EXPECT_EQ(count("SELECT COUNT(*) FROM f_dzyn WHERE AUTO_F_DZYNNO = ? AND ALPHA7 || ' ' || ALPHA8 = ? "
                        "AND KAGIT_ENI = ? AND KAGIT_BOYU = ?",
                        {design, QString::fromUtf8(c.paper), c.paperWidth, c.paperHeight}),
                  1)
            << c.paper;
        d->hide();
    }
    // A kind that has its design opens at the designer's own size, with the layout file's group
    // while the design prints through its file.
    const struct {
        int kind;
        QSize size;
    } again[] = {{designs::kReceipt, {900, 580}},
                 {designs::kVoucher, {900, 580}},
                 {designs::kAddressLabel, {879, 634}},
                 {designs::kShelfLabel, {900, 580}}};
    // Depends on the loop above, which left one design of each kind in the database. Run first,
    // this loop would meet kinds without a design and get the larger size of a new one.
    for (const auto& a : again) {
        SCOPED_TRACE(a.kind);
        designs::KindSelection selection(data().f_dzyn(), a.kind);
        designs::SingleBandDesigner d(data(), a.kind);
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.size(), a.size);
        // The cast gives null when the widget is not a group box, hence the ASSERT before its
        // title is read.
        auto* group = qobject_cast<QGroupBox*>(d.layoutFileGroup());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), QStringLiteral("Fast Report Dosyasını"));
        EXPECT_EQ(d.updateButton()->text(), QStringLiteral("Bu Dizayna Göre Güncelle"));
        // In a button's text Qt takes a single ampersand as the mark of a shortcut key, so the
        // doubled one is what shows as one ampersand.
        EXPECT_EQ(d.editFileButton()->text(), QStringLiteral("Fast Reportu Gör && Düzenle"));
        // Compared with the flag of the current design instead of a fixed true or false, so the
        // check holds whichever value the designer gave to the design it made.
        EXPECT_EQ(group->isVisibleTo(&d), data().f_dzyn().fieldByName("LOGICAL25").asBoolean());
        d.hide();
    }
    // The voucher's description stands under the account's trade title, not over it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne a JOIN fd_nesne b ON a.F_DZYNNO = b.F_DZYNNO "
                    "WHERE a.ALAN_ADI = 'CARITICUNVANI' AND b.ALAN_ADI = 'ACIKLAMA' AND a.TURU = 'VERI' "
                    "AND b.TURU = 'VERI' AND b.UST < a.UST + a.YUKSEKLIK AND a.UST < b.UST + b.YUKSEKLIK"),
              0);
    // The voucher names the company that pays as fixed texts; the receipt's title is dark red.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM fd_nesne WHERE TURU = 'ETIKET' AND ALAN_TITLE_MEMO = ? AND SOL = 174 AND UST = 87",
              {QStringLiteral("İlker Şahin")}),
        1);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM fd_nesne WHERE TURU = 'ETIKET' AND ALAN_TITLE_MEMO = ? AND SOL = 174 AND UST = 114",
              {QStringLiteral("Öz Ticaret")}),
        1);
    // Not limited to one design: the count runs over the objects of all four new designs, so it
    // also fails if the title turns up in this colour in a second one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE ALAN_TITLE_MEMO = 'TAHSİLAT MAKBUZU' AND F_COLOR = '128'"), 1);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM fd_nesne WHERE ALAN_ADI = 'KPB_SATIS_1' AND F_COLOR = '00000077' AND F_SIZE = 24"),
        1);
}

// On the shelf-label designer every default object's text stands whole inside its box: a data
// field's title wider than its box ("Kpb.Satış Fiyatı" in Tahoma 24 on the 192-pixel price) is shown
// smaller rather than cut; the stored font stays as the print uses it. Measured on the text's own
// layout: its one line as wide and as high as the box's text area at most.
TEST_F(SingleBandPrintTest, TheShelfLabelsDefaultObjectsShowTheirWholeTextOnTheDesigner)
{
    {
        const int kind = designs::kShelfLabel;
        designs::KindSelection selection(data().f_dzyn(), kind);
        designs::SingleBandDesigner designer(data(), kind);
        designer.resize(1024, 768);
        designer.show();
        QApplication::processEvents();
        // Without this an empty canvas would pass the test, since the loop below would have
        // nothing to measure.
        ASSERT_FALSE(designer.canvas()->objects().empty());
        for (designs::DesignObjectEdit* edit : designer.canvas()->objects()) {
            const QString text = edit->toPlainText();
            // The measurements below are made for one line of text, so empty boxes and texts with
            // line breaks of their own are passed over.
            if (text.isEmpty() || text.contains(QLatin1Char('\n')))
                continue;
            SCOPED_TRACE(text.toStdString());
            // The line as the box's own text layout lays it out, against the box's text area.
            const QTextLayout* layout = edit->document()->firstBlock().layout();
            // A title that wrapped would have two lines, each of which might fit by itself. Asking
            // for one line makes lineAt(0) stand for the whole text.
            ASSERT_EQ(layout->lineCount(), 1);
            const QTextLine line = layout->lineAt(0);
            // The margin lies on both sides of the text, so it is taken off twice: with a margin
            // of 4, a viewport 192 pixels wide would leave 184 for the line.
            const qreal margin = edit->document()->documentMargin();
            // A fixed text's trailing blanks ("TL / ") show nothing.
            const qreal width = edit->isReadOnly() ? line.naturalTextWidth()
                                                   : QFontMetricsF(edit->font()).horizontalAdvance(text.trimmed());
            // A read-only box is measured by its line as laid out. An editable one is measured by
            // its trimmed text, so "TL / " counts as "TL /" and its last blank cannot fail the
            // check.
            EXPECT_LE(width, edit->viewport()->width() - 2 * margin) << "cut at a side";
            EXPECT_LE(line.height(), edit->viewport()->height() - 2 * margin) << "cut at the foot";
            // A line may be narrow enough and still have its beginning pushed out of view, which
            // the two measurements above would not notice.
            EXPECT_EQ(edit->horizontalScrollBar()->value(), 0) << "nothing scrolled out of sight";
        }
        designer.hide();
    }
    // The price keeps its print size in the design.
    EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE ALAN_ADI = 'KPB_SATIS_1' AND F_SIZE = 24"), 1);
    // Shrinking: the smallest half point that fits, never below 5 points.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(24);
    tahoma.setBold(true);
    const QString title = QStringLiteral("Kpb.Satış Fiyatı");
    // From here the fitting is tried without a designer. The title in bold 24 points is too wide
    // for an area of 179 x 36, so a smaller size has to come back.
    const QFont fitted = designs::fittedTitleFont(tahoma, title, QSizeF(179, 36));
    EXPECT_LT(fitted.pointSizeF(), 24);
    EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(title), 179);
    // Proves that the result is the largest size that fits: half a point more must break the width
    // or the height. If 14 came back, for instance, 14.5 would have to be wider than 179 or higher
    // than 36.
    QFont larger = fitted;
    larger.setPointSizeF(fitted.pointSizeF() + 0.5);
    EXPECT_TRUE(QFontMetricsF(larger).horizontalAdvance(title) > 179 || QFontMetricsF(larger).height() > 36)
        << "no smaller than needed";
    // The title has no chance in 10 pixels, so the lower limit of 5 points is returned even though
    // the text still overruns the box.
    EXPECT_EQ(designs::fittedTitleFont(tahoma, title, QSizeF(10, 36)).pointSizeF(), 5);
    // A text that fits already keeps its 24 points and is not enlarged to fill the box. The next
    // check changes nothing but the height, from 60 to 20, so the shrinking there comes from the
    // height alone.
    EXPECT_EQ(designs::fittedTitleFont(tahoma, QStringLiteral("TL"), QSizeF(179, 60)).pointSizeF(), 24);
    EXPECT_LT(designs::fittedTitleFont(tahoma, QStringLiteral("TL"), QSizeF(179, 20)).pointSizeF(), 24)
        << "too tall for the box";
}

TEST_F(SingleBandPrintTest, NewObjectsNameTheKindsTableAndFieldChoicesSetTheKindsNesne)
{
    const struct {
        int kind;
        const char* table;
        bool bold;
        // Together with otherChoice this gives two neighbouring positions of the kind's field list
        // that store different NESNE values. A field added to or moved within the front part of a
        // list shifts them.
        int editChoice; // the list position that stores NESNE "EDIT"
        int otherChoice;
    } cases[] = {
        {designs::kReceipt, "C_HRKT", true, 8, 9},
        {designs::kAddressLabel, "CARI", true, 8, 9},
        {designs::kShelfLabel, "STOK", false, 8, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        designs::KindSelection selection(data().f_dzyn(), c.kind);
        designs::SingleBandDesigner d(data(), c.kind);
        d.show();
        QApplication::processEvents();
        const qint64 field = d.addObject(designs::kDataObject);
        ASSERT_GT(field, 0);
        // One row has to match all these defaults at once. A single differing value turns the
        // count into 0, and the failure does not tell which one it was.
        EXPECT_EQ(
            count("SELECT COUNT(*) FROM fd_nesne WHERE AUTO_FD_NESNE_NO = ? AND TABLO_ADI = ? AND PARENTI = 'FAT_UST' "
                  "AND SOL = 0 AND UST = 0 AND GENISLIK = 193 AND YUKSEKLIK = 21 AND F_NAME = 'Arial' AND F_SIZE = 8 "
                  "AND F_BOLD = ?",
                  {field, QLatin1String(c.table), c.bold}),
            1);
        const qint64 text = d.addObject(designs::kTextObject);
        EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE AUTO_FD_NESNE_NO = ? AND ALAN_TITLE_MEMO = 'Etiket' AND "
                        "F_BOLD = ?",
                        {text, c.bold}),
                  1);
        const std::optional<designs::SingleBandKind> k = designs::singleBandKind(c.kind);
        // The position counts within the field list of this kind, so the list passed has to belong
        // to the same kind as the designer.
        designs::chooseObjectField(data(), field, k->fields, c.editChoice);
        EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE AUTO_FD_NESNE_NO = ? AND NESNE = 'EDIT'", {field}), 1);
        // A second choice on the same object: NESNE has to change from EDIT to MEMO, so it follows
        // the latest field and does not keep the first value.
        designs::chooseObjectField(data(), field, k->fields, c.otherChoice);
        EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE AUTO_FD_NESNE_NO = ? AND NESNE = 'MEMO'", {field}), 1);
        d.hide();
    }
}

TEST_F(SingleBandPrintTest, ACreditMovementPrintsTheReceiptAndADebitTheVoucher)
{
    platform::appState().setValue(core::calisilan_isyeri_adi, QStringLiteral("Öz Ticaret"));
    // Both designs exist before the first print, so a wrong choice of kind would show as the wrong
    // document and not as a question about a missing design.
    makeDesign(designs::kReceipt);
    makeDesign(designs::kVoucher);

    movement(false);
    // The flag given to receiptKindOf() is the one stored in the movement's TUTAR_TUR, so the kind
    // printed and the movement always match here.
    const QString receipt = printed(designs::receiptKindOf(false));
    // The title wraps in its box, as the signature line's caption does.
    for (const char* expected :
         {"TAHSİLAT", "MAKBUZU", "Ödemeyi Yapan :", "Şükrü Öztürk", "Çağlar Yapı Ltd. Şti.", "02.03.2026", "Nakit",
          "BinİkiYüzElliTL", "Mart ayı kira ödemesi", "Tahsil Edenin Adı Soyadı"})
        EXPECT_TRUE(receipt.contains(QString::fromUtf8(expected))) << expected << "\n" << receipt.toStdString();
    // The expected amount is taken from the field's own display text, so the check follows the
    // number format of the dataset and need not spell it out.
    EXPECT_TRUE(receipt.contains(data().c_hrkt().fieldByName("H_TUTAR").displayText())) << receipt.toStdString();
    EXPECT_FALSE(receipt.contains(QStringLiteral("TEDİYE")));

    // This movement is added after the first one and becomes the current one, so the voucher is
    // printed from it.
    movement(true);
    const QString voucher = printed(designs::receiptKindOf(true));
    for (const char* expected :
         {"TEDİYE", "Öz Ticaret", "BORÇ olarak kaydedilmiştir.", "Şükrü Öztürk", "Mart ayı kira ödemesi"})
        EXPECT_TRUE(voucher.contains(QString::fromUtf8(expected))) << expected << "\n" << voucher.toStdString();
    EXPECT_FALSE(voucher.contains(QStringLiteral("TAHSİLAT")));
}

TEST_F(SingleBandPrintTest, TheAddressLabelPrintsTheCurrentAccount)
{
    makeDesign(designs::kAddressLabel);
    const double account = addAccount(QStringLiteral("Gülşen Çelik"));
    run(QStringLiteral(
            "UPDATE cari SET SOYADI = 'Çelik', IS_ADRESI = ?, ISTEL = '0212 555 10 20', CEPTEL = '0532 111 22 33' "
            "WHERE AUTO_CARINO = ?"),
        {QStringLiteral("Kadıköy Moda Cad. No:7 İstanbul"), account});
    // The refresh brings in the columns just updated by SQL; locating afterwards makes sure that
    // the account to be printed is the current one.
    data().cari().refresh();
    ASSERT_TRUE(data().cari().locate("AUTO_CARINO", {account}));
    const QString label = printed(designs::kAddressLabel);
    for (const char* expected : {"Sayın :", "Gülşen", "Çelik", "Kadıköy Moda Cad. No:7 İstanbul",
                                 "İrtibat :", "0212 555 10 20", "0532 111 22 33"})
        EXPECT_TRUE(label.contains(QString::fromUtf8(expected))) << expected << "\n" << label.toStdString();
}

TEST_F(SingleBandPrintTest, TheShelfLabelPrintsTheCardWithItsFirstBarcodeAndNothingOfAnotherTable)
{
    // Made first, because the two objects inserted below are added to this design by its number.
    const qint64 design = makeDesign(designs::kShelfLabel);
    // "Barkod Numarası" keeps its stored field name; an account field on a shelf label prints nothing.
    run(QStringLiteral(
            "INSERT INTO fd_nesne (F_DZYNNO, NESNE, TURU, PARENTI, TABLO_ADI, ALAN_ADI, ALAN_TITLE_MEMO, SOL, UST, "
            "GENISLIK, YUKSEKLIK, F_NAME, F_SIZE) VALUES (?, 'MEMO', 'VERI', 'FAT_UST', 'STOK', 'BARKODU', "
            "'Barkod Numarası', 5, 110, 200, 21, 'Arial', 10)"),
        {design});
    // This object lies inside the top band and has a regular size, so its table is what has to
    // keep it off the label. The last check of the test counts the card's name once for this
    // reason.
    run(QStringLiteral(
            "INSERT INTO fd_nesne (F_DZYNNO, NESNE, TURU, PARENTI, TABLO_ADI, ALAN_ADI, ALAN_TITLE_MEMO, SOL, UST, "
            "GENISLIK, YUKSEKLIK, F_NAME, F_SIZE) VALUES (?, 'MEMO', 'VERI', 'FAT_UST', 'CARI', 'CINSI', "
            "'Adı/Cinsi', 210, 110, 150, 21, 'Arial', 10)"),
        {design});
    Card card{QStringLiteral("Zeytinyağı Sızma 1 Lt")};
    card.sales[0] = 189.9;
    const double stock = addCard(card);
    run(QStringLiteral("UPDATE stok SET BIRIMI = 'Şişe' WHERE AUTO_STOKNO = ?"), {stock});
    data().stok().refresh();
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {stock}));

    // The barcodes: a variant's first, then the card's general one; the general one is printed.
    const struct {
        const char* barcode; // nullptr: none added in this step
        // -1 marks the card's general barcode; the 3 in the second step belongs to a variant.
        double number1;
        const char* expected;
    } steps[] = {
        {nullptr, 0, ""},
        {"8690000000017", 3, "8690000000017"},
        {"8690000000024", -1, "8690000000024"},
        {"8690000000031", -1, "8690000000024"},
    };
    // The rows add up from step to step. With no barcode the result is empty; the variant's ending
    // in 0017 is taken while it is alone; the general one ending in 0024 then goes before it; a
    // second general one, 0031, does not replace the earlier.
    for (const auto& s : steps) {
        if (s.barcode)
            run(QStringLiteral("INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (?, ?, ?)"),
                {stock, QLatin1String(s.barcode), s.number1});
        SCOPED_TRACE(s.expected);
        EXPECT_EQ(designs::firstBarcodeOf(data(), stock), QLatin1String(s.expected));
    }
    // All three barcodes are stored by now, so the label shows that the print makes the same
    // choice as the last step above.
    const QString label = printed(designs::kShelfLabel);
    for (const char* expected : {"Zeytinyağı Sızma 1 Lt", "TL /", "Şişe", "8690000000024"})
        EXPECT_TRUE(label.contains(QString::fromUtf8(expected))) << expected << "\n" << label.toStdString();
    EXPECT_TRUE(label.contains(data().stok().fieldByName("KPB_SATIS_1").displayText())) << label.toStdString();
    EXPECT_EQ(label.count(QStringLiteral("Zeytinyağı")), 1) << "the account table's object prints nothing";
}

TEST_F(SingleBandPrintTest, WithoutADesignTheUserIsAskedAndWithoutAnActiveOneWarned)
{
    const struct {
        int kind;
        const char* question;
        const char* warning;
    } cases[] = {
        {designs::kReceipt, "Makbuz Dizaynınızı Yapmadınız.\r\rDizaynı Şimdi Yapmak İster Misiniz?",
         "Aktif Bir Makbuz Dizaynınız Yok.Lütfen Önce Aktif Makbuz Dizaynınızı Yapınız"},
        {designs::kVoucher, "Tediye Dizaynınızı Yapmadınız.\r\rDizaynı Şimdi Yapmak İster Misiniz?",
         "Aktif Bir Tediye Dizaynınız Yok.Lütfen Önce Aktif Tediye Dizaynınızı Yapınız"},
        {designs::kAddressLabel, "Adres-Etiket Dizaynınızı Yapmadınız.\r\rDizaynı Şimdi Yapmak İster Misiniz?",
         "Aktif Adres-Etiket Dizaynınız Yok.Lütfen Önce Aktif Dizaynınızı Yapınız"},
        {designs::kShelfLabel, "Ürün Raf Etiketi Dizaynınızı Yapmadınız.\r\rDizaynı Şimdi Yapmak İster Misiniz?",
         "Aktif Ürün Raf Etiket Dizaynınız Yok.Lütfen Önce Aktif Dizaynınızı Yapınız"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        int designerRuns = 0;
        bool previewed = false;
        auto designer = [&](int kind) {
            EXPECT_EQ(kind, c.kind);
            ++designerRuns;
        };
        auto preview = [&](designs::DocumentReport&) { previewed = true; };
        // Messages have to be announced before the call, because the print puts its question while
        // it is running.
        boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Bilgi"), .text = QString::fromUtf8(c.question)});
        EXPECT_FALSE(designs::printSingleBand(data(), c.kind, designer, preview));
        boxes->expectMessage(ui::Answer::Yes,
                             {.title = QStringLiteral("Bilgi"), .text = QString::fromUtf8(c.question)});
        EXPECT_FALSE(designs::printSingleBand(data(), c.kind, designer, preview));
        EXPECT_EQ(designerRuns, 1) << "only Yes opens the designer";

        // A design whose active number was cleared: the warning (the shelf label shows nothing),
        // and nothing printed.
        const qint64 design = makeDesign(c.kind);
        // 0 stands for no active design. The design itself stays in f_dzyn, so this is the case of
        // the warning and no longer that of the question.
        designs::setActiveDesign(data(), c.kind, 0, QString());
        // The warning carries Yes and No buttons, but the answer makes no difference to the print:
        // Yes here and No further down both end with nothing printed.
        if (c.kind != designs::kShelfLabel)
            boxes->expectMessage(ui::Answer::Yes,
                                 {.title = QStringLiteral("Uyarı"),
                                  .text = QString::fromUtf8(c.warning),
                                  .icon = ui::Icon::Question,
                                  .buttons = ui::Buttons::YesNo});
        EXPECT_FALSE(designs::printSingleBand(data(), c.kind, designer, preview));
        // Zero pending messages means that each announced one was really shown.
        EXPECT_EQ(boxes->pending(), 0u);
        // An active number naming no design of the kind warns the same.
        designs::setActiveDesign(data(), c.kind, design + 1000, QString());
        // Unlike the cleared number above, a number that leads to no design brings up the warning
        // for the shelf label too, so there is no exception for that kind here.
        boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Uyarı"), .text = QString::fromUtf8(c.warning)});
        EXPECT_FALSE(designs::printSingleBand(data(), c.kind, designer, preview));
        // The flag gathers all four attempts of this kind, so one preview in any of them fails the
        // check.
        EXPECT_FALSE(previewed);
        EXPECT_FALSE(data().f_dzyn().isFiltered()) << "the kind selection is put back";
    }
}

TEST_F(SingleBandPrintTest, TheShelfLabelsFirstDesignMadeFromTheQuestionIsPreviewedAtOnce)
{
    Card card{QStringLiteral("Zeytinyağı Sızma 1 Lt")};
    const double stock = addCard(card);
    data().stok().refresh();
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {stock}));
    int designerRuns = 0;
    bool previewed = false;
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Bilgi")});
    // The designer makes the first design and makes it active, then the label shows it.
    EXPECT_TRUE(designs::printSingleBand(
        data(), designs::kShelfLabel,
        [&](int kind) {
            ++designerRuns;
            // Runs while printSingleBand() is still at work. Because a design is made and
            // activated this time, the same call goes on to the preview and returns true, unlike
            // in the test before.
            makeDesign(kind);
        },
        [&](designs::DocumentReport&) { previewed = true; }));
    EXPECT_EQ(designerRuns, 1);
    EXPECT_TRUE(previewed);
    EXPECT_FALSE(data().f_dzyn().isFiltered());
}

TEST_F(SingleBandPrintTest, TheReceiptTakesThePaperSizeFieldsWhateverItsPaperAndTheAddressLabelOnlyOnCustomPaper)
{
    // The address label on A5 Yatay ignores its fields of 210 x 297 and prints on 210 x 148, while
    // the receipt takes them as they are. An empty field falls back to the named paper: a receipt
    // on A5 Yatay with only the height 120 gets 210 x 120, and on A4 with both empty 210 x 297.
    const struct {
        int kind;
        const char* paper;
        const char* orientation;
        double width, height; // KAGIT_ENI, KAGIT_BOYU (0: empty)
        double printedWidth, printedHeight;
    } cases[] = {
        {designs::kReceipt, "A5", "Yatay", 210, 297, 210, 297},
        {designs::kShelfLabel, "A5", "Yatay", 210, 297, 210, 297},
        {designs::kAddressLabel, "A5", "Yatay", 210, 297, 210, 148},
        {designs::kAddressLabel, "Custom", "Dikey", 100, 40, 100, 40},
        {designs::kReceipt, "A5", "Yatay", 0, 120, 210, 120},
        {designs::kReceipt, "A4", "Dikey", 0, 0, 210, 297},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.paper << " " << c.width << "x" << c.height);
        // Some kinds come up more than once in the table, so a design made by an earlier case is
        // used again and only its paper is changed.
        const qint64 design =
            designs::activeDesign(data(), c.kind) ? designs::activeDesign(data(), c.kind) : makeDesign(c.kind);
        // A size of 0 in the table is bound as a null value, so the column is really empty and
        // does not hold the number 0.
        run(QStringLiteral(
                "UPDATE f_dzyn SET ALPHA7 = ?, ALPHA8 = ?, KAGIT_ENI = ?, KAGIT_BOYU = ? WHERE AUTO_F_DZYNNO = ?"),
            {QLatin1String(c.paper), QLatin1String(c.orientation), c.width > 0 ? QVariant(c.width) : QVariant(),
             c.height > 0 ? QVariant(c.height) : QVariant(), design});
        // The report is built directly here and not through printSingleBand(), so the test itself
        // has to select the kind, refresh the changed paper columns and make the design current.
        designs::KindSelection selection(data().f_dzyn(), c.kind);
        data().f_dzyn().refresh();
        ASSERT_TRUE(data().f_dzyn().locate("AUTO_F_DZYNNO", {design}));
        std::unique_ptr<designs::DocumentReport> document = designs::buildSingleBandReport(data(), c.kind);
        ASSERT_TRUE(document);
        const QSizeF size = document->report.page.paperSizeMm();
        // Half a millimetre lets rounding between units pass and is still far too little to
        // confuse 148 with 297.
        EXPECT_NEAR(size.width(), c.printedWidth, 0.5);
        EXPECT_NEAR(size.height(), c.printedHeight, 0.5);
    }
}

// A new receipt's top band is 190 px while its default objects reach further down; those below
// the band print all the same.
TEST_F(SingleBandPrintTest, ANewReceiptsObjectsBelowItsBandPrint)
{
    const qint64 design = makeDesign(designs::kReceipt);
    // This check and the next one guard the setting of the test: if the default objects came to
    // fit into the 190 pixels, the print below would prove nothing about objects under the band.
    EXPECT_EQ(count("SELECT USTPANEL_YUKSEKLIK FROM f_dzyn WHERE AUTO_F_DZYNNO = ?", {design}), 190);
    EXPECT_GT(count("SELECT MAX(UST + YUKSEKLIK) FROM fd_nesne WHERE F_DZYNNO = ?", {design}), 190);
    // UST > 190 picks a fixed text that starts below the band and does not merely reach over its
    // edge; the descending order takes the lowest of them.
    db::Query low(database(), QStringLiteral("SELECT ALAN_TITLE_MEMO FROM fd_nesne WHERE F_DZYNNO = ? AND "
                                             "TURU = 'ETIKET' AND UST > 190 ORDER BY UST DESC LIMIT 1"));
    low.addBindValue(design);
    low.open();
    ASSERT_FALSE(low.isEmpty());
    const QString lowest = low.field(0).asString().trimmed();
    ASSERT_FALSE(lowest.isEmpty());
    movement(false);
    const QString receipt = printed(designs::kReceipt);
    // A caption may wrap in its box and come out of the PDF with a line break. simplified() turns
    // each run of white space into one blank on both sides, so the wrapped text still matches.
    EXPECT_TRUE(receipt.simplified().contains(lowest.simplified())) << lowest.toStdString() << "\n" << receipt.toStdString();
}

TEST_F(SingleBandPrintTest, OnlyTopBandObjectsPrint)
{
    const qint64 design = makeDesign(designs::kReceipt);
    // Both objects stand at 5, 5 with a normal size, so the band named in PARENTI is what should
    // keep them off the page. Their texts become YokSATIR and YokFAT_ALT, which lets one search
    // for "Yok" cover both.
    for (const char* band : {"SATIR", "FAT_ALT"})
        run(QStringLiteral(
                "INSERT INTO fd_nesne (F_DZYNNO, NESNE, TURU, PARENTI, ALAN_TITLE_MEMO, SOL, UST, GENISLIK, YUKSEKLIK) "
                "VALUES (?, 'EDIT', 'ETIKET', ?, ?, 5, 5, 150, 21)"),
            {design, QLatin1String(band), QStringLiteral("Yok%1").arg(QLatin1String(band))});
    movement(false);
    const QString receipt = printed(designs::kReceipt);
    // Shows that the receipt has content at all; an empty page would pass the check after it.
    EXPECT_TRUE(receipt.contains(QStringLiteral("Ödemeyi Yapan :")));
    EXPECT_FALSE(receipt.contains(QStringLiteral("Yok"))) << receipt.toStdString();
}

// (That the designers so opened show their printer dialog, and no other opening does, is tried
// through the program's menu in the program tests.)
TEST_F(SingleBandPrintTest, ThePrinterSettingsOpenEachDesigner)
{
    std::vector<int> opened;
    // The callback notes the kind instead of opening a designer, so the order of the clicks can be
    // compared below.
    designs::Tp_ayar_F settings(data(), [&](int kind) { opened.push_back(kind); });
    ASSERT_EQ(settings.designerButtons().size(), 8);
    // The main form's caption; the navigator's hints and the close button's as given.
    EXPECT_EQ(settings.windowTitle(), ui::programCaption());
    auto* navigator = settings.findChild<ui::Navigator*>();
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(navigator->button(ui::Navigator::Button::Post)->toolTip(), QStringLiteral("Değişikliği Kaydet (F2)"));
    EXPECT_EQ(navigator->button(ui::Navigator::Button::Cancel)->toolTip(),
              QStringLiteral("Son Yapılan İşlemi İptal Et (F3)"));
    // The button is found by its text, in which the blanks on both sides count.
    QPushButton* exit = nullptr;
    for (QPushButton* b : settings.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral(" ÇIKIŞ "))
            exit = b;
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->toolTip(), QStringLiteral("Formu Kapat..          (Esc)"));
    const QList<int> kinds = designs::Tp_ayar_F::buttonKinds();
    // click() calls the connected code before it returns, so the list is complete when the loop
    // ends.
    for (QPushButton* b : settings.designerButtons())
        b->click();
    // An ASSERT, because the loop below reads eight entries by index.
    ASSERT_EQ(opened.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(opened[i], kinds[i]);
    EXPECT_EQ(settings.designerButtons()[3]->text(), QStringLiteral("Makbuz Yazdırma - Yazıcı Ayarları"));
    // The loop above compares the buttons with buttonKinds() and would accept any order the two
    // share; this fixes the order itself. The receipt is fourth, which agrees with the text of
    // button 3 above.
    EXPECT_EQ(kinds,
              (QList<int>{designs::kInvoice, designs::kQuote, designs::kWaybill, designs::kReceipt, designs::kVoucher,
                          designs::kAddressLabel, designs::kShelfLabel, designs::kInfoSheet}));
}

TEST_F(SingleBandPrintTest, ALayoutFileDesignPrintsTheRecordAndTheShelfLabelsBarcodeFromItsFile)
{
    ASSERT_TRUE(QDir(program.programFolder()).mkpath(QStringLiteral("Help")));
    const qint64 design = makeDesign(designs::kShelfLabel);
    // makeDesign() has set this mark to 0, so it is set back to 1 to send the print through the
    // layout file.
    run(QStringLiteral("UPDATE f_dzyn SET LOGICAL25 = 1 WHERE AUTO_F_DZYNNO = ?"), {design});
    // Added after the designer has closed, so a layout file made by the designer does not hold
    // this object; the file made further down does.
    run(QStringLiteral(
            "INSERT INTO fd_nesne (F_DZYNNO, NESNE, TURU, PARENTI, TABLO_ADI, ALAN_ADI, ALAN_TITLE_MEMO, SOL, UST, "
            "GENISLIK, YUKSEKLIK, F_NAME, F_SIZE) VALUES (?, 'MEMO', 'VERI', 'FAT_UST', 'STOK', 'BARKODU', "
            "'Barkod Numarası', 5, 110, 200, 21, 'Arial', 10)"),
        {design});
    const double stock = addCard(QStringLiteral("Çay Bardağı Altılı"));
    run(QStringLiteral(
            "INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (?, '8691234567893', -1)"),
        {stock});
    data().stok().refresh();
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {stock}));

    {
        // The block ends this selection before printed() is called, as that makes its way to the
        // design by itself.
        designs::KindSelection selection(data().f_dzyn(), designs::kShelfLabel);
        data().f_dzyn().refresh();
        ASSERT_TRUE(data().f_dzyn().locate("AUTO_F_DZYNNO", {design}));
        // Without its file (the designer made one for the new design; it is taken away here) the
        // print says so and shows nothing.
        QFile::remove(designs::designLayoutPath(data()));
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
        EXPECT_FALSE(designs::loadSingleBandReport(data(), designs::kShelfLabel));
        // Date and time are joined into one stamp, read before the file is made and compared with
        // the same two fields afterwards.
        const QString changed =
            data().f_dzyn().fieldByName("DATE1").asString() + data().f_dzyn().fieldByName("TIME1").asString();
        ASSERT_TRUE(designs::updateDesignLayoutFile(data(), false));
        EXPECT_EQ(data().f_dzyn().fieldByName("DATE1").asString() + data().f_dzyn().fieldByName("TIME1").asString(),
                  changed)
            << "making the file is no change of the design";
        // The state is checked after the barcode object was added and the file made anew, so
        // Current covers the design with that object in it.
        EXPECT_EQ(designs::designLayoutFileState(data()), designs::LayoutFileState::Current);
    }
    const QString label = printed(designs::kShelfLabel);
    for (const char* expected : {"Çay Bardağı Altılı", "TL /", "8691234567893"})
        EXPECT_TRUE(label.contains(QString::fromUtf8(expected))) << expected << "\n" << label.toStdString();
}

} // namespace
} // namespace kvtest

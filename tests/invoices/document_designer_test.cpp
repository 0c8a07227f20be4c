// The document designer on the design store: a kind without a design opens on a new one with its
// default objects on the canvas, objects are added from a band's menu, dragged with the mouse (the
// position stored in whole pixels without a change stamp), typed into, edited through their panel
// (codes stored in the order of the panel's lists) and deleted; Esc closes the panels first; the
// printer dialog refuses a paper the layout-file engine does not know.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTime>
#include <QComboBox>
#include <QSet>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "../support/sql_values.h"
#include "db/query.h"
#include "db/table.h"
#include "ui/pending_value.h"
#include "designs/design_kinds.h"
#include "designs/design_objects.h"
#include "designs/design_state.h"
#include "designs/forms/design_canvas.h"
#include "designs/forms/design_panels.h"
#include "designs/forms/f_dzyn_U.h"
#include "designs/forms/fd_yazici_U.h"
#include "designs/forms/layout_editor_U.h"
#include "report/layout_file.h"
#include "designs/layout_generation.h"
#include "designs/layout_update.h"
#include "db/row_walk.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_line_edit.h"
#include "ui/navigator.h"

namespace kvtest {
namespace {

using designs::DesignObjectEdit;
using designs::ObjectPanel;

// Shared ground for the designer tests: a program folder with its databases, scripted answers for
// message boxes, a selection of one design kind and the designer window over it. A test calls
// open, acts on the window as a user would, then reads the rows back with SQL, so it sees what was
// stored and not just what the tables hold in memory. The selection has to exist before the
// designer and outlive it, which open and TearDown see to. Tests that open a second designer close
// the first one beforehand.
class DocumentDesignerTest : public ::testing::Test {
protected:
    core::TData& data() { return program.data(); }
    db::Table& designs() { return data().f_dzyn(); }
    db::Table& objects() { return data().fd_nesne(); }
    // Takes the first value of the answer from the company database. Counts, highest numbers and
    // single fields all come through here, so a logical field is compared as 1 or 0.
    double number(const QString& sql, const QVariantList& values = {})
    {
        return testsupport::firstNumber(program.companyDatabase(), sql, values);
    }
    // The first field of the first row, with the values bound in the order of the question marks.
    // No row gives an empty text, the same as an empty field does, so a test that must tell them
    // apart checks first that the row exists.
    QString text(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(program.companyDatabase(), sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    }
    // Opens the designer over `kind` (shown, as the opener's exec would show it).
    designs::Tf_dzyn_F& open(int kind)
    {
        // Replacing the selection destroys the old one at once, while a designer still held here
        // would live until its successor has been built. A test that opens again therefore calls
        // TearDown or resets both members first.
        selection.emplace(designs(), kind);
        designer = std::make_unique<designs::Tf_dzyn_F>(data());
        designer->show();
        // Runs the events queued by the showing before the caller looks at the canvas.
        QApplication::processEvents();
        return *designer;
    }
    // The change stamp of the shown design set to a day long past, silently.
    QString oldStamp()
    {
        // The guard lasts until the function returns, so it covers the post below and the stamp
        // keeps the old day just written. A test then compares a later stamp with the returned
        // text: equal means no change was recorded, different means one was.
        platform::FlagGuard quiet(designs::sessiz_nesne_kaydi);
        designs().edit();
        designs().fieldByName("DATE1").setAsDate(QDate(2020, 1, 2));
        designs().fieldByName("TIME1").setAsTime(QTime(3, 4, 5));
        designs().post();
        return stamp();
    }
    static void write(const QString& path, const QByteArray& content)
    {
        QFile f(path);
        // A fatal assertion leaves only this function. The test that called it goes on and fails
        // at its next check of the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // A file that cannot be opened reads as empty, so a missing file and an empty one look alike
    // here. Tests that care ask QFileInfo as well.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The shown design printed through the run-time layout, silently.
    void runtimeLayout()
    {
        platform::FlagGuard quiet(designs::sessiz_nesne_kaydi);
        designs().edit();
        designs().fieldByName("LOGICAL25").setAsBoolean(false);
        designs().post();
    }
    QString stamp()
    {
        // Date and time are joined into one text, so a change of either shows. The row is read
        // from the database by the number of the design the table stands on, which means a moved
        // table gives the stamp of another design.
        return text(QStringLiteral("SELECT DATE1 || ' ' || TIME1 FROM f_dzyn WHERE AUTO_F_DZYNNO = ?"),
                    {designs::numberOf(designs())});
    }
    double objectValue(qint64 object, const char* field)
    {
        // A column name cannot be bound as a parameter, so it is put into the statement's text,
        // while the object's number is bound.
        return number(QStringLiteral("SELECT %1 FROM fd_nesne WHERE AUTO_FD_NESNE_NO = ?").arg(QLatin1String(field)),
                      {object});
    }
    QString objectText(qint64 object, const char* field)
    {
        return text(QStringLiteral("SELECT %1 FROM fd_nesne WHERE AUTO_FD_NESNE_NO = ?").arg(QLatin1String(field)),
                    {object});
    }
    // An object of the shown design by its field or text.
    DesignObjectEdit* control(const QString& title)
    {
        // Goes by the text on display, and the first match in the canvas's order wins. Once a test
        // has typed into an object or chosen another field for it, its old title no longer finds
        // it.
        for (DesignObjectEdit* o : designer->canvas()->objects())
            if (o->toPlainText() == title)
                return o;
        return nullptr;
    }
    qint64 addFromBandMenu(const QString& band, const QString& item)
    {
        // The caller owns the menu, and the submenu and actions belong to it, so it has to live
        // until the trigger has returned. The band menu's first entry carries the submenu of
        // things to add.
        std::unique_ptr<QMenu> menu(designer->bandMenu(band));
        QMenu* add = menu->actions().first()->menu();
        // The new object is recognised by its number: the highest one before and after the
        // trigger. If 31 becomes 32 the result is 32; if nothing was added, or no entry bears the
        // wanted text, both are equal and the result is 0, which callers treat as a failure.
        const qint64 before = number(QStringLiteral("SELECT COALESCE(MAX(AUTO_FD_NESNE_NO), 0) FROM fd_nesne"));
        for (QAction* a : add->actions())
            if (a->text() == item)
                a->trigger();
        const qint64 after = number(QStringLiteral("SELECT COALESCE(MAX(AUTO_FD_NESNE_NO), 0) FROM fd_nesne"));
        return after > before ? after : 0;
    }
    void rightClick(DesignObjectEdit* o)
    {
        // The click goes to the viewport because a scrolling text control receives its mouse
        // events there and not on its outer frame.
        QTest::mouseClick(o->viewport(), Qt::RightButton, {}, QPoint(4, 4));
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the program with its tables, declared first, goes
    // last. The selection and the designer both refer to those tables.
    ProgramFolderFixture program;
    ScriptedMessagesScope boxes;
    std::optional<designs::KindSelection> selection;
    std::unique_ptr<designs::Tf_dzyn_F> designer;

    // Also called by tests between two openings, and then once more by the framework at the end.
    // The check and the resets make a repeated call do nothing. The designer goes before the
    // selection, as it shows the rows the selection has chosen.
    void TearDown() override
    {
        if (designer) {
            designer->hide();
            designer.reset();
        }
        selection.reset();
    }
};

TEST_F(DocumentDesignerTest, AKindWithoutADesignOpensOnANewOneWithItsDefaultObjectsAndMakesItActive)
{
    // The three heights also fix the canvas's height: an invoice gives 190 + 35 + 200 + 3 = 428
    // pixels, an information sheet 125 + 18 + 90 + 3 = 236.
    const struct {
        int kind;
        int objects;
        int header, line, footer;
        const char* title;
    } cases[] = {
        {designs::kInvoice, 31, 190, 35, 200, "FATURA DİZAYNI"},
        {designs::kWaybill, 12, 190, 35, 200, "İRSALİYE DİZAYNI"},
        {designs::kQuote, 31, 190, 35, 200, "TEKLİF FORMU DİZAYNI"},
        {designs::kInfoSheet, 20, 125, 18, 90, "BİLGİ FİŞİ DİZAYNI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        designs::Tf_dzyn_F& d = open(c.kind);
        const qint64 design = designs::numberOf(designs());
        ASSERT_GT(design, 0);
        // Rows and controls are counted separately, so an object stored but not drawn, or drawn
        // but not stored, fails one of the two checks.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM fd_nesne WHERE F_DZYNNO = ?"), {design}), c.objects);
        EXPECT_EQ(int(d.canvas()->objects().size()), c.objects) << "every object has its control";
        EXPECT_EQ(d.canvas()->bandHeight(designs::kHeaderBand), c.header);
        EXPECT_EQ(d.canvas()->bandHeight(designs::kLineBand), c.line);
        EXPECT_EQ(d.canvas()->bandHeight(designs::kFooterBand), c.footer);
        EXPECT_EQ(d.canvas()->height(), c.header + c.line + c.footer + 3) << "the area is the bands plus 3";
        EXPECT_EQ(d.titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(designs::activeDesign(data(), c.kind), design) << "the only design of its kind";
        // Visibility is asked relative to the designer, which gives the control's own state
        // whether or not the window itself is on the screen. The label and the button exclude each
        // other: a design already active cannot be activated again.
        EXPECT_TRUE(d.activeLabel()->isVisibleTo(&d));
        EXPECT_FALSE(d.activateButton()->isVisibleTo(&d));
        TearDown();
    }

    // A few objects exactly where their rows put them, in their bands.
    open(designs::kInvoice);
    DesignObjectEdit* title = control(QStringLiteral("Ticari Ünvanı"));
    ASSERT_TRUE(title);
    // A control's position is relative to its band and not to the whole canvas, which is why the
    // parent is checked along with the rectangle.
    EXPECT_EQ(title->geometry(), QRect(26, 36, 250, 21));
    EXPECT_EQ(title->parentWidget()->objectName(), designs::kHeaderBand);
    EXPECT_TRUE(title->isReadOnly()) << "a data field is not typed into";
    DesignObjectEdit* total = control(QStringLiteral("Genel Toplam :"));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->geometry(), QRect(430, 117, 130, 21));
    EXPECT_EQ(total->parentWidget()->objectName(), designs::kFooterBand);
    EXPECT_FALSE(total->isReadOnly());
    EXPECT_EQ(total->document()->defaultTextOption().alignment(), Qt::AlignRight);
    TearDown();
    open(designs::kInfoSheet);
    DesignObjectEdit* note = control(QStringLiteral("** BİLGİ AMAÇLIDIR. MALİ DEĞERİ YOKTUR. **"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->geometry(), QRect(3, 59, 280, 22));
    EXPECT_EQ(note->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
}

// The information sheet's contact line under the company's name: the telephone, the second one
// when there is one, the web address, each after "  -  "; a sample telephone and web address
// stand for what the company lacks.
TEST_F(DocumentDesignerTest, TheInformationSheetsContactLineKeepsItsSeparatorsAndSamples)
{
    // The second telephone has no sample, so without one its separator goes too: three empty
    // values give two parts and one separator, not three parts. The last row shows that a sample
    // first telephone can stand before a real second one.
    const struct {
        const char *tel1, *tel2, *web;
        const char* line;
    } cases[] = {
        {"0212 111 22 33", "0532 444 55 66", "www.ornek.com.tr", "0212 111 22 33  -  0532 444 55 66  -  www.ornek.com.tr"},
        {"0212 111 22 33", "", "", "0212 111 22 33  -  www.firmaniz.com.tr"},
        {"", "", "", "0 (000) 000 00 00  -  www.firmaniz.com.tr"},
        {"", "0532 444 55 66", "www.ornek.com.tr", "0 (000) 000 00 00  -  0532 444 55 66  -  www.ornek.com.tr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The company's row lives in the root database, unlike the designs. The statement goes
        // past the open table, so the table is refreshed afterwards; otherwise the new design
        // would be built from the previous case's values.
        db::runStatement(program.rootDatabase(), QStringLiteral("UPDATE isyeri SET TEL1 = ?, TEL2 = ?, WEB = ?"),
                         {QString::fromUtf8(c.tel1), QString::fromUtf8(c.tel2), QString::fromUtf8(c.web)});
        data().isyeri().refresh();
        open(designs::kInfoSheet);
        const qint64 design = designs::numberOf(designs());
        // The label is found by its band, type and top edge, because its text is the very thing
        // being tested.
        EXPECT_EQ(text(QStringLiteral("SELECT ALAN_TITLE_MEMO FROM fd_nesne WHERE F_DZYNNO = ? AND PARENTI = 'FAT_UST' "
                                      "AND TURU = 'ETIKET' AND UST = 40"),
                       {design}),
                  QString::fromUtf8(c.line));
        TearDown();
        // The line is composed when a design is created, so each case needs a kind without a
        // design. Were the rows left in place, the next opening would show the text stored by the
        // case before. The refresh makes the table notice the deletions.
        db::runStatement(program.companyDatabase(), QStringLiteral("DELETE FROM fd_nesne"), {});
        db::runStatement(program.companyDatabase(), QStringLiteral("DELETE FROM f_dzyn"), {});
        designs().refresh();
    }
}

TEST_F(DocumentDesignerTest, ObjectsAreAddedFromTheBandMenusWithTheirStartingRows)
{
    open(designs::kInvoice);
    // Taken after the opening, which itself creates a design, so that the comparison at the end
    // sees the additions alone.
    const QString old = oldStamp();
    // A data field starts without a title, and its table follows the band: FATURA in the header,
    // F_HRKT in the line band. Labels and pictures belong to no table and start with a text to be
    // overwritten.
    const struct {
        QString band;
        const char* item;
        const char* type;
        const char* table;
        const char* text;
        QRect geometry;
    } cases[] = {
        {designs::kHeaderBand, "Veri Alanı", "VERI", "FATURA", "", QRect(0, 0, 193, 21)},
        {designs::kLineBand, "Veri Alanı", "VERI", "F_HRKT", "", QRect(16, 7, 100, 21)},
        {designs::kFooterBand, "Etiket", "ETIKET", "", "Etiket", QRect(0, 0, 150, 21)},
        {designs::kLineBand, "Resim", "RESIM", "", "jpeg_uzantili_resim_adresinizi_yaziniz", QRect(0, 0, 200, 21)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const qint64 added = addFromBandMenu(c.band, QString::fromUtf8(c.item));
        ASSERT_GT(added, 0);
        EXPECT_EQ(objectText(added, "TURU"), QLatin1String(c.type));
        EXPECT_EQ(objectText(added, "PARENTI"), c.band);
        EXPECT_EQ(objectText(added, "TABLO_ADI"), QLatin1String(c.table));
        EXPECT_EQ(objectText(added, "ALAN_TITLE_MEMO"), QString::fromUtf8(c.text));
        EXPECT_EQ(objectText(added, "F_COLOR"), QStringLiteral("-16777208"));
        EXPECT_EQ(objectText(added, "F_NAME"), QStringLiteral("Arial"));
        DesignObjectEdit* o = designer->canvas()->object(added);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->geometry(), c.geometry);
        EXPECT_EQ(o->parentWidget()->objectName(), c.band);
    }
    EXPECT_NE(stamp(), old) << "an added object changes the design";
}

TEST_F(DocumentDesignerTest, ADragStoresTheReleasedPlaceInWholePixelsWithoutAChangeStamp)
{
    open(designs::kInvoice);
    const qint64 label = addFromBandMenu(designs::kFooterBand, QStringLiteral("Etiket"));
    DesignObjectEdit* o = designer->canvas()->object(label);
    ASSERT_TRUE(o);
    // The drags build on one another, since the same label is moved each time. From (40, 20) a
    // drag by (37, 3) ends at (77, 23). The last one aims far outside and stops where the 150 by
    // 21 label still fits: 755 - 150 = 605 across and 200 - 21 = 179 down.
    const struct {
        QPoint by;
        QPoint stored; // from the left top corner (0, 0) of a 200 px footer band
    } cases[] = {
        {{0, 0}, {0, 0}}, // released where it was pressed: the same place stored again
        {{40, 20}, {40, 20}},
        {{37, 3}, {77, 23}},    // from where the previous drag left it
        {{-500, -500}, {0, 0}}, // kept inside the band
        {{5000, 5000}, {755 - 150, 200 - 21}}, // and inside A4's printable width (190 mm)
    };
    ASSERT_EQ(designer->canvas()->printableWidth(), 755) << "A4 less the right margin of 10 mm";
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.by.x()).arg(c.by.y()).toStdString());
        // The old stamp is set again before each drag, so a failure points at the drag that caused
        // it.
        const QString old = oldStamp();
        // The pointer's places on the screen: the object moves under it meanwhile.
        const QPoint pressed = o->viewport()->mapToGlobal(QPoint(6, 6));
        // Translates a place on the screen into the control's coordinates at the moment of the
        // call. In the drag by (40, 20) the first move is to (26, 16); once the object has
        // followed by (20, 10), the full distance is again (26, 16). Fixed local points would add
        // the object's own movement to the pointer's.
        auto at = [&](QPoint by) { return o->viewport()->mapFromGlobal(pressed + by); };
        QTest::mousePress(o->viewport(), Qt::LeftButton, {}, at({0, 0}));
        // A stop halfway makes the drag more than one step. The stored place must depend on where
        // the button is released and not on the stops between.
        QTest::mouseMove(o->viewport(), at(c.by / 2));
        QTest::mouseMove(o->viewport(), at(c.by));
        QTest::mouseRelease(o->viewport(), Qt::LeftButton, {}, at(c.by));
        QApplication::processEvents();
        // The control and the row are compared separately: the object could look right on the
        // canvas and still be stored elsewhere.
        EXPECT_EQ(o->pos(), c.stored);
        EXPECT_EQ(objectValue(label, "SOL"), c.stored.x());
        EXPECT_EQ(objectValue(label, "UST"), c.stored.y());
        EXPECT_EQ(stamp(), old) << "a drag never marks the design as changed";
    }
    // Another paper moves the edge at once: A5 portrait prints 138 mm across.
    designs().edit();
    designs().fieldByName("ALPHA7").setAsString(QStringLiteral("A5"));
    // The width follows the field while the design is still being edited, before any post. 138 mm
    // at 96 pixels to 25.4 mm is 521.57, which without its fraction is 521. Cancelling the edit
    // puts the former paper back, and the width with it.
    EXPECT_EQ(designer->canvas()->printableWidth(), 521);
    designs().cancel();
    EXPECT_EQ(designer->canvas()->printableWidth(), 755);
}

TEST_F(DocumentDesignerTest, TypingIntoAFixedTextStoresItsTextAndTheChange)
{
    open(designs::kInvoice);
    const qint64 label = addFromBandMenu(designs::kHeaderBand, QStringLiteral("Etiket"));
    DesignObjectEdit* o = designer->canvas()->object(label);
    ASSERT_TRUE(o);
    // Set after the label is added, because adding also changes the stamp and would hide whether
    // the typing does.
    const QString old = oldStamp();
    // With everything selected the first key replaces the starting text "Etiket"; otherwise the
    // typed letters would be joined to it.
    o->selectAll();
    QTest::keyClicks(o, QStringLiteral("Sayin"));
    // The focus has not left the control, so the text has reached the database while typing,
    // unlike the geometry edits of the panel, which wait for the focus to leave.
    EXPECT_EQ(objectText(label, "ALAN_TITLE_MEMO"), QStringLiteral("Sayin"));
    EXPECT_NE(stamp(), old);

    DesignObjectEdit* field = control(QStringLiteral("Adı"));
    ASSERT_TRUE(field);
    // A data field shows the title of its field, so keys must not alter it. Finding it by that
    // title and comparing the same title afterwards shows they had no effect.
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Adı"));
}

TEST_F(DocumentDesignerTest, TheRightButtonOpensThePanelOfTheObjectsKindAndItsEditsStoreTheListCodes)
{
    open(designs::kInvoice);
    DesignObjectEdit* header = control(QStringLiteral("Ticari Ünvanı"));
    DesignObjectEdit* line = control(QStringLiteral("Miktar"));
    DesignObjectEdit* text = control(QStringLiteral("YALNIZ:"));
    ASSERT_TRUE(header && line && text);
    rightClick(text);
    ObjectPanel* textPanel = designer->panel(ObjectPanel::Kind::Text);
    EXPECT_TRUE(textPanel->isVisible());
    rightClick(line);
    ObjectPanel* linePanel = designer->panel(ObjectPanel::Kind::LineField);
    EXPECT_FALSE(textPanel->isVisible()) << "another kind of object closes the open panel";
    EXPECT_TRUE(linePanel->isVisible());
    EXPECT_EQ(linePanel->alignmentList()->currentIndex(), 2) << "Miktar is aligned right";
    EXPECT_EQ(designer->selectedObject(), line->number());

    // Each choice is stored at once, as the code of its place in the list.
    const struct {
        const char* field;
        QComboBox* (ObjectPanel::*list)() const;
        int item;
        int stored;
        Qt::Alignment shown;
    } cases[] = {
        {"HIZALAMA", &ObjectPanel::alignmentList, 1, 1, Qt::AlignHCenter}, // "Ortaya"
        {"HIZALAMA", &ObjectPanel::alignmentList, 2, 2,
         Qt::AlignRight}, // "Sağa", though the toolkit orders right before centre
        {"HIZALAMA", &ObjectPanel::alignmentList, 0, 0, Qt::AlignLeft},
        {"SIGMAYINCA", &ObjectPanel::overflowList, 2, 2, Qt::AlignLeft}, // the control does not change
        {"SIGMAYINCA", &ObjectPanel::overflowList, 1, 1, Qt::AlignLeft},
        {"SIGMAYINCA", &ObjectPanel::overflowList, -1, 0, Qt::AlignLeft}, // no choice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QComboBox* list = (linePanel->*c.list)();
        // Setting the index from code does not send activated, which Qt keeps for a choice made by
        // the user. The test therefore sends it by hand, and the panel stores the value in answer.
        list->setCurrentIndex(c.item);
        emit list->activated(c.item);
        EXPECT_EQ(objectValue(line->number(), c.field), c.stored);
        EXPECT_EQ(line->document()->defaultTextOption().alignment(), c.shown);
    }

    // The line field list: the title shown, the field stored, NESNE left alone.
    const QString nesne = objectText(line->number(), "NESNE");
    const int depot = linePanel->fieldList()->findText(QStringLiteral("Depo Adı"));
    // Place 0 is the empty choice, so a real title has to be found after it.
    ASSERT_GT(depot, 0);
    emit linePanel->fieldList()->activated(depot);
    // The row keeps two names for the field: the one used for the data, DEPONO, and the title
    // shown on the canvas, "Depo Adı". Both must change together, or the canvas would show one
    // field while another is printed.
    EXPECT_EQ(objectText(line->number(), "ALAN_ADI"), QStringLiteral("DEPONO"));
    EXPECT_EQ(objectText(line->number(), "ALAN_TITLE_MEMO"), QStringLiteral("Depo Adı"));
    EXPECT_EQ(objectText(line->number(), "NESNE"), nesne);
    EXPECT_EQ(line->toPlainText(), QStringLiteral("Depo Adı"));

    // The header list: "Adresi" and "Yazıyla Genel Toplam" one line, the others several.
    rightClick(header);
    ObjectPanel* headerPanel = designer->panel(ObjectPanel::Kind::HeaderField);
    ASSERT_TRUE(headerPanel->isVisible());
    const struct {
        const char* title;
        const char* field;
        const char* nesne;
    } fields[] = {{"Adresi", "ADRESI", "EDIT"},
                  {"Ticari Ünvanı", "TICUNV", "MEMO"},
                  {"Toplu İrsaliye Nolari", "ALPHA10", "MEMO"},
                  {"KDVsiz Aratoplam", "KDVSIZ_ARATOPLAM", "MEMO"},
                  {"", "", "MEMO"}};
    // Starting with "Adresi" turns the stored MEMO into EDIT, and the following choice must turn
    // it back. The last row picks the empty choice, which clears both names and still leaves MEMO.
    for (const auto& f : fields) {
        SCOPED_TRACE(f.title);
        const int at = headerPanel->fieldList()->findText(QString::fromUtf8(f.title));
        ASSERT_GE(at, 0);
        // The list's current place is not moved here, so the stored field has to come from the
        // index carried by the signal.
        emit headerPanel->fieldList()->activated(at);
        EXPECT_EQ(objectText(header->number(), "ALAN_ADI"), QLatin1String(f.field));
        EXPECT_EQ(objectText(header->number(), "ALAN_TITLE_MEMO"), QString::fromUtf8(f.title));
        EXPECT_EQ(objectText(header->number(), "NESNE"), QLatin1String(f.nesne));
    }
    EXPECT_EQ(headerPanel->fieldList()->count(), 61) << "60 titles after the empty choice";
    EXPECT_EQ(linePanel->fieldList()->count(), 27) << "26 titles after the empty choice";
}

TEST_F(DocumentDesignerTest, BordersGeometryAndFontAreStoredAndShownOnTheControl)
{
    open(designs::kInvoice);
    DesignObjectEdit* text = control(QStringLiteral("YALNIZ:"));
    ASSERT_TRUE(text);
    rightClick(text);
    ObjectPanel* panel = designer->panel(ObjectPanel::Kind::Text);
    ASSERT_TRUE(panel->isVisible());

    // A border box writes its field on the click, before the panel closes.
    for (int border : {1, 2, 3, 4, 5}) {
        panel->borderBox(border)->click();
        // The boxes are numbered as their fields, so box 3 writes LOGICAL3. The temporary byte
        // array holding the name lives until the end of the whole statement, long enough for the
        // query to use the pointer.
        EXPECT_EQ(objectValue(text->number(), QStringLiteral("LOGICAL%1").arg(border).toLatin1().constData()), 1)
            << border;
    }
    panel->borderBox(3)->click();
    EXPECT_EQ(objectValue(text->number(), "LOGICAL3"), 0) << "unticking Alt stores False at once";

    // Geometry is written when the focus leaves the edit, not while it is typed.
    designer->activateWindow();
    // Qt gives the keyboard focus only within the active window. Without this wait the focus
    // changes below might not happen, and the width would never be written.
    ASSERT_TRUE(QTest::qWaitForWindowActive(designer.get()));
    QLineEdit* width = panel->geometryEdit(3);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("99"));
    EXPECT_EQ(objectValue(text->number(), "GENISLIK"), 65) << "nothing yet";
    // Edit 0 serves merely to take the focus away from the width, which is what makes the width
    // store its value.
    panel->geometryEdit(0)->setFocus();
    EXPECT_EQ(objectValue(text->number(), "GENISLIK"), 99);
    EXPECT_EQ(text->width(), 99);

    // The font with its colour; bold and underline chosen together.
    designs::FontChoice asked;
    // The panel asks for a font through this replaceable function, so no dialog opens. It notes
    // the font it was started with and answers with a fixed one. It refers to a local variable of
    // the test and is replaced below, before the test ends.
    panel->chooseFont = [&](const designs::FontChoice& start, QWidget*) {
        asked = start;
        designs::FontChoice c;
        c.color = QStringLiteral("255");
        c.name = QStringLiteral("Tahoma");
        c.size = 11;
        c.bold = true;
        c.underline = true;
        return std::optional<designs::FontChoice>(c);
    };
    panel->fontButton()->click();
    EXPECT_EQ(asked.name, QStringLiteral("Arial")) << "the dialog starts from the stored font";
    EXPECT_TRUE(asked.bold);
    EXPECT_EQ(objectText(text->number(), "F_COLOR"), QStringLiteral("255"));
    EXPECT_EQ(objectText(text->number(), "F_NAME"), QStringLiteral("Tahoma"));
    EXPECT_EQ(objectValue(text->number(), "F_SIZE"), 11);
    EXPECT_EQ(objectValue(text->number(), "F_BOLD"), 1);
    EXPECT_EQ(objectValue(text->number(), "F_UNDERLINE"), 1);
    // Italic and strikeout were not set in the answer, so they must be stored as 0 and not left at
    // whatever the row held.
    EXPECT_EQ(objectValue(text->number(), "F_ITALIC"), 0);
    EXPECT_EQ(objectValue(text->number(), "F_STRIKEOUT"), 0);
    EXPECT_TRUE(text->font().bold());
    EXPECT_TRUE(text->font().underline());
    EXPECT_EQ(text->font().pointSize(), 11);

    // Cancelled: nothing written.
    panel->chooseFont = [](const designs::FontChoice&, QWidget*) { return std::optional<designs::FontChoice>(); };
    // An empty answer stands for a cancelled dialog, so the row keeps Tahoma from the choice
    // before.
    panel->fontButton()->click();
    EXPECT_EQ(objectText(text->number(), "F_NAME"), QStringLiteral("Tahoma"));

    // The panel's background drags the panel; the object stays.
    const QPoint panelAt = panel->pos();
    const QRect objectAt = text->geometry();
    // A fixed point on the screen, as the panel moves under the pointer. The move is to (-28, -18)
    // in the panel's coordinates; after the panel has followed, the same place on the screen is
    // (2, 2) again.
    const QPoint grip = panel->mapToGlobal(QPoint(2, 2));
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(panel, panel->mapFromGlobal(grip + QPoint(-30, -20)));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->mapFromGlobal(grip + QPoint(-30, -20)));
    EXPECT_EQ(panel->pos(), panelAt + QPoint(-30, -20));
    EXPECT_EQ(text->geometry(), objectAt);

    // "Sil" deletes at once, without a question.
    const qint64 gone = text->number();
    // The number was noted before the click, because the control may be gone afterwards. From here
    // on the object is looked up by number and its old pointer is not used.
    panel->deleteButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM fd_nesne WHERE AUTO_FD_NESNE_NO = ?"), {gone}), 0);
    EXPECT_FALSE(designer->canvas()->object(gone));
    EXPECT_FALSE(panel->isVisible());
}

TEST(DesignFontDialog, ReturnsTheStartAsItIsWrittenWithItsColourUntilChanged)
{
    designs::FontChoice start;
    start.color = QStringLiteral("-16777208");
    start.name = QStringLiteral("Arial"); // perhaps not on this machine
    start.size = 9;
    start.italic = true;
    designs::FontColorDialog dialog(start);
    // The machine may replace a missing font by another. The dialog must still return the name it
    // was given, otherwise opening it and accepting would change the stored font without the user
    // choosing anything.
    designs::FontChoice same = dialog.choice();
    EXPECT_EQ(same.name, QStringLiteral("Arial"));
    EXPECT_EQ(same.color, QStringLiteral("-16777208"));
    EXPECT_EQ(same.size, 9);
    EXPECT_TRUE(same.italic);
    EXPECT_FALSE(same.bold);
    dialog.setColor(QColor(0, 0, 255));
    // A Windows colour number has red in the lowest byte and blue in the third, so pure blue is
    // 255 * 65536 = 16711680.
    EXPECT_EQ(dialog.choice().color, QStringLiteral("16711680")) << "blue as a Windows colour number";
}

TEST(DesignFontChoice, AColourThatIsNoNumberLeavesTheRestAtTheDialogsStart)
{
    ProgramFolderFixture program;
    db::Table& objects = program.data().fd_nesne();
    designs::KindSelection all(program.data().f_dzyn(), designs::kEveryKind);
    // The row is only filled in and never posted; the function reads the values from the row being
    // edited, and the cancel below drops it.
    objects.append();
    objects.fieldByName("F_COLOR").setAsString(QStringLiteral("kırmızı"));
    objects.fieldByName("F_NAME").setAsString(QStringLiteral("Tahoma"));
    objects.fieldByName("F_BOLD").setAsBoolean(true);
    designs::FontChoice start;
    start.name = QStringLiteral("Arial");
    // The colour decides for the whole font. Since its text is no number, the Tahoma and the bold
    // of the same row are passed over and the start comes back, Arial and not bold.
    const designs::FontChoice read = designs::fontChoiceOf(objects, start);
    EXPECT_EQ(read.name, QStringLiteral("Arial"));
    EXPECT_FALSE(read.bold);
    objects.fieldByName("F_COLOR").setAsString(QStringLiteral("-16777208"));
    // Only the colour has changed since the first reading, and now the name and the bold come from
    // the row as well.
    const designs::FontChoice whole = designs::fontChoiceOf(objects, start);
    EXPECT_EQ(whole.name, QStringLiteral("Tahoma"));
    EXPECT_TRUE(whole.bold);
    EXPECT_EQ(whole.color, QStringLiteral("-16777208"));
    objects.cancel();
    // The window text keeps its system number; other colours their Windows number (BGR).
    EXPECT_EQ(designs::colorText(QColor(0, 0, 0)), QStringLiteral("-16777208"));
    // Red alone fills the lowest byte, 255. The dark blue below is 128 * 65536 = 8388608.
    EXPECT_EQ(designs::colorText(QColor(255, 0, 0)), QStringLiteral("255"));
    EXPECT_EQ(designs::colorText(QColor(0, 0, 128)), QStringLiteral("8388608"));
}

TEST_F(DocumentDesignerTest, EscClosesTheOpenPanelFirstAndTheHeightsPanelPostsTheDesign)
{
    designs::Tf_dzyn_F& d = open(designs::kInvoice);
    runtimeLayout(); // no layout-file reminder when the designer closes
    d.showHeights(2);
    ASSERT_TRUE(d.heightsPanel()->isVisible());
    ui::DbLineEdit* header = d.heightsPanel()->edit(2);
    designs().edit();
    designs().fieldByName("USTPANEL_YUKSEKLIK").setAsFloat(150);
    // The height is still unposted at this point; the canvas listens to the field and not to the
    // stored row.
    EXPECT_EQ(d.canvas()->bandHeight(designs::kHeaderBand), 150) << "the band follows its height as it changes";
    EXPECT_EQ(d.canvas()->height(), 150 + 35 + 200 + 3);
    Q_UNUSED(header);
    // One Esc does two things here: it closes the heights panel and posts the design being edited.
    // That is why the database is then expected to hold 150 while the designer stays open.
    d.reject(); // Esc
    EXPECT_FALSE(d.heightsPanel()->isVisible());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(designs().isEditing());
    EXPECT_EQ(number(QStringLiteral("SELECT USTPANEL_YUKSEKLIK FROM f_dzyn WHERE AUTO_F_DZYNNO = ?"),
                     {designs::numberOf(designs())}),
              150);

    rightClick(control(QStringLiteral("Adı")));
    ASSERT_TRUE(d.panel(ObjectPanel::Kind::HeaderField)->isVisible());
    d.reject();
    EXPECT_FALSE(d.panel(ObjectPanel::Kind::HeaderField)->isVisible());
    EXPECT_TRUE(d.isVisible());
    // The third Esc finds no panel left and reaches the window itself. The fixture still owns the
    // designer object afterwards, so the store has to forget it on closing and not on destruction.
    d.reject();
    EXPECT_FALSE(d.isVisible()) << "with no panel open Esc closes the designer";
    EXPECT_FALSE(designs::openDesigner()) << "the store no longer reaches it";
}

TEST_F(DocumentDesignerTest, NewAndDeletedDesignsRebuildTheCanvasAndTheActiveButtonMakesTheShownOneActive)
{
    designs::Tf_dzyn_F& d = open(designs::kWaybill);
    const qint64 first = designs::numberOf(designs());
    // Insert creates and stores the new design with its default objects, and the canvas is rebuilt
    // for it. It is shown but not active, so the button appears in place of the label.
    d.navigator()->trigger(ui::Navigator::Button::Insert); // F4
    QApplication::processEvents();
    const qint64 second = designs::numberOf(designs());
    ASSERT_GT(second, first);
    EXPECT_EQ(int(d.canvas()->objects().size()), 12);
    EXPECT_EQ(designs::activeDesign(data(), designs::kWaybill), first) << "a later design does not take over";
    EXPECT_TRUE(d.activateButton()->isVisibleTo(&d));
    d.activateButton()->click();
    EXPECT_EQ(designs::activeDesign(data(), designs::kWaybill), second);
    // Zero means that no design of the kind is active. No invoice has been opened in this test, so
    // any other number would have come from the waybill's activation.
    EXPECT_EQ(designs::activeDesign(data(), designs::kInvoice), 0) << "a waybill writes its own setting";
    EXPECT_TRUE(d.activeLabel()->isVisibleTo(&d));

    d.navigator()->trigger(ui::Navigator::Button::First);
    QApplication::processEvents();
    EXPECT_EQ(designs::numberOf(designs()), first);
    EXPECT_TRUE(d.activateButton()->isVisibleTo(&d));
    // The answer is scripted before the button is triggered, because the question is asked and
    // answered inside that call.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = designs::kDeleteQuestion});
    d.navigator()->trigger(ui::Navigator::Button::Delete); // Ctrl+F3
    QApplication::processEvents();
    // With the first design gone the table stands on the second, which was made active above, so
    // the label shows again.
    EXPECT_EQ(designs::numberOf(designs()), second);
    EXPECT_EQ(int(d.canvas()->objects().size()), 12);
    EXPECT_TRUE(d.activeLabel()->isVisibleTo(&d));
}

// A designer opened on a stale active design asks its reminder once, whether the opening moves
// to that design (the second) or stands on it already (the first).
TEST_F(DocumentDesignerTest, OpeningOnAStaleDesignAsksTheReminderOnce)
{
    {
        // This first opening makes the two designs the cases need, then closes everything, so that
        // each case below starts with an opening of its own.
        designs::Tf_dzyn_F& d = open(designs::kInvoice);
        d.navigator()->trigger(ui::Navigator::Button::Insert);
        QApplication::processEvents();
        d.hide();
        designer.reset();
        selection.reset();
    }
    ASSERT_GE(designs().recordCount(), 2);
    for (const bool second : {true, false}) {
        SCOPED_TRACE(second ? "the active design is the second" : "the active design is the first");
        {
            // This selection lives just for the preparation. It ends with the inner block, before
            // open builds its own over the same table.
            designs::KindSelection kind(designs(), designs::kInvoice);
            if (second)
                designs().last();
            else
                designs().first();
            // Acts on the design the table stands on, so the move to the last or the first one has
            // to come before it.
            designs::makeCurrentDesignActive(data());
            platform::FlagGuard quiet(designs::sessiz_nesne_kaydi);
            designs().edit();
            // DATE2 is the day the layout file was made. Put back to 2020, it lies before the
            // design's own change, which makes the file stale.
            designs().fieldByName("DATE2").setAsDate(QDate(2020, 1, 1));
            designs().post();
            // Leaves the table on the first design in both cases. The opening then has to move
            // when the second is active and may stay when the first is; either way one question is
            // expected.
            designs().first();
        }
        // The list of shown messages grows through the whole test, so only the difference tells
        // how often this opening asked.
        const int asked = int(boxes->shown().size());
        boxes->expectMessage(ui::Answer::No, {.title = "Onayla", .text = designs::kReminderQuestion});
        designs::Tf_dzyn_F& d = open(designs::kInvoice);
        EXPECT_EQ(int(boxes->shown().size()) - asked, 1);
        EXPECT_EQ(designs::numberOf(designs()), designs::activeDesign(data(), designs::kInvoice));
        d.hide();
        designer.reset();
        selection.reset();
    }
}

TEST_F(DocumentDesignerTest, TheLayoutFileIsMadeWhenMissingAndItsUpdateIsOfferedWhenTheDesignIsNewer)
{
    designs::Tf_dzyn_F& d = open(designs::kInvoice);
    ASSERT_TRUE(designs().fieldByName("LOGICAL25").asBoolean()) << "a new design prints through its layout file";
    const QString path = designs::designLayoutPath(data());
    EXPECT_TRUE(QFileInfo(path).isFile()) << "made without a question when the designer showed the design";
    EXPECT_TRUE(d.layoutFileGroup()->isVisibleTo(&d));

    // Made before the design's last change: asked; No keeps the file as it is.
    auto makeStale = [&] {
        // The post is silent so that nothing but the file's date changes; the design's own change
        // day stays as it was.
        platform::FlagGuard quiet(designs::sessiz_nesne_kaydi);
        designs().edit();
        designs().fieldByName("DATE2").setAsDate(QDate(2020, 1, 1));
        designs().post();
    };
    makeStale();
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla", .text = designs::kReminderQuestion});
    d.fr3_olustur_veya_guncelleme_hatirlatmasi_yap();
    // An unchanged date shows that No left the file's record alone. The reminder would therefore
    // ask again at its next call.
    EXPECT_EQ(designs().fieldByName("DATE2").asDate(), QDate(2020, 1, 1));

    // Yes updates without a second question, after the day's backup of the file.
    write(path, "edited by hand");
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = designs::kReminderQuestion});
    d.fr3_olustur_veya_guncelleme_hatirlatmasi_yap();
    // After an update the file counts as made today, so the call further down finds it current and
    // asks nothing.
    EXPECT_EQ(designs().fieldByName("DATE2").asDate(), QDate::currentDate());
    const QString backup = QDir(program.programFolder())
                               .filePath(QStringLiteral("Help/")
                                         + designs::dayBackupName(QFileInfo(path).fileName(), QDate::currentDate()));
    EXPECT_EQ(read(backup), QByteArray("edited by hand"));
    EXPECT_NE(read(path), QByteArray("edited by hand"));
    d.fr3_olustur_veya_guncelleme_hatirlatmasi_yap(); // current: nothing asked

    // The update button asks before it replaces the file.
    boxes->expectMessage(ui::Answer::Cancel, {.title = "Onayla"});
    d.updateButton()->click();

    // The engine switched off: the group hides, the file stays; a missing file is not made.
    d.engineBox()->click();
    EXPECT_FALSE(d.layoutFileGroup()->isVisibleTo(&d));
    // The click only changes the field in the row being edited. The post stores it, so the
    // reminder below runs on a settled design.
    designs().post();
    EXPECT_TRUE(QFileInfo(path).isFile());
    // Removed while the engine is off: the reminder, which makes a missing file for a design that
    // uses one, must leave it missing here.
    QFile::remove(path);
    d.fr3_olustur_veya_guncelleme_hatirlatmasi_yap();
    EXPECT_FALSE(QFileInfo(path).isFile());
    // On again: made at once.
    d.engineBox()->click();
    EXPECT_TRUE(d.layoutFileGroup()->isVisibleTo(&d));
    designs().post();
    d.fr3_olustur_veya_guncelleme_hatirlatmasi_yap();
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(DocumentDesignerTest, TheLayoutFileEditorSavesOnlyATextThatReadsAsALayout)
{
    open(designs::kInvoice);
    const QString path = designs::designLayoutPath(data());
    ASSERT_TRUE(QFileInfo(path).isFile());
    const QByteArray made = read(path);
    // Works on the file the opened designer has just made, so the text already is a valid layout
    // before the test changes it.
    designs::Tlayout_editor_F editor(data(), path, designer.get());
    EXPECT_TRUE(editor.text()->toPlainText().contains(QStringLiteral("kalveros-layout")));

    // Well-formed markup that is not a layout: being readable as tags is not enough to be saved.
    editor.text()->setPlainText(QStringLiteral("<html><body>no layout</body></html>"));
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı"});
    EXPECT_FALSE(editor.save());
    // Compared byte for byte with the content read before, as a refused save must not even rewrite
    // the file.
    EXPECT_EQ(read(path), made) << "nothing written";

    // A title changed by hand is kept (until the next update starts again from the template).
    QString text = QString::fromUtf8(made);
    text.replace(QStringLiteral("title=\"fatura\""), QStringLiteral("title=\"elle\""));
    editor.text()->setPlainText(text);
    EXPECT_TRUE(editor.save());
    // Read back with the layout reader and not as plain text. Had the title to be replaced not
    // been in the file, the replacement would have done nothing and this check would fail.
    EXPECT_EQ(report::layout::readLayoutFile(path).title, QStringLiteral("elle"));
    EXPECT_FALSE(editor.text()->document()->isModified());
}

TEST(DesignPaper, TheLayoutFileEngineTakesOnlyItsNineNamesWithTheirCase)
{
    const QString pick =
        QStringLiteral("Lütfen listedeki bir kağıt boyutunu veya özel kağıtsa \"Custom\" seçeneğini seçiniz.");
    const QString unknown = QStringLiteral("Seçilen Kağıt Boyutu; Fast Report tarafından desteklenmiyor. ") + pick;
    // An empty paper gets just the request to choose, an unknown one the reason in front of it.
    // "custom" is refused where "Custom" passes, so the comparison minds the case. Without the
    // layout file no name is refused, not even the empty one.
    const struct {
        bool layoutFile;
        const char* paper;
        QString refusal;
    } cases[] = {
        {true, "", pick},
        {true, "A4", QString()},
        {true, "Custom", QString()},
        {true, "custom", unknown},
        {true, "A4Small", unknown},
        {true, "Tabloid", QString()},
        {false, "A4Small", QString()},
        {false, "", QString()},
        {false, "custom", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designs::paperRefusal(c.layoutFile, QString::fromUtf8(c.paper)), c.refusal)
            << c.layoutFile << c.paper;
    EXPECT_EQ(designs::runtimePaperNames().size(), 28u);
    EXPECT_EQ(designs::layoutFilePaperNames().size(), 9u);
    EXPECT_EQ(designs::outputBinNames().size(), 14u);
}

// The lists show the names the engines know, exactly, and the design keeps the one chosen.
TEST_F(DocumentDesignerTest, ThePrinterDialogListsTheEnginesNamesAndStoresTheOneChosen)
{
    open(designs::kInvoice);
    designs::Tfd_yazici_F dialog(data(), designer.get());
    dialog.show();
    // A click toggles, so it is made only when the box is ticked. The runtime list has to be the
    // one in use for the choice below to be stored.
    if (dialog.engineBox()->isChecked())
        dialog.engineBox()->click();
    auto* bin = dialog.findChild<QComboBox*>(QStringLiteral("DBComboBox_cikis_birimi"));
    ASSERT_NE(bin, nullptr);
    // Both helpers give plain lists of texts, so the comparisons cover the names, their number and
    // their order at once.
    auto items = [](QComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    };
    auto names = [](std::span<const char* const> list) {
        QStringList out;
        for (const char* n : list)
            out << QLatin1String(n);
        return out;
    };
    EXPECT_EQ(items(dialog.runtimePapers()), names(designs::runtimePaperNames()));
    EXPECT_EQ(items(dialog.layoutFilePapers()), names(designs::layoutFilePaperNames()));
    EXPECT_EQ(items(bin), names(designs::outputBinNames()));
    EXPECT_TRUE(items(dialog.runtimePapers()).contains(QStringLiteral("Default")));
    EXPECT_EQ(items(bin).first(), QStringLiteral("Auto"));
    // The cast gives both entries one type, as the list in the loop needs. Each box is used as by
    // hand: focus, open list, choice, signal, closed list.
    for (QComboBox* list : {static_cast<QComboBox*>(dialog.runtimePapers()), bin}) {
        list->setFocus();
        list->showPopup();
        const int item = list->findText(list == bin ? QStringLiteral("Manual") : QStringLiteral("Letter"));
        ASSERT_GE(item, 0);
        list->setCurrentIndex(item);
        emit list->activated(item);
        list->hidePopup();
    }
    // The last choice may still wait in the control that has the focus. This writes such values
    // into the table, after which the fields can be read. The cancel that follows drops the edit,
    // so the design keeps its former paper and bin.
    ASSERT_TRUE(ui::commitPendingValues());
    EXPECT_EQ(designs().fieldByName("ALPHA7").asString(), QStringLiteral("Letter"));
    EXPECT_EQ(designs().fieldByName("ALPHA9").asString(), QStringLiteral("Manual"));
    designs().cancel();
    dialog.hide();
}

TEST_F(DocumentDesignerTest, ThePrinterDialogShowsTheEnginesListAndRefusesToCloseOnAnUnknownPaper)
{
    open(designs::kInvoice);
    {
        // The row is set up silently with the layout file on and a paper that its engine does not
        // list, a state the dialog itself would not let the user close with.
        platform::FlagGuard quiet(designs::sessiz_nesne_kaydi);
        designs().edit();
        designs().fieldByName("LOGICAL25").setAsBoolean(true);
        designs().fieldByName("ALPHA7").setAsString(QStringLiteral("A4Small"));
        designs().post();
    }
    designs::Tfd_yazici_F dialog(data(), designer.get());
    dialog.show();
    // Exactly one of the two paper lists is shown, and the switches go with the runtime list. The
    // stored paper is not replaced by a listed one merely because the dialog opened.
    EXPECT_TRUE(dialog.layoutFilePapers()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.runtimePapers()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.runtimeSwitches()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.customSize()->isVisibleTo(&dialog));
    EXPECT_EQ(designs().fieldByName("ALPHA7").asString(), QStringLiteral("A4Small")) << "the stored name stays";

    boxes->expectMessage(ui::Answer::Ok,
                         {.text = QStringLiteral("Seçilen Kağıt Boyutu; Fast Report tarafından desteklenmiyor. "
                                                 "Lütfen listedeki bir kağıt boyutunu veya özel kağıtsa \"Custom\" "
                                                 "seçeneğini seçiniz.")});
    // The refusal is shown inside this call and the dialog stays open, so the user has to pick
    // another paper or turn the engine off.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible()) << "closing is refused";

    // Unticking the engine shows the 28 names and the switches; closing then needs no such name.
    dialog.engineBox()->click();
    EXPECT_TRUE(dialog.runtimePapers()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.runtimeSwitches()->isVisibleTo(&dialog));
    // Choosing a paper in the open dialog ignores the case for the custom size, while the opening
    // goes by the exact name, as the next test shows.
    dialog.applyPaper(QStringLiteral("custom"));
    EXPECT_TRUE(dialog.customSize()->isVisibleTo(&dialog)) << "any case shows the custom size";
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = "Soru", .text = QStringLiteral("Değişiklikleri Kaydetmek İster Misiniz?")});
    // The engine is off now, so the paper no longer blocks the closing. What remains is the
    // question about the changes, and Yes posts them: LOGICAL25 is then 0 in the database.
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(
        number(QStringLiteral("SELECT LOGICAL25 FROM f_dzyn WHERE AUTO_F_DZYNNO = ?"), {designs::numberOf(designs())}),
        0);
}

TEST_F(DocumentDesignerTest,
       ThePrinterDialogShowsTheCustomSizeForTheExactNameAtOpeningAndClosesUnchangedWithoutAQuestion)
{
    open(designs::kInvoice);
    // "custom" in small letters keeps the size fields hidden at opening, although the list shows
    // the word as it was stored.
    const struct {
        const char* paper;
        bool custom;
        const char* shown;
    } cases[] = {{"Custom", true, "Custom"}, {"custom", false, "custom"}, {"A4", false, "A4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        {
            platform::FlagGuard quiet(designs::sessiz_nesne_kaydi);
            designs().edit();
            designs().fieldByName("LOGICAL25").setAsBoolean(false);
            designs().fieldByName("ALPHA7").setAsString(QString::fromUtf8(c.paper));
            designs().post();
        }
        // Built anew for each paper, since the rule under test applies when the dialog opens. It
        // is destroyed at the end of the round, before the next row is written.
        designs::Tfd_yazici_F dialog(data(), designer.get());
        dialog.show();
        EXPECT_EQ(dialog.customSize()->isVisibleTo(&dialog), c.custom);
        EXPECT_EQ(dialog.runtimePapers()->currentText(), QString::fromUtf8(c.shown)) << "the list's own word";
        EXPECT_TRUE(dialog.runtimeSwitches()->isVisibleTo(&dialog));
        dialog.reject(); // nothing changed: no question
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
} // namespace kvtest

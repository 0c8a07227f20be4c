// The document screen base on a screen of its own, with nothing of invoices, productions or
// instalments: the close questions of a group asked in order with the group's text, the keys bound
// to a button's command, the two bands with their keys and buttons, the barcode panel and its
// switch, the command column's exit, and the navigator's state and moves on a small table.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "../support/screen_test_support.h"
#include "../support/scripted_messages_scope.h"
#include "../support/temp_database.h"
#include "db/table.h"
#include "documents/forms/barcode_panel.h"
#include "documents/forms/command_column.h"
#include "documents/forms/document_navigator.h"
#include "documents/forms/document_screen.h"
#include "ui/navigator.h"
#include "ui/slide_band.h"

namespace {

using Button = ui::Navigator::Button;

// A pending edit of the small screen: what the close question did with it.
struct Edit {
    bool pending = false;
    bool empty = false;
    int posts = 0;
    int cancels = 0;

    // Each function captures this, so the source reads the fields of this very Edit when it is
    // called, not a copy taken at construction. The Edit must therefore stay at its address for as
    // long as the screen may call the source.
    ui::EditedSource source()
    {
        return {[this] { return pending; },
                [this] {
                    // Clearing pending along with the count makes the edit behave like a finished
                    // one: a later close finds nothing to ask about, and the counts stay at one.
                    ++posts;
                    pending = false;
                },
                [this] {
                    ++cancels;
                    pending = false;
                },
                QStringLiteral("its own question, replaced"), [this] { return empty; }};
    }
};

// Builds a complete screen in its constructor and leaves the counters, flags and button pointers
// public, so a test can set a state, send a key or click, and read what came of it.
class SmallScreen : public documents::DocumentScreen {
public:
    SmallScreen() : documents::DocumentScreen(nullptr)
    {
        QVBoxLayout* body = newBody(QStringLiteral("KÜÇÜK BELGE"), 3);
        // The order of the list is the order of the questions: document first, then line. Both
        // members are already constructed here, since the constructor body runs after member
        // initialisation.
        askOnClose(QStringLiteral("Belgedeki Değişiklikleri Kaydetmek İster Misiniz?"),
                   {document.source(), line.source()});
        // Created ahead of the layout calls because newSwitch() below is called on it. The
        // function given here counts the searches in finds.
        barcode = new documents::BarcodePanel([this] { ++finds; });
        body->addWidget(newHeaderBand(newPanel("Panel_genel"), newPanel("Panel_ozel")));
        body->addWidget(commands.widget());
        box = new QCheckBox(QStringLiteral("kutu"));
        body->addWidget(box);
        // The name given here is what ties things together: the F5 binding below and button() in
        // the tests both find the button by "Button_calistir".
        run = commands.add("Button_calistir", QStringLiteral("Çalıştır"), QString(), true);
        commands.addExit(this);
        body->addWidget(newFooterBand(newPanel("Panel_toplam"), newPanel("Panel_not")));
        body->addWidget(barcode->newSwitch(QStringLiteral("X ")));
        body->addWidget(barcode);
        addNavigator(body, documents::newDocumentNavigator());
        bindWhenEnabled(QKeySequence(Qt::Key_F5), "Button_calistir", [this] { ++runs; });
        // No button of this name is added to the screen. The binding exists so that a test can
        // press F6 and see that runs does not change.
        bindWhenEnabled(QKeySequence(Qt::Key_F6), "Button_yok", [this] { ++runs; });
        showHeaderPanels(true);
        showFooterPanels(true);
        // Opening the first sides above is part of the setup. Both records are emptied afterwards,
        // so a test compares only the changes it caused itself.
        headerShown.clear();
        footerShown.clear();
    }

    // The panel holds one check box, which gives it some content that can take focus. The name
    // goes to the panel and also serves as the check box's text.
    static QFrame* newPanel(const char* name)
    {
        QFrame* panel = ui::SlideBand::newPanel(QLatin1String(name));
        auto* box = new QVBoxLayout(panel);
        box->addWidget(new QCheckBox(QLatin1String(name)));
        return panel;
    }

    // Records which side is open at the moment of the call: true for the general side, false for
    // the other. The sequence shows both how often the screen was told and in what state.
    void headerPanelsShown() override { headerShown.push_back(headerShowsGeneral()); }
    void footerPanelsShown() override { footerShown.push_back(footerShowsTotals()); }

    Edit document;
    Edit line;
    documents::CommandColumn commands;
    documents::BarcodePanel* barcode = nullptr;
    QPushButton* run = nullptr;
    QCheckBox* box = nullptr; // a line edit would keep the arrows with Ctrl for itself
    int runs = 0;
    int finds = 0;
    std::vector<bool> headerShown;
    std::vector<bool> footerShown;
};

class DocumentScreenBase : public ::testing::Test {
protected:
    // A fixture member, so every test gets a fresh script. It also outlives the screen, which is a
    // local of the test body and is destroyed first.
    kvtest::ScriptedMessagesScope boxes;
};

TEST_F(DocumentScreenBase, TheTitleAndTheNavigatorStandWhereEveryDocumentScreenHasThem)
{
    SmallScreen screen;
    EXPECT_EQ(screen.titleLabel()->objectName(), QStringLiteral("Label_baslik"));
    EXPECT_EQ(screen.titleLabel()->text(), QStringLiteral("KÜÇÜK BELGE"));
    EXPECT_TRUE(screen.titleLabel()->font().bold());
    ASSERT_NE(screen.navigator(), nullptr);
    EXPECT_EQ(screen.navigator()->objectName(), QStringLiteral("DBNavigator1"));
    EXPECT_EQ(screen.navigator()->parentWidget(), &screen);
    for (Button b : {Button::First, Button::Prior, Button::Insert, Button::Post, Button::Cancel, Button::Edit,
                     Button::Delete, Button::Next, Button::Last})
        EXPECT_TRUE(screen.navigator()->isButtonVisible(b));
    EXPECT_EQ(screen.navigator()->action(Button::Insert)->text(), QStringLiteral("Yeni Kayıt (F4)"));
    EXPECT_EQ(screen.navigator()->action(Button::Post)->text(), QStringLiteral("Kaydet (F2)"));
    EXPECT_EQ(screen.button(QStringLiteral("Button_calistir")), screen.run);
    EXPECT_EQ(screen.button(QStringLiteral("Button_yok")), nullptr);
}

TEST_F(DocumentScreenBase, TheCloseQuestionsAskTheDocumentThenItsLineWithTheGroupsText)
{
    const QString question = QStringLiteral("Belgedeki Değişiklikleri Kaydetmek İster Misiniz?");
    struct Case {
        ui::Answer document;
        ui::Answer line;
        bool closes;
        int documentPosts, documentCancels, linePosts, lineCancels;
    };
    // Yes must end in one post and No in one cancel, counted separately for document and line. In
    // the first row the document is posted and the line cancelled, and the screen still closes,
    // because No refuses the edit and not the closing.
    const Case cases[] = {
        {ui::Answer::Yes, ui::Answer::No, true, 1, 0, 0, 1},
        {ui::Answer::No, ui::Answer::Yes, true, 0, 1, 1, 0},
        {ui::Answer::Cancel, ui::Answer::Yes, false, 0, 0, 0, 0}, // the line is not asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.document));
        SmallScreen screen;
        kvtest::showActive(screen);
        screen.document.pending = true;
        screen.line.pending = true;
        // The answers are scripted before close(), since the questions come up inside that call.
        // They are given in the order in which they will be asked.
        boxes->expectMessage(c.document, {.title = QStringLiteral("Soru"), .text = question});
        if (c.document != ui::Answer::Cancel)
            boxes->expectMessage(c.line, {.title = QStringLiteral("Soru"), .text = question});
        screen.close();
        EXPECT_EQ(screen.isVisible(), !c.closes);
        EXPECT_EQ(screen.document.posts, c.documentPosts);
        EXPECT_EQ(screen.document.cancels, c.documentCancels);
        EXPECT_EQ(screen.line.posts, c.linePosts);
        EXPECT_EQ(screen.line.cancels, c.lineCancels);
        // After the Cancel row the screen is still open with both edits pending. Dropping them
        // lets the second close() go through without a question, for which no answer is scripted.
        screen.document.pending = screen.line.pending = false;
        screen.close();
    }
}

TEST_F(DocumentScreenBase, AnEditHoldingNothingIsDroppedWithoutTheQuestionAndExitClosesThroughTheQuestions)
{
    SmallScreen screen;
    kvtest::showActive(screen);
    // Pending and empty together is the case under test. No message is scripted, and the edit must
    // end as one cancel and no post.
    screen.document.pending = true;
    screen.document.empty = true;
    QPushButton* exit = screen.button(QStringLiteral("Button_cikis"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral(" ÇIKIŞ "));
    EXPECT_EQ(exit->toolTip(), QStringLiteral("Formu Kapat..          (Esc)"));
    exit->click();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.document.cancels, 1);
    EXPECT_EQ(screen.document.posts, 0);
}

TEST_F(DocumentScreenBase, AKeyRunsItsButtonsCommandOnlyWhileTheButtonIsEnabled)
{
    SmallScreen screen;
    kvtest::showActive(screen);
    kvtest::press(screen, Qt::Key_F5);
    EXPECT_EQ(screen.runs, 1);
    // The button is disabled after the binding was made, so the second F5 shows that the enabled
    // state is looked at on each key press. The count stays at 1.
    screen.run->setEnabled(false);
    kvtest::press(screen, Qt::Key_F5);
    EXPECT_EQ(screen.runs, 1);
    kvtest::press(screen, Qt::Key_F6); // its button is not on the screen
    EXPECT_EQ(screen.runs, 1);
}

TEST_F(DocumentScreenBase, TheBandsOpenTheirOtherSideByKeyAndButtonAndTellTheScreen)
{
    SmallScreen screen;
    kvtest::showActive(screen);
    auto* header = screen.findChild<ui::SlideBand*>(QStringLiteral("Panel_ust"));
    auto* footer = screen.findChild<ui::SlideBand*>(QStringLiteral("Panel_alt"));
    ASSERT_TRUE(header && footer);
    EXPECT_TRUE(header->leftOpen());
    EXPECT_TRUE(footer->leftOpen());
    // Focus is put on the check box again before the keys, so that each one starts from the same
    // widget whatever opening a side did to the focus.
    screen.box->setFocus();

    kvtest::press(screen, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_FALSE(screen.headerShowsGeneral());
    EXPECT_FALSE(header->leftOpen());
    screen.box->setFocus();
    kvtest::press(screen, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(screen.headerShowsGeneral());
    header->button()->click();
    EXPECT_FALSE(header->leftOpen());
    // One entry for each change: Ctrl+Right gives false, Ctrl+Left gives true, and the button,
    // which switches to whichever side is closed, gives false again. The header is left on its
    // other side, which the last check of this test relies on.
    EXPECT_EQ(screen.headerShown, (std::vector<bool>{false, true, false}));

    screen.box->setFocus();
    kvtest::press(screen, Qt::Key_Right, Qt::AltModifier);
    EXPECT_FALSE(screen.footerShowsTotals());
    EXPECT_FALSE(footer->leftOpen());
    // The footer's button works from the other side here: Alt+Right has closed the left side, so
    // the click opens it again and the record reads false, true.
    footer->button()->click();
    EXPECT_TRUE(footer->leftOpen());
    EXPECT_EQ(screen.footerShown, (std::vector<bool>{false, true}));
    EXPECT_FALSE(screen.headerShowsGeneral()) << "the footer's keys leave the header alone";
}

// From a text field of the header Ctrl with an arrow opens the header's other side too: the field
// does not keep the key for moving its caret by a word.
TEST_F(DocumentScreenBase, CtrlWithAnArrowOpensTheHeadersOtherSideFromATextField)
{
    SmallScreen screen;
    auto* field = new QLineEdit(QStringLiteral("Evrak 12"));
    // Adding the field to the panel's layout makes the panel its parent, so it is destroyed
    // together with the screen.
    screen.findChild<QFrame*>(QStringLiteral("Panel_genel"))->layout()->addWidget(field);
    kvtest::showActive(screen);
    field->setFocus();
    // The caret starts at 0, where a move to the right by a word would be visible. Finding it
    // still at 0 after the key proves that the field did not act on it.
    field->setCursorPosition(0);
    kvtest::press(screen, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_FALSE(screen.headerShowsGeneral());
    EXPECT_EQ(field->cursorPosition(), 0) << "the caret stays";
    field->setFocus();
    kvtest::press(screen, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(screen.headerShowsGeneral());
    // Keys the screen does not take still move the caret.
    field->setFocus();
    // End takes the caret from 0 to 8, the length of "Evrak 12".
    kvtest::press(screen, Qt::Key_End);
    EXPECT_EQ(field->cursorPosition(), field->text().size());
}

TEST_F(DocumentScreenBase, TheBarcodePanelFindsByEnterAndButtonAndItsSwitchHidesAndShowsIt)
{
    SmallScreen screen;
    kvtest::showActive(screen);
    QLabel* toggle = screen.barcode->switchLabel();
    EXPECT_EQ(toggle->objectName(), QStringLiteral("Label_barkod_paneli"));
    // The text handed to newSwitch() is "X ", yet the label starts with this one. The screen's own
    // text appears once the panel has been hidden and shown again, as checked further down.
    EXPECT_EQ(toggle->text(), QStringLiteral("Paneli Gizle (F12) "));
    EXPECT_EQ(screen.barcode->objectName(), QStringLiteral("Panel_BarkodNumarasindenStokBul"));
    EXPECT_EQ(screen.barcode->edit()->objectName(), QStringLiteral("Edit_barkod"));

    screen.barcode->edit()->setFocus();
    // Return and the button each run the same search function once, which makes the 2 below.
    QTest::keyClick(screen.barcode->edit(), Qt::Key_Return);
    screen.barcode->findButton()->click();
    EXPECT_EQ(screen.finds, 2);
    EXPECT_EQ(QApplication::focusWidget(), screen.barcode->edit()) << "Enter stays in the edit";

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(screen.barcode->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("Barkod Okuyucu (F12)"));
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Barkod Numarasından Hızlı Ürün Arama Panelini Göster.. (F12)"));
    // Focus is sent elsewhere while the panel is hidden, so the final check shows that toggle()
    // itself brings it back to the edit.
    screen.navigator()->setFocus();
    screen.barcode->toggle();
    EXPECT_TRUE(screen.barcode->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("X ")) << "the screen's own text while shown";
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Barkod Numarasından Hızlı Ürün Arama Panelini Gizle.. (F12)"));
    EXPECT_EQ(QApplication::focusWidget(), screen.barcode->edit());
}

TEST_F(DocumentScreenBase, TheNavigatorStateAndMovesFollowTheSavedHeaders)
{
    testsupport::TempDatabase store{
        {db::TableDef{QStringLiteral("baslik.DB"),
                      {testsupport::column(QStringLiteral("AUTO_NO"), db::FieldType::AutoInc),
                       testsupport::alpha(QStringLiteral("ADI"), 10)},
                      {},
                      {}}}};
    db::Table headers(store.database(), QStringLiteral("baslik"));
    // A null table and a closed one both give an inactive state, even though the second argument
    // says that a document is open.
    EXPECT_FALSE(documents::documentState(nullptr, true).active);
    EXPECT_FALSE(documents::documentState(&headers, true).active) << "a closed table";
    headers.open();
    ui::Navigator::State s = documents::documentState(&headers, false);
    EXPECT_TRUE(s.active);
    EXPECT_TRUE(s.empty);
    EXPECT_TRUE(s.canModify);
    EXPECT_FALSE(s.editing);
    // The table is not in edit here, so editing comes from the second argument alone. The check
    // after edit() below covers the opposite case, with false passed and the table itself editing.
    EXPECT_TRUE(documents::documentState(&headers, true).editing) << "the document open in the buffers";
    for (const char* name : {"bir", "iki", "üç"}) {
        headers.append();
        headers.fieldByName("ADI").setAsString(QString::fromUtf8(name));
        headers.post();
    }
    headers.edit();
    EXPECT_TRUE(documents::documentState(&headers, false).editing) << "the header itself in edit";
    // Ends the edit before the moves, so that they start from a table with nothing pending.
    headers.cancel();

    struct Move {
        Button button;
        bool isMove;
        const char* at;
    };
    // The rows run on one cursor, each starting where the last one ended: bir, iki, üç, then back
    // to iki. The three buttons that are not moves must return false and leave the cursor on iki,
    // so their order after Prior matters.
    const Move moves[] = {{Button::First, true, "bir"},  {Button::Next, true, "iki"},    {Button::Last, true, "üç"},
                          {Button::Prior, true, "iki"},  {Button::Insert, false, "iki"}, {Button::Post, false, "iki"},
                          {Button::Delete, false, "iki"}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.at);
        EXPECT_EQ(documents::moveRecord(headers, m.button), m.isMove);
        EXPECT_EQ(headers.fieldByName("ADI").asString(), QString::fromUtf8(m.at));
    }
    // Delete was among the buttons passed, so three remaining records show that moveRecord() left
    // it undone.
    EXPECT_EQ(headers.recordCount(), 3) << "no other button changes the headers";
    // With three records, standing on the first gives bof without eof.
    headers.first();
    s = documents::documentState(&headers, false);
    EXPECT_TRUE(s.bof);
    EXPECT_FALSE(s.eof);
    EXPECT_FALSE(s.empty);
}

} // namespace

/*
 * Exercises the dialog base ui::Screen and the layout store behind it with real widgets and
 * simulated keys. The first tests cover Enter, bound keys and placement over a main window. The
 * close tests register a FakeSource as an edit in progress and queue the answers to the expected
 * message boxes before they trigger the close, because the boxes are answered while the close
 * runs. Later tests check state outside the screen that has to follow its visibility, such as the
 * registry of shown names and caller-owned flags. The last ones redirect the settings to a
 * temporary folder and compare what is stored.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/qt_print.h"
#include <stdexcept>

#include "../support/scripted_messages_scope.h"
#include "platform/app_state.h"
#include "ui/keys.h"
#include "ui/layout_store.h"
#include "ui/screen.h"

using ui::Answer;
using ui::Buttons;

namespace {

constexpr ui::ScreenName kShown{"deneme_ekrani"};

// Focus checks need an active window, hence the wait. ASSERT_TRUE returns from this helper alone:
// a failed wait is recorded as a fatal failure, but the calling test still runs on.
void showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A source whose edit state the test controls; post may be refused.
struct FakeSource {
    bool editing = true;
    bool nothingToKeep = false; // the edit holds nothing worth saving
    bool refusePost = false;
    bool postThrowsError = false;
    int posts = 0;
    int cancels = 0;

    // Hands the screen its callbacks in the order is-editing, post, cancel, then the question and
    // nothing-to-keep. They read the flags through this at call time, so a test can change a flag
    // after registration. With an empty question the screen asks its standard text, as the
    // CloseProtocol tests expect.
    ui::EditedSource edited(const QString& question = QString())
    {
        return {[this] { return editing; },
                [this] {
                    // Both failure paths leave before the counter and the flag change, so after a
                    // failed post editing is still true and posts counts successes only.
                    if (postThrowsError)
                        throw std::runtime_error("Key violation");
                    if (refusePost)
                        return; // a rule that refuses and leaves the row in edit
                    ++posts;
                    editing = false;
                },
                [this] {
                    ++cancels;
                    editing = false;
                },
                question, [this] { return nothingToKeep; }};
    }
};

// A control that keeps Enter (a scanner's box) runs its own command; the Enter it passes on to its
// parents moves the focus nowhere, so the focus stays where the command put it.
TEST(Screen, AnEnterAControlKeptMovesTheFocusNowhere)
{
    ui::Screen screen;
    auto* form = new QFormLayout(&screen);
    auto* scanner = new QLineEdit;
    scanner->setProperty("kvKeepsEnter", true);
    auto* quiet = new QLineEdit;
    quiet->setProperty("kvKeepsEnter", true);
    auto* next = new QLineEdit;
    auto* target = new QLineEdit;
    auto* after = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{scanner, quiet, next, target, after})
        form->addRow(w);
    // The command moves the focus while the key press is still being handled. If the screen then
    // also acted on the same Enter, the focus would go on from target to after, which is what the
    // first check rules out.
    QObject::connect(scanner, &QLineEdit::returnPressed, target, [target] { target->setFocus(); });
    showActive(screen);

    scanner->setFocus();
    QTest::keyClick(scanner, Qt::Key_Return);
    EXPECT_TRUE(target->hasFocus()) << "where the command put it, not the control after it";
    // This box has no command connected, so the focus has to stay on it and not pass to next.
    quiet->setFocus();
    QTest::keyClick(quiet, Qt::Key_Return);
    EXPECT_TRUE(quiet->hasFocus());
    EXPECT_TRUE(screen.isVisible());
}

TEST(Screen, EnterMovesToTheNextControlButAMemoKeepsIt)
{
    ui::Screen screen;
    auto* form = new QFormLayout(&screen);
    auto* code = new QLineEdit;
    auto* name = new QLineEdit;
    auto* active = new QCheckBox(QStringLiteral("Aktif"));
    auto* unit = new QComboBox;
    // An editable combo box takes typed text, so the test can fill it as a user would before
    // pressing Enter.
    unit->setEditable(true);
    auto* note = new QPlainTextEdit;
    auto* last = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{code, name, active, unit, note, last})
        form->addRow(w);
    showActive(screen);

    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("S001"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(name->hasFocus());
    // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return; both have to move
    // the focus.
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(active->hasFocus());
    QTest::keyClick(active, Qt::Key_Return);
    EXPECT_TRUE(unit->hasFocus());
    QTest::keyClicks(unit, QStringLiteral("ADET"));
    QTest::keyClick(unit, Qt::Key_Return);
    EXPECT_TRUE(note->hasFocus());
    QTest::keyClicks(note, QStringLiteral("a"));
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClicks(note, QStringLiteral("b"));
    EXPECT_TRUE(note->hasFocus()) << "Enter in a memo is a line break";
    EXPECT_EQ(note->toPlainText(), QStringLiteral("a\nb"));
    // Set by hand, since Enter does not lead out of the memo.
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_TRUE(code->hasFocus()) << "the order wraps to the first control";
    EXPECT_TRUE(screen.isVisible()) << "Enter never closes the screen";
    // Coming back to the first control must not change the text typed at the start.
    EXPECT_EQ(code->text(), QStringLiteral("S001"));
}

TEST(Screen, EnterClicksAFocusedButtonAndAMarkedWidgetKeepsIt)
{
    ui::Screen screen;
    auto* form = new QFormLayout(&screen);
    auto* edit = new QLineEdit;
    auto* keeps = new QLineEdit;
    keeps->setProperty("kvKeepsEnter", true);
    auto* button = new QPushButton(QStringLiteral("Bul"));
    form->addRow(edit);
    form->addRow(keeps);
    form->addRow(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    int returns = 0;
    QObject::connect(keeps, &QLineEdit::returnPressed, [&] { ++returns; });
    showActive(screen);

    keeps->setFocus();
    // The mark keeps the key with the control, and its own returnPressed still has to fire,
    // exactly once.
    QTest::keyClick(keeps, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    button->setFocus();
    // One Enter has to give one click. A count of 2 would mean the key was handled by both the
    // button and the screen, and a lost focus that the screen had also moved on.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->hasFocus());
}

TEST(Screen, TakesTheProgramCaptionAndRunsBoundKeys)
{
    // A screen picks up the caption as its title, so it has to be set before the screen is built.
    ui::setProgramCaption(QStringLiteral("KALVEROS PROGRAMI"));
    ui::Screen screen;
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("KALVEROS PROGRAMI"));
    auto* edit = new QLineEdit(&screen);
    int saves = 0;
    int deletes = 0;
    screen.bindKey(QKeySequence(ui::keys::kSave), [&] { ++saves; });
    screen.bindKey(QKeySequence(ui::keys::kDelete), [&] { ++deletes; });
    showActive(screen);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F2);
    // Both forms of F3 are sent but deletes has to end at 1, so a binding answers to its exact
    // modifiers and not to the bare key as well.
    QTest::keyClick(edit, Qt::Key_F3, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(deletes, 1);
    // The caption is shared by the whole program; cleared here so that later tests do not inherit
    // it.
    ui::setProgramCaption(QString());
}

TEST(Screen, WithoutAParentItShowsCentredOverTheMainWindow)
{
    QMainWindow main;
    main.setGeometry(100, 80, 800, 600);
    main.show();
    // Built without a parent, so the screen has to find the main window by itself.
    ui::Screen screen;
    screen.resize(300, 200);
    screen.show();
    // Frames are compared because they include the title bar. Without frames, a 300 x 200 screen
    // over a main window at 100,80 of 800 x 600 belongs at 350,280, where both centres are
    // 499,379. The allowance of 2 is for both axes together and takes up rounding.
    const QPoint offset = screen.frameGeometry().center() - main.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2)
        << "screen at " << screen.frameGeometry().x() << "," << screen.frameGeometry().y();
}

TEST(Screen, CoversASmallMainWindowAndKeepsItsOwnSizeOverALargeOne)
{
    // At 1024 x 768 a screen about 1000 px wide would leave slivers of the main window (cut letters
    // of its side panel) around itself.
    struct Case {
        const char* what;
        QSize main;
        QSize screen;
        bool fixed;
        bool child;  // opened with the main window as its parent
        bool covers; // else: its own size, centred over the main window
    };
    // One tight direction is enough to cover: 1000 of 1024 leaves 12 px on each side, and 680 of
    // 700 leaves 10 px above and below although 600 of 1024 is narrow. With 600 px to spare in
    // 1600, or 524 in 1024, the screen keeps its size. A fixed size wins even where the same
    // measures would otherwise cover.
    const Case cases[] = {
        {"wide screen, small main window", {1024, 700}, {1000, 500}, false, false, true},
        {"tall screen, small main window", {1024, 700}, {600, 680}, false, false, true},
        {"child of the main window", {1024, 700}, {1000, 500}, false, true, true},
        {"large main window", {1600, 1000}, {1000, 500}, false, false, false},
        {"fixed size", {1024, 700}, {1000, 500}, true, false, false},
        {"small screen", {1024, 700}, {500, 300}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow main;
        main.setGeometry(QRect(QPoint(0, 0), c.main));
        main.show();
        ui::Screen screen(c.child ? &main : nullptr);
        // setFixedSize makes minimum and maximum equal, so such a screen cannot grow over the main
        // window.
        if (c.fixed)
            screen.setFixedSize(c.screen);
        else
            screen.resize(c.screen);
        screen.show();
        if (c.covers) {
            // Covering is checked on the area inside the frames, position included, not just on
            // the size.
            EXPECT_EQ(screen.geometry(), main.geometry());
        } else {
            EXPECT_EQ(screen.size(), c.screen);
            const QPoint offset = screen.frameGeometry().center() - main.frameGeometry().center();
            EXPECT_LE(offset.manhattanLength(), 2);
        }
        screen.close();
    }
}

// A control marked to be kept whole (the main form's clock) is left whole by a screen centred over
// the main window: one that would cover it in part moves sideways off it where the main window has
// room; one that misses it or covers it whole stays centred.
TEST(Screen, MovesOffAControlOfTheMainWindowKeptWholeRatherThanCoverPartOfIt)
{
    struct Case {
        const char* what;
        QSize screen;
        bool movedLeft; // else: centred over the main window
    };
    // Main window 0..1024 wide; the clock at 808..897 (as on the main form at 1024 x 768).
    const Case cases[] = {
        {"cuts the clock's hours off: moved left", {651, 600}, true},
        {"misses the clock", {300, 200}, false},
        {"covers it whole", {900, 500}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow main;
        main.setGeometry(0, 0, 1024, 700);
        auto* clock = new QWidget(&main);
        clock->setGeometry(808, 90, 90, 90);
        ui::keepWholeUnderScreens(*clock);
        main.show();
        ui::Screen screen;
        screen.resize(c.screen);
        screen.show();
        const QRect frame = screen.frameGeometry();
        // The clock's geometry is relative to the main window while the frame is in screen
        // coordinates, so it is mapped before the two are compared.
        const QRect kept(clock->mapToGlobal(QPoint(0, 0)), clock->size());
        if (c.movedLeft) {
            // QRect::right() is the last pixel inside the rectangle. With the clock starting at
            // 808 the frame ends at 804, which leaves the three columns 805 to 807 free.
            EXPECT_EQ(frame.right(), kept.left() - 4) << "just clear of it";
            EXPECT_EQ(frame.center().y(), main.frameGeometry().center().y()) << "moved sideways only";
        } else {
            const QPoint offset = frame.center() - main.frameGeometry().center();
            EXPECT_LE(offset.manhattanLength(), 2);
        }
        screen.close();
    }
}

// Each test starts with an active screen that has one edit in progress. A close attempt asks the
// question: Yes posts, No cancels the edit, and Cancel leaves everything as it was. The screen
// hides only once its source is no longer in edit. The tests come in through Escape, close(),
// reject() and accept(), since each of these has to pass the same question.
class CloseProtocol : public ::testing::Test {
protected:
    // Declared before the screen, so it is destroyed after it and the script is still in place
    // while the screen is torn down.
    kvtest::ScriptedMessagesScope boxes;
    ui::Screen screen;
    FakeSource source;

    void SetUp() override
    {
        // Gives the window a control that can hold the focus, so Escape arrives through a child as
        // it does in use. The screen owns the control.
        new QLineEdit(&screen);
        screen.addEditedSource(source.edited());
        showActive(screen);
    }
    static ui::Expect question(Buttons buttons = Buttons::YesNoCancel)
    {
        return {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?", .buttons = buttons};
    }
    // Falls back to the screen itself when no child has the focus, since keyClick needs a widget
    // to send to.
    void pressEscape() { QTest::keyClick(screen.focusWidget() ? screen.focusWidget() : &screen, Qt::Key_Escape); }
};

TEST_F(CloseProtocol, YesPostsAndCloses)
{
    boxes->expectMessage(Answer::Yes, question());
    pressEscape();
    EXPECT_EQ(source.posts, 1);
    EXPECT_EQ(source.cancels, 0);
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(CloseProtocol, NoCancelsAndCloses)
{
    boxes->expectMessage(Answer::No, question());
    screen.close();
    EXPECT_EQ(source.posts, 0);
    EXPECT_EQ(source.cancels, 1);
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(CloseProtocol, CancelKeepsTheScreenOpenWithTheEditPending)
{
    boxes->expectMessage(Answer::Cancel, question());
    // Cancel must touch neither callback, so the user returns to the edit exactly as it was.
    screen.reject();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(source.editing);
    EXPECT_EQ(source.posts + source.cancels, 0);
}

TEST_F(CloseProtocol, ARefusedPostKeepsTheScreenOpen)
{
    // Three attempts on one screen: a post that silently leaves the row in edit, a post that
    // throws, and one that succeeds. The screen judges by the edit state after the post and not by
    // the answer Yes. In the end posts is 1, because the first two attempts never reached the
    // counter.
    source.refusePost = true;
    boxes->expectMessage(Answer::Yes, question());
    screen.accept();
    EXPECT_TRUE(screen.isVisible());

    source.refusePost = false;
    source.postThrowsError = true;
    // Two boxes in this order: the question, then an error box whose text is that of the
    // exception. The exception must not leave the key handler, and the edit stays pending.
    boxes->expectMessage(Answer::Yes, question())
        .expectMessage(Answer::Ok, {.title = "Hata", .text = "Key violation", .icon = ui::Icon::Error});
    pressEscape();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(source.editing);

    source.postThrowsError = false;
    boxes->expectMessage(Answer::Yes, question());
    pressEscape();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(source.posts, 1);
}

TEST_F(CloseProtocol, AnEditWithNothingToKeepIsCancelledWithoutTheQuestion)
{
    // The source is still in edit, so it has to be cancelled and not merely skipped; no box may
    // appear.
    source.nothingToKeep = true;
    pressEscape();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(source.cancels, 1);
    EXPECT_EQ(source.posts, 0);
}

TEST_F(CloseProtocol, NothingIsAskedWithoutPendingEdits)
{
    // A registered source that is not in edit does not hold up the close.
    source.editing = false;
    pressEscape();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_TRUE(boxes->shown().empty());
}

TEST(Screen, YesNoVariantAndOneQuestionPerEditedSourceInOrder)
{
    kvtest::ScriptedMessagesScope boxes;
    ui::Screen screen;
    FakeSource header;
    FakeSource line;
    FakeSource idle;
    idle.editing = false;
    // Questions come in the order of registration. header brings its own text, idle is passed over
    // because it is not in edit, and line falls back to the standard text. Each answer applies to
    // its own source, so header is posted and line cancelled in one close.
    screen.addEditedSource(header.edited(QStringLiteral("Fatura Üzerindeki Değişiklikleri Kaydetmek İster Misiniz?")));
    screen.addEditedSource(idle.edited());
    screen.addEditedSource(line.edited());
    // Applies to the questions of all sources, as both expectations below show.
    screen.setCloseButtons(Buttons::YesNo);
    showActive(screen);

    boxes
        ->expectMessage(
            Answer::Yes,
            {.text = "Fatura Üzerindeki Değişiklikleri Kaydetmek İster Misiniz?", .buttons = Buttons::YesNo})
        .expectMessage(Answer::No, {.text = "Değişiklikleri Kaydetmek İster Misiniz?", .buttons = Buttons::YesNo});
    screen.close();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(header.posts, 1);
    EXPECT_EQ(line.cancels, 1);
    EXPECT_EQ(idle.posts + idle.cancels, 0);
}

TEST(Screen, TheShownRegistryFollowsTheScreenAndForgetsItWhenAnExceptionPasses)
{
    // The registry is shared by the whole process, so names left by earlier tests are dropped
    // before the checks.
    ui::forgetShownScreens();
    {
        ui::Screen screen;
        screen.setShownName(kShown);
        // Giving the name registers nothing yet; showing the screen does.
        EXPECT_FALSE(ui::isShown(kShown));
        showActive(screen);
        EXPECT_TRUE(ui::isShown(kShown));
        screen.close();
        EXPECT_FALSE(ui::isShown(kShown));
    }
    try {
        ui::Screen screen;
        screen.setShownName(kShown);
        screen.show();
        EXPECT_TRUE(ui::isShown(kShown));
        // Unwinding destroys the screen while it is still visible and without a close(), so the
        // destructor has to take the name out. Otherwise the name would count as shown for good.
        throw std::runtime_error("açılışta hata");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(ui::isShown(kShown));
    EXPECT_TRUE(ui::shownScreens().empty());
}

// Two screens of one name, one over the other: the name stays shown until both hid; a test's
// guard stands for a screen, and a guard made not shown registers nothing.
TEST(Screen, ANameShownTwiceStaysShownUntilBothHid)
{
    ui::forgetShownScreens();
    {
        ui::Screen first;
        first.setShownName(kShown);
        ui::Screen second;
        second.setShownName(kShown);
        first.show();
        second.show();
        // Hiding one of the two must not drop the name while the other still holds it; a plain set
        // of names that erased on the first hide would fail here.
        second.hide();
        EXPECT_TRUE(ui::isShown(kShown));
        first.hide();
        EXPECT_FALSE(ui::isShown(kShown));
    }
    {
        const ui::ShownScreen standIn(kShown);
        const ui::ShownScreen absent(ui::ScreenName{"ekran_yok"}, false);
        // The whole list is compared, so it also shows that the guard made with false added no
        // entry. Both guards have to be named variables to last until the end of the block.
        EXPECT_EQ(ui::shownScreens(), (std::vector<std::string>{"deneme_ekrani"}));
    }
    EXPECT_FALSE(ui::isShown(kShown));
}

TEST(Screen, RuleContextFieldsAreFilledWhileShownAndGivenBackAfterwards)
{
    // A field already set by an outer caller stays set when the screen hides.
    struct Case {
        bool before;
    };
    // The field has to go back to its earlier value and not simply to false: false, true, false in
    // the first case, and true throughout in the second.
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.before);
        // The screen writes to this variable through a reference, so it is declared outside the
        // block and outlives the screen.
        bool field = c.before;
        {
            ui::Screen screen;
            screen.whileShown(field);
            EXPECT_EQ(field, c.before) << "nothing before the screen shows";
            showActive(screen);
            EXPECT_TRUE(field);
            screen.close();
            EXPECT_EQ(field, c.before);
            // Left open on purpose: the block ends with the screen still shown, so the check after
            // it covers the destructor giving the value back.
            showActive(screen); // shown again: filled again
            EXPECT_TRUE(field);
        } // destroyed while shown
        EXPECT_EQ(field, c.before);
    }
    bool field = false;
    try {
        ui::Screen screen;
        screen.whileShown(field);
        screen.show();
        EXPECT_TRUE(field);
        // The same give-back when an exception destroys a visible screen, so an outer caller does
        // not find the flag stuck at true.
        throw std::runtime_error("açılışta hata");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(field);
}

TEST(Screen, ModalRunEndsThroughTheCloseProtocol)
{
    kvtest::ScriptedMessagesScope boxes;
    ui::Screen screen;
    FakeSource source;
    screen.addEditedSource(source.edited());
    boxes->expectMessage(Answer::Cancel).expectMessage(Answer::Yes);
    // exec() blocks until the screen closes, so the keys are sent from a timer that fires once its
    // event loop runs. The first Escape is answered with Cancel and the loop goes on; the second
    // posts and ends it. Both answers have to be queued before exec().
    QTimer::singleShot(0, &screen, [&] {
        QTest::keyClick(&screen, Qt::Key_Escape); // Cancel: stays
        EXPECT_TRUE(screen.isVisible());
        QTest::keyClick(&screen, Qt::Key_Escape); // Yes: posts and closes
    });
    // Escape leaves by way of reject(), so the result is Rejected even though the edit was posted.
    EXPECT_EQ(screen.exec(), QDialog::Rejected);
    EXPECT_EQ(source.posts, 1);
}

class LayoutStorage : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Sends the user's INI settings to this test's own folder. It has to happen before a
        // LayoutStore is opened, or the test would read and write the real user's file.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
};

TEST_F(LayoutStorage, ColumnsAndValuesRoundTripPerForm)
{
    const std::vector<ui::ColumnLayout> columns = {
        {"STOKKODU", "Stok Kodu", 90, true},
        {"CINSI", "Cinsi / Adı", 240, true},
        {"ALPHA1", "Ekleyen", 60, false},
    };
    {
        // The store lives in its own block, so it is gone before the file is looked for and the
        // second store reads what was kept rather than a shared object.
        ui::LayoutStore store(QStringLiteral("Ts_lst_F"));
        store.setColumns(QStringLiteral("DBGrid1"), columns);
        store.setValue(QStringLiteral("radio_index"), 2);
        // QSettings treats a slash in a key as a group separator; the value has to come back under
        // the same key all the same.
        store.setValue(QStringLiteral("a/b"), QStringLiteral("kept in one level"));
    }
    EXPECT_TRUE(QFile::exists(ui::LayoutStore::filePath()));
    ui::LayoutStore again(QStringLiteral("Ts_lst_F"));
    EXPECT_EQ(again.columns(QStringLiteral("DBGrid1")), columns);
    EXPECT_EQ(again.value(QStringLiteral("radio_index")).toInt(), 2);
    EXPECT_EQ(again.value(QStringLiteral("a/b")).toString(), QStringLiteral("kept in one level"));
    EXPECT_TRUE(again.columns(QStringLiteral("DBGrid2")).empty());

    // Another form name on the same file must see nothing of the first form's columns or values.
    ui::LayoutStore other(QStringLiteral("Tc_lst_F"));
    EXPECT_TRUE(other.columns(QStringLiteral("DBGrid1")).empty());
    EXPECT_FALSE(other.contains(QStringLiteral("radio_index")));

    // Fewer columns replace the stored list entirely.
    again.setColumns(QStringLiteral("DBGrid1"), {columns[1]});
    EXPECT_EQ(again.columns(QStringLiteral("DBGrid1")).size(), 1u);
}

TEST_F(LayoutStorage, AScreenRestoresAtShowAndWritesOnlyWhenAsked)
{
    {
        ui::LayoutStore seed(QStringLiteral("Tr_deneme_F"));
        seed.setValue(QStringLiteral("radio_index"), 1);
    }
    const QString file = ui::LayoutStore::filePath();
    // The file's bytes are kept, so the later comparison catches any write and not just a changed
    // radio_index.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // Differs from both the stored 1 and the fallback 0, so the checks can tell not restored yet
    // from restored and from value missing.
    int radio = -1;
    {
        ui::Screen screen;
        // The object name selects the form's part of the store and has to equal the name the seed
        // used; otherwise the restore would yield the fallback 0.
        screen.setObjectName(QStringLiteral("Tr_deneme_F"));
        // The first callback restores and runs at show; the second saves and runs when a save is
        // asked for.
        screen.addLayoutPart([&](ui::LayoutStore& s) { radio = s.value(QStringLiteral("radio_index"), 0).toInt(); },
                             [&](ui::LayoutStore& s) { s.setValue(QStringLiteral("radio_index"), radio); });
        EXPECT_EQ(radio, -1);
        screen.show();
        EXPECT_EQ(radio, 1) << "restored when shown";
        // Changed after the restore, so a close that saved would write 3 and alter the file.
        radio = 3;
        screen.close();
    }
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << "closing writes nothing";
    }
    {
        ui::Screen screen;
        screen.setObjectName(QStringLiteral("Tr_deneme_F"));
        screen.addLayoutPart([&](ui::LayoutStore& s) { radio = s.value(QStringLiteral("radio_index"), 0).toInt(); },
                             [&](ui::LayoutStore& s) { s.setValue(QStringLiteral("radio_index"), radio); });
        screen.show();
        // Has to come after show(), which sets radio back to the stored 1; set earlier, the 3
        // would be lost and 1 saved again.
        radio = 3;
        screen.saveLayout(); // "Rapor Şablonunu Kaydet"
        screen.close();
    }
    EXPECT_EQ(ui::LayoutStore(QStringLiteral("Tr_deneme_F")).value(QStringLiteral("radio_index")).toInt(), 3);
}

} // namespace

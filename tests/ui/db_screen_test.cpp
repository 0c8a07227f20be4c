/*
 * Drives a small card form with simulated keys and clicks, and checks the widgets, the record
 * being edited and the stored row. One fixture ties an edit and a navigator to the same data
 * source, so typing, navigator actions and the Escape question all act on one record. Each message
 * box a test expects is scripted, with its answer, before the keys that raise it. Reads through
 * data.cards show the edit in progress, while stored() shows what a post has written.
 */
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QAction>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "../support/qt_print.h"
#include "../support/scripted_messages_scope.h"
#include "db/errors.h"
#include "sample_data.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "ui/navigator.h"

using B = ui::Navigator::Button;
using uitest::SampleData;

namespace {

// A card screen as the programs build them: an edit, a navigator, the close question.
class CardScreen : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the screen and its bound widgets go before the
    // data they point to, and the message script outlives both.
    kvtest::ScriptedMessagesScope boxes;
    SampleData data;
    ui::Screen screen;
    // Both widgets start without a parent; adding them to the layout in SetUp hands them to the
    // screen, which deletes them.
    ui::DbLineEdit* name = new ui::DbLineEdit;
    ui::Navigator* nav = new ui::Navigator;

    void SetUp() override
    {
        data.addCard("A1", "Birinci");
        data.addCard("B2", "İkinci");
        // Tests start on the first of two rows, so the edit shows "Birinci" and there is a row to
        // move on to.
        data.cards->first();
        auto* layout = new QVBoxLayout(&screen);
        layout->addWidget(name);
        layout->addWidget(nav);
        // Gives Enter a next control to move the focus to.
        layout->addWidget(new QLineEdit);
        name->bind(data.source.get(), QStringLiteral("ADI"));
        ui::bindNavigator(*nav, data.source.get());
        nav->bindKeys();
        screen.addEditedSource(ui::editedSource(*data.source));
        uitest::showActive(screen);
        name->setFocus();
        // Drops any selection and puts the caret at the end, so typing " Kart" gives "Birinci
        // Kart" instead of replacing the name.
        name->end(false);
    }
    void typeAndEscape(const QString& text)
    {
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Escape);
    }
    // Reads through openCards() rather than data.cards, so an edit that has not been posted does
    // not show here.
    QString stored() { return data.openCards()->fieldByName("ADI").asString(); }
    static ui::Expect question() { return {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?"}; }
};

TEST_F(CardScreen, YesWritesTheTypedTextAndPosts)
{
    boxes->expectMessage(ui::Answer::Yes, question());
    typeAndEscape(QStringLiteral(" Kart"));
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(stored(), QStringLiteral("Birinci Kart"));
}

TEST_F(CardScreen, NoCancelsTheEdit)
{
    boxes->expectMessage(ui::Answer::No, question());
    typeAndEscape(QStringLiteral(" Kart"));
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(data.cards->state(), db::DataSetState::Browse);
    EXPECT_EQ(stored(), QStringLiteral("Birinci"));
    EXPECT_EQ(name->text(), QStringLiteral("Birinci"));
}

TEST_F(CardScreen, CancelKeepsTheScreenAndTheEdit)
{
    boxes->expectMessage(ui::Answer::Cancel, question());
    typeAndEscape(QStringLiteral(" Kart"));
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit);
    // The typed text has reached the field even though the answer was Cancel; it is just not
    // posted.
    EXPECT_EQ(data.cards->fieldByName("ADI").asString(), QStringLiteral("Birinci Kart"));
}

TEST_F(CardScreen, APostTheRulesRefuseKeepsTheScreenOpen)
{
    // Typing "!" makes the name "Birinci!", which this hook refuses during the post that the Yes
    // answer starts. The question therefore comes first and the warning second.
    data.cards->beforePost = [](db::Table& t) {
        if (t.fieldByName("ADI").asString().endsWith(QLatin1Char('!'))) {
            ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Geçersiz Ad."));
            db::abort();
        }
    };
    boxes->expectMessage(ui::Answer::Yes, question())
        .expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Geçersiz Ad."});
    typeAndEscape(QStringLiteral("!"));
    EXPECT_TRUE(screen.isVisible()) << "the abort is silent and the screen stays";
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit);
    EXPECT_EQ(stored(), QStringLiteral("Birinci"));
}

TEST_F(CardScreen, NavigatorFollowsTheTable)
{
    EXPECT_FALSE(nav->action(B::First)->isEnabled());
    EXPECT_TRUE(nav->action(B::Next)->isEnabled());
    nav->button(B::Last)->click();
    EXPECT_EQ(name->text(), QStringLiteral("İkinci"));
    EXPECT_FALSE(nav->action(B::Last)->isEnabled());
    EXPECT_TRUE(nav->action(B::Prior)->isEnabled());

    // F4 opens a new record and F2 posts it, taking the count from 2 to 3; Ctrl+F3 then deletes
    // one, back to 2.
    QTest::keyClick(name, Qt::Key_F4);
    EXPECT_EQ(data.cards->state(), db::DataSetState::Insert);
    EXPECT_TRUE(nav->action(B::Post)->isEnabled());
    QTest::keyClicks(name, QStringLiteral("Yeni Kart"));
    QTest::keyClick(name, Qt::Key_F2);
    EXPECT_EQ(data.cards->recordCount(), 3);
    EXPECT_FALSE(nav->action(B::Post)->isEnabled());

    QTest::keyClick(name, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(data.cards->recordCount(), 2);

    // Insert does not depend on the row position, so seeing it go off shows that the navigator
    // follows the source's enabled state.
    data.source->setEnabled(false);
    EXPECT_FALSE(nav->action(B::Insert)->isEnabled());
    EXPECT_FALSE(nav->action(B::Next)->isEnabled());
}

TEST_F(CardScreen, EnterWritesTheFieldAndMovesToTheNextControl)
{
    QTest::keyClicks(name, QStringLiteral(" Kart"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(name->hasFocus());
    EXPECT_EQ(data.cards->fieldByName("ADI").asString(), QStringLiteral("Birinci Kart"));
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit) << "Enter writes the field, it does not post";
}

TEST_F(CardScreen, AClickOnAToolButtonWritesTheTypedTextFirst)
{
    auto* save = new QToolButton(&screen); // takes no focus, as the program's speed buttons
    save->setText(QStringLiteral("Kaydet"));
    save->setFocusPolicy(Qt::NoFocus);
    // A child created after its parent is already visible stays hidden until it is shown, and the
    // click needs a visible button.
    save->show();
    // The edit keeps the focus during the click, so leaving the control cannot be what writes the
    // text. It has to be in the field before this handler posts, or the stored name would remain
    // "Birinci".
    QObject::connect(save, &QToolButton::clicked, [&] { data.cards->post(); });
    QTest::keyClicks(name, QStringLiteral(" Kart"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(data.cards->state(), db::DataSetState::Browse);
    EXPECT_EQ(stored(), QStringLiteral("Birinci Kart"));
}

} // namespace

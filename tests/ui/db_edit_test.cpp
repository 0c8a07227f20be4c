/*
 * Drives the typing controls (line, date, time, currency and memo edits) from the keyboard and
 * checks when their text becomes a field value. The first keystroke puts the table into edit,
 * while the text stays pending in the control. Leaving the control, or a navigator command that
 * posts, hands the text to the field. A refused value is told in a message box, which the test
 * must announce with expectMessage() before it moves the focus, and the control then takes the
 * focus back through the event loop, hence the short waits. The caption that such a message uses
 * is tested on its own, with plain Qt layouts.
 */
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

#include "../support/qt_print.h"
#include "bound_controls_fixture.h"
#include "db/errors.h"
#include "ui/db_line_edit.h"
#include "ui/db_memo.h"
#include "ui/field_control.h"
#include "ui/db_navigation.h"
#include "ui/keys.h"
#include "ui/navigator.h"
#include "ui/pending_value.h"

namespace {

// Three cards with different prices: 1234.5 shows thousands and decimals, 10 is a plain amount,
// and the last card is added without a price.
class DbEditTest : public uitest::BoundControlsTest {
protected:
    void SetUp() override
    {
        data.addCard("A1", "Birinci", 1234.5, true);
        data.addCard("B2", "İkinci", 10);
        data.addCard("C3", "Üçüncü");
        data.cards->first();
    }
};

TEST_F(DbEditTest, TypingEditsTheRecordAndLeavingWritesTheField)
{
    auto* name = add<ui::DbLineEdit>("ADI");
    show();
    EXPECT_EQ(name->text(), QStringLiteral("Birinci"));
    // The test sets no limit itself; the 30 characters come with binding the edit to its field.
    EXPECT_EQ(name->maxLength(), 30);

    name->setFocus();
    // Puts the cursor after "Birinci" with nothing selected, so that the typed " Kart" is added to
    // the name instead of replacing it.
    name->end(false);
    EXPECT_EQ(data.cards->state(), db::DataSetState::Browse) << "focus alone does not edit";
    QTest::keyClicks(name, QStringLiteral(" Kart"));
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit) << "the first keystroke puts the table into edit";
    EXPECT_EQ(field("ADI").asString(), QStringLiteral("Birinci")) << "not written while typing";

    other->setFocus();
    EXPECT_EQ(field("ADI").asString(), QStringLiteral("Birinci Kart"));
    data.cards->post();

    // A second table opened on the same data shows that the post reached the database and not just
    // the first table's record.
    auto again = data.openCards();
    EXPECT_EQ(again->fieldByName("ADI").asString(), QStringLiteral("Birinci Kart"));
}

TEST_F(DbEditTest, ScrollingAndStateChangesShowTheCurrentRecord)
{
    auto* code = add<ui::DbLineEdit>("KODU");
    auto* price = add<ui::DbLineEdit>("FIYAT");
    show();
    EXPECT_EQ(code->text(), QStringLiteral("A1"));
    EXPECT_EQ(price->text(), QStringLiteral("1.234,50")) << "display format when not focused";
    // alignment() also carries the vertical flag, so only the horizontal part is compared.
    EXPECT_EQ(price->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    data.cards->next();
    EXPECT_EQ(code->text(), QStringLiteral("B2"));
    data.cards->last();
    EXPECT_EQ(code->text(), QStringLiteral("C3"));

    data.cards->edit();
    // A write by the program shows at once, with no focus change or post, and cancel() brings the
    // stored code back into the edit.
    field("KODU").setAsString("C9"); // a rule writes the field
    EXPECT_EQ(code->text(), QStringLiteral("C9"));
    data.cards->cancel();
    EXPECT_EQ(code->text(), QStringLiteral("C3"));

    // A switched-off source leaves the control empty and closed to typing although the table is
    // still open; switching it on reads the current record again.
    data.source->setEnabled(false);
    EXPECT_EQ(code->text(), QString());
    EXPECT_TRUE(code->isReadOnly());
    data.source->setEnabled(true);
    EXPECT_EQ(code->text(), QStringLiteral("C3"));

    data.cards->close();
    EXPECT_EQ(code->text(), QString());
}

TEST_F(DbEditTest, TypedTextReachesTheFieldBeforeTheNavigatorPosts)
{
    auto* code = add<ui::DbLineEdit>("KODU");
    auto* nav = new ui::Navigator;
    layout->addWidget(nav);
    // The navigator acts on the table behind the source, and bindKeys() lets its keys work while
    // the focus is in an edit: F2 posts, F4 inserts, F3 cancels.
    ui::bindNavigator(*nav, data.source.get());
    nav->bindKeys();
    show();
    EXPECT_FALSE(nav->action(ui::Navigator::Button::Post)->isEnabled());

    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("Z7"));
    // The button follows the table's state: it is off in Browse and comes on with the first
    // keystroke, before anything is written.
    EXPECT_TRUE(nav->action(ui::Navigator::Button::Post)->isEnabled());
    // No focus change has written the text, so the stored code can be Z7 only if the pending text
    // is committed before the post.
    QTest::keyClick(code, Qt::Key_F2); // focus stays in the edit
    EXPECT_EQ(data.cards->state(), db::DataSetState::Browse);
    EXPECT_EQ(data.openCards()->fieldByName("KODU").asString(), QStringLiteral("Z7"));

    QTest::keyClick(code, Qt::Key_F4);
    EXPECT_EQ(data.cards->state(), db::DataSetState::Insert);
    EXPECT_EQ(code->text(), QString());
    QTest::keyClicks(code, QStringLiteral("D4"));
    QTest::keyClick(code, Qt::Key_F3); // cancel drops the typed text
    EXPECT_EQ(data.cards->state(), db::DataSetState::Browse);
    // The count is still three: the cancelled insert leaves no record behind.
    EXPECT_EQ(data.cards->recordCount(), 3);
    EXPECT_EQ(code->text(), QStringLiteral("Z7"));
}

TEST_F(DbEditTest, ARefusedEditSwallowsTheKeySilently)
{
    auto* code = add<ui::DbLineEdit>("KODU");
    show();
    // abort() refuses the edit without a message. As an unexpected box fails the test, this also
    // proves that the refusal stays silent.
    data.cards->beforeEdit = [](db::Table&) { db::abort(); };
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("xy"));
    EXPECT_EQ(code->text(), QStringLiteral("A1"));
    EXPECT_EQ(data.cards->state(), db::DataSetState::Browse);
    EXPECT_FALSE(code->hasPendingValue());
}

TEST_F(DbEditTest, ReadOnlyFieldsAndControlsTakeNoTyping)
{
    auto* key = add<ui::DbLineEdit>("AUTO_KARTNO");
    auto* code = add<ui::DbLineEdit>("KODU");
    // The control is closed here while its field may be open to writing; the key edit beside it
    // takes the flag from its field instead.
    code->setReadOnlyControl(true);
    show();
    field("AUTO_KARTNO");
    EXPECT_EQ(key->isReadOnly(), field("AUTO_KARTNO").isReadOnly());
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("q"));
    EXPECT_EQ(code->text(), QStringLiteral("A1"));
    EXPECT_EQ(data.cards->state(), db::DataSetState::Browse);
}

TEST_F(DbEditTest, MaskedDateAndTimeEditsReadTheEmptyMaskAsBlank)
{
    auto* date = add<ui::DbDateEdit>("TARIH");
    auto* time = add<ui::DbTimeEdit>("SAAT");
    show();
    EXPECT_TRUE(field("TARIH").isNull());
    // The empty mask still shows its separators, between places for two, two and four digits. This
    // text must count as blank and not as a malformed date.
    EXPECT_EQ(date->displayText(), QStringLiteral("  .  .    "));
    EXPECT_EQ(time->displayText(), QStringLiteral("  :  :  "));

    date->setFocus();
    // The typing starts at the first place of the mask, and the digits step over the separators:
    // 01022024 becomes 01.02.2024, read day first as 1 February.
    date->home(false);
    QTest::keyClicks(date, QStringLiteral("01022024"));
    // Moving on to the time edit writes the date, just as moving to the plain edit does.
    time->setFocus();
    EXPECT_EQ(field("TARIH").asDate(), QDate(2024, 2, 1));
    time->home(false);
    QTest::keyClicks(time, QStringLiteral("093005"));
    other->setFocus();
    EXPECT_EQ(field("SAAT").asTime(), QTime(9, 30, 5));
    data.cards->post();
    EXPECT_EQ(date->displayText(), QStringLiteral("01.02.2024"));
    EXPECT_EQ(time->displayText(), QStringLiteral("09:30:05"));

    // Clearing every digit gives the empty mask again: a blank field, not an error.
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    EXPECT_EQ(date->displayText(), QStringLiteral("  .  .    "));
    time->setFocus();
    EXPECT_TRUE(field("TARIH").isNull());
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit);
}

TEST_F(DbEditTest, AnImpossibleDateIsRefusedAndTheFocusStays)
{
    auto* date = add<ui::DbDateEdit>("TARIH");
    show();
    date->setFocus();
    date->home(false);
    // The mask accepts these digits, since 31 and 02 fit their places; only the reading on leaving
    // finds that February 2024 has no 31st day.
    QTest::keyClicks(date, QStringLiteral("31022024"));
    // The box appears during the focus change, so it has to be announced first. With no label
    // beside the edit, the message names the field.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Hata",
                          .text = "\"TARIH\" alanına yazılan \"31.02.2024\" geçerli bir tarih değil (gün.ay.yıl, "
                                  "örneğin 05.03.2024).",
                          .icon = ui::Icon::Error});
    other->setFocus();
    QTest::qWait(1); // the edit takes the focus back
    EXPECT_TRUE(date->hasFocus());
    EXPECT_TRUE(field("TARIH").isNull());
    EXPECT_FALSE(date->hasPendingValue()) << "the refused date is not kept";
    EXPECT_EQ(date->displayText(), QStringLiteral("  .  .    ")) << "the field's value is shown again";
}

// Typed numbers are read the Turkish way, the dot grouping thousands. A number that is malformed,
// ambiguous or too large is told, the field keeps its value, the edit shows that value again and
// takes the focus back.
TEST_F(DbEditTest, TypedNumbersAreReadTheTurkishWayAndARefusedOneLeavesTheFieldAsItWas)
{
    // Both edits are bound to the same field, so a value accepted in one is the starting value of
    // the other.
    auto* plain = add<ui::DbLineEdit>("FIYAT");
    auto* amount = add<ui::DbCurrencyEdit>("FIYAT");
    show();
    struct Case {
        const char* typed;
        std::optional<double> value; // nullopt: refused
    };
    const QString nines(300, QLatin1Char('9'));
    // Dots are taken only in front of full groups of three digits, and the comma only as the
    // decimal sign. "1.000" is 1000, but "1.00" ends in a group of two, "1000.5" in a group of
    // one, and "1,000.5" has a dot after the comma.
    const Case cases[] = {
        {"1.000", 1000},
        {"1000,5", 1000.5},
        {"1.000,5", 1000.5},
        {"-1.234.567,89", -1234567.89},
        {"1,5", 1.5},
        {"1.00", std::nullopt},
        {"1,000.5", std::nullopt},
        {"1.2.3,4", std::nullopt},
        {"1000.5", std::nullopt},
    };
    for (QLineEdit* edit : {static_cast<QLineEdit*>(plain), static_cast<QLineEdit*>(amount)}) {
        // The pending state is not part of QLineEdit, so it is reached by a cross cast that works
        // for both edit classes.
        auto* pending = dynamic_cast<ui::PendingValue*>(edit);
        std::vector<std::pair<QString, std::optional<double>>> typed;
        for (const Case& c : cases)
            typed.emplace_back(QString::fromUtf8(c.typed), c.value);
        typed.emplace_back(nines, std::nullopt);
        // These go to the plain edit only. The currency edit does not take letters, so "1e308"
        // would arrive there as 1308, a valid number.
        if (edit == plain) {
            typed.emplace_back(QStringLiteral("abc"), std::nullopt);
            typed.emplace_back(QStringLiteral("1e308"), std::nullopt);
        }
        for (const auto& [text, value] : typed) {
            SCOPED_TRACE(text.left(20).toStdString());
            // Read anew for each case, because a refusal must keep the value of the last accepted
            // one: "1.00" is refused while the field holds the 1.5 stored just before it.
            const double before = field("FIYAT").asFloat();
            edit->setFocus();
            // Taken after the focus arrives, as a focused edit may show a plainer form of the
            // number than an unfocused one.
            const QString shown = edit->text();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            if (!value)
                boxes->expectMessage(ui::Answer::Ok, {.title = "Hata", .icon = ui::Icon::Error});
            other->setFocus();
            // Gives a focus return time to happen in both branches; after an accepted number it
            // shows that the focus stays where it went.
            QTest::qWait(1);
            if (value) {
                EXPECT_DOUBLE_EQ(field("FIYAT").asFloat(), *value);
                EXPECT_TRUE(other->hasFocus());
            } else {
                EXPECT_EQ(field("FIYAT").asFloat(), before);
                EXPECT_TRUE(edit->hasFocus()) << "the focus comes back";
                EXPECT_FALSE(pending->hasPendingValue());
                EXPECT_EQ(edit->text(), shown) << "the field's value is shown again";
                // Nothing is pending any more, so leaving the edit this time sets off no second
                // message.
                other->setFocus();
            }
        }
    }
    // The last box belongs to the 300 nines typed into the currency edit. The message quotes only
    // the beginning of so long a text, followed by an ellipsis.
    const auto& last = boxes->shown().back().message;
    EXPECT_EQ(last.text,
              QString::fromUtf8("\"FIYAT\" alanına yazılan \"9999999999999999999999999999999999999999…\" "
                                "çok büyük: bir sayı en çok 999.999.999.999.999 olabilir."));
}

// The caption of a control is the label the user sees for it: its buddy, the label before it in
// its grid row, form row or box; nothing when another control stands between.
TEST(ControlCaption, IsTheLabelBesideTheControl)
{
    QWidget window;
    auto* grid = new QGridLayout(&window);
    auto* inGrid = new QLineEdit;
    // The single & only marks the Alt letter and must not appear in the caption.
    grid->addWidget(new QLabel(QStringLiteral("Standart &Kdv Oranı % :")), 0, 0);
    grid->addWidget(inGrid, 0, 1);
    auto* behindACheckBox = new QLineEdit;
    grid->addWidget(new QLabel(QStringLiteral("Uzak")), 1, 0);
    // The check box stands between the label and the edit, so "Uzak" is not taken as the edit's
    // caption.
    grid->addWidget(new QCheckBox, 1, 1);
    grid->addWidget(behindACheckBox, 1, 2);
    auto* form = new QFormLayout;
    grid->addLayout(form, 2, 0, 1, 3);
    auto* inForm = new QLineEdit;
    // With a text as its first argument addRow() creates the label itself and makes the edit its
    // buddy.
    form->addRow(QStringLiteral("Miktar"), inForm);
    auto* row = new QHBoxLayout;
    grid->addLayout(row, 3, 0, 1, 3);
    auto* inRow = new QLineEdit;
    // The markup of a rich text label is dropped; the caption is the text the user reads.
    row->addWidget(new QLabel(QStringLiteral("<b>Birim Fiyatı</b>")));
    row->addWidget(inRow);
    auto* withBuddy = new QLineEdit;
    // Label and edit lie in different rows, so only the buddy link joins them. The doubled &&
    // stands for one visible ampersand.
    auto* buddyLabel = new QLabel(QStringLiteral("Tutar && Ücret"));
    buddyLabel->setBuddy(withBuddy);
    grid->addWidget(buddyLabel, 4, 2);
    grid->addWidget(withBuddy, 5, 0);
    auto* alone = new QLineEdit;
    grid->addWidget(alone, 6, 0);
    const std::pair<QWidget*, QString> cases[] = {
        {inGrid, QStringLiteral("Standart Kdv Oranı % :")},
        {behindACheckBox, QString()},
        {inForm, QStringLiteral("Miktar")},
        {inRow, QStringLiteral("Birim Fiyatı")},
        {withBuddy, QStringLiteral("Tutar & Ücret")},
        {alone, QString()},
    };
    for (const auto& [control, caption] : cases)
        EXPECT_EQ(ui::controlCaption(control), caption);
}

// A refused number is told with the caption beside the edit, not the field's name.
TEST_F(DbEditTest, ARefusedNumberIsToldWithTheCaptionBesideTheEdit)
{
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(new QLabel(QStringLiteral("Birim Fiyatı :")));
    // Bound by hand because add() would place the edit straight into the vertical layout, away
    // from the label in its row.
    auto* price = new ui::DbCurrencyEdit;
    price->bind(data.source.get(), QStringLiteral("FIYAT"));
    row->addWidget(price);
    show();
    price->setFocus();
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("1.00"));
    // The message drops the label's closing colon: "Birim Fiyatı :" is quoted as "Birim Fiyatı".
    boxes->expectMessage(ui::Answer::Ok,
                         {.text = "\"Birim Fiyatı\" alanına yazılan \"1.00\" bir sayı değil. Sayılar 1.234,56 "
                                  "biçiminde yazılır: nokta binlikleri ayırır, virgül ondalık işaretidir."});
    other->setFocus();
    QTest::qWait(1);
    EXPECT_EQ(field("FIYAT").asFloat(), 1234.5);
}

TEST_F(DbEditTest, AMemoKeepsARefusedTextAndTakesTheFocusBack)
{
    // The field itself refuses any text here, so the refusal comes from the write and not from
    // reading what was typed.
    field("NOTLAR").onValidate = [](db::Field&) { throw db::Error(QStringLiteral("Not yazılamaz")); };
    auto* memo = add<ui::DbMemo>("NOTLAR");
    show();
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("yeni not"));
    boxes->expectMessage(ui::Answer::Ok, {.title = "Hata", .text = "Not yazılamaz", .icon = ui::Icon::Error});
    other->setFocus();
    QTest::qWait(1); // the memo takes the focus back
    EXPECT_TRUE(memo->hasFocus());
    // Unlike a refused number or date, the memo's text stays pending and visible, so that a long
    // note is not lost.
    EXPECT_TRUE(memo->hasPendingValue());
    EXPECT_TRUE(field("NOTLAR").isNull());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("yeni not"));

    // With the rule gone, leaving the memo again is enough to write the kept text; nothing is
    // typed anew.
    field("NOTLAR").onValidate = nullptr;
    other->setFocus();
    EXPECT_FALSE(memo->hasPendingValue());
    EXPECT_EQ(field("NOTLAR").asString(), QStringLiteral("yeni not"));
}

TEST_F(DbEditTest, CurrencyEditShowsTheDisplayFormatAndTakesTurkishNumbers)
{
    auto* price = add<ui::DbCurrencyEdit>("FIYAT");
    show();
    EXPECT_EQ(price->text(), QStringLiteral("1.234,50"));
    price->setFocus();
    EXPECT_EQ(price->text(), QStringLiteral("1234,5")) << "the plain number while focused";
    // The typing replaces the old amount: of "99a,5" the edit takes "99,5", stored as 99.5 and
    // shown as "99,50" once the focus leaves.
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("99a,5")); // the letter is not taken
    other->setFocus();
    EXPECT_DOUBLE_EQ(field("FIYAT").asFloat(), 99.5);
    EXPECT_EQ(price->text(), QStringLiteral("99,50"));

    price->setFocus();
    price->selectAll();
    QTest::keyClick(price, Qt::Key_Delete);
    other->setFocus();
    // An emptied amount becomes a blank field, not a zero.
    EXPECT_TRUE(field("FIYAT").isNull());
}

// Entered by a key, a label's Alt letter, a screen's command or a click, an amount edit selects
// what it holds: typed digits replace the zero instead of running on after it ("0,005.000") or
// before it ("500,00").
TEST_F(DbEditTest, EnteringAnAmountEditSelectsItSoThatTypingReplacesIt)
{
    auto* label = new QLabel(QStringLiteral("&Fiyat"));
    layout->addWidget(label);
    auto* price = add<ui::DbCurrencyEdit>("FIYAT");
    // Makes Alt+F on the label lead into the amount edit, one of the ways of entering tried below.
    label->setBuddy(price);
    show();
    data.cards->last(); // "Üçüncü", price 0
    // The two clicks land 3 pixels inside the left and right edges. A click normally just places
    // the cursor, so these cases show that entering by mouse selects the text too.
    const struct {
        const char* how;
        std::function<void()> enter;
    } cases[] = {
        {"Shift+Tab", [&] { QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Alt letter", [&] { QTest::keyClick(other, Qt::Key_F, Qt::AltModifier); }},
        {"command", [&] { price->setFocus(); }},
        {"click before the zero", [&] { QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(3, price->height() / 2)); }},
        {"click after the zero",
         [&] { QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(price->width() - 3, price->height() / 2)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        data.cards->edit();
        // The case before left 50 in the field, so each one starts again from a stored zero.
        field("FIYAT").setAsFloat(0);
        data.cards->post();
        other->setFocus();
        ASSERT_EQ(price->text(), QStringLiteral("0,00"));
        c.enter();
        ASSERT_TRUE(price->hasFocus());
        EXPECT_EQ(price->selectedText(), price->text());
        QTest::keyClicks(price, QStringLiteral("50"));
        other->setFocus();
        EXPECT_DOUBLE_EQ(field("FIYAT").asFloat(), 50);
    }
}

TEST_F(DbEditTest, MemoKeepsEnterAsALineBreak)
{
    auto* memo = add<ui::DbMemo>("NOTLAR");
    show();
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("satir 1"));
    // Return has to reach the memo as text: the focus stays and the stored note gets a line feed
    // between its two lines.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("satir 2"));
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit);
    other->setFocus();
    EXPECT_EQ(field("NOTLAR").asString(), QStringLiteral("satir 1\nsatir 2"));
    data.cards->next();
    EXPECT_EQ(memo->toPlainText(), QString()) << "moving off posts and shows the next record";
    data.cards->prior();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("satir 1\nsatir 2"));
}

} // namespace

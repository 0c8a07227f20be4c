/*
 * Drives the controls that choose a value (combo boxes, lookup combo, check boxes, radio groups)
 * and those that only show one (picture, label) against a live card table. A test binds its
 * controls with add() and then calls show(), which leaves the focus on the plain edit. A choice
 * made by key or click puts the table into edit at once, but reaches the field only when the focus
 * leaves the control or commitPendingValues() runs. The opposite direction is checked by moving
 * the cursor or writing the field and reading the control. The order of post, cancel and cursor
 * moves therefore matters within a test.
 */
#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../support/qt_print.h"
#include "bound_controls_fixture.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_image.h"
#include "ui/db_lookup_combo.h"
#include "ui/db_radio_group.h"

namespace {

// Two cards whose unit, unit key, debit mark and kind stay blank, so that the controls start from
// "no choice".
class DbChoiceTest : public uitest::BoundControlsTest {
protected:
    void SetUp() override
    {
        data.addCard("A1", "Birinci", 5, true);
        data.addCard("B2", "İkinci");
        // The tests begin on card A1 and reach B2 with next(), so the cursor goes back to the
        // first card once both are added.
        data.cards->first();
    }
};

TEST_F(DbChoiceTest, ComboTakesItemsFromACodeTableAndFreeTyping)
{
    auto* unit = add<ui::DbComboBox>("BIRIMI");
    unit->setItemsFrom(*data.units, QStringLiteral("BIRIMADI"));
    show();
    ASSERT_EQ(unit->count(), 3);
    EXPECT_EQ(unit->itemText(2), QStringLiteral("METRE"));
    EXPECT_EQ(unit->currentText(), QString());
    EXPECT_EQ(unit->lineEdit()->maxLength(), 8);

    unit->setFocus();
    // One Down from the blank state lands on the first item, ADET.
    QTest::keyClick(unit, Qt::Key_Down); // choosing puts the table into edit
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit);
    EXPECT_EQ(unit->currentText(), QStringLiteral("ADET"));
    // Losing the focus is what writes the choice; until then the table is in edit but the field is
    // not yet written by the combo.
    other->setFocus();
    EXPECT_EQ(field("BIRIMI").asString(), QStringLiteral("ADET"));
    data.cards->post();

    data.cards->next();
    EXPECT_EQ(unit->currentText(), QString());
    unit->setFocus();
    QTest::keyClicks(unit, QStringLiteral("KOLI"));
    other->setFocus();
    EXPECT_EQ(field("BIRIMI").asString(), QStringLiteral("KOLI")) << "a text not in the list is kept";
    // Moving off a card that is in edit posts it, so KOLI is stored on B2 without a post() here.
    data.cards->prior();
    EXPECT_EQ(unit->currentText(), QStringLiteral("ADET"));

    // Typed text keeps its case: "Kg" is not completed into "Kg." by the item "KG.".
    unit->setItems({QStringLiteral("ADET"), QStringLiteral("KG."), QStringLiteral("METRE")});
    data.cards->next();
    data.cards->edit();
    // B2 still holds KOLI; the field is blanked first so that "Kg" is typed into an empty box
    // instead of being added to the old text.
    field("BIRIMI").clear();
    data.cards->post();
    unit->setFocus();
    QTest::keyClicks(unit, QStringLiteral("Kg"));
    EXPECT_EQ(unit->currentText(), QStringLiteral("Kg"));
    other->setFocus();
    EXPECT_EQ(field("BIRIMI").asString(), QStringLiteral("Kg"));
    data.cards->cancel();
}

// Items with words of their own: the field stores the code, the box shows the word; a stored
// text outside the list shows as it is, and an editable box stores typed text as typed.
TEST_F(DbChoiceTest, ComboShowsItsWordsAndStoresTheirCodes)
{
    auto* rate = add<ui::DbComboBox>("BIRIMI");
    rate->setEditable(false);
    // Each pair is the word shown, then the code stored. The blank pair gives a blank field an
    // item of its own. The order counts below: SATIS is item 1 and ALIS item 2.
    rate->setChoices({{QString(), QString()},
                      {QStringLiteral("Döviz Satış Kurunu Kullan"), QStringLiteral("SATIS")},
                      {QStringLiteral("Döviz Alış  Kurunu Kullan"), QStringLiteral("ALIS")}});
    auto* paper = add<ui::DbComboBox>("ADI");
    paper->setChoices({{QStringLiteral("Özel"), QStringLiteral("Custom")}, {QStringLiteral("A4"), QStringLiteral("A4")}});
    show();
    const struct {
        const char* stored;
        const char* shown;
    } loads[] = {{"ALIS", "Döviz Alış  Kurunu Kullan"}, {"", ""}, {"SATIS", "Döviz Satış Kurunu Kullan"}};
    // The program writes codes and the box must show their words. SATIS comes last on purpose of
    // the next step: it leaves the box on item 1, from where one Down reaches item 2, ALIS.
    for (const auto& c : loads) {
        data.cards->edit();
        field("BIRIMI").setAsString(QString::fromUtf8(c.stored));
        data.cards->post();
        EXPECT_EQ(rate->currentText(), QString::fromUtf8(c.shown)) << c.stored;
    }

    rate->setFocus();
    QTest::keyClick(rate, Qt::Key_Down);
    EXPECT_EQ(rate->currentText(), QStringLiteral("Döviz Alış  Kurunu Kullan"));
    other->setFocus();
    EXPECT_EQ(field("BIRIMI").asString(), QStringLiteral("ALIS"));
    data.cards->post();

    data.cards->edit();
    field("ADI").setAsString(QStringLiteral("Custom"));
    data.cards->post();
    EXPECT_EQ(paper->currentText(), QStringLiteral("Özel"));
    paper->setFocus();
    // The whole word is selected so that the typing replaces "Özel" rather than adding to it.
    paper->lineEdit()->selectAll();
    QTest::keyClicks(paper, QStringLiteral("Zarf 9"));
    other->setFocus();
    EXPECT_EQ(field("ADI").asString(), QStringLiteral("Zarf 9")) << "typed text outside the list is kept";
    data.cards->cancel();
}

TEST_F(DbChoiceTest, OpeningTheListWithoutChoosingChangesNothing)
{
    auto* unit = add<ui::DbComboBox>("BIRIMI");
    unit->setItemsFrom(*data.units, QStringLiteral("BIRIMADI"));
    auto* lookup = add<ui::DbLookupCombo>("BIRIMNO");
    lookup->setList(data.units.get(), QStringLiteral("AUTO_BIRIMNO"), QStringLiteral("BIRIMADI"));
    show();
    // Both kinds of combo go through the same steps by way of their common Qt base class.
    for (QComboBox* combo : {static_cast<QComboBox*>(unit), static_cast<QComboBox*>(lookup)}) {
        combo->setFocus();
        combo->showPopup();
        ASSERT_TRUE(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        // Closes the list even if the key sent to its view did not, so that the next combo starts
        // with no list open.
        combo->hidePopup();
        other->setFocus();
        EXPECT_EQ(data.cards->state(), db::DataSetState::Browse) << "nothing to save, nothing to ask";
    }
    // Choosing an item still begins the edit.
    unit->setFocus();
    unit->showPopup();
    unit->setCurrentIndex(1);
    // setCurrentIndex() is a change made by code, for which Qt does not emit activated(); the
    // signal is emitted by hand to stand for the user's choice.
    emit unit->activated(1);
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit);
    data.cards->cancel();
}

TEST_F(DbChoiceTest, LookupComboStoresTheKeyAndShowsTheListText)
{
    auto* unit = add<ui::DbLookupCombo>("BIRIMNO");
    // The key column comes first, the shown column second: the field receives AUTO_BIRIMNO while
    // the user reads BIRIMADI.
    unit->setList(data.units.get(), QStringLiteral("AUTO_BIRIMNO"), QStringLiteral("BIRIMADI"));
    show();
    EXPECT_EQ(unit->currentIndex(), -1) << "a blank key shows no choice";

    unit->setFocus();
    // From no choice (index -1) the first Down reaches ADET and the second KG.
    QTest::keyClick(unit, Qt::Key_Down);
    QTest::keyClick(unit, Qt::Key_Down);
    EXPECT_EQ(unit->currentText(), QStringLiteral("KG"));
    other->setFocus();
    // The expected key is looked up by the unit's name, so the test does not depend on how the
    // units are numbered.
    const QVariant kg =
        data.units->lookup(QStringLiteral("BIRIMADI"), {QStringLiteral("KG")}, QStringLiteral("AUTO_BIRIMNO"));
    EXPECT_EQ(field("BIRIMNO").asInteger(), kg.toLongLong());
    data.cards->post();

    data.cards->edit();
    field("BIRIMNO").setAsFloat(999); // no such unit
    EXPECT_EQ(unit->currentIndex(), -1);
    data.cards->cancel();
    EXPECT_EQ(unit->currentText(), QStringLiteral("KG"));

    data.units->append(); // the list follows its table
    data.units->fieldByName(QStringLiteral("BIRIMADI")).setAsString(QStringLiteral("LİTRE"));
    data.units->post();
    EXPECT_EQ(unit->count(), 4);
    // The list grew from 3 to 4 items, yet the choice must still be the one that matches the
    // field's key.
    EXPECT_EQ(unit->currentText(), QStringLiteral("KG"));
}

TEST_F(DbChoiceTest, CheckBoxShowsABlankAsUncheckedAndTogglesAfterEdit)
{
    auto* active = add<ui::DbCheckBox>("AKTIF");
    auto* debit = add<ui::DbCheckBox>("BORC");
    // Only this box tells a blank from false; the other one shows both as unchecked.
    debit->setShowBlankAsGrayed(true);
    show();
    EXPECT_EQ(active->checkState(), Qt::Checked);
    EXPECT_TRUE(field("BORC").isNull());
    EXPECT_EQ(debit->checkState(), Qt::PartiallyChecked);

    // The first click leads from blank to checked and the second to unchecked; both stay pending
    // in the control.
    debit->click();
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit);
    EXPECT_EQ(debit->checkState(), Qt::Checked);
    debit->click();
    EXPECT_EQ(debit->checkState(), Qt::Unchecked) << "never back to blank";
    active->click();
    data.cards->fieldByName("ADI"); // nothing written yet
    EXPECT_TRUE(field("BORC").isNull());
    // Writes what the controls hold without moving the focus. An unchecked box then stores false,
    // which is no longer a blank.
    EXPECT_TRUE(ui::commitPendingValues());
    EXPECT_FALSE(field("BORC").isNull());
    EXPECT_FALSE(field("BORC").asBoolean());
    EXPECT_FALSE(field("AKTIF").asBoolean());
    data.cards->post();
    data.cards->next();
    EXPECT_EQ(active->checkState(), Qt::Unchecked);
}

TEST_F(DbChoiceTest, RadioGroupBindsBooleansIntegersAndTexts)
{
    // What is stored follows the field's type: a Boolean takes true for item 0 and false for item
    // 1, an integer the item's index, a text the item's caption.
    auto* side = add<ui::DbRadioGroup>("BORC");
    side->setItems({QStringLiteral("Borç"), QStringLiteral("Alacak")});
    auto* kind = add<ui::DbRadioGroup>("TUR");
    kind->setItems({QStringLiteral("Sıfır"), QStringLiteral("Bir"), QStringLiteral("İki")});
    auto* unit = add<ui::DbRadioGroup>("BIRIMI");
    unit->setItems({QStringLiteral("ADET"), QStringLiteral("KG")});
    show();
    EXPECT_EQ(side->checkedIndex(), -1) << "a blank field checks nothing";
    EXPECT_EQ(kind->checkedIndex(), -1);

    side->item(1)->click();
    kind->item(2)->click();
    unit->item(1)->click();
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit);
    other->setFocus();
    EXPECT_TRUE(ui::commitPendingValues());
    EXPECT_FALSE(field("BORC").isNull());
    EXPECT_FALSE(field("BORC").asBoolean()) << "the second item is false";
    EXPECT_EQ(field("TUR").asInteger(), 2);
    EXPECT_EQ(field("BIRIMI").asString(), QStringLiteral("KG"));
    data.cards->post();

    data.cards->next();
    EXPECT_EQ(side->checkedIndex(), -1);
    data.cards->prior();
    EXPECT_EQ(side->checkedIndex(), 1);
    EXPECT_EQ(kind->checkedIndex(), 2);

    // Given values replace the index as what is stored: 2 used to mean the third item but now
    // matches nothing, while 20 is the second value and checks item 1.
    kind->setValues({10, 20, 30});
    EXPECT_EQ(kind->checkedIndex(), -1) << "2 is none of the given values";
    data.cards->edit();
    field("TUR").setAsInteger(20);
    EXPECT_EQ(kind->checkedIndex(), 1);
    data.cards->cancel();
}

TEST_F(DbChoiceTest, PictureFromAStoredPathAndTextLabel)
{
    const QString png = data.dir.filePath(QStringLiteral("logo.png"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));

    auto* picture = add<ui::DbImage>("RESIM_YOLU");
    picture->setStretch(true);
    auto* label = add<ui::DbLabel>("FIYAT");
    show();
    EXPECT_FALSE(picture->hasPicture());
    EXPECT_EQ(label->text(), QStringLiteral("5,00"));

    data.cards->edit();
    // The picture loads as soon as the field changes, before any post.
    field("RESIM_YOLU").setAsString(png);
    EXPECT_TRUE(picture->hasPicture());
    EXPECT_TRUE(picture->hasScaledContents());
    const QString missing = data.dir.filePath(QStringLiteral("yok.png"));
    field("RESIM_YOLU").setAsString(missing);
    EXPECT_FALSE(picture->hasPicture()) << "a missing file gives an empty picture";
    // The control still reports the path it could not load, so showing an empty picture does not
    // lose the stored text.
    EXPECT_EQ(picture->path(), missing);
    data.cards->post();
    EXPECT_EQ(field("RESIM_YOLU").asString(), missing) << "the stored path is kept";

    picture->setCentered(true);
    EXPECT_EQ(picture->alignment(), Qt::AlignCenter);
}

} // namespace

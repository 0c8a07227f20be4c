// The record clipboard (text forms, paste rules, exact round trips), the copy of the four tables,
// and the record-changed dialog's buttons.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/screen_test_support.h"
#include "../support/scripted_messages_scope.h"
#include "../support/scripted_record_change_scope.h"
#include "../support/temp_database.h"
#include "core/forms/kayit_degisti_U.h"
#include "core/record_guard/record_clipboard.h"
#include "core/record_guard/record_guard_state.h"
#include "db/errors.h"
#include "db/table.h"
#include "platform/app_state.h"

namespace {

using testsupport::alpha;
using testsupport::column;

// Has a column for each field type under test, plus the columns that pasting treats specially: the
// key, the link STOKNO, the foreign amounts and the card totals.
db::TableDef clipTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("kayit.DB");
    def.columns = {column("AUTO_NO", db::FieldType::AutoInc),
                   column("STOKNO", db::FieldType::Number),
                   alpha("ADI", 80),
                   column("NOTU", db::FieldType::Memo),
                   column("FIYAT", db::FieldType::Number),
                   column("DVZ_FIYATI", db::FieldType::Number),
                   column("DOVIZ_TUTAR", db::FieldType::Number),
                   column("AKTIF", db::FieldType::Logical),
                   column("TARIH", db::FieldType::Date),
                   column("SAAT", db::FieldType::Time),
                   column("ADET", db::FieldType::Long),
                   column("KALAN_MIKTAR", db::FieldType::Number),
                   column("DEV_MIKTAR", db::FieldType::Number),
                   column("RESIM", db::FieldType::Binary)};
    def.primaryKey = {QStringLiteral("AUTO_NO")};
    return def;
}

// source and target are two cursors on one and the same table: records are copied from the first
// and pasted through the second, so pasted rows add to the same row count.
class Clipboard : public ::testing::Test {
protected:
    Clipboard() : store({clipTable()}), source(store.database(), "kayit"), target(store.database(), "kayit")
    {
        source.open();
        target.open();
        // The insert defaults a pasted record starts from.
        target.afterInsert = [](db::Table& t) {
            // Each default differs from the value the tests copy, so the result tells which one
            // won: KALAN_MIKTAR 9 against 11, DEV_MIKTAR 8 against 10, STOKNO 42 against 5.
            t.fieldByName("DVZ_FIYATI").setAsFloat(3);
            t.fieldByName("DOVIZ_TUTAR").setAsFloat(7);
            t.fieldByName("AKTIF").setAsBoolean(true);
            t.fieldByName("KALAN_MIKTAR").setAsFloat(9);
            t.fieldByName("DEV_MIKTAR").setAsFloat(8);
            t.fieldByName("NOTU").setAsString("varsayılan");
            t.fieldByName("STOKNO").setAsFloat(42);
        };
    }
    // in() and out() read the current record of their cursor: the one just posted in source, the
    // one just pasted in target.
    db::Field& in(const char* name) { return source.fieldByName(QLatin1String(name)); }
    db::Field& out(const char* name) { return target.fieldByName(QLatin1String(name)); }

    // Has to be declared before the two tables, which are built on its database and must be
    // destroyed before it.
    testsupport::TempDatabase store;
    db::Table source;
    db::Table target;
};

// Pins the text forms: element names in lower case, a decimal comma, day before month, two-digit
// time parts and the word True.
TEST_F(Clipboard, DocumentShapeAndTextForms)
{
    source.insert();
    in("STOKNO").setAsFloat(5);
    in("ADI").setAsString("Çay & \"Şeker\" <İyi>");
    in("FIYAT").setAsFloat(1234.5);
    in("AKTIF").setAsBoolean(true);
    in("TARIH").setAsDate(QDate(2026, 1, 2));
    in("SAAT").setAsTime(QTime(9, 5, 7));
    in("ADET").setAsInteger(12);
    source.post();
    // The last argument false copies the current record alone; true copies every row.
    const QString xml = QString::fromUtf8(core::recordsToXml("STOK", source, false));
    // NOTU was not set and still gets an element, an empty one. Quotes stay as they are within
    // element text, while & and < and > are escaped.
    EXPECT_TRUE(xml.contains("<STOK><row_tablomuz><auto_no>1</auto_no><stokno>5</stokno>"
                             "<adi>Çay &amp; \"Şeker\" &lt;İyi&gt;</adi><notu/><fiyat>1234,5</fiyat>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<aktif>True</aktif><tarih>02.01.2026</tarih><saat>09:05:07</saat><adet>12</adet>"))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains("\n<")) << "no indentation between elements";
}

TEST_F(Clipboard, PasteRulesKeepKeysLinksTotalsAndDefaults)
{
    // An empty QVariant stands for a field without a value, which differs from 0.0 or false; the
    // want fields hold what the pasted record must show.
    struct Case {
        const char* key;
        QVariant dovizTutar, dvzFiyati, aktif;
        double wantDovizTutar, wantDvzFiyati;
        bool wantAktif;
        double wantKalan, wantDev;
    };
    const Case cases[] = {
        // "0" and empty foreign amounts and an empty Boolean leave the new record's defaults.
        {"STOK", 0.0, QVariant(), QVariant(), 7, 3, true, 9, 8},
        {"STOK", 5.0, 0.25, false, 5, 0.25, false, 9, 8},
        // The card totals are left alone only for stock cards.
        {"CARI", 0.0, 0.0, true, 7, 3, true, 11, 10},
    };
    // The rows of earlier rounds stay in the table, so each paste must also pick the record just
    // posted and not the first one.
    for (const Case& c : cases) {
        source.insert();
        in("STOKNO").setAsFloat(5);
        in("DOVIZ_TUTAR").setValue(c.dovizTutar);
        in("DVZ_FIYATI").setValue(c.dvzFiyati);
        in("AKTIF").setValue(c.aktif);
        in("KALAN_MIKTAR").setAsFloat(11);
        in("DEV_MIKTAR").setAsFloat(10);
        source.post();
        // The pasted record has to get its own number; taking over this one would clash with the
        // primary key.
        const qint64 copied = in("AUTO_NO").asInteger();
        ASSERT_EQ(core::pasteXml(c.key, target, core::recordsToXml(c.key, source, false), false), 1);
        EXPECT_NE(out("AUTO_NO").asInteger(), copied) << "a new key";
        EXPECT_EQ(out("STOKNO").asFloat(), 42) << "the link is not copied";
        // Traced for the first case: the copied 0 is passed over and the default 7 stays. In the
        // second case the copied 5 replaces it.
        EXPECT_EQ(out("DOVIZ_TUTAR").asFloat(), c.wantDovizTutar) << c.key;
        EXPECT_EQ(out("DVZ_FIYATI").asFloat(), c.wantDvzFiyati) << c.key;
        // A copied false is a real value and overrides the default true; an empty Boolean leaves
        // it.
        EXPECT_EQ(out("AKTIF").asBoolean(), c.wantAktif) << c.key;
        // Under STOK the copied 11 is ignored and the default 9 stays; under CARI the 11 is taken
        // over.
        EXPECT_EQ(out("KALAN_MIKTAR").asFloat(), c.wantKalan) << c.key;
        EXPECT_EQ(out("DEV_MIKTAR").asFloat(), c.wantDev) << c.key;
        // The source never set NOTU, so its empty element wipes the default text. Memo text thus
        // follows another rule than the foreign amounts, where empty keeps the default.
        EXPECT_TRUE(out("NOTU").isNull()) << "an empty text clears the field";
    }
}

TEST_F(Clipboard, ValuesRoundTripExactly)
{
    // Texts that XML handling easily damages. A reader turns a raw \r\n or a lone \r into \n and
    // may drop text made of blanks, so these come back whole only if the writer takes care of
    // them.
    const QString texts[] = {
        QStringLiteral("Tırnak ' \" ve & < > işaretleri"), QStringLiteral("ĞÜŞİÖÇ ğüşıöç"),   QStringLiteral("   "),
        QStringLiteral("satır\r\nsatır\rson\t "),          QStringLiteral("]]> <![CDATA[ x"),
    };
    // The largest has 16 significant digits just below the limit of number fields (1e15).
    const double numbers[] = {0.1 + 0.2, -1234567.125, 1e-9, 987654321098765.4, 0.0};
    // One index walks both arrays, so they need the same length. The sum 0.1 + 0.2 is there
    // because it needs 17 significant digits: written with 15 it would come back as 0.3.
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        source.insert();
        in("ADI").setAsString(texts[i]);
        in("NOTU").setAsString(texts[i]);
        in("FIYAT").setAsFloat(numbers[i]);
        in("TARIH").setAsDate(QDate(1999, 12, 31));
        // The length is given because the data begin with a zero byte, at which a plain C string
        // would end. The bytes for <, & and > and the invalid UTF-8 byte 0xff must survive as
        // well.
        in("RESIM").setValue(QByteArray("\x00\x01<&>\xff", 6));
        source.post();
        core::pasteXml("CARI", target, core::recordsToXml("CARI", source, false), false);
        // Compared with what source holds after posting, not with texts[i], so this line checks
        // the copy and not how the field stores its text.
        EXPECT_EQ(out("ADI").value(), in("ADI").value()) << i;
        EXPECT_EQ(out("NOTU").asString(), texts[i]) << i;
        EXPECT_EQ(out("FIYAT").asFloat(), numbers[i]) << i;
        EXPECT_EQ(out("TARIH").asDate(), QDate(1999, 12, 31));
        EXPECT_EQ(out("RESIM").asBytes(), QByteArray("\x00\x01<&>\xff", 6));
    }
}

// Copies several rows at once, then pastes a document with no record in it and one that is broken
// off.
TEST_F(Clipboard, AllRowsAndDocumentsWithoutRows)
{
    for (const char* name : {"bir", "iki", "üç"}) {
        source.insert();
        in("ADI").setAsString(QString::fromUtf8(name));
        source.post();
    }
    const QByteArray all = core::recordsToXml("ur_plan", source, true);
    // The result is the number of records pasted.
    EXPECT_EQ(core::pasteXml("ur_plan", target, all, true), 3);
    // The target is left on the last record pasted, so the rows go in in their order in the
    // document.
    EXPECT_EQ(out("ADI").asString(), "üç");
    // Three rows entered plus three pasted, as both cursors share the table.
    EXPECT_EQ(target.recordCount(), 6);
    // Well-formed but without a row_tablomuz element: nothing to paste, no row inserted and no
    // error.
    EXPECT_EQ(core::pasteXml("STOK", target, "<STOK><baska_satir/></STOK>", false), 0);
    EXPECT_EQ(target.recordCount(), 6);
    // A document that is not well formed throws instead of returning 0, so a caller can tell
    // damage from emptiness.
    EXPECT_THROW(core::pasteXml("STOK", target, "<STOK><row_tablomuz>", false), db::Error);
}

// A known key whose table is empty gives a message and copies nothing; an unknown key has no table
// at all.
TEST(RecordClipboardCopy, EmptyTableAndUnknownKey)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ScriptedMessagesScope boxes;
    kvtest::ScriptedRecordChangeScope question;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QString(), .text = "kayıt içeriğinde kopyalanacak satır bulunamadı."});
    EXPECT_EQ(core::tablo_kopyalaXml("CARI"), 0);
    // The failed copy leaves no entry behind that a later paste could pick up.
    EXPECT_FALSE(core::recordClipboard().get("CARI"));
    EXPECT_EQ(core::tablo_kopyalaXml("FATURA"), 0);
    EXPECT_EQ(core::recordGuardTable("FATURA"), nullptr);
    // Compares addresses: the key must lead to the program's own table object, not to another one
    // opened on the same data.
    EXPECT_EQ(core::recordGuardTable("S_HRKT"), &program.data().s_hrkt());
    // The application state outlives this test, so it is emptied for the next one.
    platform::appState().clear();
}

TEST(RecordChangedDialog, ButtonsAndTexts)
{
    const core::RecordChangeTexts texts{"STOK", "Eski Ad", "Yeni Ad", " - Adet", " - Kg"};
    // Captured by reference, so changing it later changes what the callback of the open dialog
    // returns.
    bool copyWorks = false;
    int copies = 0;
    Tkayit_degisti_F dialog(texts, [&] {
        ++copies;
        return copyWorks;
    });
    dialog.show();
    for (const char* name : {"duzenledim_ilkhali1", "iptal_ilkhali1", "ekledim_ilkhali1"})
        EXPECT_EQ(dialog.findChild<QLabel*>(name)->text(), "Eski Ad") << name;
    EXPECT_EQ(dialog.findChild<QLabel*>("ekledim_sonhali2")->text(), " - Kg");
    EXPECT_EQ(dialog.findChild<QLabel*>("iptal_sonhali1"), nullptr) << "the cancel panel shows the old texts only";

    // SpeedButton2 is the choice that first runs the callback, and its result decides whether the
    // dialog may close.
    dialog.SpeedButton2->click(); // the copy fails: the dialog stays open
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(dialog.isVisible());
    // Until a choice goes through, the answer reads Closed, the same as for a dialog dismissed
    // without choosing.
    EXPECT_EQ(dialog.answer(), core::RecordChangeAnswer::Closed);
    copyWorks = true;
    dialog.SpeedButton2->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.answer(), core::RecordChangeAnswer::AddNew);

    // Pointers to members let one loop press a different button on a fresh dialog each time.
    const std::pair<QToolButton * Tkayit_degisti_F::*, core::RecordChangeAnswer> others[] = {
        {&Tkayit_degisti_F::SpeedButton1, core::RecordChangeAnswer::Edited},
        {&Tkayit_degisti_F::SpeedButton3, core::RecordChangeAnswer::Cancel},
    };
    for (const auto& [button, answer] : others) {
        Tkayit_degisti_F d(texts, [] { return true; });
        d.show();
        (d.*button)->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.answer(), answer);
    }
    Tkayit_degisti_F closed(texts, [] { return true; });
    closed.show();
    // Dismissing the dialog must not count as any of the three choices.
    closed.reject();
    EXPECT_EQ(closed.answer(), core::RecordChangeAnswer::Closed);
}

// The choices answer the keyboard and a click anywhere on their panels; Enter alone keeps the
// user's work.
TEST(RecordChangedDialog, ChoicesAnswerEnterArrowsAltLettersAndClicksOnTheirPanels)
{
    const core::RecordChangeTexts texts{"STOK", "Eski Ad", "Yeni Ad", " - Adet", " - Kg"};
    using Answer = core::RecordChangeAnswer;
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    // Down walks from SpeedButton1 (Edited) to SpeedButton3 (Cancel) and then to SpeedButton2
    // (AddNew), which is not the order of their numbers. So one Down and Enter gives Cancel, two
    // give AddNew, and Down followed by Up is back at Edited.
    const struct {
        const char* what;
        std::vector<Step> steps;
        Answer answer;
    } cases[] = {
        {"Enter", {{Qt::Key_Return, Qt::NoModifier}}, Answer::Edited},
        {"keypad Enter", {{Qt::Key_Enter, Qt::KeypadModifier}}, Answer::Edited},
        {"Down, Enter", {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}, Answer::Cancel},
        {"Down, Down, Enter",
         {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}},
         Answer::AddNew},
        {"Down, Up, Enter",
         {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Up, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}},
         Answer::Edited},
        {"Alt+Y", {{Qt::Key_Y, Qt::AltModifier}}, Answer::Cancel},
        {"Alt+E", {{Qt::Key_E, Qt::AltModifier}}, Answer::AddNew},
        {"Alt+M", {{Qt::Key_M, Qt::AltModifier}}, Answer::Edited},
        {"Esc", {{Qt::Key_Escape, Qt::NoModifier}}, Answer::Closed},
    };
    for (const auto& c : cases) {
        Tkayit_degisti_F dialog(texts, [] { return true; });
        kvtest::showActive(dialog);
        // The starting focus is what makes a bare Enter mean Edited; the arrow cases count from
        // here too.
        EXPECT_EQ(QApplication::focusWidget(), dialog.SpeedButton1) << c.what;
        for (const Step& step : c.steps) {
            // Looked up anew for each key, because an arrow moves the focus and the next key has
            // to reach the newly focused button.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
            QTest::keyClick(target, Qt::Key(step.key), step.modifiers);
        }
        // An Alt letter presses its button as a click that shows before the dialog closes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000)) << c.what;
        EXPECT_EQ(dialog.answer(), c.answer) << c.what;
    }

    // A click on a panel's text, or on the free room of the panel, presses its button.
    const std::pair<const char*, Answer> clicks[] = {
        {"iptal_ilkhali1", Answer::Cancel},
        {"ekledim_sonhali2", Answer::AddNew},
        {"duzenledim_ilkhali2", Answer::Edited},
    };
    for (const auto& [name, answer] : clicks) {
        Tkayit_degisti_F dialog(texts, [] { return true; });
        kvtest::showActive(dialog);
        auto* text = dialog.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(text, nullptr) << name;
        // The click lands on the label and not on the button, so the panel has to pass it on.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(2, 2));
        // Checked without waiting: a mouse click closes the dialog at once, unlike the Alt letters
        // above.
        EXPECT_FALSE(dialog.isVisible()) << name;
        EXPECT_EQ(dialog.answer(), answer) << name;
    }
    Tkayit_degisti_F dialog(texts, [] { return true; });
    kvtest::showActive(dialog);
    // The button's parent is its panel; the click goes 3 pixels in from the lower right corner.
    QWidget* frame = dialog.SpeedButton3->parentWidget();
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 3, frame->height() - 3));
    EXPECT_EQ(dialog.answer(), Answer::Cancel);
}

// The panel of the choice Enter takes is marked from the first paint, before any Tab, and the mark
// follows the arrows.
TEST(RecordChangedDialog, TheFocusedChoicesPanelIsMarkedFromTheStart)
{
    const core::RecordChangeTexts texts{"STOK", "Eski Ad", "Yeni Ad", " - Adet", " - Kg"};
    Tkayit_degisti_F dialog(texts, [] { return true; });
    kvtest::showActive(dialog);
    // Grabs the panel as drawn and reads the pixel at x = 1, halfway down, so it tests the painted
    // left edge and not a property. The colour must equal the palette's highlight exactly.
    const auto marked = [&](QToolButton* choice) {
        QWidget* frame = choice->parentWidget();
        const QImage image = frame->grab().toImage();
        return image.pixelColor(1, image.height() / 2) == frame->palette().color(QPalette::Highlight);
    };
    EXPECT_TRUE(marked(dialog.SpeedButton1));
    EXPECT_FALSE(marked(dialog.SpeedButton3));
    EXPECT_FALSE(marked(dialog.SpeedButton2));
    // The mark leaves the first panel as well as arriving at the next, so two panels are not
    // marked at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_FALSE(marked(dialog.SpeedButton1));
    EXPECT_TRUE(marked(dialog.SpeedButton3));
}

} // namespace

namespace {

// Guards nest: the one constructed last is current, and its destruction makes the one around it
// current again.
TEST(RecordChangeGuardTimers, SingleShotHalfSecondAndTheInnermostGuardIsCurrent)
{
    core::RecordChangeGuard outer;
    EXPECT_EQ(&core::RecordChangeGuard::current(), &outer);
    for (QTimer* t : {&outer.timer_yeni_kayit_ekleme_istegi_var(), &outer.timer_kayit_duzenleme_iptal_istegi_var()}) {
        EXPECT_TRUE(t->isSingleShot());
        // In milliseconds.
        EXPECT_EQ(t->interval(), 500);
        EXPECT_FALSE(t->isActive());
    }
    {
        core::RecordChangeGuard inner;
        EXPECT_EQ(&core::RecordChangeGuard::current(), &inner);
    }
    EXPECT_EQ(&core::RecordChangeGuard::current(), &outer);
    // A request with no known table: the timer's action does nothing but clear its flag.
    platform::appState().setValue(core::degisen_kayit_tablosu, QStringLiteral("FATURA"));
    outer.timer_kayit_duzenleme_iptal_istegi_var().start();
    // Called directly, with no event loop running, so the half second has not passed and the timer
    // is still active on entry. That it is inactive afterwards shows that the action stops it
    // itself.
    outer.timer_kayit_duzenleme_iptal_istegi_varTimer();
    EXPECT_FALSE(outer.timer_kayit_duzenleme_iptal_istegi_var().isActive());
    // Removes the table key set above, which would otherwise still be there for later tests.
    platform::appState().clear();
}

} // namespace

/*
 * Checks which labels the range dialog sends out for a chosen first and last slot, and how a job
 * of several sheets runs as a series. The fixture swaps the shared output hooks for recorders, so
 * a preview or print ends as a Sent entry instead of reaching a window or printer. Records pass
 * from the dialog, for longer jobs through the series form, to those hooks. Tests that need the
 * series form set showSeries before they call print().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/data/table_groups.h"
#include "labels/forms/range_print.h"
#include "labels/label_state.h"
#include "report/layout.h"
#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "../support/screen_test_support.h"

namespace {

// What left the program: the labels' product names per sheet, and how.
struct Sent {
    QString how;
    int pages = 0;
    int labels = 0;
};

class RangePrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy is taken before the hooks are replaced and covers the whole structure, so a
        // showSeries set by one test is undone as well. The new hooks capture this fixture and
        // must not outlive it, which is why TearDown() restores the old ones.
        saved = labels::sheetOutput();
        labels::sheetOutput().preview = [this](report::Report& r, QWidget*) { record(QStringLiteral("preview"), r); };
        labels::sheetOutput().print = [this](report::Report& r) { record(QStringLiteral("print"), r); };
        core::modul_tablolarini_ac(program.data(), QString::fromUtf8(core::kGroupLabels));
        db::Table& list = program.data().bar_bilgi();
        list.append();
        list.fieldByName(QStringLiteral("Numarasi")).setAsString(QStringLiteral("869012345678"));
        list.post(); // makes "Dizayn-1", 3 × 8
        program.data().bar_dzyn().first();
    }
    void TearDown() override { labels::sheetOutput() = saved; }

    // Counts the product name on the prepared pages. Records from list() carry that name in
    // texts[1], so one hit stands for one label and empty slots add nothing.
    void record(const QString& how, report::Report& r)
    {
        report::PreparedReport p = report::prepare(r);
        Sent s{how, p.pageCount(), 0};
        for (int i = 0; i < p.pageCount(); ++i)
            s.labels += static_cast<int>(p.pageTexts(i).count(QStringLiteral("Ürün")));
        sent.push_back(s);
    }

    // Gives records times copies labels in total: list(3, 10) makes 30.
    static std::vector<labels::LabelRecord> list(int records, int copies)
    {
        std::vector<labels::LabelRecord> v;
        for (int i = 0; i < records; ++i) {
            labels::LabelRecord r;
            r.number = QStringLiteral("A%1").arg(i);
            r.symbology = QStringLiteral("Code 128");
            r.texts[1] = QStringLiteral("Ürün");
            r.copies = copies;
            v.push_back(r);
        }
        return v;
    }

    kvtest::ProgramFolderFixture program;
    labels::SheetOutput saved;
    std::vector<Sent> sent;
};

} // namespace

// A card print repeats its single record over the chosen range, so slots 5 to 20 give 20 - 5 + 1 =
// 16 labels although the record asks for one copy.
TEST_F(RangePrintTest, ACardPrintOfOneSheetFillsSlotsFiveToTwenty)
{
    labels::Tkactan_kaca_F dialog(program.data(), list(1, 1), false);
    EXPECT_EQ(dialog.lastSlot()->maximum(), 24);
    EXPECT_EQ(dialog.lastSlot()->value(), 24);
    EXPECT_EQ(dialog.designChooser()->currentText(), QStringLiteral("Dizayn-1"));
    dialog.lastSlot()->setValue(20);
    dialog.firstSlot()->setValue(5);
    EXPECT_EQ(dialog.countText(), QStringLiteral("16"));
    // Raising the first slot above the last drags the last along, and back.
    dialog.firstSlot()->setValue(22);
    EXPECT_EQ(dialog.lastSlot()->value(), 22);
    dialog.lastSlot()->setValue(20);
    EXPECT_EQ(dialog.firstSlot()->value(), 20);
    dialog.firstSlot()->setValue(5);
    dialog.print();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].how, QStringLiteral("preview"));
    EXPECT_EQ(sent[0].pages, 1);
    EXPECT_EQ(sent[0].labels, 16);
    EXPECT_EQ(dialog.printed().first, 5);
    EXPECT_EQ(dialog.printed().last, 20);
}

// "TAMAM" is the dialog's default button: Enter on a field prints, by the keys alone; Space on
// "Çizgi Yazdır" switches the cut frames as a check box does.
TEST_F(RangePrintTest, EnterOnAFieldPrintsAndSpaceSwitchesTheCutFrames)
{
    labels::Tkactan_kaca_F dialog(program.data(), list(1, 1), false);
    kvtest::showActive(dialog);
    auto* frames = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox_cizgi"));
    ASSERT_NE(frames, nullptr);
    // The starting state is read and not assumed, and Space is pressed twice so that the box ends
    // as it began.
    const bool drawn = frames->isChecked();
    frames->setFocus();
    QTest::keyClick(frames, Qt::Key_Space);
    EXPECT_EQ(frames->isChecked(), !drawn);
    QTest::keyClick(frames, Qt::Key_Space);
    EXPECT_EQ(frames->isChecked(), drawn);
    dialog.firstSlot()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1u) << "Enter ran TAMAM";
    EXPECT_EQ(sent[0].labels, 24);
}

// The dialog opens in "Etiketten İtibaren" with its number selected: the digits typed replace it,
// Tab goes to "Etikete Kadar" selected in turn, and Enter prints what the fields say (a last slot
// under the first drags the first down to it).
TEST_F(RangePrintTest, TypedSlotsReplaceTheirNumbersAndEnterPrintsThem)
{
    struct Case {
        const char* first; // typed into the first slot
        const char* last;  // typed into the last slot after Tab; nullptr: left alone
        int from, to, labels;
    };
    // Typing 20 and then 12 pulls the first slot down to 12, so slot 12 alone is printed. If the
    // number were not selected on entry, a typed 3 would join the 1 already there.
    const Case cases[] = {
        {"3", nullptr, 3, 24, 22},
        {"5", "12", 5, 12, 8},
        {"20", "12", 12, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + (c.last ? c.last : "-"));
        sent.clear();
        labels::Tkactan_kaca_F dialog(program.data(), list(1, 1), false);
        kvtest::showActive(dialog);
        ASSERT_EQ(QApplication::focusWidget(), dialog.firstSlot());
        kvtest::keys(QApplication::focusWidget(), QString::fromLatin1(c.first));
        if (c.last) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), dialog.lastSlot());
            QTest::qWait(10);
            kvtest::keys(QApplication::focusWidget(), QString::fromLatin1(c.last));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(sent.size(), 1u) << "Enter ran TAMAM";
        EXPECT_EQ(sent[0].labels, c.labels);
        EXPECT_EQ(dialog.printed().first, c.from);
        EXPECT_EQ(dialog.printed().last, c.to);
    }
}

TEST_F(RangePrintTest, ThirtyLabelsFromSlotTwentyGoOverThreeSheetsOnePreviewEach)
{
    // Drives the series form at once instead of showing it. From slot 20, 30 labels take slots 20
    // to 24, then a full sheet, then one slot: 5 + 24 + 1.
    labels::sheetOutput().showSeries = [](labels::Tseri_baski_F& series) { series.printPreviewed(); };
    labels::Tkactan_kaca_F dialog(program.data(), list(3, 10), true);
    // The limit follows the label count here because 30 exceeds the sheet's 24 slots; the ten
    // labels of the next test leave it at 24.
    EXPECT_EQ(dialog.lastSlot()->maximum(), 30);
    dialog.firstSlot()->setValue(20);
    dialog.print();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].labels, 5);
    EXPECT_EQ(sent[1].labels, 24);
    EXPECT_EQ(sent[2].labels, 1);
    for (const Sent& s : sent)
        EXPECT_EQ(s.how, QStringLiteral("preview"));
}

TEST_F(RangePrintTest, ALateFirstSlotOfAShortListRunsOnToASecondSheet)
{
    // 10 labels from slot 20 of a 24-label sheet: the dialog's last slot stops at 24, but no label
    // is dropped: 20–24 and 1–5.
    labels::sheetOutput().showSeries = [](labels::Tseri_baski_F& series) { series.printDirect(); };
    labels::Tkactan_kaca_F dialog(program.data(), list(5, 2), true);
    dialog.firstSlot()->setValue(20);
    EXPECT_EQ(dialog.lastSlot()->value(), 24);
    dialog.print();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].how, QStringLiteral("print"));
    EXPECT_EQ(sent[0].labels, 5);
    EXPECT_EQ(sent[1].labels, 5);
}

TEST_F(RangePrintTest, TheTimedSeriesSendsOneSheetATickAndACancelStopsIt)
{
    int sentWhenCancelled = -1;
    labels::sheetOutput().showSeries = [&](labels::Tseri_baski_F& series) {
        // The form is not shown here, so isVisible() would be false whatever the button's state.
        // isVisibleTo() answers as if the form were open.
        EXPECT_FALSE(series.cancelButton()->isVisibleTo(&series));
        series.startTimed();
        EXPECT_TRUE(series.timer().isActive());
        EXPECT_FALSE(series.timedButton()->isEnabled());
        // Ticks are called by hand, so the test does not wait for the timer. startTimed() sends
        // nothing itself: two ticks make two sheets.
        series.tick();
        series.tick();
        series.cancelSeries();
        EXPECT_FALSE(series.timer().isActive());
        sentWhenCancelled = series.sheetsSent();
    };
    labels::Tkactan_kaca_F dialog(program.data(), list(3, 20), true);
    dialog.print();
    EXPECT_EQ(sentWhenCancelled, 2);
    // 60 labels need three sheets, so the third must stay unsent even after print() has returned.
    EXPECT_EQ(sent.size(), 2u);

    // Run to its end: the completion message one tick after the last sheet.
    sent.clear();
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Bilgi"), .text = QStringLiteral("Yazıcıya Gönderim İşlemi Tamamlandı.")});
    labels::sheetOutput().showSeries = [](labels::Tseri_baski_F& series) {
        series.startTimed();
        // The first three ticks send the sheets; the fourth finds none left, stops the timer and
        // shows the message.
        for (int i = 0; i < 4; ++i)
            series.tick();
        EXPECT_FALSE(series.timer().isActive());
    };
    labels::Tkactan_kaca_F again(program.data(), list(3, 20), true);
    again.print();
    EXPECT_EQ(sent.size(), 3u); // 60 labels: 24, 24, 12
}

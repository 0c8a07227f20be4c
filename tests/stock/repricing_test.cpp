// Bulk repricing of the stock list: the formula and its half-even rounding, the preview and the
// finishing over a snapshot of the listed cards (also when the change takes them out of the
// list's filter), the thresholds, the zero question, the warnings in one summary, the refusal that
// stops the walk and the cancel.

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

#include "core/helpers/run_notices.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/db_grid.h"
#include "stock/forms/rs_lst_U.h"
#include "stock/forms/rs_lst_reprice.h"
#include "stock/repricing.h"
#include "ui/progress.h"
#include "stock_test_support.h"
#include "../support/screen_test_support.h"

namespace {

using stock::PriceChange;
using stock::PriceDirection;

// Tests repricing from the bare formula up to clicks on the list form. A run has two steps: the
// preview computes a planned price for the listed cards and stores it in NUMBER4, then the
// finishing copies that plan into the chosen price column. Some tests call planPrices and
// applyPlannedPrices directly with a list of keys; others go through the repricing panel, which
// works on the cards the list has filtered. Cards are inserted with plain SQL, so the open card
// table is refreshed before it is used. Message boxes are scripted before the click or call that
// raises them.
TEST(RepricingFormula, PercentOrAmountThenHalfEvenToAPowerOfTen)
{
    struct Case {
        PriceChange mode;
        PriceDirection direction;
        double price, value;
        // The power of ten to round to: 2 is hundreds, 0 whole units, -2 hundredths. 99.99 raised
        // by 10 % is 109.989, which gives 100, 110 and 109.99 at these digits.
        int digit;
        double expected;
    };
    const PriceChange P = PriceChange::Percent, A = PriceChange::Amount;
    const PriceDirection up = PriceDirection::Raise, down = PriceDirection::Lower;
    // The exact halves tell half-even rounding from rounding half up: 2.5 gives 2, 112.5 gives 112
    // and 250 gives 200 at hundreds, where half up would give 3, 113 and 300. The zero changes
    // isolate the rounding from the price change.
    const std::vector<Case> cases = {
        {P, up, 99.99, 10, 0, 110},     // 109.989 → "123"
        {P, up, 99.99, 10, 1, 110},     // "120"
        {P, up, 99.99, 10, 2, 100},     // "100"
        {P, up, 99.99, 10, -2, 109.99}, // "123,12"
        {P, down, 0, 5, -2, 0},         // a zero price stays zero
        {P, up, 2.5, 0, 0, 2},          // an exact half goes to the even neighbour
        {P, up, 3.5, 0, 0, 4},
        {A, up, 100, 12.5, -2, 112.5}, // "Rakamsal ": the value as an amount
        {A, up, 100, 12.5, 0, 112},
        {A, down, 100, 12.5, -1, 87.5},
        {P, down, 100, 10, -2, 90},
        {A, up, 100, 50, 2, 200}, // 150 → 200 (even hundred)
        {A, up, 200, 50, 2, 200}, // 250 → 200
        {A, up, 1.23456, 0, -4, 1.2346},
        {A, up, 1.23456, 0, -3, 1.235},
        {A, up, 2.675, 0, -2, 2.68}, // by the decimal text, not the nearest double
        {A, up, 40, 0, 2, 0},        // below half a hundred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << (c.direction == up ? " + " : " - ") << c.value
                                        << (c.mode == P ? "%" : "") << " at 10^" << c.digit);
        EXPECT_DOUBLE_EQ(stock::yeni_fiyatimiz(c.mode, c.direction, c.price, c.value, c.digit), c.expected);
    }
    // The rounding combo: "123,1234" .. "100" are -4 .. 2; no choice counts as "123,12".
    const int digits[] = {-4, -3, -2, -1, 0, 1, 2};
    for (int item = 0; item < 7; ++item)
        EXPECT_EQ(stock::roundingDigit(item), digits[item]);
    // For the listed items the digit is the index minus 4. An empty selection has index -1 and
    // would come out as -5 that way, so it needs its own answer.
    EXPECT_EQ(stock::roundingDigit(-1), -2);
}

class Repricing : public kvtest::StockTest {
protected:
    // Points user settings in INI format at the temporary folder before a form is opened, so that
    // the tests neither read nor change the settings of the person running them. The folder
    // already exists here, because members are built before the constructor body runs.
    Repricing() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    // Cards written directly (no rules), in the order given.
    std::vector<double> cards(int count, double salePrice)
    {
        std::vector<double> keys;
        // One transaction around all the inserts: the cards appear together, and a large batch
        // does not pay for a commit per row.
        db::Transaction t(database());
        for (int i = 0; i < count; ++i) {
            db::Query q(database(),
                        QStringLiteral("INSERT INTO stok (CINSI, KPB_ALIS, KPB_SATIS_1, KPB_SATIS_2, KALAN_MIKTAR) "
                                       "VALUES (?, 0, ?, 0, 0)"));
            // Numbers are padded to three digits (Kart 001) and start again at 1 with each call,
            // so cards from two calls can share a name. Tell them apart by the returned keys.
            q.addBindValue(QStringLiteral("Kart %1").arg(i + 1, 3, 10, QLatin1Char('0')));
            q.addBindValue(salePrice);
            q.exec();
            keys.push_back(double(q.lastInsertId()));
        }
        t.commit();
        // The rows were written past the open table, which has to read them again before a list
        // can show them.
        data().stok().refresh();
        return keys;
    }

    // Shows the list without hooks and hands it to the caller, who keeps it alive for as long as
    // its panel or grid is used.
    std::unique_ptr<Trs_lst_F> open()
    {
        auto list = std::make_unique<Trs_lst_F>(data(), Trs_lst_F::Hooks{});
        list->show();
        return list;
    }

    // Opening the panel brings up an information box first, so that is scripted before the click.
    // The assertion at the end leaves this helper alone and not the calling test.
    void openPanel(Trs_lst_F& list)
    {
        boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Bilgilendirme")});
        list.SpeedButton_toplufiyatlandirClick();
        ASSERT_TRUE(list.repricingPanel()->isVisible());
    }

    // Removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir layouts;
};

TEST_F(Repricing, TheWalkKeepsToTheSnapshotWhenTheChangeTakesCardsOutOfTheFilter)
{
    // Five cards at 50 lie under the limit of 100 set below, and one at 500 lies over it and must
    // stay as it is through both steps.
    const std::vector<double> inRange = cards(5, 50);
    const double outside = cards(1, 500).front();
    auto list = open();
    QLineEdit* upTo = list->edit(QStringLiteral("CurrencyEdit_kpbsatis_bitis"));
    upTo->setText(QStringLiteral("100"));
    // setText does not emit textEdited, which Qt sends for typing only, so the signal is sent by
    // hand.
    emit upTo->textEdited(upTo->text()); // as typed: the edit counts
    list->filterClicked();
    ASSERT_EQ(list->statusText(0), QStringLiteral(" Listelenen Kayıt Sayısı = 5"));

    openPanel(*list);
    RepricingPanel* panel = list->repricingPanel();
    EXPECT_EQ(panel->pos(), QPoint(184, 112));
    EXPECT_TRUE(list->grid()->isEditable()) << "the planned prices can be typed over";
    // The value counts as a percentage here: the cards go from 50 to 100, where an amount would
    // give 150.
    panel->valueEdit()->setText(QStringLiteral("100"));
    panel->RadioGroup_Fiyat_KaynakClick();
    EXPECT_EQ(panel->exampleResult()->text(), QStringLiteral("200,00"));
    panel->oxbutton_Onizleme_OlusturClick();
    ASSERT_TRUE(panel->finishingPanel()->isVisibleTo(panel));
    for (double k : inRange)
        EXPECT_DOUBLE_EQ(cardValue(k, "NUMBER4"), 100);
    // A card without a plan may hold null, read as NaN, or zero; either one shows that the preview
    // left it out.
    EXPECT_TRUE(std::isnan(cardValue(outside, "NUMBER4")) || cardValue(outside, "NUMBER4") == 0);

    // The finishing asks first and reports afterwards, so both boxes are queued in that order
    // before the click.
    boxes->expectMessage(ui::Answer::Yes, {QStringLiteral("Onayla"), stock::finishQuestion(stock::PriceTag::Sale1)});
    boxes->expectMessage(
        ui::Answer::Ok,
        {QStringLiteral("Bilgilendirme"), QStringLiteral("Listedeki Kayıtların (5 Adet), Satış Fiyatı Güncellendi.")});
    panel->oxButton_islemi_tamamlaClick();
    // Every card of the list got its new price, though each left the filter (price above 100) by it.
    for (double k : inRange)
        EXPECT_DOUBLE_EQ(cardValue(k, "KPB_SATIS_1"), 100);
    EXPECT_DOUBLE_EQ(cardValue(outside, "KPB_SATIS_1"), 500) << "a card outside the list is not touched";
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->finishingPanel()->isVisibleTo(panel));
}

TEST_F(Repricing, AFilterRunHidesTheFinishingAndChangesOnThePanelToo)
{
    cards(3, 10);
    auto list = open();
    openPanel(*list);
    RepricingPanel* panel = list->repricingPanel();
    // The change value is still zero. A preview that changes no price is enough to bring up the
    // finishing part.
    panel->oxbutton_Onizleme_OlusturClick();
    ASSERT_TRUE(panel->finishingPanel()->isVisibleTo(panel));
    list->filterClicked();
    EXPECT_FALSE(panel->finishingPanel()->isVisibleTo(panel)) << "the preview belongs to the old list";
    // Brings the finishing part back, so that the next check tests the panel's own choice and not
    // what the filter run left behind.
    panel->oxbutton_Onizleme_OlusturClick();
    ASSERT_TRUE(panel->finishingPanel()->isVisibleTo(panel));
    // Item 0 makes the purchase price the target. A plan made for another target must not be
    // finished, so the finishing part goes away.
    panel->setChoice(QStringLiteral("RadioGroup_Fiyat_Hedef"), 0);
    EXPECT_FALSE(panel->finishingPanel()->isVisibleTo(panel));
    EXPECT_EQ(panel->settings().target, stock::PriceTag::Purchase);

    boxes->expectMessage(ui::Answer::Yes,
                         {QStringLiteral("Onayla"), QStringLiteral("Toplu Fiyatlandırma İşleminiz İptal Edilsin Mi?")});
    panel->SpeedButton3Click();
    EXPECT_FALSE(panel->isVisible());
}

// The change value shows as ",0.000;-,0.000" out of the edit and keeps its four decimals.
TEST_F(Repricing, TheChangeValueShowsWithThreeDecimalsAndKeepsFour)
{
    auto list = open();
    openPanel(*list);
    RepricingPanel* panel = list->repricingPanel();
    QLineEdit* value = panel->valueEdit();
    // The starting value is already shown in the three-decimal form, before anything is typed.
    EXPECT_EQ(value->text(), QStringLiteral("0,000"));
    const struct {
        const char* typed;
        const char* shown;
        double value;
    } cases[] = {{"5", "5,000", 5}, {"12,5", "12,500", 12.5}, {"1250", "1.250,000", 1250}, {"2,1255", "2,126", 2.1255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        value->clear();
        // Sends real key presses, so the edit takes the text as typed by a user, unlike setText.
        QTest::keyClicks(value, QString::fromUtf8(c.typed));
        // The focus does not leave the edit in this test, so the end of editing is signalled by
        // hand; the text is read in its display form after that.
        emit value->editingFinished();
        EXPECT_EQ(value->text(), QString::fromUtf8(c.shown));
        EXPECT_DOUBLE_EQ(panel->settings().value, c.value);
    }
}

TEST_F(Repricing, MoreThanAHundredCardsAsk)
{
    // Exactly at the limit: 100 cards go through without a question, and the one added below makes
    // 101.
    cards(100, 10);
    auto list = open();
    openPanel(*list);
    RepricingPanel* panel = list->repricingPanel();
    panel->oxbutton_Onizleme_OlusturClick(); // 100: no question
    EXPECT_TRUE(panel->finishingPanel()->isVisibleTo(panel));

    cards(1, 10);
    // Takes the new card into the list. It also hides the finishing part of the first preview, so
    // finding it hidden at the end shows that the second preview did not run on.
    list->filterClicked();
    boxes->expectMessage(ui::Answer::No,
                         {QStringLiteral("Onayla"), std::nullopt, std::nullopt, ui::Buttons::YesNoCancel});
    panel->oxbutton_Onizleme_OlusturClick();
    EXPECT_FALSE(panel->finishingPanel()->isVisibleTo(panel)) << "anything but Yes stops";
}

TEST_F(Repricing, AZeroPlannedPriceIsCopiedOnlyWhenTheUserSaysSo)
{
    const double zero = cards(1, 0).front();
    const double priced = cards(1, 40).front();
    // Both cards start with 7 in the target column, so a card left alone can be told from one that
    // received a zero.
    db::Query q(database(), QStringLiteral("UPDATE stok SET KPB_SATIS_2 = 7"));
    q.exec();
    data().stok().refresh();
    auto list = open();
    openPanel(*list);
    RepricingPanel* panel = list->repricingPanel();
    // 5 % off sale price 1 into sale price 2.
    panel->valueEdit()->setText(QStringLiteral("5"));
    // Item 1 lowers the price: 40 less 5 % is 38, while the card at zero gets a planned price of
    // zero, which is what raises the extra question.
    panel->setChoice(QStringLiteral("RadioGroup_FIYAT_ARTIR_AZALT"), 1);
    // Index 1 is sale price 2. Source and target differ, so the plan is computed from sale price 1
    // and the 7 takes no part in it.
    panel->combo(QStringLiteral("ComboBox_hedef_satis_ise"))->setCurrentIndex(1);
    panel->oxbutton_Onizleme_OlusturClick();
    // Column 9 holds the planned price. Its title follows the target, and it is visible between
    // the preview and the finishing, after which it is hidden again.
    EXPECT_EQ(list->grid()->columns()[9].title, QStringLiteral("Planlanan Satış Fiyatı-2"));
    EXPECT_FALSE(list->grid()->isColumnHidden(9));

    boxes->expectMessage(ui::Answer::Yes, {QStringLiteral("Onayla"), stock::finishQuestion(stock::PriceTag::Sale2)});
    // Comes between the confirmation and the closing message. No skips the zero plans and lets the
    // others through; it does not stop the run.
    boxes->expectMessage(
        ui::Answer::No,
        {QStringLiteral("Onayla"),
         QStringLiteral("Listede Planlanan Satış Fiyatı -2: Sıfır ( 0 ) olan kayıtlar var.\r\r Sıfır ( 0 ) olan "
                        "kayıtlar da aktarılsın Mı?"),
         std::nullopt, ui::Buttons::YesNo});
    boxes->expectMessage(ui::Answer::Ok,
                         {QStringLiteral("Bilgilendirme"),
                          QStringLiteral("Listedeki Kayıtların (2 Adet), Satış Fiyatı -2 Güncellendi.")});
    panel->oxButton_islemi_tamamlaClick();
    EXPECT_DOUBLE_EQ(cardValue(zero, "KPB_SATIS_2"), 7) << "a zero plan is not copied after No";
    EXPECT_DOUBLE_EQ(cardValue(priced, "KPB_SATIS_2"), 38);
    EXPECT_TRUE(list->grid()->isColumnHidden(9));
}

TEST_F(Repricing, CardWarningsComeInOneSummaryAndARefusalStopsTheWalk)
{
    const std::vector<double> keys = cards(4, 10);
    db::Query warn(
        database(),
        QStringLiteral("UPDATE stok SET EKSIYEDUSME_UYARISI = 1, KALAN_MIKTAR = -3 WHERE AUTO_STOKNO IN (?, ?)"));
    // The first two cards get a negative stock with the warning switched on, so saving them warns
    // without refusing. The third gets a currency that is not on record and is refused; the fourth
    // comes after it and must not be reached.
    warn.addBindValue(keys[0]);
    warn.addBindValue(keys[1]);
    warn.exec();
    db::Query foreign(database(),
                      QStringLiteral("UPDATE stok SET DOVIZFIYATLARINI_KULLAN = 1, DOVIZ_PARASIMGE = 'XYZ' "
                                     "WHERE AUTO_STOKNO = ?"));
    foreign.addBindValue(keys[2]);
    foreign.exec();
    data().stok().refresh();

    stock::Repricing r;
    r.mode = PriceChange::Amount;
    r.value = 1;
    // Declared outside the block because it is checked after the warning collector has gone.
    stock::RepricingResult result;
    {
        // Collects the warnings for as long as it lives, so the planning has to run inside this
        // block. The refusal is not collected: its box comes up at once, during planPrices.
        core::RunWarnings summary;
        boxes->expectMessage(ui::Answer::Ok,
                             {QStringLiteral("Uyarı"),
                              QStringLiteral("Belittiğiniz Döviz Simgesi,Döviz "
                                             "Kayıtlarınızda Mevcut Değil! ")});
        result = stock::planPrices(data(), {keys[0], keys[1], keys[2], keys[3]}, r);
        // Must hold before the first entry is read by index.
        ASSERT_EQ(summary.warnings().size(), 2) << "collected, no box per card";
        EXPECT_EQ(summary.warnings()[0],
                  QStringLiteral("Kart 001 Ürününün,  Stokta Bulunan Miktarı Eksi(-) ye Düştü!"));
        // The text is built from the warnings actually collected, so this box can be scripted only
        // now, just before show().
        boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"), core::runWarningsText(summary.warnings())});
        summary.show();
    }
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(result.error, QStringLiteral("Belittiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! "));
    // The two cards that merely warned count as changed. The refused one does not, and the walk
    // ends there.
    EXPECT_EQ(result.changed, 2);
    // The default direction raises, so 10 plus an amount of 1 is 11. Work done before the refusal
    // is not rolled back.
    EXPECT_DOUBLE_EQ(cardValue(keys[1], "NUMBER4"), 11) << "the cards before the refused one keep their values";
    EXPECT_TRUE(std::isnan(cardValue(keys[3], "NUMBER4")) || cardValue(keys[3], "NUMBER4") == 0);
    db::Query stamp(database(), QStringLiteral("SELECT DATE1 FROM stok WHERE AUTO_STOKNO = ?"));
    stamp.addBindValue(keys[0]);
    stamp.open();
    EXPECT_EQ(stamp.field(0).value().toString(), QDate::currentDate().toString(Qt::ISODate))
        << "the change moment moves";
}

// A list that fills most of its key range and one spread thin over it are written in different
// ways (one pass over the range, or by key); either way exactly the listed cards change.
TEST_F(Repricing, DenseAndSparseListsChangeTheListedCardsOnly)
{
    struct Case {
        const char* what;
        std::function<bool(int)> listed; // by the card's place in the range
    };
    // Out of 40 cards the first case lists 36, leaving out places 12 to 15, and the second lists
    // 4, at places 0, 10, 20 and 30. The gap in the first case would reveal a range write that
    // forgets to leave out unlisted cards.
    const Case cases[] = {
        {"every card but a few in the middle", [](int i) { return i < 12 || i > 15; }},
        {"every tenth card", [](int i) { return i % 10 == 0; }},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every run inserts its own 40 cards, so the unlisted ones start without a plan and with
        // sale price 2 at zero.
        const std::vector<double> all = cards(40, 10);
        std::vector<QVariant> keys;
        for (int i = 0; i < int(all.size()); ++i)
            if (c.listed(i))
                keys.push_back(all[std::size_t(i)]);
        stock::Repricing r;
        r.mode = PriceChange::Amount;
        // Amounts of 6 and then 7 give planned prices of 16 and 17, so a value from the first run
        // cannot pass for one from the second.
        r.value = 5 + ++run;
        const stock::RepricingResult planned = stock::planPrices(data(), keys, r);
        EXPECT_EQ(planned.changed, int(keys.size()));
        const stock::RepricingResult finished =
            stock::applyPlannedPrices(data(), keys, stock::PriceTag::Sale2, true);
        EXPECT_EQ(finished.changed, int(keys.size()));
        for (int i = 0; i < int(all.size()); ++i) {
            SCOPED_TRACE(i);
            const double k = all[std::size_t(i)];
            if (c.listed(i)) {
                EXPECT_DOUBLE_EQ(cardValue(k, "NUMBER4"), 10 + r.value);
                EXPECT_DOUBLE_EQ(cardValue(k, "KPB_SATIS_2"), 10 + r.value);
            } else {
                // The unlisted cards are checked in both columns, since planning and finishing are
                // separate writes and either could spill over.
                EXPECT_TRUE(std::isnan(cardValue(k, "NUMBER4")) || cardValue(k, "NUMBER4") == 0);
                EXPECT_DOUBLE_EQ(cardValue(k, "KPB_SATIS_2"), 0);
            }
        }
    }
}

TEST_F(Repricing, ACancelledRunKeepsTheCardsDoneSoFar)
{
    const std::vector<double> keys = cards(5, 10);
    ui::ProgressRecorder progress;
    ui::ProgressInstaller install(progress);
    // The cancel takes effect after two cards: the first two keep their plan of 10 + 5 = 15, and
    // the third has none.
    progress.cancelAt(2);
    stock::Repricing r;
    r.mode = PriceChange::Amount;
    r.value = 5;
    const stock::RepricingResult result = stock::planPrices(data(), {keys.begin(), keys.end()}, r);
    EXPECT_TRUE(result.cancelled);
    // A cancel is not an error, so ok() stays true; callers have to look at cancelled to tell a
    // stopped run from a complete one.
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.changed, 2);
    EXPECT_DOUBLE_EQ(cardValue(keys[1], "NUMBER4"), 15);
    EXPECT_TRUE(std::isnan(cardValue(keys[2], "NUMBER4")) || cardValue(keys[2], "NUMBER4") == 0);
    EXPECT_FALSE(progress.cancellable()) << "the cancel button goes with the run";
}

// The grid opened for repricing never saves a typed name silently: a name typed into a "Cinsi"
// cell and Tab, then Esc twice (the next cell's editor, then the row) gives the row's edit up;
// closing the list with an edited row asks the record-changed question, and its answer decides.
TEST_F(Repricing, TheOpenGridNeverSavesATypedNameSilently)
{
    const double key = cards(1, 10).front();
    // Keeps the event loop running for at most 5 seconds, since the awaited changes may depend on
    // queued events. It returns the state at the end, so a timeout shows up as false.
    const auto waitUntil = [](const std::function<bool()>& done) {
        for (QDeadlineTimer deadline(5000); !done() && !deadline.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    };
    // Leaves the list with the new name in the record and the row still in edit. The assertions
    // inside leave this lambda alone and not the test.
    const auto typeName = [&](Trs_lst_F& list) {
        ui::DbGrid* grid = list.grid();
        int column = -1;
        // Looks the column up by its field, so the test does not depend on the order of the grid's
        // columns.
        for (std::size_t i = 0; i < grid->columns().size(); ++i)
            if (grid->columns()[i].field == QLatin1String("CINSI"))
                column = int(i);
        ASSERT_GE(column, 0);
        kvtest::showActive(list);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, column));
        // The first key opens the cell's editor and becomes its first letter, so just the rest of
        // "Yeni Ad" is typed into the editor. The editor is then the focus widget, and the checks
        // below make sure it is not still the grid.
        QTest::keyClick(grid, 'Y');
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, grid);
        QTest::keyClicks(editor, QStringLiteral("eni Ad"));
        // Tab puts the text into the record and moves on to the next cell without saving the row,
        // which must still be in edit afterwards.
        QTest::keyClick(editor, Qt::Key_Tab);
        ASSERT_TRUE(waitUntil([&] { return data().stok().fieldByName("CINSI").asString() == "Yeni Ad"; }));
        EXPECT_EQ(data().stok().state(), db::DataSetState::Edit);
    };
    // Looks up the focus on each call, because an Esc can close the editor that had it and the
    // next key must go to whatever has the focus then.
    const auto escape = [] {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Escape);
    };
    // Reads the name from the database and not from the open table, whose field shows the unsaved
    // edit.
    const auto storedName = [&] {
        db::Query q(database(), QStringLiteral("SELECT CINSI FROM stok WHERE AUTO_STOKNO = ?"));
        q.addBindValue(key);
        q.open();
        return q.field(0).asString();
    };

    {
        SCOPED_TRACE("Esc");
        auto list = open();
        openPanel(*list);
        typeName(*list);
        escape(); // the next cell's editor
        escape(); // the row
        EXPECT_EQ(data().stok().state(), db::DataSetState::Browse);
        EXPECT_EQ(data().stok().fieldByName("CINSI").asString(), QStringLiteral("Kart 001"));
        EXPECT_TRUE(list->isVisible());
        escape(); // nothing in edit: the list closes with no question
        EXPECT_TRUE(waitUntil([&] { return !list->isVisible(); }));
        EXPECT_EQ(storedName(), QStringLiteral("Kart 001"));
    }

    const struct {
        const char* name;
        ui::Answer answer;
        bool closes;
        const char* stored;
    } cases[] = {
        {"Yes", ui::Answer::Yes, true, "Yeni Ad"},
        {"No", ui::Answer::No, true, "Kart 001"},
        {"Cancel", ui::Answer::Cancel, false, "Kart 001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The Yes case stores "Yeni Ad", so the name is put back before each case to give them all
        // the same start.
        updateCard(key, QStringLiteral("CINSI = ?"), {QStringLiteral("Kart 001")});
        auto list = open();
        openPanel(*list);
        typeName(*list);
        boxes->expectMessage(c.answer,
                             {.title = QStringLiteral("Soru"), .text = QStringLiteral("Değişiklikleri Kaydetmek İster Misiniz?")});
        list->close();
        // Shows that the question really came up; without it, a list that closed silently could
        // pass the No case.
        EXPECT_EQ(boxes->pending(), 0U);
        EXPECT_EQ(!list->isVisible(), c.closes);
        EXPECT_EQ(storedName(), QString::fromUtf8(c.stored));
        if (!c.closes) {
            EXPECT_EQ(data().stok().state(), db::DataSetState::Edit) << "the edit stays for the user";
            // After Cancel the row is still in edit and would ask again, so the edit is dropped
            // first; the list then closes without a question.
            data().stok().cancel();
            list->close();
            EXPECT_FALSE(list->isVisible());
        }
    }
}

} // namespace

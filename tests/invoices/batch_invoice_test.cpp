// The batch invoice: the condition of its criteria (bound values only), the sums per product and
// per group, three waybills made into one sales invoice through the form, the menu's sales screen
// and the save engine, marking only after a saved invoice, the remembered form values, and the
// builds that save nothing (and so mark nothing).

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

#include "../support/screen_test_support.h"
#include "core/forms/Menu_U.h"
#include "core/rights/rights.h"
#include "core/settings/program_options.h"
#include "core/settings/state_words.h"
#include "core/startup/startup_services.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "documents/document_session.h"
#include "invoice_fixture.h"
#include "invoices/batch_invoice.h"
#include "invoices/buffer_engine.h"
#include "invoices/forms/F_sts_U.h"
#include "invoices/forms/f_toplu_yazdir_U.h"
#include "invoices/forms/invoices_screens.h"
#include "invoices/invoice_document.h"
#include "invoices/invoice_flags.h"
#include "invoices/rule_context.h"
#include "stock/forms/stock_screens.h"

namespace kvtest {
namespace {


// Runs each case through batchCondition and compares the SQL text, the values to bind and the two
// reset flags. The typed text must not show up in the SQL: a criterion either adds a fixed
// fragment with a ? and one value, or adds nothing.
TEST(BatchCondition, TheCriteriaBecomeBoundValuesOnly)
{
    const core::StateWords words = core::defaultStateWords();
    // The expected result sits beside the input. Both reset flags default to false, so a case
    // names them only when a box's text is to be reported as one that gives no condition.
    struct Case {
        const char* name;
        invoices::BatchCriteria criteria;
        QString sql;
        QVariantList values;
        bool accountedReset = false;
        bool stateReset = false;
    };
    // What a date box holds when no date was typed. It has to count as no date, not as a wrong
    // one.
    const QString mask = QStringLiteral("  .  .    ");
    // Account -1, the blank mask and an empty word add no condition. "-- Tümü --" adds none either
    // but sets the reset flag, as does a word that is not known. Dates are bound in ISO form, so
    // "5.4.2026" becomes "2026-04-05". State words ignore case for a-z alone: "kapalı" finds
    // "Kapalı" and the listed spelling is bound, while "SİPARİŞ" does not find "Sipariş" because İ
    // and Ş are not folded.
    const Case cases[] = {
        {"nothing chosen", {-1, mask, mask, "", ""}, "", {}},
        {"account and dates",
         {7, "01.03.2026", "31.03.2026", "", ""},
         " AND f.CARINO = ? AND f.FAT_TAR >= ? AND f.FAT_TAR <= ?",
         {7.0, "2026-03-01", "2026-03-31"}},
        {"only the end date", {-1, mask, "5.4.2026", "", ""}, " AND f.FAT_TAR <= ?", {"2026-04-05"}},
        {"not accounted, typed in lower case",
         {-1, mask, mask, "muhasebelenmeyen", ""},
         " AND COALESCE(f.MUHASEBELENDI, 0) = ?",
         {0}},
        {"accounted", {-1, mask, mask, "Muhasebelenen", ""}, " AND COALESCE(f.MUHASEBELENDI, 0) = ?", {1}},
        {"every document", {-1, mask, mask, "-- Tümü --", "-- Tümü --"}, "", {}, true, true},
        {"a state word compared in a-z only", {-1, mask, mask, "", "kapalı"}, " AND f.HESAP = ?", {"Kapalı"}},
        {"İ is not i", {-1, mask, mask, "", "iptal"}, "", {}, false, true},
        {"an order", {-1, mask, mask, "", "SİPARİŞ"}, "", {}, false, true},
        {"Sipariş", {-1, mask, mask, "", "Sipariş"}, " AND f.HESAP = ?", {"Sipariş"}},
        {"typed SQL stays text that matches nothing",
         {-1, mask, mask, "x' OR 1=1 --", "Açık' OR 'a'='a"},
         "",
         {},
         true,
         true},
    };
    for (const Case& c : cases) {
        // Puts the case's name into a failure's output, since the lines below are the same for all
        // cases.
        SCOPED_TRACE(c.name);
        const invoices::BatchCondition got = invoices::batchCondition(c.criteria, words);
        EXPECT_EQ(got.sql, c.sql);
        EXPECT_EQ(got.values, c.values);
        EXPECT_EQ(got.accountedReset, c.accountedReset);
        EXPECT_EQ(got.stateReset, c.stateReset);
    }
    // A day that does not exist throws and is not dropped. Dropping it would widen the filter to
    // documents the user meant to leave out.
    EXPECT_THROW(invoices::batchCondition({-1, "31.02.2026", mask, "", ""}, words), db::Error);
}

// The text is built from the date phrase, the accounted word and the state word, with \r\r after
// each of the first two. The dates appear as typed, and the blank mask decides which phrase is
// used: both dates give a range, one date gives "from" or "until".
TEST(BatchMessages, NothingFoundNamesWhatWasAskedFor)
{
    const QString mask = QStringLiteral("  .  .    ");
    const QString head = QStringLiteral("Seçtiğiniz cariye ait; \r\r");
    const QString tail = QStringLiteral("\r\r herhangi bir kayıt bulunamadı..");
    EXPECT_EQ(invoices::nothingFoundText("01.03.2026", "31.03.2026", "Muhasebelenmeyen", "Açık"),
              head + "01.03.2026 - 31.03.2026 tarihleri arasında,\r\r\"Muhasebelenmeyen\"\r\r ve hesabı \"Açık\" olan "
                  + tail);
    // A word that selects nothing leaves its text out but keeps the line breaks, hence the four \r
    // in a row. This call and the next swap "-- Tümü --" and the empty text between the two words,
    // so both spellings of no choice are tried in both places.
    EXPECT_EQ(invoices::nothingFoundText("01.03.2026", mask, "-- Tümü --", ""),
              head + "01.03.2026 tarihinden itibaren,\r\r\r\r" + tail);
    EXPECT_EQ(invoices::nothingFoundText(mask, "31.03.2026", "", "-- Tümü --"),
              head + "31.03.2026 tarihine kadar,\r\r\r\r" + tail);
}

// Runs the real form against the test database with two hooks in place of the user's part: the
// account finder answers from chosenAccount, and the sales screen hook records each call before it
// opens the real screen. A test sets the account, opens the form, sets the criteria, filters and
// creates, then reads the tables and the recorded values.
class BatchInvoices : public InvoiceTest {
protected:
    BatchInvoices()
    {
        stock::installStockScreens(menu);
        invoices::installInvoiceScreens(menu);
        // Answers as the finder would: true means that cari_2 now stands on the chosen account. A
        // chosenAccount of 0 plays a cancelled finder and does not move the table.
        hooks.accountFinder = [this] {
            ++finderRuns;
            return chosenAccount > 0 && data().cari_2().locate("AUTO_CARINO", {chosenAccount});
        };
        // The menu's sales invoice command, as the program's opener gives it; the screen that
        // shows the new invoice is looked at and closed.
        hooks.salesScreen = [this](documents::Purpose purpose, double invoiceToShow) {
            ++salesScreens;
            salesPurposes.push_back(purpose);
            // A batch build gets no timer, so it has to return without anybody closing a screen.
            // If it waited for the user, the test would hang here.
            if (purpose != documents::Purpose::Batch) {
                // Looks for the screen until it is the modal one, then reads its invoice and closes it.
                auto* poll = new QTimer(&menu);
                // The timer is its own context object, so the connection ends with it. Ticks that
                // find another modal window, or none, do nothing and the search goes on.
                QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
                    if (auto* screen = qobject_cast<invoices::TF_sts_F*>(QApplication::activeModalWidget())) {
                        // Stopped before the screen is closed, so that no further tick can act on
                        // it. The timer is running its own slot here, hence deleteLater and not
                        // delete.
                        poll->stop();
                        poll->deleteLater();
                        // Read while the screen is still open, because the table's current row is
                        // then the invoice being shown.
                        shownInvoice = data().fatura().fieldByName("AUTO_FATNO").asFloat();
                        screen->close();
                    }
                });
                // Must run before the call below: a modal screen keeps that call from returning,
                // and the timer is what closes it from inside the screen's event loop.
                poll->start(10);
            }
            const double built = invoices::openInvoiceScreenFor(menu, invoices::Side::Sales, purpose, invoiceToShow);
            // Batch results alone are kept, so a test can check the build's answer apart from the
            // later showing. A saved build gives the invoice's key, a failed one -1.
            if (purpose == documents::Purpose::Batch)
                handedBack.push_back(built);
            return built;
        };
    }

    // Saves a document entered as "İrsaliye" through the fixture and returns its AUTO_FATNO. An
    // empty irsNo makes a waybill without a number.
    double waybill(double carino, const QDate& date, const QString& irsNo, std::vector<Line> lines)
    {
        return saveInvoice({.carino = carino, .date = date, .giris = "İrsaliye", .irsNo = irsNo, .lines = lines});
    }

    // The form on the account, its criteria and options set as the user would.
    std::unique_ptr<invoices::Tf_toplu_yazdir_F> openForm(double account)
    {
        // Set before the form is shown, since the finder hook reads it at the first activation.
        chosenAccount = account;
        auto form = std::make_unique<invoices::Tf_toplu_yazdir_F>(data(), hooks);
        showActive(*form);
        QTest::qWait(1); // the finder at the first activation
        return form;
    }

    // Sets every criterion and options 4 to 7 explicitly, because a new form starts with the
    // values remembered from an earlier one. Product or group is not touched here; a test that
    // needs groups sets it afterwards.
    void criteria(invoices::Tf_toplu_yazdir_F& form, const QString& start, const QString& end, const QString& accounted,
                  bool markDocuments)
    {
        form.startDate()->setText(start);
        form.endDate()->setText(end);
        form.accountedBox()->setCurrentText(accounted);
        form.stateBox()->setCurrentText("-- Tümü --");
        form.newStateBox()->setCurrentText("Açık");
        form.option(4)->setChecked(false);
        form.option(5)->setChecked(false);
        form.option(6)->setChecked(false);
        form.option(7)->setChecked(markDocuments);
    }

    // Counts over the whole table, so a mark on a wrong document shows up as well as a missing
    // one.
    int marked() { return count("SELECT COUNT(*) FROM fatura WHERE MUHASEBELENDI = 1"); }

    // Declared before the hooks, which refer to it, and so destroyed after them. It also owns the
    // polling timers.
    Tmenu_F menu{core::StartupServices{}};
    invoices::Tf_toplu_yazdir_F::Hooks hooks;
    double chosenAccount = 0;
    int finderRuns = 0; // the account finder was opened
    int salesScreens = 0;
    std::vector<documents::Purpose> salesPurposes; // what the form opened the sales screen for
    double shownInvoice = 0;
    std::vector<double> handedBack; // what each batch build's sales screen handed back
};

// The menu entry opens the form, and the form its account finder at once.
TEST_F(BatchInvoices, TheMenuEntryOpensTheForm)
{
    EXPECT_TRUE(menu.action("opluFaturaYazdr1")->isEnabled());
    QStringList shown;
    QTimer poll;
    // runItem does not return while a window is modal, so the windows are named and closed from a
    // timer. Each tick takes the top one; closing the finder leaves the form as the next.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        shown << QString::fromLatin1(modal->metaObject()->className());
        modal->close(); // the finder first, then the form
    });
    poll.start(10);
    menu.runItem("opluFaturaYazdr1");
    poll.stop();
    EXPECT_EQ(shown.join(' '), "Tc_bul_F invoices::Tf_toplu_yazdir_F");
}

TEST_F(BatchInvoices, ThreeWaybillsBecomeOneInvoiceAndOnlyThenAreMarked)
{
    const double ali = addAccount("Ali Bakkal");
    const double veli = addAccount("Veli Market");
    const double vida = addCard("Vida");
    const double somun = addCard("Somun");
    // A known next number, so that the check further down can tell whether the build used one up.
    setCompany("F_VERILECEKNO", 500);
    const double w1 = waybill(ali, {2026, 3, 2}, "A1",
                              {{.stokno = vida, .miktar = 2, .price = 10, .kdv = 0, .cinsi = "Vida"},
                               {.stokno = somun, .miktar = 1, .price = 5, .kdv = 0, .cinsi = "Somun"}});
    // Has no waybill number: it must be gathered and summed like the others but leave no empty
    // entry in the list of numbers.
    const double w2 =
        waybill(ali, {2026, 3, 10}, "", {{.stokno = vida, .miktar = 3, .price = 12, .kdv = 0, .cinsi = "Vida"}});
    const double w3 =
        waybill(ali, {2026, 3, 20}, "A3", {{.stokno = somun, .miktar = 4, .price = 5, .kdv = 0, .cinsi = "Somun"}});
    // This one and the next must stay out: the first is dated after the end date, the second
    // belongs to another account.
    waybill(ali, {2026, 4, 5}, "A4", {{.stokno = vida, .miktar = 1, .price = 10, .kdv = 0, .cinsi = "Vida"}});
    waybill(veli, {2026, 3, 5}, "V1", {{.stokno = vida, .miktar = 9, .price = 10, .kdv = 0, .cinsi = "Vida"}});
    const int invoicesBefore = count("SELECT COUNT(*) FROM fatura");

    auto form = openForm(ali);
    EXPECT_EQ(form->accountKey(), ali);
    EXPECT_EQ(form->tradeTitle()->text(), "Ali Bakkal");
    EXPECT_EQ(QApplication::focusWidget(), form->startDate()) << "the dates are typed next";
    criteria(*form, "01.03.2026", "31.03.2026", "Muhasebelenmeyen", true);
    // isVisibleTo asks whether the button would show with its form, so the answer does not depend
    // on the form being on the screen.
    EXPECT_FALSE(form->createButton()->isVisibleTo(form.get()));
    form->Button_FiltreleClick();
    EXPECT_EQ(form->matchedCount(), 3);
    // Two numbers for three matched documents, since the second waybill has none.
    EXPECT_EQ(form->waybills(), "A1, A3");
    db::Query& sums = invoices::batchQuery(data());
    // One row per product: the three waybills have four lines, two for Vida and two for Somun.
    ASSERT_EQ(sums.recordCount(), 2);
    EXPECT_TRUE(form->createButton()->isVisibleTo(form.get()));

    form->Button_FaturaOlusturClick();

    ASSERT_EQ(count("SELECT COUNT(*) FROM fatura"), invoicesBefore + 1);
    // One row was added, as just asserted, so the highest key is the new invoice.
    const double fatno = scalar("SELECT MAX(AUTO_FATNO) FROM fatura");
    EXPECT_EQ(salesScreens, 2) << "built, then shown";
    EXPECT_EQ(salesPurposes, (std::vector<documents::Purpose>{documents::Purpose::Batch, documents::Purpose::Normal}));
    EXPECT_EQ(shownInvoice, fatno);
    EXPECT_EQ(scalar("SELECT CARINO FROM fatura WHERE AUTO_FATNO = ?", {fatno}), ali);
    // ALPHA10 keeps the gathered waybill numbers and HESAP the state chosen for the new invoice.
    // FAT_NO stays empty because option 4 is off.
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura WHERE AUTO_FATNO = ? AND FAT_TURU = 1 AND LOGICAL5 = 1 "
                    "AND HESAP = 'Açık' AND ALPHA10 = 'A1, A3' AND FAT_NO IS NULL",
                    {fatno}),
              1);
    EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), 500) << "the invoice number was not asked for";
    // A with 5 at (20 + 36) / 5, B with 5 at 25 / 5; each posts its stock movement.
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, vida}), 5);
    // The price is weighted by quantity: (2 x 10 + 3 x 12) / 5 = 11.2, where the plain mean of 10
    // and 12 would be 11.
    EXPECT_DOUBLE_EQ(scalar("SELECT KPB_FIYATI FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, vida}), 11.2);
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, somun}), 5);
    EXPECT_DOUBLE_EQ(scalar("SELECT KPB_FIYATI FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, somun}), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 2);
    // A stock movement for each of the two lines, but a single account movement for the invoice as
    // a whole.
    EXPECT_EQ(stockMovements(fatno), 2);
    EXPECT_EQ(accountMovements(fatno), 1);

    // The gathered waybills, and no other document, are marked.
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura WHERE MUHASEBELENDI = 1 AND AUTO_FATNO IN (?, ?, ?)", {w1, w2, w3}),
              3);
    EXPECT_EQ(marked(), 3);
    // The result of the filter is used up by the build: the count is back to 0 and the button
    // hidden, so the same waybills cannot be billed again without a new filter.
    EXPECT_EQ(form->matchedCount(), 0);
    EXPECT_FALSE(form->createButton()->isVisibleTo(form.get()));
    EXPECT_EQ(documents::session(invoices::invoiceDocument()), nullptr) << "no batch invoice left open";
    EXPECT_FALSE(invoices::ruleContext().batch) << "the batch's request ended with its build";
    EXPECT_EQ(handedBack, std::vector<double>{fatno}) << "the build's sales screen handed its invoice back";
    // During a build the data source can point at the buffer tables; standing on fatura again
    // shows that they were let go.
    EXPECT_TRUE(data().source("fatura_S").dataSet() == &data().fatura()) << "no invoice left in the buffers";

    // Filtering again finds nothing: the marked waybills are not gathered twice.
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "Bilgi",
         .text = invoices::nothingFoundText("01.03.2026", "31.03.2026", "Muhasebelenmeyen", "-- Tümü --"),
         .icon = ui::Icon::Warning});
    form->Button_FiltreleClick();
    EXPECT_FALSE(form->createButton()->isVisibleTo(form.get()));
    form->close();

    // The form's values were remembered and come back with the next form.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM prg_ayar WHERE DATE1 = '2026-03-01' AND DATE2 = '2026-03-31' "
                     "AND ALPHA15 = 'Muhasebelenmeyen' AND ALPHA17 = 'Açık' AND INTEGER1 = 0 AND LOGICAL7 = 1 "
                     "AND LOGICAL4 = 0"),
              1);
    // Opened without calling criteria, so the boxes show what the form itself loaded.
    auto again = openForm(ali);
    EXPECT_EQ(again->startDate()->text(), "01.03.2026");
    EXPECT_EQ(again->endDate()->text(), "31.03.2026");
    EXPECT_EQ(again->accountedBox()->currentText(), "Muhasebelenmeyen");
    EXPECT_EQ(again->newStateBox()->currentText(), "Açık");
    EXPECT_TRUE(again->option(7)->isChecked());
    EXPECT_FALSE(again->option(6)->isChecked());
    again->close();
}

// Makes the saved line's post fail, as a broken rule would.
class FailingLinePost {
public:
    // previous_ is copied in the initializer list, before the body replaces the handler. The table
    // must outlive this object, which keeps a reference to it.
    explicit FailingLinePost(db::Table& lines) : lines_(lines), previous_(lines.beforePost)
    {
        lines.beforePost = [](db::Table&) { throw db::Error("f_hrkt: disk I/O error"); };
    }
    // Puts the table's own handler back, so the fault lasts exactly as long as the object.
    ~FailingLinePost() { lines_.beforePost = previous_; }

private:
    db::Table& lines_;
    std::function<void(db::Table&)> previous_;
};

TEST_F(BatchInvoices, ABuildThatSavesNothingIsReportedAndMarksNothing)
{
    const double ali = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    waybill(ali, {2026, 3, 2}, "A1", {{.stokno = vida, .miktar = 2, .price = 10, .kdv = 0, .cinsi = "Vida"}});
    waybill(ali, {2026, 3, 9}, "A2", {{.stokno = vida, .miktar = 1, .price = 10, .kdv = 0, .cinsi = "Vida"}});
    const int invoicesBefore = count("SELECT COUNT(*) FROM fatura");
    auto form = openForm(ali);
    criteria(*form, "01.03.2026", "31.03.2026", "Muhasebelenmeyen", true);

    struct Case {
        const char* name;
        std::function<void()> before;
        std::vector<ui::Expect> says;
    };
    // Kept outside the cases so that a fault set up by before() lasts through the build and is
    // ended by the loop.
    std::unique_ptr<FailingLinePost> failing;
    std::unique_ptr<core::RightsScope> rights;
    // The order matters: the first two faults are undone after their round, but the third deletes
    // the stock cards for good and so has to come last. The rights case refuses FH_E and grants
    // every other right.
    const std::vector<Case> cases = {
        {"the save fails",
         [&] { failing = std::make_unique<FailingLinePost>(data().f_hrkt()); },
         {{.title = "Uyarı", .text = invoices::saveFailedText("f_hrkt: disk I/O error")}}},
        {"no right to add invoice lines",
         [&] { rights = std::make_unique<core::RightsScope>([](const QString& r) { return r != "FH_E"; }); },
         {{.title = "YETKİNİZ YOK!", .text = "Fatura Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz."}}},
        {"the only product's stock card is gone",
         [&] {
             db::Query gone(database(), "DELETE FROM stok");
             gone.exec();
             // The rows were deleted by a separate query, so the open stok table has to be read
             // again to notice it.
             data().stok().refresh();
         },
         {{.title = "Uyarı", .text = "Stok Kartı Bulunamayan Ürünler Faturaya Eklenmedi:\rVida"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // Filtered anew in each round, as a failed build also hides the create button. The count
        // stays 2 because nothing was marked.
        form->Button_FiltreleClick();
        ASSERT_EQ(form->matchedCount(), 2);
        for (const auto& said : c.says)
            boxes->expectMessage(ui::Answer::Ok, said);
        // The general failure message is expected in addition to the one that names the cause.
        boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = invoices::batchFailedText()});
        // Emptied so that the check below sees this round's build alone.
        handedBack.clear();
        form->Button_FaturaOlusturClick();
        // Both faults are lifted before the checks, and so before the next case sets up its own.
        failing.reset();
        rights.reset();

        EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), invoicesBefore);
        EXPECT_EQ(marked(), 0);
        EXPECT_EQ(handedBack, std::vector<double>{-1.0}) << "no invoice handed back";
        EXPECT_EQ(documents::session(invoices::invoiceDocument()), nullptr) << "no batch invoice left open";
        EXPECT_TRUE(data().source("fatura_S").dataSet() == &data().fatura()) << "the unsaved batch was dropped";
        // Neither count can be negative, so a sum of 0 means that both buffer tables are empty.
        EXPECT_EQ(count("SELECT COUNT(*) FROM f_tmp") + count("SELECT COUNT(*) FROM fh_tmp"), 0);
        EXPECT_FALSE(form->createButton()->isVisibleTo(form.get()));
    }
    form->close();
}

// One build meets both special cases. A product without a card is dropped with a notice, while a
// product whose quantities cancel out keeps its line at price 0. Neither stops the invoice from
// being saved.
TEST_F(BatchInvoices, AMissingCardIsLeftOutAndAZeroSumIsPricedZero)
{
    const double ali = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    const double somun = addCard("Somun");
    const double pul = addCard("Pul");
    // Vida out 2 and back 2: its quantities sum to 0. Somun's card goes away afterwards.
    waybill(ali, {2026, 3, 2}, "A1",
            {{.stokno = vida, .miktar = 2, .price = 10, .kdv = 0, .cinsi = "Vida"},
             {.stokno = somun, .miktar = 1, .price = 4, .kdv = 0, .cinsi = "Somun"},
             {.stokno = pul, .miktar = 3, .price = 2, .kdv = 0, .cinsi = "Pul"}});
    waybill(ali, {2026, 3, 3}, "A2", {{.stokno = vida, .miktar = -2, .price = 10, .kdv = 0, .cinsi = "Vida"}});
    // Deleted after the waybills were saved, so their lines still name a product that has no card
    // any more.
    db::Query gone(database(), "DELETE FROM stok WHERE AUTO_STOKNO = ?");
    gone.addBindValue(somun);
    gone.exec();
    data().stok().refresh();

    auto form = openForm(ali);
    criteria(*form, "  .  .    ", "  .  .    ", "-- Tümü --", false);
    form->Button_FiltreleClick();
    db::Query& sums = invoices::batchQuery(data());
    // The product without a card is still among the sums; it is left out later, when the lines are
    // built.
    ASSERT_EQ(sums.recordCount(), 3);
    // Proves that the loop met Vida's row; without it the two checks inside could be skipped
    // unnoticed.
    bool zeroRow = false;
    for (sums.first(); !sums.eof(); sums.next())
        if (sums.fieldByName("STOKNO").asFloat() == vida) {
            zeroRow = true;
            // The sums are 2 - 2 = 0 pieces and 20 - 20 = 0 in value. The price has to come out as
            // 0 and not as the result of a division by zero, and SIFIR_MIKTAR flags the row for
            // the message.
            EXPECT_EQ(sums.fieldByName("ORT_BIRIM_FIYAT").asFloat(), 0.0);
            EXPECT_EQ(sums.fieldByName("SIFIR_MIKTAR").asFloat(), 1.0);
        }
    EXPECT_TRUE(zeroRow);

    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "Stok Kartı Bulunamayan Ürünler Faturaya Eklenmedi:\rSomun\r\rToplam Miktarı 0 Olan "
                                  "Satırların Birim Fiyatı 0 Olarak Yazıldı:\rVida"});
    form->Button_FaturaOlusturClick();

    // LOGICAL5 = 1 picks out batch invoices, so a waybill's key cannot be taken by mistake when
    // the build saved nothing.
    const double fatno = scalar("SELECT MAX(AUTO_FATNO) FROM fatura WHERE LOGICAL5 = 1");
    ASSERT_GT(fatno, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ? AND STOKNO NOT IN (?, ?)", {fatno, vida, pul}), 0)
        << "no line for another card";
    EXPECT_EQ(scalar("SELECT KPB_FIYATI FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, vida}), 0);
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, pul}), 3);
    EXPECT_EQ(scalar("SELECT KPB_FIYATI FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, pul}), 2);
    EXPECT_EQ(marked(), 0) << "marking was not asked for";
    form->close();
}

TEST_F(BatchInvoices, PerGroupALineCarriesTheGroupAndNoStock)
{
    const double ali = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    const double pul = addCard("Pul");
    setCompany("F_VERILECEKNO", 700);
    const double w1 = waybill(ali, {2026, 3, 2}, "A1",
                              {{.stokno = vida, .miktar = 1.5, .price = 10, .kdv = 0, .cinsi = "Vida"},
                               {.stokno = pul, .miktar = 1, .price = 4, .kdv = 0, .cinsi = "Pul"}});
    // Written straight into the saved lines, putting both products into one group.
    db::Query group(database(), "UPDATE f_hrkt SET STOK_GRUBU = 'Hırdavat' WHERE FATNO = ?");
    group.addBindValue(w1);
    group.exec();

    auto form = openForm(ali);
    criteria(*form, "  .  .    ", "  .  .    ", "", false);
    form->perGroup()->setChecked(true);
    form->newStateBox()->setCurrentText(""); // no word chosen: the usual state
    form->option(4)->setChecked(true);       // the next invoice number is given
    form->Button_FiltreleClick();
    // Two products, one group, so one row.
    ASSERT_EQ(invoices::batchQuery(data()).recordCount(), 1);
    form->Button_FaturaOlusturClick();

    const double fatno = scalar("SELECT MAX(AUTO_FATNO) FROM fatura WHERE LOGICAL5 = 1");
    ASSERT_GT(fatno, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ? AND CINSI = 'Hırdavat' AND STOK_GRUBU = 'Hırdavat' "
                    "AND COALESCE(STOKNO, 0) = 0",
                    {fatno}),
              1);
    // 1.5 + 1 = 2.5 pieces, but the saved line holds a whole number: halves go to the even
    // neighbour, so 2 and not 3.
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ?", {fatno}), 2) << "2.5 halves to even";
    // The value is 1.5 x 10 + 1 x 4 = 19, divided by the unrounded 2.5, which gives 7.6. Dividing
    // by the saved quantity of 2 would give 9.5.
    EXPECT_DOUBLE_EQ(scalar("SELECT KPB_FIYATI FROM f_hrkt WHERE FATNO = ?", {fatno}), 19.0 / 2.5);
    EXPECT_EQ(stockMovements(fatno), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura WHERE AUTO_FATNO = ? AND HESAP = 'Açık' AND FAT_NO = '700'", {fatno}),
              1);
    EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), 701) << "the number given is used up";
    // INTEGER1 remembers the kind of summing: 1 per group here, 0 per product in the test above.
    EXPECT_EQ(scalar("SELECT INTEGER1 FROM prg_ayar"), 1);
    form->close();
}

// The account finder opens at every activation of the form: at its show and whenever the form is
// the active window again after another window of the program, but not on the return from the
// finder itself (which would open it again and again).
TEST_F(BatchInvoices, TheAccountFinderOpensAtEveryActivationButItsOwnReturn)
{
    const double ali = addAccount("Ali Bakkal");
    // The finder as a window of its own, closed as soon as it shows.
    const auto plainFinder = hooks.accountFinder;
    // The closing is queued before exec, which blocks, and runs inside the dialog's own event
    // loop. It waits until the dialog is really active, since otherwise the form would not lose
    // its activation and the test would prove nothing.
    const auto shownAndClosed = [](QDialog& window) {
        QTimer::singleShot(0, &window, [&window] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            window.accept();
        });
        window.exec();
    };
    // Shows a real window first and then lets the fixture's finder count the run and choose the
    // account. finderRuns therefore goes up after the dialog has closed.
    hooks.accountFinder = [&] {
        QDialog finder(QApplication::activeModalWidget());
        finder.setWindowTitle("Cari Arama");
        shownAndClosed(finder);
        return plainFinder();
    };
    chosenAccount = ali;
    auto form = std::make_unique<invoices::Tf_toplu_yazdir_F>(data(), hooks);
    form->show();
    QApplication::setActiveWindow(form.get());
    // The finder does not have to run within show itself, so its first run is waited for, up to
    // two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finderRuns == 1; }, 2000));
    // The window system gives the form back its activation as a window over it closes.
    const auto backToForm = [&] {
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    };
    backToForm();
    // Leaves time for a second finder that was wrongly queued to run and be counted.
    QTest::qWait(50);
    EXPECT_EQ(finderRuns, 1) << "the finder's own return opens no second finder";
    EXPECT_EQ(form->accountKey(), ali);

    // Another screen of the program over the form, then the form active again.
    {
        // The inner block destroys this dialog before the form is made active again.
        QDialog other(form.get());
        other.setWindowTitle("Başka Ekran");
        shownAndClosed(other);
    }
    backToForm();
    EXPECT_TRUE(QTest::qWaitFor([&] { return finderRuns == 2; }, 2000)) << finderRuns;
    QTest::qWait(50);
    EXPECT_EQ(finderRuns, 2);
    form->close();
}

// A date box holding a day that is none (31.02.2026) is told in Turkish as a typing slip, and the
// box is ready for the right one; nothing is listed.
TEST_F(BatchInvoices, AnImpossibleDateIsToldAsATypingSlip)
{
    const double ali = addAccount("Ali Bakkal");
    auto form = openForm(ali);
    criteria(*form, "31.02.2026", "  .  .    ", "", false);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "\"Başlangıç Tarihi\" alanına yazılan \"31.02.2026\" geçerli bir tarih değil "
                                  "(gün.ay.yıl, örneğin 05.03.2024).",
                          .icon = ui::Icon::Warning});
    // Clicked through the widget and not by calling the handler, so the button's own connection is
    // tried as well.
    QTest::mouseClick(form->findChild<QPushButton*>("Button_Filtrele"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form->startDate());
    EXPECT_FALSE(form->createButton()->isVisibleTo(form.get()));

    // Now the start date is good and the end date is not: the message has to name the other box
    // and the focus has to go there.
    criteria(*form, "01.02.2026", "30.02.2026", "", false);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "\"Bitiş Tarihi\" alanına yazılan \"30.02.2026\" geçerli bir tarih değil "
                                  "(gün.ay.yıl, örneğin 05.03.2024).",
                          .icon = ui::Icon::Warning});
    QTest::mouseClick(form->findChild<QPushButton*>("Button_Filtrele"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form->endDate());
    form->close();
}

TEST_F(BatchInvoices, WithoutAnAccountTheFilterCoversEveryAccountAndNoInvoiceIsMade)
{
    const double ali = addAccount("Ali Bakkal");
    const double veli = addAccount("Veli Market");
    const double vida = addCard("Vida");
    waybill(ali, {2026, 3, 2}, "A1", {{.stokno = vida, .miktar = 2, .price = 10, .kdv = 0, .cinsi = "Vida"}});
    waybill(veli, {2026, 3, 3}, "V1", {{.stokno = vida, .miktar = 1, .price = 10, .kdv = 0, .cinsi = "Vida"}});
    const int invoicesBefore = count("SELECT COUNT(*) FROM fatura");
    auto form = openForm(0); // the finder is cancelled
    // With no account chosen the key is -1, the value that batchCondition turns into no account
    // condition.
    EXPECT_EQ(form->accountKey(), -1);
    // Marking is switched on, so the check for no marks at the end is a real one.
    criteria(*form, "  .  .    ", "  .  .    ", "", true);

    // For the filter this message is only a notice: it still runs, and finds the waybills of both
    // accounts.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Lütfen Önce Cariyi Seçiniz.."});
    form->Button_FiltreleClick();
    EXPECT_EQ(form->matchedCount(), 2);
    EXPECT_EQ(form->waybills(), "A1, V1");

    // The same message stops the creation, before any sales screen is opened, because an invoice
    // needs one account to belong to.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Lütfen Önce Cariyi Seçiniz.."});
    form->Button_FaturaOlusturClick();
    EXPECT_EQ(salesScreens, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), invoicesBefore);
    EXPECT_EQ(marked(), 0);
    form->close();
}

} // namespace
} // namespace kvtest

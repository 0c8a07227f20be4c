/*
 * Checks that plans, instalments, payments and balances reach the company database when the
 * screens are worked with keys and clicks. The fixture posts one account, and its number ties
 * together the rows the tests look for. A menu item blocks while its screen is open, so the steps
 * for that screen are queued first and run from inside the call. Message boxes are likewise
 * registered with their answers before the action that raises them. While a screen is open the
 * checks read the shared tables of core::Data(); after it closes, most of them query the database,
 * which shows what was really stored.
 */
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>

#include "program_start.h"
#include "../support/program_folder_fixture.h"
#include "../support/screen_test_support.h"
#include "../support/scripted_messages_scope.h"
#include "accounts/account_flags.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/c_bul_U.h"
#include "app/program/program.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "db/table.h"
#include "instalments/forms/instalment_screen.h"
#include "instalments/instalment_flags.h"
#include "invoices/forms/invoice_screen.h"
#include "invoices/invoice_flags.h"
#include "platform/app_state.h"
#include "program_start.h"
#include "report/output.h"
#include "report/preview_dialog.h"
#include "ui/db_grid.h"
#include "ui/navigator.h"

// The instalment sale and purchase screens opened from the main menu of the program started
// through its composition, offscreen, driven as a user drives them.

namespace {

using instalments::InstalmentScreen;

// Looks at the preview the print button opens: its paper, its pages.
class PaperOfPreview : public report::PreviewRunner {
public:
    // Stands in for showing the preview: it measures the dialog and returns, so the click on the
    // print button can finish without a user.
    void run(report::PreviewDialog& dialog) override
    {
        ++runs;
        // The page count is read after the layout is finished, since pages still to be laid out
        // could be missing from an earlier count.
        dialog.finishLayout();
        pages = dialog.pageCount();
        // fullRect is the whole sheet with its margins, here in millimetres. Rounding drops the
        // fractions left by unit conversion, so an A4 sheet reads exactly "210x297".
        const QSizeF size = dialog.printer().pageLayout().fullRect(QPageLayout::Millimeter).size();
        paper = QStringLiteral("%1x%2").arg(qRound(size.width())).arg(qRound(size.height()));
    }
    // Counts the previews, so a test can tell "none opened" from "one opened"; pages and paper
    // hold the values of the latest one.
    int runs = 0;
    int pages = 0;
    QString paper;
};

// The test framework makes a new fixture object for each test, so `account` is set afresh by SetUp
// and no test relies on a value left by another.
class InstalmentScreens : public kvtest::StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would use the data tables of a program that did not start.
        if (HasFatalFailure())
            return;
        db::Table& cari = core::Data().cari();
        cari.append();
        cari.fieldByName("ADI").setAsString(QStringLiteral("Şükrü"));
        cari.fieldByName("SOYADI").setAsString(QStringLiteral("Işık"));
        cari.fieldByName("TICARIUNVANI").setAsString(QStringLiteral("Şükrü Işık"));
        cari.fieldByName("CARIKODU").setAsString(QStringLiteral("SUKRU"));
        cari.fieldByName("EVTEL").setAsString(QStringLiteral("0212 555 11 22"));
        cari.post();
        // Nothing above sets AUTO_CARINO, so it is read back once the row is posted. It is the
        // number that other tables hold as CARINO.
        account = cari.fieldByName("AUTO_CARINO").asFloat();
    }

    // Runs the menu item (with the request a closing screen hands over); `drive` works on the screen
    // once it shows and leaves it closed or open (an open screen is closed after it, answering
    // nothing).
    void openAndDrive(const char* item, const std::function<void(InstalmentScreen&)>& drive)
    {
        // The plain menu case: an empty request, so nothing is handed over to the screen.
        openAndDrive(item, {}, drive);
    }
    void openAndDrive(const char* item, const core::OpenRequest& request,
                      const std::function<void(InstalmentScreen&)>& drive)
    {
        bool driven = false;
        // Queued before runItem because that call returns only after the modal screen has closed.
        // The zero timer fires in the event loop that runs while the screen is up, and the
        // captured locals are still alive then.
        QTimer::singleShot(0, [&] {
            auto* screen = qobject_cast<InstalmentScreen*>(QApplication::activeModalWidget());
            if (!screen) {
                ADD_FAILURE() << "no instalment screen shown";
                // Another modal window would keep runItem from returning and hang the test, so it
                // is closed once the failure is recorded.
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            // Set before `drive` runs, so a check failing in there is not reported a second time
            // as a screen that never came.
            driven = true;
            kvtest::showActive(*screen);
            drive(*screen);
            // An ASSERT inside `drive` returns from that lambda only, so control still gets here
            // and the screen is closed. done(0) ends the dialog directly, without going through
            // reject(), the call that brings up the save question.
            if (screen->isVisible())
                screen->done(0);
        });
        program->mainForm().runItem(QLatin1String(item), request);
        // Catches a menu item that returns without showing anything modal: the checks in `drive`
        // would then not have run, and the test would pass for nothing.
        EXPECT_TRUE(driven);
    }

    // Takes the first account of the finder the next key or click opens.
    static void takeFirstAccount()
    {
        // Call this before the key that opens the finder. The finder is modal too, so a call
        // placed after that key would come too late to work on it.
        QTimer::singleShot(0, [] {
            auto* finder = qobject_cast<Tc_bul_F*>(QApplication::activeModalWidget());
            if (!finder) {
                ADD_FAILURE() << "no account finder shown";
                return;
            }
            // Return goes to the grid itself and so takes the row the finder opens on; no search
            // text is typed.
            QTest::keyClick(finder->grid(), Qt::Key_Return);
        });
    }

    // Gives the first column of the first row as a number, with `binds` filling the question marks
    // in order. No row gives 0, the same as a stored 0, so an expected 0 does not prove that a row
    // exists.
    double scalar(const QString& sql, const QVariantList& binds = {})
    {
        db::Query q(folder.companyDatabase(), sql);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        q.open();
        return q.eof() ? 0.0 : q.field(0).asFloat();
    }

    // Types into a cell as the keyboard does: the first key opens the editor, Enter writes.
    static void typeCell(ui::DbGrid* grid, int column, const QString& text)
    {
        grid->setFocus();
        // Stays on the current row. With no current cell row() is -1, and max lifts it to row 0.
        grid->setCurrentIndex(grid->model()->index(std::max(grid->currentIndex().row(), 0), column));
        // The text must not be empty, and its first character must exist in Latin-1. For "not1"
        // the grid gets 'n', which opens the editor, and the editor gets "ot1".
        QTest::keyClick(grid, text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        // Focus still on the grid means that no editor opened. The ASSERT leaves only this helper,
        // so the caller goes on and its own checks must notice the missing text.
        ASSERT_NE(editor, grid);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(1); // the editor commits through a queued call
    }

    // Types over a box's text, as after a Tab into it.
    static void typeOver(QWidget* control, const QString& text)
    {
        // Selecting the old text makes the first key replace it; without that, "1000" would be
        // added to whatever the box already shows. A combo box has a line edit only when it is
        // editable, hence the second test on it.
        control->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
        kvtest::keys(control, text);
    }

    // Kept as a double because the fields are read with asFloat. Whole numbers of this size are
    // exact in a double, so comparing with EXPECT_EQ works.
    double account = 0;
};

// The amounts to follow: 1000 with 100 down leaves 900, which is three instalments of 300. Paying
// 250 more brings the paid total to 100 + 250 = 350 and the balance to 1000 - 350 = 650.
TEST_F(InstalmentScreens, ASaleMadeThroughTheScreenPlanGenerationPaymentAndBalances)
{
    // Filled in by the lambda and checked after the screen has closed; a value still at 0 means
    // that the steps stopped before a plan was generated.
    double planNo = 0;
    openAndDrive("aksitliSat1", [&](InstalmentScreen& screen) {
        EXPECT_EQ(screen.objectName(), QStringLiteral("Tt_sts_F"));
        EXPECT_TRUE(ui::isShown(instalments::taksitli_satis_ekrani));
        EXPECT_FALSE(screen.parametersShown()) << "the parameter panel starts folded";
        EXPECT_EQ(screen.upperPanel(), 0);
        EXPECT_FALSE(screen.paymentsShown());

        kvtest::press(screen, Qt::Key_F4);
        ASSERT_EQ(core::Data().taksit().state(), db::DataSetState::Insert);
        takeFirstAccount();
        kvtest::press(screen, Qt::Key_F9);
        // The finder had the activation while it was open, so the screen is made active again
        // before it gets more keys.
        kvtest::showActive(screen);
        EXPECT_FALSE(core::Data().taksit().isEditing()) << "the finder posts the plan";
        EXPECT_EQ(core::Data().taksit().fieldByName("CARINO").asFloat(), account);
        EXPECT_EQ(core::Data().taksit().fieldByName("CARIADI_SOYADI").asString(), QStringLiteral("Şükrü Işık"));
        EXPECT_FALSE(screen.riskPanelShown());

        kvtest::press(screen, Qt::Key_G, Qt::AltModifier);
        ASSERT_TRUE(screen.parametersShown());
        typeOver(screen.control("TAKSITLENECEK_TUTAR"), QStringLiteral("1000"));
        typeOver(screen.control("TAKSIT_PESINAT"), QStringLiteral("100"));
        typeOver(screen.control("TAKSIT_ADEDI"), QStringLiteral("3"));
        typeOver(screen.control("KUSURAT_HASSASIYETI"), QStringLiteral("0"));
        screen.button("SpeedButton_taksitlendir")->click();
        EXPECT_FALSE(screen.parametersShown()) << "the panel folds after a generation";
        planNo = core::Data().taksit().fieldByName("AUTO_TAKSIT_NO").asFloat();
        EXPECT_EQ(screen.button("SpeedButton_taksitlendir")->text(), QStringLiteral("Yeniden &Taksitlendir"));
        EXPECT_TRUE(screen.button("SpeedButton_uzerine_taksitlendir")->isEnabled());
        EXPECT_EQ(screen.rowsGrid()->model()->rowCount(), 4) << "the down payment and three instalments";
        kvtest::showActive(screen); // the progress window had the activation

        // A payment of 250 typed into the payments grid.
        kvtest::press(screen, Qt::Key_Right, Qt::AltModifier);
        ASSERT_TRUE(screen.paymentsShown());
        // F7 on a new payment left at 0 is refused: nothing is posted.
        kvtest::press(screen, Qt::Key_F5);
        ASSERT_EQ(core::Data().t_odeme().state(), db::DataSetState::Insert);
        // Registered before F7 because the box comes up during the key press itself, and the press
        // returns only after the box is answered.
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = "Uyarı", .text = "Taksit Ödeme Hareketinin Ödenen Tutarını Girmediniz!"});
        kvtest::press(screen, Qt::Key_F7);
        EXPECT_EQ(core::Data().t_odeme().state(), db::DataSetState::Insert);
        // The table state alone shows only that the row is still being entered; the query makes
        // sure that no movement with a zero amount reached the database.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND KPB_TUTAR = 0", {account}), 0);
        // Gets rid of the refused row before F5 begins another. The count of two payments after
        // closing confirms that it left nothing behind.
        kvtest::press(screen, Qt::Key_F8);

        // F5 opens the new payment on its amount: what is typed at once is the amount.
        kvtest::press(screen, Qt::Key_F5);
        ASSERT_EQ(core::Data().t_odeme().state(), db::DataSetState::Insert);
        ASSERT_EQ(QApplication::focusWidget(), screen.paymentsGrid());
        // Checked before any typing, because the first key goes to whichever cell is current.
        EXPECT_EQ(screen.paymentsGrid()->currentIndex().column(), 1);
        // typeCell is not used here: it picks the cell itself and would hide a payment opened on
        // the wrong column. The '2' opens the editor and "50" follows into it, which makes 250.
        QTest::keyClick(screen.paymentsGrid(), '2');
        ASSERT_NE(QApplication::focusWidget(), screen.paymentsGrid());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(1); // the editor commits through a queued call
        EXPECT_DOUBLE_EQ(core::Data().t_odeme().fieldByName("TAKSITLENEN_TUTAR").asFloat(), 250);
        EXPECT_EQ(core::Data().t_odeme().fieldByName("ISL_TUR").asString(), QStringLiteral("Nakit"));
        kvtest::showActive(screen);
        kvtest::press(screen, Qt::Key_F7);
        EXPECT_FALSE(core::Data().t_odeme().isEditing());

        // The tracking chart of the plan: previewed on A4, its rows on one page.
        PaperOfPreview preview;
        {
            // The runner is limited to this block, while `preview` is declared outside it because
            // its counts are read afterwards.
            report::ScopedPreviewRunner runner(preview);
            screen.button(QStringLiteral("SpeedButton_yazdir"))->click();
        }
        EXPECT_EQ(preview.runs, 1);
        EXPECT_EQ(preview.pages, 1);
        EXPECT_EQ(preview.paper, QStringLiteral("210x297"));
        kvtest::press(screen, Qt::Key_Escape);
        EXPECT_FALSE(screen.isVisible()) << "nothing pending: no question";
    });
    ASSERT_GT(planNo, 0);
    EXPECT_FALSE(ui::isShown(instalments::taksitli_satis_ekrani));
    // The table is shared by the whole program, so a filter left on it would hide plans from
    // whatever reads it next.
    EXPECT_TRUE(core::Data().taksit().filter().isEmpty()) << "the plans' filter goes with the screen";

    // TAKSIT_TURU holds the side of the plan: 1 for one made on the sale screen, 0 or null for one
    // made on the purchase screen.
    EXPECT_EQ(scalar("SELECT TAKSIT_TURU FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 1);
    // Instalments and payments share the table t_hrkt and are told apart by LOGICAL1, which is 1
    // on a payment. COALESCE makes a null count as an instalment row, giving the down payment and
    // three instalments, 4 in all.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0", {planNo}), 4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND LOGICAL1 = 1", {planNo}), 2)
        << "the down payment's cash payment and the typed one";
    EXPECT_DOUBLE_EQ(scalar("SELECT TOPLAM_TAKSITLENEN_TUTAR FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 1000);
    // 100 down plus the 250 typed into the grid.
    EXPECT_DOUBLE_EQ(scalar("SELECT TOPLAM_ODENEN_TUTAR FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 350);
    EXPECT_DOUBLE_EQ(scalar("SELECT TOPLAM_BAKIYE FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 650);
    // The payment is laid over the first open instalment: 250 of its 300.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0 AND "
                     "ODEME_DURUMU = 'Eksik Ödeme' AND ODENEN_TUTAR = 250",
                     {planNo}),
              1);
    // The account is new and this plan is its only business, so its TL balance must equal the 650
    // still open on the plan.
    EXPECT_DOUBLE_EQ(scalar("SELECT COALESCE(HAREKET_BORC, 0) - COALESCE(HAREKET_ALACAK, 0) FROM bakiye WHERE "
                            "CARINO = ? AND PARASIMGE = 'TL'",
                            {account}),
                     650);
}

// Both screens work on the one table taksit, so each has to mark the plans it makes and list only
// those of its own side.
TEST_F(InstalmentScreens, APlanMadeOnThePurchaseScreenIsAPurchasePlanTheSaleScreenDoesNotList)
{
    openAndDrive("aksitliAl1", [&](InstalmentScreen& screen) {
        EXPECT_EQ(screen.objectName(), QStringLiteral("Tt_als_F"));
        kvtest::press(screen, Qt::Key_F4);
        takeFirstAccount();
        kvtest::press(screen, Qt::Key_F9);
        kvtest::showActive(screen);
        // The finder has already posted the plan, so openAndDrive can close the screen with
        // done(0) and the row stays.
        EXPECT_FALSE(core::Data().taksit().isEditing());
    });
    // Shows that the purchase plan is stored; otherwise the empty list on the sale screen below
    // would prove nothing.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM taksit WHERE COALESCE(TAKSIT_TURU, 0) = 0 AND CARINO = ?", {account}), 1);
    openAndDrive("aksitliSat1", [&](InstalmentScreen&) {
        EXPECT_TRUE(core::Data().taksit().isEmpty()) << "the sale screen lists sale plans only";
    });
}

// Closing asks for each source in edit in turn: the plan, the instalment row, the payment row.
TEST_F(InstalmentScreens, ClosingAsksForEachEditedSourceInTurn)
{
    // A plan with rows to edit.
    openAndDrive("aksitliSat1", [&](InstalmentScreen& screen) {
        // This plan serves all nine cases below. It is generated with two instalments because the
        // "row" cases need an instalment row to type into.
        kvtest::press(screen, Qt::Key_F4);
        takeFirstAccount();
        kvtest::press(screen, Qt::Key_F9);
        kvtest::showActive(screen);
        kvtest::press(screen, Qt::Key_G, Qt::AltModifier);
        typeOver(screen.control("TAKSITLENECEK_TUTAR"), QStringLiteral("600"));
        typeOver(screen.control("TAKSIT_ADEDI"), QStringLiteral("2"));
        screen.button("SpeedButton_taksitlendir")->click();
        kvtest::showActive(screen);
    });
    const QString planQuestion = QStringLiteral("Taksit Bilgilerindeki Son Değişiklikleri Kaydetmek İster Misiniz?");
    const QString rowQuestion = QStringLiteral("Taksit Haraketlerindeki Değişiklikleri Kaydetmek İster Misiniz?");
    // One edited source with one answer. Yes closes and stores, No closes and drops the text,
    // Cancel leaves the screen open with the edit still pending, so `kept` is true for Yes alone.
    struct Case {
        const char* name;
        const char* source; // "plan", "row", "payment"
        ui::Answer answer;
        bool staysOpen;
        bool kept; // the typed text stored
    };
    const Case cases[] = {
        {"plan, Yes posts", "plan", ui::Answer::Yes, false, true},
        {"plan, No cancels", "plan", ui::Answer::No, false, false},
        {"plan, Cancel keeps the screen", "plan", ui::Answer::Cancel, true, false},
        {"row, Yes posts", "row", ui::Answer::Yes, false, true},
        {"row, No cancels", "row", ui::Answer::No, false, false},
        {"row, Cancel keeps the screen", "row", ui::Answer::Cancel, true, false},
        {"payment, Yes posts", "payment", ui::Answer::Yes, false, true},
        {"payment, No cancels", "payment", ui::Answer::No, false, false},
        {"payment, Cancel keeps the screen", "payment", ui::Answer::Cancel, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case types its own text, "not1" to "not9". What an earlier Yes stored can therefore
        // not be counted for a later case.
        const QString text = QStringLiteral("not%1").arg(++n);
        const QString source = QLatin1String(c.source);
        openAndDrive("aksitliSat1", [&](InstalmentScreen& screen) {
            db::Table* table = nullptr;
            if (source == QLatin1String("plan")) {
                table = &core::Data().taksit();
                kvtest::showActive(screen);
                // The screen opens on upper panel 0, so the panel with the note box is brought to
                // the front before typing.
                screen.showUpperPanel(1);
                typeOver(screen.control("GENEL_ACIKLAMA"), text);
                kvtest::press(screen, Qt::Key_Tab);
            } else {
                const bool payment = source == QLatin1String("payment");
                // Payments and instalment rows have separate tables in core::Data(), each with its
                // own edit state, so the checks must watch the one being typed into.
                table = payment ? &core::Data().t_odeme() : &core::Data().t_hrkt();
                screen.showPayments(payment);
                if (payment)
                    kvtest::press(screen, Qt::Key_F5);
                // The new payment gets an amount first: one left at 0 is refused with a warning,
                // so the Yes case could not store it.
                if (payment)
                    typeCell(screen.paymentsGrid(), 1, QStringLiteral("10"));
                // Column 8 of the payments grid and column 10 of the rows grid are the cells whose
                // text lands in ACIKLAMA, the field queried below.
                typeCell(payment ? screen.paymentsGrid() : screen.rowsGrid(), payment ? 8 : 10, text);
            }
            ASSERT_TRUE(table->isEditing());
            // The plan has its own question, while an instalment row and a payment are asked about
            // in the same words.
            boxes->expectMessage(c.answer,
                                 {.title = QStringLiteral("Soru"),
                                  .text = source == QLatin1String("plan") ? planQuestion : rowQuestion});
            // reject() is the way out that asks; the done(0) in openAndDrive would close the
            // screen without the question under test.
            screen.reject();
            EXPECT_EQ(screen.isVisible(), c.staysOpen);
            if (c.staysOpen) {
                EXPECT_TRUE(table->isEditing());
                // The edit kept alive by Cancel is dropped here, so the done(0) that follows does
                // not leave it on the shared table for the next case.
                table->cancel();
            }
            EXPECT_FALSE(table->isEditing());
        });
        const char* field = source == QLatin1String("plan") ? "GENEL_ACIKLAMA" : "ACIKLAMA";
        // Both kinds of row are stored in t_hrkt, so a payment's text is looked for there as well,
        // though it was typed through t_odeme.
        const char* from = source == QLatin1String("plan") ? "taksit" : "t_hrkt";
        EXPECT_EQ(
            scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(from), QLatin1String(field)),
                {text}),
            c.kept ? 1 : 0);
        // All three tables are checked, not just the edited one, because they outlive the screen
        // and a pending edit would carry over into the next case.
        EXPECT_FALSE(core::Data().taksit().isEditing());
        EXPECT_FALSE(core::Data().t_hrkt().isEditing());
        EXPECT_FALSE(core::Data().t_odeme().isEditing());
    }
}

// A plan begun with F4 and closed at once holds nothing the user gave it: the screen closes without
// the save question and stores nothing. One letter typed into it brings the question back.
TEST_F(InstalmentScreens, APlanJustBegunWithF4ClosesWithoutTheQuestion)
{
    // Comparing with the count from before keeps the test independent of how many plans the
    // database starts with.
    const double plansBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM taksit"));
    openAndDrive("aksitliSat1", [&](InstalmentScreen& screen) {
        kvtest::press(screen, Qt::Key_F4);
        // Makes sure that a plan really was begun; with nothing in edit, a close without a
        // question would show nothing.
        ASSERT_EQ(core::Data().taksit().state(), db::DataSetState::Insert);
        kvtest::press(screen, Qt::Key_Escape);
        EXPECT_FALSE(screen.isVisible()) << "closed at the first Esc";
        EXPECT_FALSE(core::Data().taksit().isEditing());
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM taksit")), plansBefore);

    openAndDrive("aksitliSat1", [&](InstalmentScreen& screen) {
        kvtest::press(screen, Qt::Key_F4);
        screen.showUpperPanel(1);
        typeOver(screen.control("GENEL_ACIKLAMA"), QStringLiteral("a"));
        kvtest::press(screen, Qt::Key_Tab);
        // The answer is No, so this half also ends with nothing stored and the same count holds at
        // the end.
        boxes->expectMessage(ui::Answer::No,
                             {.title = QStringLiteral("Soru"),
                              .text = QStringLiteral("Taksit Bilgilerindeki Son Değişiklikleri Kaydetmek İster Misiniz?")});
        kvtest::press(screen, Qt::Key_Escape);
        EXPECT_FALSE(screen.isVisible());
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM taksit")), plansBefore);
}

// Handed over from the account movement screen ("Taksit"): an account without a plan gets a new,
// unsaved plan with the hint and the open parameters; an account whose plan has rows shows its
// payments.
TEST_F(InstalmentScreens, HandedAnAccountOverFromTheMovementScreen)
{
    // Only the account is given, so the screen itself must find out whether that account has a
    // plan yet.
    const core::OpenRequest handOver{.account = account};
    // Registered once for three openings of the screen: only the first finds the account without a
    // plan. It has to be in place before the call, since the hint belongs to the opening.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QString(),
                          .text = QStringLiteral("Henüz taksitlendirmesi oluşturulmamış.\r\rLütfen, öncelikle taksit "
                                                 "bilgilerini girerek \"Taksitlendir\" butonuna tıklayınız.. "),
                          .icon = ui::Icon::Information});
    openAndDrive("aksitliSat1", handOver, [&](InstalmentScreen& screen) {
        db::Table& t = core::Data().taksit();
        EXPECT_EQ(t.state(), db::DataSetState::Insert) << "left unsaved for the user";
        EXPECT_EQ(t.fieldByName("CARINO").asFloat(), account);
        EXPECT_EQ(t.fieldByName("CARIADI_SOYADI").asString(), QStringLiteral("Şükrü Işık"));
        // Comes from EVTEL of the account posted in SetUp: the new plan takes over the account's
        // phone as well as its name.
        EXPECT_EQ(t.fieldByName("CARIEVTEL").asString(), QStringLiteral("0212 555 11 22"));
        EXPECT_TRUE(screen.parametersShown());
        typeOver(screen.control("TAKSITLENECEK_TUTAR"), QStringLiteral("500"));
        // Generating also saves the plan. The screen is then closed by done(0), which posts
        // nothing, and yet the count below finds one plan.
        screen.button("SpeedButton_taksitlendir")->click();
        kvtest::showActive(screen);
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM taksit WHERE CARINO = ?", {account}), 1);

    openAndDrive("aksitliSat1", handOver, [&](InstalmentScreen& screen) {
        EXPECT_FALSE(core::Data().taksit().isEditing());
        EXPECT_EQ(core::Data().taksit().fieldByName("CARINO").asFloat(), account);
        EXPECT_TRUE(screen.paymentsShown()) << "the plan has rows: its payments in front";
        EXPECT_FALSE(screen.parametersShown());
    });
    // Opened afterwards from the menu: no hint, no hand-over.
    openAndDrive("aksitliSat1", [&](InstalmentScreen& screen) { EXPECT_FALSE(screen.paymentsShown()); });
    // Still one: neither the second hand-over nor the plain opening added a plan.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM taksit WHERE CARINO = ?", {account}), 1);
}

// The whole road: the account movement screen of the running program, a movement of kind "Taksit",
// its "TAKSİT" button; the sale screen opens on that account.
TEST_F(InstalmentScreens, TheMovementScreensTaksitButtonOpensTheSaleScreenOnItsAccount)
{
    // openMovementScreen is given no account, so the shared account table is first placed on the
    // one the screen is to work with.
    ASSERT_TRUE(core::Data().cari().locate(QStringLiteral("AUTO_CARINO"), {account}));
    bool saleShown = false;
    // Polling replaces the single timer of openAndDrive because more than one modal window comes
    // up during the one blocking call. Each tick looks at the window in front and acts on its
    // type.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* screen = qobject_cast<InstalmentScreen*>(modal)) {
            // Stopped first, so that no further tick works on the sale screen while it is being
            // checked and closed.
            poll.stop();
            saleShown = true;
            EXPECT_EQ(core::Data().taksit().fieldByName("CARINO").asFloat(), account);
            EXPECT_TRUE(screen->parametersShown());
            screen->done(0);
        } else if (modal && modal->objectName() == QLatin1String("c_hrkt_F") && !modal->property("kvDriven").toBool()) {
            // Marks the window before anything is clicked. Later ticks may still find it in front,
            // and without the mark they would set the fields and click again.
            modal->setProperty("kvDriven", true);
            db::Table& movement = core::Data().c_hrkt();
            // The screen may already have a movement in edit, so a new one is added only when
            // there is none.
            if (!movement.isEditing())
                movement.append();
            // Set before the button is looked up, because the hand-over is offered for a movement
            // of this kind.
            movement.fieldByName("ISL_TUR").setAsString(QStringLiteral("Taksit"));
            auto* pick = modal->findChild<QPushButton*>(QStringLiteral("oxButton_cek_senet_sec"));
            ASSERT_TRUE(pick);
            EXPECT_TRUE(pick->isEnabled()) << "the running program installs the hand-over";
            pick->click();
        }
    });
    // All the boxes on this road are registered up front, as they come up while the single call
    // below is running. The middle one, an information box without a title, has the form of the
    // hint for an account that has no plan yet.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("BİLGİ")});
    boxes->expectMessage(ui::Answer::Ok, {.title = QString(), .icon = ui::Icon::Information});
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
    poll.start();
    accounts::openMovementScreen(&program->mainForm(), false);
    // Needed when the sale screen never came: the timer would otherwise still be running after the
    // call.
    poll.stop();
    EXPECT_TRUE(saleShown);
}

// An instalment invoice saved without a plan (written as the save engine leaves it).
double saveInstalmentInvoice(const kvtest::ProgramFolderFixture& folder, double account, bool sale)
{
    // Written with SQL so that no invoice screen is involved. The tests rely on these values: 1200
    // becomes the amount of the plan and the text in ALPHA8 its description. C_HESAP is 0, so the
    // invoice is held in TL.
    db::Query header(
        folder.companyDatabase(),
        QStringLiteral("INSERT INTO fatura (FAT_TURU, HESAP, ADI, SOYADI, TICUNV, ADRESI, CARINO, KPB_GENTOP, "
                       "DVZ_GENTOP, C_HESAP, ALPHA8, FAT_TAR, FAT_SAAT, GIRIS_TURU, ISL_TUR) VALUES (?, 'Taksit', "
                       "'Şükrü', 'Işık', 'Şükrü Işık', 'Kadıköy', ?, 1200, 0, 0, 'Buzdolabı,Fırın', '2026-03-02', "
                       "'10:00:00', 'Fatura', 'Nakit')"));
    header.addBindValue(sale ? 1 : 0);
    header.addBindValue(account);
    header.exec();
    // The number the database gave the header, taken so that the invoice line below can point to
    // it through FATNO.
    const double fatno = double(header.lastInsertId());
    db::Query line(folder.companyDatabase(),
                   QStringLiteral("INSERT INTO f_hrkt (FATNO, FAT_TURU, CINSI, MIKTAR, BIRIM, KPB_FIYATI, KPB_TUTARI) "
                                  "VALUES (?, ?, 'Buzdolabı', 1, 'Adet', 1200, 1200)"));
    line.addBindValue(fatno);
    line.addBindValue(sale ? 1 : 0);
    line.exec();
    // The rows were inserted behind the open tables, which would go on showing their old contents.
    // A table that is not active needs no refresh.
    for (db::Table* t : {&core::Data().fatura(), &core::Data().f_hrkt()})
        if (t->isActive())
            t->refresh();
    return fatno;
}

// The road between an invoice and its plan: "&Taksitlendir" on the saved instalment invoice opens
// the sale screen on a new plan made from the invoice; "Fatura" brings the invoice back, whose
// "&Taksit Bilgisi" then opens the same plan again.
TEST_F(InstalmentScreens, AnInvoiceHandsItsPlanOverAndTheButtonsLeadBackAndForth)
{
    db::Table& cari = core::Data().cari();
    ASSERT_TRUE(cari.locate(QStringLiteral("AUTO_CARINO"), {account}));
    cari.edit();
    // Differs from the 'Kadıköy' on the invoice, so the check below can tell which of the two
    // addresses the plan took.
    cari.fieldByName("IS_ADRESI").setAsString(QStringLiteral("Moda Cad. 5"));
    cari.post();
    const double fatno = saveInstalmentInvoice(folder, account, true);
    ASSERT_GT(fatno, 0);

    // Counts the screens passed: 0 the invoice, 1 the sale screen with a new plan, 2 the invoice
    // again, 3 the sale screen with the saved plan, 4 the end.
    int stage = 0;
    double planNo = 0;
    // Guarded: a screen made after another one closed may take its address.
    QPointer<QWidget> handled;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Each window is worked on once; later ticks that still find it in front do nothing.
        if (!modal || modal == handled)
            return;
        if (auto* invoice = qobject_cast<invoices::InvoiceScreen*>(modal)) {
            // A window that is not visible yet, or that shows up out of turn, is left without
            // being marked as handled, so a later tick can still take it.
            if (!invoice->isVisible() || (stage != 0 && stage != 2))
                return;
            handled = modal;
            EXPECT_EQ(core::Data().fatura().fieldByName("AUTO_FATNO").asFloat(), fatno) << "stage " << stage;
            QPushButton* instalment = invoice->button(QStringLiteral("SpeedButton_taksit"));
            EXPECT_TRUE(instalment->isVisibleTo(invoice));
            EXPECT_TRUE(instalment->isEnabled()) << "the running program serves the hand-over";
            // The caption depends on whether the invoice has a plan: none at stage 0, the one
            // saved at stage 1 by stage 2.
            EXPECT_EQ(instalment->text(),
                      stage == 0 ? QStringLiteral("&Taksitlendir") : QStringLiteral("&Taksit Bilgisi"));
            // Raised before the click, so whatever the click sets off already finds the new stage.
            ++stage;
            instalment->click();
        } else if (auto* screen = qobject_cast<InstalmentScreen*>(modal)) {
            if (!screen->isVisible())
                return;
            handled = modal;
            kvtest::showActive(*screen);
            // Moves the focus out of the text boxes, since a line edit uses Ctrl+Right itself to
            // jump by a word.
            screen->rowsGrid()->setFocus();
            db::Table& t = core::Data().taksit();
            if (stage == 1) {
                EXPECT_EQ(t.state(), db::DataSetState::Insert) << "a new plan, left unsaved for the user";
                EXPECT_EQ(t.fieldByName("FATURAYSA_AUTOFATNO").asFloat(), fatno);
                EXPECT_TRUE(t.fieldByName("CARI_FATURA").asBoolean());
                EXPECT_TRUE(t.fieldByName("TAKSIT_TURU").asBoolean());
                EXPECT_EQ(t.fieldByName("CARIADI_SOYADI").asString(), QStringLiteral("Şükrü Işık"));
                EXPECT_EQ(t.fieldByName("CARIIS_ADRES").asString(), QStringLiteral("Moda Cad. 5"))
                    << "the account's work address";
                EXPECT_EQ(t.fieldByName("CARIKODU").asString(), QStringLiteral("SUKRU"));
                EXPECT_EQ(t.fieldByName("CARINO").asFloat(), account);
                EXPECT_EQ(t.fieldByName("TAKSIT_ACIKLAMASI").asString(), QStringLiteral("Buzdolabı,Fırın"));
                EXPECT_DOUBLE_EQ(t.fieldByName("TAKSITLENECEK_TUTAR").asFloat(), 1200);
                EXPECT_EQ(t.fieldByName("PARA_BIRIMI").asString(), QStringLiteral("TL"));
                EXPECT_DOUBLE_EQ(t.fieldByName("TAKSIT_TUTARI").asFloat(), 1200) << "the amount rules ran";
                EXPECT_TRUE(screen->stockPanelOffered());
                EXPECT_FALSE(screen->button(QStringLiteral("caribul"))->isEnabled()) << "the invoice's account stays";
                // Two steps from panel 0, by way of panel 1, to panel 2.
                kvtest::press(*screen, Qt::Key_Right, Qt::ControlModifier);
                kvtest::press(*screen, Qt::Key_Right, Qt::ControlModifier);
                EXPECT_EQ(screen->upperPanel(), 2) << "the STOK panel";
                // "Fatura" waits for the plan to be saved.
                boxes->expectMessage(ui::Answer::Ok,
                                     {.title = QStringLiteral("Uyarı"),
                                      .text = QStringLiteral("Taksit İşleminizi Tamamladıysanız,Önce "
                                                             "İşleminizi Kaydedin.")});
                screen->button(QStringLiteral("SpeedButton_fatura"))->click();
                EXPECT_TRUE(screen->isVisible());
                // F2 saves the plan. Its number is read only after that, to be compared when the
                // plan is opened again at stage 3.
                kvtest::press(*screen, Qt::Key_F2);
                EXPECT_FALSE(t.isEditing());
                planNo = t.fieldByName("AUTO_TAKSIT_NO").asFloat();
                ++stage;
                screen->button(QStringLiteral("SpeedButton_fatura"))->click();
                EXPECT_FALSE(screen->isVisible()) << "the screen closes for the invoice";
            } else {
                EXPECT_FALSE(t.isEditing());
                EXPECT_EQ(t.fieldByName("AUTO_TAKSIT_NO").asFloat(), planNo) << "the same plan, not a second one";
                EXPECT_TRUE(screen->stockPanelOffered());
                ++stage;
                poll.stop();
                screen->done(0);
            }
        }
    });
    poll.start();
    // This one call carries the whole road and returns only when the last sale screen has closed,
    // so the stage can be checked right after it.
    program->mainForm().runItem(QStringLiteral("SatFaturas1"), {.invoice = fatno});
    poll.stop();
    EXPECT_EQ(stage, 4);
    EXPECT_GT(planNo, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM taksit WHERE FATURAYSA_AUTOFATNO = ?", {fatno}), 1);
}

// A plan made from an invoice takes the invoice's side and its total in the currency the invoice is
// held in; "Fatura" hands the invoice back to the invoice screen of that side.
TEST_F(InstalmentScreens, APlanMadeFromAnInvoiceTakesItsSideAndTheCurrencyItIsHeldIn)
{
    // The currency card is added before the cases run because the second one holds its invoice in
    // USD.
    db::Table& cards = core::Data().dvz_brm();
    cards.append();
    cards.fieldByName("SIMGESI").setAsString(QStringLiteral("USD"));
    cards.fieldByName("ADI").setAsString(QStringLiteral("Amerikan Doları"));
    cards.post();
    // The invoice held in USD keeps its TL total of 1200 next to the 40 USD, so an amount of 40
    // shows that the plan took the total of the right currency.
    const struct {
        bool sale;
        bool heldInCurrency;
        const char* item;
        double total;
        const char* currency;
        core::InstalmentHandOff code;
    } cases[] = {
        {true, false, "aksitliSat1", 1200, "TL", core::InstalmentHandOff::SalesInvoice},
        {true, true, "aksitliSat1", 40, "USD", core::InstalmentHandOff::SalesInvoice},
        {false, false, "aksitliAl1", 1200, "TL", core::InstalmentHandOff::PurchaseInvoice},
    };
    // The menu's router follows the screen's result: the side's invoice command, recorded here.
    QStringList routed;
    // Both invoice commands are replaced by recorders, so no invoice screen opens and openAndDrive
    // can return. `item` is captured by value because each recorder has to keep its own name after
    // the loop moves on.
    double routedInvoice = 0;
    for (const char* item : {"SatFaturas1", "AlFaturas1"})
        program->mainForm().setCommand(QString::fromLatin1(item),
                                       [&routed, &routedInvoice, item](const core::OpenRequest& request) {
                                           routed << QString::fromLatin1(item);
                                           routedInvoice = request.invoice;
                                       });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.heldInCurrency ? " USD" : " TL"));
        const double fatno = saveInstalmentInvoice(folder, account, c.sale);
        if (c.heldInCurrency) {
            db::Query q(
                folder.companyDatabase(),
                QStringLiteral("UPDATE fatura SET C_HESAP = 1, DVZ_GENTOP = 40, DVZ_SMG = 'USD' WHERE AUTO_FATNO = ?"));
            q.addBindValue(fatno);
            q.exec();
            // The helper refreshed the table before this update, so it has to be read again to
            // show the USD total.
            core::Data().fatura().refresh();
        }
        openAndDrive(c.item, {.invoice = fatno}, [&](InstalmentScreen& screen) {
            db::Table& t = core::Data().taksit();
            ASSERT_EQ(t.state(), db::DataSetState::Insert);
            EXPECT_EQ(t.fieldByName("TAKSIT_TURU").asBoolean(), c.sale);
            EXPECT_EQ(t.fieldByName("FATURAYSA_AUTOFATNO").asFloat(), fatno);
            EXPECT_DOUBLE_EQ(t.fieldByName("TAKSITLENECEK_TUTAR").asFloat(), c.total);
            EXPECT_EQ(t.fieldByName("PARA_BIRIMI").asString(), QString::fromLatin1(c.currency));
            kvtest::showActive(screen);
            screen.rowsGrid()->setFocus();
            kvtest::press(screen, Qt::Key_F2);
            ASSERT_FALSE(t.isEditing());
            screen.button(QStringLiteral("SpeedButton_fatura"))->click();
            EXPECT_FALSE(screen.isVisible());
            // Read inside the lambda, while the closed screen still exists as an object.
            EXPECT_EQ(screen.handOff().code, c.code);
            EXPECT_EQ(screen.handOff().request.invoice, fatno);
        });
        // Checked after openAndDrive, because the router acts on the result once the screen has
        // closed. Comparing the whole list also shows that the command ran exactly once and that
        // the other side's did not.
        EXPECT_EQ(routed, QStringList{QString::fromLatin1(c.sale ? "SatFaturas1" : "AlFaturas1")});
        EXPECT_EQ(routedInvoice, fatno) << "the router gives the invoice to the invoice command";
        routed.clear();
    }
    // Of the three plans made, only the last belongs to the purchase side.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM taksit WHERE COALESCE(TAKSIT_TURU, 0) = 0"), 1);
}

// "&Yazdır" previews the tracking chart of the plan shown: the compact one for a sale when the
// company says so, the full one otherwise and always on the purchase screen.
TEST_F(InstalmentScreens, ThePrintButtonPreviewsTheChartOfTheSideAndTheSetting)
{
    // The third case leaves the compact setting on and still expects A4, which shows that the
    // purchase screen pays no heed to it.
    const struct {
        const char* item;
        bool compact;
        const char* paper;
    } cases[] = {
        {"aksitliSat1", false, "210x297"},
        {"aksitliSat1", true, "120x100"},
        {"aksitliAl1", true, "210x297"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.compact ? " compact" : " full"));
        // The setting is posted before the screen is opened, so it is in place when the chart is
        // printed.
        db::Table& settings = core::Data().i_ayar();
        settings.edit();
        settings.fieldByName("LOGICAL7").setAsBoolean(c.compact);
        settings.post();
        // Made anew for each case, so `runs` counts the previews of that case alone. The runner
        // covers the whole visit to the screen.
        PaperOfPreview preview;
        report::ScopedPreviewRunner runner(preview);
        openAndDrive(c.item, [&](InstalmentScreen& screen) {
            // True for the first case of each side. The second sale case finds the plan made in
            // the first and goes straight to printing.
            if (core::Data().taksit().isEmpty()) {
                screen.button(QStringLiteral("SpeedButton_yazdir"))->click();
                EXPECT_EQ(preview.runs, 0) << "no plan, no chart";
                kvtest::press(screen, Qt::Key_F4);
                takeFirstAccount();
                kvtest::press(screen, Qt::Key_F9);
                kvtest::showActive(screen);
            }
            QPushButton* print = screen.button(QStringLiteral("SpeedButton_yazdir"));
            print->click();
            EXPECT_TRUE(print->isEnabled()) << "enabled again after the preview";
        });
        // Exactly one, even where the button was also clicked with no plan listed: that click
        // opens no preview.
        EXPECT_EQ(preview.runs, 1);
        EXPECT_EQ(preview.pages, 1);
        EXPECT_EQ(preview.paper, QString::fromLatin1(c.paper));
    }
}

} // namespace

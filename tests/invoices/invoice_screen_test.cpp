// The invoice screens driven from the keyboard: a sales invoice written with F9, F5, a quantity
// typed into the grid and F2, reopened and changed; the close question answered each way, and not
// asked about an empty new invoice; the focus after a barcode's "Bul && Ekle"; the start of each
// side; the purchase order built from marked cards, also from the stock list's order frame.

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "documents/document_session.h"
#include "invoices/invoice_document.h"
#include "../support/screen_test_support.h"
#include "accounts/forms/c_bul_U.h"
#include "core/forms/Menu_U.h"
#include "core/rights/rights.h"
#include "core/startup/startup_services.h"
#include "db/query.h"
#include "db/table.h"
#include "invoice_fixture.h"
#include "invoices/account_into_invoice.h"
#include "invoices/entry_ranges.h"
#include "invoices/forms/F_als_U.h"
#include "invoices/forms/F_sts_U.h"
#include "invoices/forms/invoice_start.h"
#include "invoices/forms/invoices_screens.h"
#include "invoices/invoice_flags.h"
#include "stock/forms/rs_lst_U.h"
#include "stock/forms/stock_screens.h"
#include "stock/stock_state.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

using platform::appState;
using platform::FlagGuard;

// The fixture stands in for the two finders that F9 and F5 open: instead of a dialog, each picker
// answers at once from chosenAccount_ or chosenCard_. A test sets these before it presses the key.
// The helpers below type into the grid as a user would, so the cell editor and its checks take
// part in each test.
class InvoiceScreens : public InvoiceTest {
protected:
    InvoiceScreens()
    {
        // The finders answer with the account and the card the test names.
        previousPickers_ = invoices::setInvoicePickers(
            {[this] { return chosenAccount_ > 0 && data().cari_2().locate("AUTO_CARINO", {chosenAccount_}); },
             [this](const std::optional<QString>&, bool) {
                 // The pick carries just the chosen flag. Which card it is shows from the row that
                 // locate leaves current in stok_2, and the account picker above works the same
                 // way with cari_2.
                 const bool chosen = chosenCard_ > 0 && data().stok_2().locate("AUTO_STOKNO", {chosenCard_});
                 return stock::StockPick{.chosen = chosen};
             }});
    }
    // The pickers are shared by the whole program and the lambdas hold this, so the former ones go
    // back before the fixture is gone. Otherwise a later test would call into a destroyed object.
    ~InvoiceScreens() override { invoices::setInvoicePickers(previousPickers_); }

    // Types into the quantity cell of the current line and leaves it with Enter.
    void typeQuantity(invoices::InvoiceScreen& screen, const QString& quantity)
    {
        typeCell(screen, "MIKTAR", quantity);
    }

    // Types into a cell of the current line and leaves it with Enter.
    void typeCell(invoices::InvoiceScreen& screen, const QString& field, const QString& quantity)
    {
        ui::DbGrid* grid = screen.grid();
        // The column is looked up by its field name, so the tests do not depend on the order of
        // the grid's columns. An ASSERT that fails in here leaves this helper and not the test
        // that called it.
        int column = -1;
        for (int i = 0; i < int(grid->columns().size()); ++i)
            if (grid->columns()[size_t(i)].field == field)
                column = i;
        ASSERT_GE(column, 0);
        grid->setFocus();
        // A grid without a current cell reports row -1, which max turns into the first row.
        // Otherwise the row stays and just the column changes.
        grid->setCurrentIndex(grid->model()->index(std::max(0, grid->currentIndex().row()), column));
        // The text is split: the first character goes to the grid, which opens the cell editor,
        // and the rest goes to the widget that then has the focus. For "150" the grid gets "1" and
        // the editor "50". The text must not be empty, since at(0) needs a character.
        QTest::keyClick(grid, quantity.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid) << "typing opens the cell editor";
        QTest::keyClicks(editor, quantity.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(1); // the editor writes through a queued call
    }

    // The invoice defaults of dty_ayar.
    void setDefaults(const char* field, bool on)
    {
        db::Table& defaults = data().dty_ayar();
        // All defaults live in one row. The first call on an empty table creates it and later
        // calls change that same row, so two fields set one after the other end up side by side.
        if (defaults.isEmpty())
            defaults.append();
        else
            defaults.edit();
        defaults.fieldByName(QLatin1String(field)).setAsBoolean(on);
        defaults.post();
    }

    // Zero, the starting value, makes the finder answer that nothing was chosen, as if the user
    // had dismissed it.
    double chosenAccount_ = 0;
    double chosenCard_ = 0;

private:
    invoices::InvoicePickers previousPickers_;
};

// The whole life of one invoice in one test: while it is edited its header is in f_tmp and its
// lines are in fh_tmp, F2 writes them to fatura and f_hrkt, and the second F2 must change those
// rows instead of adding new ones.
TEST_F(InvoiceScreens, AKeyboardOnlySalesInvoiceIsWrittenReopenedAndChanged)
{
    chosenAccount_ = addAccount("Ali Bakkal");
    Card vida{"Vida"};
    vida.sales[0] = 10;
    vida.sKdv = 18;
    chosenCard_ = addCard(vida);

    invoices::TF_sts_F screen(data());
    showActive(screen);
    ASSERT_TRUE(screen.editor().isEditing()) << "a company without sales invoices starts a new one";
    EXPECT_EQ(screen.titleLabel()->text(), "SATIŞ FATURASI");

    press(screen, Qt::Key_F9);
    EXPECT_EQ(data().f_tmp().fieldByName("CARINO").asFloat(), chosenAccount_);
    EXPECT_EQ(data().f_tmp().fieldByName("TICUNV").asString(), "Ali Bakkal");

    press(screen, Qt::Key_F5);
    ASSERT_EQ(data().fh_tmp().recordCount(), 1);
    EXPECT_EQ(data().fh_tmp().fieldByName("CINSI").asString(), "Vida");
    typeQuantity(screen, "3");
    // The first number counts the lines and the second adds up their quantities: one line of 3
    // pieces reads 1 and 3.
    EXPECT_EQ(screen.statusText()->text(), " Listelenen Kayıt Sayısı = 1  -  Listedeki Parça Sayısı = 3");

    press(screen, Qt::Key_F2);
    ASSERT_FALSE(screen.editor().isEditing());
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura WHERE FAT_TURU = 1"), 1);
    // No condition is needed, because the count above has just shown that one invoice exists. The
    // key is kept for checking that the second save changes the same invoice.
    const double fatno = scalar("SELECT AUTO_FATNO FROM fatura");
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ?", {fatno}), 3);
    // Three pieces at the card's price of 10 make 30. The 18 set in sKdv adds nothing on top of
    // that total.
    EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura"), 30);
    EXPECT_EQ(scalar("SELECT CARINO FROM fatura"), chosenAccount_);
    EXPECT_EQ(stockMovements(fatno), 1);
    EXPECT_EQ(accountMovements(fatno, true), 1);

    // Typing into a saved line opens the invoice in the buffers; the typing goes on there.
    ui::DbGrid* grid = screen.grid();
    grid->setFocus();
    QTest::keyClick(grid, '5');
    // The key that opens the invoice may also leave a cell editor open. Escape closes it, so that
    // typeQuantity starts from the grid and its first character opens a fresh editor.
    if (QApplication::focusWidget() != grid)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(screen.editor().isEditing());
    EXPECT_EQ(documents::openMode(invoices::invoiceDocument()), documents::DocumentMode::Edit);
    typeQuantity(screen, "5");
    press(screen, Qt::Key_F2);
    ASSERT_FALSE(screen.editor().isEditing());
    // Still one invoice, now with 5 pieces and a total of 5 x 10 = 50. The single stock movement
    // shows that saving again replaces the earlier movement and does not put a second one beside
    // it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), 1);
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ?", {fatno}), 5);
    EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura"), 50);
    EXPECT_EQ(stockMovements(fatno), 1);
    screen.close();
    EXPECT_FALSE(ui::isShown(invoices::satis_faturasi_ekrani));
}

// F7 on a line of a saved invoice deletes nothing in place: with the line delete right the invoice
// opens in the buffers, nothing asked, and a second F7 deletes the line there after the question;
// without the right the refusal is shown and nothing opens.
TEST_F(InvoiceScreens, F7OnASavedLineOpensTheInvoiceBeforeAnyDelete)
{
    const double vida = addCard("Vida");
    const double fatno = saveInvoice({.lines = {{.stokno = vida, .price = 10, .cinsi = "Vida"}}});
    // The refused case comes first because it leaves the screen in browse mode with its line
    // intact, which is just the state the second case has to start from on the same screen.
    const struct {
        const char* what;
        bool hasRight;
    } cases[] = {{"without the line delete right", false}, {"with the right", true}};
    // An automatic new invoice would put the screen into editing at once, and the saved line this
    // test presses F7 on would not be shown.
    noAutomaticNewInvoice(data());
    invoices::TF_sts_F screen(data());
    showActive(screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every right but FH_S is granted in both cases, so the outcome hangs on the line delete
        // right alone. The scope ends with each pass of the loop, and the next case sets its own
        // rights.
        core::RightsScope rights([&](const QString& right) { return c.hasRight || right != "FH_S"; });
        ASSERT_FALSE(screen.editor().isEditing());
        ASSERT_EQ(screen.editor().lines().recordCount(), 1);
        // The answer is queued before the key is pressed, because the box comes up and has to be
        // answered while the key press is still being handled.
        if (!c.hasRight)
            boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!",
                                                  .text = "Fatura Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz."});
        press(screen, Qt::Key_F7);
        EXPECT_EQ(screen.editor().isEditing(), c.hasRight);
        EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 1);
        if (!c.hasRight)
            continue;
        EXPECT_EQ(documents::openMode(invoices::invoiceDocument()), documents::DocumentMode::Edit);
        // The first F7 has just loaded the invoice into the buffers. The line must be there, and
        // in f_hrkt too, until the question has been answered.
        EXPECT_EQ(data().fh_tmp().recordCount(), 1) << "the line is not deleted by the open";
        boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = "Kaydı Silmek İstediğinizden Emin Misiniz?"});
        press(screen, Qt::Key_F7);
        EXPECT_EQ(data().fh_tmp().recordCount(), 0);
        // Cancelling throws away the buffers in which the line was deleted, so f_hrkt still has
        // it. It also ends the editing, which leaves nothing for the close below to ask about.
        ASSERT_TRUE(screen.editor().cancel());
        EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 1) << "cancelled: the saved line stays";
    }
    screen.close();
}

// A discount above a hundred typed into the grid is refused: the cell keeps its value and F2 saves
// a positive invoice.
TEST_F(InvoiceScreens, ADiscountAboveAHundredTypedIntoTheGridIsRefusedAndNeverSaved)
{
    chosenAccount_ = addAccount("Ali Bakkal");
    Card vida{"Vida"};
    vida.sales[0] = 10;
    vida.sKdv = 18;
    chosenCard_ = addCard(vida);

    invoices::TF_sts_F screen(data());
    showActive(screen);
    press(screen, Qt::Key_F9);
    press(screen, Qt::Key_F5);
    typeQuantity(screen, "3");
    // The expected text is taken from lineDiscountRefusal itself, so this checks that the grid
    // shows that refusal for 150 and does not pin down its wording.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = *invoices::lineDiscountRefusal("İsk.%", 150)});
    typeCell(screen, "ISK_YUZDE", "150");
    EXPECT_EQ(data().fh_tmp().fieldByName("ISK_YUZDE").asFloat(), 0) << "the cell keeps its value";
    // A discount of 150 % would have turned 30 into 30 - 45 = -15. The line total has to stay at 3
    // x 10.
    EXPECT_EQ(data().fh_tmp().fieldByName("KPB_STR_TOP").asFloat(), 30);
    // The refused value may leave the cell editor open with the focus in it. Escape drops the
    // typed text before F2 saves.
    if (QApplication::focusWidget() != screen.grid())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    press(screen, Qt::Key_F2);
    ASSERT_FALSE(screen.editor().isEditing());
    EXPECT_EQ(scalar("SELECT ISK_YUZDE FROM f_hrkt"), 0);
    EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura"), 30) << "never a negative invoice";
    // The account's movement has to carry the same amount as the invoice, so the refused discount
    // must not show up there either.
    EXPECT_EQ(scalar("SELECT KPB_TUTAR FROM c_hrkt WHERE TUTAR_TUR = 1"), 30);
    screen.close();
}

// The quantity cell reads "1.000" as a thousand. A quantity that does not fit is refused with its
// caption named: the line keeps its quantity and F2 saves a line whose amounts agree with it.
TEST_F(InvoiceScreens, TheQuantityCellReadsThousandsAndRefusesWhatDoesNotFit)
{
    chosenAccount_ = addAccount("Ali Bakkal");
    Card vida{"Vida"};
    vida.sales[0] = 10;
    vida.sKdv = 18;
    chosenCard_ = addCard(vida);

    invoices::TF_sts_F screen(data());
    showActive(screen);
    press(screen, Qt::Key_F9);
    press(screen, Qt::Key_F5);
    typeQuantity(screen, "1.000");
    EXPECT_EQ(data().fh_tmp().fieldByName("MIKTAR").asFloat(), 1000.0);

    // Each of these is refused for its form or its size: 1e308 is a valid double but far beyond
    // what the field takes, -1e308 is the same below zero, and "1.00" is taken neither as 1 nor as
    // 100. The line stays at 1000 each time, so the next text starts from the same state.
    for (const char* typed : {"1e308", "1.00", "-1e308"}) {
        SCOPED_TRACE(typed);
        // No text is given here because it differs with each typed value. The beginning of the
        // message is compared below, from the list of boxes shown.
        boxes->expectMessage(ui::Answer::Ok);
        typeQuantity(screen, QString::fromLatin1(typed));
        EXPECT_EQ(data().fh_tmp().fieldByName("MIKTAR").asFloat(), 1000.0);
        // Without this check back() would be called on an empty list if no box had come up.
        ASSERT_FALSE(boxes->shown().empty());
        const QString told = boxes->shown().back().message.text;
        EXPECT_TRUE(told.startsWith(
            QString::fromUtf8("\"Miktarı (Net)\" alanına yazılan \"%1\"").arg(QString::fromLatin1(typed))))
            << told.toStdString();
    }
    // A quantity that fits but whose amount would not is refused as well, told by the amount's column.
    boxes->expectMessage(ui::Answer::Ok,
                         {.text = "\"Tutarı\" alanına yazılan \"9E15\" çok büyük: bir sayı en çok 999.999.999.999.999 "
                                  "olabilir."});
    // The quantity itself is within the limit: 900.000.000.000.000 is 9E14. Times the price of 10
    // it gives 9E15, above 999.999.999.999.999, so the message names the amount's column and not
    // the quantity's.
    typeQuantity(screen, "900.000.000.000.000");
    EXPECT_EQ(data().fh_tmp().fieldByName("MIKTAR").asFloat(), 1000.0);
    // Quantity and amount must both be the old ones, 1000 and 1000 x 10. If just one of them were
    // put back, F2 would save a line that contradicts itself.
    EXPECT_EQ(data().fh_tmp().fieldByName("KPB_TUTARI").asFloat(), 10000.0);

    press(screen, Qt::Key_F2);
    ASSERT_FALSE(screen.editor().isEditing());
    const double fatno = scalar("SELECT AUTO_FATNO FROM fatura");
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ?", {fatno}), 1000);
    EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura"), 10000);
    EXPECT_EQ(stockMovements(fatno), 1);
    screen.close();
}

// The close question with a new invoice holding an unsaved line, answered each way.
TEST_F(InvoiceScreens, TheCloseQuestionAnsweredEachWay)
{
    // staysOpen stands for two things that must agree, the visible screen and the running edit.
    // savedInvoices is the number of rows in fatura after the case.
    struct Case {
        ui::Answer answer;
        bool staysOpen;
        int savedInvoices;
    };
    const Case cases[] = {{ui::Answer::Cancel, true, 0}, {ui::Answer::No, false, 0}, {ui::Answer::Yes, false, 1}};
    chosenAccount_ = addAccount("Ali Bakkal");
    chosenCard_ = addCard("Vida");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Each case needs an empty fatura, both for the screen to start a new invoice and for
        // savedInvoices to count from zero. The rows are deleted by SQL past the open table, so it
        // has to be refreshed to notice.
        db::Query wipe(database(), "DELETE FROM fatura");
        wipe.exec();
        data().fatura().refresh();
        {
            invoices::TF_sts_F screen(data());
            showActive(screen);
            ASSERT_TRUE(screen.editor().isEditing());
            // F9 is not pressed, so the invoice has a line and no account. The line alone is
            // enough to make the close ask.
            press(screen, Qt::Key_F5);
            typeQuantity(screen, "2");
            boxes->expectMessage(
                c.answer, {.title = "Soru", .text = "Fatura Üzerindeki Değişiklikleri Kaydetmek İster Misiniz?"});
            screen.close();
            EXPECT_EQ(screen.isVisible(), c.staysOpen);
            EXPECT_EQ(screen.editor().isEditing(), c.staysOpen) << "the edit is kept only while the screen stays";
            // After Cancel the invoice is still being edited with its line in the buffer. A second
            // close, answered No, ends it so that the case leaves no open screen and no saved
            // invoice behind.
            if (c.staysOpen) {
                EXPECT_EQ(data().fh_tmp().recordCount(), 1);
                boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
                screen.close();
            }
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), c.savedInvoices);
        EXPECT_FALSE(ui::isShown(invoices::satis_faturasi_ekrani));
    }
}

// Closing a new invoice: one that holds neither an account nor a line is dropped without a
// question, is never saved and uses up no number; one that holds either is asked about.
TEST_F(InvoiceScreens, ANewInvoiceWithoutAnAccountOrALineClosesWithoutAQuestion)
{
    struct Case {
        const char* what;
        bool account;
        bool line;
        bool sales;
        bool asks;
    };
    // In each row asks is true when an account or a line is present. The purchase side is covered
    // by its untouched case, and the two asking cases run on the sales side.
    const Case cases[] = {
        {"sales, untouched", false, false, true, false},
        {"purchase, untouched", false, false, false, false},
        {"sales, an account chosen", true, false, true, true},
        {"sales, a line added", false, true, true, true},
    };
    chosenAccount_ = addAccount("Ali Bakkal");
    chosenCard_ = addCard("Vida");
    // The next number to give out is set to a known value. If it still reads 100 after a case,
    // starting and dropping the invoice has not taken a number.
    setCompany("F_VERILECEKNO", 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The two sides are different classes, so the case picks one at run time and the rest
            // of the test works through their common base.
            std::unique_ptr<invoices::InvoiceScreen> screen;
            if (c.sales)
                screen = std::make_unique<invoices::TF_sts_F>(data());
            else
                screen = std::make_unique<invoices::TF_als_F>(data());
            showActive(*screen);
            ASSERT_TRUE(screen->editor().isEditing()) << "a company without invoices starts a new one";
            if (c.account)
                press(*screen, Qt::Key_F9);
            if (c.line)
                press(*screen, Qt::Key_F5);
            // The editor's own answer has to be the opposite of asks: the close skips the question
            // just when it reports an empty new invoice.
            EXPECT_EQ(screen->editor().holdsEmptyNewInvoice(), !c.asks);
            // The question is answered No, so the asking cases leave the tables empty as well and
            // the checks after the block hold for all four.
            if (c.asks)
                boxes->expectMessage(
                    ui::Answer::No,
                    {.title = "Soru", .text = "Fatura Üzerindeki Değişiklikleri Kaydetmek İster Misiniz?"});
            screen->close();
            EXPECT_FALSE(screen->isVisible());
            EXPECT_FALSE(screen->editor().isEditing());
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt"), 0);
        EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), 100) << "no number used up";
        EXPECT_FALSE(ui::isShown(invoices::satis_faturasi_ekrani));
        EXPECT_FALSE(ui::isShown(invoices::alis_faturasi_ekrani));
    }
}

// "Bul && Ekle" (the button or Enter in the barcode box) leaves the keys on the new line's quantity
// cell, on a new invoice and on a saved one it opens; a barcode that finds nothing leaves them in
// the barcode box.
TEST_F(InvoiceScreens, AfterFindAndAddTheKeysGoToTheNewLinesQuantity)
{
    struct Case {
        const char* what;
        bool savedFirst; // the screen opens on a saved invoice, in browse mode
        bool found;
        bool byEnter;
    };
    const Case cases[] = {
        {"new invoice, button", false, true, false},
        {"new invoice, Enter", false, true, true},
        {"saved invoice, button", true, true, false},
        {"nothing found", false, false, false},
    };
    const double firm = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::Query wipe(database(), "DELETE FROM fatura");
        wipe.exec();
        // The lines are wiped separately from their invoices, so that no line of an earlier case
        // is counted in this one.
        db::Query wipeLines(database(), "DELETE FROM f_hrkt");
        wipeLines.exec();
        data().fatura().refresh();
        if (c.savedFirst)
            saveInvoice({.sale = true,
                         .carino = firm,
                         .fatNo = "1",
                         .lines = {{.stokno = vida, .miktar = 1, .price = 1, .cinsi = "Vida"}}});
        // The digits typed below are the same in every case. What decides between found and not
        // found is the stock finder, which answers with no card when this is zero.
        chosenCard_ = c.found ? vida : 0;
        invoices::TF_sts_F screen(data());
        showActive(screen);
        ASSERT_TRUE(screen.barcodePanel()->isVisible());
        // The screen may start a new invoice of its own even though a saved one exists. Cancelling
        // it brings the case to browse mode, which the check below insists on.
        if (c.savedFirst && screen.editor().isEditing())
            screen.editor().cancel(); // the saved invoice shown, in browse mode
        ASSERT_EQ(screen.editor().isEditing(), !c.savedFirst);
        // Zero for a new invoice and one for the saved invoice, so the check after the add fits
        // both: before + 1 is 1 or 2.
        const int before = screen.editor().lines().recordCount();
        type(screen.barcodeEdit(), "8690000000011");
        if (c.byEnter)
            QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
        else
            QTest::mouseClick(screen.button("Button_bul_ekle"), Qt::LeftButton);
        QTest::qWait(20); // anything queued after the add has run
        // The barcode box is emptied whether or not a card was found, ready for the next scan.
        EXPECT_TRUE(screen.barcodeEdit()->text().isEmpty());
        if (!c.found) {
            EXPECT_EQ(QApplication::focusWidget(), screen.barcodeEdit());
        } else {
            ASSERT_TRUE(screen.editor().isEditing());
            EXPECT_EQ(screen.editor().lines().recordCount(), before + 1);
            // The focus on the grid is not enough, as the keys go to its current cell. That cell's
            // column is therefore checked by its field as well.
            EXPECT_EQ(QApplication::focusWidget(), screen.grid())
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                : std::string("nothing"));
            const int column = screen.grid()->currentIndex().column();
            ASSERT_GE(column, 0);
            EXPECT_EQ(screen.grid()->columns()[size_t(column)].field, "MIKTAR");
        }
        // The cases that added a line are asked about it on closing. With nothing found the new
        // invoice is still empty and closes silently, so no answer is queued for it.
        if (screen.editor().isEditing() && !screen.editor().holdsEmptyNewInvoice())
            boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
        screen.close();
    }
}

// What each side starts with when it is shown.
TEST(InvoiceStart, EachCase)
{
    using invoices::StartKind;
    // The decision is a plain function of its inputs, so it is tested without a database or a
    // screen. Inputs that a row leaves out keep the defaults of StartInputs.
    struct Case {
        const char* what;
        invoices::StartInputs in;
        StartKind expected;
    };
    // The add right is looked at when there is no invoice, but not for the automatic new one. That
    // one needs both ownSettings and newFromMenu, and gives way to an invoice to show, here key 7.
    // A batch build starts an invoice unless the buffers are already loaded, and a transfer starts
    // none even with the tables empty.
    const Case cases[] = {
        {"no invoice, add right", {.sales = true, .anyInvoice = false, .addRight = true}, StartKind::Insert},
        {"no invoice, no add right", {.sales = true, .anyInvoice = false, .addRight = false}, StartKind::None},
        {"invoices, no settings", {.sales = true, .anyInvoice = true, .addRight = true}, StartKind::None},
        {"automatic new invoice",
         {.sales = true, .anyInvoice = true, .addRight = true, .ownSettings = true, .newFromMenu = true},
         StartKind::Insert},
        {"automatic new without the right is left to the insert's check",
         {.sales = true, .anyInvoice = true, .addRight = false, .ownSettings = true, .newFromMenu = true},
         StartKind::Insert},
        {"only one of the two settings",
         {.sales = true, .anyInvoice = true, .addRight = true, .ownSettings = true},
         StartKind::None},
        {"an invoice to show beats the automatic new one",
         {.sales = true,
          .anyInvoice = true,
          .addRight = true,
          .invoiceToShow = 7,
          .ownSettings = true,
          .newFromMenu = true},
         StartKind::None},
        {"batch build", {.sales = true, .anyInvoice = true, .addRight = true, .batchBuild = true}, StartKind::Insert},
        {"batch build with the buffers loaded",
         {.sales = true, .anyInvoice = true, .addRight = true, .batchBuild = true, .inBuffers = true},
         StartKind::None},
        {"web-shop transfer",
         {.sales = true, .anyInvoice = false, .addRight = true, .automaticTransfer = true},
         StartKind::None},
        {"purchase, no invoice, add right", {.sales = false, .anyInvoice = false, .addRight = true}, StartKind::Insert},
        {"purchase, no invoice, no add right",
         {.sales = false, .anyInvoice = false, .addRight = false},
         StartKind::None},
        {"purchase order build",
         {.sales = false, .anyInvoice = true, .addRight = true, .orderBuild = true},
         StartKind::Insert},
    };
    // EXPECT and not ASSERT, so that one wrong row does not hide the rows after it. The row's text
    // is printed with the failure.
    for (const Case& c : cases)
        EXPECT_EQ(invoices::startKind(c.in), c.expected) << c.what;
}

// The purchase screen asks for the add right as the sales screen does.
TEST_F(InvoiceScreens, WithoutTheAddRightNeitherSideStartsAnInvoice)
{
    core::RightsScope rights([](const QString& right) { return right != "F_E"; });
    // Automatic new invoices start even without the add right and leave the check to the insert.
    // Both flags are switched off, so what is tested is the start with no invoices at all.
    for (const char* automaticNew : {"LOGICAL11", "LOGICAL12"})
        setDefaults(automaticNew, false);
    {
        invoices::TF_sts_F sales(data());
        showActive(sales);
        EXPECT_FALSE(sales.editor().isEditing());
        sales.close();
    }
    {
        invoices::TF_als_F purchase(data());
        showActive(purchase);
        EXPECT_FALSE(purchase.editor().isEditing());
        purchase.close();
    }
}

TEST_F(InvoiceScreens, APurchaseOrderOfTheMarkedCardsIsSavedAndHandedBack)
{
    const double firm = addAccount("Toptancı");
    const double vida = addCard("Vida");
    addCard("Somun");
    const double pul = addCard("Pul");
    // Vida is marked with a quantity of 4 and Pul with 6. Somun stays unmarked, so an order that
    // took every card would show up as a third line.
    for (double card : {vida, pul}) {
        ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {card}));
        data().stok().edit();
        data().stok().fieldByName("LOGICAL1").setAsBoolean(true);
        data().stok().fieldByName("NUMBER1").setAsFloat(card == vida ? 4 : 6);
        data().stok().post();
    }
    invoices::TF_als_F screen(data(), {}, nullptr, documents::Purpose::Order, 0, {.account = qint64(firm)});
    showActive(screen);
    // Nobody presses a key here: the screen builds the order, saves it and closes by itself. That
    // takes turns of the event loop, so the test waits up to three seconds for the window to go.
    QTRY_VERIFY_WITH_TIMEOUT(!screen.isVisible(), 3000);

    const double fatno = scalar("SELECT AUTO_FATNO FROM fatura WHERE FAT_TURU = 0");
    EXPECT_EQ(screen.builtInvoice(), fatno);
    EXPECT_EQ(scalar("SELECT CARINO FROM fatura"), firm);
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura WHERE HESAP = 'Açık'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 2);
    // The quantities come from the marks: 4 + 6 = 10.
    EXPECT_EQ(scalar("SELECT SUM(MIKTAR) FROM f_hrkt WHERE FATNO = ?", {fatno}), 10);
}

TEST_F(InvoiceScreens, AFailedPurchaseOrderHandsBackNoKeyAndLeavesNothing)
{
    const double firm = addAccount("Toptancı");
    const double vida = addCard("Vida");
    // An earlier invoice is the current row when the order build starts.
    const double earlier = saveInvoice({.sale = false,
                                        .carino = firm,
                                        .fatNo = "1",
                                        .lines = {{.stokno = vida, .miktar = 1, .price = 1, .cinsi = "Vida"}}});
    // With this row current, a build that failed and then simply read the current invoice's key
    // would hand back the earlier invoice as if it were the order.
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {earlier}));
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {vida}));
    data().stok().edit();
    data().stok().fieldByName("LOGICAL1").setAsBoolean(true);
    data().stok().fieldByName("NUMBER1").setAsFloat(4);
    data().stok().post();
    // The invoice itself may still be added, so the build fails halfway, at its first line, and
    // has something to undo.
    core::RightsScope rights([](const QString& r) { return r != "FH_E"; }); // no lines may be added
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "YETKİNİZ YOK!", .text = "Fatura Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz."});

    invoices::TF_als_F screen(data(), {}, nullptr, documents::Purpose::Order, 0, {.account = qint64(firm)});
    showActive(screen);
    QTRY_VERIFY_WITH_TIMEOUT(!screen.isVisible(), 3000);

    EXPECT_EQ(screen.builtInvoice(), -1.0) << "not the earlier invoice's key";
    // The one invoice left is the earlier one. The header begun for the order must not stay behind
    // without lines.
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), 1);
    EXPECT_FALSE(screen.editor().isEditing());
}

TEST_F(InvoiceScreens, TheGroupedMovementsBecomeAPurchaseInvoiceThroughTheMenu)
{
    const double firm = addAccount("Toptancı");
    const double vida = addCard("Vida");
    const double pul = addCard("Pul");
    // The rows per stock as the grouped movement report leaves them: quantity and unit price.
    db::Table& rows = core::Data2().sg_hrkt();
    if (!rows.isActive())
        rows.open();
    for (const auto& [card, quantity, price] : {std::tuple{vida, 4.0, 2.5}, std::tuple{pul, 6.0, 0.5}}) {
        rows.append();
        rows.fieldByName("STOK_NO").setAsFloat(card);
        rows.fieldByName("STOK_GIREN_MIKTAR").setAsFloat(quantity);
        rows.fieldByName("NUMBER3").setAsFloat(price);
        rows.post();
    }
    core::StartupServices services;
    Tmenu_F menu(services);
    // Both sets of screens are installed on the menu, because the call comes from the stock side
    // and ends in a purchase invoice on the other.
    stock::installStockScreens(menu);
    invoices::installInvoiceScreens(menu);
    const qint64 key = stock::purchaseInvoiceFromGroupedRows(firm);
    ASSERT_GT(key, 0);
    EXPECT_EQ(scalar("SELECT AUTO_FATNO FROM fatura WHERE FAT_TURU = 0"), double(key));
    EXPECT_EQ(scalar("SELECT CARINO FROM fatura"), firm);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {double(key)}), 2);
    EXPECT_EQ(scalar("SELECT SUM(MIKTAR) FROM f_hrkt WHERE FATNO = ?", {double(key)}), 10);
    // 4 x 2.5 + 6 x 0.5 = 13. Prices given to the wrong rows would make 4 x 0.5 + 6 x 2.5 = 17,
    // which the sum of the quantities alone would not reveal.
    EXPECT_DOUBLE_EQ(scalar("SELECT SUM(MIKTAR * KPB_FIYATI) FROM f_hrkt WHERE FATNO = ?", {double(key)}), 13)
        << "each row's unit price";

    // The next order, of the marked cards, takes the cards and not the rows still in the report:
    // nothing of the grouped order is left to steer it.
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {vida}));
    data().stok().edit();
    data().stok().fieldByName("LOGICAL1").setAsBoolean(true);
    data().stok().fieldByName("NUMBER1").setAsFloat(3);
    data().stok().post();
    const qint64 marked = stock::purchaseOrderOfMarkedCards(qint64(firm));
    ASSERT_GT(marked, key);
    // The report's two rows are still in the table. One line of 3 pieces shows that the order was
    // built from the marked card and not from them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {double(marked)}), 1);
    EXPECT_EQ(scalar("SELECT SUM(MIKTAR) FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {double(marked), vida}), 3);
}

// The stock list's order frame, reached from the menu in the composition of the stock and invoice
// screens: two cards marked with their quantities, the firm chosen in the account finder, and
// "Siparişi Kaydet" saves one purchase invoice of them and takes their marks off.
TEST_F(InvoiceScreens, TheStockListsOrderFrameSavesThePurchaseOrderOfTheMarkedCards)
{
    const double firm = addAccount("Toptancı");
    const double vida = addCard("Vida");
    const double somun = addCard("Somun");
    const double pul = addCard("Pul");
    core::StartupServices services;
    Tmenu_F menu(services);
    stock::installStockScreens(menu);
    invoices::installInvoiceScreens(menu);
    ASSERT_TRUE(menu.action("Stoklistesi1")->isEnabled());

    // Set inside the timer's function and checked at the end. Without it the test could pass over
    // the whole drive if the list never opened.
    bool drove = false;
    QString firmShown;
    // The menu item opens the list as a modal window and does not return until it closes. The
    // steps are therefore queued beforehand and run inside that window's event loop.
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<Trs_lst_F*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        drove = true;
        auto frameButton = [list](const char* name) { return list->orderFrame()->findChild<QPushButton*>(name); };
        ASSERT_TRUE(list->orderFrame()->isVisible());
        EXPECT_FALSE(frameButton("oxButton1")->isEnabled()) << "nothing marked yet";
        for (const auto& [card, quantity] : {std::pair{vida, 4.0}, std::pair{pul, 6.0}}) {
            // The add button works on the card that is current in the shared stock table, so each
            // card is located first and its quantity set before the click.
            ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {card}));
            list->orderQuantity()->setValue(quantity);
            QTest::mouseClick(frameButton("Button_siparise_ekle"), Qt::LeftButton);
        }
        // Marked and taken off again: not ordered.
        ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {somun}));
        QTest::mouseClick(frameButton("Button_siparise_ekle"), Qt::LeftButton);
        QTest::mouseClick(frameButton("Button_siparisten_cikar"), Qt::LeftButton);
        EXPECT_EQ(list->findChild<QLabel*>("Label_siparis_sayisi")->text(), "Sipariş Edilecek Stok Sayısı : 2");
        ASSERT_TRUE(frameButton("oxButton1")->isEnabled());

        // The same arrangement one level deeper: the account finder is modal too, so its answer is
        // queued before the click that opens it. By then it is the active modal window, and
        // confirmFromList takes the account located in cari_2.
        QTimer::singleShot(0, [&] {
            auto* finder = qobject_cast<Tc_bul_F*>(QApplication::activeModalWidget());
            ASSERT_NE(finder, nullptr);
            ASSERT_TRUE(data().cari_2().locate("AUTO_CARINO", {firm}));
            finder->confirmFromList();
        });
        QTest::mouseClick(frameButton("Button_firma_sec"), Qt::LeftButton);
        EXPECT_EQ(list->orderFirm(), qint64(firm));
        // Copied while the list is still open, since the comparison is made after the menu item
        // has returned.
        firmShown = list->findChild<QLabel*>("Label_siparis_firma")->text();

        boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi"});
        QTest::mouseClick(frameButton("oxButton1"), Qt::LeftButton);
        EXPECT_EQ(list->findChild<QLabel*>("Label_siparis_sayisi")->text(), "Sipariş Edilecek Stok Sayısı : 0");
        // Closing the list ends its modal loop, which lets runItem below return and the database
        // checks begin.
        list->close();
    });
    menu.runItem("Stoklistesi1");
    EXPECT_TRUE(drove);
    EXPECT_EQ(firmShown, "Toptancı");

    const double fatno = scalar("SELECT AUTO_FATNO FROM fatura WHERE FAT_TURU = 0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), 1);
    EXPECT_EQ(scalar("SELECT CARINO FROM fatura"), firm);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 2);
    EXPECT_EQ(scalar("SELECT SUM(MIKTAR) FROM f_hrkt WHERE FATNO = ?", {fatno}), 10);
    // Somun was marked and taken off again, so it must appear in no line. The total of 4 + 6 = 10
    // above says the same from the other side.
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE STOKNO = ?", {somun}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM stok WHERE LOGICAL1 = 1"), 0) << "the ordered cards lose their marks";
}

} // namespace
} // namespace kvtest

// Typing into the lines' grid of the sales screen, driven from the keyboard: F2 saves the text of
// the cell being typed into; a key typed into a line of a saved invoice edits that line, as does
// every other way of starting a cell's edit there; a
// question raised by a cell leaves the focus in the grid; a footer discount counts the line being
// typed; the deferred part of the total is never negative.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "core/rights/rights.h"
#include "db/query.h"
#include "db/table.h"
#include "invoice_fixture.h"
#include "invoices/account_into_invoice.h"
#include "invoices/buffer_rules.h"
#include "invoices/footer_totals.h"
#include "invoices/forms/F_sts_U.h"
#include "invoices/invoice_flags.h"
#include "ui/db_grid.h"
#include "ui/messages.h"

namespace kvtest {
namespace {

// Messages shown as real modal boxes (the focus leaves the screen while one is up), each answered
// with the given answer.
class ModalMessages : public ui::Messages {
public:
    explicit ModalMessages(ui::Answer answer) : answer_(answer) { }
    ui::Answer show(const ui::Message& message) override
    {
        shown.push_back(message.text);
        QDialog box(QApplication::activeWindow());
        box.setModal(true);
        QTimer::singleShot(20, &box, [&box] { box.accept(); });
        box.exec();
        return answer_;
    }
    std::optional<QString> input(const ui::InputRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const ui::SaveFileRequest&) override { return std::nullopt; }
    std::vector<QString> shown;

private:
    ui::Answer answer_;
};

class GridTyping : public InvoiceTest {
protected:
    GridTyping()
    {
        previousPickers_ =
            invoices::setInvoicePickers({[this] { return data().cari_2().locate("AUTO_CARINO", {firm}); },
                                         [this](const std::optional<QString>&, bool) {
                                             const bool chosen = data().stok_2().locate("AUTO_STOKNO", {card});
                                             return stock::StockPick{.chosen = chosen};
                                         }});
        firm = addAccount("Ali Bakkal");
        Card vida{"Vida"};
        vida.sales[0] = 10;
        vida.sKdv = 0;
        card = addCard(vida);
    }
    ~GridTyping() override { invoices::setInvoicePickers(previousPickers_); }

    int column(invoices::InvoiceScreen& screen, const QString& field)
    {
        const auto& columns = screen.grid()->columns();
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[size_t(i)].field == field)
                return i;
        return -1;
    }
    // Puts the grid's current cell on the field of a row, the grid focused.
    void goTo(invoices::InvoiceScreen& screen, int row, const QString& field)
    {
        ui::DbGrid* grid = screen.grid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column(screen, field)));
    }
    // Opens the cell editor with the first character and types the rest, without leaving it.
    QWidget* typeInCell(invoices::InvoiceScreen& screen, const QString& text)
    {
        QTest::keyClick(screen.grid(), text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        if (editor == screen.grid())
            return nullptr;
        QTest::keyClicks(editor, text.mid(1));
        return editor;
    }
    // Each case starts from a company without invoices.
    void forgetInvoices()
    {
        for (const char* table : {"fatura", "f_hrkt"}) {
            db::Query wipe(database(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            wipe.exec();
        }
        data().fatura().refresh();
    }
    // A new invoice of the firm with one line of `card` (quantity 1), in the buffers.
    void newInvoiceWithALine(invoices::TF_sts_F& screen)
    {
        showActive(screen);
        press(screen, Qt::Key_F9);
        press(screen, Qt::Key_F5);
        ASSERT_EQ(data().fh_tmp().recordCount(), 1);
    }

    double firm = 0, card = 0;

private:
    invoices::InvoicePickers previousPickers_;
};

// F2 while a quantity or a discount is still being typed in its cell saves the typed value.
TEST_F(GridTyping, F2SavesTheValueBeingTypedInTheCell)
{
    struct Case {
        const char* field;
        const char* typed;
        double quantity, discount, total;
    };
    const Case cases[] = {
        {"MIKTAR", "7", 7, 0, 70},
        {"ISK_YUZDE", "25", 1, 25, 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        forgetInvoices();
        invoices::TF_sts_F screen(data());
        newInvoiceWithALine(screen);
        goTo(screen, 0, c.field);
        QWidget* editor = typeInCell(screen, QString::fromLatin1(c.typed));
        ASSERT_TRUE(editor) << "typing opens the cell editor";
        press(screen, Qt::Key_F2);
        ASSERT_FALSE(screen.editor().isEditing());
        EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt"), c.quantity);
        EXPECT_EQ(scalar("SELECT ISK_YUZDE FROM f_hrkt"), c.discount);
        EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura"), c.total);
        screen.close();
    }
}

// A key typed into a cell of a saved invoice opens it and edits that cell of that line.
TEST_F(GridTyping, TypingIntoASavedInvoiceEditsTheCellTyped)
{
    const double somun = addCard("Somun");
    const double pul = addCard("Pul");
    const double fatno = saveInvoice({.sale = true,
                                      .carino = firm,
                                      .fatNo = "1",
                                      .lines = {{.stokno = card, .miktar = 1, .price = 10, .kdv = 0, .cinsi = "Vida"},
                                                {.stokno = somun, .miktar = 1, .price = 2, .kdv = 0, .cinsi = "Somun"},
                                                {.stokno = pul, .miktar = 1, .price = 1, .kdv = 0, .cinsi = "Pul"}}});
    noAutomaticNewInvoice(data());
    invoices::TF_sts_F screen(data());
    showActive(screen);
    if (screen.editor().isEditing())
        screen.editor().cancel();
    ASSERT_FALSE(screen.editor().isEditing());
    ASSERT_EQ(screen.editor().lines().recordCount(), 3);
    int row = -1;
    for (int r = 0; r < 3; ++r)
        if (screen.grid()->model()->index(r, column(screen, "CINSI")).data().toString() == "Somun")
            row = r;
    ASSERT_GE(row, 0);
    goTo(screen, row, "MIKTAR");
    QWidget* editor = typeInCell(screen, "4");
    ASSERT_TRUE(editor) << "the key opened the cell editor in the buffers";
    EXPECT_TRUE(screen.editor().isEditing());
    QTest::keyClick(editor, Qt::Key_Return);
    press(screen, Qt::Key_F2);
    ASSERT_FALSE(screen.editor().isEditing());
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, somun}), 4);
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, card}), 1);
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, pul}), 1);
    EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura WHERE AUTO_FATNO = ?", {fatno}), 19);
    screen.close();
}

// Every way of starting a cell's edit on a line of a saved invoice (a key, BackSpace, a double
// click) opens the invoice on that line and goes on in the same cell there; the typed value is
// saved into that line only. Without the line edit right nothing opens.
TEST_F(GridTyping, EveryEditOfASavedLineGoesOnInTheBuffersOnThatLine)
{
    const double somun = addCard("Somun");
    const double pul = addCard("Pul");
    const double fatno = saveInvoice({.sale = true,
                                      .carino = firm,
                                      .fatNo = "1",
                                      .lines = {{.stokno = card, .miktar = 1, .price = 10, .kdv = 0, .cinsi = "Vida"},
                                                {.stokno = somun, .miktar = 1, .price = 2, .kdv = 0, .cinsi = "Somun"},
                                                {.stokno = pul, .miktar = 1, .price = 1, .kdv = 0, .cinsi = "Pul"}}});
    noAutomaticNewInvoice(data());
    struct Case {
        const char* name;
        bool lineRight;
        std::function<void(ui::DbGrid*)> start;
        const char* editorText; // what the cell's editor holds once it opened; nullptr: its value
        double saved;           // the quantity the line is saved with
    };
    const Case cases[] = {
        {"a typed key", true, [](ui::DbGrid* g) { QTest::keyClick(g, '7'); }, "7", 7},
        {"BackSpace", true, [](ui::DbGrid* g) { QTest::keyClick(g, Qt::Key_Backspace); }, "", 8},
        {"a double click", true,
         [](ui::DbGrid* g) {
             const QPoint at = g->visualRect(g->currentIndex()).center();
             QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
         },
         nullptr, 9},
        {"a typed key without the line edit right", false, [](ui::DbGrid* g) { QTest::keyClick(g, '5'); }, nullptr,
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::RightsScope rights([&](const QString& right) { return c.lineRight || right != "FH_D"; });
        invoices::TF_sts_F screen(data());
        showActive(screen);
        if (screen.editor().isEditing())
            screen.editor().cancel();
        ASSERT_FALSE(screen.editor().isEditing());
        int row = -1;
        for (int r = 0; r < 3; ++r)
            if (screen.grid()->model()->index(r, column(screen, "CINSI")).data().toString() == "Somun")
                row = r;
        ASSERT_GE(row, 0);
        goTo(screen, row, "MIKTAR");
        const double fhno = data().f_hrkt().fieldByName("AUTO_FHNO").asFloat();
        if (!c.lineRight)
            boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!",
                                                  .text = "Fatura Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz."});
        c.start(screen.grid());
        if (!c.lineRight) {
            EXPECT_FALSE(screen.editor().isEditing());
            EXPECT_EQ(QApplication::focusWidget(), screen.grid()) << "no cell editor opens";
            screen.close();
            continue;
        }
        ASSERT_TRUE(screen.editor().isEditing());
        EXPECT_EQ(data().fh_tmp().fieldByName("AUTO_FHNO").asFloat(), fhno) << "on the same line";
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "the cell's editor is open in the buffers";
        EXPECT_EQ(screen.grid()->currentIndex().column(), column(screen, "MIKTAR")) << "in the same cell";
        if (c.editorText)
            EXPECT_EQ(editor->text(), QString::fromUtf8(c.editorText));
        editor->selectAll();
        QTest::keyClicks(editor, QString::number(c.saved));
        QTest::keyClick(editor, Qt::Key_Return);
        press(screen, Qt::Key_F2);
        ASSERT_FALSE(screen.editor().isEditing());
        EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, somun}), c.saved);
        EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, card}), 1);
        EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ? AND STOKNO = ?", {fatno, pul}), 1);
        screen.close();
    }
}

// The question a depot name raises ("Bu Depo Adı, ... Mevcut Değil!") leaves the focus in the
// grid whatever the answer, and the typed name stays on the line.
TEST_F(GridTyping, AQuestionOfACellLeavesTheFocusInTheGrid)
{
    for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(answer == ui::Answer::No ? "Hayır" : "Evet");
        forgetInvoices();
        invoices::TF_sts_F screen(data());
        newInvoiceWithALine(screen);
        goTo(screen, 0, "DEPONO");
        QWidget* editor = typeInCell(screen, "D9");
        ASSERT_TRUE(editor);
        ModalMessages modal(answer);
        {
            ui::MessagesInstaller installed(modal);
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(50);
        }
        ASSERT_EQ(modal.shown.size(), 1u);
        EXPECT_TRUE(modal.shown[0].startsWith("Bu Depo Adı"));
        showActive(screen); // the screen is active again after the question closed
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == screen.grid() || screen.grid()->isAncestorOf(focused))
            << (focused ? focused->objectName().toStdString() : std::string("nothing"));
        EXPECT_EQ(data().fh_tmp().fieldByName("DEPONO").asString(), "D9");
        boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
        screen.close();
    }
}

// After the colour question ("Bu Renk Adı, Renk Tablonuzda Mevcut Değil!…") the cursor goes on to
// the column after the colour, as after any cell typed and left with Enter, whatever the answer:
// Evet adds the colour to the table (and refills the grid's lists), Hayır leaves it out.
TEST_F(GridTyping, AfterTheColourQuestionTheCursorGoesOnToTheNextColumn)
{
    for (ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        SCOPED_TRACE(answer == ui::Answer::No ? "Hayır" : "Evet");
        forgetInvoices();
        invoices::TF_sts_F screen(data());
        newInvoiceWithALine(screen);
        ui::DbGrid* grid = screen.grid();
        const int colour = column(screen, "RENK");
        ASSERT_GE(colour, 0);
        ASSERT_FALSE(grid->isColumnHidden(colour));
        goTo(screen, 0, "RENK");
        grid->moveToNextColumn();
        const int next = grid->currentIndex().column();
        goTo(screen, 0, "RENK");
        QWidget* editor = typeInCell(screen, answer == ui::Answer::Yes ? "Mor" : "Lila");
        ASSERT_TRUE(editor);
        ModalMessages modal(answer);
        {
            ui::MessagesInstaller installed(modal);
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(50);
        }
        ASSERT_EQ(modal.shown.size(), 1u);
        EXPECT_TRUE(modal.shown[0].startsWith("Bu Renk Adı, Renk Tablonuzda Mevcut Değil!"));
        showActive(screen);
        EXPECT_EQ(grid->currentIndex().row(), 0);
        EXPECT_EQ(grid->currentIndex().column(), next) << "on to the column after the colour";
        EXPECT_EQ(data().fh_tmp().fieldByName("RENK").asString(), answer == ui::Answer::Yes ? "Mor" : "Lila");
        boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
        screen.close();
    }
}

// Ticking the footer discount while a quantity is typed counts the typed quantity; the totals
// and the saved line agree with it.
TEST_F(GridTyping, TheFooterDiscountCountsTheLineBeingTyped)
{
    invoices::TF_sts_F screen(data());
    newInvoiceWithALine(screen);
    goTo(screen, 0, "MIKTAR");
    ASSERT_TRUE(typeInCell(screen, "3"));
    auto* footerBox = screen.findChild<QCheckBox*>("DBCheckBox_fatalti_iskonto");
    ASSERT_TRUE(footerBox);
    QTest::mouseClick(footerBox, Qt::LeftButton);
    ASSERT_TRUE(data().f_tmp().fieldByName("FAT_ALTI_ISK").asBoolean());
    EXPECT_EQ(data().fh_tmp().fieldByName("MIKTAR").asFloat(), 3) << "the typed quantity stays";
    EXPECT_EQ(data().f_tmp().fieldByName("KPB_ARATOPLAM").asFloat(), 30);
    data().f_tmp().fieldByName("FAT_ALTI_ISK_YUZDE").setAsFloat(10);
    EXPECT_EQ(data().f_tmp().fieldByName("KPB_FATALTIISK").asFloat(), 3);
    EXPECT_EQ(data().f_tmp().fieldByName("KPB_GENTOP").asFloat(), 27);
    press(screen, Qt::Key_F2);
    ASSERT_FALSE(screen.editor().isEditing());
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt"), 3);
    EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura"), 27);
    EXPECT_GE(scalar("SELECT NAKITYUZDE_DISI_TOPLAM FROM fatura"), 0);
    screen.close();
}

// The cash and deferred parts against hand arithmetic: the deferred part is the total less the
// cash part, and never negative when a footer discount lowers the total under the cash part.
TEST(FooterCashParts, TheDeferredPartIsNeverNegative)
{
    struct Case {
        const char* what;
        double cashPercent;
        bool footerDiscount;
        double footerPercent;
        double cash, deferred, total;
    };
    // One VAT-excluded line of 100 at 18 %.
    const Case cases[] = {
        {"40 % cash", 40, false, 0, 47.2, 70.8, 118},
        {"all cash", 100, false, 0, 118, 0, 118},
        {"all cash, 10 % footer discount", 100, true, 10, 106.2, 0, 106.2},
        {"40 % cash, 10 % footer discount", 40, true, 10, 47.2, 59, 106.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        invoices::FooterLine line;
        line.ownGross = 100;
        line.ownNet = 100;
        line.vat = 18;
        line.cashPercent = c.cashPercent;
        line.quantity = 1;
        invoices::FooterInputs in;
        in.vatIncluded = false;
        in.footerDiscountOn = c.footerDiscount;
        in.footerPercent = c.footerPercent;
        const invoices::Footer f = invoices::computeFooter({line}, std::nullopt, in);
        EXPECT_NEAR(f.ownTotal, c.total, 1e-9);
        EXPECT_NEAR(f.cashPart, c.cash, 1e-9);
        EXPECT_NEAR(f.deferredPart, c.deferred, 1e-9);
    }
}

} // namespace
} // namespace kvtest

// The invoice screens' line clipboard and hand-offs: content copied on the sales screen pasted on
// the purchase screen and saved, the current line cloned, the invoice list handed the shown invoice
// only with the list's right and never while an invoice is being edited.

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/forms/Menu_U.h"
#include "core/startup/globals.h"
#include "core/startup/startup_services.h"
#include "invoices/forms/invoices_screens.h"
#include "db/table.h"
#include "invoice_fixture.h"
#include "invoices/forms/F_als_U.h"
#include "invoices/forms/F_sts_U.h"
#include "invoices/invoice_flags.h"
#include "invoices/line_clipboard.h"

namespace kvtest {
namespace {

using platform::appState;

void runMenuItem(invoices::InvoiceScreen& screen, const QString& text)
{
    for (QAction* a : screen.settingsMenu()->actions())
        if (a->text() == text) {
            a->trigger();
            return;
        }
    ADD_FAILURE() << "no item " << text.toStdString();
}

TEST_F(InvoiceTest, ContentCopiedOnTheSalesScreenIsPastedOnThePurchaseScreenAndALineCloned)
{
    const double vida = addCard("Vida");
    const double pul = addCard("Pul");
    Invoice sale;
    sale.carino = addAccount("Ali Bakkal");
    sale.lines = {{.stokno = vida, .miktar = 3, .price = 10}, {.stokno = pul, .miktar = 2, .price = 5}};
    saveInvoice(sale);
    noAutomaticNewInvoice(data());

    {
        invoices::TF_sts_F sales(data());
        showActive(sales);
        ASSERT_FALSE(sales.editor().isEditing()) << "the saved invoice is shown";
        runMenuItem(sales, "Fatura İçeriğini Kopyala");
        EXPECT_FALSE(invoices::clipboardContent(invoices::kInvoiceContentClipboard).isEmpty());
        EXPECT_FALSE(sales.editor().isEditing()) << "copying leaves the saved invoice alone";
        sales.close();
    }

    invoices::TF_als_F purchase(data());
    showActive(purchase);
    ASSERT_TRUE(purchase.editor().isEditing()) << "the first purchase invoice starts at once";
    runMenuItem(purchase, "Fatura İçeriğini Yapıştır");
    db::Table& lines = data().fh_tmp();
    ASSERT_EQ(lines.recordCount(), 2);

    // The clone button copies the current line and appends it.
    lines.first();
    auto* clone = purchase.findChild<QToolButton*>("oxGraphicButton_satir_klonla");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->text(), "Satır\nClonla");
    clone->click();
    ASSERT_EQ(lines.recordCount(), 3);
    lines.last();
    EXPECT_EQ(lines.fieldByName("STOKNO").asFloat(), vida);
    EXPECT_EQ(lines.fieldByName("MIKTAR").asFloat(), 3);
    EXPECT_FALSE(invoices::clipboardContent(invoices::kPurchaseLineClipboard).isEmpty());
    EXPECT_TRUE(invoices::clipboardContent(invoices::kSalesLineClipboard).isEmpty()) << "each side clones through its own copy";

    press(purchase, Qt::Key_F2);
    ASSERT_FALSE(purchase.editor().isEditing());
    const double fatno = scalar("SELECT AUTO_FATNO FROM fatura WHERE FAT_TURU = 0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 3);
    EXPECT_EQ(scalar("SELECT SUM(MIKTAR) FROM f_hrkt WHERE FATNO = ?", {fatno}), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO <> ?", {fatno}), 2) << "the sale keeps its lines";
    purchase.close();
}

// "Fat. &Listesi" leaves the hand-off to the list with the shown invoice and closes the screen; it
// is refused without the list's right (the screen stays) and while an invoice is being edited.
TEST_F(InvoiceTest, TheInvoiceListIsHandedTheShownInvoice)
{
    Invoice sale;
    sale.lines = {{.stokno = addCard("Vida"), .miktar = 1, .price = 10}};
    const double fatno = saveInvoice(sale);
    noAutomaticNewInvoice(data());
    invoices::InvoiceScreen::Hooks hooks;
    hooks.invoiceList = true;
    struct Case {
        bool listRight;
        bool editing;
        bool handedOver;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.listRight << c.editing);
        core::RightsScope rights([&c](const QString& name) { return c.listRight || name != "F_G"; });
        appState().setValue(core::acilacak_form_no, 0);
        appState().setValue(invoices::gosterilecek_fatno, 0.0);
        invoices::TF_sts_F screen(data(), hooks);
        showActive(screen);
        if (c.editing) {
            ASSERT_TRUE(screen.editor().editCurrent());
        }
        if (!c.listRight && !core::rightRefusalText("F_G").isEmpty())
            boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!", .text = core::rightRefusalText("F_G")});
        if (c.editing)
            boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Fatura İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."});
        screen.button("SpeedButton_fat_list")->click();
        EXPECT_EQ(screen.isVisible(), !c.handedOver);
        EXPECT_EQ(appState().value(core::acilacak_form_no), c.handedOver ? 3 : 0);
        EXPECT_EQ(appState().value(invoices::gosterilecek_fatno), c.handedOver ? fatno : 0.0);
        if (c.editing)
            screen.editor().cancel();
        screen.close();
    }
    appState().setValue(core::acilacak_form_no, 0);
    appState().setValue(invoices::gosterilecek_fatno, 0.0);
}

} // namespace
} // namespace kvtest

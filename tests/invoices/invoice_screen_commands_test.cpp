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
#include "invoices/edoc_commands.h"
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

// "Fat. &Dizaynı" opens the invoice designer only for a user with the settings right and never
// while an invoice is being edited; without the hook the button stays disabled.
TEST_F(InvoiceTest, TheDesignCommandNeedsTheSettingsRightAndASavedInvoice)
{
    Invoice sale;
    sale.lines = {{.stokno = addCard("Vida"), .miktar = 1, .price = 10}};
    saveInvoice(sale);
    noAutomaticNewInvoice(data());
    {
        invoices::TF_als_F bare(data());
        EXPECT_FALSE(bare.button("Button_dizayn")->isEnabled());
        bare.close();
    }
    int opened = 0;
    invoices::InvoiceScreen::Hooks hooks;
    hooks.designDocuments = [&opened] { ++opened; };
    struct Case {
        bool settingsRight;
        bool editing;
        bool opens;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.settingsRight << c.editing);
        opened = 0;
        core::RightsScope rights([&c](const QString& name) { return c.settingsRight || name != "AYAR_G"; });
        invoices::TF_sts_F screen(data(), hooks);
        showActive(screen);
        if (c.editing) {
            ASSERT_TRUE(screen.editor().editCurrent());
        }
        if (!c.settingsRight)
            boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!", .text = "Ayarlar Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."});
        if (c.editing)
            boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Fatura İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."});
        screen.button("Button_dizayn")->click();
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        if (c.editing)
            screen.editor().cancel();
        screen.close();
    }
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


// The e-document command and the e-invoice user query hand the shown invoice to the e-document
// openers the program installs: a refusal of the checks is shown and stops, an edited invoice is
// refused first, and without openers both commands stay disabled.
TEST_F(InvoiceTest, TheEDocumentCommandsHandTheShownInvoiceToTheEDocumentScreen)
{
    Invoice sale;
    sale.lines = {{.stokno = addCard("Vida"), .miktar = 1, .price = 10}};
    const double fatno = saveInvoice(sale);
    noAutomaticNewInvoice(data());
    {
        invoices::TF_sts_F screen(data(), {});
        showActive(screen);
        EXPECT_FALSE(screen.button("Button_e_fatura")->isEnabled());
        EXPECT_FALSE(screen.findChild<QPushButton*>("Image_E_Fatura_Kullanicisi_Mi")->isEnabled());
        screen.close();
    }
    std::vector<std::pair<QString, double>> handed;
    QString refusal;
    invoices::EDocumentCommands commands;
    commands.check = [&](double f) {
        handed.emplace_back(QStringLiteral("check"), f);
        return invoices::EDocumentCommands::Refusal{QStringLiteral("UYARI"), refusal};
    };
    commands.send = [&](double f, QWidget*, const std::function<void()>& changed) {
        handed.emplace_back(QStringLiteral("send"), f);
        changed();
    };
    commands.userQuery = [&](double f, QWidget*) { handed.emplace_back(QStringLiteral("query"), f); };
    invoices::setEDocumentCommands(commands);
    struct Restore {
        ~Restore() { invoices::setEDocumentCommands({}); }
    } restore;

    invoices::TF_sts_F screen(data(), {});
    showActive(screen);
    ASSERT_TRUE(screen.button("Button_e_fatura")->isEnabled());
    screen.button("Button_e_fatura")->click();
    screen.findChild<QPushButton*>("Image_E_Fatura_Kullanicisi_Mi")->click();
    const std::vector<std::pair<QString, double>> expected = {
        {QStringLiteral("check"), fatno}, {QStringLiteral("send"), fatno}, {QStringLiteral("query"), fatno}};
    EXPECT_EQ(handed, expected);

    handed.clear();
    refusal = QStringLiteral("Vergi Numarası Alanı Dolu Olmalıdır..");
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI", .text = refusal, .icon = ui::Icon::Warning});
    screen.button("Button_e_fatura")->click();
    EXPECT_EQ(handed.size(), 1u) << "checked, not sent";

    handed.clear();
    ASSERT_TRUE(screen.editor().editCurrent());
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Fatura İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."});
    screen.button("Button_e_fatura")->click();
    EXPECT_TRUE(handed.empty());
    screen.editor().cancel();
    screen.close();
}

} // namespace
} // namespace kvtest

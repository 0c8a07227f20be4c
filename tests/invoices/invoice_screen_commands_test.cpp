// The invoice screens' line clipboard and hand-offs: content copied on the sales screen pasted on
// the purchase screen and saved, the current line cloned, the invoice list handed the shown invoice
// only with the list's right and never while an invoice is being edited; "&Taksit Bilgisi" hands it to
// the instalment screen of its side, and an instalment invoice saved without a plan is offered one.

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "../support/screen_test_support.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/forms/Menu_U.h"
#include "core/startup/globals.h"
#include "core/startup/startup_services.h"
#include "invoices/forms/invoices_screens.h"
#include "documents/document_session.h"
#include "db/table.h"
#include "invoice_fixture.h"
#include "invoices/forms/F_als_U.h"
#include "invoices/forms/F_sts_U.h"
#include "invoices/forms/invoice_screen.h"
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
    EXPECT_TRUE(invoices::clipboardContent(invoices::kSalesLineClipboard).isEmpty())
        << "each side clones through its own copy";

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
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = "YETKİNİZ YOK!", .text = "Ayarlar Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."});
        if (c.editing)
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = "Uyarı", .text = "Fatura İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."});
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
        invoices::TF_sts_F screen(data(), hooks);
        showActive(screen);
        if (c.editing) {
            ASSERT_TRUE(screen.editor().editCurrent());
        }
        if (!c.listRight && !core::rightRefusalText("F_G").isEmpty())
            boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!", .text = core::rightRefusalText("F_G")});
        if (c.editing)
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = "Uyarı", .text = "Fatura İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."});
        screen.button("SpeedButton_fat_list")->click();
        EXPECT_EQ(screen.isVisible(), !c.handedOver);
        EXPECT_EQ(screen.handOff().code, c.handedOver ? core::InvoiceHandOff::InvoiceList : core::InvoiceHandOff::None);
        EXPECT_EQ(screen.handOff().request.invoice, c.handedOver ? fatno : 0.0);
        if (c.editing)
            screen.editor().cancel();
        screen.close();
    }
}

// "&Taksit Bilgisi" hands the shown invoice to the instalment screen of the screen's side (11 sales,
// 12 purchase) and closes; without the instalment menu's right, or while the invoice is being
// edited, it says so and stays.
TEST_F(InvoiceTest, TheInstalmentCommandHandsTheShownInvoiceToItsSide)
{
    noAutomaticNewInvoice(data());
    invoices::InvoiceScreen::Hooks hooks;
    hooks.instalments = true;
    struct Case {
        bool sale;
        bool right;
        bool editing;
        core::InvoiceHandOff code; // None: nothing handed over
    };
    const Case cases[] = {
        {true, true, false, core::InvoiceHandOff::InstalmentSale},
        {false, true, false, core::InvoiceHandOff::InstalmentPurchase},
        {true, false, false, core::InvoiceHandOff::None},
        {true, true, true, core::InvoiceHandOff::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sale << c.right << c.editing);
        Invoice invoice;
        invoice.sale = c.sale;
        invoice.hesap = QStringLiteral("Taksit");
        invoice.lines = {{.stokno = addCard("Vida"), .miktar = 1, .price = 10}};
        const double fatno = saveInvoice(invoice);
        core::RightsScope rights([&c](const QString& name) { return c.right || name != "T_G"; });
        std::unique_ptr<invoices::InvoiceScreen> screen;
        if (c.sale)
            screen = std::make_unique<invoices::TF_sts_F>(data(), hooks);
        else
            screen = std::make_unique<invoices::TF_als_F>(data(), hooks);
        showActive(*screen);
        data().fatura().locate("AUTO_FATNO", {fatno});
        screen->instalmentView();
        QPushButton* command = screen->button("SpeedButton_taksit");
        ASSERT_TRUE(command->isVisibleTo(screen.get()));
        EXPECT_EQ(command->text(), QStringLiteral("&Taksitlendir")) << "no plan yet";
        if (c.editing) {
            ASSERT_TRUE(screen->editor().editCurrent());
        }
        if (!c.right)
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = "YETKİNİZ YOK!", .text = "Taksit Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."});
        if (c.editing)
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = "Uyarı", .text = "Fatura İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."});
        command->click();
        EXPECT_EQ(screen->isVisible(), c.code == core::InvoiceHandOff::None);
        EXPECT_EQ(screen->handOff().code, c.code);
        EXPECT_EQ(screen->handOff().request.invoice, c.code != core::InvoiceHandOff::None ? fatno : 0.0);
        if (c.editing)
            screen->editor().cancel();
        screen->close();
    }
}

// An invoice saved in the instalment state posts its goods, but its amount reaches the account
// only through a plan: saved without one, the screen offers the plan at once. Yes hands the
// invoice over as "&Taksitlendir" does; No keeps the screen.
TEST_F(InvoiceTest, AnInstalmentInvoiceSavedWithoutAPlanIsOfferedOneAtOnce)
{
    noAutomaticNewInvoice(data());
    struct Case {
        const char* name;
        const char* state; // the state word the invoice is saved with
        bool hook;         // the program serves the instalment screens
        bool planExists;
        std::optional<ui::Answer> answer; // nullopt: no question
        // What the screen was opened for: invoices the program makes one after another are not
        // interrupted.
        documents::Purpose purpose = documents::Purpose::Normal;
    };
    const Case cases[] = {
        {"saved as Taksit, Yes hands it over", "Taksit", true, false, ui::Answer::Yes},
        {"saved as Taksit, No keeps the screen", "Taksit", true, false, ui::Answer::No},
        {"a plan exists: no question", "Taksit", true, true, std::nullopt},
        {"saved as Açık: no question", "Açık", true, false, std::nullopt},
        {"no instalment screens: no question", "Taksit", false, false, std::nullopt},
        {"a return: the question", "Taksit", true, false, ui::Answer::No, documents::Purpose::Return},
        {"a transfer file's invoices: no question", "Taksit", true, false, std::nullopt, documents::Purpose::Automatic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written as an invoice of that state, then opened on the screen and saved again.
        Invoice invoice;
        invoice.hesap = QString::fromUtf8(c.state);
        invoice.lines = {{.stokno = addCard("Vida"), .miktar = 1, .price = 10}};
        const double fatno = saveInvoice(invoice);
        if (c.planExists) {
            db::Table& plans = data().taksit();
            if (!plans.isActive())
                plans.open();
            plans.append();
            plans.fieldByName("FATURAYSA_AUTOFATNO").setAsFloat(fatno);
            plans.fieldByName("CARI_FATURA").setAsBoolean(true);
            plans.post();
        }
        invoices::InvoiceScreen::Hooks hooks;
        hooks.instalments = c.hook;
        invoices::TF_sts_F screen(data(), hooks, nullptr, c.purpose);
        showActive(screen);
        data().fatura().locate("AUTO_FATNO", {fatno});
        ASSERT_TRUE(screen.editor().editCurrent());
        data().f_tmp().fieldByName("HESAP").setAsString(QString::fromUtf8(c.state));
        if (c.answer)
            boxes->expectMessage(
                *c.answer, {.title = "Soru", .text = invoices::instalmentOfferText(), .icon = ui::Icon::Question});
        press(screen, Qt::Key_F2);
        ASSERT_FALSE(screen.editor().isEditing());
        EXPECT_EQ(data().fatura().fieldByName("HESAP").asString(), QString::fromUtf8(c.state));
        QTest::qWait(1); // the offer follows the save once it has ended
        const bool handed = c.answer == ui::Answer::Yes;
        EXPECT_EQ(screen.isVisible(), !handed);
        EXPECT_EQ(screen.handOff().code, handed ? core::InvoiceHandOff::InstalmentSale : core::InvoiceHandOff::None);
        EXPECT_EQ(screen.handOff().request.invoice, handed ? fatno : 0.0);
        screen.close();
    }
}

// The e-document command and the e-invoice user query hand the shown invoice to the e-document
// openers the program installs: the content checks run on the invoice as shown, before the edit
// guard, then the checks on the stored invoice; a refusal is shown and stops, and without openers
// both commands stay disabled.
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
    QString refusal, contentRefusal;
    QVariantMap shownHeader;
    invoices::EDocumentCommands commands;
    commands.checkContent = [&](const QVariantMap& header, const QStringList& units, const QStringList&) {
        handed.emplace_back(QStringLiteral("content"), double(units.size()));
        shownHeader = header;
        return invoices::EDocumentCommands::Refusal{QStringLiteral("UYARI"), contentRefusal};
    };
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
    const std::vector<std::pair<QString, double>> expected = {{QStringLiteral("content"), 1},
                                                              {QStringLiteral("check"), fatno},
                                                              {QStringLiteral("send"), fatno},
                                                              {QStringLiteral("query"), fatno}};
    EXPECT_EQ(handed, expected);
    EXPECT_TRUE(shownHeader.contains(QStringLiteral("VNUMARA")));
    EXPECT_TRUE(shownHeader.contains(QStringLiteral("GIRIS_TURU")));

    handed.clear();
    refusal = QStringLiteral("Vergi Numarası Alanı Dolu Olmalıdır..");
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI", .text = refusal, .icon = ui::Icon::Warning});
    screen.button("Button_e_fatura")->click();
    EXPECT_EQ(handed.size(), 2u) << "checked, not sent";

    // While the invoice is edited its content is checked first, as shown; then it asks to save.
    handed.clear();
    ASSERT_TRUE(screen.editor().editCurrent());
    contentRefusal = QStringLiteral("Fatura Satırları Boş Görünüyor..");
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI", .text = contentRefusal, .icon = ui::Icon::Warning});
    screen.button("Button_e_fatura")->click();
    contentRefusal.clear();
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = "Fatura İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."});
    screen.button("Button_e_fatura")->click();
    const std::vector<std::pair<QString, double>> editing = {{QStringLiteral("content"), 1},
                                                             {QStringLiteral("content"), 1}};
    EXPECT_EQ(handed, editing);
    screen.editor().cancel();
    screen.close();
}

} // namespace
} // namespace kvtest

/*
 * Drives the main form Tmenu_F through its menu commands, hand-off routers, exit question,
 * activation steps and error handler, and checks the guard against a second running program.
 * Commands are replaced with setCommand(), so the tests see which screen would open without
 * building it. Message boxes are answered through a ScriptedMessagesScope, where the expectation
 * must be in place before the action that shows the box. The flags in platform::appState() outlive
 * a form, so tests that depend on them clear it around their work.
 */
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "core/forms/menu_structure.h"
#include "core/startup/globals.h"
#include "core/startup/single_instance_guard.h"
#include "db/errors.h"
#include "platform/single_instance.h"
#include "ui/alt_letters.h"

using core::MenuCommand;

namespace {

// A command missing from this list would go unrecorded in RecordingMenu, so a router case that
// opens a new command needs it added here.
const std::vector<MenuCommand> kAllCommands = {
    MenuCommand::SalesInvoice,      MenuCommand::PurchaseInvoice,        MenuCommand::InvoiceList,
    MenuCommand::InvoiceLineReport, MenuCommand::InstalmentSale,         MenuCommand::InstalmentPurchase,
    MenuCommand::InstalmentList,    MenuCommand::InstalmentReport,       MenuCommand::Production,
    MenuCommand::ProductionList,    MenuCommand::ProductionInputsReport,
};

// A main form whose hand-off commands record what they open.
struct RecordingMenu {
    // The menu is already built when this body runs; its commands are swapped afterwards. The
    // lambdas hold this, so a RecordingMenu must stay where it was made and not be copied or
    // moved.
    RecordingMenu()
    {
        platform::appState().clear();
        for (MenuCommand command : kAllCommands)
            menu.setCommand(Tmenu_F::itemOf(command), [this, command] { opened.push_back(command); });
    }
    ~RecordingMenu() { platform::appState().clear(); }

    Tmenu_F menu;
    std::vector<MenuCommand> opened;
};

} // namespace

TEST(MainForm, RoutersOpenTheCommandOfTheCodeAndClearIt)
{
    struct Case {
        int side; // 0 invoice, 1 instalment, 2 production
        int code;
        std::optional<MenuCommand> opens;
    };
    // The same code means different screens on different sides: 1 is the sales invoice for side 0
    // but the instalment sale for side 1, and 11 swaps the two. Code 21 opens production from
    // sides 0 and 2 but nothing from side 1, and 3 opens nothing from side 2.
    const std::vector<Case> cases = {
        {0, 1, MenuCommand::SalesInvoice},
        {0, 2, MenuCommand::PurchaseInvoice},
        {0, 3, MenuCommand::InvoiceList},
        {0, 5, MenuCommand::InvoiceLineReport},
        {0, 11, MenuCommand::InstalmentSale},
        {0, 14, MenuCommand::InstalmentReport},
        {0, 21, MenuCommand::Production},
        {0, 24, MenuCommand::ProductionInputsReport},
        {0, 0, std::nullopt},
        {0, 7, std::nullopt},
        {1, 1, MenuCommand::InstalmentSale},
        {1, 4, MenuCommand::InstalmentReport},
        {1, 11, MenuCommand::SalesInvoice},
        {1, 14, MenuCommand::InvoiceLineReport},
        {1, 21, std::nullopt},
        {2, 21, MenuCommand::Production},
        {2, 23, MenuCommand::ProductionList},
        {2, 3, std::nullopt},
    };
    // A screen of each side hands its code back as its result, which the side's router is given.
    for (const Case& c : cases) {
        RecordingMenu m;
        switch (c.side) {
        case 0: m.menu.acilacak_form({static_cast<core::InvoiceHandOff>(c.code), {}}); break;
        case 1: m.menu.acilacak_taksit_formu({static_cast<core::InstalmentHandOff>(c.code), {}}); break;
        default:
            m.menu.acilacak_uretim_formu(
                core::HandOff<core::ProductionHandOff>{static_cast<core::ProductionHandOff>(c.code)});
            break;
        }
        // The whole list is compared, so a router that opens the right command and then another
        // one fails too.
        EXPECT_EQ(m.opened, c.opens ? std::vector<MenuCommand>{*c.opens} : std::vector<MenuCommand>{})
            << "side " << c.side << " code " << c.code;
    }
}

TEST(MainForm, AChainOfHandOffsEndsWhenAScreenLeavesNoCode)
{
    RecordingMenu m;
    // The sales invoice asks for the invoice list, which opens a purchase invoice, which leaves
    // nothing: each command runs its router after its screen closes, as the menu commands do.
    m.menu.setCommand(Tmenu_F::itemOf(MenuCommand::SalesInvoice), [&] {
        m.opened.push_back(MenuCommand::SalesInvoice);
        m.menu.acilacak_form({core::InvoiceHandOff::InvoiceList, {}});
    });
    m.menu.setCommand(Tmenu_F::itemOf(MenuCommand::InvoiceList), [&] {
        m.opened.push_back(MenuCommand::InvoiceList);
        m.menu.acilacak_form({core::InvoiceHandOff::PurchaseInvoice, {}});
    });
    // The calls nest: the sales invoice's command calls the router, which runs the list's command,
    // which calls the router again. The purchase invoice still has the plain recorder, which calls
    // no router, so the chain ends there after three entries.
    m.menu.runCommand(MenuCommand::SalesInvoice);
    EXPECT_EQ(
        m.opened,
        (std::vector<MenuCommand>{MenuCommand::SalesInvoice, MenuCommand::InvoiceList, MenuCommand::PurchaseInvoice}));
}

TEST(MainForm, SplitCodeDoesNotReenterTheProductionRouterForEver)
{
    // Both the invoice and the production router take production codes, so both are tried with the
    // split code. A router that handed the code back to itself would hang or overflow the stack
    // here instead of failing the check.
    for (const int side : {0, 2}) {
        RecordingMenu m;
        if (side == 0)
            m.menu.acilacak_form({static_cast<core::InvoiceHandOff>(22), {}});
        else
            m.menu.acilacak_uretim_formu(
                core::HandOff<core::ProductionHandOff>{core::ProductionHandOff::ProductionSplit});
        // "Parçalama Yap" opens nothing (there is no split-production screen), and nothing follows.
        EXPECT_TRUE(m.opened.empty());
    }
}

TEST(MainForm, ItemsWithoutAScreenAreDisabledAndTheQuickBarFollowsThem)
{
    kvtest::ScriptedMessagesScope boxes;
    Tmenu_F menu;
    for (const core::MenuItemDef& item : core::mainMenuItems())
        ASSERT_NE(menu.action(QString::fromLatin1(item.name)), nullptr) << item.name;
    EXPECT_FALSE(menu.action(QStringLiteral("SatFaturas1"))->isEnabled());
    EXPECT_FALSE(menu.action(QStringLiteral("StokKartKaydi1"))->isEnabled());
    EXPECT_FALSE(menu.action(QStringLiteral("IsyeriKaydi1"))->isEnabled()); // no company card yet
    EXPECT_TRUE(menu.action(QStringLiteral("Cikis1"))->isEnabled());
    EXPECT_TRUE(menu.action(QStringLiteral("OtomatikHataDzelt1"))->isEnabled());
    EXPECT_FALSE(menu.action(QStringLiteral("ParcalamaYap1"))->isVisible());
    EXPECT_EQ(ui::plainCaption(menu.action(QStringLiteral("SatFaturas1"))->text()), QStringLiteral("Satış Faturası"));

    auto quick = [&](const char* name) { return menu.quickBar()->findChild<QAction*>(QLatin1String(name)); };
    ASSERT_NE(quick("oxButton_menu_satis_faturasi"), nullptr);
    EXPECT_FALSE(quick("oxButton_menu_satis_faturasi")->isEnabled());
    EXPECT_TRUE(quick("oxButton_m_cikis")->isEnabled());
    EXPECT_FALSE(quick("oxButton_menu_S_Arama")->isVisible());

    int opened = 0;
    // Giving an item a command enables it and its quick bar button together, and the button runs
    // that same command.
    menu.setCommand(QStringLiteral("SatFaturas1"), [&] { ++opened; });
    EXPECT_TRUE(menu.action(QStringLiteral("SatFaturas1"))->isEnabled());
    EXPECT_TRUE(quick("oxButton_menu_satis_faturasi")->isEnabled());
    quick("oxButton_menu_satis_faturasi")->trigger();
    EXPECT_EQ(opened, 1);
}

TEST(MainForm, ExitAsksOnceAndOnlyYesCloses)
{
    // A flag left set by an earlier test would make the later check of programdan_cikis_onaylandi
    // pass without a Yes.
    platform::appState().clear();
    kvtest::ScriptedMessagesScope boxes;
    const ui::Expect question{.title = QStringLiteral("Onayla"),
                              .text = QStringLiteral("Programdan Çıkmak İstiyor Musunuz?"),
                              .icon = ui::Icon::Question,
                              .buttons = ui::Buttons::YesNoCancel};
    Tmenu_F menu;
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    boxes->expectMessage(ui::Answer::No, question);
    menu.Cikis1Click();
    EXPECT_TRUE(menu.isVisible());
    boxes->expectMessage(ui::Answer::Cancel, question);
    menu.close(); // the window button
    EXPECT_TRUE(menu.isVisible());
    // Esc runs the exit command; Yes closes without asking a second time.
    boxes->expectMessage(ui::Answer::Yes, question);
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(platform::appState().flag(core::programdan_cikis_onaylandi));
    // One box each for No, Cancel and Yes. If closing asked again after the Yes, there would be a
    // fourth.
    EXPECT_EQ(boxes->shown().size(), 3u);
    platform::appState().clear();
}

TEST(SingleInstance, ASecondProgramIsRefusedWithItsMessage)
{
    QTemporaryDir folder;
    kvtest::ScriptedMessagesScope boxes;
    // This one has to stay alive while the second is made, as it holds the claim to the name in
    // this folder. The temporary folder keeps the test apart from a copy of the program that is
    // really running.
    platform::SingleInstance first(core::kApplicationName, folder.path());
    EXPECT_FALSE(core::refuseSecondInstance(first));
    EXPECT_TRUE(boxes->shown().empty());

    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Bilgi"),
                          .text = QStringLiteral("VORKANTIS Programınız Zaten Çalışıyor."),
                          .icon = ui::Icon::Information});
    platform::SingleInstance second(core::kApplicationName, folder.path());
    EXPECT_TRUE(core::refuseSecondInstance(second));
    EXPECT_EQ(core::kSecondInstanceExitCode, 0);
}

TEST(MainForm, ActivationStepsRunWhenAScreenClosesNotAMessageBox)
{
    kvtest::ProgramFolderFixture program;
    core::tum_tablolari_kapat(program.data(), program.data2());
    kvtest::ScriptedMessagesScope boxes;
    int prompts = 0;
    core::StartupServices services;
    // The prompt is one of the activation steps, so its count tells how often they ran.
    services.dailyRatePrompt = [&] { ++prompts; };
    Tmenu_F menu(services);
    menu.show();
    ASSERT_EQ(menu.runStartup(), core::ShowEnd::Completed);
    EXPECT_EQ(prompts, 1); // the first activation follows the show

    // show() is used because exec() would block the test. Events are processed before returning,
    // so that work queued by the closing dialog is done when the count is read.
    auto openAndClose = [](QDialog& dialog) {
        dialog.setModal(true);
        dialog.show();
        dialog.hide();
        QCoreApplication::processEvents();
    };
    // The dialogs have the menu as parent but live on the stack. Declared after it, they are
    // destroyed first and the parent never deletes them.
    QDialog screen(&menu);
    openAndClose(screen);
    EXPECT_EQ(prompts, 2);

    QMessageBox box(&menu);
    openAndClose(box);
    EXPECT_EQ(prompts, 2);

    // A screen closing over another open screen does not make the main form active.
    QDialog outer(&menu);
    outer.setModal(true);
    outer.show();
    QDialog inner(&outer);
    openAndClose(inner);
    EXPECT_EQ(prompts, 2);
    // The last open screen closes here, so the main form is active again and the count goes from 2
    // to 3.
    outer.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts, 3);
    platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
}

TEST(MainForm, ACommandsErrorGoesToTheApplicationWideHandler)
{
    QStringList reported;
    core::StartupServices services;
    services.applicationError = [&](const std::exception& e) { reported << QString::fromUtf8(e.what()); };
    Tmenu_F menu(services);
    // Both commands fail inside a triggered action, and an exception must not travel through Qt's
    // signal code, so it has to be caught before that. The db::Error reaches applicationError,
    // while db::abort() ends its command without a report, which leaves one entry for two
    // failures.
    menu.setCommand(QStringLiteral("StokKartKaydi1"), [] { throw db::Error(QStringLiteral("stok: kayıt kilitli")); });
    menu.setCommand(QStringLiteral("CariKartKaydi1"), [] { db::abort(); });
    menu.action(QStringLiteral("StokKartKaydi1"))->trigger();
    menu.action(QStringLiteral("CariKartKaydi1"))->trigger();
    EXPECT_EQ(reported, QStringList{QStringLiteral("stok: kayıt kilitli")});
}

/*
 * Connects the transfer dialogs to the main menu and runs them modally, with environments filled
 * from the program's folders. The settings form is opened by one function from the menu and from
 * the transfer screen, so the administrator check applies on both ways in.
 */
#include "transfer/forms/transfer_screens.h"

#include <memory>

#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/forms/Menu_U.h"
#include "core/forms/sifre_U.h"
#include "db/table.h"
#include "invoices/forms/invoices_screens.h"

#include "platform/secret_store.h"
#include "transfer/forms/ftp_bilgileri_U.h"
#include "transfer/forms/webtransfer_U.h"
#include "transfer/transfer_settings.h"

namespace transfer {

namespace {

// The flag is read from an open table with a row; otherwise login at start counts as off and no
// password is asked.
bool loginAtStart(core::TData& data)
{
    db::Table& settings = data.g_ayar();
    return settings.isActive() && !settings.isEmpty() && settings.fieldByName("ACILISTA_SIFRELEMEAKTIF").asBoolean();
}

} // namespace

void openFtpSettings(core::TData& data, QWidget* parent)
{
    if (loginAtStart(data) && !core::administratorCheck(data, parent))
        return;
    Tftp_bilgileri_F::Environment env;
    env.programFolder = core::programFolders().program_klasoru;
    env.dataRoot = core::programFolders().data_klasoru;
    Tftp_bilgileri_F form(data, env, parent);
    form.exec();
}

void openTransferScreen(core::TData& data, QWidget* parent,
                        std::function<void(documents::Purpose)> openSalesInvoices)
{
    Twebtransfer_F::Environment env;
    env.programFolder = core::programFolders().program_klasoru;
    env.dataRoot = core::programFolders().data_klasoru;
    // The reference to data holds because the screen lives inside this call. The owner passed in
    // is the transfer screen, so the settings form opens on top of it.
    env.openSettings = [&data](QWidget* owner) { openFtpSettings(data, owner); };
    env.openSalesInvoices = std::move(openSalesInvoices);
    Twebtransfer_F screen(data, env, parent);
    screen.exec();
}

void installTransferScreens(Tmenu_F& menu)
{
    // The keyring (or the secrets file) is opened the first time the FTP password is needed.
    setFtpSecretStore([] {
        // Static, so later calls share one store and the raw pointer returned stays valid after
        // the lambda ends.
        static std::unique_ptr<platform::SecretStore> store = platform::createSecretStore();
        return store.get();
    });
    // Both menu entries open the same screen. The commands keep a reference to menu, so they must
    // not run after it is gone.
    auto transferScreen = [&menu] {
        openTransferScreen(core::Data(), &menu, [&menu](documents::Purpose purpose) {
            invoices::openInvoiceScreenFor(menu, invoices::Side::Sales, purpose);
        });
    };
    menu.setCommand(QStringLiteral("SanalMagazaVeriTransferi"), transferScreen);
    menu.setCommand(QStringLiteral("ubelerArasVeriTransferi1"), transferScreen);
    menu.setCommand(QStringLiteral("FtpBaglantiAyarlar1"), [&menu] { openFtpSettings(core::Data(), &menu); });
}

} // namespace transfer

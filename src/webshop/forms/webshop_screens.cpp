/*
 * Binds the web-shop menu commands to lambdas that build a screen on the stack and run it modally.
 * The lambdas hold the menu by reference, so it must outlive its commands.
 */
#include "webshop/forms/webshop_screens.h"

#include <memory>

#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "invoices/forms/invoices_screens.h"
#include "platform/secret_store.h"
#include "webshop/forms/e_entegre_ayar_U.h"
#include "webshop/forms/e_ocarta_gonder.h"
#include "webshop/forms/e_ocarttan_al.h"
#include "webshop/shop_connection.h"

namespace webshop {

void installWebShopScreens(Tmenu_F& menu, std::function<void()> beforeReceive)
{
    // The keyring (or the secrets file) is opened the first time the password is needed.
    setShopSecretStore([] {
        // A function-local static: created on the first call, then kept until the program ends, so
        // the raw pointer handed out stays valid between calls.
        static std::unique_ptr<platform::SecretStore> store = platform::createSecretStore();
        return store.get();
    });
    menu.setCommand(QStringLiteral("OpenCartAyarlar1"), [&menu] {
        Te_entegre_ayar_F screen(core::Data(), &menu);
        screen.exec();
    });
    menu.setCommand(QStringLiteral("SiteyeBilgiGnder1"), [&menu] {
        Te_ocarta_gonder_F screen(core::Data(), &menu);
        screen.exec();
    });
    menu.setCommand(QStringLiteral("SitedenBilgiAl1"), [&menu, beforeReceive] {
        // An empty function is allowed, as the default argument is one, and calling it would
        // throw.
        if (beforeReceive)
            beforeReceive();
        Te_ocarttan_al_F screen(
            core::Data(),
            [&menu](documents::Purpose purpose) {
                invoices::openInvoiceScreenFor(menu, invoices::Side::Sales, purpose);
            },
            &menu);
        screen.exec();
    });
}

} // namespace webshop

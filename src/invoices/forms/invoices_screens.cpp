#include "invoices/forms/invoices_screens.h"

#include <QApplication>
#include <optional>

#include "accounts/forms/accounts_screens.h"
#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "core/forms/Menu_U.h"
#include "core/rights/rights_table.h"
#include "invoices/account_into_invoice.h"
#include "invoices/forms/F_als_U.h"
#include "invoices/forms/F_sts_U.h"
#include "invoices/forms/f_toplu_yazdir_U.h"
#include "invoices/forms/f_grup_U.h"
#include "invoices/invoice_flags.h"
#include "invoices/forms/rf_hrk_U.h"
#include "invoices/forms/rf_lst_U.h"
#include "invoices/forms/r_karzarar_U.h"
#include "designs/document_print.h"
#include "designs/design_kinds.h"
#include "designs/forms/designs_screens.h"
#include "designs/forms/f_dzyn_U.h"
#include "stock/forms/stock_screens.h"
#include "stock/stock_state.h"
#include "ui/errors.h"

namespace invoices {

namespace {

InvoiceScreen::Hooks screenHooks(Tmenu_F* menu)
{
    auto active = [] { return QApplication::activeModalWidget(); };
    InvoiceScreen::Hooks hooks;
    hooks.accountCard = [active] { accounts::openAccountCard(active()); };
    hooks.stockCard = [active] { stock::openStockCard(active()); };
    hooks.variantDetails = [active] { stock::runVariantPicker(active()); };
    hooks.currencyCard = [active] { accounts::openCurrencyCard(active()); };
    hooks.accountMovement = [active] { accounts::openMovementScreen(active(), false); };
    hooks.printDocument = [active](int kind, bool pdf, bool sales) {
        designs::printDocument(core::Data(), kind, pdf ? designs::DocumentOutput::Pdf : designs::DocumentOutput::Print,
                               sales, active(), designs::programPrintServices());
    };
    hooks.designDocuments = [active] { designs::openDocumentDesigner(core::Data(), designs::kInvoice, active()); };
    if (menu) {
        if (menu->hasCommand(QStringLiteral("IsyeriAyarlari1")))
            hooks.companySettings = [menu] { menu->runItem(QStringLiteral("IsyeriAyarlari1")); };
        hooks.invoiceList = menu->hasCommand(QStringLiteral("FaturaListesi1"));
        hooks.instalments =
            menu->hasCommand(QStringLiteral("aksitliSat1")) && menu->hasCommand(QStringLiteral("aksitliAl1"));
    }
    return hooks;
}

// Opens a side's screen modally (the instalment tables at hand), then follows the hand-off code the
// screen left. The screen is opened
// for its purpose.
template <class Screen> void openInvoiceScreen(Tmenu_F& menu, const char* seeRight, documents::Purpose purpose)
{
    if (seeRight && !core::checkSeeRight(QLatin1String(seeRight)))
        return;
    core::taksit_tablolarini_ac(core::Data());
    {
        Screen screen(core::Data(), screenHooks(&menu), &menu, purpose);
        screen.exec();
    }
    menu.acilacak_form();
}

void openSalesScreen(Tmenu_F& menu, documents::Purpose purpose)
{
    openInvoiceScreen<TF_sts_F>(menu, "LOGICAL40", purpose);
}

void openPurchaseScreen(Tmenu_F& menu, documents::Purpose purpose)
{
    openInvoiceScreen<TF_als_F>(menu, "LOGICAL39", purpose);
}

// The invoice list; the invoice it hands over opens after it closed.
void openInvoiceList(Tmenu_F& menu)
{
    core::taksit_tablolarini_ac(core::Data());
    {
        Trf_lst_F::Hooks hooks;
        hooks.accountCard = [] { accounts::openAccountCard(QApplication::activeModalWidget()); };
        hooks.accountFinder = [] { return accounts::findAccount(QApplication::activeModalWidget()); };
        Trf_lst_F list(core::Data(), hooks, &menu);
        list.exec();
    }
    menu.acilacak_form();
}

// A line report (the invoice-line report, the profit and loss report); the invoice it hands over
// opens after it closed.
template <class LineReport> void openLineReport(Tmenu_F& menu)
{
    core::taksit_tablolarini_ac(core::Data());
    {
        auto active = [] { return QApplication::activeModalWidget(); };
        invoices::LineReportHooks hooks;
        hooks.accountCard = [active] { accounts::openAccountCard(active()); };
        hooks.stockCard = [active] { stock::openStockCard(active()); };
        hooks.movementForm = [active] { stock::openMovementForm(active()); };
        hooks.accountFinder = [active] { return accounts::findAccount(active()); };
        hooks.stockFinder = [active] { return stock::runStockFinder(active()); };
        LineReport report(core::Data(), hooks, &menu);
        report.exec();
    }
    menu.acilacak_form();
}

// The batch invoice form; its invoices are built and shown by the menu's sales invoice command.
void openBatchInvoice(Tmenu_F& menu)
{
    Tf_toplu_yazdir_F::Hooks hooks;
    hooks.accountFinder = [] { return accounts::findAccount(QApplication::activeModalWidget()); };
    hooks.salesScreen = [&menu](documents::Purpose purpose) { openInvoiceScreenFor(menu, Side::Sales, purpose); };
    Tf_toplu_yazdir_F form(core::Data(), hooks, &menu);
    form.exec();
}

} // namespace

void installInvoiceScreens(Tmenu_F& menu)
{
    menu.setCommand(QStringLiteral("FaturaGrupKayd1"), [&menu] {
        Tf_grup_F groups(core::Data(), &menu);
        groups.exec();
    });
    menu.setCommand(QStringLiteral("FaturaListesi1"), [&menu] { openInvoiceList(menu); });
    menu.setCommand(QStringLiteral("FaturaHareketRaporu1"), [&menu] { openLineReport<Trf_hrk_F>(menu); });
    menu.setCommand(QStringLiteral("KarZararRaporu1"), [&menu] { openLineReport<Tr_karzarar_F>(menu); });
    // The account and the stock of an invoice are picked through the program's finders.
    setInvoicePickers({[] { return accounts::findAccount(QApplication::activeModalWidget()); },
                       [](const std::optional<QString>& scanned, bool returnDocument) {
                           QWidget* parent = QApplication::activeModalWidget();
                           const stock::FinderRequest request{.returnDocument = returnDocument};
                           return scanned ? stock::runStockScanner(*scanned, parent, request)
                                          : stock::runStockFinder(parent, request);
                       }});
    // The statement's "&Faturasını Aç": the invoice's side screen, as its menu item opens it (with
    // the item's rights), located on that invoice; an invoice not shown is not kept for later.
    accounts::setStatementInvoiceOpener([&menu](double fatno, bool sales) {
        platform::appState().setValue(gosterilecek_fatno, fatno);
        struct Drop {
            ~Drop() { platform::appState().setValue(gosterilecek_fatno, 0.0); }
        } drop;
        menu.runItem(sales ? QStringLiteral("SatFaturas1") : QStringLiteral("AlFaturas1"));
    });
    using documents::Purpose;
    menu.setCommand(QStringLiteral("SatFaturas1"), [&menu] { openSalesScreen(menu, Purpose::Normal); });
    menu.setCommand(QStringLiteral("AlFaturas1"), [&menu] { openPurchaseScreen(menu, Purpose::Normal); });
    // The returns open the screens without their see-rights, as returns.
    menu.setCommand(QStringLiteral("TedarikcidenAlinmisUrununGeriVerilmesi"),
                    [&menu] { openInvoiceScreen<TF_sts_F>(menu, nullptr, Purpose::Return); });
    menu.setCommand(QStringLiteral("SatisiYapilmiurununGeriAlinmasi"),
                    [&menu] { openInvoiceScreen<TF_als_F>(menu, nullptr, Purpose::Return); });
    menu.setCommand(QStringLiteral("opluFaturaYazdr1"), [&menu] { openBatchInvoice(menu); });
    // The stock list's purchase order of its marked cards or of the grouped report's rows.
    stock::setPurchaseOrderOpener([&menu] { openInvoiceScreenFor(menu, Side::Purchase, Purpose::Order); });
}

void openInvoiceScreenFor(Tmenu_F& menu, Side side, documents::Purpose purpose)
{
    if (side == Side::Sales)
        menu.runItemAs(QStringLiteral("SatFaturas1"), [&menu, purpose] { openSalesScreen(menu, purpose); });
    else
        menu.runItemAs(QStringLiteral("AlFaturas1"), [&menu, purpose] { openPurchaseScreen(menu, purpose); });
}

} // namespace invoices

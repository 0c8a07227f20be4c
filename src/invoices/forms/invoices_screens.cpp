#include "invoices/forms/invoices_screens.h"

#include <QApplication>
#include <optional>

#include "accounts/forms/accounts_screens.h"
#include "core/data/data_modules.h"
#include "core/data/table_fields.h"
#include "core/data/table_groups.h"
#include "core/forms/Menu_U.h"
#include "core/rights/rights_table.h"
#include "invoices/account_into_invoice.h"
#include "invoices/forms/F_als_U.h"
#include "invoices/forms/F_sts_U.h"
#include "invoices/forms/f_toplu_yazdir_U.h"
#include "invoices/forms/f_grup_U.h"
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
    hooks.accountMovement = [active](accounts::MovementRequest request) {
        accounts::openMovementScreen(active(), false, request);
    };
    hooks.printDocument = [active](int kind, designs::DocumentOutput output, bool sales) {
        designs::printDocument(core::Data(), kind, output, sales, active(), designs::programPrintServices());
    };
    hooks.designDocuments = [active] { designs::openDocumentDesigner(core::Data(), designs::kInvoice, active()); };
    if (menu) {
        if (menu->hasCommand(QStringLiteral("IsyeriAyarlari1")))
            hooks.companySettings = [menu](core::InvoiceSettingsPage page) {
                menu->runItem(QStringLiteral("IsyeriAyarlari1"), {.invoiceSettings = page});
            };
        hooks.invoiceList = menu->hasCommand(QStringLiteral("FaturaListesi1"));
        hooks.instalments =
            menu->hasCommand(QStringLiteral("aksitliSat1")) && menu->hasCommand(QStringLiteral("aksitliAl1"));
    }
    return hooks;
}

// Opens a side's screen modally (the instalment tables at hand) for its purpose, standing on the
// invoice asked for (0: none; `more`: what else the screen takes, such as an order), then follows
// the hand-off the screen hands back. The invoice the screen's build saved, -1 when none was.
template <class Screen, class... More>
double openInvoiceScreen(Tmenu_F& menu, const char* seeRight, documents::Purpose purpose, double invoiceToShow = 0,
                         const More&... more)
{
    if (seeRight && !core::checkSeeRight(QLatin1String(seeRight)))
        return -1;
    core::taksit_tablolarini_ac(core::Data());
    core::HandOff<core::InvoiceHandOff> handOff;
    double built = -1;
    {
        Screen screen(core::Data(), screenHooks(&menu), &menu, purpose, invoiceToShow, more...);
        screen.exec();
        handOff = screen.handOff();
        built = screen.builtInvoice();
    }
    menu.acilacak_form(handOff);
    return built;
}

double openSalesScreen(Tmenu_F& menu, documents::Purpose purpose, double invoiceToShow)
{
    return openInvoiceScreen<TF_sts_F>(menu, core::right_fields::kSalesInvoiceMenu, purpose, invoiceToShow);
}

double openPurchaseScreen(Tmenu_F& menu, documents::Purpose purpose, double invoiceToShow)
{
    return openInvoiceScreen<TF_als_F>(menu, core::right_fields::kPurchaseInvoiceMenu, purpose, invoiceToShow);
}

// The purchase screen opened for the order through the purchase item (its refusals and rights):
// the key of the invoice it built and saved, or -1.
qint64 openPurchaseOrder(Tmenu_F& menu, const stock::PurchaseOrder& order)
{
    double built = -1;
    menu.runItemAs(QStringLiteral("AlFaturas1"), [&menu, &order, &built] {
        built = openInvoiceScreen<TF_als_F>(menu, core::right_fields::kPurchaseInvoiceMenu, documents::Purpose::Order,
                                            0, order);
    });
    return built > 0 ? qint64(built) : -1;
}

// The invoice list, standing on the invoice asked for (0: none); the invoice it hands over opens
// after it closed.
void openInvoiceList(Tmenu_F& menu, double invoiceToShow)
{
    core::taksit_tablolarini_ac(core::Data());
    core::HandOff<core::InvoiceHandOff> handOff;
    {
        Trf_lst_F::Hooks hooks;
        hooks.accountCard = [] { accounts::openAccountCard(QApplication::activeModalWidget()); };
        hooks.accountFinder = [] { return accounts::findAccount(QApplication::activeModalWidget()); };
        Trf_lst_F list(core::Data(), hooks, &menu, invoiceToShow);
        list.exec();
        handOff = list.handOff();
    }
    menu.acilacak_form(handOff);
}

// A line report (the invoice-line report, the profit and loss report); the invoice it hands over
// opens after it closed.
template <class LineReport> void openLineReport(Tmenu_F& menu)
{
    core::taksit_tablolarini_ac(core::Data());
    core::HandOff<core::InvoiceHandOff> handOff;
    {
        auto active = [] { return QApplication::activeModalWidget(); };
        invoices::LineReportHooks hooks;
        hooks.accountCard = [active] { accounts::openAccountCard(active()); };
        hooks.stockCard = [active] { stock::openStockCard(active()); };
        hooks.movementForm = [active] { stock::openMovementForm(active()); };
        hooks.accountFinder = [active] { return accounts::findAccount(active()); };
        hooks.stockFinder = [active] { return stock::runStockFinder(active()).chosen; };
        LineReport report(core::Data(), hooks, &menu);
        report.exec();
        handOff = report.handOff();
    }
    menu.acilacak_form(handOff);
}

// The batch invoice form; its invoices are built and shown by the menu's sales invoice command (the
// invoice it built given to the screen to stand on).
void openBatchInvoice(Tmenu_F& menu)
{
    Tf_toplu_yazdir_F::Hooks hooks;
    hooks.accountFinder = [] { return accounts::findAccount(QApplication::activeModalWidget()); };
    hooks.salesScreen = [&menu](documents::Purpose purpose, double invoiceToShow) {
        return openInvoiceScreenFor(menu, Side::Sales, purpose, invoiceToShow);
    };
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
    using Request = core::OpenRequest;
    menu.setCommand(QStringLiteral("FaturaListesi1"),
                    [&menu](const Request& request) { openInvoiceList(menu, request.invoice); });
    menu.setCommand(QStringLiteral("FaturaHareketRaporu1"), [&menu] { openLineReport<Trf_hrk_F>(menu); });
    menu.setCommand(QStringLiteral("KarZararRaporu1"), [&menu] { openLineReport<Tr_karzarar_F>(menu); });
    // The account and the stock of an invoice are picked through the program's finders.
    setInvoicePickers({[] { return accounts::findAccount(QApplication::activeModalWidget()); },
                       [](const std::optional<QString>& scanned, bool returnDocument) {
                           QWidget* parent = QApplication::activeModalWidget();
                           const stock::FinderRequest request{.returnDocument = returnDocument};
                           if (scanned)
                               return stock::runStockScanner(*scanned, parent, request);
                           return stock::runStockFinder(parent, request);
                       }});
    // The statement's "&Faturasını Aç": the invoice's side screen, as its menu item opens it (with
    // the item's rights), located on that invoice.
    accounts::setStatementInvoiceOpener([&menu](double fatno, bool sales) {
        menu.runItem(sales ? QStringLiteral("SatFaturas1") : QStringLiteral("AlFaturas1"), {.invoice = fatno});
    });
    using documents::Purpose;
    // The side screens stand on the invoice a closing screen or an opener asks for.
    menu.setCommand(QStringLiteral("SatFaturas1"),
                    [&menu](const Request& request) { openSalesScreen(menu, Purpose::Normal, request.invoice); });
    menu.setCommand(QStringLiteral("AlFaturas1"),
                    [&menu](const Request& request) { openPurchaseScreen(menu, Purpose::Normal, request.invoice); });
    // The returns open the screens without their see-rights, as returns.
    menu.setCommand(QStringLiteral("TedarikcidenAlinmisUrununGeriVerilmesi"),
                    [&menu] { openInvoiceScreen<TF_sts_F>(menu, nullptr, Purpose::Return); });
    menu.setCommand(QStringLiteral("SatisiYapilmiurununGeriAlinmasi"),
                    [&menu] { openInvoiceScreen<TF_als_F>(menu, nullptr, Purpose::Return); });
    menu.setCommand(QStringLiteral("opluFaturaYazdr1"), [&menu] { openBatchInvoice(menu); });
    // The stock list's purchase order of its marked cards or of the grouped report's rows.
    stock::setPurchaseOrderOpener([&menu](const stock::PurchaseOrder& order) { return openPurchaseOrder(menu, order); });
}

double openInvoiceScreenFor(Tmenu_F& menu, Side side, documents::Purpose purpose, double invoiceToShow)
{
    double built = -1;
    if (side == Side::Sales)
        menu.runItemAs(QStringLiteral("SatFaturas1"), [&menu, purpose, invoiceToShow, &built] {
            built = openSalesScreen(menu, purpose, invoiceToShow);
        });
    else
        menu.runItemAs(QStringLiteral("AlFaturas1"), [&menu, purpose, invoiceToShow, &built] {
            built = openPurchaseScreen(menu, purpose, invoiceToShow);
        });
    return built;
}

} // namespace invoices

/*
 * Connects the stock screens with one another and with the main menu. installStockScreens()
 * registers the menu commands, which open modal screens on the shared core::Data(). The screens
 * reach each other through hook structs filled here, so a finder can open a card and that card
 * another finder. Results come back as return values and as the current row of shared tables such
 * as stok_2. The menu and the functions installed through the setters are kept in file-level
 * variables and decide which links to other parts of the program are offered.
 */
#include "stock/forms/stock_screens.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "accounts/forms/accounts_screens.h"
#include "core/data/data_modules.h"
#include "core/helpers/sheet_import.h"
#include "core/forms/Menu_U.h"
#include "db/table.h"
#include "stock/card_form_rules.h"
#include "stock/movement_entry.h"
#include "stock/forms/br_bul_U.h"
#include "stock/forms/StokDetay_U.h"
#include "stock/forms/s_brm_U.h"
#include "stock/forms/s_bul_U.h"
#include "stock/forms/s_fire_U.h"
#include "stock/forms/s_grup_U.h"
#include "stock/forms/s_hrkt_U.h"
#include "stock/forms/s_kart_U.h"
#include "stock/forms/s_kart_import_U.h"
#include "stock/forms/s_klt_U.h"
#include "stock/forms/s_siparisler_U.h"
#include "stock/forms/s_tptn_U.h"
#include "stock/forms/rs_env_U.h"
#include "stock/forms/rs_hgp_U.h"
#include "stock/forms/rs_hrk_U.h"
#include "stock/forms/rs_lst_U.h"
#include "stock/forms/s_tur_U.h"
#include "stock/forms/s_virman_U.h"
#include "stock/forms/variant_export.h"
#include "ui/db_grid.h"
#include "stock/stock_state.h"

namespace stock {

namespace {

// A QPointer turns null when the menu is destroyed, so one test covers the time before
// installStockScreens() and the time after the menu is gone.
QPointer<Tmenu_F> mainMenu;
// These stay empty until their setters are called. cardHooks() looks at the first three each time
// a card opens, so a setter called later decides what the next card offers, not one that is
// already open.
std::function<void(QWidget*)> billOfMaterialsOpener;
std::function<void()> shelfLabelPrinter;
std::function<void(double, QWidget*)> singleLabelPrinter;
std::function<qint64(const PurchaseOrder&)> purchaseOrderOpener;

// The main menu's currency card, when the program offers it.
std::function<void()> currencyCard()
{
    // The lambda needs no capture because mainMenu is a file-level variable. Without the menu or
    // the command the result is an empty function, so the receiving screen can see that the card
    // is not offered.
    if (mainMenu && mainMenu->hasCommand(QStringLiteral("DvizKayd1")))
        return [] { mainMenu->runItem(QStringLiteral("DvizKayd1")); };
    return {};
}

// Hooks call this when they run, not when they are set up, so the new screen gets the window that
// is on top at that moment. A card opened from a finder thus has the finder as its parent. With no
// modal window open the result is null.
QWidget* activeParent()
{
    return QApplication::activeModalWidget();
}

// Places Data.stok on the card chosen in the finder (the current row of Data.stok_2).
bool locateChosenCard()
{
    core::TData& data = core::Data();
    // False when stok has no row with that key; the menu commands then open nothing.
    return data.stok().locate(QStringLiteral("AUTO_STOKNO"), {data.stok_2().fieldByName("AUTO_STOKNO").value()});
}

void openBarcodeFinder(QWidget* parent)
{
    Tbr_bul_F::Hooks hooks;
    hooks.stockCard = [] { openStockCard(activeParent()); };
    Tbr_bul_F finder(core::Data(), hooks, parent);
    finder.exec();
}

// The screens of other parts of the program that the stock card reaches, as far as the program
// offers them.
Ts_kart_F::Hooks cardHooks()
{
    // Filling the hooks opens nothing. Card, finder and report refer to each other in a circle,
    // but each step of it waits until the user asks for it.
    Ts_kart_F::Hooks hooks;
    hooks.currencyCard = currencyCard();
    hooks.stockFinder = [] { return runStockFinder(activeParent()).chosen; };
    hooks.barcodeFinder = [] { openBarcodeFinder(activeParent()); };
    // The picked variant is dropped here, whereas the transfer and the movement report take it
    // back from the same picker.
    hooks.variantPicker = [] { runVariantPicker(activeParent()); };
    hooks.exportVariants = [] {
        // The card whose button was pressed is expected to be the active modal window. If another
        // kind of window is on top, or none, the cast gives null and nothing is exported.
        auto* card = qobject_cast<Ts_kart_F*>(activeParent());
        if (!card)
            return;
        exportVariantGrid(core::Data(), card->variantGrid()->columns());
    };
    // The hook is left empty without a printer, instead of holding a lambda that would call an
    // empty function.
    if (singleLabelPrinter)
        hooks.barcodeLabel = [] {
            // Read when the label is asked for, so it follows the card that is current in stok at
            // that time and not the one the screen opened with.
            const double stockNo = core::Data().stok().fieldByName("AUTO_STOKNO").asFloat();
            singleLabelPrinter(stockNo, activeParent());
        };
    // The true makes the form start with a new movement.
    hooks.movementForm = [] { openMovementForm(QApplication::activeModalWidget(), true); };
    hooks.movementReport = [](bool scrapOnly) {
        openMovementReport(activeParent(), {.oneStock = true, .scrap = scrapOnly});
    };
    hooks.orders = [] {
        Ts_siparisler_F orders(core::Data(), activeParent());
        orders.exec();
    };
    hooks.scrapDepots = [] {
        Ts_fire_F scrap(core::Data(), QApplication::activeModalWidget());
        scrap.exec();
    };
    // Copied as it is: an empty printer gives an empty hook, so no test is needed here.
    hooks.shelfLabel = shelfLabelPrinter;
    if (billOfMaterialsOpener)
        hooks.billOfMaterials = [] { billOfMaterialsOpener(QApplication::activeModalWidget()); };
    return hooks;
}

Trs_lst_F::Hooks listHooks()
{
    Trs_lst_F::Hooks hooks;
    hooks.stockCard = [] { openStockCard(QApplication::activeModalWidget()); };
    hooks.barcodeList = [] {
        if (mainMenu)
            mainMenu->runItem(QStringLiteral("CokluBarkodYazdr1"));
    };
    hooks.accountFinder = [] { return accounts::findAccount(activeParent()); };
    // Offered when the menu has the purchase command. purchaseOrder() tests for the command again
    // and also needs the opener, so the hook can still answer -1.
    if (mainMenu && mainMenu->hasCommand(QStringLiteral("AlFaturas1")))
        hooks.purchaseOrder = [](qint64 firm) { return purchaseOrderOfMarkedCards(firm); };
    return hooks;
}

// "Stok Kartına Otomatik Kayıt Ekle": the card import screen with a new batch number, then the
// stock list on the cards of that batch (its two batch bounds set and FİLTRELE run once shown).
void importStockCards(Tmenu_F& menu)
{
    core::TData& data = core::Data();
    // Taken before the import screen opens, because the same number marks the imported cards and
    // later selects them in the list.
    const int batch = core::takeImportBatchNumber(data.dty_ayar());
    {
        // The inner block destroys the import screen before the list is created.
        StockCardImportScreen screen(data, batch, &menu);
        screen.exec();
    }
    Trs_lst_F list(data, listHooks(), &menu);
    // Equal bounds select a single batch: for batch 12 both edits read 12. An edit that the list
    // does not have is skipped.
    for (const char* edit : {"Edit_toplu1", "Edit_toplu2"})
        if (QLineEdit* bound = list.edit(QLatin1String(edit)))
            bound->setText(QString::number(batch));
    list.setListAtShow(false);
    // The timer cannot fire before exec() starts the event loop, so the filter runs on a list that
    // is already open. Capturing the local by reference works because exec() keeps this function
    // from returning, and &list as context drops the call if the list is destroyed first.
    QTimer::singleShot(0, &list, [&list] { list.filterClicked(); });
    list.exec();
}

// For forms that need just the data and a parent; they get no hooks and give no result back.
template <typename Form> void openModal(QWidget* parent)
{
    Form form(core::Data(), parent);
    form.exec();
}

} // namespace

// The pick is returned by value because the finder is destroyed at the end. Callers that need the
// card itself read the current row of stok_2. The hook lets the finder open a new card and get its
// key back.
StockPick runStockFinder(QWidget* parent, FinderRequest request)
{
    Ts_bul_F::Hooks hooks;
    hooks.stockCard = [] { return openNewCardForFinder(activeParent()); };
    Ts_bul_F finder(core::Data(), hooks, parent, request);
    finder.exec();
    return finder.choice();
}

// The same finder with the same hook, but started through its own method, which takes the scanned
// text and returns the pick, so neither exec() nor choice() is called here.
StockPick runStockScanner(const QString& scannedText, QWidget* parent, FinderRequest request)
{
    Ts_bul_F::Hooks hooks;
    hooks.stockCard = [] { return openNewCardForFinder(activeParent()); };
    Ts_bul_F finder(core::Data(), hooks, parent, request);
    return finder.yalanci_showmodal(scannedText);
}

std::optional<Variant> runVariantPicker(QWidget* parent, ProductionRow productionRow)
{
    TStokDetay_F::Hooks hooks;
    // The picker can open the movement report for a variant, and the report may hand a variant
    // back, which this hook passes to the picker as its result.
    hooks.movementReport = [](const PickerMovements& request) {
        return openMovementReportForVariant(request, activeParent());
    };
    TStokDetay_F picker(core::Data(), hooks, parent, TStokDetay_F::Purpose::Documents, productionRow);
    picker.exec();
    return picker.chosen();
}

// Differs from runVariantPicker() in the Label purpose, and so in the result: it is read through
// chosenLabel() and has its own type.
std::optional<LabelVariant> runLabelVariantPicker(QWidget* parent)
{
    TStokDetay_F::Hooks hooks;
    hooks.movementReport = [](const PickerMovements& request) {
        return openMovementReportForVariant(request, activeParent());
    };
    TStokDetay_F picker(core::Data(), hooks, parent, TStokDetay_F::Purpose::Label);
    picker.exec();
    return picker.chosenLabel();
}

bool openTransfer(QWidget* parent)
{
    Ts_virman_F::Hooks hooks;
    // The flag alone is enough for the transfer screen: runStockFinder() leaves the card in
    // stok_2, and Ts_virman_F::chooseStock() reads the key from there.
    hooks.stockFinder = [] { return runStockFinder(activeParent()).chosen; };
    // The picker gives its choice back; the transfer writes it into the side asked for.
    hooks.variantPicker = [](int) { return runVariantPicker(activeParent()); };
    Ts_virman_F transfer(core::Data(), hooks, parent);
    transfer.exec();
    return transfer.transferMade();
}

namespace {

// The purchase screen opened for the order; the key of the invoice it saved, or -1.
qint64 purchaseOrder(const PurchaseOrder& order)
{
    // All three are needed: a living menu, its purchase command and an installed opener. If one is
    // absent, the answer is the same -1 as for an order that saved nothing.
    if (!mainMenu || !mainMenu->hasCommand(QStringLiteral("AlFaturas1")) || !purchaseOrderOpener)
        return -1;
    const qint64 key = purchaseOrderOpener(order);
    // Folds 0 and negative results into -1, so callers have one value to test: an opener result of
    // 0 gives -1, while 57 stays 57.
    return key > 0 ? key : -1;
}

} // namespace

qint64 purchaseInvoiceFromGroupedRows(qint64 supplier)
{
    return purchaseOrder({.account = supplier, .fromGroupedRows = true});
}

qint64 purchaseOrderOfMarkedCards(qint64 firm)
{
    // A key that is not positive names no account and is refused before the purchase screen is
    // tried.
    if (firm <= 0)
        return -1;
    return purchaseOrder({.account = firm});
}

namespace {

// The common core of both report openings. openMovementReport() drops the variant it returns, and
// openMovementReportForVariant() passes it back to the picker.
std::optional<Variant> runMovementReport(QWidget* parent, const MovementReportOpening& opening)
{
    Trs_hrk_F::Hooks hooks;
    hooks.stockCard = [] { openStockCard(activeParent()); };
    hooks.movementForm = [] { openMovementForm(activeParent()); };
    hooks.stockFinder = [] { return runStockFinder(activeParent()).chosen; };
    hooks.accountFinder = [] { return accounts::findAccount(activeParent()); };
    hooks.variantPicker = [] { return runVariantPicker(activeParent()); };
    // A plain flag, settled when the report opens. The purchase itself is reached from the grouped
    // screen below, through purchaseInvoiceFromGroupedRows().
    hooks.purchaseInvoices = mainMenu && mainMenu->hasCommand(QStringLiteral("AlFaturas1"));
    // The grouped screen is opened from within the report and needs hooks of its own. They are
    // built at each call, so nothing of them outlives the screen.
    hooks.grouped = [](int tag, bool bulkPurchase, qint64 account) {
        Trs_hgp_F::Hooks grouped;
        grouped.accountFinder = [] { return accounts::findAccount(activeParent()); };
        grouped.purchaseInvoice = [](qint64 supplier) { return purchaseInvoiceFromGroupedRows(supplier); };
        Trs_hgp_F screen(core::Data(), tag, grouped,
                         bulkPurchase ? Trs_hgp_F::Run::BulkPurchase : Trs_hgp_F::Run::Interactive, activeParent());
        // Set before exec(), so the supplier is in place when the screen appears.
        screen.setSupplier(account);
        screen.exec();
    };
    Trs_hrk_F report(core::Data(), hooks, opening, parent);
    report.exec();
    return report.handedBackVariant();
}

} // namespace

void openMovementReport(QWidget* parent, const MovementReportOpening& opening)
{
    runMovementReport(parent, opening);
}

std::optional<Variant> openMovementReportForVariant(const PickerMovements& request, QWidget* parent)
{
    // oneStock limits the report to a single card, and the picker's request travels along in
    // fromPicker.
    return runMovementReport(parent, {.oneStock = true, .fromPicker = request});
}

void openMovementForm(QWidget* parent, bool newMovement)
{
    Ts_hrkt_F::Hooks hooks;
    hooks.stockFinder = [] { return runStockFinder(activeParent()).chosen; };
    hooks.stockCard = [] { return openStockCard(QApplication::activeModalWidget()); };
    hooks.currencyCard = currencyCard();
    // The account line: the account finder's confirmed row of cari_2 becomes the movement's account.
    hooks.accountFinder = []() -> std::optional<std::pair<qint64, QString>> {
        // A cancelled finder gives nullopt, which the form can tell apart from a chosen account.
        if (!accounts::findAccount(activeParent()))
            return std::nullopt;
        // Read directly after the finder closes, because cari_2 is shared and the next search may
        // move its current row.
        const db::Table& chosen = core::Data().cari_2();
        // The key passes through a double, which holds whole numbers exactly up to 2^53, and is
        // turned back into an integer.
        return std::pair{static_cast<qint64>(chosen.fieldByName("AUTO_CARINO").asFloat()),
                         stock::accountLinkText(chosen.fieldByName("TICARIUNVANI").asString(),
                                                chosen.fieldByName("ADI").asString(),
                                                chosen.fieldByName("SOYADI").asString())};
    };
    Ts_hrkt_F form(core::Data(), hooks, parent,
                   newMovement ? Ts_hrkt_F::Start::NewMovement : Ts_hrkt_F::Start::AsUsual);
    form.exec();
}

void setShelfLabelPrinter(std::function<void()> printer)
{
    // Replaces the earlier printer; an empty function withdraws it for cards opened afterwards.
    shelfLabelPrinter = std::move(printer);
}

void setSingleLabelPrinter(std::function<void(double stockNo, QWidget* parent)> printer)
{
    singleLabelPrinter = std::move(printer);
}

void setBillOfMaterialsOpener(std::function<void(QWidget*)> opener)
{
    billOfMaterialsOpener = std::move(opener);
}

void setPurchaseOrderOpener(std::function<qint64(const PurchaseOrder& order)> opener)
{
    // purchaseOrder() reads this variable at each order, so a change also reaches screens that are
    // already open.
    purchaseOrderOpener = std::move(opener);
}

bool openStockCard(QWidget* parent)
{
    Ts_kart_F card(core::Data(), cardHooks(), parent);
    card.exec();
    // The movement form's hook hands this answer on to its form; the other callers here ignore it.
    return card.newMovementRequested();
}

// The same card with the same hooks, but started on a new card for a finder. The returned key lets
// the finder that asked for it go on with that card.
qint64 openNewCardForFinder(QWidget* parent)
{
    Ts_kart_F card(core::Data(), cardHooks(), parent, Ts_kart_F::Start::NewCardForFinder);
    card.exec();
    return card.cardForFinder();
}

void installStockScreens(Tmenu_F& menu)
{
    // Set first, since hooks built later look here for the commands the menu offers. The commands
    // hold the menu by reference.
    mainMenu = &menu;
    menu.setCommand(QStringLiteral("StokKartKaydi1"), [&menu] { openStockCard(&menu); });
    menu.setCommand(QStringLiteral("StokArama1"), [&menu] {
        // The pick leaves the card in stok_2, so stok has to be moved to it before the card screen
        // opens. If either step fails, nothing opens.
        if (runStockFinder(&menu).chosen && locateChosenCard())
            openStockCard(&menu);
    });
    menu.setCommand(QStringLiteral("Barkodlar1"), [&menu] { openBarcodeFinder(&menu); });
    menu.setCommand(QStringLiteral("StokHrktKayd1"), [&menu] {
        // When this refuses because there are no cards, the card screen opens in place of the
        // movement form, and the command ends there. The user starts it again once a card exists.
        if (refusedWithoutCards(core::Data())) {
            openStockCard(&menu);
            return;
        }
        if (runStockFinder(&menu).chosen && locateChosenCard())
            openMovementForm(&menu);
    });
    // A completed transfer is followed by the transferred stock's movements; "Depodan Depoya
    // Transfer" runs the same command.
    const auto transferWithReport = [&menu] {
        // A transfer screen closed without a write gives false, and no report follows.
        if (openTransfer(&menu))
            openMovementReport(&menu, {.oneStock = true, .afterTransfer = true});
    };
    menu.setCommand(QStringLiteral("StokVirmanYap1"), transferWithReport);
    menu.setCommand(QStringLiteral("DepodanDepoyaTransfer1"), transferWithReport);
    menu.setCommand(QStringLiteral("StokHareketRaporu1"), [&menu] { openMovementReport(&menu); });
    menu.setCommand(QStringLiteral("EskiStokHareketleri1"), [&menu] {
        if (refusedWithoutCards(core::Data())) {
            openStockCard(&menu);
            return;
        }
        if (!runStockFinder(&menu).chosen)
            return;
        // The report lists the chosen stock.
        MovementReportOpening opening{.oneStock = true};
        // Unlike the commands above, this one does not move stok: the key goes straight from the
        // finder's row in stok_2 into the opening.
        opening.chosenStock = core::Data().stok_2().fieldByName("AUTO_STOKNO").asInteger();
        openMovementReport(&menu, opening);
    });
    menu.setCommand(QStringLiteral("Stoklistesi1"), [&menu] {
        Trs_lst_F list(core::Data(), listHooks(), &menu);
        list.exec();
    });
    menu.setCommand(QStringLiteral("StokKartnaOtomatikKaytEkle1"), [&menu] { importStockCards(menu); });
    // One function serves two commands that differ in the valuation flag alone.
    const auto inventory = [&menu](bool valuation) {
        Trs_env_F::Hooks hooks;
        hooks.stockCard = [] { openStockCard(activeParent()); };
        hooks.stockFinder = [] { return runStockFinder(activeParent()).chosen; };
        Trs_env_F report(core::Data(), valuation, hooks, &menu);
        report.exec();
    };
    // Captured by copy, because inventory is a local variable and the command is run after this
    // function has returned.
    menu.setCommand(QStringLiteral("Envanter1"), [inventory] { inventory(true); });
    menu.setCommand(QStringLiteral("StokGirikRaporu1"), [inventory] { inventory(false); });
    menu.setCommand(QStringLiteral("StokGrupKayd1"), [&menu] { openModal<Ts_grup_F>(&menu); });
    menu.setCommand(QStringLiteral("StokBirimleri1"), [&menu] { openModal<Ts_brm_F>(&menu); });
    menu.setCommand(QStringLiteral("Stok2"), [&menu] { openModal<Ts_tur_F>(&menu); });
    menu.setCommand(QStringLiteral("Stok3"), [&menu] { openModal<Ts_klt_F>(&menu); });
    menu.setCommand(QStringLiteral("optanclar1"), [&menu] { openModal<Ts_tptn_F>(&menu); });
}

} // namespace stock

#include "accounts/forms/accounts_screens.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "accounts/account_flags.h"
#include "accounts/card_form_rules.h"
#include "accounts/rule_context.h"
#include "platform/scoped_value.h"
#include "accounts/daily_rate_prompt.h"
#include "accounts/forms/c_bky_U.h"
#include "accounts/forms/c_bul_U.h"
#include "accounts/forms/c_grup_U.h"
#include "accounts/forms/c_Virman_U.h"
#include "accounts/forms/c_hrkt_U.h"
#include "accounts/forms/c_hrkt_import_U.h"
#include "accounts/forms/c_kart_import_U.h"
#include "accounts/forms/c_kart_U.h"
#include "accounts/forms/d_brm_U.h"
#include "accounts/forms/r_kara_U.h"
#include "accounts/forms/rc_tlf_U.h"
#include "accounts/forms/d_bul_U.h"
#include "accounts/forms/d_kur_U.h"
#include "accounts/forms/rc_hra_U.h"
#include "accounts/forms/rc_hrk_U.h"
#include "accounts/forms/rc_lst_U.h"
#include "accounts/forms/rd_kur_U.h"
#include "accounts/report_flags.h"
#include "core/data/data_modules.h"
#include "core/helpers/sheet_import.h"
#include "core/data/table_groups.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup.h"
#include "db/table.h"
#include "ui/messages.h"

namespace accounts {

namespace {

using platform::appState;

std::function<void(double fatno, bool sales)>& statementInvoiceOpener()
{
    static std::function<void(double, bool)> opener;
    return opener;
}

// The account card's e-document queries ("sor" / "e-bilgi"), installed by the e-document subsystem.
std::function<void(bool details)>& eInvoiceQueryOpener()
{
    static std::function<void(bool)> opener;
    return opener;
}

// The instalment sale screen the movement screen hands its account over to ("Taksit").
std::function<void(double account)>& instalmentSaleOpener()
{
    static std::function<void(double)> opener;
    return opener;
}

// The receipt or voucher of the current movement and the address label of the current account,
// installed by the design screens.
std::function<void(bool debit)>& receiptPrinter()
{
    static std::function<void(bool)> printer;
    return printer;
}
std::function<void()>& addressLabelPrinter()
{
    static std::function<void()> printer;
    return printer;
}

QWidget* activeParent()
{
    return QApplication::activeModalWidget();
}

// Locates Data.cari on the account the finder confirmed.
void takeFoundAccount()
{
    core::TData& data = core::Data();
    data.cari().locate(QStringLiteral("AUTO_CARINO"), {data.cari_2().fieldByName("AUTO_CARINO").value()});
}

// A menu command that starts with an account choice: with no account at all the user is sent to
// the card first.
void withChosenAccount(QWidget* parent, void (*open)(QWidget*))
{
    if (refusedWithoutAccounts(core::Data())) {
        openAccountCard(parent);
        return;
    }
    if (!findAccount(parent))
        return;
    takeFoundAccount();
    open(parent);
}

// "Cari Hareket Kaydı", "Kasa Hareket Kaydı", "Tahsilat Yap", "Ödeme Yap": the account chosen in
// the finder, then the movement screen with the request (dropped when the screen did not serve it).
void movementOnChosenAccount(QWidget* parent, bool cash, MovementRequest request)
{
    if (refusedWithoutAccounts(core::Data())) {
        openAccountCard(parent);
        return;
    }
    if (!findAccount(parent))
        return;
    takeFoundAccount();
    openMovementScreen(parent, cash, request);
}

// A collection or a payment asked of the movement screen.
MovementRequest collectionOrPayment(bool payment)
{
    return payment ? MovementRequest::Payment : MovementRequest::Collection;
}

void openNameList(QWidget* parent, const platform::Flag* mode)
{
    std::optional<platform::FlagGuard> list;
    if (mode)
        list.emplace(*mode);
    Tc_grup_F form(core::Data(), parent);
    form.exec();
}

// The currency card shown beneath the current screen, if any.
Td_brm_F* shownCurrencyCard()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* card = qobject_cast<Td_brm_F*>(w); card && card->isVisible())
            return card;
    return nullptr;
}

// The rate form with every screen it reaches, started as `start` says.
void runRateForm(QWidget* parent, Td_kur_F::Start start)
{
    Td_kur_F::Hooks hooks;
    hooks.currencyCard = [] { return openCurrencyCard(activeParent()); };
    hooks.rateReport = [] { openRateReport(activeParent()); };
    hooks.finder = [] { return findCurrency(activeParent()); };
    Td_kur_F form(core::Data(), hooks, parent, start);
    form.exec();
}

// The currency card with every screen it reaches; true when it went back to the rate form that
// opened it asking for a new rate. Its rate form starts on a new rate, and takes the daily-rate
// prompt over when the card hands it on.
bool runCurrencyCard(QWidget* parent, Td_brm_F::Start start)
{
    Td_brm_F::Hooks hooks;
    hooks.rateForm = [](bool dailyRatePrompt) {
        runRateForm(activeParent(), dailyRatePrompt ? Td_kur_F::Start::DailyRatePrompt : Td_kur_F::Start::NewRate);
    };
    hooks.rateReport = [] { openRateReport(activeParent()); };
    hooks.finder = [] { return findCurrency(activeParent()); };
    Td_brm_F card(core::Data(), hooks, parent, start);
    card.exec();
    return card.newRateAsked();
}

// The daily-rate prompt at the main form's activation (accounts/daily_rate_prompt.h): a Yes opens
// the currency card, which goes on to a new rate at once.
void askDailyRates(QWidget* parent)
{
    static bool asking = false;
    if (asking)
        return;
    asking = true;
    struct Reset {
        ~Reset() { asking = false; }
    } reset;
    DailyRatePromptSteps steps;
    steps.openCurrencyCard = [parent] { runCurrencyCard(parent, Td_brm_F::Start::DailyRatePrompt); };
    steps.newRateOnCard = [] {
        if (Td_brm_F* card = shownCurrencyCard())
            card->ToolButtonYENIHAREKETClick();
    };
    steps.cardShown = [] { return ui::isShown(d_brm_F_ekrani); };
    steps.rateFormShown = [] { return ui::isShown(d_kur_F_ekrani); };
    runDailyRatePrompt(core::Data(), QDate::currentDate(), steps);
}

// "Yeni Kur Girişi": without any currency the user is sent to the currency card; the only currency
// takes its new rate at once; with more, the currency is chosen in the finder first.
void newRateEntry(QWidget* parent)
{
    db::Table& currencies = core::Data().dvz_brm();
    if (currencies.isEmpty()) {
        ui::messages().warning(QStringLiteral("Bilgi"),
                               QStringLiteral("Hiç Döviz Kaydınız Yok! Lütfen Önce Döviz Kaydınızı Yapınız."));
        openCurrencyCard(parent);
        return;
    }
    if (currencies.recordCount() == 1) {
        currencies.first();
    } else {
        if (!findCurrency(parent))
            return;
        core::TData& data = core::Data();
        if (!currencies.locate(QStringLiteral("AUTO_DVZ_BRMNO"),
                               {data.dvz_brm_2().fieldByName("AUTO_DVZ_BRMNO").value()}))
            return;
    }
    openRateForm(parent, true);
}

// The statement shown beneath the current screen, if any.
Trc_hra_F* openStatementScreen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* statement = qobject_cast<Trc_hra_F*>(w); statement && statement->isVisible())
            return statement;
    return nullptr;
}

// "Hesap E&xtresi" of the account card: a statement already open beneath the card takes the card's
// account and the card closes; otherwise the statement opens on it.
void statementFromCard()
{
    const double carino = core::Data().cari().fieldByName("AUTO_CARINO").asFloat();
    if (ui::isShown(rc_hra_F_ekrani)) {
        if (Trc_hra_F* statement = openStatementScreen()) {
            QWidget* card = activeParent();
            statement->setAccount(carino);
            if (auto* dialog = qobject_cast<QDialog*>(card); dialog && dialog != statement)
                dialog->reject();
            return;
        }
    }
    openStatement(activeParent());
}

// A list opened on an import batch: its batch criteria hold the number and it lists at once.
template <class List> void listBatch(List& list, std::initializer_list<const char*> edits, int batch)
{
    for (const char* name : edits)
        if (QLineEdit* edit = list.edit(QLatin1String(name)))
            edit->setText(QString::number(batch));
    list.setListAtShow(false);
    QTimer::singleShot(0, &list, [&list] { list.filterClicked(); });
}

} // namespace

namespace {

// The account card with every screen it reaches; `forFinder`: opened by the finder's "Yeni Cari
// Ekle" on a new row, the key of the account posted on it (0: none).
double runAccountCard(QWidget* parent, bool forFinder = false)
{
    Tc_kart_F::Hooks hooks;
    hooks.movementEntry = [](bool payment) {
        if (ui::isShown(c_hrkt_F_ekrani)) {
            // The movement screen opened the card: back to it.
            if (auto* card = qobject_cast<QDialog*>(activeParent()))
                card->reject();
            return;
        }
        openMovementScreen(activeParent(), false, collectionOrPayment(payment));
    };
    hooks.balanceCard = [] { openBalanceCard(activeParent()); };
    hooks.finder = [] { return findAccount(activeParent()); };
    hooks.statement = [] { statementFromCard(); };
    hooks.eInvoiceQuery = eInvoiceQueryOpener();
    hooks.addressLabel = addressLabelPrinter();
    Tc_kart_F card(core::Data(), hooks, forFinder, parent);
    card.exec();
    return card.accountForFinder();
}

} // namespace

void openAccountCard(QWidget* parent)
{
    runAccountCard(parent);
}

bool findAccount(QWidget* parent)
{
    Tc_bul_F finder(
        core::Data(), [] { return runAccountCard(activeParent(), true); }, parent);
    finder.exec();
    return finder.chosen();
}

void openBalanceCard(QWidget* parent)
{
    Tc_bky_F::Hooks hooks;
    hooks.accountCard = [] { openAccountCard(activeParent()); };
    hooks.finder = [] { return findAccount(activeParent()); };
    Tc_bky_F card(core::Data(), hooks, parent);
    card.exec();
}

void openMovementScreen(QWidget* parent, bool cash, MovementRequest request)
{
    Tc_hrkt_F::Hooks hooks;
    hooks.accountCard = [] { openAccountCard(activeParent()); };
    hooks.balanceCard = [] { openBalanceCard(activeParent()); };
    hooks.finder = [] { return findAccount(activeParent()); };
    hooks.currencyCard = [] { openCurrencyCard(activeParent()); };
    hooks.instalmentSale = instalmentSaleOpener();
    hooks.receipt = receiptPrinter();
    std::optional<double> instalmentAccount;
    {
        Tc_hrkt_F screen(core::Data(), hooks, parent, request);
        if (cash)
            screen.setCashMode();
        screen.exec();
        instalmentAccount = screen.instalmentAccount();
    }
    // "TAKSİT" hands the account over to the instalment sale screen once this screen is closed.
    if (instalmentAccount && hooks.instalmentSale)
        hooks.instalmentSale(*instalmentAccount);
}

bool openCurrencyCard(QWidget* parent)
{
    return runCurrencyCard(parent, Td_brm_F::Start::AsUsual);
}

void openRateForm(QWidget* parent, bool startNewRate)
{
    runRateForm(parent, startNewRate ? Td_kur_F::Start::NewRate : Td_kur_F::Start::AsNeeded);
}

bool findCurrency(QWidget* parent)
{
    Td_bul_F finder(core::Data(), parent);
    finder.exec();
    return finder.chosen();
}

void openRateReport(QWidget* parent)
{
    Trd_kur_F::Hooks hooks;
    hooks.rateForm = [] { openRateForm(activeParent()); };
    Trd_kur_F report(core::Data(), hooks, parent);
    report.exec();
}

void openMovementReport(QWidget* parent, double oldMovementsOf, int batch)
{
    Trc_hrk_F::Hooks hooks;
    hooks.accountCard = [] { openAccountCard(activeParent()); };
    hooks.movementForm = [] { openMovementScreen(activeParent()); };
    hooks.finder = [] { return findAccount(activeParent()); };
    Trc_hrk_F report(core::Data(), hooks, oldMovementsOf, parent);
    if (batch > 0)
        listBatch(report, {"Edit_toplu"}, batch);
    report.exec();
}

void runAccountImport(QWidget* parent)
{
    const platform::ScopedValue<bool> importing(ruleContext().accountImport, true);
    const int batch = core::takeImportBatchNumber(core::Data().dty_ayar());
    {
        AccountCardImportScreen screen(core::Data(), batch, parent);
        screen.exec();
    }
    openAccountList(parent, batch);
}

void runMovementImport(QWidget* parent)
{
    const platform::ScopedValue<bool> importing(ruleContext().movementImport, true);
    const int batch = core::takeImportBatchNumber(core::Data().dty_ayar());
    {
        MovementImportScreen screen(core::Data(), batch, parent);
        screen.exec();
    }
    openMovementReport(parent, 0, batch);
}

void openStatement(QWidget* parent, bool serial)
{
    Trc_hra_F::Hooks hooks;
    hooks.accountCard = [] { openAccountCard(activeParent()); };
    hooks.movementForm = [] { openMovementScreen(activeParent()); };
    hooks.newMovement = [](bool payment) { openMovementScreen(activeParent(), false, collectionOrPayment(payment)); };
    hooks.finder = [] { return findAccount(activeParent()); };
    hooks.invoice = statementInvoiceOpener();
    Trc_hra_F statement(core::Data(), hooks, core::Data().cari().fieldByName("AUTO_CARINO").asFloat(),
                        serial ? Trc_hra_F::Mode::Serial : Trc_hra_F::Mode::Single, parent);
    statement.exec();
}

void openAccountList(QWidget* parent, int batch)
{
    Trc_lst_F::Hooks hooks;
    hooks.accountCard = [] { openAccountCard(activeParent()); };
    hooks.finder = [] { return findAccount(activeParent()); };
    Trc_lst_F list(core::Data(), hooks, parent);
    if (batch > 0)
        listBatch(list, {"Edit_toplu1", "Edit_toplu2"}, batch);
    list.exec();
}

void setReceiptPrinters(std::function<void(bool debit)> receipt, std::function<void()> addressLabel)
{
    receiptPrinter() = std::move(receipt);
    addressLabelPrinter() = std::move(addressLabel);
}

void setInstalmentSaleOpener(std::function<void(double account)> opener)
{
    instalmentSaleOpener() = std::move(opener);
}

void setAccountEInvoiceQuery(std::function<void(bool details)> opener)
{
    eInvoiceQueryOpener() = std::move(opener);
}

void setStatementInvoiceOpener(std::function<void(double fatno, bool sales)> opener)
{
    statementInvoiceOpener() = std::move(opener);
}

void installAccountScreens(Tmenu_F& menu)
{
    menu.startup().services().dailyRatePrompt = [&menu] { askDailyRates(&menu); };
    // The menu may go before the rules (tests): a gone menu opens nothing.
    accounts::ruleContext().companySettings = [menu = QPointer<Tmenu_F>(&menu)] {
        if (menu)
            menu->runItem(QStringLiteral("IsyeriAyarlari1"));
    };
    menu.setCommand(QStringLiteral("CariKartKaydi1"), [&menu] { openAccountCard(&menu); });
    menu.setCommand(QStringLiteral("CariArama1"), [&menu] { withChosenAccount(&menu, openAccountCard); });
    menu.setCommand(QStringLiteral("CariBakiyesi1"), [&menu] { withChosenAccount(&menu, openBalanceCard); });

    menu.setCommand(QStringLiteral("YeniCariHareket1"),
                    [&menu] { movementOnChosenAccount(&menu, false, MovementRequest::None); });
    menu.setCommand(QStringLiteral("YeniKasaHareketi1"),
                    [&menu] { movementOnChosenAccount(&menu, true, MovementRequest::None); });
    menu.setCommand(QStringLiteral("ahsilatYap1"),
                    [&menu] { movementOnChosenAccount(&menu, false, MovementRequest::Collection); });
    menu.setCommand(QStringLiteral("demeYap1"),
                    [&menu] { movementOnChosenAccount(&menu, false, MovementRequest::Payment); });

    menu.setCommand(QStringLiteral("CariVirmanYap1"), [&menu] {
        bool made = false;
        {
            Tc_Virman_F transfer(
                core::Data(), [] { return findAccount(activeParent()); }, &menu);
            transfer.exec();
            made = transfer.transferMade();
        }
        // A saved transfer is followed by the account movement report, through its own item.
        if (made)
            menu.runItem(QStringLiteral("CariHareketRaporu1"));
    });

    menu.setCommand(QStringLiteral("TelefonFihristi1"), [&menu] {
        Trc_tlf_F::Hooks hooks;
        hooks.accountCard = [] { openAccountCard(activeParent()); };
        hooks.addressLabel = addressLabelPrinter();
        Trc_tlf_F list(core::Data(), hooks, &menu);
        list.exec();
    });
    menu.setCommand(QStringLiteral("KaraListe1"), [&menu] {
        core::modul_tablolarini_ac(QStringLiteral("TAKSİT"));
        Tr_kara_F::Hooks hooks;
        hooks.accountCard = [] { openAccountCard(activeParent()); };
        hooks.balanceCard = [] { openBalanceCard(activeParent()); };
        Tr_kara_F list(core::Data(), hooks, &menu);
        list.exec();
    });

    menu.setCommand(QStringLiteral("CariGrupKayd1"), [&menu] { openNameList(&menu, nullptr); });
    menu.setCommand(QStringLiteral("BankaAd1"), [&menu] { openNameList(&menu, &banka_adi_listesi); });
    menu.setCommand(QStringLiteral("Depo1"), [&menu] { openNameList(&menu, &depo_adi_listesi); });
    menu.setCommand(QStringLiteral("FireDepoAd1"), [&menu] { openNameList(&menu, &fire_deposu_adi_listesi); });
    menu.setCommand(QStringLiteral("BedenAd1"), [&menu] { openNameList(&menu, &beden_adi_listesi); });
    menu.setCommand(QStringLiteral("RenkAd1"), [&menu] { openNameList(&menu, &renk_adi_listesi); });

    installCashBookScreens(menu);

    menu.setCommand(QStringLiteral("DvizKayd1"), [&menu] { openCurrencyCard(&menu); });
    menu.setCommand(QStringLiteral("DvizArama1"), [&menu] {
        if (!findCurrency(&menu))
            return;
        core::TData& data = core::Data();
        data.dvz_brm().locate(QStringLiteral("AUTO_DVZ_BRMNO"),
                              {data.dvz_brm_2().fieldByName("AUTO_DVZ_BRMNO").value()});
        openCurrencyCard(&menu);
    });
    menu.setCommand(QStringLiteral("DvizKurRaporu1"), [&menu] { openRateReport(&menu); });

    menu.setCommand(QStringLiteral("CariListesi2"), [&menu] { openAccountList(&menu); });
    menu.setCommand(QStringLiteral("CariKartnaOtomatikKaytEkle1"), [&menu] { runAccountImport(&menu); });
    menu.setCommand(QStringLiteral("CariHareketKaydnaOtomatikKaytEkle1"), [&menu] { runMovementImport(&menu); });
    menu.setCommand(QStringLiteral("AyrntlHesapExtresi1"),
                    [&menu] { withChosenAccount(&menu, [](QWidget* parent) { openStatement(parent); }); });
    menu.setCommand(QStringLiteral("CariHareketRaporu1"), [&menu] { openMovementReport(&menu); });
    menu.setCommand(QStringLiteral("EskiCariHareketleri1"), [&menu] {
        if (refusedWithoutAccounts(core::Data())) {
            openAccountCard(&menu);
            return;
        }
        if (!findAccount(&menu))
            return;
        openMovementReport(&menu, core::Data().cari_2().fieldByName("AUTO_CARINO").asFloat());
    });
    menu.setCommand(QStringLiteral("YeniKurGirii1"), [&menu] { newRateEntry(&menu); });
}

} // namespace accounts

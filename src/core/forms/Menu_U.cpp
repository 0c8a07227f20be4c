/*
 * Runs the main form: it builds the menu, the quick bar and the centre from the tables in core,
 * and sends every command through one gate. An entry starts disabled and is enabled when
 * setCommand gives it a command; quick buttons, routers and panels then reach it by item name
 * through runItem. runItemAs checks the state of the start-up, the company tables and the
 * see-right before it runs anything. refreshMenuStates derives the state of submenus, top menus
 * and quick buttons from the entries. Start-up is queued by the first showing, and closing a modal
 * screen later queues another activation.
 */
#include "core/forms/Menu_U.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/forms/favourites_panel.h"
#include "core/forms/info_panels.h"
#include "core/forms/main_clock.h"
#include "core/forms/menu_structure.h"
#include "core/forms/picture_menu.h"
#include "core/startup/exit_question.h"
#include "core/startup/globals.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/users/see_rights.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/alt_letters.h"
#include "ui/file_picker.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

// The login state is read back from this entry's caption, see userLoggedIn.
const QString kLoginItem = QStringLiteral("OturumAc1");
const QString kLoggedOutCaption = QStringLiteral("&Oturumu Aç");

// Finds the submenu of that title or makes it, so entries that share a path prefix end up in the
// same menu. A null parent means the menu bar.
QMenu* subMenu(QWidget* parent, QMenuBar* bar, const QString& title)
{
    const QList<QAction*> actions = parent ? parent->actions() : bar->actions();
    // The text must match exactly. That holds while the menus are being built, because the Alt
    // letters that may alter captions are given out afterwards.
    for (QAction* action : actions)
        if (action->menu() && action->text() == title)
            return action->menu();
    if (auto* menu = qobject_cast<QMenu*>(parent))
        return menu->addMenu(title);
    return bar->addMenu(title);
}

// A top menu by its title, with or without its Alt letter.
QAction* topMenuAction(const QMenuBar* bar, const QString& title)
{
    // Both sides are reduced to the plain caption, so "&İşyeri" is found whichever letter has been
    // assigned.
    const QString plain = ui::plainCaption(title);
    for (QAction* action : bar->actions())
        if (action->menu() && ui::plainCaption(action->text()) == plain)
            return action;
    return nullptr;
}

// The picture of a path; none (the form has no picture of its own) for an empty path or a missing
// file, so that another company's picture never stays after the chooser.
void loadPicture(QLabel* label, const QString& path, bool stretch)
{
    // Clearing comes first, so each early end below leaves the label empty.
    label->clear();
    if (path.isEmpty())
        return;
    label->setScaledContents(stretch);
    if (QFileInfo::exists(path)) {
        const QPixmap pixmap(path);
        // A file that exists but cannot be read as a picture gives a null pixmap, and the label
        // stays empty.
        if (!pixmap.isNull())
            label->setPixmap(pixmap);
    }
}

} // namespace

// startup_ is made in the initialiser list because installOwnCommands reads its services. The
// build steps depend on each other: the quick bar looks up the menu entries, and the commands
// enable entries that must already exist.
Tmenu_F::Tmenu_F(core::StartupServices services, QWidget* parent)
    : QMainWindow(parent), startup_(std::make_unique<core::Startup>(std::move(services), *this))
{
    setObjectName(QStringLiteral("menu_F"));
    setMainCaption(core::mainCaption());
    resize(1024, 700);
    buildMenus();
    buildQuickBar();
    buildCentre();
    installOwnCommands();
    // The menus, the quick buttons and the main form's own keys answer Alt letters of their own.
    ui::settleAltLetters(*this);
    // The filter sits on the application because it has to see the closing of dialogs that are not
    // children known here. eventFilter also takes the clicks on the company labels from it.
    qApp->installEventFilter(this);
}

Tmenu_F::~Tmenu_F() = default;

QString Tmenu_F::programTitle()
{
    return core::program_adi;
}

// ---- Menus --------------------------------------------------------------------------------

void Tmenu_F::buildMenus()
{
    QMenuBar* bar = menuBar();
    // The top menus are made first, in the order of the table; the entries below then find them
    // instead of adding new ones.
    for (const char* top : core::topMenus())
        bar->addMenu(QString::fromUtf8(top));
    for (const core::MenuItemDef& item : core::mainMenuItems()) {
        // The path is split at each bar: "A|B|C" puts entry C into submenu B of top menu A.
        const QStringList parts = QString::fromUtf8(item.path).split(QLatin1Char('|'));
        QWidget* parentMenu = nullptr;
        // The last part is left out, being the caption of the entry. For three parts the loop runs
        // for 0 and 1.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            parentMenu = subMenu(parentMenu, bar, parts[i]);
        auto* action = new QAction(parts.last(), this);
        action->setObjectName(QString::fromLatin1(item.name));
        // Stays disabled until setCommand gives the entry something to run.
        action->setEnabled(false);
        action->setVisible(!item.hidden);
        // Every path needs at least one menu before its caption; a path without a bar would leave
        // parentMenu null here.
        static_cast<QMenu*>(parentMenu)->addAction(action);
        const QString name = action->objectName();
        // The name is captured, not the command. The command is looked up at the click, so it can
        // be set or replaced later.
        connect(action, &QAction::triggered, this, [this, name] { runItem(name); });
        // An entry that is enabled, disabled or hidden anywhere can change whether its submenu has
        // anything to run, so each change leads to a new pass.
        connect(action, &QAction::changed, this, &Tmenu_F::refreshMenuStates);
        actions_.insert(name, action);
    }
    // Every top menu and every entry of one menu answer to an Alt letter of their own.
    ui::assignAltLetters(*bar);
    // Esc on the main form asks the exit question ("Çıkış (Esc)").
    auto* exit = new QAction(QStringLiteral("Çıkış (Esc)"), this);
    exit->setObjectName(QStringLiteral("Cikis"));
    exit->setShortcut(QKeySequence(Qt::Key_Escape));
    // The shortcut answers while the main window is active; Esc in a dialog window belongs to that
    // dialog.
    exit->setShortcutContext(Qt::WindowShortcut);
    connect(exit, &QAction::triggered, this, &Tmenu_F::Cikis1Click);
    // The action is in no menu, so it has to be added to the form itself for its shortcut to work.
    addAction(exit);
}

// Makes one action for each quick button. The captions and the shown flag come from the table;
// whether a button is enabled is worked out from the menu entry it runs.
void Tmenu_F::buildQuickBar()
{
    quickBar_ = new QToolBar(QStringLiteral("Hızlı Erişim"), this);
    quickBar_->setObjectName(QStringLiteral("oxControlBar_menu"));
    quickBar_->setToolTip(QStringLiteral("Hızlı Erişim Butonu eklemek/çıkarmak için sağ click yapmanız yeterli.."));
    quickBar_->setMovable(false);
    addToolBar(Qt::RightToolBarArea, quickBar_);
    for (const core::QuickButtonDef& button : core::quickButtons()) {
        auto* action = quickBar_->addAction(QString::fromUtf8(button.caption));
        const QString name = QString::fromLatin1(button.name);
        action->setObjectName(name);
        action->setVisible(button.shown);
        connect(action, &QAction::triggered, this, [this, name] { runQuickButton(name); });
    }
    // The first pass that does any work: calls made while the menus were being built returned
    // early because there was no quick bar yet.
    refreshMenuStates();
    // The bar stays hidden until setQuickBarShown(true).
    quickBar_->hide();
}

// Builds the central area from top to bottom. The labels start empty and are filled through
// showActiveCompany, setUserName, applyMenuPictures and showFooter.
void Tmenu_F::buildCentre()
{
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    companyName_ = new QLabel(centre);
    companyName_->setObjectName(QStringLiteral("DBText1"));
    QFont bold = companyName_->font();
    bold.setBold(true);
    companyName_->setFont(bold);
    companyWarning_ = new QLabel(centre);
    companyWarning_->setObjectName(QStringLiteral("DBText2"));
    userLabel_ = new QLabel(centre);
    userLabel_->setObjectName(QStringLiteral("Label_kullanici_adi"));
    smallPicture_ = new QLabel(centre);
    smallPicture_->setObjectName(QStringLiteral("Image_kucukresim"));
    bigPicture_ = new QLabel(centre);
    bigPicture_->setObjectName(QStringLiteral("Image_BuyukResim"));
    bigPicture_->setAlignment(Qt::AlignCenter);
    footer_ = new QLabel(centre);
    footer_->setObjectName(QStringLiteral("SecretPanel1"));
    // Has to come after the layout is made and before the head row: it creates globePanel_ and
    // clock_, used just below, and adds the speed buttons as the first row of the layout.
    buildPeriphery(centre);
    auto* head = new QHBoxLayout;
    head->addWidget(companyName_, 1);
    head->addWidget(globePanel_);
    head->addWidget(clock_);
    layout->addLayout(head);
    layout->addWidget(companyWarning_);
    layout->addWidget(userLabel_);
    layout->addWidget(smallPicture_);
    // The stretch of 1 gives the big picture the height the other rows leave over.
    layout->addWidget(bigPicture_, 1);
    layout->addWidget(footer_);
    setCentralWidget(centre);
}

// The information panels with their speed buttons, the globe of the favourite addresses, the
// clock and the big picture's right-click menu.
void Tmenu_F::buildPeriphery(QWidget* centre)
{
    // The panels get callbacks instead of the form itself. Items they start go through runItem and
    // so meet the same checks as a menu click.
    infoPanels_ = new core::InfoPanels(centre,
                                       {
                                           .maximise = [this] { showMaximized(); },
                                           .mainFormWidth = [this] { return width(); },
                                           .runItem = [this](const QString& item) { runItem(item); },
                                       });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    const std::pair<const char*, core::InfoPanel> speedButtons[] = {
        {"SpeedButton_videoegitimi", core::InfoPanel::Education},
        {"SpeedButton_destekplatformu", core::InfoPanel::Support},
        {"SpeedButton_sosyalmedya", core::InfoPanel::Events},
        {"SpeedButton_kampanyalar", core::InfoPanel::Campaigns},
    };
    for (const auto& [name, panel] : speedButtons) {
        auto* button = new QToolButton(centre);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(core::infoPanelTitle(panel));
        // The row may give up the buttons' padding but never their text, so that the four buttons and
        // the quick-access bar fit a 1024-pixel screen side by side.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 6);
        // The handler outlives the loop, so it captures a copy of the panel value.
        const core::InfoPanel which = panel;
        connect(button, &QToolButton::clicked, this, [this, which] { infoPanels_->toggle(which); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);

    globePanel_ = new QWidget(centre);
    globePanel_->setObjectName(QStringLiteral("Panel_dunya"));
    auto* globeLayout = new QHBoxLayout(globePanel_);
    globeLayout->setContentsMargins(0, 0, 0, 0);
    auto* globe = new QToolButton(globePanel_);
    globe->setObjectName(QStringLiteral("RxGIFAnimator_sk_kullanilanla"));
    globe->setText(QStringLiteral("WWW"));
    globe->setToolTip(QStringLiteral("Sık Kullanılan Web Adresleri"));
    globeLayout->addWidget(globe);
    // The favourites judge the login by whether the Parametreler menu is open, and reach the login
    // and the company card through runItem. The card is started with the favourites mark in its
    // request, which the command passes on to the start-up.
    favourites_ = new core::FavouritesPanel(
        centre,
        {
            .loggedIn = [this] { return topMenuOpen(QStringLiteral("Parametreler")); },
            .login = [this] { runItem(kLoginItem); },
            .companyCardAllowed =
                [this] {
                    // The top menu must be both enabled and visible: refreshMenuStates disables a
                    // closed menu, while hiding it is a separate state.
                    const QAction* top = topMenuAction(menuBar(), QStringLiteral("&İşyeri"));
                    return top && top->isEnabled() && top->isVisible();
                },
            .companyCard = [this] { runItem(QStringLiteral("IsyeriKaydi1"), {.favourites = true}); },
            .globeLeft = [this] { return globePanel_->mapTo(centralWidget(), QPoint(0, 0)).x(); },
        });
    connect(globe, &QToolButton::clicked, favourites_, &core::FavouritesPanel::globeClicked);

    clock_ = new core::MainClock(centre);
    // A screen over the main form moves off the clock rather than cut its hours off.
    ui::keepWholeUnderScreens(*clock_);

    // Everything the picture menu changes goes through these callbacks, so it needs no access to
    // the labels, the quick bar or the exit steps.
    pictureMenu_ = new core::PictureMenu(
        this,
        {
            .apply = [this](const core::MenuPictures& pictures) { applyMenuPictures(pictures); },
            .quickBar = [this](bool shown) { setQuickBarShown(shown); },
            .about = [this] { runItem(QStringLiteral("ProgramHakkinda1")); },
            .exit = [this] { Cikis1Click(); },
            .pickPicture =
                [this] {
                    return ui::chooseFileToOpen(this, QStringLiteral("Resim"), QStringLiteral("Resim Seçiniz"),
                                                QStringLiteral("Resim (*.png *.jpg *.jpeg *.bmp *.gif)"));
                },
        });
    bigPicture_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bigPicture_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pictureMenu_->menu()->popup(bigPicture_->mapToGlobal(at)); });
    // The cast relies on buildCentre having given `centre` a QVBoxLayout before this method is
    // called.
    static_cast<QVBoxLayout*>(centre->layout())->addLayout(buttons);
}

// Puts the panels in place again for the new size. The null checks cover a resize that comes
// before buildPeriphery has made them, and a hidden favourites panel is left alone.
void Tmenu_F::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (infoPanels_)
        infoPanels_->place();
    if (favourites_ && !favourites_->panel()->isHidden())
        favourites_->place();
}

// Gives commands to the entries the form can serve itself. An entry whose service was not supplied
// gets no command here and so stays disabled unless one is set later.
void Tmenu_F::installOwnCommands()
{
    const core::StartupServices& services = startup_->services();
    setCommand(QStringLiteral("Cikis1"), [this] { Cikis1Click(); });
    setCommand(QStringLiteral("Cikis2"), [this] { Cikis1Click(); });
    setCommand(QStringLiteral("OtomatikHataDzelt1"), [this] { startup_->repair(false, false); });
    // The hidden split command: there is no split-production screen, so the split handed over
    // opens nothing.
    setCommand(QStringLiteral("ParcalamaYap1"), Command([](const core::OpenRequest&) {}));
    const std::pair<const char*, core::InfoPanel> panels[] = {
        {"ProgramEgitimiVeTanitimVideolari1", core::InfoPanel::Education},
        {"ProgramTeknikDestekIslemleri1", core::InfoPanel::Support},
        {"SosyalMedyaVeInteraktifPlatformlar1", core::InfoPanel::Events},
        {"KampanyaVeBilgilendirmeler1", core::InfoPanel::Campaigns},
    };
    for (const auto& [item, panel] : panels) {
        const core::InfoPanel which = panel;
        setCommand(QString::fromLatin1(item), [this, which] { infoPanels_->toggle(which); });
    }
    // The company card and the chooser run through startup_, not straight through the service; the
    // service is tested just to decide whether the entry can work.
    if (services.companyCard)
        setCommand(QStringLiteral("IsyeriKaydi1"),
                   [this](const core::OpenRequest& request) { startup_->companyCard(request.favourites); });
    if (services.companyChooser)
        setCommand(QStringLiteral("CalisilanIsyeri1"), [this] { startup_->chooseCompany(); });
    // The settings screen gets the invoice mark of the request, so a caller can pass it along by
    // item name.
    if (services.companySettings)
        setCommand(QStringLiteral("IsyeriAyarlari1"), [this](const core::OpenRequest& request) {
            startup_->services().companySettings(request.invoiceSettings);
        });
    if (services.login)
        setCommand(kLoginItem, [this] { startup_->services().login(); });
}

// Gives null for a name that is not in the menu, so callers have to test the result.
QAction* Tmenu_F::action(const QString& name) const
{
    return actions_.value(name);
}

// For commands that need no request: the function is wrapped so that both kinds are stored alike.
void Tmenu_F::setCommand(const QString& name, std::function<void()> command)
{
    // An empty function is passed on as an empty Command. Wrapped in the lambda it would look
    // callable, pass the test in runItem and throw when called.
    if (!command)
        return setCommand(name, Command{});
    setCommand(name, Command([command = std::move(command)](const core::OpenRequest&) { command(); }));
}

// Stores or replaces the command of an item. A name without a menu entry is kept too and can still
// be run through runItem.
void Tmenu_F::setCommand(const QString& name, Command command)
{
    // The command is stored before the entry is enabled, because enabling sets off
    // refreshMenuStates, and quickButtonMayRun looks for the command in that same pass.
    commands_.insert(name, std::move(command));
    if (QAction* a = actions_.value(name))
        a->setEnabled(true);
}

// Runs an item by its name; a name without a command is ignored without a message.
void Tmenu_F::runItem(const QString& name, const core::OpenRequest& request)
{
    const auto it = commands_.constFind(name);
    if (it == commands_.constEnd() || !*it)
        return;
    // A copy is run, not the stored one: a command may call setCommand while it runs, and that
    // could replace or move the stored function under it.
    const Command command = *it;
    runItemAs(name, [&command, &request] { command(request); });
}

// The gate before every command. The checks run in a fixed order: the item has a command, the
// start-up was completed, the company's tables are open, the user may see it. The function that is
// run comes from the caller; the stored command serves only as proof that the item is in use.
void Tmenu_F::runItemAs(const QString& name, const std::function<void()>& command)
{
    const auto it = commands_.constFind(name);
    if (it == commands_.constEnd() || !*it || !command)
        return;
    // After a stopped start-up just the items that need no tables may run, among them help,
    // restoring a backup and exit.
    if (startupStopped_ && !commandRunsWithoutTables(name)) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Program açılışı tamamlanamadığı için bu işlem yapılamaz; veritabanı "
                                              "tabloları açılmadı.\r\rAçılışta gösterilen hatayı gideriniz (Hakkında > "
                                              "Yardım menüsündeki onarım ve yedekten geri yükleme yollarına bakınız) "
                                              "ve programı yeniden başlatınız."));
        return;
    }
    // The items that can open the tables again are let through, since refusing them would leave no
    // way out of this state but a restart.
    if (companyTablesClosed() && !commandRunsWithoutTables(name) && !reopensCompanyTables(name)) {
        // A repair or a company change that stopped half-way left the company's tables closed: a
        // screen opened now would show nothing and fail only when it is closed.
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Gereken tablo açık değil: işyerinin tabloları kapalı olduğu için bu "
                                              "işlem yapılamaz.\r\rHakkında > Yardım > \"Otomatik Hata Düzelt\" "
                                              "yapınız ya da programı yeniden başlatınız."));
        return;
    }
    // A closed top menu does not stop quick buttons, routers or other screens: the right is
    // asked here, whichever way the item was reached.
    const QString right = core::seeRightOfItem(name);
    // An item with no see-right of its own is open to everyone; for the others a refusal ends the
    // call here.
    if (!right.isEmpty() && !core::checkSeeRight(right))
        return;
    // A command's error ends the command, not the program: it goes to the application-wide
    // handler; a silent abort shows nothing.
    try {
        command();
    } catch (const db::Abort&) {
    } catch (const std::exception& e) {
        startup_->reportError(e);
    }
}

// True when a company is active but its tables are closed. The open state of `i_ayar` stands for
// the whole group of company tables.
bool Tmenu_F::companyTablesClosed()
{
    // Before the data modules exist there is nothing to ask, and core::Data() must not be used
    // yet.
    if (!core::dataModulesExist())
        return false;
    core::TData& data = core::Data();
    db::Table& active = data.aktif();
    if (!active.isActive() || active.isEmpty() || active.fieldByName("KODU").asString().isEmpty())
        return false; // no company: nothing of a company to be open
    return !data.i_ayar().isActive();
}

bool Tmenu_F::reopensCompanyTables(const QString& name)
{
    // The repair reopens every table at its end; the company screens open the chosen company's.
    static const QStringList items = {
        QStringLiteral("OtomatikHataDzelt1"),
        QStringLiteral("CalisilanIsyeri1"),
        QStringLiteral("IsyeriKaydi1"),
    };
    return items.contains(name);
}

// Names the items that work without a database. An item belongs here only if its command reads no
// table, because both table checks in runItemAs are skipped for it.
bool Tmenu_F::commandRunsWithoutTables(const QString& name)
{
    static const QStringList items = {
        QStringLiteral("PratikKullanimKlavuzu1"),
        QStringLiteral("PratikKullanimKlavuzu2"),
        QStringLiteral("KullanimKlavuzuDoc1"),
        QStringLiteral("KullanimKlavuzuPdf1"),
        QStringLiteral("SSS1"),
        QStringLiteral("OnlineDestekPaneli1"),
        QStringLiteral("OnlineDestekPaneli2"),
        QStringLiteral("ProgramEgitimVideolari1"),
        QStringLiteral("ProgramDestekVideolari1"),
        QStringLiteral("menuWEB"),
        QStringLiteral("VeritabanOnarmYap1"),
        QStringLiteral("ProgramHakkinda1"),
        QStringLiteral("YedektenAl1"),
        QStringLiteral("YedektenGeriYkle1"),
        QStringLiteral("Cikis1"),
        QStringLiteral("Cikis2"),
    };
    return items.contains(name);
}

// ---- Menu states and quick buttons -------------------------------------------------------------

namespace {

// Disables every submenu none of whose shown entries can run; answers whether `menu` has one.
bool updateSubmenus(QMenu* menu)
{
    bool any = false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (QMenu* sub = action->menu()) {
            // The submenu is worked out before its own action is set, so states travel from the
            // innermost menu outwards. The call stands on its own line so that it is made even
            // when `any` is already true.
            const bool subRuns = updateSubmenus(sub);
            action->setEnabled(subRuns);
            // A submenu that can run but is hidden does not keep its parent enabled.
            any = any || (subRuns && action->isVisible());
        } else {
            any = any || (action->isEnabled() && action->isVisible());
        }
    }
    return any;
}

} // namespace

// Records whether a top menu is open to the user. The key is the plain caption, so a change of the
// Alt letter does not lose the mark.
void Tmenu_F::setTopMenuOpen(const QString& title, bool open)
{
    topOpen_.insert(ui::plainCaption(title), open);
    refreshMenuStates();
}

// A menu that was never marked counts as open; a title that is not on the bar counts as closed.
bool Tmenu_F::topMenuOpen(const QString& title) const
{
    return topMenuAction(menuBar(), title) && topOpen_.value(ui::plainCaption(title), true);
}

// Works out all derived states anew from the entries and the open marks. It may be called at any
// time and does nothing while a pass is running or the quick bar is missing.
void Tmenu_F::refreshMenuStates()
{
    if (refreshing_ || !quickBar_)
        return;
    // Setting states can itself emit change signals that lead back here; the flag stops a second
    // pass inside the first, and the guard resets it however the method ends.
    refreshing_ = true;
    const auto done = qScopeGuard([this] { refreshing_ = false; });
    // updateSubmenus stands first in the condition so that it also runs for a closed menu and its
    // submenus stay current. The top menu needs both a runnable entry and an open mark.
    for (QAction* top : menuBar()->actions())
        if (QMenu* menu = top->menu())
            top->setEnabled(updateSubmenus(menu) && topOpen_.value(ui::plainCaption(top->text()), true));
    for (QAction* quick : quickBar_->actions())
        quick->setEnabled(quickButtonMayRun(quick->objectName()));
}

// A quick button needs a menu entry that has a command and is enabled. Beyond that, either its top
// menu is open or the user holds the right of the button.
bool Tmenu_F::quickButtonMayRun(const QString& button) const
{
    const core::QuickButtonDef* def = core::findQuickButton(button);
    if (!def)
        return false;
    const QString item = QString::fromLatin1(def->runs);
    const QAction* target = actions_.value(item);
    if (!target || !commands_.contains(item) || !target->isEnabled())
        return false;
    if (!def->topMenu)
        return true;
    const QString title = QString::fromUtf8(def->topMenu);
    const QAction* top = topMenuAction(menuBar(), title);
    // Reads the open mark, not the enabled state of the top menu.
    if (top && top->isVisible() && topOpen_.value(ui::plainCaption(title), true))
        return true;
    // With the top menu closed, the button's own right can still allow it; a button without such a
    // right is refused.
    const QString right = core::quickButtonRight(*def);
    return !right.isEmpty() && core::hasRight(right);
}

// Asks again at the click, because the state may have changed since the last pass. A positive
// answer also proves that findQuickButton does not return null below.
void Tmenu_F::runQuickButton(const QString& button)
{
    if (!quickButtonMayRun(button))
        return;
    runItem(QString::fromLatin1(core::findQuickButton(button)->runs));
}

// Maps a command to the name of its menu entry. The names are used as they stand, odd spelling
// included, because actions_ and commands_ are keyed by them.
QString Tmenu_F::itemOf(core::MenuCommand command)
{
    using core::MenuCommand;
    // There is no default branch, so a compiler that warns about unhandled enum values points to a
    // command missing here.
    switch (command) {
    case MenuCommand::SalesInvoice: return QStringLiteral("SatFaturas1");
    case MenuCommand::PurchaseInvoice: return QStringLiteral("AlFaturas1");
    case MenuCommand::InvoiceList: return QStringLiteral("FaturaListesi1");
    case MenuCommand::InvoiceLineReport: return QStringLiteral("FaturaHareketRaporu1");
    case MenuCommand::InstalmentSale: return QStringLiteral("aksitliSat1");
    case MenuCommand::InstalmentPurchase: return QStringLiteral("aksitliAl1");
    case MenuCommand::InstalmentList: return QStringLiteral("aksitListesi1");
    case MenuCommand::InstalmentReport: return QStringLiteral("aksitHrktRaporu1");
    case MenuCommand::Production: return QStringLiteral("retimYap1");
    case MenuCommand::ProductionSplit: return QStringLiteral("ParcalamaYap1");
    case MenuCommand::ProductionList: return QStringLiteral("retimListesi1");
    case MenuCommand::ProductionInputsReport: return QStringLiteral("retimHareketRaporu1");
    }
    return {};
}

void Tmenu_F::runCommand(core::MenuCommand command, const core::OpenRequest& request)
{
    // A screen reached by a hand-off code asks for the see-right of its menu again.
    if (core::checkSeeRight(core::seeRightOf(command)))
        runItem(itemOf(command), request);
}

// ---- Routers ------------------------------------------------------------------------------

void Tmenu_F::acilacak_form(const core::HandOff<core::InvoiceHandOff>& handOff)
{
    // A local copy is routed, so the hand-off received stays unchanged.
    core::InvoiceHandOff code = handOff.code;
    // No command comes back when the code leads nowhere in the menu; then nothing opens. Otherwise
    // the request travels on to the screen.
    if (const auto command = core::routeInvoiceSide(code))
        runCommand(*command, handOff.request);
}

void Tmenu_F::acilacak_taksit_formu(const core::HandOff<core::InstalmentHandOff>& handOff)
{
    // Works like the invoice router, with the instalment codes.
    core::InstalmentHandOff code = handOff.code;
    if (const auto command = core::routeInstalmentSide(code))
        runCommand(*command, handOff.request);
}

void Tmenu_F::acilacak_uretim_formu(const core::HandOff<core::ProductionHandOff>& handOff)
{
    // Works like the invoice router, with the production codes.
    core::ProductionHandOff code = handOff.code;
    if (const auto command = core::routeProductionSide(code))
        runCommand(*command, handOff.request);
}

// ---- Exit ---------------------------------------------------------------------------------

void Tmenu_F::Cikis1Click()
{
    if (!core::exitConfirmed())
        return;
    // Records the answer, so that closeEvent, which close() sets off, does not ask the same
    // question again.
    platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
    close();
}

// Ends the program without the exit question. Further calls are ignored, so beforeExit is not run
// again by a repeated request.
void Tmenu_F::closeForSessionEnd()
{
    if (sessionEnding_)
        return;
    sessionEnding_ = true;
    // The flag stands in for the user's answer and lets closeEvent accept at once.
    platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
    close();
    // close() ends just this window; exit() ends the event loop even when other windows are still
    // open.
    QCoreApplication::exit(0);
}

// Every way of closing the form ends here. With the flag set, the question is skipped; a close
// from the window frame is asked about first.
void Tmenu_F::closeEvent(QCloseEvent* event)
{
    if (platform::appState().flag(core::programdan_cikis_onaylandi) || core::exitConfirmed()) {
        // Runs once the exit is certain and before the window closes; a refused exit does not
        // reach it.
        if (const auto& beforeExit = startup_->services().beforeExit)
            beforeExit();
        event->accept();
        return;
    }
    event->ignore();
}

// ---- Start-up and activation ----------------------------------------------------------------

void Tmenu_F::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // startupScheduled_ limits this to the first showing, since the form can be hidden and shown
    // again.
    if (runsStartupWhenShown_ && !startupScheduled_) {
        startupScheduled_ = true;
        // The zero timer puts the start-up behind the events already waiting, so this show event
        // is finished before any start-up screen opens.
        QTimer::singleShot(0, this, [this] { runStartup(); });
    }
}

// Runs the start-up once and then activates the form. The result decides whether later commands
// are allowed and whether the program ends.
core::ShowEnd Tmenu_F::runStartup()
{
    // While this is set, screenClosed does nothing: dialogs closed during the start-up must not
    // activate the form half-way through.
    startupRunning_ = true;
    const core::ShowEnd end = startup_->formShow();
    startupRunning_ = false;
    // Leaving without a company is an ordinary end, not a failure; any other result but Completed
    // blocks the items that need tables.
    startupStopped_ = end != core::ShowEnd::Completed && end != core::ShowEnd::NoCompany;
    // The first start left without a company, after the exit question: the program ends.
    if (end == core::ShowEnd::NoCompany && platform::appState().flag(core::programdan_cikis_onaylandi)) {
        // The exit was already confirmed, so closeEvent accepts without asking. The form is not
        // activated on this path.
        QTimer::singleShot(0, this, &QWidget::close);
        return end;
    }
    // Makes up for the activations held back while the start-up was running.
    startup_->formActivate();
    return end;
}

// Does two jobs for the whole application: it notices when a modal screen closes, and it turns a
// click on the company labels into a menu command.
bool Tmenu_F::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        // Just modal dialog windows count as screens. Message boxes and input dialogs are left
        // out, so a plain question does not set off an activation.
        const auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow() && dialog->isModal() && !qobject_cast<const QMessageBox*>(dialog)
            && !qobject_cast<const QInputDialog*>(dialog) && !activationPending_) {
            // Several screens that close together lead to one activation, because the flag holds
            // until screenClosed runs.
            activationPending_ = true;
            // At the Hide event the dialog is still closing; the queued call looks for open modal
            // screens after that has finished.
            QTimer::singleShot(0, this, &Tmenu_F::screenClosed);
        }
    }
    // A click on the company's name or warning line opens the company card (DBText1Click).
    if (event->type() == QEvent::MouseButtonRelease && (watched == companyName_ || watched == companyWarning_)) {
        // Goes through runItem, so a click on the label meets the same checks as the menu entry.
        runItem(QStringLiteral("IsyeriKaydi1"));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tmenu_F::screenClosed()
{
    // Reset before the tests below, so a call that ends early does not block the next closing from
    // being noticed.
    activationPending_ = false;
    // The main form becomes the active form again only when no other screen is still open.
    if (startupRunning_ || QApplication::activeModalWidget() || !isVisible())
        return;
    startup_->formActivate();
}

// ---- What the start-up shows --------------------------------------------------------------

// Every screen takes the main form's caption as its title unless it sets its own.
void Tmenu_F::setMainCaption(const QString& caption)
{
    setWindowTitle(caption);
    ui::setProgramCaption(caption);
}

void Tmenu_F::showActiveCompany(const QString& name, const QString& warningLine)
{
    companyName_->setText(name);
    companyWarning_->setText(warningLine);
}

// Both pictures share one stretch setting, and an empty path clears its label.
void Tmenu_F::applyMenuPictures(const core::MenuPictures& pictures)
{
    loadPicture(bigPicture_, pictures.bigPicture, pictures.stretch);
    loadPicture(smallPicture_, pictures.smallPicture, pictures.stretch);
}

void Tmenu_F::setQuickBarShown(bool shown)
{
    quickBar_->setVisible(shown);
    quickBar_->setEnabled(shown);
}

void Tmenu_F::showFooter(const QString& line)
{
    footer_->setText(line);
}

void Tmenu_F::maximise()
{
    showMaximized();
}

// Any caption other than the logged-out one counts as logged in, so code that changes this entry's
// text also changes the answer here. Without the entry the answer is false.
bool Tmenu_F::userLoggedIn() const
{
    const QAction* login = actions_.value(kLoginItem);
    return login && login->text() != kLoggedOutCaption;
}

// The label itself holds the name; there is no second copy in this form that could differ from
// what is shown.
QString Tmenu_F::userName() const
{
    return userLabel_->text();
}

void Tmenu_F::setUserName(const QString& name)
{
    userLabel_->setText(name);
}

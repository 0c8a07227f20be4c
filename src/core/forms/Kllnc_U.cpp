/*
 * Builds the user screen and ties its edits, rights boxes and photo to the tables `kullanici`,
 * `yetki` and `g_ayar`. The constructor opens `yetki`, builds both tabs, binds each edit under its
 * field name and registers hooks through which core code can move the focus or redraw the photo. A
 * switch to the rights tab passes through tabChanged, which posts a new user first. Photo commands
 * put the user record into edit without posting it, while the choice of what a click does is
 * posted at once. done() asks, returns to the logged-in user, reloads the rights and closes
 * `yetki`, in that order.
 */
#include "core/forms/Kllnc_U.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/data/table_fields.h"
#include "core/rule_context.h"
#include "core/users/user_rules.h"
#include "core/users/users_globals.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/alt_letters.h"
#include "ui/db_check_box.h"
#include "ui/db_image.h"
#include "ui/db_line_edit.h"
#include "ui/db_memo.h"
#include "ui/db_navigation.h"
#include "ui/db_password_edit.h"
#include "ui/db_screen.h"
#include "ui/errors.h"
#include "ui/file_picker.h"
#include "ui/messages.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"
#include "ui/open_file.h"

namespace {

// One group of three rights boxes. buildRightsTab appends _E, _D and _S to the prefix, so "SH"
// stands for the fields SH_E, SH_D and SH_S.
struct AreaDef {
    const char* area;  // field prefix
    const char* title; // group title
};

// One page of the rights tab: the groups come first, then the single boxes, whose field names are
// complete and get no suffix.
struct PageDef {
    const char* title;
    std::vector<AreaDef> areas;
    std::vector<std::pair<const char*, const char*>> boxes; // field, caption
};

// The table is built on the first call and shared afterwards. A new right needs an entry here and
// a field of the same name in `yetki`, because the boxes are bound by these names.
const std::vector<PageDef>& pages()
{
    static const std::vector<PageDef> defs = {
        {"STOK", {{"S", "STOK Yetkisi"}, {"SH", "STOK HAREKET Yetkisi"}}, {{"S_G", "Stok Menüsünü Görme Yetkisi"}}},
        {"CARİ",
         {{"C", "CARİ Yetkisi"}, {"CB", "CARİ BAKİYESİ Yetkisi"}, {"CH", "CARİ HAREKET Yetkisi"}},
         {{"C_G", "Cari Menüsünü Görme Yetkisi"}}},
        {"KASA", {}, {{"K_G", "Kasa Menüsünü Görme Yetkisi"}}},
        {"FATURA",
         {{"F", "FATURA Yetkisi"}, {"FH", "FATURA HAREKET Yetkisi"}},
         {{"F_G", "Fatura Menüsünü Görme Yetkisi"},
          {core::right_fields::kPurchaseInvoiceMenu, "Sadece Alış Faturasını Görme Yetkisi"},
          {core::right_fields::kSalesInvoiceMenu, "Sadece Satış Faturasını Görme Yetkisi"}}},
        {"DÖVİZ", {{"D", "DÖVİZ Yetkisi"}, {"DH", "DÖVİZ KURLARI Yetkisi"}}, {{"D_G", "Döviz Menüsünü Görme Yetkisi"}}},
        {"TAKSİT",
         {{"T", "TAKSİT Yetkisi"}, {"TH", "TAKSİT HAREKET Yetkisi"}},
         {{"T_G", "Taksit Menüsünü Görme Yetkisi"}}},
        {"ÜRETİM",
         {{"U", "ÜRETİM Yetkisi"}, {"UH", "ÜRETİM HAREKET Yetkisi"}},
         {{"U_G", "Üretim Menüsünü Görme Yetkisi"}}},
        {"E-TICARET", {}, {{"U_G", "Üretim Menüsünü Görme Yetkisi"}}},
        {"AYARLAR", {}, {{"AYAR_G", "Ayarlar Menüsünü Görme Yetkisi"}}},
    };
    return defs;
}

} // namespace

// Both data modules are held by reference and must outlive the screen. The order inside matters:
// `yetki` is opened before its boxes are bound, and the tabs are filled before Alt letters are
// given out.
TKllnc_F::TKllnc_F(core::TData& data, core::TData2& data2, std::function<void()> reloadRights, QWidget* parent)
    : ui::Screen(parent), data_(data), data2_(data2), reloadRights_(std::move(reloadRights))
{
    setObjectName(QStringLiteral("Kllnc_F"));
    whileShown(core::ruleContext().userForm);
    // done() closes `yetki` again, so a screen made later finds it closed and has to reopen it
    // here.
    if (!data2.yetki().isActive())
        data2.yetki().open();

    tabs_ = new QTabWidget;
    tabs_->setUsesScrollButtons(false); // every tab title whole: the screen is as wide as its tabs
    auto* general = new QWidget;
    auto* rights = new QWidget;
    tabs_->addTab(general, QStringLiteral("&Genel Bilgisi"));
    tabs_->addTab(rights, QStringLiteral("YETKİSİ"));
    buildGeneralTab(general);
    buildRightsTab(rights);
    // This has to follow buildRightsTab, which creates pages_; before that the pointer is null.
    ui::assignAltLetters(*pages_);
    ui::assignAltLetters(*tabs_);
    // Connected after both tabs are in place, because adding the first tab to an empty QTabWidget
    // already emits currentChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, &TKllnc_F::tabChanged);

    db::DataSource* users = &data.source(QStringLiteral("kullanici_S"));
    auto* login = new QFormLayout;
    // The field name serves as object name, binding and key in edits_. That shared name is what
    // lets focusField find the edit when a check names a field.
    auto addEdit = [&](QFormLayout* form, const char* field, const QString& caption, bool secret) {
        // Password edits never show the stored hash: empty means unchanged.
        ui::DbLineEdit* e = secret ? new ui::DbPasswordEdit : new ui::DbLineEdit;
        e->setObjectName(QString::fromLatin1(field));
        e->bind(users, QString::fromLatin1(field));
        edits_.insert(QString::fromLatin1(field), e);
        form->addRow(caption, e);
    };
    addEdit(login, "KLLNCADI", QStringLiteral("Kullanıcı Adı"), false);
    addEdit(login, "PAROLA", QStringLiteral("Parola"), true);
    addEdit(login, "PAROLATEKRAR", QStringLiteral("Parola Tekrar"), true);
    edits_.value(QStringLiteral("PAROLA"))
        ->setToolTip(QStringLiteral("Parola Büyük-Küçük Harf Duyarlılığına Sahiptir"));

    navigator_ = new ui::Navigator;
    navigator_->setVisibleButtons({ui::Navigator::Button::First, ui::Navigator::Button::Prior,
                                   ui::Navigator::Button::Insert, ui::Navigator::Button::Post,
                                   ui::Navigator::Button::Cancel, ui::Navigator::Button::Delete,
                                   ui::Navigator::Button::Next, ui::Navigator::Button::Last});
    ui::bindNavigator(*navigator_, users);
    navigator_->bindKeys(this);

    // The login edits lie below the tabs in the main layout, so they stay visible whichever tab is
    // open.
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs_);
    main->addLayout(login);
    ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral("Çıkış"));

    addEditedSource(ui::editedSource(*users));
    // The hooks are stored outside this object but capture `this`, so they are valid for the
    // lifetime of the screen and no longer.
    core::UserScreenHooks hooks;
    hooks.focus = [this](const QString& field) { focusField(field); };
    hooks.showPhoto = [this] { showPhoto(); };
    core::setUserScreenHooks(std::move(hooks));
}

TKllnc_F::~TKllnc_F()
{
    // Replaces the hooks with empty ones; otherwise a later call from the core would reach a
    // destroyed screen.
    core::setUserScreenHooks({});
}

void TKllnc_F::buildGeneralTab(QWidget* page)
{
    db::DataSource* users = &data_.source(QStringLiteral("kullanici_S"));
    auto* form = new QFormLayout;
    // Unlike the constructor's helper, this one takes a finished edit, because KAYITTARIHI needs a
    // DbDateEdit while the others are plain line edits.
    auto addEdit = [&](ui::DbLineEdit* e, const char* field) {
        e->setObjectName(QString::fromLatin1(field));
        e->bind(users, QString::fromLatin1(field));
        edits_.insert(QString::fromLatin1(field), e);
        return e;
    };
    form->addRow(QStringLiteral("Adı"), addEdit(new ui::DbLineEdit, "ADI"));
    form->addRow(QStringLiteral("Soyadı"), addEdit(new ui::DbLineEdit, "SOYADI"));
    form->addRow(QStringLiteral("Kayıt Tarihi"), addEdit(new ui::DbDateEdit, "KAYITTARIHI"));
    auto* mailRow = new QHBoxLayout;
    mailRow->addWidget(addEdit(new ui::DbLineEdit, "EMAIL"));
    auto* mail = new QPushButton(QStringLiteral("@"));
    mail->setObjectName(QStringLiteral("EmailButton"));
    connect(mail, &QPushButton::clicked, this, &TKllnc_F::sendMail);
    mailRow->addWidget(mail);
    form->addRow(QStringLiteral("E-Mail"), mailRow);
    auto* note = new ui::DbMemo;
    note->bind(users, QStringLiteral("NOT"));
    form->addRow(QStringLiteral("Not"), note);

    photo_ = new ui::DbImage;
    photo_->setObjectName(QStringLiteral("Foto"));
    photo_->bind(users, QStringLiteral("FOTO_YOLU"));
    photo_->setMinimumSize(120, 140);
    photo_->setAlignment(Qt::AlignCenter);
    // With this policy a right click emits customContextMenuRequested, so the menu can be brought
    // up to date before it opens.
    photo_->setContextMenuPolicy(Qt::CustomContextMenu);
    photoMenu_ = new QMenu(this);
    photoMenu_->addAction(QStringLiteral("Foto Yükle"), this, &TKllnc_F::loadPhoto)
        ->setObjectName(QStringLiteral("FotoYukle"));
    photoMenu_->addAction(QStringLiteral("Fotoyu Kaldır"), this, &TKllnc_F::removePhoto)
        ->setObjectName(QStringLiteral("FotoyuKaldir"));
    QAction* transparent = photoMenu_->addAction(QStringLiteral("Transparent"), this, &TKllnc_F::toggleTransparent);
    transparent->setObjectName(QStringLiteral("Transparent"));
    transparent->setCheckable(true);
    // Ortala and Uzat are the two sides of one field, FOTO_ORTALA_UZAT: false means centred, true
    // means stretched.
    QAction* centre = photoMenu_->addAction(QStringLiteral("Ortala"), this, [this] { setStretched(false); });
    centre->setObjectName(QStringLiteral("Ortala"));
    centre->setCheckable(true);
    QAction* stretch = photoMenu_->addAction(QStringLiteral("Uzat"), this, [this] { setStretched(true); });
    stretch->setObjectName(QStringLiteral("Uzat"));
    stretch->setCheckable(true);
    photoMenu_->addAction(QStringLiteral("Foto Adresi"), this, &TKllnc_F::showPhotoPath)
        ->setObjectName(QStringLiteral("FotoAdresi"));
    clickMenu_ = photoMenu_->addMenu(QStringLiteral("Foto Üzerine Tıklanınca"));
    clickMenu_->setObjectName(QStringLiteral("FotoUzerineTiklaninca"));
    // The first value is what `g_ayar` stores and also becomes the action's object name.
    // updatePhotoMenu compares the two to find the checked entry, and photoClicked branches on the
    // same digits.
    const std::pair<const char*, const char*> choices[] = {{"1", "Foto Yükle"},
                                                           {"2", "Fotoyu Kaldır"},
                                                           {"3", "Transparent Öz. Değiştir"},
                                                           {"4", "Ortala-Uzat  Öz. Değiştir"},
                                                           {"5", "Foto Adresini Görüntüle"}};
    for (const auto& [value, caption] : choices) {
        QAction* choice = clickMenu_->addAction(QString::fromUtf8(caption));
        choice->setObjectName(QString::fromLatin1(value));
        choice->setCheckable(true);
        // The handler runs long after this loop has ended, so it captures its own copy of the
        // value.
        const QString v = QString::fromLatin1(value);
        connect(choice, &QAction::triggered, this, [this, v] { setPhotoClickChoice(v); });
    }
    // Left clicks on the photo arrive through eventFilter; the right click is handled by the
    // connection below.
    photo_->installEventFilter(this);
    connect(photo_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        updatePhotoMenu();
        photoMenu_->popup(photo_->mapToGlobal(at));
    });

    auto* layout = new QHBoxLayout(page);
    layout->addLayout(form, 1);
    layout->addWidget(photo_);
}

// Turns the table from pages() into tabs and check boxes. Each box is bound to the `yetki` source,
// so no code here copies values between the boxes and the record.
void TKllnc_F::buildRightsTab(QWidget* page)
{
    db::DataSource* rights = &data2_.source(QStringLiteral("yetki_S"));
    pages_ = new QTabWidget;
    pages_->setUsesScrollButtons(false); // every tab title whole: the screen is as wide as its tabs
    auto box = [&](QLayout* layout, const QString& field, const QString& caption) {
        auto* b = new ui::DbCheckBox(caption);
        b->setObjectName(field);
        b->bind(rights, field);
        layout->addWidget(b);
        // The first box of a field wins in the map. U_G stands on both ÜRETİM and E-TICARET: both
        // boxes are bound to the field, but rightBox("U_G") returns the one on ÜRETİM.
        if (!rightBoxes_.contains(field))
            rightBoxes_.insert(field, b);
    };
    for (const PageDef& def : pages()) {
        auto* p = new QWidget;
        auto* layout = new QVBoxLayout(p);
        for (const AreaDef& area : def.areas) {
            auto* group = new QGroupBox(QString::fromUtf8(area.title));
            auto* inner = new QVBoxLayout(group);
            const QString prefix = QString::fromLatin1(area.area);
            box(inner, prefix + QStringLiteral("_E"), QStringLiteral("Ekleme"));
            box(inner, prefix + QStringLiteral("_D"), QStringLiteral("Düzenleme"));
            box(inner, prefix + QStringLiteral("_S"), QStringLiteral("Silme"));
            layout->addWidget(group);
        }
        for (const auto& [field, caption] : def.boxes)
            box(layout, QString::fromLatin1(field), QString::fromUtf8(caption));
        // The stretch takes the spare height, which keeps the boxes of a short page together at
        // the top.
        layout->addStretch();
        pages_->addTab(p, QString::fromUtf8(def.title));
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pages_);
}

// Runs at each showing, not just the first, so a screen shown again starts on the general tab with
// the photo of the current record.
void TKllnc_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    tabs_->setCurrentIndex(GeneralTab);
    focusField(QStringLiteral("ADI"));
    showPhoto();
}

// Reacts to a move onto the rights tab. It ends in one of two ways: the user is saved and the
// first rights page shows, or the general tab is brought back.
void TKllnc_F::tabChanged(int index)
{
    // switchingTab_ marks tab changes made by the code itself, which must not set off the save
    // below.
    if (switchingTab_ || index != RightsTab)
        return;
    db::Table& users = data_.kullanici();
    // An existing user passes straight through, even with unposted changes; a record being
    // inserted or an empty table needs the work below.
    if (users.state() == db::DataSetState::Insert || (users.isActive() && users.isEmpty())) {
        // The rights belong to a saved user: a new one is saved first, with its checks.
        try {
            // An empty table without an insert has no user the rights could belong to, and nothing
            // to post either, so the screen goes back without a message.
            if (users.isEmpty() && users.state() != db::DataSetState::Insert) {
                switchingTab_ = true;
                tabs_->setCurrentIndex(GeneralTab);
                switchingTab_ = false;
                return;
            }
            // A refused post throws, and the handler below keeps the rights tab from staying open
            // for a user who was not saved.
            users.post();
        } catch (const std::exception& e) {
            // The tab goes back before the error is reported, so the general tab is the one in
            // view behind the message.
            switchingTab_ = true;
            tabs_->setCurrentIndex(GeneralTab);
            switchingTab_ = false;
            ui::reportError(e);
            return;
        }
    }
    pages_->setCurrentIndex(0);
}

// Brings the general tab forward first, since an edit on a hidden tab could not take the focus. A
// field with no edit in edits_ just leaves the general tab in front.
void TKllnc_F::focusField(const QString& field)
{
    switchingTab_ = true;
    tabs_->setCurrentIndex(GeneralTab);
    switchingTab_ = false;
    if (ui::DbLineEdit* e = edits_.value(field))
        e->setFocus();
}

// Draws the photo of the current record. It is called on showing and through the showPhoto hook,
// so it has to cope with a closed or empty table.
void TKllnc_F::showPhoto()
{
    db::Table& users = data_.kullanici();
    // A new record has no photo yet; clearing the path here removes the picture of the user shown
    // before.
    if (!users.isActive() || users.isEmpty() || users.state() == db::DataSetState::Insert) {
        photo_->showPath(QString());
        photo_->setText(QStringLiteral("Foto"));
        return;
    }
    // Stretched and centred are set as opposites, and before the picture is loaded, so it is drawn
    // in the right manner from the start.
    photo_->setStretch(users.fieldByName("FOTO_ORTALA_UZAT").asBoolean());
    photo_->setCentered(!users.fieldByName("FOTO_ORTALA_UZAT").asBoolean());
    photo_->loadValue();
    if (!photo_->hasPicture())
        photo_->setText(QStringLiteral("Foto"));
}

// Sets the enabled and checked state of the whole photo menu from the records, just before it pops
// up.
void TKllnc_F::updatePhotoMenu()
{
    db::Table& users = data_.kullanici();
    const bool hasRow = users.isActive() && !users.isEmpty();
    // The stored path must not be empty and its file must still exist. When the file has been
    // deleted, just loading a new photo and the click submenu stay enabled.
    const bool picture = hasRow && QFileInfo::exists(users.fieldByName("FOTO_YOLU").asString())
        && !users.fieldByName("FOTO_YOLU").asString().isEmpty();
    for (QAction* a : photoMenu_->actions()) {
        const QString name = a->objectName();
        if (name != QLatin1String("FotoYukle") && a->menu() != clickMenu_)
            a->setEnabled(picture);
    }
    // With no settings row the choice is empty; it matches none of the names "1" to "5", so no
    // entry is checked.
    db::Table& settings = data_.g_ayar();
    const QString choice = settings.isActive() && !settings.isEmpty()
        ? settings.fieldByName("LOGOVEYAFOTOYA_TIKLANINCA").asString()
        : QString();
    for (QAction* a : clickMenu_->actions())
        a->setChecked(a->objectName() == choice);
    const bool stretched = hasRow && users.fieldByName("FOTO_ORTALA_UZAT").asBoolean();
    // Qt flips a checkable action when it is triggered, whatever the record says. Setting the
    // marks from the fields puts them right again, and makes Ortala and Uzat exclude each other.
    for (QAction* a : photoMenu_->actions()) {
        if (a->objectName() == QLatin1String("Transparent"))
            a->setChecked(hasRow && users.fieldByName("FOTO_TRANSPARENT").asBoolean());
        else if (a->objectName() == QLatin1String("Ortala"))
            a->setChecked(!stretched);
        else if (a->objectName() == QLatin1String("Uzat"))
            a->setChecked(stretched);
    }
}

namespace {

// Leaves an edit already in progress alone, so several photo commands gather in one change that is
// posted or cancelled as a whole.
void editUser(db::Table& users)
{
    if (!users.isEditing())
        users.edit();
}

} // namespace

void TKllnc_F::loadPhoto()
{
    const QString path = ui::chooseFileToOpen(this, QStringLiteral("Resim"), QStringLiteral("Foto Yükle"),
                                              QStringLiteral("Resim (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // An empty path means the dialog was cancelled; the present photo then stays.
    if (!path.isEmpty())
        setPhotoPath(path);
}

void TKllnc_F::setPhotoClickChoice(const QString& choice)
{
    db::Table& settings = data_.g_ayar();
    if (!settings.isActive())
        return;
    settings.edit();
    settings.fieldByName("LOGOVEYAFOTOYA_TIKLANINCA").setAsString(choice);
    settings.post();
}

// Carries out the stored choice. Without a user row or a settings row, or with a value other than
// "1" to "5", the click does nothing. Choice "4" reverses the field: a stretched photo becomes
// centred and the reverse.
void TKllnc_F::photoClicked()
{
    db::Table& users = data_.kullanici();
    db::Table& settings = data_.g_ayar();
    if (!users.isActive() || users.isEmpty() || !settings.isActive() || settings.isEmpty())
        return;
    const QString choice = settings.fieldByName("LOGOVEYAFOTOYA_TIKLANINCA").asString();
    if (choice == QLatin1String("1"))
        loadPhoto();
    else if (choice == QLatin1String("2"))
        removePhoto();
    else if (choice == QLatin1String("3"))
        toggleTransparent();
    else if (choice == QLatin1String("4"))
        setStretched(!users.fieldByName("FOTO_ORTALA_UZAT").asBoolean());
    else if (choice == QLatin1String("5"))
        showPhotoPath();
}

// Watches the photo for a released left button; other events go on to the base class.
bool TKllnc_F::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == photo_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Exceptions must not travel through Qt's event delivery, so errors from a photo command
        // are reported here.
        try {
            photoClicked();
        } catch (const std::exception& e) {
            ui::reportError(e);
        }
        return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

// Writes the path into the record and shows the picture at once, without waiting for a post.
void TKllnc_F::setPhotoPath(const QString& path)
{
    db::Table& users = data_.kullanici();
    editUser(users);
    users.fieldByName("FOTO_YOLU").setAsString(path);
    photo_->showPath(path);
}

void TKllnc_F::removePhoto()
{
    db::Table& users = data_.kullanici();
    editUser(users);
    // Clears the stored path; the picture file on disk is not touched.
    users.fieldByName("FOTO_YOLU").clear();
    photo_->showPath(QString());
    photo_->setText(QStringLiteral("Foto"));
}

void TKllnc_F::toggleTransparent()
{
    db::Table& users = data_.kullanici();
    editUser(users);
    users.fieldByName("FOTO_TRANSPARENT").setAsBoolean(!users.fieldByName("FOTO_TRANSPARENT").asBoolean());
}

// Changes the field and the shown picture together. The menu entries Ortala and Uzat and the click
// choice "4" all come through here.
void TKllnc_F::setStretched(bool stretched)
{
    db::Table& users = data_.kullanici();
    editUser(users);
    users.fieldByName("FOTO_ORTALA_UZAT").setAsBoolean(stretched);
    photo_->setStretch(stretched);
    photo_->setCentered(!stretched);
}

void TKllnc_F::showPhotoPath()
{
    ui::messages().information(QStringLiteral("Bilgi"), data_.kullanici().fieldByName("FOTO_YOLU").asString());
}

void TKllnc_F::sendMail()
{
    db::Table& users = data_.kullanici();
    if (!users.isActive() || users.isEmpty())
        return;
    const QString address = users.fieldByName("EMAIL").asString().trimmed();
    if (address.isEmpty())
        return;
    // The URL is put together from its parts, so the address goes in as a path and is not parsed
    // as part of a URL string.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    ui::openWithDesktop(url);
}

// Closing steps for every result code. The base class is called last, so the screen is still open
// while the question is asked and the rights are loaded.
void TKllnc_F::done(int result)
{
    setFocus(); // a typed value not yet in its field is written
    // Returning without calling the base class keeps the screen open with its changes.
    if (!confirmClose())
        return;
    db::Table& users = data_.kullanici();
    // The navigator may have left the table on another user. A key of 0 or less means there is no
    // logged-in user to return to.
    const qint64 key = platform::appState().value(core::oturum_kullanici_no);
    if (key > 0 && users.isActive())
        users.locate(QStringLiteral("AUTO_KLLNCNO"), {key});
    // Runs after the return to the logged-in user and before `yetki` is closed; keep this place
    // when adding steps.
    if (reloadRights_)
        reloadRights_();
    if (data2_.yetki().isActive())
        data2_.yetki().close();
    ui::Screen::done(result);
}

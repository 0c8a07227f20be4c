/*
 * Builds a context menu whose commands change picture paths and display switches in the company
 * settings row. Most commands go through write(), which posts one field and then passes the
 * freshly read pictures to the apply hook. The row is the only store of state: update() sets the
 * enabled and checked states from it each time the menu is about to show. Actions are found again
 * by object name, so the names set in the constructor must match those used in update().
 */
#include "core/forms/picture_menu.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "db/table.h"
#include "ui/messages.h"

namespace fields = core::company_fields;

namespace core {

namespace {

// A path counts only if something exists there now, so a stored path whose file was deleted gives
// false.
bool fileSet(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

// Commands without arguments are passed to add() as member pointers. setStretch() and showPath()
// take a flag, so their entries are added with a null command and connected by lambda afterwards.
PictureMenu::PictureMenu(QWidget* parent, Hooks hooks) : QObject(parent), hooks_(std::move(hooks))
{
    menu_ = new QMenu(parent);
    menu_->setObjectName(QStringLiteral("PopupMenu_Resim"));
    QMenu* pictures = menu_->addMenu(QStringLiteral("Menüye Resim Yükleme İşlemleri"));
    add(pictures, "SoldakiKucukResimYukle1", QStringLiteral("Soldaki Küçük Resmin Yerine, Resim Yükle"),
        &PictureMenu::loadSmall);
    add(pictures, "AnaMenuyeBuyukResimYukle1", QStringLiteral("Ana Menüye Büyük Resim Yükle"), &PictureMenu::loadBig);
    pictures->addSeparator();
    add(pictures, "Transparent1", QStringLiteral("Transparent"), &PictureMenu::toggleTransparent, true);
    add(pictures, "ResmiOrtala1", QStringLiteral("Resmi Ortala"), nullptr, true);
    add(pictures, "ResmiUzat1", QStringLiteral("Resmi Uzat"), nullptr, true);
    connect(item(QStringLiteral("ResmiOrtala1")), &QAction::triggered, this, [this] { setStretch(false); });
    connect(item(QStringLiteral("ResmiUzat1")), &QAction::triggered, this, [this] { setStretch(true); });
    QMenu* remove = pictures->addMenu(QStringLiteral("Resmi Kaldır"));
    // The name goes on the submenu's action and not on the submenu, because item() searches for a
    // QAction. Disabling that action closes off the whole submenu.
    remove->menuAction()->setObjectName(QStringLiteral("ResmiKaldir1"));
    add(remove, "SoldakiKucukResmiKaldir1", QStringLiteral("Soldaki Küçük Resmi  Kaldır"), &PictureMenu::removeSmall);
    add(remove, "AnaMenudenKaldir1", QStringLiteral("Ana Menüden Kaldır"), &PictureMenu::removeBig);
    QMenu* path = pictures->addMenu(QStringLiteral("Resim Adresi"));
    path->menuAction()->setObjectName(QStringLiteral("ResimAdresi1"));
    add(path, "SoldakiKucukResimAdresi1", QStringLiteral("Soldaki Küçük Resim"), nullptr);
    add(path, "AnaMenuResmiAdresi1", QStringLiteral("Ana menü Resmi"), nullptr);
    connect(item(QStringLiteral("SoldakiKucukResimAdresi1")), &QAction::triggered, this, [this] { showPath(true); });
    connect(item(QStringLiteral("AnaMenuResmiAdresi1")), &QAction::triggered, this, [this] { showPath(false); });
    add(menu_, "HizliErisimMenusu1", QStringLiteral("Hızlı Erişim Menüsü"), &PictureMenu::toggleQuickBar, true);
    add(menu_, "PratikKullanimKlavuzu3", QStringLiteral("Pratik Kullanım Klavuzu"), &PictureMenu::togglePracticalGuide,
        true);
    menu_->addSeparator();
    QAction* about = add(menu_, "ProgramHakkinda2", QStringLiteral("Program Hakkında"), nullptr);
    // The hook is tested at the click, so an entry without a hook does nothing instead of calling
    // an empty function.
    connect(about, &QAction::triggered, this, [this] {
        if (hooks_.about)
            hooks_.about();
    });
    QAction* exit = add(menu_, "k1", QStringLiteral("Çıkış (Esc)"), nullptr);
    connect(exit, &QAction::triggered, this, [this] {
        if (hooks_.exit)
            hooks_.exit();
    });
    connect(menu_, &QMenu::aboutToShow, this, &PictureMenu::update);
}

// A null `command` leaves the action unconnected, and the caller connects the returned action
// itself.
QAction* PictureMenu::add(QMenu* menu, const char* name, const QString& caption, void (PictureMenu::*command)(),
                          bool checkable)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    if (command)
        connect(action, &QAction::triggered, this, command);
    return action;
}

// The search is recursive, so entries of the submenus are found too. An unknown name gives
// nullptr, which update() and the constructor do not test for.
QAction* PictureMenu::item(const QString& name) const
{
    return menu_->findChild<QAction*>(name);
}

// Without an open table and a row, the result is a default-constructed MenuPictures.
MenuPictures PictureMenu::pictures() const
{
    MenuPictures pictures;
    db::Table& settings = Data().i_ayar();
    if (!settings.isActive() || settings.isEmpty())
        return pictures;
    pictures.bigPicture = settings.fieldByName("MENU_RESIM_YOLU").asString();
    pictures.smallPicture = settings.fieldByName(fields::kSidePicture).asString();
    pictures.stretch = settings.fieldByName("MENU_RESIM_ORTALA_UZAT").asBoolean();
    pictures.transparent = settings.fieldByName("MENU_RESIM_TRANSPARENT").asBoolean();
    return pictures;
}

// Reads the row anew, so a check mark that Qt flipped on a click is replaced by the stored value.
// setChecked() does not emit triggered(), so setting the marks here does not run the commands.
void PictureMenu::update()
{
    const MenuPictures p = pictures();
    // One existing file is enough: with the big picture's file missing and the small one's
    // present, the five shared entries stay enabled.
    const bool anyFile = fileSet(p.bigPicture) || fileSet(p.smallPicture);
    for (const char* name : {"ResmiOrtala1", "ResmiUzat1", "Transparent1", "ResimAdresi1", "ResmiKaldir1"})
        item(QString::fromLatin1(name))->setEnabled(anyFile);
    // The two remove entries look at the stored path alone, not at whether the file exists.
    item(QStringLiteral("SoldakiKucukResmiKaldir1"))->setEnabled(!p.smallPicture.isEmpty());
    item(QStringLiteral("AnaMenudenKaldir1"))->setEnabled(!p.bigPicture.isEmpty());
    item(QStringLiteral("Transparent1"))->setChecked(p.transparent);
    item(QStringLiteral("ResmiUzat1"))->setChecked(p.stretch);
    item(QStringLiteral("ResmiOrtala1"))->setChecked(!p.stretch);
    db::Table& settings = Data().i_ayar();
    // Both marks show as unchecked when there is no row to read.
    const bool row = settings.isActive() && !settings.isEmpty();
    item(QStringLiteral("HizliErisimMenusu1"))
        ->setChecked(row && settings.fieldByName(fields::kQuickAccessBar).asBoolean());
    item(QStringLiteral("PratikKullanimKlavuzu3"))
        ->setChecked(row && settings.fieldByName(fields::kGuideChecked).asBoolean());
}

// Posts one field at once. A closed table is left alone, and an empty one gets its first row. A
// row already being edited is not put into edit again, and the post then saves its other pending
// changes as well. The apply hook runs after the post, so it receives the values just stored.
void PictureMenu::write(const char* field, const QVariant& value)
{
    db::Table& settings = Data().i_ayar();
    if (!settings.isActive())
        return;
    if (settings.isEmpty())
        settings.append();
    else if (settings.state() == db::DataSetState::Browse)
        settings.edit();
    settings.fieldByName(QLatin1String(field)).setValue(value);
    settings.post();
    if (hooks_.apply)
        hooks_.apply(pictures());
}

void PictureMenu::loadSmall()
{
    // A missing picker is treated like a cancelled choice: the path is empty and the stored one is
    // kept.
    const QString path = hooks_.pickPicture ? hooks_.pickPicture() : QString();
    if (!path.isEmpty())
        write(fields::kSidePicture, path);
}

void PictureMenu::loadBig()
{
    const QString path = hooks_.pickPicture ? hooks_.pickPicture() : QString();
    if (!path.isEmpty())
        write("MENU_RESIM_YOLU", path);
}

// Negates the stored value and not the action's check mark, which Qt has already flipped by the
// time the command runs.
void PictureMenu::toggleTransparent()
{
    write("MENU_RESIM_TRANSPARENT", !pictures().transparent);
}

void PictureMenu::setStretch(bool stretch)
{
    write("MENU_RESIM_ORTALA_UZAT", stretch);
}

// Removing means storing an empty path; the picture file itself is not touched.
void PictureMenu::removeSmall()
{
    write(fields::kSidePicture, QString());
}

void PictureMenu::removeBig()
{
    write("MENU_RESIM_YOLU", QString());
}

// `small` picks the side picture, otherwise the big one is meant. Nothing is shown for an empty
// path.
void PictureMenu::showPath(bool small)
{
    const MenuPictures p = pictures();
    const QString path = small ? p.smallPicture : p.bigPicture;
    if (!path.isEmpty())
        ui::messages().information(QStringLiteral("Bilgi"), path);
}

// The new state is worked out before write() changes the field. A closed table or a missing row
// counts as hidden, so the first toggle asks for the bar to be shown. The quickBar hook gets the
// new state even when write() returned early because the table is closed.
void PictureMenu::toggleQuickBar()
{
    db::Table& settings = Data().i_ayar();
    const bool shown =
        !(settings.isActive() && !settings.isEmpty() && settings.fieldByName(fields::kQuickAccessBar).asBoolean());
    write(fields::kQuickAccessBar, shown);
    if (hooks_.quickBar)
        hooks_.quickBar(shown);
}

// A missing row counts as off, so the first toggle on an empty table appends a row with the mark
// set.
void PictureMenu::togglePracticalGuide()
{
    db::Table& settings = Data().i_ayar();
    const bool on =
        settings.isActive() && !settings.isEmpty() && settings.fieldByName(fields::kGuideChecked).asBoolean();
    write(fields::kGuideChecked, !on);
}

} // namespace core

/*
 * Shows the picture whose path is stored in the current row of a data source, with a context menu
 * for changing it. Commands that change the picture write to the row through the shared picture
 * helpers and then call draw(), so the display is rebuilt from the row. An event filter on the
 * image turns a left click into the action the user has chosen for clicks and a context request
 * into the menu. That choice is kept through `data_`, separately from the row's picture fields.
 */
#include "core/forms/picture_panel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include "core/data/data_modules.h"
#include "db/data_source.h"
#include "db/table.h"
#include "ui/db_image.h"
#include "ui/errors.h"
#include "ui/file_picker.h"
#include "ui/messages.h"

namespace core {

namespace {

const QString kCaption = QStringLiteral("Foto");

} // namespace

PicturePanel::PicturePanel(TData& data, db::DataSource& source, PictureFields fields, QWidget* parent)
    : QWidget(parent), data_(data), source_(source), fields_(fields)
{
    setObjectName(QStringLiteral("PanelFoto"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    image_ = new ui::DbImage;
    image_->setObjectName(QStringLiteral("Image1"));
    image_->bind(&source_, QLatin1String(fields_.path));
    image_->setToolTip(QStringLiteral("Fotoğraf fonksiyonları için sağ tıklayınız.."));
    // The image's size hint is ignored, so a large picture does not force the panel to grow.
    image_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    image_->installEventFilter(this);
    caption_ = new QLabel(kCaption);
    caption_->setAlignment(Qt::AlignCenter);
    // The caption lies in the same grid cell as the image and would take the mouse events over it.
    // Letting them through keeps clicks and the context menu working on an empty picture.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(image_, 0, 0);
    layout->addWidget(caption_, 0, 0);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("FotoPopup"));
    // Each entry runs through ui::runReported, so the commands themselves need no error handling.
    // The action is returned so that the caller can make it checkable.
    auto item = [this](QMenu* menu, const char* name, const QString& text, std::function<void()> run) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [run = std::move(run)] { ui::runReported(run); });
        return a;
    };
    item(menu_, "FotoYukle1", QStringLiteral("Foto Yükle"), [this] { load(); });
    item(menu_, "FotoyuKaldir1", QStringLiteral("Fotoyu Kaldır"), [this] { remove(); });
    item(menu_, "Transparent1", QStringLiteral("Transparent"), [this] { toggleTransparent(); })->setCheckable(true);
    item(menu_, "Ortala1", QStringLiteral("Ortala"), [this] { setStretch(false); })->setCheckable(true);
    item(menu_, "Uzat1", QStringLiteral("Uzat"), [this] { setStretch(true); })->setCheckable(true);
    item(menu_, "FotoAdresi1", QStringLiteral("Foto Adresi"), [this] { showPath(); });
    QMenu* click = menu_->addMenu(QStringLiteral("Foto Üzerine Tıklanınca"));
    click->setObjectName(QStringLiteral("FotoUzerineTiklaninca1"));
    // The position in this list is the stored choice, counted from 1. updateMenu() repeats the
    // same names in the same order, so both lists have to change together.
    const std::pair<const char*, const char*> choices[] = {{"FotoYukle2", "Foto Yükle"},
                                                           {"FotoyuKaldir2", "Fotoyu Kaldır"},
                                                           {"Transparent2", "Transparent Öz. Değiştir"},
                                                           {"OrtalaUzat1", "Ortala-Uzat  Öz. Değiştir"},
                                                           {"FotoAdresiniGoruntule1", "Foto Adresini Görüntüle"}};
    int choice = 1;
    for (const auto& [name, text] : choices) {
        // A copy per entry, since `choice` keeps counting: the third entry, Transparent2, stores
        // 3.
        const int value = choice++;
        item(click, name, QString::fromUtf8(text), [this, value] {
            setPictureClickChoice(data_, value);
        })->setCheckable(true);
    }
    connect(menu_, &QMenu::aboutToShow, this, &PicturePanel::updateMenu);
}

PicturePanel::~PicturePanel() = default;

// The cast is unchecked: the source must hold a db::Table, and must have one by the time any
// method reads the row.
db::Table& PicturePanel::table() const
{
    return *static_cast<db::Table*>(source_.dataSet());
}

// Stretched and centred are opposites taken from one field, so exactly one of them is on.
void PicturePanel::applySwitches()
{
    db::Table& t = table();
    const bool stretch = t.fieldByName(QLatin1String(fields_.stretch)).asBoolean();
    image_->setStretch(stretch);
    image_->setCentered(!stretch);
    image_->setAttribute(Qt::WA_TranslucentBackground, t.fieldByName(QLatin1String(fields_.transparent)).asBoolean());
}

// The switches are set before the value is loaded. The caption is blanked while a picture is shown
// and returns when the row has none.
void PicturePanel::draw()
{
    applySwitches();
    image_->loadValue();
    caption_->setText(image_->hasPicture() ? QString() : kCaption);
}

// Empties the display without touching the row. The switches are read only from an open table; the
// picture is dropped in either case.
void PicturePanel::clear()
{
    if (table().isActive())
        applySwitches();
    image_->showPath(QString());
    caption_->setText(kCaption);
}

// An empty table that is being edited still has a row to show, namely the first one while it is
// being inserted. Only a closed table, or an empty one outside editing, shows the bare caption.
void PicturePanel::showRow()
{
    db::Table& t = table();
    if (!t.isActive() || (t.isEmpty() && !t.isEditing())) {
        image_->showPath(QString());
        caption_->setText(kCaption);
        return;
    }
    draw();
}

// Runs as the menu opens. The lookup by name covers the click submenu too, since its actions are
// descendants of menu_.
void PicturePanel::updateMenu()
{
    const PictureMenuState state = pictureMenuState(table(), fields_);
    auto action = [this](const char* name) { return menu_->findChild<QAction*>(QLatin1String(name)); };
    for (const char* name : {"Ortala1", "Uzat1", "Transparent1", "FotoAdresi1", "FotoyuKaldir1"})
        action(name)->setEnabled(state.fileActions);
    action("Transparent1")->setChecked(state.transparentChecked);
    action("Uzat1")->setChecked(state.stretchChecked);
    action("Ortala1")->setChecked(!state.stretchChecked);
    const QString choice = pictureClickChoice(data_);
    const char* names[] = {"FotoYukle2", "FotoyuKaldir2", "Transparent2", "OrtalaUzat1", "FotoAdresiniGoruntule1"};
    // The stored choice is compared as text, shifted by one from the index: "3" checks names[2],
    // Transparent2. A text outside "1" to "5" leaves all five unchecked.
    for (int i = 0; i < 5; ++i)
        action(names[i])->setChecked(choice == QString::number(i + 1));
}

// The stretch entry is a toggle here, unlike the menu's two separate entries, so the current value
// is read from the row and negated.
void PicturePanel::clicked()
{
    switch (pictureActionOfChoice(pictureClickChoice(data_))) {
    case PictureAction::Load: load(); break;
    case PictureAction::Remove: remove(); break;
    case PictureAction::ToggleTransparent: toggleTransparent(); break;
    case PictureAction::ToggleStretch:
        setStretch(!table().fieldByName(QLatin1String(fields_.stretch)).asBoolean());
        break;
    case PictureAction::ShowPath: showPath(); break;
    case PictureAction::None: break;
    }
}

// A picker set in pick_ replaces the file dialog. An empty path means the choice was cancelled,
// and the row and the display stay as they are.
void PicturePanel::load()
{
    const QString path = pick_ ? pick_()
                               : ui::chooseFileToOpen(this, QStringLiteral("Resim"), QStringLiteral("Foto Yükle"),
                                                      QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (path.isEmpty())
        return;
    setPicturePath(table(), fields_, path);
    draw();
}

void PicturePanel::remove()
{
    removePicture(table(), fields_);
    draw();
}

void PicturePanel::toggleTransparent()
{
    togglePictureTransparent(table(), fields_);
    draw();
}

// Called with a fixed value by Ortala1 (false) and Uzat1 (true), so choosing the entry already in
// force keeps the same setting.
void PicturePanel::setStretch(bool stretch)
{
    setPictureStretch(table(), fields_, stretch);
    draw();
}

void PicturePanel::showPath()
{
    const QString path = table().fieldByName(QLatin1String(fields_.path)).asString();
    if (!path.isEmpty())
        ui::messages().information(QStringLiteral("Bilgi"), path);
}

// Handles the image's events before the image sees them. A left release and a context request are
// consumed by returning true; other events, such as the release of the right button, go on to the
// base class.
bool PicturePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == image_) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Reported here because this path does not pass through the menu's wrapped actions,
            // and an exception must not escape from a Qt event handler.
            ui::runReported([this] { clicked(); });
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace core

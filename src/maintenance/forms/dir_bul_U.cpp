/*
 * Lets the user pick a folder with a drive list and a folder tree that are kept in step, and holds
 * the answer for the opener. A move in the tree runs folderChanged, which writes the path label
 * and selects the matching drive; a drive picked by hand runs startIn, which moves the tree. The
 * path label itself is the store of the current folder: currentFolder reads it back and accept
 * copies that to chosen_, so the label must hold the bare path and nothing else.
 */
#include "maintenance/forms/dir_bul_U.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/settings/program_options.h"
#include "ui/db_check_box.h"
#include "ui/start_folder.h"

Tdir_bul_F::Tdir_bul_F(core::TData& data, QWidget* parent) : ui::Screen(parent)
{
    setObjectName(QStringLiteral("dir_bul_F"));
    heading_ = new QLabel(QStringLiteral("Yedeklenecek Klasörü Değiştir"));
    heading_->setObjectName(QStringLiteral("Panel_baslik"));
    heading_->setAlignment(Qt::AlignCenter);
    // Without this the label paints no background and the colour given by setHeadingColour would
    // not be seen.
    heading_->setAutoFillBackground(true);
    heading_->setMargin(8);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);

    drives_ = new QComboBox;
    drives_->setObjectName(QStringLiteral("DriveComboBox1"));
    // Volumes that are not ready are left out, and a root path that is mounted twice is listed
    // once.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && drives_->findText(volume.rootPath()) < 0)
            drives_->addItem(volume.rootPath());
    // The top of the file system goes in first when the volumes did not bring it, so the list is
    // never empty.
    if (drives_->findText(QDir::rootPath()) < 0)
        drives_->insertItem(0, QDir::rootPath());

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QString());
    tree_ = new QTreeView;
    tree_->setObjectName(QStringLiteral("DirectoryListBox1"));
    tree_->setModel(model_);
    // Column 0 is the name; the size, type and date columns are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();
    // The names column is as wide as its names, so that a deep folder, far to the right, is
    // scrolled to rather than cut off at the window's edge.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->setIndentation(14);

    path_ = new QLabel;
    path_->setObjectName(QStringLiteral("Label_yol"));
    path_->setWordWrap(true);

    externalQuestion_ = new ui::DbCheckBox(QStringLiteral("Bilgisayara Otomatik Yedekleme Yapılırken,\n"
                                                          "Harici Disk Takılıysa Yedek Alınsın Mı diye sor.."));
    externalQuestion_->setObjectName(QStringLiteral("DBCheckBox_harici"));
    externalQuestion_->bind(&data.source(QStringLiteral("g_ayar_S")),
                            QString::fromLatin1(core::general_setting_fields::kAskExternalBackup));
    // Hidden explicitly, because a child widget would otherwise appear together with the window.
    externalQuestion_->hide();

    auto* ok = new QPushButton(QStringLiteral("TAMAM "));
    ok->setObjectName(QStringLiteral("BitBtn_tamam"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("İPTAL "));
    cancel->setObjectName(QStringLiteral("BitBtn_iptal"));
    // An auto-default button takes Enter while it has the focus; switched off, Enter stays with
    // the default button.
    cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(externalQuestion_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(heading_);
    main->addWidget(drives_);
    main->addWidget(tree_, 1);
    main->addWidget(path_);
    main->addLayout(buttons);
    resize(460, 480);

    connect(ok, &QPushButton::clicked, this, &Tdir_bul_F::accept);
    connect(cancel, &QPushButton::clicked, this, &Tdir_bul_F::reject);
    // activated is sent for the user's choice and not for setCurrentIndex. So folderChanged can
    // select a drive without throwing the tree back to the root of that drive.
    connect(drives_, &QComboBox::activated, this, &Tdir_bul_F::driveChosen);
    // The folders are read as they are opened: the current one is brought into view once its
    // parents are read.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { bringCurrentIntoView(); });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { folderChanged(model_->filePath(index)); });
    // Comes after the connections, so the first move of the tree already reaches folderChanged.
    startIn(ui::startFolder({}));
}

void Tdir_bul_F::setHeading(const QString& text)
{
    heading_->setText(text);
}

void Tdir_bul_F::setHeadingColour(const QColor& colour)
{
    QPalette palette = heading_->palette();
    palette.setColor(QPalette::Window, colour);
    heading_->setPalette(palette);
}

void Tdir_bul_F::showExternalDiskQuestion()
{
    externalQuestion_->show();
}

void Tdir_bul_F::startIn(const QString& folder)
{
    // An empty path, a missing one or a plain file changes nothing: the former selection and label
    // stay.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QString path = QDir(folder).absolutePath();
    const QModelIndex index = model_->index(path);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    tree_->expand(index);
    // Called directly as well, because currentChanged is not sent when the index already was the
    // current one.
    folderChanged(path);
}

QString Tdir_bul_F::currentFolder() const
{
    // The label shows native separators, so they are turned back: "C:\Yedek" is returned as
    // "C:/Yedek" on Windows.
    return path_->text().isEmpty() ? QString() : QDir::fromNativeSeparators(path_->text());
}

void Tdir_bul_F::folderChanged(const QString& path)
{
    if (path.isEmpty())
        return;
    path_->setText(QDir::toNativeSeparators(path));
    path_->setToolTip(path_->text());
    // The mount point that holds the path decides the drive: with "/" and "/home" mounted
    // separately, "/home/a/b" selects "/home". A root that is not in the list leaves the drive box
    // as it is.
    const QString root = QStorageInfo(path).rootPath();
    const int drive = drives_->findText(root);
    if (drive >= 0)
        drives_->setCurrentIndex(drive);
}

void Tdir_bul_F::driveChosen(int index)
{
    startIn(drives_->itemText(index));
}

void Tdir_bul_F::showEvent(QShowEvent* event)
{
    // The window can be shown more than once, and the answer of an earlier show must not pass for
    // the new one.
    confirmed_ = false;
    chosen_.clear();
    ui::Screen::showEvent(event);
    // The tree holds every folder from the top of the disk: once the window has its size, the
    // folder it starts in is brought to the middle of the view and focused, so the picker opens on
    // it and not on "/".
    QTimer::singleShot(0, this, [this] {
        if (!tree_->currentIndex().isValid())
            return;
        bringCurrentIntoView();
        tree_->setFocus();
    });
}

void Tdir_bul_F::bringCurrentIntoView()
{
    const QModelIndex current = tree_->currentIndex();
    if (!current.isValid())
        return;
    tree_->scrollTo(current, QAbstractItemView::PositionAtCenter);
    // Across as well: the folder's name starts a little inside the left edge of the view.
    const QRect shown = tree_->visualRect(current);
    const int room = tree_->viewport()->width();
    // Moves the name to 24 pixels from the left edge. In a view 400 wide, a name at 300 is past
    // the middle (200), so the bar moves on by 276; a name at -50 moves it back by 74. A name
    // between 0 and 200 stays where it is.
    if (shown.isValid() && (shown.left() < 0 || shown.left() > room / 2))
        tree_->horizontalScrollBar()->setValue(tree_->horizontalScrollBar()->value() + shown.left() - 24);
}

void Tdir_bul_F::accept()
{
    confirmed_ = true;
    chosen_ = currentFolder();
    ui::Screen::accept();
}

void Tdir_bul_F::reject()
{
    // chosen_ is still empty here, as showEvent cleared it and only accept fills it.
    confirmed_ = false;
    ui::Screen::reject();
}

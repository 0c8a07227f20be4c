#include "ui/file_picker.h"

#include <QFileDialog>
#include <QFileInfo>

#include "ui/layout_store.h"
#include "ui/start_folder.h"

namespace ui {

namespace {

// The remembered folders live in one group of the stored layouts, one value per picker.
const QString kStoreName = QStringLiteral("DosyaSecimi");

} // namespace

QString pickerFolder(const QString& picker)
{
    const LayoutStore store(kStoreName);
    return startFolder(store.value(picker).toString());
}

void rememberPickerFolder(const QString& picker, const QString& chosenFile)
{
    if (chosenFile.isEmpty())
        return;
    LayoutStore store(kStoreName);
    store.setValue(picker, QFileInfo(chosenFile).absolutePath());
}

QString chooseFileToOpen(QWidget* parent, const QString& picker, const QString& title, const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(parent, title, pickerFolder(picker), filter);
    rememberPickerFolder(picker, path);
    return path;
}

} // namespace ui

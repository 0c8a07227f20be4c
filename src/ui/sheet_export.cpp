/*
 * Asks for a target path, has the workbook written there and opens it. Both exportSpreadsheet
 * overloads go through askSpreadsheetPath, which starts from the folder exportFolder reads from
 * the layout store and saves the new one there. An empty path means cancelled and ends the export
 * before anything is written.
 */
#include "ui/sheet_export.h"

#include <QDir>
#include <QFileInfo>

#include "platform/xlsx_writer.h"
#include "ui/layout_store.h"
#include "ui/messages.h"
#include "ui/start_folder.h"

namespace ui {

namespace {

const QString kStoreName = QStringLiteral("ExcelAktarim");
const QString kFolderValue = QStringLiteral("Klasor");

} // namespace

QString exportFolder()
{
    const LayoutStore store(kStoreName);
    return startFolder(store.value(kFolderValue).toString());
}

QString askSpreadsheetPath(const QString& title)
{
    SaveFileRequest request;
    request.title = QStringLiteral("Excel Dosyasını Kaydet");
    request.suggestedPath = QDir(exportFolder()).filePath(platform::spreadsheetFileName(title));
    request.filter = QStringLiteral("Excel Dosyası (*.xlsx)");
    const std::optional<QString> chosen = messages().saveFile(request);
    if (!chosen || chosen->trimmed().isEmpty())
        return {};
    QString path = *chosen;
    // A name such as "Rapor.XLSX" stays as it is, while "Rapor.xls" becomes "Rapor.xls.xlsx".
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    LayoutStore store(kStoreName);
    // Saved before the file is written, so the folder is kept even when writing throws.
    store.setValue(kFolderValue, QFileInfo(path).absolutePath());
    return path;
}

QString exportSpreadsheet(const QString& title, const std::function<void(const QString&)>& write)
{
    const QString path = askSpreadsheetPath(title);
    if (path.isEmpty())
        return {};
    platform::saveAndOpenSpreadsheet(path, write);
    return path;
}

QString exportSpreadsheet(const platform::Sheet& sheet, const QString& title)
{
    return exportSpreadsheet(title, [&](const QString& path) { platform::writeXlsx(sheet, path); });
}

} // namespace ui

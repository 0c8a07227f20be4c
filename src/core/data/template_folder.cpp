/*
 * Builds the template database from the catalogue and makes the data root and the company folders
 * out of it. copyTemplateInto does the work for both: it copies the whole template database and
 * then drops the tables that belong to the other kind of folder. ensureDataRoot and
 * isyeri_klasoru_olustur decide beforehand whether a folder is to be made at all.
 */
#include "core/data/template_folder.h"

#include <QDir>
#include <QFileInfo>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/datasets.h"
#include "core/data/program_folders.h"
#include "core/startup/restore_swap.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/transaction.h"

namespace core {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool hasDatabase(const QString& folder)
{
    return QFileInfo::exists(QDir(folder).filePath(QLatin1String(db::Database::kFileName)));
}

void requireTemplate(const QString& templateFolder)
{
    // The test is for the database file, so a folder that exists without one is reported as not
    // found as well.
    if (!hasDatabase(templateFolder))
        throw FolderError(native(templateFolder) + QStringLiteral(" klasörü bulunamadı."));
}

bool belongsTo(const db::TableDef& table, FolderKind kind)
{
    const bool root = catalogue::folderOf(table) == catalogue::Folder::DataRoot;
    return root == (kind == FolderKind::DataRoot);
}

} // namespace

void buildTemplateDatabase(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw FolderError(native(folder) + QStringLiteral(" klasörü oluşturulamadı."));
    if (hasDatabase(folder))
        throw FolderError(native(folder) + QStringLiteral(" klasöründe zaten bir veri tabanı var."));
    db::Database database = db::Database::create(folder);
    db::Transaction transaction(database);
    for (const db::TableDef& table : catalogue::allTables())
        database.createTable(table);
    transaction.commit();
}

void copyTemplateInto(const QString& templateFolder, const QString& targetFolder, FolderKind kind)
{
    requireTemplate(templateFolder);
    // The target must not exist yet, since the cleanup below removes the whole folder with its
    // content.
    if (QFileInfo::exists(targetFolder))
        throw FolderError(native(targetFolder) + QStringLiteral(" klasörü zaten var."));
    if (!QDir().mkpath(targetFolder))
        throw FolderError(native(targetFolder) + QStringLiteral(" klasörü oluşturulamadı."));
    try {
        const db::Database source = db::Database::open(templateFolder);
        source.backupTo(QDir(targetFolder).filePath(QLatin1String(db::Database::kFileName)));
        db::Database target = db::Database::open(targetFolder);
        db::Transaction transaction(target);
        // Only tables of the catalogue are dropped; any other table in the template stays in the
        // copy.
        for (const db::TableDef& table : catalogue::allTables())
            if (!belongsTo(table, kind) && target.hasTable(table.name()))
                target.dropTable(table.name());
        transaction.commit();
    } catch (...) {
        // The databases and the transaction live inside the try block, so they are destroyed
        // before the folder is removed; Windows would not delete files that are still open.
        QDir(targetFolder).removeRecursively();
        throw;
    }
}

bool ensureDataRoot(const QString& dataRoot, const QString& templateFolder)
{
    const QFileInfo info(dataRoot);
    if (info.exists()) {
        // A file in this place, or a folder with any entry in it, hidden and system ones included,
        // is left untouched and gives false.
        if (!info.isDir()
            || !QDir(dataRoot).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            return false;
        // The empty folder has to go first, because copyTemplateInto refuses a target that exists.
        if (!QDir(dataRoot).rmdir(dataRoot))
            throw FolderError(native(dataRoot) + QStringLiteral(" klasörü hazırlanamadı."));
    }
    copyTemplateInto(templateFolder, dataRoot, FolderKind::DataRoot);
    return true;
}

void isyeri_klasoru_olustur(const QString& dataRoot, const QString& templateFolder, const QString& kodu)
{
    if (!isPlainFolderName(kodu))
        throw FolderError(QStringLiteral("Geçersiz işyeri klasör adı: \"%1\"").arg(kodu));
    const QString folder = QDir(dataRoot).filePath(kodu);
    // Whatever already stands at this path ends the call without an error, and its content is not
    // checked.
    if (QFileInfo::exists(folder))
        return;
    copyTemplateInto(templateFolder, folder, FolderKind::Company);
}

void isyeri_klasoru_olustur(const QString& kodu)
{
    const ProgramFolders& folders = programFolders();
    isyeri_klasoru_olustur(folders.data_klasoru, folders.freedb_klasoru, kodu);
}

} // namespace core

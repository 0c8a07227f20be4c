// Where the folder and file pickers open: the remembered folder while it exists, else the given
// fallback, else the program's folder; never the working folder ("/" from the desktop).

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/file_picker.h"
#include "ui/start_folder.h"

TEST(StartFolder, TheRememberedFolderElseTheFallbackElseTheProgramsFolder)
{
    QTemporaryDir dir;
    const QString remembered = dir.filePath(QStringLiteral("pdf klasörü"));
    const QString fallback = dir.filePath(QStringLiteral("yedekler"));
    QDir().mkpath(remembered);
    QDir().mkpath(fallback);
    const QString gone = dir.filePath(QStringLiteral("silindi"));
    const QString program = QCoreApplication::applicationDirPath();
    struct Case {
        const char* what;
        QString remembered;
        QString fallback;
        QString expected;
    };
    const Case cases[] = {
        {"remembered", remembered, fallback, remembered},
        {"remembered, gone", gone, fallback, fallback},
        {"nothing remembered", QString(), fallback, fallback},
        {"both gone", gone, gone, program},
        {"nothing at all", QString(), QString(), program},
        {"a file is no folder", QCoreApplication::applicationFilePath(), QString(), program},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::startFolder(c.remembered, c.fallback), QDir(c.expected).absolutePath());
    }
    ASSERT_NE(program, QDir::rootPath());
}

// An open-file picker starts where the file last chosen with it lies, each picker by its own name;
// a folder that is gone, or nothing chosen yet, starts it in the program's folder.
TEST(StartFolder, AFilePickerStartsInTheFolderOfItsLastChosenFile)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QTemporaryDir dir;
    const QString sheets = dir.filePath(QStringLiteral("tablolar ğüşıöç"));
    const QString pictures = dir.filePath(QStringLiteral("resimler"));
    QDir().mkpath(sheets);
    QDir().mkpath(pictures);
    const QString program = QDir(QCoreApplication::applicationDirPath()).absolutePath();

    EXPECT_EQ(ui::pickerFolder(QStringLiteral("ExceldenGiris")), program) << "nothing chosen yet";
    ui::rememberPickerFolder(QStringLiteral("ExceldenGiris"), sheets + QStringLiteral("/stok.xlsx"));
    ui::rememberPickerFolder(QStringLiteral("Resim"), pictures + QStringLiteral("/logo.png"));
    ui::rememberPickerFolder(QStringLiteral("Resim"), QString()); // a cancelled choice keeps the folder
    EXPECT_EQ(ui::pickerFolder(QStringLiteral("ExceldenGiris")), QDir(sheets).absolutePath());
    EXPECT_EQ(ui::pickerFolder(QStringLiteral("Resim")), QDir(pictures).absolutePath());

    QDir(pictures).removeRecursively();
    EXPECT_EQ(ui::pickerFolder(QStringLiteral("Resim")), program) << "the folder is gone";
}

// Where the folder and file pickers open: the remembered folder while it exists, else the given
// fallback, else the program's folder; never the working folder ("/" from the desktop).

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

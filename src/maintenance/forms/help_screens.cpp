/*
 * Connects the main menu's help items to local files, web pages, the repair tool and the about
 * box. installHelpScreens registers one closure per item, and nothing is opened until the user
 * picks it. Local files are checked for existence before the desktop gets them, while pages are
 * put together from a site and a path. The repair tool is the one command that ends the program,
 * because the tables are closed for it.
 */
#include "maintenance/forms/help_screens.h"

#include <QDir>
#include <QFileInfo>

#include "core/forms/Menu_U.h"
#include "core/forms/about_U.h"
#include "core/forms/web_links.h"
#include "core/startup/globals.h"
#include "maintenance/forms/hata_cozumu_U.h"
#include "maintenance/help/database_help.h"
#include "maintenance/help/outside_launcher.h"
#include "ui/messages.h"
#include "ui/open_file.h"

namespace maintenance {

namespace {

void reportMissing(const QString& path)
{
    ui::messages().show({QStringLiteral("Hata"),
                         QDir::toNativeSeparators(path) + QStringLiteral(" Dosyası Bulunamadı..") + QStringLiteral("\r")
                             + QStringLiteral("Programınızı kaldırıp - yeniden kurmanız önerilir."),
                         ui::Icon::Warning});
}

// Joins with forward slashes; reportMissing turns the path into the platform's form only for
// display.
QString helpPath(const QString& programFolder, const QString& fileName)
{
    return QDir(programFolder).filePath(QString::fromLatin1(kHelpFolder) + QLatin1Char('/') + fileName);
}

void openMakerPage(const QString& site, const QString& page)
{
    core::openWebAddress(site + page);
}

} // namespace

bool openHelpFile(const QString& programFolder, const QString& fileName)
{
    const QString path = helpPath(programFolder, fileName);
    if (!QFileInfo::exists(path)) {
        reportMissing(path);
        return false;
    }
    return ui::openWithDesktop(path);
}

// The tool is looked up before anything is closed, so a missing one leaves the program running
// with its tables open. Once they are closed there is no way back here: even a failed start goes
// on to close the main form.
void runRepairTool(Tmenu_F& menu, const HelpFormEnvironment& environment)
{
    const QString file = QString::fromLatin1(kRepairToolFile);
    const QString tool = findOutsideTool(environment.programFolder, file);
    if (tool.isEmpty()) {
        // Names the Help folder path even though the lookup covers more than that folder.
        reportMissing(helpPath(environment.programFolder, file));
        return;
    }
    if (environment.closeAllTables)
        environment.closeAllTables();
    // Declared outside the choice below so that the reference stays valid through the start.
    DesktopLauncher desktop;
    OutsideLauncher& launcher = environment.launcher ? *environment.launcher : desktop;
    if (!launcher.startDetached(tool, {}, environment.programFolder))
        ui::messages().show({QStringLiteral("Hata"), toolNotStartedText(tool), ui::Icon::Warning});
    // The tables are closed either way: the program ends so that the tool can work on the data.
    platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
    menu.close();
}

void installHelpScreens(Tmenu_F& menu, const HelpFormEnvironment& environment)
{
    Tmenu_F* form = &menu;
    const QString folder = environment.programFolder;
    // The file pointer is kept and read only when the item is picked, so it must point to text
    // that lives as long as the menu, as the constants below do.
    const auto helpFile = [form, folder](const char* item, const char* file) {
        form->setCommand(QString::fromLatin1(item),
                         [folder, file] { openHelpFile(folder, QString::fromLatin1(file)); });
    };
    helpFile("PratikKullanimKlavuzu1", kUserGuideFile);
    helpFile("PratikKullanimKlavuzu2", kUserGuideFile);
    helpFile("KullanimKlavuzuDoc1", kManualDocFile);
    helpFile("KullanimKlavuzuPdf1", kManualPdfFile);

    // Taken once at installation; the pages opened later all carry this same text.
    const QString query = core::programQuery();
    const auto page = [form](const char* item, const QString& site, const QString& path) {
        form->setCommand(QString::fromLatin1(item), [site, path] { openMakerPage(site, path); });
    };
    page("SSS1", core::kMakerSite, QStringLiteral("/?sayfa=sss&") + query);
    page("OnlineDestekPaneli1", core::kMakerSite, QStringLiteral("/destek/online_destek_paneli.aspx?&") + query);
    page("OnlineDestekPaneli2", core::kMakerSite, QStringLiteral("/destek/online_destek_paneli.aspx?&") + query);
    page("ProgramEgitimVideolari1", core::kMakerVideoSite, QStringLiteral("/vorkantis_egitim_videolari.html"));
    page("ProgramDestekVideolari1", core::kMakerVideoSite, QStringLiteral("/vorkantis_egitim_videolari.html"));
    // With an empty path the site's own address is opened.
    page("menuWEB", core::kMakerSite, QString());

    // The environment is copied into the command, but its launcher is a bare pointer and must
    // outlive the menu.
    menu.setCommand(QStringLiteral("VeritabanOnarmYap1"), [form, environment] { runRepairTool(*form, environment); });
    menu.setCommand(QStringLiteral("ProgramHakkinda1"), [form] {
        Tabout_F about(form);
        about.exec();
    });
}

} // namespace maintenance

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "../support/recording_opener.h"
#include "../support/scripted_messages_scope.h"
#include "core/forms/Menu_U.h"
#include "core/forms/about_U.h"
#include "core/forms/web_links.h"
#include "core/startup/globals.h"
#include "maintenance/forms/hata_cozumu_U.h"
#include "maintenance/forms/help_screens.h"
#include "maintenance/help/outside_launcher.h"
#include "platform/file_opener.h"
#include "ui/open_file.h"

namespace {

using kvtest::RecordingOpener;

// Reports success for each start, so the calling code carries on as if the program were running.
// Program names add up in a list, while arguments and folder hold the last call's values only.
class RecordingLauncher : public maintenance::OutsideLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments, const QString& folder) override
    {
        started.push_back(program);
        lastArguments = arguments;
        lastFolder = folder;
        return true;
    }
    // A document sent through the launcher would count as not opened; these tests expect documents
    // at the file opener instead.
    bool openDocument(const QString&) override { return false; }
    QStringList started;
    QStringList lastArguments;
    QString lastFolder;
};

// Makes the parent folders first, because opening a file for writing does not create them. The
// file stays empty: its presence is what matters. A failed assertion returns from this helper
// only, and the calling test runs on.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Wires a real menu to the recorders. The closing callback holds this object's address and the
// environment points at its launcher, so the object has to stay where it was built.
struct HelpMenu {
    HelpMenu()
    {
        // The state is shared by the tests, so an exit flag set by an earlier one would otherwise
        // still be seen here. The destructor clears it again for whatever runs next.
        platform::appState().clear();
        environment.programFolder = folder.path();
        environment.launcher = &launcher;
        environment.closeAllTables = [this] { ++tablesClosed; };
        maintenance::installHelpScreens(menu, environment);
    }
    ~HelpMenu() { platform::appState().clear(); }

    // Declaration order matters: the opener must exist before the scope that installs it, and the
    // menu comes last so that it is destroyed first, while everything it refers to is still alive.
    QTemporaryDir folder;
    RecordingOpener opener;
    platform::ScopedFileOpener openerInstalled{opener};
    RecordingLauncher launcher;
    int tablesClosed = 0;
    maintenance::HelpFormEnvironment environment;
    kvtest::ScriptedMessagesScope boxes;
    Tmenu_F menu;
};

} // namespace

TEST(WebLinks, OnlyWebMailAndFileAddressesReachTheDesktop)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"http://www.site.com/a", true}, {"https://site.com", true},
        {"mailto:a@b.com", true},        {"file:///tmp/x.pdf", true},
        {"javascript:alert(1)", false},  {"ftp://site.com", false},
        {"cmd.exe /c del", false},       {"", false},
    };
    for (const auto& [text, allowed] : cases)
        EXPECT_EQ(core::isAllowedAddress(QUrl(QString::fromLatin1(text))), allowed) << text;

    RecordingOpener opener;
    platform::ScopedFileOpener installed(opener);
    EXPECT_TRUE(core::openWebAddress(QStringLiteral("www.site.com/page?x=1")));
    EXPECT_FALSE(core::openWebAddress(QStringLiteral("javascript://alert(1)")));
    EXPECT_FALSE(core::openWebAddress(QStringLiteral("  ")));
    // Three addresses were tried and one arrived, so the two refused ones were stopped before the
    // opener and not merely answered with false.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].toString(), QStringLiteral("http://www.site.com/page?x=1"));
}

TEST(HelpScreens, PagesAndHelpFilesOpenThroughTheDesktop)
{
    HelpMenu m;
    const QString help = m.folder.path() + QStringLiteral("/Help/");
    // The three files have to exist before their items run, since a missing one leads to a message
    // and no opening.
    touch(help + QString::fromLatin1(maintenance::kUserGuideFile));
    touch(help + QString::fromLatin1(maintenance::kManualPdfFile));
    touch(help + QString::fromLatin1(maintenance::kManualDocFile));
    const std::vector<std::pair<const char*, QString>> cases = {
        {"SSS1", QStringLiteral("http://www.vorkantis.com.tr/?sayfa=sss&prg=kv&ver=501")},
        {"OnlineDestekPaneli1",
         QStringLiteral("http://www.vorkantis.com.tr/destek/online_destek_paneli.aspx?&prg=kv&ver=501")},
        {"OnlineDestekPaneli2",
         QStringLiteral("http://www.vorkantis.com.tr/destek/online_destek_paneli.aspx?&prg=kv&ver=501")},
        {"ProgramEgitimVideolari1", QStringLiteral("http://video.vorkantis.com.tr/vorkantis_egitim_videolari.html")},
        {"menuWEB", QStringLiteral("http://www.vorkantis.com.tr")},
        {"PratikKullanimKlavuzu1", QUrl::fromLocalFile(help + QStringLiteral("kullanim_kilavuzu.html")).toString()},
        {"PratikKullanimKlavuzu2", QUrl::fromLocalFile(help + QStringLiteral("kullanim_kilavuzu.html")).toString()},
        {"KullanimKlavuzuPdf1",
         QUrl::fromLocalFile(help + QStringLiteral("ORVELINE - Kull_Klavuzu(.pdf).pdf")).toString()},
        {"KullanimKlavuzuDoc1",
         QUrl::fromLocalFile(help + QStringLiteral("ORVELINE  Kull_Klavuzu(. doc).doc")).toString()},
    };
    for (const auto& [item, url] : cases) {
        // Emptied for each item, so that the count of one below belongs to this item alone.
        m.opener.opened.clear();
        EXPECT_TRUE(m.menu.action(QString::fromLatin1(item))->isEnabled()) << item;
        m.menu.runItem(QString::fromLatin1(item));
        ASSERT_EQ(m.opener.opened.size(), 1u) << item;
        EXPECT_EQ(m.opener.opened[0].toString(), url) << item;
    }
}

TEST(HelpScreens, AMissingHelpFileIsReportedWithItsPath)
{
    HelpMenu m;
    const QString path =
        QDir::toNativeSeparators(m.folder.path() + QStringLiteral("/Help/ORVELINE - Kull_Klavuzu(.pdf).pdf"));
    m.boxes->expectMessage(
        ui::Answer::Ok,
        {QStringLiteral("Hata"),
         path + QStringLiteral(" Dosyası Bulunamadı..\rProgramınızı kaldırıp - yeniden kurmanız önerilir."),
         ui::Icon::Warning});
    m.menu.runItem(QStringLiteral("KullanimKlavuzuPdf1"));
    EXPECT_TRUE(m.opener.opened.empty());
}

TEST(HelpScreens, AHelpFileWithNoProgramToOpenItIsReportedByName)
{
    HelpMenu m;
    const QString path = m.folder.path() + QStringLiteral("/Help/") + QString::fromLatin1(maintenance::kUserGuideFile);
    touch(path);
    // The desktop now answers that it could not open the file. The attempt is still recorded,
    // which is why one opening is expected at the end together with the message.
    m.opener.answer = false;
    const QString text = ui::noProgramText(path);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(text.contains(QStringLiteral("açacak bir program bulunamadı")));
    m.boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"), text, ui::Icon::Warning});
    m.menu.runItem(QStringLiteral("PratikKullanimKlavuzu2"));
    EXPECT_EQ(m.opener.opened.size(), 1u);
}

TEST(HelpScreens, TheRepairToolStartsAfterTheTablesCloseAndEndsTheProgram)
{
    {
        // The first menu lives in its own block: its destructor clears the state and takes its
        // opener and message script away before the second menu is built.
        HelpMenu m;
        m.boxes->expectMessage(
            ui::Answer::Ok,
            {QStringLiteral("Hata"),
             QDir::toNativeSeparators(m.folder.path() + QStringLiteral("/Help/TRASKEL.exe"))
                 + QStringLiteral(" Dosyası Bulunamadı..\rProgramınızı kaldırıp - yeniden kurmanız önerilir.")});
        m.menu.runItem(QStringLiteral("VeritabanOnarmYap1"));
        // With the tool missing, the command has to stop before any effect: tables stay open,
        // nothing starts and the exit flag stays unset.
        EXPECT_EQ(m.tablesClosed, 0);
        EXPECT_TRUE(m.launcher.started.isEmpty());
        EXPECT_FALSE(platform::appState().flag(core::programdan_cikis_onaylandi));
    }
    HelpMenu m;
    touch(m.folder.path() + QStringLiteral("/TRASKEL.exe"));
    m.menu.runItem(QStringLiteral("VeritabanOnarmYap1"));
    EXPECT_EQ(m.tablesClosed, 1);
    ASSERT_EQ(m.launcher.started.size(), 1);
    EXPECT_EQ(QFileInfo(m.launcher.started[0]).fileName(), QStringLiteral("TRASKEL.exe"));
    EXPECT_TRUE(m.launcher.lastArguments.isEmpty());
    // The tool is started without arguments and with the program folder as its working folder.
    EXPECT_EQ(m.launcher.lastFolder, m.folder.path());
    EXPECT_TRUE(platform::appState().flag(core::programdan_cikis_onaylandi));
}

TEST(AboutBox, LinksOpenTheMakersSiteAndAMailAndTheNoticeHidesItself)
{
    kvtest::ScriptedMessagesScope boxes;
    RecordingOpener opener;
    platform::ScopedFileOpener installed(opener);
    Tabout_F about;
    EXPECT_EQ(about.windowTitle(), ui::programCaption());
    QTest::mouseClick(about.webLabel(), Qt::LeftButton);
    QTest::mouseClick(about.mailLabel(), Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0].toString(), QStringLiteral("http://www.vorkantis.com.tr"));
    EXPECT_EQ(opener.opened[1].toString(), QStringLiteral("mailto:destek@vorkantis.com.tr"));
    about.show();
    about.showNotice();
    EXPECT_TRUE(about.notice()->isVisible());
    // The wait keeps the event loop running so the notice can hide itself, and returns as soon as
    // it has. Ten seconds is only the upper bound.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about.notice()->isVisible(); }, 10000));
}

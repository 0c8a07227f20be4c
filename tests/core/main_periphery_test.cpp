// The main form's periphery: the information panels and their menu items, the favourite web
// addresses, the big picture's right-click menu and the clock.

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../support/recording_opener.h"
#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/company/company_rules.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/forms/favourites_panel.h"
#include "core/forms/info_panels.h"
#include "core/forms/main_clock.h"
#include "core/forms/picture_menu.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/file_opener.h"

namespace {

using core::InfoPanel;

using kvtest::RecordingOpener;

// The panels come back in the fixed order of this loop. isVisible() is false for a child of a
// hidden window, so the menu must be shown first.
std::vector<InfoPanel> shownPanels(Tmenu_F& menu)
{
    std::vector<InfoPanel> shown;
    for (InfoPanel p : {InfoPanel::Education, InfoPanel::Support, InfoPanel::Events, InfoPanel::Campaigns})
        if (menu.infoPanels().panel(p)->isVisible())
            shown.push_back(p);
    return shown;
}

} // namespace

TEST(MainPeriphery, InfoPanelsToggleSwapAndKeepTheirPlace)
{
    kvtest::ScriptedMessagesScope boxes;
    Tmenu_F menu;
    menu.show();
    const auto button = [&menu](const char* name) { return menu.findChild<QToolButton*>(QLatin1String(name)); };

    button("SpeedButton_videoegitimi")->click();
    EXPECT_EQ(shownPanels(menu), std::vector<InfoPanel>{InfoPanel::Education});
    EXPECT_EQ(menu.infoPanels().panel(InfoPanel::Education)->pos(), QPoint(core::infoPanelLeft(menu.width()), 30));
    // Another panel's menu item swaps them; the same one again hides it.
    menu.runItem(QStringLiteral("ProgramTeknikDestekIslemleri1"));
    EXPECT_EQ(shownPanels(menu), std::vector<InfoPanel>{InfoPanel::Support});
    menu.runItem(QStringLiteral("ProgramTeknikDestekIslemleri1"));
    EXPECT_TRUE(shownPanels(menu).empty());
    button("SpeedButton_kampanyalar")->click();
    menu.infoPanels().panel(InfoPanel::Campaigns)->findChild<QToolButton*>(QStringLiteral("Button_kapat"))->click();
    EXPECT_TRUE(shownPanels(menu).empty()) << "the X hides it";

    // One pixel of width decides the side: 800 puts the panel at 401, just past the middle, while
    // 799 puts it at 20, near the left edge.
    EXPECT_EQ(core::infoPanelLeft(800), 401);
    EXPECT_EQ(core::infoPanelLeft(799), 20);
    menu.runItem(QStringLiteral("SosyalMedyaVeInteraktifPlatformlar1"));
    // Leaves a maximized state, if the form opened in one, before the resize. The expected place
    // uses menu.width() and not 640, since the window may not get the size asked for, and events
    // are processed first so that the panel can follow.
    menu.showNormal();
    menu.resize(640, 480);
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.infoPanels().panel(InfoPanel::Events)->x(), core::infoPanelLeft(menu.width()));
}

TEST(MainPeriphery, PanelButtonsHandTheMakersPagesToTheDesktop)
{
    kvtest::ScriptedMessagesScope boxes;
    // Records the addresses in place of starting a browser for as long as install lives. It is
    // declared before install, so it is still there when install is destroyed.
    RecordingOpener opener;
    platform::ScopedFileOpener install(opener);
    Tmenu_F menu;
    int trainer = 0;
    menu.setCommand(QStringLiteral("PratikKullanimKlavuzu1"), [&trainer] { ++trainer; });
    // click() works on a button that isn't visible, so the menu is never shown here. A button name
    // that doesn't exist gives null and crashes the test.
    const auto click = [&menu](InfoPanel panel, const char* name) {
        menu.infoPanels().panel(panel)->findChild<QPushButton*>(QLatin1String(name))->click();
    };
    click(InfoPanel::Support, "Button_format_oncesi");
    click(InfoPanel::Support, "Button_geri_yukleme");
    click(InfoPanel::Education, "Button_reklam_videolari");
    click(InfoPanel::Education, "Button_pratik_kullanim");
    // Four clicks give three addresses, in click order: the last button runs a menu item and hands
    // nothing to the opener.
    EXPECT_EQ(opener.openedTexts(),
              (QStringList{
                  "http://www.vorkantis.com.tr/destek/bilgi_almak_istiyorum.aspx?dk=FORMATLAMA&dno=1264&yhus=",
                  "http://www.vorkantis.com.tr/destek/bilgi_almak_istiyorum.aspx?dk=YEDEKLEME_ISLEMLERI&dno=1278&yhus=",
                  "http://video.vorkantis.com.tr/vorkantis_reklam_tanitim_videolari.html"}));
    EXPECT_EQ(trainer, 1) << "the trainer goes through its menu item";
}

TEST(MainPeriphery, FavouritesListTheCompanysAddressesOrOfferToAddThemOnce)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ScriptedMessagesScope boxes;
    RecordingOpener opener;
    platform::ScopedFileOpener install(opener);
    Tmenu_F menu;
    int cards = 0;
    bool cardOnFavourites = false;
    // This form of the command receives the request, which tells whether the card is to open on
    // its favourites.
    menu.setCommand(QStringLiteral("IsyeriKaydi1"), [&](const core::OpenRequest& request) {
        ++cards;
        cardOnFavourites = request.favourites;
    });
    core::FavouritesPanel& favourites = menu.favourites();

    // None yet: the question once, Yes opens the card on its favourites page, then the list shows.
    boxes->expectMessage(
        ui::Answer::Yes,
        {.title = QStringLiteral("Soru"),
         .text = QStringLiteral("Listenize Sık Kullandığınız Web Adreslerinizi Eklemek İster Misiniz?"),
         .buttons = ui::Buttons::YesNoCancel});
    favourites.globeClicked();
    EXPECT_EQ(cards, 1);
    EXPECT_TRUE(cardOnFavourites);
    // The menu is never shown, so isVisible() would be false throughout; isVisibleTo() asks
    // whether the panel would show if the central widget did.
    EXPECT_TRUE(favourites.panel()->isVisibleTo(menu.centralWidget()));
    favourites.globeClicked();
    EXPECT_FALSE(favourites.panel()->isVisibleTo(menu.centralWidget())) << "a second click hides it";

    db::Table& companies = program.data().isyeri();
    ASSERT_TRUE(companies.locate(QStringLiteral("KODU"), {QStringLiteral("FIRMA1")}));
    companies.edit();
    companies.fieldByName(QStringLiteral("ALPHA6")).setAsString(QStringLiteral("www.son.com.tr"));
    companies.fieldByName(QStringLiteral("ALPHA14")).setAsString(QStringLiteral("www.ilk.com.tr"));
    companies.post();
    favourites.globeClicked();
    // ALPHA14 comes before ALPHA6 in the result, so the order is set by favouriteAddresses() and
    // isn't that of the field numbers.
    EXPECT_EQ(core::favouriteAddresses(program.data()), (QStringList{"www.ilk.com.tr", "www.son.com.tr"}));
    ASSERT_EQ(favourites.list()->count(), 2);
    // The signal is emitted directly, with no mouse click. Row 1 is the address from ALPHA6,
    // stored without a scheme, which is put in front when it is opened.
    emit favourites.list()->itemClicked(favourites.list()->item(1));
    EXPECT_EQ(opener.openedTexts(), QStringList{"http://www.son.com.tr"});
    EXPECT_FALSE(favourites.panel()->isVisibleTo(menu.centralWidget()));

    // With nobody logged in the globe runs the login.
    int logins = 0;
    menu.setCommand(QStringLiteral("OturumAc1"), [&logins] { ++logins; });
    // With this top menu closed the globe acts as if nobody is logged in: it runs OturumAc1 and
    // leaves the panel hidden.
    menu.setTopMenuOpen(QStringLiteral("Parametreler"), false);
    favourites.globeClicked();
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(favourites.panel()->isVisibleTo(menu.centralWidget()));
}

TEST(MainPeriphery, ThePictureMenuFollowsTheStoredPathsAndWritesTheSettings)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ScriptedMessagesScope boxes;
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("kucuk.png"));
    // A real file, because the menu's items depend on whether the stored path exists.
    QImage(4, 4, QImage::Format_RGB32).save(small);
    Tmenu_F menu;
    core::PictureMenu& pictures = menu.pictureMenu();
    db::Table& settings = program.data().i_ayar();
    // Keeps the settings to one row, appended on first use and edited after that.
    const auto store = [&settings](const char* field, const QVariant& value) {
        if (settings.isEmpty())
            settings.append();
        else
            settings.edit();
        settings.fieldByName(QLatin1String(field)).setValue(value);
        settings.post();
    };
    const auto enabled = [&pictures](const char* name) { return pictures.item(QLatin1String(name))->isEnabled(); };

    // A big picture whose file was deleted: nothing to draw, only its removal.
    store("MENU_RESIM_YOLU", dir.filePath(QStringLiteral("silindi.png")));
    // update() works out the items again from the stored paths, so it is called after a change and
    // before the checks.
    pictures.update();
    for (const char* name : {"ResmiOrtala1", "ResmiUzat1", "Transparent1", "ResimAdresi1", "ResmiKaldir1"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("AnaMenudenKaldir1"));
    EXPECT_FALSE(enabled("SoldakiKucukResmiKaldir1"));

    // The small picture's file exists: the drawing items come back.
    pictures.setPicker([&small] { return small; });
    pictures.loadSmall();
    pictures.update();
    // The big picture's file is still missing; one existing picture is enough for the drawing
    // items.
    EXPECT_TRUE(enabled("ResmiUzat1"));
    EXPECT_TRUE(enabled("SoldakiKucukResmiKaldir1"));
    EXPECT_EQ(settings.fieldByName(QStringLiteral("ALPHA25")).asString(), small);

    pictures.item(QStringLiteral("ResmiUzat1"))->trigger();
    pictures.item(QStringLiteral("Transparent1"))->trigger();
    pictures.update();
    // Centring and stretching share this one field: true checks ResmiUzat1 and unchecks
    // ResmiOrtala1.
    EXPECT_TRUE(settings.fieldByName(QStringLiteral("MENU_RESIM_ORTALA_UZAT")).asBoolean());
    EXPECT_TRUE(pictures.item(QStringLiteral("ResmiUzat1"))->isChecked());
    EXPECT_FALSE(pictures.item(QStringLiteral("ResmiOrtala1"))->isChecked());
    EXPECT_TRUE(pictures.item(QStringLiteral("Transparent1"))->isChecked());

    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = small});
    pictures.item(QStringLiteral("SoldakiKucukResimAdresi1"))->trigger();
    pictures.item(QStringLiteral("AnaMenudenKaldir1"))->trigger();
    EXPECT_EQ(settings.fieldByName(QStringLiteral("MENU_RESIM_YOLU")).asString(), QString());

    // The start value is read and not assumed, so the check holds whichever way the setting
    // begins: one trigger flips both it and the bar.
    const bool barBefore = settings.fieldByName(QStringLiteral("LOGICAL11")).asBoolean();
    pictures.item(QStringLiteral("HizliErisimMenusu1"))->trigger();
    EXPECT_EQ(settings.fieldByName(QStringLiteral("LOGICAL11")).asBoolean(), !barBefore);
    EXPECT_EQ(menu.quickBar()->isVisibleTo(&menu), !barBefore);
}

TEST(MainPeriphery, TheClockSwitchesItsFaceAndItsHint)
{
    // The clock begins digital, and the hint names the face a click would bring, not the current
    // one. The second click has to lead back to the digital face.
    core::MainClock clock;
    EXPECT_EQ(clock.toolTip(), QStringLiteral("Saati Analog Olarak Göster"));
    QTest::mouseClick(&clock, Qt::LeftButton);
    EXPECT_TRUE(clock.analog());
    EXPECT_EQ(clock.toolTip(), QStringLiteral("Saati Dijital Olarak Göster"));
    QTest::mouseClick(&clock, Qt::LeftButton);
    EXPECT_FALSE(clock.analog());
}

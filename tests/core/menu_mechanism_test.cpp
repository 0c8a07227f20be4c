/*
 * Checks which menu items and quick buttons of Tmenu_F can run, given the commands set, the lock
 * on the top menus and the rights granted. Menus are looked up by their titles and quick buttons
 * by object name. Where running matters, a test sets commands that only count or record their runs
 * and compares the result with what the state and rights allow. Rights are granted through a scope
 * made before the form, and message boxes are scripted ahead of the call that opens them.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <gtest/gtest.h>

#include "../support/scripted_messages_scope.h"
#include "core/forms/Menu_U.h"
#include "core/forms/main_form_lock.h"
#include "core/forms/menu_structure.h"
#include "core/rights/rights.h"
#include "platform/app_state.h"
#include "ui/alt_letters.h"

namespace {

// Walks the path one title per level: for "Fatura|İade İşlemleri" first among the top menus, then
// inside Fatura. Returns null as soon as a title is missing; of equal captions in one level the
// last one wins.
QAction* menuAction(const Tmenu_F& menu, const QString& path)
{
    QList<QAction*> actions = menu.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& title : path.split(QLatin1Char('|'))) {
        // Cleared at each level, or a missing title would return the parent found before it.
        found = nullptr;
        for (QAction* a : actions)
            if (ui::plainCaption(a->text()) == ui::plainCaption(title)) // with or without its Alt letter
                found = a;
        if (!found)
            return nullptr;
        if (found->menu())
            actions = found->menu()->actions();
    }
    return found;
}

// A wrong path fails the test here as well, since the false it returns would satisfy an
// EXPECT_FALSE on a menu that does not exist.
bool enabled(const Tmenu_F& menu, const char* path)
{
    QAction* a = menuAction(menu, QString::fromUtf8(path));
    EXPECT_NE(a, nullptr) << path;
    return a && a->isEnabled();
}

QAction* quick(const Tmenu_F& menu, const char* name)
{
    return menu.quickBar()->findChild<QAction*>(QLatin1String(name));
}

// Grants exactly the rights it is given.
core::RightsScope grantOnly(QSet<QString> rights)
{
    // The lambda keeps its own copy of the set, so the check does not depend on the caller's
    // argument.
    return core::RightsScope([rights](const QString& right) { return rights.contains(right); });
}

} // namespace

TEST(MenuMechanism, ASubmenuWithNothingToRunIsDisabledUpToItsTopMenu)
{
    kvtest::ScriptedMessagesScope boxes;
    Tmenu_F menu;
    // Only the hidden split item of the production menu has a command: nothing there can run.
    EXPECT_FALSE(enabled(menu, "Üretim"));
    EXPECT_FALSE(enabled(menu, "Fatura|İade İşlemleri"));
    EXPECT_FALSE(enabled(menu, "Fatura"));
    EXPECT_TRUE(enabled(menu, "&Hakkında|Yardım")); // the automatic repair
    EXPECT_FALSE(enabled(menu, "&Hakkında|Yardım|Kullanım Klavuzu"));
    EXPECT_TRUE(enabled(menu, "&İşyeri"));

    // One command on an item is enough to enable its submenu and the top menu above, with no
    // refresh call in between.
    menu.setCommand(QStringLiteral("SatisiYapilmiurununGeriAlinmasi"), [] {});
    EXPECT_TRUE(enabled(menu, "Fatura|İade İşlemleri"));
    EXPECT_TRUE(enabled(menu, "Fatura"));

    // The lock closes the menu whatever it holds; it stays open for the lock's own question.
    core::setTopMenuEnabled(menu, QStringLiteral("Fatura"), false);
    EXPECT_FALSE(enabled(menu, "Fatura"));
    EXPECT_FALSE(core::topMenuEnabled(menu, QStringLiteral("Fatura")));
    core::setTopMenuEnabled(menu, QStringLiteral("Fatura"), true);
    EXPECT_TRUE(enabled(menu, "Fatura"));
    // An empty menu the lock opens is open for the lock but greyed for the user.
    core::setTopMenuEnabled(menu, QStringLiteral("Üretim"), true);
    EXPECT_TRUE(core::topMenuEnabled(menu, QStringLiteral("Üretim")));
    EXPECT_FALSE(enabled(menu, "Üretim"));
}

TEST(MenuMechanism, QuickButtonsRunOnlyWithTheirTopMenuOrTheInvoiceRight)
{
    struct Case {
        const char* button;
        const char* item;
        bool topOpen;
        bool topShown;
        QSet<QString> rights;
        bool runs;
        const char* refusal; // the refusal the command's right shows; nullptr for none
    };
    const QSet<QString> all = {"S_G", "F_G", "satis_faturasi", "alis_faturasi"};
    // A closed or hidden top menu stops the stock card button even with all rights. An invoice
    // button runs under a closed menu if its own right is granted; the other invoice's right does
    // not help. With the menu open but only F_G granted, the button stays enabled and its command
    // refuses with a message. The invoice list button has no such exception.
    const std::vector<Case> cases = {
        {"oxButton_menu_S_Kart_Kaydi", "StokKartKaydi1", true, true, all, true, nullptr},
        {"oxButton_menu_S_Kart_Kaydi", "StokKartKaydi1", false, true, all, false, nullptr},
        {"oxButton_menu_S_Kart_Kaydi", "StokKartKaydi1", true, false, all, false, nullptr},
        {"oxButton_menu_satis_faturasi", "SatFaturas1", false, true, {"satis_faturasi"}, true, nullptr},
        {"oxButton_menu_satis_faturasi", "SatFaturas1", false, true, {"alis_faturasi"}, false, nullptr},
        {"oxButton_menu_alis_faturasi", "AlFaturas1", false, true, {"alis_faturasi"}, true, nullptr},
        {"oxButton_menu_satis_faturasi",
         "SatFaturas1",
         true,
         true,
         {"F_G"},
         false,
         "Satış Fatura Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."},
        {"oxButton_menu_fatura_listesi", "FaturaListesi1", false, true, all, false, nullptr},
        {"oxButton_m_cikis", "Cikis1", false, false, {}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.topOpen ? " open" : " closed") + (c.topShown ? "" : " hidden"));
        kvtest::ScriptedMessagesScope boxes;
        const auto rights = grantOnly(c.rights);
        Tmenu_F menu;
        int ran = 0;
        menu.setCommand(QString::fromLatin1(c.item), [&ran] { ++ran; });
        const QString item = QString::fromLatin1(c.item);
        // An item with no top menu skips this step, so topOpen and topShown have no effect on it.
        if (const QString top = core::topMenuOf(item); !top.isEmpty()) {
            core::setTopMenuEnabled(menu, top, c.topOpen);
            menuAction(menu, top)->setVisible(c.topShown);
            // The visibility was changed on the action itself, so the quick buttons are brought in
            // line before the trigger.
            core::syncQuickButtons(menu);
        }
        // Scripted before the trigger, because the box opens inside it.
        if (c.refusal)
            boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("YETKİNİZ YOK!"), QString::fromUtf8(c.refusal)});
        quick(menu, c.button)->trigger();
        EXPECT_EQ(ran, c.runs ? 1 : 0);
        // A button that may not run is greyed; one refused by the command itself still looks alive.
        EXPECT_EQ(quick(menu, c.button)->isEnabled(), c.runs || c.refusal != nullptr);
    }
}

TEST(MenuMechanism, EveryPathToAnItemAsksItsSeeRight)
{
    kvtest::ScriptedMessagesScope boxes;
    const auto rights = grantOnly({"C_G", "F_G"});
    Tmenu_F menu;
    std::vector<QString> ran;
    for (const char* item : {"StokKartKaydi1", "CariKartKaydi1", "gunluk_kasa", "StokGrupKayd1", "Cikis2"})
        menu.setCommand(QString::fromLatin1(item), [&ran, item] { ran.push_back(QString::fromLatin1(item)); });
    // One box for four calls: only the stock item refuses with a message.
    boxes->expectMessage(
        ui::Answer::Ok,
        {QStringLiteral("YETKİNİZ YOK!"), QStringLiteral("Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz.")});
    menu.runItem(QStringLiteral("StokKartKaydi1"));
    menu.runItem(QStringLiteral("CariKartKaydi1"));
    menu.runItem(QStringLiteral("gunluk_kasa"));   // the cash menu refuses without a message
    menu.runItem(QStringLiteral("StokGrupKayd1")); // the name lists have no see-right of their own
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("CariKartKaydi1"), QStringLiteral("StokGrupKayd1")}));
}

TEST(MenuMechanism, ItemSeeRightsFollowTheirTopMenus)
{
    // An empty right means that the item asks for none, and the unknown name "nothing" gives the
    // same. The two invoice items ask for their own rights and not for F_G, which the invoice list
    // uses.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"StokKartKaydi1", "S_G"},         {"CariBakiyesi1", "C_G"},        {"KasaHareketRaporu1", "K_G"},
        {"SatFaturas1", "satis_faturasi"}, {"AlFaturas1", "alis_faturasi"}, {"FaturaListesi1", "F_G"},
        {"YeniKurGirii1", "D_G"},          {"aksitliSat1", "T_G"},          {"retimYap1", "U_G"},
        {"SitedenBilgiAl1", "ET_G"},       {"YaziciAyarlari1", "AYAR_G"},   {"BankaAd1", ""},
        {"ProgramHakkinda1", ""},          {"KullaniciKaydi1", ""},         {"nothing", ""},
    };
    for (const auto& [item, right] : cases)
        EXPECT_EQ(core::seeRightOfItem(QString::fromLatin1(item)), QString::fromLatin1(right)) << item;
}

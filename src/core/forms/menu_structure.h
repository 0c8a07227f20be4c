#pragma once

// The main menu and the quick-access bar of the main form as data: each item with its place
// ("Fatura/İade İşlemleri/..."), caption and component name (the handler's name without "Click").

#include <QString>
#include <vector>

namespace core {

struct MenuItemDef {
    const char* path;    // top menu, sub-menus and the item's caption, joined by '|'
    const char* name;    // component name: "SatFaturas1"
    bool hidden = false; // present but not shown ("Parçalama Yap")
};

// Every item, in menu order.
const std::vector<MenuItemDef>& mainMenuItems();

// The top menus in menu-bar order.
const std::vector<const char*>& topMenus();

struct QuickButtonDef {
    const char* name;    // "oxButton_menu_S_Kart_Kaydi"
    const char* caption; // "Stok Kart Kaydı"
    bool shown;          // visible as delivered
    const char* topMenu; // the top menu it belongs to; nullptr for none
    const char* runs;    // the menu item it runs
};
const std::vector<QuickButtonDef>& quickButtons();
const QuickButtonDef* findQuickButton(const QString& name);
// The invoice right that lets an invoice button run while its top menu is disabled
// ("satis_faturasi" for the sales button); empty for every other button.
QString quickButtonRight(const QuickButtonDef& button);

// The top menu an item sits in ("Stok" for "StokKartKaydi1"); empty for an unknown item.
QString topMenuOf(const QString& item);

struct TopMenuRight {
    const char* title; // "Stok"
    const char* right; // "S_G"
};
// The top menus a see-right disables, with their rights.
const std::vector<TopMenuRight>& topMenuRights();

// The right the user needs to reach the screen of an item by any path (menu, quick button, router,
// another screen): the sales and purchase invoices need their invoice right, every other item of a
// rights-controlled top menu that menu's see-right; empty for items no right guards.
QString seeRightOfItem(const QString& item);

} // namespace core

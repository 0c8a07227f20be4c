#pragma once

// The main menu and the quick-access bar of the main form as data: each item with its place
// ("Fatura/İade İşlemleri/..."), caption and component name (the handler's name without "Click").

#include <QString>
#include <vector>

namespace core {

struct MenuItemDef {
    const char* path;     // top menu, sub-menus and the item's caption, joined by '|'
    const char* name;     // component name: "SatFaturas1"
    bool hidden = false;  // present but not shown ("Parçalama Yap")
};

// Every item, in menu order.
const std::vector<MenuItemDef>& mainMenuItems();

// The top menus in menu-bar order.
const std::vector<const char*>& topMenus();

struct QuickButtonDef {
    const char* name;      // "oxButton_menu_S_Kart_Kaydi"
    const char* caption;   // "Stok Kart Kaydı"
    bool shown;            // visible as delivered
    const char* topMenu;   // the top menu it belongs to; nullptr for none
    const char* runs;      // the menu item it runs
};
const std::vector<QuickButtonDef>& quickButtons();

} // namespace core

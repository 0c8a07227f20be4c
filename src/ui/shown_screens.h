#pragma once

// The screens being shown, kept by the screen base: a screen that names itself (Screen::setShownName)
// is in the registry from the moment it is shown until it hides or goes away, also when an
// exception passes. Who needs to know whether a screen is open (a finder that serves the invoice
// it was opened from, a button that goes back to a card already open) asks the registry by the
// screen's name; the foundation knows the names only as names, each area declares its own
// screens' names beside its screens (KV_SCREEN). One registry for the process, used from the
// user-interface thread only.
//   KV_SCREEN(stok_karti);               // in the area's header
//   if (ui::isShown(stock::screens::stok_karti)) ...

#include <string>
#include <vector>

#define KV_SCREEN(name)                                                                                                \
    inline constexpr ::ui::ScreenName name                                                                             \
    {                                                                                                                  \
#name                                                                                                          \
    }

namespace ui {

// The name a screen is registered by while it is shown.
struct ScreenName {
    const char* name;
};

// Whether a screen of that name is shown (a name shown twice, one screen over another of the same
// kind, stays shown until both hid).
bool isShown(ScreenName screen);

// The names shown, sorted (diagnostics: a command that leaves a screen registered).
std::vector<std::string> shownScreens();

// Forgets every registration (the start of a test).
void forgetShownScreens();

// Registers a name for the object's lifetime: the screen base holds one while its screen shows; a
// test holds one to stand for a screen it does not build. A guard made with `shown` false
// registers nothing.
class ShownScreen {
public:
    explicit ShownScreen(ScreenName screen, bool shown = true);
    ~ShownScreen();
    ShownScreen(const ShownScreen&) = delete;
    ShownScreen& operator=(const ShownScreen&) = delete;

private:
    std::string name_;
    bool shown_;
};

// Registers or withdraws a name by hand, for a screen that is not a ui::Screen or shows in steps
// (every registration is withdrawn once).
void setShown(ScreenName screen, bool shown);

} // namespace ui

/*
 * Counts the registrations of each name in one process-wide map. ShownScreen adds one when built
 * and removes one when destroyed; setShown adds a name only if it is absent and withdraws the
 * whole entry. An entry is erased when its count reaches zero, so isShown only has to look for the
 * key.
 */
#include "ui/shown_screens.h"

#include <algorithm>
#include <map>

namespace ui {

namespace {

// How many times each name is registered.
std::map<std::string, int, std::less<>>& registry()
{
    static std::map<std::string, int, std::less<>> shown;
    return shown;
}

void add(const std::string& name)
{
    ++registry()[name];
}

void remove(const std::string& name)
{
    auto& shown = registry();
    const auto it = shown.find(name);
    // Reached when forgetShownScreens or setShown dropped the name while a guard still held it.
    if (it == shown.end())
        return;
    if (--it->second <= 0)
        shown.erase(it);
}

} // namespace

bool isShown(ScreenName screen)
{
    return registry().count(std::string_view(screen.name)) != 0;
}

std::vector<std::string> shownScreens()
{
    std::vector<std::string> names;
    for (const auto& [name, count] : registry())
        names.push_back(name);
    return names;
}

void forgetShownScreens()
{
    registry().clear();
}

ShownScreen::ShownScreen(ScreenName screen, bool shown) : name_(screen.name), shown_(shown)
{
    if (shown_)
        add(name_);
}

ShownScreen::~ShownScreen()
{
    if (shown_)
        remove(name_);
}

void setShown(ScreenName screen, bool shown)
{
    const std::string name(screen.name);
    if (shown) {
        if (!isShown(screen))
            add(name);
    } else {
        registry().erase(name);
    }
}

} // namespace ui

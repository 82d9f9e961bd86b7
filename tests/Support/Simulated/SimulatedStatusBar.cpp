/*
 * Stands in for the tray item by keeping what it is given and running the click handler or a
 * chosen menu action synchronously.
 */
#include "tests/Support/Simulated/SimulatedStatusBar.h"

#include <utility>

namespace brelin {

namespace {

// Walks one title per menu level: {"Tools", "Reset"} finds "Tools" at depth 0, then "Reset" in its
// submenu. `titles` must not be empty.
const MenuItem* find(const Menu& menu, const std::vector<std::string>& titles, std::size_t depth = 0) {
    for (const MenuItem& item : menu.items) {
        if (item.isSeparator || item.isHidden || item.title != titles[depth])
            continue;
        if (depth + 1 == titles.size())
            return &item;
        if (item.submenu)
            return find(*item.submenu, titles, depth + 1);
    }
    return nullptr;
}

} // namespace

void SimulatedStatusBar::createItem(ClickHandler onClick) {
    onClick_ = std::move(onClick);
    ++itemCount_;
}

void SimulatedStatusBar::setToolTip(const std::string& toolTip) {
    toolTip_ = toolTip;
    ++toolTipChanges_;
}

void SimulatedStatusBar::popUpMenu(const Menu& menu) {
    openedMenus_.push_back(menu);
    // Taken out before the action runs, so a choice serves one menu only, found or not, and a menu
    // opened by the action does not reuse it.
    std::vector<std::string> titles = std::exchange(nextChoice_, {});
    if (titles.empty())
        return;
    const MenuItem* item = find(menu, titles);
    if (item != nullptr && item->isEnabled && item->action)
        item->action();
}

void SimulatedStatusBar::click(std::optional<StatusItemClick> click) {
    if (onClick_)
        onClick_(click);
}

} // namespace brelin

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brelin {

struct Menu;

// One entry of a menu: a command, a submenu holder, or a separator line.
struct MenuItem {
    std::string title;
    // Run when the user chooses the item; an item without one cannot be chosen.
    std::function<void()> action;
    bool isEnabled = true;
    bool isChecked = false;
    bool isSeparator = false;
    std::shared_ptr<const Menu> submenu;

    static MenuItem separator() {
        MenuItem item;
        item.isSeparator = true;
        return item;
    }
};

// A menu as the application describes it; the platform draws it.
struct Menu {
    std::vector<MenuItem> items;
};

} // namespace brelin

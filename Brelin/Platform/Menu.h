#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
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

    static MenuItem command(std::string title, std::function<void()> action) {
        MenuItem item;
        item.title = std::move(title);
        item.action = std::move(action);
        return item;
    }
    static MenuItem holding(std::string title, std::shared_ptr<const Menu> submenu) {
        MenuItem item;
        item.title = std::move(title);
        item.submenu = std::move(submenu);
        return item;
    }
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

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
    // A check entry, shown with its mark or an empty place for it.
    bool isCheckable = false;
    bool isChecked = false;
    bool isSeparator = false;
    // Kept in the menu, where a panel that only takes changes to the entries it knows needs it, but
    // not shown.
    bool isHidden = false;
    // Names the entry while its title changes with the moment ("Chế độ cho Notes"); empty when the
    // title does.
    std::string key;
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
    static MenuItem check(std::string title, std::function<void()> action, bool isChecked) {
        MenuItem item = command(std::move(title), std::move(action));
        item.isCheckable = true;
        item.isChecked = isChecked;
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

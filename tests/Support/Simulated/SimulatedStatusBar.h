#pragma once

#include "Brelin/Platform/StatusBar.h"

#include <string>
#include <vector>

namespace brelin {

// The menu bar item: what it shows, clicks on it, and the menus it opened. A test may choose an item
// of the next menu that opens, as the user would, by the titles leading to it.
class SimulatedStatusBar final : public StatusBar {
public:
    void createItem(ClickHandler onClick) override;
    void setImage(const std::optional<std::string>& imageName) override { image_ = imageName; }
    void setToolTip(const std::string& toolTip) override;
    void popUpMenu(const Menu& menu) override;
    StatusItemPlace place() const override { return place_; }
    void setPlace(StatusItemPlace place) { place_ = place; }

    // The user's side.
    bool hasItem() const { return itemCount_ > 0; }
    int itemCount() const { return itemCount_; }
    const std::optional<std::string>& image() const { return image_; }
    const std::string& toolTip() const { return toolTip_; }
    int toolTipChanges() const { return toolTipChanges_; }
    void click(std::optional<StatusItemClick> click);
    // The next menu that opens chooses the item reached through `titles` (submenu titles, then the
    // item's own); when no such item can be chosen the menu just closes.
    void chooseInNextMenu(std::vector<std::string> titles) { nextChoice_ = std::move(titles); }
    const std::vector<Menu>& openedMenus() const { return openedMenus_; }

private:
    ClickHandler onClick_;
    StatusItemPlace place_ = StatusItemPlace::tray;
    int itemCount_ = 0;
    std::optional<std::string> image_;
    std::string toolTip_;
    int toolTipChanges_ = 0;
    std::vector<std::string> nextChoice_;
    std::vector<Menu> openedMenus_;
};

} // namespace brelin

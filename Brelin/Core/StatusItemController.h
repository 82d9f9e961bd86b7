#pragma once

#include "Brelin/Platform/Platform.h"
#include "BrelinShared/Preferences.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brelin {

// The item in the menu bar: its icon and tool tip follow the mode, and a plain click toggles it.
// The menu opened by a right click or Control-click is not built yet.
class StatusItemController : public std::enable_shared_from_this<StatusItemController> {
public:
    static std::shared_ptr<StatusItemController> create(Preferences preferences, Platform platform,
                                                        std::function<void()> openSettings);

    // Brings icon and tool tip up to date; each is set again only when it changes.
    void refresh();
    void buttonClicked(const std::optional<StatusItemClick>& click);

    static std::string toolTip(bool typesVietnamese, ChordModifiers chord);

private:
    StatusItemController(Preferences preferences, Platform platform, std::function<void()> openSettings);

    Preferences preferences_;
    Platform platform_;
    std::function<void()> openSettings_;
    DefaultsDatabase::Observation changeObserver_;
    std::optional<bool> shownMode_;
    std::optional<std::string> shownToolTip_;
};

} // namespace brelin

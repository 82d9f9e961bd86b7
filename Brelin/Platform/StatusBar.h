#pragma once

#include "Brelin/Platform/Menu.h"
#include "BrelinEngine/ChordModifiers.h"

#include <functional>
#include <optional>
#include <string>

namespace brelin {

// A click on the status item's button: the mouse-up that ended it, and the modifiers held.
struct StatusItemClick {
    enum class Kind { leftMouseUp, rightMouseUp };
    Kind kind = Kind::leftMouseUp;
    ChordModifiers modifiers;
    bool operator==(const StatusItemClick&) const = default;
};

// Where the user finds the status item: an icon in the tray, or the desktop's own input-source menu
// (GNOME's in the top bar), which shows the mode as its indicator.
enum class StatusItemPlace { tray, inputSourceMenu };

// The application's item in the system menu bar.
class StatusBar {
public:
    // Receives the click, or no value when the platform cannot tell what caused the action.
    using ClickHandler = std::function<void(const std::optional<StatusItemClick>&)>;

    virtual ~StatusBar() = default;

    // Creates the item (of variable length); called once.
    virtual void createItem(ClickHandler onClick) = 0;
    // The image resource shown on the button; no value removes it.
    virtual void setImage(const std::optional<std::string>& imageName) = 0;
    virtual void setToolTip(const std::string& toolTip) = 0;
    // Opens the menu under the item, as a click on it would, and returns when it closes.
    virtual void popUpMenu(const Menu& menu) = 0;
    virtual StatusItemPlace place() const { return StatusItemPlace::tray; }
};

} // namespace brelin

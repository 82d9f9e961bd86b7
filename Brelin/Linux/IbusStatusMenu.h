#pragma once

#include "Brelin/Linux/EngineProperty.h"
#include "Brelin/Platform/StatusBar.h"
#include "BrelinShared/MainQueue.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _IBusEngine IBusEngine;

namespace brelin {

// The status item where the desktop has no tray (GNOME): the mode and the menu offered as properties
// of the focused IBus engine, which the desktop shows in its input-source menu (and the IBus panel
// in its own). The menu is asked for the way a right click asks for it, and taken instead of shown,
// whenever an engine takes the focus, and on the main queue soon after the mode or the tool tip
// changes or a property is chosen (so that a switch made while a key is handled costs that key
// nothing); the property `modePropertyName` carries the mode's letter and the tool tip, and
// choosing it is a left click.
class IbusStatusMenu final : public StatusBar {
public:
    // Where the properties go. Each call is handed an object it may keep by taking a reference.
    struct Panel {
        std::function<void(IBusPropList*)> registerProperties;
        std::function<void(IBusProperty*)> updateProperty;
    };

    // The name GNOME looks for to show the mode's letter beside its input-source indicator.
    static constexpr const char* modePropertyName = "InputMode";

    // `focusedPanel` gives the panel of the engine that has the focus now, none while no engine does.
    IbusStatusMenu(MainQueue& mainQueue, std::function<std::optional<Panel>()> focusedPanel);
    // The panel of a real engine; none for no engine.
    static std::optional<Panel> panelOf(IBusEngine* engine);

    void createItem(ClickHandler onClick) override;
    void setImage(const std::optional<std::string>& imageName) override;
    void setToolTip(const std::string& toolTip) override;
    // Takes the menu as the focused engine's properties; nothing is shown while no engine has the focus.
    void popUpMenu(const Menu& menu) override;
    StatusItemPlace place() const override { return StatusItemPlace::inputSourceMenu; }

    // An engine took or lost the focus: the one that has it now is offered the whole menu afresh.
    void focusChanged();
    // The menu may read differently now (a setting changed): it is offered again soon.
    void menuMayHaveChanged() { rebuildSoon(); }
    // While the desktop is about to forget what it was given, nothing is sent; afterwards the whole
    // menu is offered afresh. GNOME Shell takes a menu only once after it switched engines, and
    // forgets it when its list of input sources changes.
    void holdMenu(bool held);
    // Runs what the named property of the last menu stands for; false when there is no such property.
    bool activate(const std::string& name);

    // The properties as the focused engine's panel has them now.
    const std::vector<EngineProperty>& shownProperties() const { return shown_; }

private:
    // Asks for the menu of this moment, as a right click does; popUpMenu takes it.
    void rebuild();
    // Rebuilds once on the main queue, however many changes come before it runs.
    void rebuildSoon();
    EngineProperty modeProperty() const;

    MainQueue& mainQueue_;
    std::function<std::optional<Panel>()> focusedPanel_;
    ClickHandler onClick_;
    std::optional<std::string> imageName_;
    std::string toolTip_;
    std::vector<EngineProperty> shown_;
    std::map<std::string, std::function<void()>> actions_;
    // The panel has no properties of ours yet, or not those in `shown_`.
    bool mustRegister_ = true;
    // A property the panel may have changed on its own when it was chosen (a check entry flips).
    std::optional<std::string> chosen_;
    bool isRebuildPosted_ = false;
    bool isHeld_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brelin

#include "Brelin/Linux/IbusStatusMenu.h"

#include <algorithm>
#include <ibus.h>

namespace brelin {

namespace {

constexpr const char* menuPrefix = "menu";

// The letter the mode's image stands for, as the panels show a mode: "V" or "E".
std::string modeLetter(const std::optional<std::string>& imageName) {
    if (imageName == "ModeVietnamese")
        return "V";
    if (imageName == "ModeEnglish")
        return "E";
    return "";
}

template <typename Object> void send(const std::function<void(Object*)>& to, Object* object) {
    g_object_ref_sink(object);
    if (to)
        to(object);
    g_object_unref(object);
}

} // namespace

IbusStatusMenu::IbusStatusMenu(MainQueue& mainQueue, std::function<std::optional<Panel>()> focusedPanel)
    : mainQueue_(mainQueue), focusedPanel_(std::move(focusedPanel)) {
}

std::optional<IbusStatusMenu::Panel> IbusStatusMenu::panelOf(IBusEngine* engine) {
    if (engine == nullptr)
        return std::nullopt;
    return Panel{[engine](IBusPropList* list) { ibus_engine_register_properties(engine, list); },
                 [engine](IBusProperty* property) { ibus_engine_update_property(engine, property); }};
}

void IbusStatusMenu::createItem(ClickHandler onClick) {
    onClick_ = std::move(onClick);
}

void IbusStatusMenu::setImage(const std::optional<std::string>& imageName) {
    imageName_ = imageName;
    rebuildSoon();
}

void IbusStatusMenu::setToolTip(const std::string& toolTip) {
    toolTip_ = toolTip;
    rebuildSoon();
}

void IbusStatusMenu::focusChanged() {
    mustRegister_ = true;
    rebuild();
}

void IbusStatusMenu::rebuild() {
    if (onClick_ && focusedPanel_())
        onClick_(StatusItemClick{StatusItemClick::Kind::rightMouseUp, {}});
}

void IbusStatusMenu::rebuildSoon() {
    if (isRebuildPosted_)
        return;
    isRebuildPosted_ = true;
    mainQueue_.post([this, alive = std::weak_ptr(alive_)] {
        if (alive.expired())
            return;
        isRebuildPosted_ = false;
        rebuild();
    });
}

EngineProperty IbusStatusMenu::modeProperty() const {
    EngineProperty property;
    property.name = modePropertyName;
    property.symbol = modeLetter(imageName_);
    // The panel's menu shows the label as an entry that switches the mode.
    if (property.symbol == "V")
        property.label = "Chuyển sang tiếng Anh (E)";
    else if (property.symbol == "E")
        property.label = "Chuyển sang tiếng Việt (V)";
    else
        property.label = "Brelin";
    property.toolTip = toolTip_;
    return property;
}

void IbusStatusMenu::holdMenu(bool held) {
    isHeld_ = held;
    if (!held)
        focusChanged();
}

void IbusStatusMenu::popUpMenu(const Menu& menu) {
    std::optional<Panel> panel = focusedPanel_();
    if (!panel || isHeld_)
        return;
    MenuProperties next = EngineProperties::fromMenu(menu, menuPrefix);
    next.properties.insert(next.properties.begin(), modeProperty());
    actions_ = std::move(next.actions);
    std::optional<std::vector<const EngineProperty*>> changed =
        EngineProperties::changes(shown_, next.properties);
    if (mustRegister_ || !changed) {
        send(panel->registerProperties, EngineProperties::propList(next.properties));
        // GNOME Shell keeps the list it was first given after an engine switch and takes only changes
        // to it: what differs from the last menu follows as changes too, so its list stays current.
        for (const EngineProperty* property : changed.value_or(std::vector<const EngineProperty*>{}))
            send(panel->updateProperty, EngineProperties::property(*property));
    } else {
        // Whatever the panel did to the chosen entry on its own, it is shown ours again.
        if (const EngineProperty* chosen =
                chosen_ ? EngineProperties::find(next.properties, *chosen_) : nullptr;
            chosen != nullptr && std::find(changed->begin(), changed->end(), chosen) == changed->end())
            changed->push_back(chosen);
        for (const EngineProperty* property : *changed)
            send(panel->updateProperty, EngineProperties::property(*property));
    }
    mustRegister_ = false;
    chosen_.reset();
    shown_ = std::move(next.properties);
}

bool IbusStatusMenu::activate(const std::string& name) {
    if (name == modePropertyName) {
        if (onClick_)
            onClick_(StatusItemClick{StatusItemClick::Kind::leftMouseUp, {}});
        return true;
    }
    auto found = actions_.find(name);
    if (found == actions_.end())
        return false;
    // The action may bring a new menu, and with it new actions, before it returns.
    std::function<void()> action = found->second;
    action();
    chosen_ = name;
    rebuildSoon();
    return true;
}

} // namespace brelin

#pragma once

#include "Brelin/Platform/Menu.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

typedef struct _IBusPropList IBusPropList;
typedef struct _IBusProperty IBusProperty;

namespace brelin {

// One property of the IBus engine as a panel shows it (GNOME's input-source menu, the IBus tray):
// an entry, a check entry, a submenu or a separator.
struct EngineProperty {
    enum class Kind { normal, toggle, menu, separator };
    // Unique among the properties offered together, and the same for the same entry each time.
    std::string name;
    Kind kind = Kind::normal;
    std::string label;
    std::string symbol;
    std::string toolTip;
    bool isSensitive = true;
    bool isVisible = true;
    bool isChecked = false;
    std::vector<EngineProperty> children;
    bool operator==(const EngineProperty&) const = default;
};

// A menu turned into engine properties, with what choosing each one runs.
struct MenuProperties {
    std::vector<EngineProperty> properties;
    std::map<std::string, std::function<void()>> actions;
};

namespace EngineProperties {

// The properties of a menu: entries that can be chosen keep their action under their name; check
// entries, and those between two separators when one of them shows a check mark (so that a choice
// among several, V or E, reads as one), become check entries; submenus hold their entries; entries
// that cannot be chosen are insensitive, hidden ones invisible. Names are the path from the top,
// below `prefix`, of the entries' keys or, where they have none, their titles.
MenuProperties fromMenu(const Menu& menu, const std::string& prefix);

// The same properties as IBus objects, floating, for the engine to send.
IBusPropList* propList(const std::vector<EngineProperty>& properties);
IBusProperty* property(const EngineProperty& property);

// What must be sent again to bring a panel that shows `shown` to `next`: the properties that
// differ, at any depth, when both have the same names and kinds in the same places; no value when
// they do not, and the whole list must be offered anew.
std::optional<std::vector<const EngineProperty*>> changes(const std::vector<EngineProperty>& shown,
                                                          const std::vector<EngineProperty>& next);

// The property of that name at any depth; null when there is none.
const EngineProperty* find(const std::vector<EngineProperty>& properties, const std::string& name);

} // namespace EngineProperties

} // namespace brelin

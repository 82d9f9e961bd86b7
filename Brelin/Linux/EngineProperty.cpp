/*
 * Turns a menu into a tree of IBus properties and works out what has to be resent when that tree
 * changes. A converter walks the menu once, naming every entry and collecting the actions under
 * those names, and the resulting tree is then built into IBus objects recursively. Two trees can
 * be compared for the entries that differ, and an entry can be looked up by name at any depth. The
 * names tie these steps together, so they have to be unique across the whole tree, not just within
 * one submenu.
 */
#include "Brelin/Linux/EngineProperty.h"

#include <algorithm>
#include <ibus.h>
#include <set>

namespace brelin::EngineProperties {

namespace {

bool canBeChosen(const MenuItem& item) {
    return !item.isSeparator && !item.submenu && item.action && item.isEnabled;
}

class Converter {
public:
    MenuProperties result;

    // Works one separator-delimited group at a time, because a check mark affects only the entries
    // of its own group. With V (checked), E, separator, Settings, both V and E are converted with
    // `checks` true and Settings with false. A leading or trailing separator just yields an empty
    // group and is kept.
    std::vector<EngineProperty> convert(const Menu& menu, const std::string& path) {
        std::vector<EngineProperty> properties;
        auto group = menu.items.begin();
        while (group != menu.items.end()) {
            auto end =
                std::find_if(group, menu.items.end(), [](const MenuItem& item) { return item.isSeparator; });
            bool checks = std::any_of(group, end, [](const MenuItem& item) { return item.isChecked; });
            for (auto item = group; item != end; ++item)
                properties.push_back(convert(*item, path, checks));
            if (end == menu.items.end())
                break;
            properties.push_back(separator(path));
            group = end + 1;
        }
        return properties;
    }

private:
    // Shared by all levels of the recursion, so one converter serves one menu.
    std::set<std::string> names_;

    // Titles may repeat; a name may not.
    std::string uniqueName(const std::string& wanted) {
        std::string name = wanted;
        // The second "p/V" becomes "p/V#2" and the third "p/V#3"; a suffixed name already taken is
        // skipped too. Suffixes follow menu order, so reordering entries with equal titles swaps
        // their names.
        for (int count = 2; names_.contains(name); ++count)
            name = wanted + "#" + std::to_string(count);
        names_.insert(name);
        return name;
    }

    EngineProperty separator(const std::string& path) {
        EngineProperty property;
        property.name = uniqueName(path + "/-");
        property.kind = EngineProperty::Kind::separator;
        return property;
    }

    EngineProperty convert(const MenuItem& item, const std::string& path, bool checks) {
        EngineProperty property;
        property.name = uniqueName(path + "/" + (item.key.empty() ? item.title : item.key));
        property.label = item.title;
        property.isChecked = item.isChecked;
        property.isVisible = !item.isHidden;
        if (item.submenu) {
            property.kind = EngineProperty::Kind::menu;
            property.isSensitive = item.isEnabled;
            // The submenu's own unique name is the path for its entries, so two submenus with the
            // same title still give their entries different paths.
            property.children = convert(*item.submenu, property.name);
            return property;
        }
        // An entry that cannot be chosen keeps the default kind and gets no action, so enabling a
        // check entry changes its kind and makes `changes` return no value.
        property.isSensitive = canBeChosen(item);
        if (property.isSensitive) {
            property.kind =
                checks || item.isCheckable ? EngineProperty::Kind::toggle : EngineProperty::Kind::normal;
            result.actions[property.name] = item.action;
        }
        return property;
    }
};

IBusPropType propType(EngineProperty::Kind kind) {
    switch (kind) {
    case EngineProperty::Kind::toggle:
        return PROP_TYPE_TOGGLE;
    case EngineProperty::Kind::menu:
        return PROP_TYPE_MENU;
    case EngineProperty::Kind::separator:
        return PROP_TYPE_SEPARATOR;
    case EngineProperty::Kind::normal:
        break;
    }
    return PROP_TYPE_NORMAL;
}

// The sizes are compared before `std::equal`, which would otherwise read past the end of the
// shorter `b.children`.
bool sameShape(const EngineProperty& a, const EngineProperty& b) {
    return a.name == b.name && a.kind == b.kind && a.children.size() == b.children.size() &&
           std::equal(a.children.begin(), a.children.end(), b.children.begin(), sameShape);
}

// Children are left out, so a submenu is not reported merely because an entry inside it changed.
bool sameOwnFields(const EngineProperty& a, const EngineProperty& b) {
    return a.label == b.label && a.symbol == b.symbol && a.toolTip == b.toolTip &&
           a.isSensitive == b.isSensitive && a.isVisible == b.isVisible && a.isChecked == b.isChecked;
}

// Indexes both trees in step, so it may run only after `sameShape` has held for them.
void collectChanges(const std::vector<EngineProperty>& shown, const std::vector<EngineProperty>& next,
                    std::vector<const EngineProperty*>& changed) {
    for (std::size_t index = 0; index < next.size(); ++index) {
        if (!sameOwnFields(shown[index], next[index]))
            changed.push_back(&next[index]);
        collectChanges(shown[index].children, next[index].children, changed);
    }
}

} // namespace

MenuProperties fromMenu(const Menu& menu, const std::string& prefix) {
    Converter converter;
    converter.result.properties = converter.convert(menu, prefix);
    // A member of a local is not moved implicitly; without `std::move` the tree and the actions
    // would be copied.
    return std::move(converter.result);
}

IBusProperty* property(const EngineProperty& property) {
    IBusPropList* children = propList(property.children);
    IBusProperty* made = ibus_property_new(
        property.name.c_str(), propType(property.kind), ibus_text_new_from_string(property.label.c_str()), "",
        ibus_text_new_from_string(property.toolTip.c_str()), property.isSensitive, property.isVisible,
        property.isChecked ? PROP_STATE_CHECKED : PROP_STATE_UNCHECKED, children);
    if (!property.symbol.empty())
        ibus_property_set_symbol(made, ibus_text_new_from_string(property.symbol.c_str()));
    return made;
}

IBusPropList* propList(const std::vector<EngineProperty>& properties) {
    IBusPropList* list = ibus_prop_list_new();
    for (const EngineProperty& each : properties)
        ibus_prop_list_append(list, property(each));
    return list;
}

// The pointers returned refer into `next`, which must outlive them unmodified. An empty vector
// means nothing needs sending, unlike no value.
std::optional<std::vector<const EngineProperty*>> changes(const std::vector<EngineProperty>& shown,
                                                          const std::vector<EngineProperty>& next) {
    if (shown.size() != next.size() || !std::equal(shown.begin(), shown.end(), next.begin(), sameShape))
        return std::nullopt;
    std::vector<const EngineProperty*> changed;
    collectChanges(shown, next, changed);
    return changed;
}

// Searches depth first, each entry before its children; the result points into `properties`.
const EngineProperty* find(const std::vector<EngineProperty>& properties, const std::string& name) {
    for (const EngineProperty& property : properties) {
        if (property.name == name)
            return &property;
        if (const EngineProperty* found = find(property.children, name))
            return found;
    }
    return nullptr;
}

} // namespace brelin::EngineProperties

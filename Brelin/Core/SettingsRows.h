#pragma once

#include "Brelin/Core/SettingsModel.h"

#include <optional>
#include <string_view>

namespace brelin {

// A row of a settings card: a title, an optional caption below it, and a control the page adds.
struct SettingsRow {
    std::string_view title;
    std::optional<std::string_view> caption;
    bool operator==(const SettingsRow&) const = default;
};

// A row whose control is a switch bound to one setting of the model.
struct SettingsToggleRow {
    std::string_view title;
    std::optional<std::string_view> caption;
    bool (SettingsModel::*get)() const = nullptr;
    void (SettingsModel::*set)(bool) = nullptr;

    bool isOn(const SettingsModel& settings) const { return (settings.*get)(); }
    void setOn(SettingsModel& settings, bool on) const { (settings.*set)(on); }
    bool operator==(const SettingsToggleRow&) const = default;
};

// A choice of a segmented control or picker: its title and the value it stands for.
template <typename Value> struct PickerEntry {
    std::string_view title;
    Value value;
    bool operator==(const PickerEntry&) const = default;
};

} // namespace brelin

#pragma once

#include "Brelin/Core/SettingsModel.h"
#include "Brelin/Core/SettingsRows.h"
#include "Brelin/Qt/Views/SegmentedControl.h"
#include "Brelin/Qt/Views/SettingsCard.h"
#include "Brelin/Qt/Views/ToggleSwitch.h"
#include "Brelin/Qt/Views/ViewStyle.h"

#include <QObject>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace brelin {

// Keeps a registration with a model alive exactly as long as the widget that needs it: the
// registration is a child object of the widget, so it ends when the widget is deleted.
template <typename Registration> void keepWhileAlive(QWidget* owner, Registration registration) {
    struct Holder : QObject {
        Holder(QObject* parent, Registration kept) : QObject(parent), registration(std::move(kept)) {}
        Registration registration;
    };
    new Holder(owner, std::move(registration));
}

// Runs `refresh` now and after every change of the model, while `owner` lives.
inline void followSettings(QWidget* owner, SettingsModel& settings, std::function<void()> refresh) {
    refresh();
    keepWhileAlive(owner, settings.observe(std::move(refresh)));
}

// A switch that writes one setting when the user flips it and shows the model's value.
inline ToggleSwitch* boundSwitch(QWidget* owner, SettingsModel& settings, const SettingsToggleRow& row) {
    auto* toggle = new ToggleSwitch;
    toggle->setAccessibleName(ViewStyle::text(row.title));
    QObject::connect(toggle, &QAbstractButton::clicked, toggle,
                     [&settings, row](bool on) { row.setOn(settings, on); });
    followSettings(owner, settings, [toggle, &settings, row] { toggle->setChecked(row.isOn(settings)); });
    return toggle;
}

inline SettingsRowWidget* toggleRow(QWidget* owner, SettingsModel& settings, const SettingsToggleRow& row) {
    return new SettingsRowWidget(row.title, row.caption, boundSwitch(owner, settings, row));
}

// A segmented picker over the entries, showing `get()` and writing the chosen value with `set`.
template <typename Value, std::size_t N, typename Get, typename Set>
SegmentedControl* boundSegments(QWidget* owner, SettingsModel& settings,
                                const std::array<PickerEntry<Value>, N>& entries, Get get, Set set) {
    QStringList titles;
    for (const auto& entry : entries)
        titles << ViewStyle::text(entry.title);
    auto* control = new SegmentedControl(titles);
    control->onSelect = [&entries, set](int index) { set(entries[static_cast<std::size_t>(index)].value); };
    followSettings(owner, settings, [control, &entries, get] {
        auto found = std::ranges::find(entries, get(), &PickerEntry<Value>::value);
        control->setSelectedIndex(static_cast<int>(found - entries.begin()));
    });
    return control;
}

} // namespace brelin

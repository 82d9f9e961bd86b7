#pragma once

#include "BrelinShared/Preferences.h"

namespace brelin {

// The settings as the settings window edits them. For now only what the application delegate needs
// when that window closes.
class SettingsModel {
public:
    explicit SettingsModel(Preferences preferences) : preferences_(std::move(preferences)) {}

    // Drops blank rows from the shortcuts, the kept words and the literal words; a list without blank
    // rows is not written.
    void removeBlankShortcuts();

private:
    Preferences preferences_;
};

} // namespace brelin

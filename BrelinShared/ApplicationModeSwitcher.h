#pragma once

#include "BrelinShared/Preferences.h"

#include <optional>
#include <string>

namespace brelin {

// Applies the per-application mode policy: sets the V/E mode the policy gives when another
// application comes to the front, and records a change of mode the user made (by any means) as a
// remembered or a base mode. Used on the main thread only.
class ApplicationModeSwitcher {
public:
    // Stores the current mode as the base mode when none is stored yet.
    explicit ApplicationModeSwitcher(Preferences preferences);

    // No value when no application is in front, when it is this program, or it has no identifier.
    void applicationActivated(const std::optional<std::string>& bundleIdentifier);
    // Called on every change of the settings.
    void preferencesChanged();

    const std::optional<std::string>& frontmostBundleIdentifier() const { return frontmostBundleIdentifier_; }

private:
    Preferences preferences_;
    std::optional<std::string> frontmostBundleIdentifier_;
    // The mode last seen or set here: any other value of the mode is the user's own change.
    bool appliedTypesVietnamese_;
};

} // namespace brelin

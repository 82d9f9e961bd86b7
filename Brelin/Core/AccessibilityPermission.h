#pragma once

#include "Brelin/Platform/Accessibility.h"
#include "Brelin/Platform/Workspace.h"

#include <string_view>

namespace brelin {

// The Accessibility permission as the settings window and onboarding ask for it.
namespace AccessibilityPermission {

// The Privacy > Accessibility page of the system settings.
inline constexpr std::string_view settingsURL =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";

// Asks the system for its permission prompt, then opens the settings page.
void requestThenOpenSettings(Accessibility& accessibility, Workspace& workspace);

} // namespace AccessibilityPermission

} // namespace brelin

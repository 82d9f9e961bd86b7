#include "Brelin/Core/AccessibilityPermission.h"

namespace brelin::AccessibilityPermission {

void requestThenOpenSettings(Accessibility& accessibility, Workspace& workspace) {
    // The answer does not matter: the service's poll notices the permission when it arrives.
    accessibility.isProcessTrustedPrompting();
    workspace.openURL(settingsURL);
}

} // namespace brelin::AccessibilityPermission

#include "Brelin/Core/PermissionStatusRow.h"

#include "Brelin/Core/AccessibilityPermission.h"

namespace brelin {

void PermissionStatusRow::pressButton(Accessibility& accessibility, Workspace& workspace) const {
    if (isActive)
        workspace.openURL(AccessibilityPermission::settingsURL);
    else
        AccessibilityPermission::requestThenOpenSettings(accessibility, workspace);
}

} // namespace brelin

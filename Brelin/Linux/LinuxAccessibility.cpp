#include "Brelin/Linux/LinuxAccessibility.h"

namespace brelin {

bool LinuxAccessibility::isProcessTrusted() {
    return ibus_.isReachable() && sources_.includesBrelin();
}

bool LinuxAccessibility::isProcessTrustedPrompting() {
    if (ibus_.isReachable() && sources_.addBrelin())
        ibus_.selectEngine();
    return isProcessTrusted();
}

// The text queries of the focused element are answered through AT-SPI; until that reader is wired
// in here, every query fails the way an application that does not answer makes it fail, and the
// font before the caret stays unknown.
AccessibilityElement LinuxAccessibility::systemWideElement() {
    return {};
}

void LinuxAccessibility::setMessagingTimeout(AccessibilityElement, double) {
}

AccessibilityResult LinuxAccessibility::copyAttributeValue(AccessibilityElement, std::string_view) {
    return std::unexpected(AccessibilityError::cannotComplete);
}

AccessibilityResult LinuxAccessibility::copyParameterizedAttributeValue(AccessibilityElement,
                                                                        std::string_view,
                                                                        const AccessibilityValue&) {
    return std::unexpected(AccessibilityError::cannotComplete);
}

} // namespace brelin

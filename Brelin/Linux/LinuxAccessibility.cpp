/*
 * Answers whether Brelin may type from the state of IBus and the input source list, and hands each
 * query about on-screen text unchanged to the AT-SPI member.
 */
#include "Brelin/Linux/LinuxAccessibility.h"

namespace brelin {

bool LinuxAccessibility::isProcessTrusted() {
    return ibus_.isReachable() && sources_.includesBrelin();
}

bool LinuxAccessibility::isProcessTrustedPrompting() {
    // The list is written only once IBus answers, and the engine is selected only if addBrelin
    // succeeded.
    if (ibus_.isReachable() && sources_.addBrelin())
        ibus_.selectEngine();
    // Both conditions are read afresh, so the result reflects the state after the attempt.
    return isProcessTrusted();
}

AccessibilityElement LinuxAccessibility::systemWideElement() {
    return text_.systemWideElement();
}

void LinuxAccessibility::setMessagingTimeout(AccessibilityElement element, double seconds) {
    text_.setMessagingTimeout(element, seconds);
}

AccessibilityResult LinuxAccessibility::copyAttributeValue(AccessibilityElement element,
                                                           std::string_view attribute) {
    return text_.copyAttributeValue(element, attribute);
}

AccessibilityResult LinuxAccessibility::copyParameterizedAttributeValue(AccessibilityElement element,
                                                                        std::string_view attribute,
                                                                        const AccessibilityValue& parameter) {
    return text_.copyParameterizedAttributeValue(element, attribute, parameter);
}

} // namespace brelin

/*
 * Answers accessibility requests from simulated applications held in memory. A caller asks the
 * system-wide element for the focused one and gets an identifier that encodes the front
 * application's process; later requests decode it and find the application again through lookup_.
 * Trust is checked before anything else, and each application's FocusAccess decides which requests
 * fail and with which error.
 */
#include "Brelin/Simulated/SimulatedAccessibility.h"

namespace brelin {

namespace {

// Elements of applications carry the process identifier; the system-wide element is 1.
constexpr std::uint64_t fieldElementBase = 1000;

// Process 42 gets element 1042, which owner() turns back into 42.
AccessibilityElement fieldElement(ProcessIdentifier pid) {
    return {fieldElementBase + static_cast<std::uint64_t>(pid)};
}

} // namespace

SimulatedAccessibility::SimulatedAccessibility(ApplicationLookup lookup) : lookup_(std::move(lookup)) {
}

// Counts one prompt for each call made without trust; the call itself does not grant it.
bool SimulatedAccessibility::isProcessTrustedPrompting() {
    if (!isTrusted_)
        ++promptCount_;
    return isTrusted_;
}

// The value is only stored for messagingTimeout() to return. The copy methods do not consult it,
// and a simulated timeout is reported at once, without waiting.
void SimulatedAccessibility::setMessagingTimeout(AccessibilityElement element, double seconds) {
    timeouts_[element.identifier] = seconds;
}

std::optional<double> SimulatedAccessibility::messagingTimeout(AccessibilityElement element) const {
    auto found = timeouts_.find(element.identifier);
    return found == timeouts_.end() ? std::nullopt : std::optional(found->second);
}

SimulatedApplication* SimulatedAccessibility::owner(AccessibilityElement element) {
    // Identifiers up to the base, the system-wide one among them, belong to no application. This
    // also keeps the unsigned subtraction below from wrapping round.
    if (element.identifier <= fieldElementBase)
        return nullptr;
    return lookup_(static_cast<ProcessIdentifier>(element.identifier - fieldElementBase));
}

AccessibilityResult SimulatedAccessibility::copyAttributeValue(AccessibilityElement element,
                                                               std::string_view attribute) {
    // Counted before any check, so refused requests are included.
    ++requestCount_;
    if (!isTrusted_)
        return std::unexpected(AccessibilityError::apiDisabled);
    if (element == systemWide) {
        if (attribute != accessibilityNames::focusedUIElement)
            return std::unexpected(AccessibilityError::attributeUnsupported);
        // An empty process identifier asks the lookup for the front application.
        SimulatedApplication* front = lookup_(std::nullopt);
        if (front == nullptr || front->access == FocusAccess::noFocusedElement)
            return std::unexpected(AccessibilityError::noValue);
        if (front->access == FocusAccess::timesOut)
            return std::unexpected(AccessibilityError::cannotComplete);
        return fieldElement(front->info.processIdentifier);
    }
    SimulatedApplication* application = owner(element);
    if (application == nullptr)
        return std::unexpected(AccessibilityError::invalidElement);
    if (application->access == FocusAccess::timesOut)
        return std::unexpected(AccessibilityError::cannotComplete);
    // noAttributedString does not matter here: such an application still gives its selection and
    // text, and refuses only the parameterized request.
    if (attribute == accessibilityNames::selectedTextRange && application->access != FocusAccess::noText)
        return application->field.selectedRange();
    if (attribute == "AXValue" && application->access != FocusAccess::noText)
        return application->field.text();
    return std::unexpected(AccessibilityError::attributeUnsupported);
}

AccessibilityResult SimulatedAccessibility::copyParameterizedAttributeValue(
    AccessibilityElement element, std::string_view attribute, const AccessibilityValue& parameter) {
    ++requestCount_;
    if (!isTrusted_)
        return std::unexpected(AccessibilityError::apiDisabled);
    // The system-wide element has no owner, so it ends as invalidElement here.
    SimulatedApplication* application = owner(element);
    if (application == nullptr)
        return std::unexpected(AccessibilityError::invalidElement);
    if (application->access == FocusAccess::timesOut)
        return std::unexpected(AccessibilityError::cannotComplete);
    if (attribute != accessibilityNames::attributedStringForRange ||
        application->access == FocusAccess::noText || application->access == FocusAccess::noAttributedString)
        return std::unexpected(AccessibilityError::parameterizedAttributeUnsupported);
    // The attribute is checked before the parameter's type, so an unsupported attribute with a
    // wrong parameter reports the attribute.
    const TextRange* range = std::get_if<TextRange>(&parameter);
    if (range == nullptr)
        return std::unexpected(AccessibilityError::illegalArgument);
    auto text = application->field.attributedText(*range);
    if (!text)
        return std::unexpected(text.error());
    return *text;
}

} // namespace brelin

#pragma once

#include "Brelin/Platform/Accessibility.h"
#include "Brelin/Simulated/SimulatedApplication.h"

#include <functional>
#include <map>

namespace brelin {

// The Accessibility services over the simulated applications: the system-wide element knows the
// focused element of the application in front, and that element answers for its text field.
class SimulatedAccessibility final : public Accessibility {
public:
    using ApplicationLookup = std::function<SimulatedApplication*(std::optional<ProcessIdentifier>)>;

    // `lookup` gives the application with a process identifier, or the one in front for no value.
    explicit SimulatedAccessibility(ApplicationLookup lookup);

    bool isProcessTrusted() override { return isTrusted_; }
    bool isProcessTrustedPrompting() override;
    AccessibilityElement systemWideElement() override { return systemWide; }
    void setMessagingTimeout(AccessibilityElement element, double seconds) override;
    AccessibilityResult copyAttributeValue(AccessibilityElement element, std::string_view attribute) override;
    AccessibilityResult copyParameterizedAttributeValue(AccessibilityElement element,
                                                        std::string_view attribute,
                                                        const AccessibilityValue& parameter) override;

    // The user's side.
    void setTrusted(bool trusted) { isTrusted_ = trusted; }
    int promptCount() const { return promptCount_; }
    // Requests made to elements other than the system-wide one and through it.
    int requestCount() const { return requestCount_; }
    // The messaging timeout set on an element, if any.
    std::optional<double> messagingTimeout(AccessibilityElement element) const;

    static constexpr AccessibilityElement systemWide{1};

private:
    SimulatedApplication* owner(AccessibilityElement element);

    ApplicationLookup lookup_;
    std::map<std::uint64_t, double> timeouts_;
    bool isTrusted_ = false;
    int promptCount_ = 0;
    int requestCount_ = 0;
};

} // namespace brelin

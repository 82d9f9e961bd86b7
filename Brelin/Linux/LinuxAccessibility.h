#pragma once

#include "Brelin/Linux/AtSpiTextAccess.h"
#include "Brelin/Linux/IbusConnection.h"
#include "Brelin/Linux/InputSources.h"
#include "Brelin/Platform/Accessibility.h"

namespace brelin {

// The permission to type, on Linux: the session's IBus answers and serves this process's engine,
// and `brelin` is one of the user's input sources. Asking for it adds Brelin to the input sources
// and makes it the current engine. The queries of the focused text go to AT-SPI.
class LinuxAccessibility final : public Accessibility {
public:
    LinuxAccessibility(IbusConnection& ibus, InputSources& sources) : ibus_(ibus), sources_(sources) {}

    bool isProcessTrusted() override;
    bool isProcessTrustedPrompting() override;

    AccessibilityElement systemWideElement() override;
    void setMessagingTimeout(AccessibilityElement element, double seconds) override;
    AccessibilityResult copyAttributeValue(AccessibilityElement element, std::string_view attribute) override;
    AccessibilityResult copyParameterizedAttributeValue(AccessibilityElement element,
                                                        std::string_view attribute,
                                                        const AccessibilityValue& parameter) override;

private:
    IbusConnection& ibus_;
    InputSources& sources_;
    AtSpiTextAccess text_;
};

} // namespace brelin

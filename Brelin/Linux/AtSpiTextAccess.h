#pragma once

#include "Brelin/Platform/Accessibility.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string_view>
#include <utility>

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct _AtspiEvent AtspiEvent;
typedef struct _AtspiEventListener AtspiEventListener;

namespace brelin {

class AtSpiBudget;

// The Accessibility queries behind the font at the caret, answered through AT-SPI (the desktop's
// accessibility bus):
// - the system-wide element's focused element is the accessible that last took the keyboard focus,
//   followed through focus events delivered on the main loop (AT-SPI has no "focused element" query);
// - an element's selected text range is its first selection, else its caret, counted in UTF-16 code
//   units (AT-SPI counts characters);
// - the attributed string for a range gives runs with the font (family and size) of the AT-SPI text
//   attributes, defaults of the widget included.
// A request takes at most the messaging timeout in all, however many calls it makes; a failure of any
// kind is an error value. Text read to convert offsets is dropped at once.
class AtSpiTextAccess {
public:
    // Connects to the accessibility bus and starts following the focus. Without a bus every request
    // fails with `apiDisabled`.
    AtSpiTextAccess();
    ~AtSpiTextAccess();
    AtSpiTextAccess(const AtSpiTextAccess&) = delete;
    AtSpiTextAccess& operator=(const AtSpiTextAccess&) = delete;

    AccessibilityElement systemWideElement() { return systemWide; }
    void setMessagingTimeout(AccessibilityElement element, double seconds);
    AccessibilityResult copyAttributeValue(AccessibilityElement element, std::string_view attribute);
    AccessibilityResult copyParameterizedAttributeValue(AccessibilityElement element,
                                                        std::string_view attribute,
                                                        const AccessibilityValue& parameter);

    // Whether the accessibility bus was reached.
    bool isConnected() const { return listener_ != nullptr; }

    static constexpr AccessibilityElement systemWide{1};

private:
    static void focusChanged(AtspiEvent* event, void* self);
    void follow(AtspiEvent* event);

    AccessibilityResult focusedElement(AtSpiBudget& budget);
    AccessibilityElement elementFor(AtspiAccessible* accessible);
    AtspiAccessible* accessibleFor(AccessibilityElement element) const;
    // The time a request to `element` may take in all.
    int timeoutMilliseconds(AccessibilityElement element) const;

    AtspiEventListener* listener_ = nullptr;
    // The accessible that holds the keyboard focus (a reference), unless it belongs to this process.
    AtspiAccessible* focused_ = nullptr;
    // Counts focus changes, so that an older event finished late does not undo a newer one.
    std::uint64_t focusGeneration_ = 0;
    bool focusSearched_ = false;
    // Elements given out, each holding a reference; only the most recent few are kept.
    std::deque<std::pair<std::uint64_t, AtspiAccessible*>> elements_;
    std::uint64_t nextIdentifier_ = 2;
    std::map<std::uint64_t, double> timeouts_;
};

} // namespace brelin

#pragma once

#include "Brelin/Platform/Accessibility.h"

#include <optional>
#include <string>
#include <vector>

namespace brelin {

// Reads, through Accessibility, the font of the character just before the caret in whatever text has
// the keyboard focus, so that legacy Vietnamese fonts can be recognised. Every failure (no focus, no
// text, no answer in time) gives no names; nothing is reported.
class FocusedTextFont {
public:
    // How long one request waits for the focused application before giving up.
    static constexpr double messagingTimeout = 0.05;

    explicit FocusedTextFont(Accessibility& accessibility) : accessibility_(accessibility) {}

    // Font name, family name and visible name of the character before the caret (the first character
    // when the caret is at the start), skipping those missing; empty when unknown.
    std::vector<std::string> namesBeforeCursor();

    // The names a font attribute holds at the start of `text`.
    static std::vector<std::string> names(const AttributedText& text);

private:
    AccessibilityElement systemWide();
    std::optional<AccessibilityElement> focusedElement();
    std::optional<std::int64_t> cursorLocation(AccessibilityElement element);

    Accessibility& accessibility_;
    std::optional<AccessibilityElement> systemWide_;
};

} // namespace brelin

#pragma once

#include <string>
#include <vector>

namespace brelin {

// The font of the text at the caret in whatever text field has the keyboard focus, so that legacy
// Vietnamese fonts can be recognised.
class FocusedTextFont {
public:
    // How long one question may wait for the focused application in all.
    static constexpr double messagingTimeout = 0.05;

    virtual ~FocusedTextFont() = default;

    // Font name, family name and visible name (those known, in this order) of the character just
    // before the caret, or of the text the next character will take when there is none before it;
    // empty when unknown (no focus, no text, no answer in time).
    virtual std::vector<std::string> namesBeforeCursor() = 0;
};

} // namespace brelin

#pragma once

#include "Brelin/Platform/InputContext.h"

#include <optional>
#include <string>

namespace brelin {

// A client's report of the text around its caret, split at the caret, whatever unit its positions
// count in.
struct CaretText {
    std::string before;
    std::string after;
    bool hasSelection = false;
    bool operator==(const CaretText&) const = default;

    // None when the positions lie outside the text or, for byte positions, inside a character.
    static std::optional<CaretText> from(const SurroundingText& report, TextOffsets offsets);

    // True when `later` is this text with exactly the one character (grapheme cluster) just before
    // the caret removed, nothing selected and the text after the caret untouched: what a client's own
    // BackSpace leaves, and nothing else does.
    bool lostCharacterBeforeCaret(const CaretText& later) const;
};

// The unit a client counts in: bytes for GNOME Shell, which passes on what Wayland clients report,
// and for any report whose caret lies past its last character; characters otherwise.
TextOffsets offsetsOf(ClientToolkit toolkit, const SurroundingText& report);

// A field that shows only the bullets of hidden text, as password fields do that do not say so.
bool showsOnlyHiddenText(const SurroundingText& report);

} // namespace brelin

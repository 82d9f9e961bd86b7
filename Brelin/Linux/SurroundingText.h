#pragma once

#include <string>

namespace brelin {

// The text around the caret as an IBus client reports it: positions count Unicode scalars.
struct SurroundingText {
    std::string text;
    unsigned cursor = 0;
    unsigned anchor = 0;
    bool operator==(const SurroundingText&) const = default;

    // True when `after` is this text with exactly the one character (grapheme cluster) just before
    // the caret removed, the caret where that character began, nothing selected and the text after
    // the caret untouched: what a client's own BackSpace leaves, and nothing else does.
    bool lostCharacterBeforeCaret(const SurroundingText& after) const;
};

} // namespace brelin

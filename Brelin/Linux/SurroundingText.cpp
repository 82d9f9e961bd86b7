/*
 * Compares two reports of a client's text by splitting each at its caret and matching the halves.
 */
#include "Brelin/Linux/SurroundingText.h"

#include "BrelinEngine/Unicode.h"

#include <optional>
#include <utility>

namespace brelin {

namespace {

// The text before and after the caret, or none when the caret lies outside the text.
std::optional<std::pair<std::string, std::string>> splitAtCaret(const SurroundingText& surrounding) {
    // The caret counts scalars, not bytes, so the text is decoded before it is cut.
    std::u32string scalars = unicode::scalars(surrounding.text);
    // A caret equal to the length is valid and leaves the second half empty.
    if (surrounding.cursor > scalars.size())
        return std::nullopt;
    std::u32string_view all(scalars);
    return std::pair{unicode::fromScalars(all.substr(0, surrounding.cursor)),
                     unicode::fromScalars(all.substr(surrounding.cursor))};
}

} // namespace

bool SurroundingText::lostCharacterBeforeCaret(const SurroundingText& after) const {
    if (anchor != cursor || after.anchor != after.cursor)
        return false;
    auto was = splitAtCaret(*this);
    auto is = splitAtCaret(after);
    if (!was || !is || was->first.empty())
        return false;
    // With "ab|c" before, "a|c" passes; "|c" fails because two characters went.
    return unicode::dropLastGrapheme(was->first) == is->first && was->second == is->second;
}

} // namespace brelin

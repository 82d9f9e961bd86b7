/*
 * Maps a character to the key symbol and Shift state that type it, trying control characters, then
 * printable ASCII, then Unicode. A fixed table gives the modifier keys.
 */
#include "tests/Support/Simulated/UsKeyboardLayout.h"

#include "BrelinEngine/Unicode.h"

#include <string>

namespace brelin {

namespace {

// Only symbols belong here; capitals are recognised by range in `usKey`.
constexpr std::string_view shiftedSymbols = "~!@#$%^&*()_+{}|:\"<>?";

} // namespace

UsKey usKey(std::string_view character) {
    if (character == "\t")
        return {keysyms::tab, false};
    if (character == "\r" || character == "\n")
        return {keysyms::returnKey, false};
    if (character.size() == 1 && character[0] >= 0x20 && character[0] < 0x7F) {
        char c = character[0];
        // 'A' gives the symbol of 'a' with Shift, '!' keeps its own symbol with Shift, and '1'
        // needs none.
        bool shifted = (c >= 'A' && c <= 'Z') || shiftedSymbols.find(c) != std::string_view::npos;
        // Letters have the symbol of their lower-case key; Shift makes the capital.
        return {static_cast<std::uint32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c), shifted};
    }
    // Unicode key symbols are the code point with 0x01000000 set: U+00E9 becomes 0x010000E9.
    return {0x01000000 | unicode::firstScalar(character), false};
}

const std::array<ModifierKey, 4>& modifierKeys() {
    static constexpr std::array<ModifierKey, 4> keys{{
        {ChordModifiers::shift, keysyms::shiftLeft},
        {ChordModifiers::control, keysyms::controlLeft},
        {ChordModifiers::option, keysyms::altLeft},
        {ChordModifiers::command, keysyms::superLeft},
    }};
    return keys;
}

} // namespace brelin

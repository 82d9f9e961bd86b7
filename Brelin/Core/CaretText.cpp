/*
 * Splits a client's reported text at its caret, so that two reports can be compared around it.
 * Positions may count bytes or characters: offsetsOf picks the unit, and CaretText::from turns
 * both positions into byte offsets before it cuts.
 */
#include "Brelin/Core/CaretText.h"

#include "BrelinEngine/Unicode.h"

#include <algorithm>

namespace brelin {

namespace {

// The byte offset of position `position` counted in `offsets`; none outside the text or inside a
// character.
std::optional<std::size_t> byteOffset(std::string_view text, unsigned position, TextOffsets offsets) {
    if (offsets == TextOffsets::bytes) {
        if (position > text.size())
            return std::nullopt;
        // A UTF-8 continuation byte here means the position cuts a character: "đi" is C4 91 69, so
        // 1 is refused and 2 accepted. The end of the text has no byte to test.
        bool insideCharacter =
            position < text.size() && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80;
        return insideCharacter ? std::nullopt : std::optional<std::size_t>(position);
    }
    std::size_t at = 0;
    // The check precedes each step, so a position equal to the character count gives text.size()
    // and one more gives none.
    for (unsigned counted = 0; counted < position; ++counted) {
        if (at >= text.size())
            return std::nullopt;
        unicode::nextScalar(text, at);
    }
    return at;
}

bool isHiddenTextBullet(char32_t scalar) {
    return scalar == U'\u2022' || scalar == U'\u25CF' || scalar == U'\u2217';
}

} // namespace

std::optional<CaretText> CaretText::from(const SurroundingText& report, TextOffsets offsets) {
    std::optional<std::size_t> cursor = byteOffset(report.text, report.cursor, offsets);
    std::optional<std::size_t> anchor = byteOffset(report.text, report.anchor, offsets);
    if (!cursor || !anchor)
        return std::nullopt;
    // The anchor may lie on either side of the cursor; only their difference marks a selection.
    return CaretText{report.text.substr(0, *cursor), report.text.substr(*cursor), *cursor != *anchor};
}

bool CaretText::lostCharacterBeforeCaret(const CaretText& later) const {
    if (hasSelection || later.hasSelection || before.empty())
        return false;
    return unicode::dropLastGrapheme(before) == later.before && after == later.after;
}

TextOffsets offsetsOf(ClientToolkit toolkit, const SurroundingText& report) {
    if (toolkit == ClientToolkit::gnomeShell)
        return TextOffsets::bytes;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < report.text.size(); ++characters)
        unicode::nextScalar(report.text, at);
    // "đi" has 2 characters in 3 bytes: a caret at 3 must count bytes, one at 2 is read as
    // characters.
    return std::max(report.cursor, report.anchor) > characters ? TextOffsets::bytes : TextOffsets::characters;
}

// Asked at every key: most texts answer at their first character.
bool showsOnlyHiddenText(const SurroundingText& report) {
    for (std::size_t at = 0; at < report.text.size();)
        if (!isHiddenTextBullet(unicode::nextScalar(report.text, at)))
            return false;
    // An empty text passes the loop but shows no bullet.
    return !report.text.empty();
}

} // namespace brelin

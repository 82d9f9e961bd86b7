/*
 * Translates typed characters into key codes and a Shift state, and changes of modifier flags into
 * the modifier key behind them. Both are plain lookups in constant tables and keep no state
 * between calls.
 */
#include "Brelin/Simulated/UsKeyboardLayout.h"

#include <array>
#include <utility>

namespace brelin {

namespace {

struct KeyCaps {
    std::uint16_t keyCode;
    char plain;
    char shifted;
};

// The 47 keys cover the 94 printable ASCII characters other than space, each exactly once, so the
// order of the entries does not affect a lookup.
const std::array<KeyCaps, 47>& usKeys() {
    static const std::array<KeyCaps, 47> keys{{
        {0, 'a', 'A'},  {1, 's', 'S'},   {2, 'd', 'D'},  {3, 'f', 'F'},  {4, 'h', 'H'},   {5, 'g', 'G'},
        {6, 'z', 'Z'},  {7, 'x', 'X'},   {8, 'c', 'C'},  {9, 'v', 'V'},  {11, 'b', 'B'},  {12, 'q', 'Q'},
        {13, 'w', 'W'}, {14, 'e', 'E'},  {15, 'r', 'R'}, {16, 'y', 'Y'}, {17, 't', 'T'},  {18, '1', '!'},
        {19, '2', '@'}, {20, '3', '#'},  {21, '4', '$'}, {22, '6', '^'}, {23, '5', '%'},  {24, '=', '+'},
        {25, '9', '('}, {26, '7', '&'},  {27, '-', '_'}, {28, '8', '*'}, {29, '0', ')'},  {30, ']', '}'},
        {31, 'o', 'O'}, {32, 'u', 'U'},  {33, '[', '{'}, {34, 'i', 'I'}, {35, 'p', 'P'},  {37, 'l', 'L'},
        {38, 'j', 'J'}, {39, '\'', '"'}, {40, 'k', 'K'}, {41, ';', ':'}, {42, '\\', '|'}, {43, ',', '<'},
        {44, '/', '?'}, {45, 'n', 'N'},  {46, 'm', 'M'}, {47, '.', '>'}, {50, '`', '~'},
    }};
    return keys;
}

} // namespace

UsKey usKey(std::string_view character) {
    if (character == " ")
        return {keyCodes::space, false};
    if (character == "\t")
        return {keyCodes::tab, false};
    if (character == "\r" || character == "\n")
        return {keyCodes::returnKey, false};
    // The table holds single bytes, so an empty string or a multi-byte UTF-8 character such as "é"
    // skips it. "A" matches the shifted column of the first entry and gives code 0 with Shift.
    if (character.size() == 1)
        for (const KeyCaps& caps : usKeys()) {
            if (caps.plain == character[0])
                return {caps.keyCode, false};
            if (caps.shifted == character[0])
                return {caps.keyCode, true};
        }
    // The same result as for a real "a", so a caller cannot tell the two apart from the key alone.
    return {keyCodes::a, false};
}

std::uint16_t modifierKeyCode(EventFlags from, EventFlags to) {
    static const std::array<std::pair<EventFlags, std::uint16_t>, 4> modifierKeys{{
        {eventFlags::shift, keyCodes::shift},
        {eventFlags::control, keyCodes::control},
        {eventFlags::option, keyCodes::option},
        {eventFlags::command, keyCodes::command},
    }};
    // A press and a release give the same code, since only a difference in the flag counts. The
    // first differing flag in table order decides.
    for (auto [flag, keyCode] : modifierKeys)
        if ((from & flag) != (to & flag))
            return keyCode;
    return 0;
}

} // namespace brelin

#pragma once

#include "BrelinEngine/ChordModifiers.h"

#include <cstdint>
#include <string>

namespace brelin {

// Key symbols as X11 numbers them; IBus and fcitx5 hand keys over with the same values.
namespace keysyms {
inline constexpr std::uint32_t space = 0x0020;
inline constexpr std::uint32_t backSpace = 0xff08;
inline constexpr std::uint32_t tab = 0xff09;
inline constexpr std::uint32_t returnKey = 0xff0d;
inline constexpr std::uint32_t escape = 0xff1b;
inline constexpr std::uint32_t left = 0xff51;
inline constexpr std::uint32_t right = 0xff53;
inline constexpr std::uint32_t keypadEnter = 0xff8d;
inline constexpr std::uint32_t shiftLeft = 0xffe1;
inline constexpr std::uint32_t shiftRight = 0xffe2;
inline constexpr std::uint32_t controlLeft = 0xffe3;
inline constexpr std::uint32_t controlRight = 0xffe4;
inline constexpr std::uint32_t capsLock = 0xffe5;
inline constexpr std::uint32_t metaLeft = 0xffe7;
inline constexpr std::uint32_t metaRight = 0xffe8;
inline constexpr std::uint32_t altLeft = 0xffe9;
inline constexpr std::uint32_t altRight = 0xffea;
inline constexpr std::uint32_t superLeft = 0xffeb;
inline constexpr std::uint32_t superRight = 0xffec;
inline constexpr std::uint32_t hyperLeft = 0xffed;
inline constexpr std::uint32_t hyperRight = 0xffee;
} // namespace keysyms

// One key going down or up in the focused client, as an input framework hands it over.
struct KeyPress {
    std::uint32_t keysym = 0;
    // The framework's code of the physical key (evdev numbering in IBus and fcitx5); 0 when unknown.
    // Handed back when the key is forwarded to the client.
    std::uint32_t keycode = 0;
    // The character the key types, empty for keys that type none (arrows, modifiers).
    std::string text;
    // The modifiers held as the key went down or up (not counting the key itself): Alt is `option`,
    // Super `command`.
    ChordModifiers modifiers;
    bool capsLock = false;
    bool isRelease = false;

    bool operator==(const KeyPress&) const = default;

    // A plain key press of one of the keys the engine sends itself.
    static KeyPress named(std::uint32_t keysym, ChordModifiers modifiers = {}) {
        KeyPress key;
        key.keysym = keysym;
        key.modifiers = modifiers;
        return key;
    }
};

} // namespace brelin

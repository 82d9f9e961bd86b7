#pragma once

#include "Brelin/Platform/KeyboardEvents.h"

#include <cstdint>
#include <optional>

namespace brelin {

// How a key that IBus hands the engine reads as the event the keyboard tap understands.
struct TranslatedKey {
    enum class Kind {
        keyDown,      // a key press the tap sees
        modifier,     // a modifier pressed or released: the tap sees the new held set
        passUntouched // a key release, or a key press the tap has nothing to do with
    };
    Kind kind = Kind::passUntouched;
    KeyboardEvent event;
    bool operator==(const TranslatedKey&) const = default;
};

namespace IbusKeys {

// The tap's modifier flags for an IBus modifier state (Shift, Control, Alt, Super, Caps Lock).
EventFlags flags(std::uint32_t state);
// The flag a modifier key stands for; no value for other keys.
std::optional<EventFlags> modifierFlag(std::uint32_t keyval);
// The virtual key code the tap reads for a key symbol; `noKeyCode` for keys it reads by their text.
std::uint16_t keyCode(std::uint32_t keyval);
inline constexpr std::uint16_t noKeyCode = 0xFFFF;

TranslatedKey translate(std::uint32_t keyval, std::uint32_t state);

// Key symbols and states the engine sends back to the client.
inline constexpr std::uint32_t backSpaceKeyval = 0xff08;
inline constexpr std::uint32_t leftKeyval = 0xff51;
inline constexpr std::uint32_t shiftState = 1 << 0;
inline constexpr std::uint32_t releaseState = 1u << 30;
// The key symbol that types one Unicode scalar.
std::uint32_t keyvalForScalar(char32_t scalar);

} // namespace IbusKeys

} // namespace brelin

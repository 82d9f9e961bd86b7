#pragma once

#include "Brelin/Platform/KeyboardEvents.h"

#include <string_view>

namespace brelin {

// Where a character sits on a US keyboard.
struct UsKey {
    std::uint16_t keyCode = 0;
    bool needsShift = false;
};

// The key that types `character`; characters the layout lacks are typed with the key of "a" (code 0),
// as text carried by the event.
UsKey usKey(std::string_view character);

// The key code of the modifier key whose press or release turns `from` into `to` (0 when no single
// modifier key changed).
std::uint16_t modifierKeyCode(EventFlags from, EventFlags to);

} // namespace brelin

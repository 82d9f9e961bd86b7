#pragma once

#include "Brelin/Platform/KeyPress.h"

#include <array>
#include <string_view>

namespace brelin {

// A character as a US keyboard types it: its key symbol and whether Shift is held for it.
struct UsKey {
    std::uint32_t keysym = 0;
    bool needsShift = false;
};

// Characters the layout lacks are typed by their Unicode key symbol, as input methods send them.
UsKey usKey(std::string_view character);

// The left-hand key of each modifier.
struct ModifierKey {
    ChordModifiers modifier;
    std::uint32_t keysym = 0;
};
const std::array<ModifierKey, 4>& modifierKeys();

} // namespace brelin

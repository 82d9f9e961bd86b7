#pragma once

#include "Brelin/Platform/KeyPress.h"

#include <cstdint>

namespace brelin::IbusKeys {

// A key as IBus hands it to an engine: its symbol, its code and the modifier state.
KeyPress translate(std::uint32_t keyval, std::uint32_t keycode, std::uint32_t state);

// The modifier state IBus gives a key the engine sends for `key`.
std::uint32_t state(const KeyPress& key);

// The code of the physical key for a symbol the engine sends itself (BackSpace, Left); 0 for others.
std::uint32_t keycodeOf(std::uint32_t keysym);

inline constexpr std::uint32_t releaseState = 1u << 30;

} // namespace brelin::IbusKeys

#pragma once

#include "BrelinEngine/Mark.h"
#include "BrelinEngine/Tone.h"

#include <optional>
#include <unordered_map>

namespace brelin::ViqrMarks {

// The ASCII characters that write tones and letter marks after a letter in VIQR. The stroke has
// none: đ is written "dd".
const std::unordered_map<Tone, char32_t>& tones();
const std::unordered_map<char32_t, Tone>& tonesByCharacter();
const std::unordered_map<Mark, char32_t>& marks();
// "+" and also "*" read as the horn.
const std::unordered_map<char32_t, Mark>& marksByCharacter();

// The same lookups by character without hashing, for the per-character loops.
std::optional<Tone> toneOf(char32_t character);
std::optional<Mark> markOf(char32_t character);

} // namespace brelin::ViqrMarks

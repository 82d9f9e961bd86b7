#pragma once

#include <unordered_map>

namespace brelin::Tcvn3Table {

// Each Vietnamese letter that carries a mark or a tone (a precomposed scalar) → its TCVN3 (ABC) byte.
// 134 entries; an upper-case toned vowel has no byte of its own and shares its lower-case byte.
const std::unordered_map<char32_t, unsigned char>& bytes();

} // namespace brelin::Tcvn3Table

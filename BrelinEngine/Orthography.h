#pragma once

#include "BrelinEngine/Letter.h"
#include "BrelinEngine/Tone.h"

#include <optional>
#include <span>
#include <string>
#include <unordered_set>

namespace brelin {

// The fixed tables of Vietnamese syllables, written in plain forms (lower case, precomposed marks,
// no tone), one scalar per letter; and the questions the composer asks of them.
namespace Orthography {

using Table = std::unordered_set<std::u32string>;

const Table& initials();       // 29, the empty string included
const Table& codas();          // 10, the empty string included
const Table& stopCodas();      // 5
const Table& closableNuclei(); // 24: may take a coda
const Table& openNuclei();     // 32: end the syllable
const Table& nuclei();         // the 56 of both

// The position of the letter that carries the tone, or no value when there is no vowel.
std::optional<std::size_t> toneCarrierIndex(std::span<const Letter> letters, bool usesModernPlacement);

// Whether the vowel run is, or can become by marking its unmarked vowels, a nucleus allowed there.
bool canCompleteNucleus(std::span<const Letter> letters);

// Whether the letters with that tone can form one syllable.
bool isPlausible(std::span<const Letter> letters, std::optional<Tone> tone);

} // namespace Orthography

} // namespace brelin

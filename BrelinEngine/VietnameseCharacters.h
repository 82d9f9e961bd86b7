#pragma once

#include "BrelinEngine/Letter.h"
#include "BrelinEngine/Tone.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brelin {

// The map between single written characters and their Vietnamese parts, and the composition rule
// that writes a letter with its tone as one character.
namespace VietnameseCharacters {

struct Parsed {
    Letter letter;
    std::optional<Tone> tone;
    bool operator==(const Parsed&) const = default;
};

// The 186 characters: a–z in both cases, đ Đ, and every vowel letter with each tone and without.
// Keys are precomposed scalars.
const std::unordered_map<char32_t, Parsed>& parsed();

// The parts of one character (canonically equivalent spellings find the same entry), or no value.
std::optional<Parsed> parse(std::string_view character);
std::optional<Parsed> parse(char32_t scalar);

// The marks a base accepts, in order (empty for every other base).
std::span<const Mark> markableBases(char32_t base);

// The tone choices tried for a vowel: none, then the five tones.
const std::array<std::optional<Tone>, 6>& tones();

// The letter with its tone as text: the plain form, the tone's combining mark, composed canonically,
// upper-cased for an upper-case letter. Drawn from a table for ASCII bases.
std::string compose(const Letter& letter, std::optional<Tone> tone);
// The same, appended to `out` without building a string of its own.
void appendComposed(std::string& out, const Letter& letter, std::optional<Tone> tone);

} // namespace VietnameseCharacters

} // namespace brelin

/*
 * Holds the VIQR modifier characters, each table built once on first use. The maps from tone and
 * mark to character are the source; the reverse maps are inverted from them, and toneOf and markOf
 * read arrays filled from those, so a change to the source maps reaches every lookup.
 */
#include "BrelinEngine/ViqrMarks.h"

#include <array>

namespace brelin::ViqrMarks {

namespace {

// Values must be distinct: emplace keeps the first key it meets, and the iteration order is
// unspecified.
template <typename Key, typename Value>
std::unordered_map<Value, Key> inverted(const std::unordered_map<Key, Value>& map) {
    std::unordered_map<Value, Key> out;
    for (const auto& [key, value] : map)
        out.emplace(value, key);
    return out;
}

// Indexed by ASCII character.
template <typename Value>
std::array<std::optional<Value>, 128> byAscii(const std::unordered_map<char32_t, Value>& map) {
    // Each key must be below 128, as the index is not checked when the table is filled.
    std::array<std::optional<Value>, 128> table{};
    for (const auto& [character, value] : map)
        table[character] = value;
    return table;
}

} // namespace

const std::unordered_map<Tone, char32_t>& tones() {
    static const std::unordered_map<Tone, char32_t> map{{Tone::acute, U'\''},
                                                        {Tone::grave, U'`'},
                                                        {Tone::hook, U'?'},
                                                        {Tone::tilde, U'~'},
                                                        {Tone::dot, U'.'}};
    return map;
}

const std::unordered_map<char32_t, Tone>& tonesByCharacter() {
    static const std::unordered_map<char32_t, Tone> map = inverted(tones());
    return map;
}

const std::unordered_map<Mark, char32_t>& marks() {
    static const std::unordered_map<Mark, char32_t> map{
        {Mark::circumflex, U'^'}, {Mark::breve, U'('}, {Mark::horn, U'+'}};
    return map;
}

const std::unordered_map<char32_t, Mark>& marksByCharacter() {
    static const std::unordered_map<char32_t, Mark> map = [] {
        auto all = inverted(marks());
        // Added after the inversion because marks() holds one character per mark: the horn is
        // written "+" but read from either.
        all.emplace(U'*', Mark::horn);
        return all;
    }();
    return map;
}

std::optional<Tone> toneOf(char32_t character) {
    static const auto table = byAscii(tonesByCharacter());
    // The bound check comes before the indexing, so any scalar from 128 up has no tone.
    return character < table.size() ? table[character] : std::nullopt;
}

std::optional<Mark> markOf(char32_t character) {
    static const auto table = byAscii(marksByCharacter());
    return character < table.size() ? table[character] : std::nullopt;
}

} // namespace brelin::ViqrMarks

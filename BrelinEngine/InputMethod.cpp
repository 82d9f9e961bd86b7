/*
 * Maps typed keys to their meaning in Telex or VNI. Each method has a constant table of key and
 * action pairs, from which the first lookup builds an array indexed by key code, so later lookups
 * cost one array access. Bracket keys that type horned vowels are kept apart from both tables.
 */
#include "BrelinEngine/InputMethod.h"

#include <array>
#include <utility>

namespace brelin {

namespace {

using Entry = std::pair<char32_t, KeyAction>;

const std::array<Entry, 11>& telexActions() {
    // Static, because the index built from this table keeps pointers to its entries.
    static const std::array<Entry, 11> table{{
        {U's', {KeyAction::SetTone{Tone::acute}}},
        {U'f', {KeyAction::SetTone{Tone::grave}}},
        {U'r', {KeyAction::SetTone{Tone::hook}}},
        {U'x', {KeyAction::SetTone{Tone::tilde}}},
        {U'j', {KeyAction::SetTone{Tone::dot}}},
        {U'z', {KeyAction::ClearTone{}}},
        {U'a', {KeyAction::Circumflex{U"a"}}},
        {U'e', {KeyAction::Circumflex{U"e"}}},
        {U'o', {KeyAction::Circumflex{U"o"}}},
        {U'w', {KeyAction::HornOrBreve{true, true, true}}},
        {U'd', {KeyAction::Stroke{}}},
    }};
    return table;
}

const std::array<Entry, 10>& vniActions() {
    static const std::array<Entry, 10> table{{
        {U'1', {KeyAction::SetTone{Tone::acute}}},
        {U'2', {KeyAction::SetTone{Tone::grave}}},
        {U'3', {KeyAction::SetTone{Tone::hook}}},
        {U'4', {KeyAction::SetTone{Tone::tilde}}},
        {U'5', {KeyAction::SetTone{Tone::dot}}},
        {U'0', {KeyAction::ClearTone{}}},
        {U'6', {KeyAction::Circumflex{U"aeo"}}},
        {U'7', {KeyAction::HornOrBreve{true, false, false}}},
        {U'8', {KeyAction::HornOrBreve{false, true, false}}},
        {U'9', {KeyAction::Stroke{}}},
    }};
    return table;
}

// Every key of both maps is ASCII, so a lookup is one index into a table of 128.
template <std::size_t N> std::array<const KeyAction*, 128> indexed(const std::array<Entry, N>& entries) {
    // Value-initialised, so a key without an entry yields null.
    std::array<const KeyAction*, 128> index{};
    for (const auto& [key, action] : entries)
        index[key] = &action;
    return index;
}

} // namespace

const KeyAction* action(InputMethod method, char32_t key) {
    static const auto telex = indexed(telexActions());
    static const auto vni = indexed(vniActions());
    // Keeps the index inside the 128 slots. Upper-case letters pass this test but have no entry,
    // so the key must be lowered first: 's' finds the acute tone, 'S' finds null.
    if (key >= 128)
        return nullptr;
    return method == InputMethod::telex ? telex[key] : vni[key];
}

std::size_t actionCount(InputMethod method) {
    return method == InputMethod::telex ? telexActions().size() : vniActions().size();
}

const HornedBracket* telexHornedBracket(char32_t key) {
    // The shifted brackets stand for the capitals: '[' gives a lower-case o, '{' an upper-case
    // one. The method is not checked here.
    static const HornedBracket openLower{U'o', false}, closeLower{U'u', false}, openUpper{U'o', true},
        closeUpper{U'u', true};
    switch (key) {
    case U'[':
        return &openLower;
    case U']':
        return &closeLower;
    case U'{':
        return &openUpper;
    case U'}':
        return &closeUpper;
    default:
        return nullptr;
    }
}

} // namespace brelin

/*
 * Splits letters into three adjoining ranges in one scan from left to right, using the vowels as
 * borders.
 */
#include "BrelinEngine/SyllableShape.h"

namespace brelin {

namespace {

std::size_t firstVowel(std::span<const Letter> letters, std::size_t from) {
    std::size_t i = from;
    while (i < letters.size() && !letters[i].isVowel())
        ++i;
    return i;
}

} // namespace

// A third letter that is a vowel is required: "gia" splits into "gi" and "a", while in "gi" the
// "i" stays the nucleus.
bool SyllableShape::startsWithGlideInitial(std::span<const Letter> letters, std::size_t vowelIndex) {
    if (vowelIndex != 1 || letters.size() < 3 || !letters[2].isVowel())
        return false;
    if (letters[0].mark || letters[1].mark)
        return false;
    char32_t first = letters[0].base, second = letters[1].base;
    return (first == U'q' && second == U'u') || (first == U'g' && second == U'i');
}

SyllableShape::SyllableShape(std::span<const Letter> letters) {
    const std::size_t n = letters.size();
    std::size_t v = firstVowel(letters, 0);
    if (startsWithGlideInitial(letters, v))
        ++v;
    // Without a vowel all letters are initial, and the other ranges are empty at the end.
    if (v >= n) {
        initial = {0, n};
        nucleus = coda = {n, n};
        return;
    }
    std::size_t e = v;
    while (e < n && letters[e].isVowel())
        ++e;
    initial = {0, v};
    nucleus = {v, e};
    if (e == n) {
        coda = {n, n};
        return;
    }
    // The coda stops at the next vowel: "bana" has coda {2, 3} and sets the flag.
    std::size_t w = firstVowel(letters, e);
    coda = {e, w};
    hasVowelAfterCoda = w < n;
}

} // namespace brelin

#pragma once

#include "BrelinEngine/Letter.h"

#include <cstddef>
#include <span>

namespace brelin {

// A half-open range of positions into a letter sequence.
struct IndexRange {
    std::size_t lower = 0;
    std::size_t upper = 0;

    std::size_t size() const { return upper - lower; }
    bool isEmpty() const { return lower == upper; }
    bool contains(std::size_t i) const { return i >= lower && i < upper; }
    bool operator==(const IndexRange&) const = default;
};

// The split of a letter sequence into initial consonants, nucleus (the first vowel run) and coda.
struct SyllableShape {
    IndexRange initial;
    IndexRange nucleus;
    IndexRange coda;
    bool hasVowelAfterCoda = false; // the letters are not one syllable

    explicit SyllableShape(std::span<const Letter> letters);

    // Whether the vowel at `vowelIndex` is the glide of an initial "qu" or "gi".
    static bool startsWithGlideInitial(std::span<const Letter> letters, std::size_t vowelIndex);

    bool operator==(const SyllableShape&) const = default;
};

} // namespace brelin

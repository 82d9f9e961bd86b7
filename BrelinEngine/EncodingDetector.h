#pragma once

#include "BrelinEngine/TextEncoding.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace brelin {

// How well one encoding reads a text: of the words whose reading depends on the encoding, how many
// come out as plausible Vietnamese syllables.
struct EncodingScore {
    TextEncoding encoding = TextEncoding::unicode;
    std::size_t plausibleWords = 0;
    std::size_t words = 0;

    // plausibleWords / words, 0 for no words.
    double share() const { return words == 0 ? 0.0 : static_cast<double>(plausibleWords) / words; }

    bool operator==(const EncodingScore&) const = default;
};

// The encoding a text is most likely written in, and how sure that is.
struct EncodingDetection {
    TextEncoding encoding = TextEncoding::unicode;
    // False when no candidate wins clearly: the caller should ask rather than guess.
    bool isDecisive = true;
    // Between 0 and 1: the winner's share of the words on which it and the runner-up disagree.
    double confidence = 1.0;
    // Every candidate considered, best first.
    std::vector<EncodingScore> scores;

    bool operator==(const EncodingDetection&) const = default;
};

namespace EncodingDetector {

// Reads no more than this much of an input to decide.
inline constexpr std::size_t prefixSize = std::size_t{256} << 10;

// Detects the encoding of raw bytes (at most `prefixSize` of them are looked at). `isWhole` says
// the bytes are the whole input, so a UTF-8 sequence cut at their end is an error, not a cut.
//
// Valid UTF-8 that holds a Vietnamese letter beyond ASCII is Unicode, decomposed when it holds one
// spelled with combining marks. Anything else is read with each candidate encoding (VNI Windows,
// TCVN3 and VIQR for 8-bit bytes; Unicode and VIQR for ASCII, and for UTF-8 whose other characters
// are not Vietnamese letters, such as curly quotes, dashes or an ellipsis) and scored word by word
// with the spelling check, punctuation around a word aside. The best candidate wins when it reads
// at least a fifth of its words plausibly and, on the words it and the runner-up read differently,
// finds at least three plausible syllables for each one the runner-up finds. Such UTF-8, like
// ASCII, stays Unicode unless VIQR wins that way.
EncodingDetection detect(std::string_view bytes, bool isWhole = true);

} // namespace EncodingDetector

} // namespace brelin

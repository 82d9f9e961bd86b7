#pragma once

// Generated Vietnamese text for round trips and benchmarks: syllables built from real initials,
// vowels with every mark and tone, and codas, in sentences with capitals, words in capitals,
// punctuation, digits, spaces and line breaks. Deterministic for a given seed.

#include "BrelinEngine/Letter.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"

#include <array>
#include <optional>
#include <random>
#include <string>

namespace brelin::testing {

class SampleText {
public:
    explicit SampleText(unsigned seed) : random_(seed) {}

    // About `bytes` bytes of UTF-8 (composed), ending with a line break.
    std::string text(std::size_t bytes) {
        std::string out;
        out.reserve(bytes + 64);
        while (out.size() < bytes)
            appendSentence(out);
        out += '\n';
        return out;
    }

private:
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }

    void appendSentence(std::string& out) {
        std::size_t words = 3 + pick(12);
        for (std::size_t w = 0; w < words; ++w) {
            if (w > 0)
                out += chance(8) ? ", " : " ";
            if (chance(3)) {
                out += std::to_string(pick(2000));
                continue;
            }
            appendSyllable(out, w == 0, chance(4));
        }
        static constexpr std::array<std::string_view, 6> endings{".", ".", "?", "!", "...", ":"};
        out += endings[pick(endings.size())];
        out += chance(15) ? "\n" : " ";
    }

    void appendSyllable(std::string& out, bool capital, bool allCapitals) {
        static constexpr std::array<std::string_view, 27> initials{
            "",  "b",  "c",   "ch", "d", "đ",  "g",  "gh", "gi", "h", "k",  "kh", "l", "m",
            "n", "ng", "ngh", "nh", "p", "ph", "qu", "r",  "s",  "t", "th", "tr", "v"};
        static constexpr std::array<std::string_view, 9> codas{"", "", "c", "ch", "m", "n", "ng", "nh", "t"};
        std::string word(initials[pick(initials.size())]);
        std::size_t vowels = 1 + pick(2);
        for (std::size_t v = 0; v < vowels; ++v)
            word += vowel(v == 0);
        word += codas[pick(codas.size())];
        if (allCapitals)
            word = unicode::toUpper(word);
        else if (capital)
            word = unicode::toUpper(unicode::firstGrapheme(word)) +
                   std::string(unicode::dropFirstGraphemes(word, 1));
        out += word;
    }

    // A vowel letter with any mark it takes; the first vowel of a syllable carries the tone.
    std::string vowel(bool toned) {
        static constexpr std::array<char32_t, 6> bases{U'a', U'e', U'i', U'o', U'u', U'y'};
        char32_t base = bases[pick(bases.size())];
        auto marks = VietnameseCharacters::markableBases(base);
        std::optional<Mark> mark;
        if (!marks.empty() && chance(50))
            mark = marks[pick(marks.size())];
        std::optional<Tone> tone;
        if (toned)
            tone = VietnameseCharacters::tones()[pick(6)];
        return VietnameseCharacters::compose(Letter(base, mark, false), tone);
    }

    std::mt19937 random_;
};

} // namespace brelin::testing

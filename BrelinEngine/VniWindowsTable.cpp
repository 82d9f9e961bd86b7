/*
 * Builds, once on first use, the table from precomposed Vietnamese letters to their VNI Windows
 * form. encoded pairs every listed letter form with every tone choice, asks lowercaseForm for the
 * bytes, derives the upper-case bytes from those and stores both under the composed scalar. Most
 * forms are a base byte followed by a byte for the mark and tone together; some letters have a
 * single byte of their own.
 */
#include "BrelinEngine/VniWindowsTable.h"

#include "BrelinEngine/Letter.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"

#include <array>
#include <utility>

namespace brelin::VniWindowsTable {

namespace {

// The byte of each tone after a plain vowel, ơ or ư.
unsigned char toneByte(Tone tone) {
    switch (tone) {
    case Tone::acute:
        return 0xF9;
    case Tone::grave:
        return 0xF8;
    case Tone::hook:
        return 0xFB;
    case Tone::tilde:
        return 0xF5;
    case Tone::dot:
        return 0xEF;
    }
    return 0;
}

// Bytes indexed by tone (acute, grave, hook, tilde, dot).
using ToneBytes = std::array<unsigned char, 5>;
// Indexed by the numeric value of Tone, so these arrays depend on the enum's order and must change
// with it.
constexpr ToneBytes iBytes{0xED, 0xEC, 0xE6, 0xF3, 0xF2};
constexpr ToneBytes circumflexBytes{0xE1, 0xE0, 0xE5, 0xE3, 0xE4};
constexpr ToneBytes breveBytes{0xE9, 0xE8, 0xFA, 0xFC, 0xEB};

std::string bytes(std::initializer_list<unsigned char> values) {
    std::string out;
    for (unsigned char b : values)
        out.push_back(static_cast<char>(b));
    return out;
}

// The VNI Windows bytes of a lower-case letter, or no value when the letter stays as it is.
std::optional<std::string> lowercaseForm(char32_t base, std::optional<Mark> mark, std::optional<Tone> tone) {
    auto b = static_cast<unsigned char>(base);
    // The 0 for a missing tone is only a filler: the arrays are read only where a tone is set.
    std::size_t t = tone ? static_cast<std::size_t>(*tone) : 0;
    if (!mark) {
        if (!tone)
            return std::nullopt;
        // A toned i is one byte, not base plus tone: í is 0xED alone, while á is 0x61 0xF9.
        if (base == U'i')
            return bytes({iBytes[t]});
        if (base == U'y' && *tone == Tone::dot)
            return bytes({0xEE});
        if (base == U'a' || base == U'e' || base == U'o' || base == U'u' || base == U'y')
            return bytes({b, toneByte(*tone)});
        return std::nullopt;
    }
    switch (*mark) {
    case Mark::circumflex:
        return bytes({b, tone ? circumflexBytes[t] : static_cast<unsigned char>(0xE2)});
    case Mark::breve:
        return bytes({b, tone ? breveBytes[t] : static_cast<unsigned char>(0xEA)});
    case Mark::horn: {
        // Any horned base other than o is taken as u. The tone byte follows the horned byte: ớ is
        // 0xF4 0xF9.
        unsigned char horned = base == U'o' ? 0xF4 : 0xF6;
        return tone ? bytes({horned, toneByte(*tone)}) : bytes({horned});
    }
    case Mark::stroke:
        // đ takes no tone, so those five combinations produce no entry.
        if (tone)
            return std::nullopt;
        return bytes({0xF1});
    }
    return std::nullopt;
}

// Upper-casing works byte by byte: ASCII letters, and 0xE0–0xFF down by 0x20.
std::string upperBytes(std::string lower) {
    // Both bytes of a pair change: ấ is 0x61 0xE1 and Ấ is 0x41 0xC1.
    for (char& c : lower) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z')
            c = static_cast<char>(b - 0x20);
        else if (b >= 0xE0)
            c = static_cast<char>(b - 0x20);
    }
    return lower;
}

} // namespace

const std::unordered_map<char32_t, std::string>& encoded() {
    static const std::unordered_map<char32_t, std::string> table = [] {
        // 13 forms with 6 tone choices make 78; dropping the 6 plain vowels and the 5 toned đ
        // leaves 67, or 134 in both cases.
        static const std::array<std::pair<char32_t, std::optional<Mark>>, 13> forms{{
            {U'a', std::nullopt},
            {U'a', Mark::circumflex},
            {U'a', Mark::breve},
            {U'e', std::nullopt},
            {U'e', Mark::circumflex},
            {U'i', std::nullopt},
            {U'o', std::nullopt},
            {U'o', Mark::circumflex},
            {U'o', Mark::horn},
            {U'u', std::nullopt},
            {U'u', Mark::horn},
            {U'y', std::nullopt},
            {U'd', Mark::stroke},
        }};
        std::unordered_map<char32_t, std::string> all;
        for (const auto& [base, mark] : forms)
            for (std::optional<Tone> tone : VietnameseCharacters::tones()) {
                std::optional<std::string> lower = lowercaseForm(base, mark, tone);
                if (!lower)
                    continue;
                for (bool upper : {false, true}) {
                    // The key is the first scalar of the composed text, which relies on each
                    // combination having a precomposed character.
                    char32_t letter =
                        unicode::firstScalar(VietnameseCharacters::compose(Letter(base, mark, upper), tone));
                    all.emplace(letter, unicode::fromLatin1(upper ? upperBytes(*lower) : *lower));
                }
            }
        return all;
    }();
    return table;
}

} // namespace brelin::VniWindowsTable

/*
 * Expands a compact table of rows into a map from precomposed letters to their TCVN3 bytes. The
 * map is built on the first call of `bytes` and shared by later ones; each row yields its untoned
 * pair, if it has bytes for one, and then its toned letters in both cases.
 */
#include "BrelinEngine/Tcvn3Table.h"

#include "BrelinEngine/Letter.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"

#include <array>
#include <optional>

namespace brelin::Tcvn3Table {

namespace {

struct Row {
    char32_t base;
    std::optional<Mark> mark;
    // The bytes of the upper-case untoned letter and the lower-case one (0: the plain vowel, which
    // TCVN3 writes as ASCII), then the toned lower-case letters in TCVN3's own order.
    unsigned char upper, lower;
    std::array<unsigned char, 5> graveHookTildeAcuteDot;
};

// Seven rows with a mark give 14 untoned entries and twelve vowel rows give 120 toned ones, 134 in
// all. The zeros in the last row are placeholders for a consonant, which takes no tone.
constexpr std::array<Row, 13> rows{{
    {U'a', std::nullopt, 0, 0, {0xB5, 0xB6, 0xB7, 0xB8, 0xB9}},
    {U'a', Mark::breve, 0xA1, 0xA8, {0xBB, 0xBC, 0xBD, 0xBE, 0xC6}},
    {U'a', Mark::circumflex, 0xA2, 0xA9, {0xC7, 0xC8, 0xC9, 0xCA, 0xCB}},
    {U'e', std::nullopt, 0, 0, {0xCC, 0xCE, 0xCF, 0xD0, 0xD1}},
    {U'e', Mark::circumflex, 0xA3, 0xAA, {0xD2, 0xD3, 0xD4, 0xD5, 0xD6}},
    {U'i', std::nullopt, 0, 0, {0xD7, 0xD8, 0xDC, 0xDD, 0xDE}},
    {U'o', std::nullopt, 0, 0, {0xDF, 0xE1, 0xE2, 0xE3, 0xE4}},
    {U'o', Mark::circumflex, 0xA4, 0xAB, {0xE5, 0xE6, 0xE7, 0xE8, 0xE9}},
    {U'o', Mark::horn, 0xA5, 0xAC, {0xEA, 0xEB, 0xEC, 0xED, 0xEE}},
    {U'u', std::nullopt, 0, 0, {0xEF, 0xF1, 0xF2, 0xF3, 0xF4}},
    {U'u', Mark::horn, 0xA6, 0xAD, {0xF5, 0xF6, 0xF7, 0xF8, 0xF9}},
    {U'y', std::nullopt, 0, 0, {0xFA, 0xFB, 0xFC, 0xFD, 0xFE}},
    {U'd', Mark::stroke, 0xA7, 0xAE, {0, 0, 0, 0, 0}},
}};

// Must keep the order of the toned bytes in `Row`, which differs from that of `allTones`.
constexpr std::array<Tone, 5> tcvn3ToneOrder{Tone::grave, Tone::hook, Tone::tilde, Tone::acute, Tone::dot};

// Only the first scalar is kept, so the composed letter has to be a single precomposed one.
char32_t letter(char32_t base, std::optional<Mark> mark, bool upper, std::optional<Tone> tone) {
    return unicode::firstScalar(VietnameseCharacters::compose(Letter(base, mark, upper), tone));
}

} // namespace

const std::unordered_map<char32_t, unsigned char>& bytes() {
    static const std::unordered_map<char32_t, unsigned char> table = [] {
        std::unordered_map<char32_t, unsigned char> all;
        for (const Row& row : rows) {
            if (row.lower != 0) {
                all.emplace(letter(row.base, row.mark, false, std::nullopt), row.lower);
                all.emplace(letter(row.base, row.mark, true, std::nullopt), row.upper);
            }
            if (!Letter::isVowelBase(row.base))
                continue;
            // Both cases get the same byte: "á" and "Á" are both 0xB8, the fourth in the first
            // row.
            for (std::size_t t = 0; t < tcvn3ToneOrder.size(); ++t)
                for (bool upper : {false, true})
                    all.emplace(letter(row.base, row.mark, upper, tcvn3ToneOrder[t]),
                                row.graveHookTildeAcuteDot[t]);
        }
        return all;
    }();
    return table;
}

} // namespace brelin::Tcvn3Table

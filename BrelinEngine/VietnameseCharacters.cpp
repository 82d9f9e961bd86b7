/*
 * Builds Vietnamese letters from a base, a mark, a tone and a case, and takes them apart again.
 * composeSlowly holds the rule; composedTable runs it once for every combination over a to z, so
 * that composing is a lookup. The way back is derived from the same rule: parsed() composes the
 * valid combinations and keys them by the resulting scalar, and parse() reads them from an array
 * indexed by scalar. The tables fill on first use, parse() drawing on parsed(), which draws on
 * composedTable().
 */
#include "BrelinEngine/VietnameseCharacters.h"

#include "BrelinEngine/Unicode.h"

#include <array>
#include <vector>

namespace brelin::VietnameseCharacters {

namespace {

// The composition rule itself, without any table.
std::string composeSlowly(const Letter& letter, std::optional<Tone> tone) {
    // The mark has to be in letter.plain() already, as nothing here adds it. Form C then merges
    // the tone into the letter where Unicode has a single scalar for the two; otherwise, as with
    // "q", the tone stays a separate scalar.
    std::string piece = unicode::fromScalar(letter.plain());
    if (tone)
        unicode::appendScalar(piece, combiningCharacter(*tone));
    piece = unicode::nfc(piece);
    return letter.isUppercase ? unicode::toUpper(piece) : piece;
}

// Index of (mark, tone, case) for one base: 5 mark choices × 6 tone choices × 2 cases.
constexpr std::size_t markChoices = 5, toneChoices = 6, variants = markChoices * toneChoices * 2;

// Slot 0 of mark and tone means none, so the enum values move up by one. Mark value 1 with tone
// value 0 in upper case gives (2 * 6 + 1) * 2 + 1 = 27; the largest index is (4 * 6 + 5) * 2 + 1 =
// 59, the last of the 60 variants.
std::size_t variantIndex(std::optional<Mark> mark, std::optional<Tone> tone, bool upper) {
    std::size_t m = mark ? static_cast<std::size_t>(*mark) + 1 : 0;
    std::size_t t = tone ? static_cast<std::size_t>(*tone) + 1 : 0;
    return (m * toneChoices + t) * 2 + (upper ? 1 : 0);
}

const std::vector<std::string>& composedTable() {
    static const std::vector<std::string> table = [] {
        // Holds 26 * 60 = 1560 strings. Combinations that Vietnamese does not use are filled in
        // too, which keeps the index plain arithmetic.
        std::vector<std::string> all(26 * variants);
        for (char32_t base = U'a'; base <= U'z'; ++base)
            for (std::size_t m = 0; m < markChoices; ++m)
                for (std::size_t t = 0; t < toneChoices; ++t)
                    for (bool upper : {false, true}) {
                        std::optional<Mark> mark;
                        // Reverses the shift in variantIndex. Both rely on the enum values running
                        // from 0 without gaps, and a new mark or tone needs markChoices or
                        // toneChoices raised as well.
                        if (m > 0)
                            mark = static_cast<Mark>(m - 1);
                        std::optional<Tone> tone;
                        if (t > 0)
                            tone = static_cast<Tone>(t - 1);
                        all[(base - U'a') * variants + variantIndex(mark, tone, upper)] =
                            composeSlowly(Letter(base, mark, upper), tone);
                    }
        return all;
    }();
    return table;
}

} // namespace

const std::array<std::optional<Tone>, 6>& tones() {
    static const std::array<std::optional<Tone>, 6> choices{std::nullopt, Tone::acute, Tone::grave,
                                                            Tone::hook,   Tone::tilde, Tone::dot};
    return choices;
}

std::span<const Mark> markableBases(char32_t base) {
    // The arrays are static because the returned span only refers to them. Bases are expected in
    // lower case; any other value gets an empty span.
    static const std::array<Mark, 2> a{Mark::circumflex, Mark::breve};
    static const std::array<Mark, 1> e{Mark::circumflex};
    static const std::array<Mark, 2> o{Mark::circumflex, Mark::horn};
    static const std::array<Mark, 1> u{Mark::horn};
    static const std::array<Mark, 1> d{Mark::stroke};
    switch (base) {
    case U'a':
        return a;
    case U'e':
        return e;
    case U'o':
        return o;
    case U'u':
        return u;
    case U'd':
        return d;
    default:
        return {};
    }
}

void appendComposed(std::string& out, const Letter& letter, std::optional<Tone> tone) {
    // The table covers only a to z, and any other base would index outside it.
    if (letter.base >= U'a' && letter.base <= U'z')
        out += composedTable()[(letter.base - U'a') * variants +
                               variantIndex(letter.mark, tone, letter.isUppercase)];
    else
        out += composeSlowly(letter, tone);
}

std::string compose(const Letter& letter, std::optional<Tone> tone) {
    std::string out;
    appendComposed(out, letter, tone);
    return out;
}

const std::unordered_map<char32_t, Parsed>& parsed() {
    static const std::unordered_map<char32_t, Parsed> table = [] {
        std::unordered_map<char32_t, Parsed> all;
        for (char32_t base = U'a'; base <= U'z'; ++base) {
            std::vector<std::optional<Mark>> marks{std::nullopt};
            for (Mark m : markableBases(base))
                marks.push_back(m);
            for (std::optional<Mark> mark : marks)
                for (bool upper : {false, true})
                    for (std::optional<Tone> tone : tones()) {
                        // Entries are keyed by their first scalar, so a consonant whose tone
                        // stayed separate would share the key of the toneless letter.
                        if (tone && !Letter::isVowelBase(base))
                            continue;
                        Letter letter(base, mark, upper);
                        all.emplace(unicode::firstScalar(compose(letter, tone)), Parsed{letter, tone});
                    }
        }
        return all;
    }();
    return table;
}

std::optional<Parsed> parse(char32_t scalar) {
    // The converters parse every character of whole documents, so the entries are also laid out
    // by scalar (all of them lie below U+1F00).
    static const std::vector<std::optional<Parsed>> byScalar = [] {
        // A slot without a value means the scalar is not one of the letters, so a lookup needs no
        // hashing.
        std::vector<std::optional<Parsed>> all(0x1F00);
        for (const auto& [character, parts] : parsed())
            if (character < all.size())
                all[character] = parts;
        return all;
    }();
    if (scalar < byScalar.size())
        return byScalar[scalar];
    // Scalars from U+1F00 up have no slot and are looked up in the map itself.
    const auto& table = parsed();
    auto found = table.find(scalar);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

std::optional<Parsed> parse(std::string_view character) {
    if (character.empty())
        return std::nullopt;
    // A one-byte character is ASCII and already in form C, so normalising is skipped.
    if (character.size() == 1)
        return parse(static_cast<char32_t>(static_cast<unsigned char>(character[0])));
    // Form C makes both spellings parse alike: "e" with U+0323 and U+0302 becomes the single
    // scalar U+1EC7. Whatever still has several scalars, such as CR LF, is not a letter of the
    // table.
    std::u32string composed = unicode::scalars(unicode::nfc(character));
    if (composed.size() != 1)
        return std::nullopt;
    return parse(composed.front());
}

} // namespace brelin::VietnameseCharacters

/*
 * Checks the table that ties each Vietnamese character to its letter, mark, case and tone, in both
 * directions. Parsing goes from a character to its parts and composing goes back, and the round
 * trip over the whole table keeps the two in step. Fixed cases then cover input outside the table,
 * which parse answers with nullopt.
 */
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"

#include <gtest/gtest.h>

using namespace brelin;
using VietnameseCharacters::Parsed;

TEST(VietnameseCharacters, HoldsEveryLetterOnce) {
    // Twelve vowels (ă, â, ê, ô, ơ and ư included) with five tones or none, in two cases, make
    // 144. The twenty plain consonants and đ in two cases add 42, which gives 186.
    EXPECT_EQ(VietnameseCharacters::parsed().size(), 186u);
}

TEST(VietnameseCharacters, EveryEntryComposesBackToItsKeyAndItsDecompositionFindsIt) {
    for (const auto& [scalar, parts] : VietnameseCharacters::parsed()) {
        std::string character = unicode::fromScalar(scalar);
        EXPECT_EQ(VietnameseCharacters::compose(parts.letter, parts.tone), character);
        // The decomposed form holds several scalars, yet it has to find the same entry as the
        // single composed one.
        EXPECT_EQ(VietnameseCharacters::parse(unicode::nfd(character)), parts) << character;
    }
}

TEST(VietnameseCharacters, ParsesCharacters) {
    using L = Letter;
    // The decomposed ệ has its circumflex before its dot, the reverse of canonical order, so parse
    // cannot depend on the order of the marks. The rejected rows carry foreign marks (ǎ has a
    // caron, not a breve), or are a digit, two characters or none.
    struct Case {
        const char* character;
        std::optional<Parsed> expected;
    };
    const Case cases[] = {
        {"ặ", Parsed{L(U'a', Mark::breve, false), Tone::dot}},
        {"Ặ", Parsed{L(U'a', Mark::breve, true), Tone::dot}},
        {"đ", Parsed{L(U'd', Mark::stroke, false), std::nullopt}},
        {"Đ", Parsed{L(U'd', Mark::stroke, true), std::nullopt}},
        {"B", Parsed{L(U'b', std::nullopt, true), std::nullopt}},
        {"w", Parsed{L(U'w', std::nullopt, false), std::nullopt}},
        {"ỷ", Parsed{L(U'y', std::nullopt, false), Tone::hook}},
        {"é", Parsed{L(U'e', std::nullopt, false), Tone::acute}},
        {"e\u0302\u0323", Parsed{L(U'e', Mark::circumflex, false), Tone::dot}},
        {"ë", std::nullopt},
        {"ñ", std::nullopt},
        {"ç", std::nullopt},
        {"ǎ", std::nullopt},
        {"1", std::nullopt},
        {"ab", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VietnameseCharacters::parse(c.character), c.expected) << c.character;
}

TEST(VietnameseCharacters, ComposesLettersWithTones) {
    EXPECT_EQ(VietnameseCharacters::compose(Letter(U'o', Mark::horn, true), Tone::tilde), "Ỡ");
    // e takes no breve, so the mark is dropped while the tone stays.
    EXPECT_EQ(VietnameseCharacters::compose(Letter(U'e', Mark::breve, false), Tone::acute), "é");
    EXPECT_EQ(VietnameseCharacters::compose(Letter(U'd', Mark::stroke, true), std::nullopt), "Đ");
    EXPECT_EQ(VietnameseCharacters::compose(Letter(U'7', std::nullopt, false), std::nullopt), "7");
}

TEST(VietnameseCharacters, MarkableBases) {
    EXPECT_EQ(VietnameseCharacters::markableBases(U'a').size(), 2u);
    // The order of the marks matters here as well as their number: horn is the second one for o.
    EXPECT_EQ(VietnameseCharacters::markableBases(U'o')[1], Mark::horn);
    EXPECT_TRUE(VietnameseCharacters::markableBases(U'i').empty());
    EXPECT_TRUE(VietnameseCharacters::markableBases(U'y').empty());
}

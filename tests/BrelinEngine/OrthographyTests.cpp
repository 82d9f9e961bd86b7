/*
 * Checks the spelling rules for Vietnamese syllables: how letters split into initial, nucleus and
 * coda, which letter carries the tone, and whether the letters typed so far can still be part of a
 * real syllable. Test words are strings that letters() turns into Letter sequences. The tone is
 * not part of those sequences, so the plausibility test passes it separately.
 */
#include "BrelinEngine/Orthography.h"
#include "BrelinEngine/SyllableShape.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"

#include <gtest/gtest.h>

using namespace brelin;

namespace {

// The letters of a word written with precomposed marks and no tone ("thuyên", "ươi").
Letters letters(std::string_view word) {
    Letters out;
    unicode::forEachGrapheme(word, [&](std::string_view c) {
        // Only the letter of a parsed character is kept, so a tone written in a test word is lost:
        // "ghà" is tested as "gha".
        auto parsed = VietnameseCharacters::parse(c);
        out.push_back(parsed ? parsed->letter : Letter::fromKey(c));
    });
    return out;
}

} // namespace

TEST(Orthography, TableSizes) {
    EXPECT_EQ(Orthography::initials().size(), 29u);
    EXPECT_EQ(Orthography::codas().size(), 10u);
    EXPECT_EQ(Orthography::stopCodas().size(), 5u);
    EXPECT_EQ(Orthography::closableNuclei().size(), 24u);
    EXPECT_EQ(Orthography::openNuclei().size(), 32u);
    // The total matches its parts: 24 closable and 32 open nuclei make 56.
    EXPECT_EQ(Orthography::nuclei().size(), 56u);
}

TEST(SyllableShape, SplitsWithTheGlideRule) {
    struct Case {
        const char* word;
        // Half-open ranges of letter indexes. A missing part is an empty range placed where it
        // would start, as in "str", whose nucleus and coda are both {3, 3}.
        IndexRange initial, nucleus, coda;
        bool vowelAfterCoda;
    };
    // The i of "gi" and the u of "qu" belong to the initial only if another vowel follows. So
    // "gia" is gi + a, while "gin" is g + i + n and "gi" is g + i. The u must be unmarked: "qưa"
    // splits as q + ưa. In "hello" the coda takes "ll", and the final o falls in no range and is
    // reported by the flag alone.
    const Case cases[] = {
        {"", {0, 0}, {0, 0}, {0, 0}, false},        {"str", {0, 3}, {3, 3}, {3, 3}, false},
        {"qua", {0, 2}, {2, 3}, {3, 3}, false},     {"quyet", {0, 2}, {2, 4}, {4, 5}, false},
        {"gia", {0, 2}, {2, 3}, {3, 3}, false},     {"giuong", {0, 2}, {2, 4}, {4, 6}, false},
        {"gi", {0, 1}, {1, 2}, {2, 2}, false},      {"gin", {0, 1}, {1, 2}, {2, 3}, false},
        {"qu", {0, 1}, {1, 2}, {2, 2}, false},      {"qưa", {0, 1}, {1, 3}, {3, 3}, false},
        {"nghieng", {0, 3}, {3, 5}, {5, 7}, false}, {"hello", {0, 1}, {1, 2}, {2, 4}, true},
        {"oa", {0, 0}, {0, 2}, {2, 2}, false},
    };
    for (const Case& c : cases) {
        SyllableShape shape(letters(c.word));
        EXPECT_EQ(shape.initial, c.initial) << c.word;
        EXPECT_EQ(shape.nucleus, c.nucleus) << c.word;
        EXPECT_EQ(shape.coda, c.coda) << c.word;
        EXPECT_EQ(shape.hasVowelAfterCoda, c.vowelAfterCoda) << c.word;
    }
}

TEST(Orthography, ToneCarrierUnderBothPlacements) {
    struct Case {
        const char* word;
        int oldRule, modernRule; // -1: no carrier
    };
    // The two rules part only for open oa, oe and uy: "hoa" gives 1 under the old rule and 2 under
    // the modern one, but with a coda "hoan" gives 2 under both. "quy" does not differ, because
    // its u belongs to the initial. A marked vowel attracts the tone, and of two the later one
    // wins: index 3, the ơ, in "ngươi".
    const Case cases[] = {
        {"", -1, -1},    {"ng", -1, -1},  {"str", -1, -1},  {"gi", 1, 1},    {"gia", 2, 2}, {"giư", 2, 2},
        {"gin", 1, 1},   {"qua", 2, 2},   {"quy", 2, 2},    {"quôc", 2, 2},  {"hoa", 1, 2}, {"hoan", 2, 2},
        {"khoe", 2, 3},  {"thuy", 2, 3},  {"thuyên", 4, 4}, {"mua", 1, 1},   {"kia", 1, 1}, {"tui", 1, 1},
        {"mưa", 1, 1},   {"ngươi", 3, 3}, {"khuya", 3, 3},  {"ngoai", 3, 3}, {"uye", 1, 1}, {"nghiêng", 4, 4},
        {"hello", 1, 1}, {"oong", 1, 1},  {"uyt", 1, 1},    {"ươu", 1, 1},   {"uơ", 1, 1},  {"iêu", 1, 1},
    };
    for (const Case& c : cases) {
        // Carrier positions are unsigned and optional, so the table's -1 has to become an empty
        // optional.
        auto expect = [](int i) { return i < 0 ? std::nullopt : std::optional<std::size_t>(i); };
        EXPECT_EQ(Orthography::toneCarrierIndex(letters(c.word), false), expect(c.oldRule)) << c.word;
        EXPECT_EQ(Orthography::toneCarrierIndex(letters(c.word), true), expect(c.modernRule)) << c.word;
    }
}

TEST(Orthography, CanCompleteNucleus) {
    struct Case {
        const char* word;
        bool expected;
    };
    // The question is whether marks or letters still to come could make the nucleus valid, so
    // "tuong" passes with its marks missing, and so does a word with no vowel yet. A coda
    // restricts the choice: "ai" passes but "ain" fails, since nothing may close ai. The initial
    // is not judged: "kroong" passes here, although "kr" is refused by isPlausible() below.
    const Case cases[] = {
        {"", true},    {"ng", true},   {"tuong", true}, {"tươ", true},  {"ai", true},  {"ain", false},
        {"ăi", false}, {"oaa", false}, {"toâ", false},  {"tuân", true}, {"ưô", false}, {"uê", true},
        {"ôe", false}, {"oeo", true},  {"uyu", true},   {"oăn", true},  {"uơn", true}, {"kroong", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Orthography::canCompleteNucleus(letters(c.word)), c.expected) << c.word;
}

TEST(Orthography, IsPlausible) {
    struct Case {
        const char* word;
        std::optional<Tone> tone;
        bool expected;
    };
    // After a stop coda such as c, ch, p or t, the grave, hook and tilde tones are refused; "bac"
    // passes with acute, dot or no tone yet. Other codas do not restrict the tone in this way, as
    // "bam" with a grave shows. Agreement between initial and vowel is not enforced, so "ka" and
    // "ngha" pass.
    const Case cases[] = {
        {"", Tone::tilde, true},
        {"ng", {}, true},
        {"ngh", {}, true},
        {"tr", {}, true},
        {"str", {}, false},
        {"bc", {}, false},
        {"hello", {}, false},
        {"text", {}, false},
        {"bac", {}, true},
        {"bac", Tone::acute, true},
        {"bac", Tone::dot, true},
        {"bac", Tone::grave, false},
        {"bac", Tone::hook, false},
        {"bac", Tone::tilde, false},
        {"bach", Tone::hook, false},
        {"bak", Tone::grave, false},
        {"bap", Tone::tilde, false},
        {"bat", Tone::grave, false},
        {"bam", Tone::grave, true},
        {"bang", Tone::tilde, true},
        {"tuong", {}, true},
        {"tuyen", {}, true},
        {"gieng", {}, true},
        {"quoc", {}, true},
        {"hoai", {}, true},
        {"hoain", {}, false},
        {"ưu", {}, true},
        {"ưun", {}, false},
        {"ăi", {}, false},
        {"ai", {}, true},
        {"ghà", {}, true},
        {"ka", {}, true},
        {"ngha", {}, true},
        {"kr", {}, false},
        {"đr", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Orthography::isPlausible(letters(c.word), c.tone), c.expected) << c.word;
}

TEST(Orthography, CaseDoesNotMatter) {
    Letters upper = letters("TUONG");
    // Setting the flag directly makes the test independent of how letters() treats capital input.
    for (Letter& l : upper)
        l.isUppercase = true;
    EXPECT_TRUE(Orthography::isPlausible(upper, std::nullopt));
    EXPECT_EQ(Orthography::toneCarrierIndex(upper, false),
              Orthography::toneCarrierIndex(letters("tuong"), false));
}

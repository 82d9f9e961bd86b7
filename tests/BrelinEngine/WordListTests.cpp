/*
 * Follows user-supplied words from raw text to answers: normalization lowers, composes and splits
 * them, the word list parses each into letters and one tone, and two queries then test typed
 * letters against the entries. contains asks for a whole word, while canBecome asks whether more
 * typing could still lead to one. A randomized test holds both queries to a plain scan of the
 * entries. The last test checks that a configuration compares its literal words as a normalized
 * set.
 */
#include "BrelinEngine/Configuration.h"
#include "BrelinEngine/VietnameseWordList.h"
#include "BrelinEngine/WordListNormalization.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace brelin;

namespace {

// Shortens the expected letters below; with only a base given, the letter is lower-case and has no
// mark.
Letter l(char32_t base, std::optional<Mark> mark = std::nullopt, bool upper = false) {
    return {base, mark, upper};
}

} // namespace

TEST(WordListNormalization, ComposesLowersAndSplitsAtWhiteSpace) {
    using V = std::vector<std::string>;
    // Empty and blank strings add no words, and the repeated ĐẮK comes out twice, so duplicates
    // are not removed at this stage.
    EXPECT_EQ(WordListNormalization::words({"  Krông\tMlô\n", "", "   ", "ĐẮK  ĐẮK"}),
              (V{"krông", "mlô", "đắk", "đắk"}));
    EXPECT_EQ(WordListNormalization::words({"Kro\u0302ng"}), V{"krông"});
    // A no-break space and a line separator split words just as an ordinary space does.
    EXPECT_EQ(WordListNormalization::words({"a\u00A0b\u2028c"}), (V{"a", "b", "c"}));
    // Characters of several scalars, before and after lower-casing, stay whole.
    EXPECT_EQ(WordListNormalization::words({"Q\u0301 w\r\nX", "\u0130 Cos", "LIT9"}),
              (V{"q\u0301", "w", "x", "i\u0307", "cos", "lit9"}));
}

TEST(VietnameseWordList, ParsesWordsIntoLettersAndOneTone) {
    // One string holds six words and three survive: áà has two tones, k2 a digit and h-mông a
    // hyphen, and each such word is dropped whole.
    VietnameseWordList list({"Krông ĐắK áà k2 h-mông Mlô"});
    ASSERT_EQ(list.entries().size(), 3u);
    EXPECT_EQ(list.entries()[0],
              (VietnameseWordList::Entry{{l('k'), l('r'), l('o', Mark::circumflex), l('n'), l('g')},
                                         std::nullopt}));
    // The tone is lifted off the letter ắ and kept once for the whole word, while the breve stays
    // with its letter.
    EXPECT_EQ(list.entries()[1],
              (VietnameseWordList::Entry{{l('d', Mark::stroke), l('a', Mark::breve), l('k')}, Tone::acute}));
    EXPECT_EQ(list.entries()[2].letters.size(), 3u);
}

TEST(VietnameseWordList, ContainsAndCanBecome) {
    VietnameseWordList list({"Krông"});
    Letters krong{l('k'), l('r'), l('o', Mark::circumflex), l('n'), l('g')};
    EXPECT_TRUE(list.contains(krong, std::nullopt));
    // The tone has to match exactly here; a word without a tone is not found under one.
    EXPECT_FALSE(list.contains(krong, Tone::acute));
    Letters upper{l('k', {}, true), l('r', {}, true), l('o', Mark::circumflex, true), l('n'), l('g')};
    EXPECT_TRUE(list.contains(upper, std::nullopt));

    // A missing mark can still be typed later, so a plain o may lead to ô. A different mark, such
    // as the horn below, rules the word out.
    EXPECT_TRUE(list.canBecome(Letters{l('k'), l('r'), l('o')}, std::nullopt));
    EXPECT_TRUE(list.canBecome(Letters{l('k', {}, true), l('r'), l('o')}, std::nullopt));
    EXPECT_FALSE(list.canBecome(Letters{l('k'), l('r'), l('o', Mark::horn)}, std::nullopt));
    // A tone already typed must be the word's own, and krông has none.
    EXPECT_FALSE(list.canBecome(Letters{l('k'), l('r'), l('o')}, Tone::acute));
    EXPECT_TRUE(list.canBecome(Letters{}, std::nullopt));
    EXPECT_TRUE(list.canBecome(krong, std::nullopt));
    // Six letters cannot lead to a word of five.
    EXPECT_FALSE(list.canBecome(Letters{l('k'), l('r'), l('o'), l('n'), l('g'), l('s')}, std::nullopt));

    VietnameseWordList toned({"đắk"});
    EXPECT_TRUE(toned.canBecome(Letters{l('d'), l('a')}, Tone::acute));
    // Having no tone yet leaves every tone open, so đắk is still within reach.
    EXPECT_TRUE(toned.canBecome(Letters{l('d'), l('a')}, std::nullopt));
    EXPECT_FALSE(toned.canBecome(Letters{l('d'), l('a')}, Tone::grave));
}

// The two questions answer as a plain scan of the entries would, whatever the list holds.
TEST(VietnameseWordList, AnswersAsAScanOfTheEntries) {
    using Entry = VietnameseWordList::Entry;
    auto scanContains = [](const std::vector<Entry>& entries, const Letters& typed,
                           std::optional<Tone> tone) {
        // Compares base and mark but leaves out isUppercase, since the case of the typed letters
        // must not affect the answer.
        return std::ranges::any_of(entries, [&](const Entry& e) {
            return e.tone == tone && e.letters.size() == typed.size() &&
                   std::ranges::equal(e.letters, typed, [](const Letter& a, const Letter& b) {
                       return a.base == b.base && a.mark == b.mark;
                   });
        });
    };
    auto scanCanBecome = [](const std::vector<Entry>& entries, const Letters& typed,
                            std::optional<Tone> tone) {
        return std::ranges::any_of(entries, [&](const Entry& e) {
            // Entries shorter than the typed letters are out, and a typed tone must equal the
            // entry's. No typed tone passes this check.
            if (e.letters.size() < typed.size() || (tone && tone != e.tone))
                return false;
            for (std::size_t i = 0; i < typed.size(); ++i)
                if (typed[i].base != e.letters[i].base ||
                    (typed[i].mark && typed[i].mark != e.letters[i].mark))
                    return false;
            return true;
        });
    };
    // Words over a few letters with every mark, some with a tone; typed words of the same letters.
    const std::vector<Letter> alphabet{
        l('a'), l('a', Mark::circumflex), l('a', Mark::breve),       l('o'), l('o', Mark::horn),
        l('d'), l('d', Mark::stroke),     l('n', std::nullopt, true)};
    // The fixed seed makes each run produce the same words, so the index printed on a failure
    // leads back to the same case.
    std::uint32_t seed = 7;
    auto next = [&seed](std::uint32_t bound) {
        // The unsigned product wraps by design. The low bits of such a generator repeat quickly,
        // so the result is taken from the upper half.
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % bound;
    };
    auto word = [&](std::size_t maxLength) {
        // Gives one to maxLength letters, never none; the empty case has to be added separately
        // below.
        Letters letters(1 + next(static_cast<std::uint32_t>(maxLength)));
        for (Letter& letter : letters)
            letter = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
        return letters;
    };
    auto tone = [&] { return next(3) == 0 ? std::optional<Tone>() : std::optional(allTones[next(5)]); };
    std::vector<Entry> entries;
    for (int i = 0; i < 60; ++i) {
        Letters letters = word(4);
        // The alphabet has an upper-case n. Entries are lowered to the form the list itself
        // stores, while typed words keep the capital and so test that case is ignored.
        for (Letter& letter : letters)
            letter.isUppercase = false;
        entries.push_back({letters, tone()});
    }
    VietnameseWordList list = VietnameseWordList::fromEntries(entries);
    for (int i = 0; i < 3000; ++i) {
        // Every fiftieth query is empty, which makes 60 of the 3000. The others run up to five
        // letters, one more than the longest entry, so overlong input is covered too.
        Letters typed = i % 50 == 0 ? Letters{} : word(5);
        std::optional<Tone> typedTone = tone();
        ASSERT_EQ(list.contains(typed, typedTone), scanContains(entries, typed, typedTone)) << i;
        ASSERT_EQ(list.canBecome(typed, typedTone), scanCanBecome(entries, typed, typedTone)) << i;
    }
}

TEST(VietnameseWordList, EmptyListAnswersNo) {
    VietnameseWordList empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.contains(Letters{}, std::nullopt));
    // No letters can become any word, but only if there is a word: the same query is true for the
    // list with one entry above.
    EXPECT_FALSE(empty.canBecome(Letters{}, std::nullopt));
}

TEST(Configuration, LiteralWordsAreNormalisedAndUnordered) {
    // Varies only the literal words, so any difference between two results comes from them.
    auto make = [](std::vector<std::string> literal) {
        return Configuration(InputMethod::telex, true, false, {}, {}, literal, true, false, true, false,
                             false);
    };
    EXPECT_EQ(make({"cos", "có"}), make({"có", "cos"}));
    // Cos and cos fold to the same word, and the set keeps one of them.
    EXPECT_EQ(*make({"Cos", "cos"}).literalWords, Configuration::WordSet{"cos"});
    EXPECT_NE(make({"cos"}), make({"có"}));
}

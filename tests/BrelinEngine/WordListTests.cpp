#include "BrelinEngine/Configuration.h"
#include "BrelinEngine/VietnameseWordList.h"
#include "BrelinEngine/WordListNormalization.h"

#include <gtest/gtest.h>

using namespace brelin;

namespace {

Letter l(char32_t base, std::optional<Mark> mark = std::nullopt, bool upper = false) {
    return {base, mark, upper};
}

} // namespace

TEST(WordListNormalization, ComposesLowersAndSplitsAtWhiteSpace) {
    using V = std::vector<std::string>;
    EXPECT_EQ(WordListNormalization::words({"  Krông\tMlô\n", "", "   ", "ĐẮK  ĐẮK"}),
              (V{"krông", "mlô", "đắk", "đắk"}));
    EXPECT_EQ(WordListNormalization::words({"Kro\u0302ng"}), V{"krông"});
    EXPECT_EQ(WordListNormalization::words({"a\u00A0b\u2028c"}), (V{"a", "b", "c"}));
}

TEST(VietnameseWordList, ParsesWordsIntoLettersAndOneTone) {
    VietnameseWordList list({"Krông ĐắK áà k2 h-mông Mlô"});
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[0],
              (VietnameseWordList::Entry{{l('k'), l('r'), l('o', Mark::circumflex), l('n'), l('g')},
                                         std::nullopt}));
    EXPECT_EQ(list.entries[1],
              (VietnameseWordList::Entry{{l('d', Mark::stroke), l('a', Mark::breve), l('k')}, Tone::acute}));
    EXPECT_EQ(list.entries[2].letters.size(), 3u);
}

TEST(VietnameseWordList, ContainsAndCanBecome) {
    VietnameseWordList list({"Krông"});
    Letters krong{l('k'), l('r'), l('o', Mark::circumflex), l('n'), l('g')};
    EXPECT_TRUE(list.contains(krong, std::nullopt));
    EXPECT_FALSE(list.contains(krong, Tone::acute));
    Letters upper{l('k', {}, true), l('r', {}, true), l('o', Mark::circumflex, true), l('n'), l('g')};
    EXPECT_TRUE(list.contains(upper, std::nullopt));

    EXPECT_TRUE(list.canBecome(Letters{l('k'), l('r'), l('o')}, std::nullopt));
    EXPECT_TRUE(list.canBecome(Letters{l('k', {}, true), l('r'), l('o')}, std::nullopt));
    EXPECT_FALSE(list.canBecome(Letters{l('k'), l('r'), l('o', Mark::horn)}, std::nullopt));
    EXPECT_FALSE(list.canBecome(Letters{l('k'), l('r'), l('o')}, Tone::acute));
    EXPECT_TRUE(list.canBecome(Letters{}, std::nullopt));
    EXPECT_TRUE(list.canBecome(krong, std::nullopt));
    EXPECT_FALSE(list.canBecome(Letters{l('k'), l('r'), l('o'), l('n'), l('g'), l('s')}, std::nullopt));

    VietnameseWordList toned({"đắk"});
    EXPECT_TRUE(toned.canBecome(Letters{l('d'), l('a')}, Tone::acute));
    EXPECT_TRUE(toned.canBecome(Letters{l('d'), l('a')}, std::nullopt));
    EXPECT_FALSE(toned.canBecome(Letters{l('d'), l('a')}, Tone::grave));
}

TEST(VietnameseWordList, EmptyListAnswersNo) {
    VietnameseWordList empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.contains(Letters{}, std::nullopt));
    EXPECT_FALSE(empty.canBecome(Letters{}, std::nullopt));
}

TEST(Configuration, LiteralWordsAreNormalisedAndUnordered) {
    auto make = [](std::vector<std::string> literal) {
        return Configuration(InputMethod::telex, true, false, {}, {}, literal, true, false, true, false,
                             false);
    };
    EXPECT_EQ(make({"cos", "có"}), make({"có", "cos"}));
    EXPECT_EQ(make({"Cos", "cos"}).literalWords, std::set<std::string>{"cos"});
    EXPECT_NE(make({"cos"}), make({"có"}));
}

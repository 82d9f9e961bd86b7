#include "BrelinEngine/ViqrDecoder.h"
#include "BrelinEngine/ViqrEncoder.h"
#include "BrelinEngine/ViqrMarks.h"

#include <gtest/gtest.h>

using namespace brelin;

namespace {

struct Case {
    std::string in;
    std::string out;
};

} // namespace

TEST(ViqrMarks, HornHasTwoCharactersWhenReading) {
    EXPECT_EQ(ViqrMarks::marksByCharacter().at(U'*'), Mark::horn);
    EXPECT_EQ(ViqrMarks::marksByCharacter().at(U'+'), Mark::horn);
    EXPECT_EQ(ViqrMarks::marks().at(Mark::horn), U'+');
    EXPECT_EQ(ViqrMarks::tonesByCharacter().size(), 5u);
    EXPECT_EQ(ViqrMarks::tones().at(Tone::grave), U'`');
}

TEST(ViqrDecoder, Decodes) {
    const Case cases[] = {
        {"Vie^.t Nam", "Việt Nam"},
        {"Vie^.t", "Việt"},    // "." right after a mark is a tone
        {"Ba.n", "Bạn"},       // no modifier in the word yet
        {"to^i.", "tôi."},     // the word has a modifier and "." does not follow a mark
        {"kho^ng?", "không?"}, // after a consonant
        {"khoe?", "khoẻ"},
        {"a\\.", "a."},
        {"ddi DDi Ddi dDi", "đi Đi Đi đi"},
        {"add", "add"},     // dd only at the start of a word
        {"a^^", "â^"},      // a second mark is literal
        {"a'^", "á^"},      // so is a mark after a tone
        {"a''", "á'"},      // and a second tone
        {"u*o*i", "ươi"},   // the asterisk is a horn too
        {"e( i^", "e( i^"}, // marks the base does not take
        {"A^'", "Ấ"},
        {"Vie^.T", "ViệT"},
        {"ê'", "ế"}, // letters already marked take modifiers
        {"á^", "á^"},
        {"e\u0302'", "ế"}, // also when written decomposed
        {"a\\'", "a'"},
        {"\\\\", "\\"},
        {"x\\", "x\\"},   // a final backslash is an ordinary character
        {"\\ddi", "ddi"}, // an escaped character does not start a word
        {"x.dd", "x.đ"},
        {"1'", "1'"}, // modifiers after a digit or punctuation are literal
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViqrDecoder::decode(c.in), c.out) << c.in;
}

TEST(ViqrEncoder, EncodesAndEscapes) {
    const Case cases[] = {
        {"Việt Nam.", "Vie^.t Nam."},
        {"tôi.", "to^i\\."},
        {"a^", "a\\^"},
        {"e(", "e("},   // e takes no breve
        {"u*", "u\\*"}, // the asterisk would be read as a horn
        {"\\", "\\\\"},
        {"Ấ ợ ư đi Đi", "A^' o+. u+ ddi DDi"},
        {"dd", "d\\d"}, // not đ
        {"Dd", "D\\d"},
        {"add", "add"}, // not at word start
        {"đd", "ddd"},
        {"á.", "a'."}, // a toned letter takes no more tones
        {"ơ+", "o++"}, // the letter already has a mark
        {"ê?", "e^\\?"},
        {"ñ 中 1'", "ñ 中 1'"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViqrEncoder::encode(c.in), c.out) << c.in;
}

/*
 * Checks conversion between the five supported text encodings, first with fixed examples and then
 * with round trips over generated text. VNI Windows and TCVN3 text is held as Latin-1 characters,
 * one for each legacy byte, so latin1() builds it from escapes. Round trips must return the
 * original exactly, except through TCVN3, where withToneCapitalsLowered() computes the expected
 * loss.
 */
#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"
#include "tests/BrelinEngine/SampleText.h"

#include <gtest/gtest.h>

using namespace brelin;

namespace {

std::string latin1(std::string_view bytes) {
    return unicode::fromLatin1(bytes);
}

// Upper-case toned vowels in lower case: what survives a trip through TCVN3.
std::string withToneCapitalsLowered(std::string_view text) {
    std::string out;
    unicode::forEachCharacter(text, [&](const unicode::Character& c) {
        auto parsed = VietnameseCharacters::parse(c.scalar);
        // All three conditions are needed. Capitals without a tone survive, since Ă has its own
        // byte and A is ASCII, but Á shares its byte with á and comes back small.
        if (parsed && parsed->tone && parsed->letter.isUppercase)
            out += unicode::toLower(c.text);
        else
            out += c.text;
    });
    return out;
}

} // namespace

TEST(TextEncoding, RawValues) {
    EXPECT_EQ(allCases<TextEncoding>().size(), 5u);
    for (TextEncoding e : allCases<TextEncoding>())
        EXPECT_EQ(fromRawValue<TextEncoding>(rawValue(e)), e);
    EXPECT_EQ(fromRawValue<TextEncoding>("unicodeDecomposed"), TextEncoding::unicodeDecomposed);
    EXPECT_EQ(fromRawValue<TextEncoding>("VIQR"), std::nullopt);
    EXPECT_EQ(fromRawValue<TextEncoding>(""), std::nullopt);
}

TEST(TextConverter, Converts) {
    using enum TextEncoding;
    struct Case {
        std::string text;
        TextEncoding source, target;
        std::string expected;
    };
    // Converting to the same encoding is not always a plain copy, as the first row shows.
    // Characters that the target cannot express are kept rather than dropped or replaced. In the
    // VIQR row, "^." after e is read as circumflex and dot below, giving ệ, which TCVN3 writes as
    // the single byte D6.
    const Case cases[] = {
        {"Vie\u0302\u0323t", unicode, unicode, "Việt"}, // composes
        {"Vie\u0302\u0323t", unicodeDecomposed, vniWindows, latin1("Vie\xE4t")},
        {"ệ", unicode, unicodeDecomposed, "e\u0323\u0302"},
        {"đường", unicode, vniWindows, latin1("\xF1\xF6\xF4\xF8ng")},
        {"TIẾNG Việt", unicode, tcvn3, latin1("TI\xD5NG Vi\xD6t")},
        {latin1("TI\xD5NG"), tcvn3, unicode, "TIếNG"}, // TCVN3 loses the capital
        {"ĂÂÊÔƠƯĐ", unicode, tcvn3, latin1("\xA1\xA2\xA3\xA4\xA5\xA6\xA7")},
        {latin1("Vie\xE4t Nam, \xF1\xF6\xF4\xF8ng"), vniWindows, vniWindows,
         latin1("Vie\xE4t Nam, \xF1\xF6\xF4\xF8ng")},
        {latin1("o\xE2 \xF4"), vniWindows, unicode, "ô ơ"},
        {latin1("Vi\xD6t Nam"), tcvn3, vniWindows, latin1("Vie\xE4t Nam")},
        {"Vie^.t Nam", viqr, tcvn3, latin1("Vi\xD6t Nam")},
        {latin1("\xF1i"), vniWindows, viqr, "ddi"},
        {"plain 123, ASCII!", vniWindows, tcvn3, "plain 123, ASCII!"},
        {"ñ 中", unicode, tcvn3, "ñ 中"}, // not Vietnamese: kept
        {"", viqr, unicode, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextConverter::convert(c.text, c.source, c.target), c.expected)
            << c.text << " " << rawValue(c.source) << " → " << rawValue(c.target);
}

TEST(TextConverter, EncodeComposesFirst) {
    // The input has three code points but only one entry in the table, so a lookup made before
    // composing would miss it.
    EXPECT_EQ(TextConverter::encode("e\u0302\u0323", TextEncoding::tcvn3), latin1("\xD6"));
    EXPECT_EQ(TextConverter::encode("e\u0302\u0323", TextEncoding::viqr), "e^.");
}

// Every letter, mark and tone in both cases, with punctuation, digits, spaces and line breaks.
class RoundTrip : public ::testing::TestWithParam<unsigned> {
protected:
    // Built anew for each test and seed, so no test sees text changed by another.
    std::string text = brelin::testing::SampleText(GetParam()).text(20000);
};

TEST_P(RoundTrip, ThroughVniWindowsGivesTheTextBack) {
    std::string vni = TextConverter::convert(text, TextEncoding::unicode, TextEncoding::vniWindows);
    // A letter such as ế lies beyond Latin-1, so one left unconverted is caught here even if the
    // trip back would hide it.
    EXPECT_TRUE(unicode::isLatin1(vni));
    EXPECT_EQ(TextConverter::convert(vni, TextEncoding::vniWindows, TextEncoding::unicode), text);
}

TEST_P(RoundTrip, ThroughViqrGivesTheTextBack) {
    // VIQR writes marks and tones with ASCII punctuation. The sample has syllables that end in a
    // vowel followed directly by "." or "?", and these must come back as punctuation, not as
    // tones.
    std::string viqr = TextConverter::convert(text, TextEncoding::unicode, TextEncoding::viqr);
    EXPECT_TRUE(unicode::isAscii(viqr));
    EXPECT_EQ(TextConverter::convert(viqr, TextEncoding::viqr, TextEncoding::unicode), text);
}

TEST_P(RoundTrip, ThroughTcvn3LowersOnlyTonedCapitals) {
    std::string tcvn3 = TextConverter::convert(text, TextEncoding::unicode, TextEncoding::tcvn3);
    EXPECT_TRUE(unicode::isLatin1(tcvn3));
    std::string expected = withToneCapitalsLowered(text);
    // If the text had no toned capitals, the comparison below would pass without testing the loss.
    ASSERT_NE(expected, text); // the sample has toned capitals to lose
    EXPECT_EQ(TextConverter::convert(tcvn3, TextEncoding::tcvn3, TextEncoding::unicode), expected);
}

TEST_P(RoundTrip, ThroughDecomposedUnicodeGivesTheTextBack) {
    std::string decomposed =
        TextConverter::convert(text, TextEncoding::unicode, TextEncoding::unicodeDecomposed);
    // Guards against a conversion that does nothing, which would also give the text back.
    EXPECT_NE(decomposed, text);
    EXPECT_EQ(TextConverter::convert(decomposed, TextEncoding::unicodeDecomposed, TextEncoding::unicode),
              text);
}

// Each of the four tests above runs once for each seed, 16 runs in all.
INSTANTIATE_TEST_SUITE_P(GeneratedText, RoundTrip, ::testing::Values(1u, 2u, 3u, 4u));

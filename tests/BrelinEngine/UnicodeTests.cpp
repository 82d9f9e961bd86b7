/*
 * Checks the text helpers on which the engine's Vietnamese handling rests: splitting into visible
 * characters, normalisation, case mapping, classification, decoding, white space and searching.
 * Strings are UTF-8 and compared byte for byte, so an expected value also fixes the normal form of
 * the result. Only canonicallyEqual() treats different spellings of one character as the same.
 */
#include "BrelinEngine/Unicode.h"

#include <gtest/gtest.h>

using namespace brelin;

TEST(Unicode, GraphemesKeepCombiningMarksAndCrLfTogether) {
    std::string decomposed = "e\u0302\u0323t";
    // Four code points but two characters, because both combining marks belong to the e.
    EXPECT_EQ(unicode::graphemes(decomposed), (std::vector<std::string_view>{"e\u0302\u0323", "t"}));
    EXPECT_EQ(unicode::graphemeCount("a\r\nb"), 3u);
    EXPECT_EQ(unicode::graphemeCount("việt"), 4u);
    // The skin tone modifier joins the emoji before it, so only x adds a second character.
    EXPECT_EQ(unicode::graphemeCount("👍🏽x"), 2u);
    EXPECT_EQ(unicode::graphemeCount(""), 0u);
}

TEST(Unicode, SplitsOffFirstAndLastCharacters) {
    EXPECT_EQ(unicode::firstGrapheme("ệt"), "ệ");
    EXPECT_EQ(unicode::firstGrapheme("\r\nx"), "\r\n");
    EXPECT_EQ(unicode::lastGrapheme("vie\u0302\u0323"), "e\u0302\u0323");
    EXPECT_EQ(unicode::dropFirstGraphemes("việt", 2), "ệt");
    // Dropping more characters than there are leaves an empty string.
    EXPECT_EQ(unicode::dropFirstGraphemes("ab", 5), "");
    EXPECT_EQ(unicode::dropLastGrapheme("việt"), "việ");
    EXPECT_TRUE(unicode::isSingleGrapheme("e\u0302"));
    EXPECT_FALSE(unicode::isSingleGrapheme("ab"));
}

TEST(Unicode, NormalisesAndComparesCanonically) {
    EXPECT_EQ(unicode::nfc("e\u0302\u0323"), "ệ");
    // Canonical order sorts marks by combining class, and the dot below (220) comes before the
    // circumflex (230), whatever order was typed.
    EXPECT_EQ(unicode::nfd("ệ"), "e\u0323\u0302");
    EXPECT_TRUE(unicode::canonicallyEqual("ệ", "e\u0302\u0323"));
    EXPECT_TRUE(unicode::canonicallyEqual("ệ", "e\u0323\u0302"));
    EXPECT_FALSE(unicode::canonicallyEqual("ệ", "ê"));
}

TEST(Unicode, MapsCaseFully) {
    EXPECT_EQ(unicode::toUpper("đường"), "ĐƯỜNG");
    EXPECT_EQ(unicode::toLower("ĐẮK"), "đắk");
    // One letter becomes two, so case mapping cannot assume that the length stays the same.
    EXPECT_EQ(unicode::toUpper("ß"), "SS");
    EXPECT_EQ(unicode::toUpper("abc"), "ABC");
}

TEST(Unicode, CharacterProperties) {
    EXPECT_TRUE(unicode::isLetter("ư"));
    EXPECT_FALSE(unicode::isLetter("1"));
    EXPECT_TRUE(unicode::isWhitespace("\r\n"));
    EXPECT_TRUE(unicode::isWhitespace("\u00A0"));
    EXPECT_TRUE(unicode::isPunctuation("."));
    EXPECT_TRUE(unicode::isSymbol("$"));
    EXPECT_TRUE(unicode::isSymbol("+"));
    // Escape is a control character, not punctuation.
    EXPECT_FALSE(unicode::isPunctuation("\x1B"));
    EXPECT_TRUE(unicode::isUppercaseLetter("Đ"));
    EXPECT_FALSE(unicode::isUppercaseLetter("đ"));
    EXPECT_TRUE(unicode::isNumber("٣"));
}

TEST(Unicode, ValidatesUtf8) {
    std::size_t offset = 0;
    EXPECT_TRUE(unicode::isValidUtf8("việt"));
    EXPECT_FALSE(unicode::isValidUtf8("ab\xC3", &offset));
    // C3 opens a two-byte sequence that never ends; the offset is that of its first byte, after
    // "ab".
    EXPECT_EQ(offset, 2u);
    EXPECT_EQ(unicode::fromLatin1("a\xE2"), "aâ");
}

TEST(Unicode, FindsAndRemovesWhiteSpaceCharacters) {
    EXPECT_TRUE(unicode::isBlank(""));
    EXPECT_TRUE(unicode::isBlank(" \t\r\n\u00A0\u2028\u3000"));
    EXPECT_FALSE(unicode::isBlank("  x "));
    EXPECT_FALSE(unicode::isBlank("\u200B")); // zero width space is a format character
    EXPECT_EQ(unicode::removingWhitespace(" v\u00A0n\t"), "vn");
    EXPECT_EQ(unicode::removingWhitespace("Việt Nam"), "ViệtNam");
}

TEST(Unicode, DecodesUtf16InEitherByteOrder) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes, at which a plain literal would be cut off. The flag is
    // true for big-endian input, so here C7 1E reads as U+1EC7, ệ.
    EXPECT_EQ(unicode::fromUtf16("a\0\xC7\x1E"s, false), "aệ");
    EXPECT_EQ(unicode::fromUtf16("\0a\x1E\xC7"s, true), "aệ");
    // A surrogate pair: D83D and DE00 give 10000 + 3D × 400 + 200 = 1F600, all in hexadecimal.
    EXPECT_EQ(unicode::fromUtf16("\xD8\x3D\xDE\x00"s, true), "😀");
    EXPECT_EQ(unicode::fromUtf16(""s, true), "");
    // Failure is an empty optional, unlike the empty string returned for empty input. The three
    // failing inputs are an odd byte count, a high surrogate with nothing after it, and a pair in
    // the wrong order.
    EXPECT_FALSE(unicode::fromUtf16("a"s, false));
    EXPECT_FALSE(unicode::fromUtf16("\x3D\xD8"s, false));
    EXPECT_FALSE(unicode::fromUtf16("\x00\xDC\x00\xD8"s, false));
}

TEST(Unicode, FoldsCaseAndDiacriticsForSearching) {
    struct Case {
        std::string_view text, part;
        bool contains;
    };
    // Removing combining marks is not enough for "Đà", because đ has no canonical decomposition
    // and must be mapped to d separately. An empty search part is found.
    for (const Case& c : std::vector<Case>{{"Việt Nam", "viet", true},
                                           {"VIỆT NAM", "iệt n", true},
                                           {"Đà Nẵng", "da nang", true},
                                           {"hoà", "hòa", true}, // both fold to hoa
                                           {"Việt Nam", "nom", false},
                                           {"Việt Nam", "", true}})
        EXPECT_EQ(unicode::containsIgnoringCaseAndDiacritics(c.text, c.part), c.contains)
            << c.text << " / " << c.part;
}

TEST(Unicode, TrimsWhiteSpaceAtBothEnds) {
    // The no-break space between the words stays, since only the ends are trimmed.
    EXPECT_EQ(unicode::trimmingWhitespace(" \t viet\u00A0nam \u3000"), "viet\u00A0nam");
    EXPECT_EQ(unicode::trimmingWhitespace("   "), "");
}

TEST(Unicode, ComparesForSortingWithoutRegardToCase) {
    // Comparing bytes would put "Bravo" first, as capital B (42) is below small a (61) in ASCII.
    EXPECT_LT(unicode::compareCaseInsensitive("atom", "Bravo"), 0);
    EXPECT_GT(unicode::compareCaseInsensitive("zed", "Bravo"), 0);
    EXPECT_EQ(unicode::compareCaseInsensitive("Notes", "notes"), 0);
}

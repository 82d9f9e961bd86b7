/*
 * Pins the byte tables and the decoding of two legacy Vietnamese font encodings, VNI Windows and
 * TCVN3. Legacy bytes are written as escapes and widened by latin1() to text in which each byte
 * becomes the character of the same code, the form decode() reads. Expected results are ordinary
 * UTF-8. The last test ties decodeBytes(), which takes the raw bytes, to decode() on the widened
 * text.
 */
#include "BrelinEngine/LegacyDecoding.h"
#include "BrelinEngine/Tcvn3Table.h"
#include "BrelinEngine/Unicode.h"

#include <gtest/gtest.h>

using namespace brelin;

namespace {

std::string latin1(std::string_view bytes) {
    return unicode::fromLatin1(bytes);
}

} // namespace

TEST(Tcvn3Table, TellingBytes) {
    struct Case {
        std::string letter;
        unsigned char byte;
    };
    const Case cases[] = {
        {"ă", 0xA8}, {"â", 0xA9}, {"ê", 0xAA}, {"ô", 0xAB}, {"ơ", 0xAC}, {"ư", 0xAD}, {"đ", 0xAE},
        {"Ă", 0xA1}, {"Â", 0xA2}, {"Ê", 0xA3}, {"Ô", 0xA4}, {"Ơ", 0xA5}, {"Ư", 0xA6}, {"Đ", 0xA7},
        {"à", 0xB5}, {"á", 0xB8}, {"ạ", 0xB9}, {"ặ", 0xC6}, {"ấ", 0xCA}, {"ẻ", 0xCE}, {"ể", 0xD3},
        {"ĩ", 0xDC}, {"ỏ", 0xE1}, {"ố", 0xE8}, {"ợ", 0xEE}, {"ủ", 0xF1}, {"ự", 0xF9}, {"ỳ", 0xFA},
        {"ỵ", 0xFE}, {"Á", 0xB8}, {"Ặ", 0xC6}, {"Ỵ", 0xFE},
    };
    const auto& bytes = Tcvn3Table::bytes();
    // Twelve vowel letters with six tone states give 72 forms; dropping the six plain ones and
    // adding đ leaves 67, and both cases make 134.
    EXPECT_EQ(bytes.size(), 134u);
    for (const Case& c : cases) {
        auto found = bytes.find(unicode::firstScalar(c.letter));
        ASSERT_NE(found, bytes.end()) << c.letter;
        EXPECT_EQ(found->second, c.byte) << c.letter;
    }
    EXPECT_FALSE(bytes.contains(U'a'));
    EXPECT_FALSE(bytes.contains(U'A'));
}

TEST(LegacyDecoding, MapsHaveTheirKeys) {
    EXPECT_EQ(LegacyDecoding::vniWindows().keys().size(), 134u);
    // A toned capital shares the byte of its small letter (Á and á are both B8), so the 60 toned
    // capitals add no keys: 134 - 60 = 74.
    EXPECT_EQ(LegacyDecoding::tcvn3().keys().size(), 74u);
}

TEST(LegacyDecoding, DecodesGreedilyTwoCharactersBeforeOne) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // In "đường", F6 and F4 form no pair, so F6 is ư alone; F4 and F8 do, giving ờ.
    const Case vni[] = {
        {"o\xE2", "ô"},    // a pair
        {"\xF4", "ơ"},     // the same second byte alone is a letter of its own
        {"\xF4\xF9", "ớ"}, // one letter, not ơ and a stray byte
        {"\xD4\xD8", "Ờ"},
        {"A\xC2", "Â"},
        {"a\xEB", "ặ"},
        {"\xF1\xF6\xF4\xF8ng", "đường"},
        {"Vie\xE4t Nam", "Việt Nam"},
        {"\xF2 \xCE \xD1", "ị Ỵ Đ"},
        {"plain ASCII, 123\r\n", "plain ASCII, 123\r\n"},
        {"\xF9", "ù"}, // a tone byte with nothing before it is no letter
    };
    for (const Case& c : vni)
        EXPECT_EQ(LegacyDecoding::decode(latin1(c.bytes), LegacyDecoding::vniWindows()), c.text) << c.text;

    // TCVN3 has no base-plus-tone pairs here: "a" before B8 stays a separate letter, giving "aá".
    const Case tcvn3[] = {
        {"\xB8", "á"},         {"\xA1\xA2\xA3\xA4\xA5\xA6\xA7", "ĂÂÊÔƠƯĐ"},
        {"ti\xD5ng", "tiếng"}, {"T\xAAN", "TêN"},
        {"a\xB8", "aá"},       {"plain ASCII", "plain ASCII"},
    };
    for (const Case& c : tcvn3)
        EXPECT_EQ(LegacyDecoding::decode(latin1(c.bytes), LegacyDecoding::tcvn3()), c.text) << c.text;
}

TEST(LegacyDecoding, LeavesCharactersBeyondLatin1Alone) {
    // Pasted text can mix real Unicode into legacy bytes; only keys are replaced.
    EXPECT_EQ(LegacyDecoding::decode("中a" + latin1("\xF9") + "e\u0301", LegacyDecoding::vniWindows()),
              "中áe\u0301");
    EXPECT_EQ(LegacyDecoding::decode("", LegacyDecoding::tcvn3()), "");
}

TEST(LegacyDecoding, DecodingBytesMatchesDecodingTheirText) {
    // Every byte followed by every byte: each pair key, each single key and each passing byte.
    std::string bytes;
    // The counters are int because an unsigned char would wrap at 255 and never end the loop.
    for (int first = 0; first < 256; ++first)
        for (int second = 0; second < 256; ++second) {
            bytes.push_back(static_cast<char>(first));
            bytes.push_back(static_cast<char>(second));
        }
    for (const auto* map : {&LegacyDecoding::vniWindows(), &LegacyDecoding::tcvn3()})
        EXPECT_EQ(LegacyDecoding::decodeBytes(bytes, *map), LegacyDecoding::decode(latin1(bytes), *map));
}

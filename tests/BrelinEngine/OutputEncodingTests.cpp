/*
 * Checks how Vietnamese text becomes VNI Windows text and how font names select that encoding. The
 * encoded form is still UTF-8, holding one Latin-1 character for each legacy byte, so expected
 * byte strings pass through bytes() before they are compared. The table tests fix single letters;
 * the encode() tests then apply them to whole words.
 */
#include "BrelinEngine/OutputEncoding.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VniWindowsTable.h"

#include <gtest/gtest.h>

using namespace brelin;

namespace {

std::string vni(std::string_view text) {
    return encode(OutputEncoding::vniWindows, text);
}
std::string bytes(std::string_view latin1) {
    return unicode::fromLatin1(latin1);
}

} // namespace

TEST(VniWindowsTable, HoldsTheTellingRows) {
    const auto& table = VniWindowsTable::encoded();
    EXPECT_EQ(table.size(), 134u);
    // In most rows the base letter stays and a second byte carries mark and tone together, as in
    // "a" + E1 for ấ. The letters ơ and ư have bytes of their own, to which a tone byte is added:
    // ờ is F4 F8. Forms of i such as ị are one byte.
    const std::pair<const char*, const char*> rows[] = {
        {"ấ", "a\xE1"},    {"Ấ", "A\xC1"}, {"ặ", "a\xEB"}, {"ờ", "\xF4\xF8"}, {"Ờ", "\xD4\xD8"},
        {"ự", "\xF6\xEF"}, {"ị", "\xF2"},  {"Ị", "\xD2"},  {"ỵ", "\xEE"},     {"Ỵ", "\xCE"},
        {"ý", "y\xF9"},    {"đ", "\xF1"},  {"Đ", "\xD1"},  {"â", "a\xE2"},    {"ă", "a\xEA"},
        {"ơ", "\xF4"},     {"ư", "\xF6"},  {"í", "\xED"},  {"ỉ", "\xE6"},     {"ẳ", "a\xFA"},
        {"ẵ", "a\xFC"},    {"ễ", "e\xE3"}, {"Ổ", "O\xC5"}, {"à", "a\xF8"},
    };
    for (const auto& [letter, form] : rows) {
        auto found = table.find(*unicode::onlyScalar(letter));
        ASSERT_NE(found, table.end()) << letter;
        EXPECT_EQ(found->second, bytes(form)) << letter;
    }
    for (const char* plain : {"a", "e", "i", "o", "u", "y", "d", "A"})
        EXPECT_FALSE(table.contains(*unicode::onlyScalar(plain))) << plain;
}

TEST(VniWindowsTable, AllFormsAreDistinct) {
    std::set<std::string> forms;
    for (const auto& [letter, form] : VniWindowsTable::encoded())
        forms.insert(form);
    // Two letters sharing a form could not be told apart when decoding.
    EXPECT_EQ(forms.size(), 134u);
}

TEST(OutputEncoding, EncodesText) {
    EXPECT_EQ(encode(OutputEncoding::unicode, "Việt Nam"), "Việt Nam");
    EXPECT_EQ(encode(OutputEncoding::unicode, bytes("a\xE2")), bytes("a\xE2"));
    EXPECT_EQ(vni("Việt Nam"), bytes("Vie\xE4t Nam"));
    EXPECT_EQ(vni("đường"), bytes("\xF1\xF6\xF4\xF8ng"));
    EXPECT_EQ(vni("ae iou 123, !"), "ae iou 123, !");
    // The ñ passes through because it is not in the table, although its code, F1, is also the form
    // of đ.
    EXPECT_EQ(vni("ñ 中"), "ñ 中");
    // The marks are in non-canonical order, so they must be composed to ệ before the lookup.
    EXPECT_EQ(vni("e\u0302\u0323"), bytes("e\xE4"));
    EXPECT_EQ(vni(""), "");
}

TEST(OutputEncoding, DetectsVniFonts) {
    using Names = std::vector<std::string>;
    // No names means no answer, while names without a match mean Unicode. One matching font is
    // enough. VNI counts in either case, but only at the start and followed by a separator, so
    // "VNITimes" does not match.
    EXPECT_EQ(detectedEncoding(Names{}), std::nullopt);
    EXPECT_EQ(detectedEncoding(Names{"Helvetica", "VNI-Times"}), OutputEncoding::vniWindows);
    EXPECT_EQ(detectedEncoding(Names{"vni avo"}), OutputEncoding::vniWindows);
    EXPECT_EQ(detectedEncoding(Names{"VNITimes"}), OutputEncoding::unicode);
    EXPECT_EQ(detectedEncoding(Names{"Times VNI"}), OutputEncoding::unicode);
}

TEST(OutputEncoding, RawValues) {
    EXPECT_EQ(fromRawValue<OutputEncoding>("vniWindows"), OutputEncoding::vniWindows);
    EXPECT_EQ(fromRawValue<OutputEncoding>("VNIWindows"), std::nullopt);
    EXPECT_EQ(fromRawValue<OutputEncoding>(""), std::nullopt);
    EXPECT_EQ(rawValue(OutputEncoding::unicode), "unicode");
    EXPECT_EQ(allCases<OutputEncoding>().size(), 2u);
}

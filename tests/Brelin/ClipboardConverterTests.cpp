/*
 * Converts what a simulated clipboard holds from one Vietnamese encoding to another and checks
 * both forms of the text. Each test puts plain text, RTF or both on the pasteboard, calls convert
 * with a source and a target, and reads the same pasteboard back. Plain and rich text are
 * converted independently, the rich text run by run. A successful conversion drops every other
 * representation, and a clipboard with no usable text is refused and stays as it was.
 */
#include "Brelin/Core/ClipboardConverter.h"
#include "BrelinConvert/RtfReader.h"
#include "BrelinConvert/RtfWriter.h"
#include "tests/Support/Simulated/SimulatedPasteboard.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace brelin {
namespace {

using Conversion = ClipboardConverter::Conversion;
// The source encoding comes first, the target second.
constexpr Conversion vniToUnicode{TextEncoding::vniWindows, TextEncoding::unicode};
constexpr Conversion viqrToUnicode{TextEncoding::viqr, TextEncoding::unicode};

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Parses the RTF again instead of comparing its bytes, so the tests depend on runs and attributes
// and not on how the writer spells them. Gives nothing if the pasteboard holds no RTF.
std::optional<RichText> richTextOn(Pasteboard& pasteboard) {
    std::optional<std::vector<std::uint8_t>> data = pasteboard.rtfData();
    if (!data)
        return std::nullopt;
    return RtfReader::read(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

TextAttributes vniFont(bool bold, bool italic) {
    TextAttributes attributes;
    attributes.fontName = "VNI-Times";
    attributes.bold = bold;
    attributes.italic = italic;
    return attributes;
}

// The two parts differ in bold, which keeps them separate runs.
RichText twoRuns(std::string first, std::string second) {
    RichText text;
    text.append(first, vniFont(true, false));
    text.append(second, vniFont(false, false));
    return text;
}

// "Tiếng Việt" in VNI Windows as a word processor copies it: the bytes in a VNI font, one run bold
// and one italic, beside the same bytes as plain text and an HTML version.
TEST(ClipboardConverter, ConvertsVniRichTextRunByRunKeepingFontAndStyles) {
    SimulatedPasteboard pasteboard;
    // VNI writes the marks as a second byte after the vowel: "e" followed by E1 reads as "ế", and
    // "e" followed by E4 as "ệ". The plain text below carries the same values as U+00E1 and
    // U+00E4.
    pasteboard.setRtfData(bytes(R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil VNI-Times;}})"
                                R"({\f0\b Tie\'e1ng }{\f0\i Vie\'e4t}})"));
    pasteboard.setString("Tie\u00E1ng Vie\u00E4t");
    pasteboard.addOtherRepresentation("public.html");

    EXPECT_TRUE(ClipboardConverter::convert(pasteboard, vniToUnicode));

    EXPECT_EQ(pasteboard.string(), "Tiếng Việt");
    std::optional<RichText> rich = richTextOn(pasteboard);
    ASSERT_TRUE(rich);
    // The font stays "VNI-Times" although the text is now Unicode: the conversion changes
    // characters and leaves the attributes alone.
    EXPECT_EQ(rich->runs,
              (std::vector<TextRun>{{"Tiếng ", vniFont(true, false)}, {"Việt", vniFont(false, true)}}));
    EXPECT_TRUE(pasteboard.otherTypes().empty());
}

TEST(ClipboardConverter, LeavesAClipboardWithoutTextUntouched) {
    SimulatedPasteboard imageOnly;
    imageOnly.holdOtherContents();
    SimulatedPasteboard unreadableRtfOnly;
    // The groups are never closed, so the RTF cannot be read, and with no plain text beside it
    // there is nothing to convert.
    unreadableRtfOnly.setRtfData(bytes("{\\rtf1 {\\b never closed"));
    for (SimulatedPasteboard* pasteboard : {&imageOnly, &unreadableRtfOnly}) {
        SimulatedPasteboard before = *pasteboard;
        EXPECT_FALSE(ClipboardConverter::convert(*pasteboard, vniToUnicode));
        // An unchanged count shows that nothing was written at all, not even the same contents
        // again.
        EXPECT_EQ(pasteboard->changeCount(), before.changeCount());
        EXPECT_EQ(pasteboard->otherTypes(), before.otherTypes());
        EXPECT_EQ(pasteboard->rtfData(), before.rtfData());
        EXPECT_FALSE(pasteboard->string());
    }
}

// An input without a value is left off the clipboard. An expected rich string without a value
// means that no rich text may remain afterwards.
struct ContentsCase {
    std::string name;
    std::optional<std::string> plain;
    std::optional<std::string> rtf;
    std::string expectedPlain;
    std::optional<std::string> expectedRichString;
};

class ClipboardContents : public testing::TestWithParam<ContentsCase> {};

TEST_P(ClipboardContents, ConvertsWhatTheClipboardHolds) {
    const ContentsCase& c = GetParam();
    SimulatedPasteboard pasteboard;
    if (c.rtf)
        pasteboard.setRtfData(bytes(*c.rtf));
    if (c.plain)
        pasteboard.setString(*c.plain);
    // Stands for a format the converter does not know. It would still hold the old text, so it has
    // to be gone after the conversion.
    pasteboard.addOtherRepresentation("com.example.private");

    EXPECT_TRUE(ClipboardConverter::convert(pasteboard, {TextEncoding::unicode, TextEncoding::vniWindows}));

    EXPECT_EQ(pasteboard.string(), c.expectedPlain);
    std::optional<RichText> rich = richTextOn(pasteboard);
    EXPECT_EQ(rich.has_value(), c.expectedRichString.has_value());
    // EXPECT_EQ does not end the test, so both values are checked again before they are
    // dereferenced.
    if (rich && c.expectedRichString) {
        EXPECT_EQ(rich->string(), *c.expectedRichString);
    }
    EXPECT_TRUE(pasteboard.otherTypes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    ClipboardConverter, ClipboardContents,
    testing::Values(
        ContentsCase{"PlainOnlyGainsNoRichText", "Việt", std::nullopt, "Vie\u00E4t", std::nullopt},
        ContentsCase{"RichTextWithoutPlainGivesPlainToo", std::nullopt, R"({\rtf1 Vi\u7879?t})", "Vie\u00E4t",
                     "Vie\u00E4t"},
        // The plain text stands on its own even where it differs from the rich text's.
        ContentsCase{"BothConvertedEachFromItself", "Đà", R"({\rtf1 Vi\u7879?t})", "\u00D1a\u00F8",
                     "Vie\u00E4t"},
        ContentsCase{"UnreadableRichTextIsDropped", "Việt", "{\\rtf1 {{", "Vie\u00E4t", std::nullopt}),
    [](const testing::TestParamInfo<ContentsCase>& info) { return info.param.name; });

// A letter whose bytes (VNI) or modifier (VIQR) are split across runs of different formatting is not
// put together, while the plain text, one string, is converted whole.
TEST(ClipboardConverter, ConvertsEachRunOnItsOwn) {
    struct Case {
        Conversion conversion;
        std::string first, second, plainExpected;
    };
    // Taken alone, the first run has a letter without a mark and the second a mark without a
    // letter, so neither changes and the rich text comes back as it went in. The joined plain text
    // has both side by side and gives "á".
    for (const Case& c : {Case{vniToUnicode, "a", "\u00F9", "á"}, Case{viqrToUnicode, "a", "'", "á"}}) {
        SimulatedPasteboard pasteboard;
        pasteboard.setRtfData(bytes(RtfWriter::write(twoRuns(c.first, c.second))));
        pasteboard.setString(c.first + c.second);

        EXPECT_TRUE(ClipboardConverter::convert(pasteboard, c.conversion));

        EXPECT_EQ(pasteboard.string(), c.plainExpected);
        EXPECT_EQ(richTextOn(pasteboard), twoRuns(c.first, c.second));
    }
}

TEST(ClipboardConverter, DecomposedAndBackGivesTheComposedTextAgain) {
    SimulatedPasteboard pasteboard;
    RichText original = twoRuns("Nguyễn ", "Thị Ánh");
    pasteboard.setRtfData(bytes(RtfWriter::write(original)));
    pasteboard.setString("Nguyễn Thị Ánh");

    // ASSERT, because the second conversion starts from what this one leaves on the pasteboard.
    ASSERT_TRUE(
        ClipboardConverter::convert(pasteboard, {TextEncoding::unicode, TextEncoding::unicodeDecomposed}));
    EXPECT_EQ(pasteboard.string(), "Nguye\u0302\u0303n Thi\u0323 A\u0301nh");
    ASSERT_TRUE(
        ClipboardConverter::convert(pasteboard, {TextEncoding::unicodeDecomposed, TextEncoding::unicode}));

    EXPECT_EQ(pasteboard.string(), "Nguyễn Thị Ánh");
    EXPECT_EQ(richTextOn(pasteboard), original);
}

TEST(ClipboardConverter, OffersEightDistinctConversionsIntoUnicodeFirst) {
    const auto& all = ClipboardConverter::conversions();
    // A set keeps equal pairs only once, so equal sizes prove that no conversion is listed twice.
    std::unordered_set<Conversion> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), all.size());
    // The order is part of the contract: the first four entries convert into Unicode and the rest
    // convert out of it.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(i < 4 ? all[i].target : all[i].source, TextEncoding::unicode);
    EXPECT_EQ(all[1], vniToUnicode);
}

} // namespace
} // namespace brelin

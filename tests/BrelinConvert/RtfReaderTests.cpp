#include "BrelinConvert/RtfReader.h"
#include "BrelinEngine/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace brelin {
namespace {

// The plain string of a document that must be readable.
std::string textOf(std::string_view rtf) {
    std::optional<RichText> text = RtfReader::read(rtf);
    EXPECT_TRUE(text) << rtf;
    return text ? text->string() : std::string();
}

TextAttributes withFont(std::string name) {
    TextAttributes attributes;
    attributes.fontName = std::move(name);
    return attributes;
}

struct TextCase {
    std::string_view rtf;
    std::string_view expected;
};

class RtfReaderText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderText, DecodesTheDocumentText) {
    EXPECT_EQ(unicode::nfc(textOf(GetParam().rtf)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, RtfReaderText,
    testing::Values(
        // Windows-1252 is the default; its 0x80–0x9F are not Latin-1's controls.
        TextCase{R"({\rtf1 caf\'e9 \'80\'96\'9f})", "café €–Ÿ"},
        TextCase{R"({\rtf1\ansi\ansicpg1252 \'e3\'f0\'fe})", "ãðþ"},
        // Windows-1258 spells Vietnamese letters with combining tone marks.
        TextCase{R"({\rtf1\ansi\ansicpg1258 Vi\'eat Nam \'f0\'e3 \'f0a\'ecy \'d0\'d5\'dd\'fe})",
                 "Viêt Nam đă đáy ĐƠƯ₫"},
        // A font of the Vietnamese character set reads its bytes as Windows-1258 in any document.
        TextCase{R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset163 Times;}}\f0\'f0{\f1\'f0}})", "ðđ"},
        // A font of the ANSI character set (as legacy Vietnamese fonts are) reads its bytes as
        // Windows-1252 even in a Vietnamese document.
        TextCase{
            R"({\rtf1\ansi\ansicpg1258{\fonttbl{\f0\fcharset0 VNI-Times;}{\f1 Arial;}}\f0\'f0{\f1\'f0}})",
            "ðđ"},
        // Bytes beyond ASCII written as they are read like escapes.
        TextCase{"{\\rtf1 caf\xe9}", "café"}));

INSTANTIATE_TEST_SUITE_P(
    UnicodeEscapes, RtfReaderText,
    testing::Values(TextCase{R"({\rtf1 Vi\u7879?t})", "Việt"},
                    // The fallback count tells how many characters to skip; an escape counts as one.
                    TextCase{R"({\rtf1\uc2 Vi\u7879\'ea\'e4t})", "Việt"},
                    TextCase{R"({\rtf1\uc0 Vi\u7879 t})", "Việt"},
                    TextCase{R"({\rtf1\uc3 \u7879\par xyz})", "ệz"},
                    // \uc belongs to its group.
                    TextCase{R"({\rtf1{\uc2 \u7879 ab}\u7879 cd})", "ệệd"},
                    // Negative numbers for the upper half of the plane; surrogate pairs beyond it.
                    TextCase{R"({\rtf1 \u-1?\u-10179?\u-8704?})", "\uFFFF😀"},
                    TextCase{R"({\rtf1 \u-10179?x\u-8704?})", "\uFFFDx\uFFFD"},
                    // A fallback cut short by a group does not eat the group's text.
                    TextCase{R"({\rtf1\uc2 \u7879{\b x}y})", "ệxy"}));

INSTANTIATE_TEST_SUITE_P(
    Structure, RtfReaderText,
    testing::Values(TextCase{R"({\rtf1 a\par b\line c\tab d\~e\{\}\\})", "a\nb\u2028c\td\u00A0e{}\\"},
                    // Line breaks in the file are not text; a backslash before one is a paragraph mark.
                    TextCase{"{\\rtf1 a\r\nb\\\nc}", "ab\nc"},
                    TextCase{R"({\rtf1 a{\*\generator Writer 1.0;}{\*\unknown{\nested x}y}b})", "ab"},
                    TextCase{R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}a{\header h}b})",
                             "ab"},
                    // Binary data may hold braces and backslashes.
                    TextCase{R"({\rtf1 a{\pict\bin4 {\}}}b})", "ab"},
                    TextCase{R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
                    // Text after the document's last brace is not part of it.
                    TextCase{"{\\rtf1 a}b}\0", "a"}));

TEST(RtfReader, KeepsFormattingPerGroupAndRun) {
    std::optional<RichText> text = RtfReader::read(
        R"({\rtf1\ansi\deff1{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1{\*\panose 0}Helvetica;})"
        R"({\f2\fnil VNI-Times;}}{\colortbl;\red255\green0\blue0;\red0\green0\blue128;})"
        R"(\pard\plain A{\b B{\i C}\f2\fs28\cf2 D}\ul E\ulnone\cf1 F\cf9 G\plain\f0 H})");
    ASSERT_TRUE(text);

    TextAttributes helvetica = withFont("Helvetica");
    TextAttributes bold = helvetica;
    bold.bold = true;
    TextAttributes boldItalic = bold;
    boldItalic.italic = true;
    TextAttributes vni = bold;
    vni.fontName = "VNI-Times";
    vni.fontHalfPoints = 28;
    vni.color = TextColor{0, 0, 128};
    TextAttributes underlined = helvetica;
    underlined.underline = true;
    TextAttributes red = helvetica;
    red.color = TextColor{255, 0, 0};
    EXPECT_EQ(text->runs, (std::vector<TextRun>{{"A", helvetica},
                                                {"B", bold},
                                                {"C", boldItalic},
                                                {"D", vni},
                                                {"E", underlined},
                                                {"F", red},
                                                {"G", helvetica},
                                                {"H", withFont("Times New Roman")}}));
}

TEST(RtfReader, ReadsToggleParametersAndFontNamesWithEscapes) {
    std::optional<RichText> text =
        RtfReader::read(R"({\rtf1{\fonttbl\f0 Ph\u244?ng;\f3 A\'3bB;}\f3\b\i\ul x\b0\i0\ul0 y\uldb z\f0 w})");
    ASSERT_TRUE(text);
    TextAttributes all = withFont("A;B");
    all.bold = all.italic = all.underline = true;
    TextAttributes underlined = withFont("A;B");
    underlined.underline = true;
    TextAttributes vietnameseName = withFont("Phông");
    vietnameseName.underline = true;
    EXPECT_EQ(text->runs, (std::vector<TextRun>{
                              {"x", all}, {"y", withFont("A;B")}, {"z", underlined}, {"w", vietnameseName}}));
}

TEST(RtfReader, TreatsWhatItCannotReadAsAbsent) {
    std::string deep = "{\\rtf1 " + std::string(100000, '{') + std::string(100000, '}') + "}";
    for (std::string_view rtf :
         {std::string_view(""), std::string_view("plain text"), std::string_view("  {\\rtf1 a}"),
          std::string_view("{\\rtf"), std::string_view("{\\rtf1 a"), std::string_view("{\\rtf1 {\\b a}"),
          std::string_view("{\\rtf1 a\\"), std::string_view("{\\html a}"),
          std::string_view("{\\rtf1 \\bin99999999999}"), std::string_view(deep)})
        EXPECT_FALSE(RtfReader::read(rtf)) << rtf.substr(0, 20);
}

TEST(RtfReader, SurvivesTruncatedEscapesAndHugeNumbers) {
    EXPECT_EQ(textOf(R"({\rtf1 a\'4xb})"), "a4xb");
    EXPECT_EQ(textOf(R"({\rtf1 \fs99999999999999999999 a\u99999999999?})"), "a\uFFFD");
    EXPECT_EQ(textOf(R"({\rtf1 \u-99999999999?x})"), "\uFFFDx");
}

// A long font name used by many runs is stored once, not once per run.
TEST(RtfReader, RunsShareTheirFontName) {
    std::string name(20000, 'N');
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0 " + name + ";}}";
    for (int i = 0; i < 200; ++i)
        rtf += i % 2 ? "{\\f0\\b x}" : "{\\f0 y}";
    rtf += "}";
    std::optional<RichText> text = RtfReader::read(rtf);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->runs.size(), 200u);
    for (const TextRun& run : text->runs) {
        EXPECT_EQ(run.attributes.fontName, name);
        EXPECT_TRUE(run.attributes.fontName.sharesStorageWith(text->runs[0].attributes.fontName));
    }
}

} // namespace
} // namespace brelin

/*
 * Reads RTF into runs of text with their attributes and compares them with runs built by hand. The
 * first two tests cover how groups, resets and toggles change the attributes from run to run, and
 * how the font and colour tables are looked up. The others check that damaged input gives no text
 * at all, and that runs share the storage of their font name.
 */
#include "BrelinConvert/RtfReader.h"
#include "BrelinEngine/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace brelin {
namespace {

TextAttributes withFont(std::string name) {
    TextAttributes attributes;
    attributes.fontName = std::move(name);
    return attributes;
}

TEST(RtfReader, KeepsFormattingPerGroupAndRun) {
    // "\deff1" makes Helvetica the font of "A", which names none. The colour table starts with an
    // empty entry, so "\cf1" is red and "\cf2" is the blue after it; "\cf9" has no entry and
    // leaves "G" without a colour.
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
    // Built on bold, not boldItalic: the group around "C" has closed and taken its italic with it,
    // while the bold of the outer group still holds for "D".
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
    // "\f0" changes the font alone, so the underline begun before "z" carries over to "w".
    vietnameseName.underline = true;
    EXPECT_EQ(text->runs, (std::vector<TextRun>{
                              {"x", all}, {"y", withFont("A;B")}, {"z", underlined}, {"w", vietnameseName}}));
}

TEST(RtfReader, TreatsWhatItCannotReadAsAbsent) {
    std::string deep = "{\\rtf1 " + std::string(100000, '{') + std::string(100000, '}') + "}";
    // Documents cut off inside a group, a control word or binary data give no value, rather than
    // the text read up to that point.
    for (std::string_view rtf :
         {std::string_view(""), std::string_view("plain text"), std::string_view("  {\\rtf1 a}"),
          std::string_view("{\\rtf"), std::string_view("{\\rtf1 a"), std::string_view("{\\rtf1 {\\b a}"),
          std::string_view("{\\rtf1 a\\"), std::string_view("{\\html a}"),
          std::string_view("{\\rtf1 \\bin99999999999}"), std::string_view(deep)})
        EXPECT_FALSE(RtfReader::read(rtf)) << rtf.substr(0, 20);
}

// A long font name used by many runs is stored once, not once per run.
TEST(RtfReader, RunsShareTheirFontName) {
    std::string name(20000, 'N');
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0 " + name + ";}}";
    // Bold alternates so that neighbouring runs differ and stay separate. With a copy of the name
    // in each, the 200 runs would hold 4,000,000 bytes of names.
    for (int i = 0; i < 200; ++i)
        rtf += i % 2 ? "{\\f0\\b x}" : "{\\f0 y}";
    rtf += "}";
    std::optional<RichText> text = RtfReader::read(rtf);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->runs.size(), 200u);
    for (const TextRun& run : text->runs) {
        EXPECT_EQ(run.attributes.fontName, name);
        // Equal names could still be separate copies, so the storage itself is compared.
        EXPECT_TRUE(run.attributes.fontName.sharesStorageWith(text->runs[0].attributes.fontName));
    }
}

} // namespace
} // namespace brelin

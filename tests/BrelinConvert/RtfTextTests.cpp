// How the text of a document reads. The reader and the document converter share one lexer and must
// read every document alike: each case is read by the reader, and read again after the converter
// has turned the document from Unicode into Unicode, which changes no text.

#include "BrelinConvert/RtfDocumentConverter.h"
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
    return text ? unicode::nfc(text->string()) : std::string();
}

struct TextCase {
    std::string_view rtf;
    std::string_view expected;
};

class RtfText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfText, ReadsAlikeInTheReaderAndTheConverter) {
    EXPECT_EQ(textOf(GetParam().rtf), GetParam().expected);
    std::expected<std::string, RtfError> converted = RtfDocumentConverter::convert(
        GetParam().rtf, TextEncoding::unicode, TextEncoding::unicode, FontMap());
    ASSERT_TRUE(converted) << GetParam().rtf;
    EXPECT_EQ(textOf(*converted), GetParam().expected) << *converted;
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, RtfText,
    testing::Values(
        // Windows-1252 is the default; its 0x80–0x9F are not Latin-1's controls.
        TextCase{R"({\rtf1 caf\'e9 \'80\'96\'9f})", "café €–Ÿ"},
        TextCase{R"({\rtf1\ansi\ansicpg1252 \'e3\'f0\'fe})", "ãðþ"},
        // Windows-1258 spells Vietnamese letters with combining tone marks.
        TextCase{R"({\rtf1\ansi\ansicpg1258 Vi\'eat Nam \'f0\'e3 \'f0a\'ecy \'d0\'d5\'dd\'fe})",
                 "Viêt Nam đă đáy ĐƠƯ₫"},
        // A font of the Vietnamese character set reads its bytes as Windows-1258 in any document.
        TextCase{R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset163 Times;}}\f0\'f0{\f1\'f0}})", "ðđ"},
        // So does a font that names the code page itself.
        TextCase{R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\cpg1258 Times;}}\f0\'f0{\f1\'f0}})", "ðđ"},
        // A font of the ANSI character set (as legacy Vietnamese fonts are) reads its bytes as
        // Windows-1252 even in a Vietnamese document.
        TextCase{
            R"({\rtf1\ansi\ansicpg1258{\fonttbl{\f0\fcharset0 VNI-Times;}{\f1 Arial;}}\f0\'f0{\f1\'f0}})",
            "ðđ"},
        // Bytes beyond ASCII written as they are read like escapes.
        TextCase{"{\\rtf1 caf\xe9}", "café"}));

INSTANTIATE_TEST_SUITE_P(
    UnicodeEscapes, RtfText,
    testing::Values(TextCase{R"({\rtf1 Vi\u7879?t})", "Việt"},
                    // The fallback count tells how many characters to skip; an escape counts as one.
                    TextCase{R"({\rtf1\uc2 Vi\u7879\'ea\'e4t})", "Việt"},
                    TextCase{R"({\rtf1\uc0 Vi\u7879 t})", "Việt"},
                    TextCase{R"({\rtf1\uc3 \u7879\par xyz})", "ệz"},
                    // So does an escaped backslash, and a \' without its digits.
                    TextCase{R"({\rtf1\uc2 \u233\\xy})", "éy"}, TextCase{R"({\rtf1 \u233\'zz})", "ézz"},
                    // \binN and its data are one fallback character.
                    TextCase{R"({\rtf1 \u233\bin2 xyz})", "éz"},
                    // \uc belongs to its group.
                    TextCase{R"({\rtf1{\uc2 \u7879 ab}\u7879 cd})", "ệệd"},
                    // A fallback cut short by a group does not eat the group's text.
                    TextCase{R"({\rtf1\uc2 \u7879{\b x}y})", "ệxy"},
                    // Negative numbers for the upper half of the plane; surrogate pairs beyond it,
                    // also across a line break in the file.
                    TextCase{R"({\rtf1 \u-1?\u-10179?\u-8704?})", "\uFFFF😀"},
                    TextCase{"{\\rtf1 \\u-10179?\r\n\\u-8704?}", "😀"},
                    // A half without its partner is U+FFFD where it stands, whatever comes between.
                    TextCase{R"({\rtf1 \u-10179?x\u-8704?})", "\uFFFDx\uFFFD"},
                    TextCase{R"({\rtf1 a\u-10179?b\u-9216?c})", "a\uFFFDb\uFFFDc"},
                    TextCase{R"({\rtf1 {\u-10179?}\u-8704?})", "\uFFFD\uFFFD"},
                    TextCase{R"({\rtf1 \u-10179?\b\u-8704?})", "\uFFFD\uFFFD"},
                    // Numbers beyond any code unit.
                    TextCase{R"({\rtf1 \fs99999999999999999999 a\u99999999999?})", "a\uFFFD"},
                    TextCase{R"({\rtf1 \u-99999999999?x})", "\uFFFDx"}));

INSTANTIATE_TEST_SUITE_P(
    Structure, RtfText,
    testing::Values(TextCase{R"({\rtf1 a\par b\line c\tab d\~e\{\}\\})", "a\nb\u2028c\td\u00A0e{}\\"},
                    // Line breaks in the file are not text; a backslash before one is a paragraph mark.
                    TextCase{"{\\rtf1 a\r\nb\\\nc}", "ab\nc"},
                    TextCase{R"({\rtf1 a{\*\generator Writer 1.0;}{\*\unknown{\nested x}y}b})", "ab"},
                    TextCase{R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}a{\header h}b})",
                             "ab"},
                    // Binary data may hold braces and backslashes.
                    TextCase{R"({\rtf1 a{\pict\bin4 {\}}}b})", "ab"},
                    TextCase{R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
                    // A \' without its two digits is nothing, and stays apart from what follows.
                    TextCase{R"({\rtf1 a\'4xb})", "a4xb"}, TextCase{R"({\rtf1 \'\u97?b})", "ab"},
                    // Text after the document's last brace is not part of it, and a byte-order mark
                    // before it is no hindrance.
                    TextCase{"{\\rtf1 a}b}\0", "a"}, TextCase{"\xEF\xBB\xBF{\\rtf1 a}", "a"}));

} // namespace
} // namespace brelin

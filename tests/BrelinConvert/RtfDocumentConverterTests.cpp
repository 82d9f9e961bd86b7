#include "BrelinConvert/RtfDocumentConverter.h"
#include "BrelinConvert/RtfReader.h"
#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"
#include "tests/BrelinConvert/PieceByPiece.h"
#include "tests/BrelinEngine/SampleText.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

struct Case {
    std::string_view name;
    std::string rtf;
    TextEncoding source, target;
    std::string expected; // the whole converted document
};

class RtfDocumentConversion : public ::testing::TestWithParam<Case> {};

TEST_P(RtfDocumentConversion, ChangesOnlyTheTextAndFontNames) {
    const Case& c = GetParam();
    std::expected<std::string, RtfError> converted =
        RtfDocumentConverter::convert(c.rtf, c.source, c.target, FontMap::legacyToUnicode());
    ASSERT_TRUE(converted) << c.name;
    EXPECT_EQ(*converted, c.expected) << c.name;
}

using enum TextEncoding;

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfDocumentConversion,
    ::testing::Values(
        // A letter and its mark byte join across an RTF line break, which is kept after the text.
        Case{"line break", "{\\rtf1 Vie\r\n\\'e4t}", vniWindows, unicode, "{\\rtf1 Vi\\u7879?t\r\n}"},
        // Text that starts with a letter after an undelimited control word gets a space.
        Case{"delimiter", "{\\rtf1\\b\\u7879?}", unicode, viqr, "{\\rtf1\\b e^.}"},
        // \uN with its fallback, under \uc0 and \uc2; the converter writes the fallbacks it needs.
        Case{"uc0", "{\\rtf1\\uc0 a\\u769 b}", unicodeDecomposed, unicode, "{\\rtf1\\uc0 \\u225 b}"},
        Case{"uc2", "{\\rtf1\\uc2 \\u7879??x}", unicode, viqr, "{\\rtf1\\uc2 e^.x}"},
        Case{"huge uc", "{\\rtf1\\uc2000000000 \\'e9}", unicode, unicode,
             "{\\rtf1\\uc2000000000 \\uc1\\u233?\\uc2000000000 }"},
        // Destinations that are not running text, and binary data, are copied byte for byte.
        Case{"verbatim", "{\\rtf1{\\*\\x \\'e1}{\\pict\\bin3 {\\}\\'e1}a\\'f9}", vniWindows, unicode,
             "{\\rtf1{\\*\\x \\'e1}{\\pict\\bin3 {\\}\\'e1}\\u225?}"},
        // Headers, footers and footnotes are text.
        Case{"header", "{\\rtf1{\\header a\\'f9}{\\footnote\\'d1}}", vniWindows, unicode,
             "{\\rtf1{\\header \\u225?}{\\footnote\\u272?}}"},
        // Font names are replaced; text in TCVN3's capitals-only fonts is upper-cased; symbol text stays.
        Case{"fonts",
             "{\\rtf1{\\fonttbl{\\f0 .VnTimeH;}{\\f1\\fcharset2 Symbol;}}\\f0 ti\\'d5ng {\\f1\\'b8}}", tcvn3,
             unicode,
             "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}\\f0 TI\\u7870?NG "
             "{\\f1\\'b8}}"},
        // A destination opened inside the font table holds no font: it is copied and sets nothing.
        Case{"destination in font table", "{\\rtf1{\\fonttbl{\\f0\\header\\fcharset163 X;}}\\f0\\'d0}",
             unicode, unicode, "{\\rtf1{\\fonttbl{\\f0\\header\\fcharset163 X;}}\\f0\\u208?}"},
        // A byte-order mark before the document is kept, as everything outside its text.
        Case{"byte-order mark", "\xEF\xBB\xBF{\\rtf1 Vie\\'e4t}", vniWindows, unicode,
             "\xEF\xBB\xBF{\\rtf1 Vi\\u7879?t}"},
        // Unicode text to a legacy encoding writes bytes.
        Case{"to vni", "{\\rtf1 Vi\\u7879?t {\\b \\'e1}}", unicode, vniWindows,
             "{\\rtf1 Vie\\'e4t {\\b a\\'f9}}"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name(info.param.name);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(RtfDocumentConverter, RefusesWhatIsNotAnRtfDocument) {
    for (std::string_view data : {"plain text", "{\\rtf1 {unclosed}", "{\\rtf1 }}extra"})
        EXPECT_EQ(RtfDocumentConverter::convert(data, vniWindows, unicode, FontMap()).has_value(),
                  data == "{\\rtf1 }}extra")
            << data;
}

TEST(RtfDocumentConverter, GivesTheTextForDetection) {
    EXPECT_EQ(RtfDocumentConverter::text("{\\rtf1{\\fonttbl{\\f0 VNI-Times;}}{\\*\\x y}Vie\\'e4t\\par}", 100),
              "Vie\u00E4t");
    // Bytes in the Vietnamese code page are Unicode already.
    EXPECT_EQ(RtfDocumentConverter::text("{\\rtf1{\\fonttbl{\\f0\\fcharset163 Arial;}}\\f0 \\'d0}", 100),
              "\u0110");
}

// The RTF of a plain text, its braces and backslashes escaped.
std::string rtfOf(std::string_view text) {
    std::string rtf = "{\\rtf1 ";
    for (char c : text) {
        if (c == '\\' || c == '{' || c == '}')
            rtf += '\\';
        rtf += c;
    }
    return rtf + "}";
}

// Stretches of text are cut into parts of a few kilobytes, and refused beyond 64 KiB.
constexpr RtfDocumentConverter::StretchLimits smallLimits{4 << 10, 64 << 10};

// Converts a document read piece by piece; the converted document, or the error.
std::expected<std::string, RtfError> convertedInPieces(RtfRead read, TextEncoding source) {
    RtfLexer lexer(std::move(read));
    std::string out;
    std::expected<void, RtfError> converted = RtfDocumentConverter::convert(
        lexer, source, unicode, FontMap(),
        [&out](std::string_view piece) -> std::expected<void, int> {
            out += piece;
            return {};
        },
        smallLimits);
    if (!converted)
        return std::unexpected(converted.error());
    return out;
}

// A long stretch of text is converted in parts, in bounded memory; the parts are cut where they
// convert exactly as the whole: after a space, but not after a VIQR escaped one (after "x\ " a "dd"
// is not at the start of a word), which here all spaces but one in twenty are.
TEST(RtfDocumentConverter, ConvertsALongStretchInPartsAsAWhole) {
    std::string text = brelin::testing::SampleText(5).text(40 << 10);
    std::ranges::replace(text, '\n', ' ');
    std::string viqrText = TextConverter::encode(text, viqr);
    for (std::size_t space = viqrText.find(' '), n = 0; space != std::string::npos;
         space = viqrText.find(' ', space + 4))
        if (++n % 20 != 0)
            viqrText.replace(space, 1, "\\ dd");
    std::string vniBytes = unicode::toLatin1(TextConverter::encode(text, vniWindows));
    for (auto [source, stretch] : {std::pair{viqr, viqrText}, std::pair{vniWindows, vniBytes}}) {
        std::expected<std::string, RtfError> converted =
            convertedInPieces(brelin::testing::readingInPieces(rtfOf(stretch), 1000), source);
        ASSERT_TRUE(converted) << rawValue(source);
        std::string expected = source == viqr ? TextConverter::decode(stretch, viqr)
                                              : TextConverter::decodeBytes(stretch, vniWindows);
        EXPECT_TRUE(RtfReader::read(*converted)->string() == expected) << rawValue(source);
    }
}

// A stretch with no space to cut at is refused once it is too long to hold, even from an input
// that never ends.
TEST(RtfDocumentConverter, RefusesAnEndlessStretchWithoutSpaces) {
    RtfRead endless = [start = std::string("{\\rtf1 ")](std::span<char> buffer) mutable {
        std::ranges::fill(buffer, 'a');
        std::size_t count = std::min(start.size(), buffer.size());
        std::copy_n(start.begin(), count, buffer.begin());
        start.erase(0, count);
        return std::expected<std::size_t, int>(buffer.size());
    };
    EXPECT_EQ(convertedInPieces(std::move(endless), vniWindows).error().kind, RtfError::Kind::longText);
}

} // namespace
} // namespace brelin

#include "BrelinConvert/RtfDocumentConverter.h"
#include "BrelinConvert/RtfReader.h"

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
    std::optional<std::string> converted =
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
             "{\\rtf1\\uc2000000000 {\\uc1\\u233?}}"},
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

} // namespace
} // namespace brelin

/*
 * Checks that EncodingDetector names the encoding of a text and says when it can't decide. Most
 * tests start from Unicode Vietnamese, convert it with TextConverter, and hand the result to
 * detect, so the right answer is known beforehand. The others give it text that is easily misread:
 * plain English, French in Latin-1, a cut UTF-8 sequence, and typographic punctuation. Both parts
 * of the answer matter, since a correct encoding that isn't decisive also fails.
 */
#include "BrelinEngine/EncodingDetector.h"
#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"
#include "tests/BrelinEngine/SampleText.h"

#include <gtest/gtest.h>

using namespace brelin;

namespace {

const std::string paragraph =
    "Tiếng Việt là ngôn ngữ chính thức của Việt Nam. Người dân ở mọi miền đều học đọc và viết bằng chữ "
    "Quốc ngữ từ khi còn nhỏ. Mùa thu năm ấy, chúng tôi về quê thăm ông bà, đi qua những cánh đồng lúa "
    "chín vàng; trời trong xanh và gió thổi nhẹ trên sông.\n";

// Full of vowels followed by punctuation, because VIQR writes tones that way: "me?" could be read
// as "mẻ" and "cafe'" as "café". A detector that merely counted such pairs would take this for
// VIQR.
const std::string english = "The quick brown fox jumps over the lazy dog. Is it me? I see. Don't you "
                            "agree? Go to the sea, e.g. at noon... Yes: a cafe' (or two) -- 100% fine!\n";

// The text as the bytes a file in that encoding holds.
std::string bytesOf(const std::string& text, TextEncoding encoding) {
    // For the two legacy encodings the converter's result holds one character per byte of the
    // file, so it is narrowed to Latin-1 to get the real bytes. The other encodings are used as
    // converted.
    std::string encoded = TextConverter::convert(text, TextEncoding::unicode, encoding);
    return encoding == TextEncoding::vniWindows || encoding == TextEncoding::tcvn3
               ? unicode::toLatin1(encoded)
               : encoded;
}

// Two copies on each side make the Vietnamese a small share of a short sample, so the English
// can't be allowed to outvote it.
std::string englishAround(const std::string& vietnamese) {
    return english + english + vietnamese + english + english;
}

} // namespace

// The samples run from two words to a generated document requested at twice prefixSize, which
// covers input longer than the detector's prefix. Upper case is tried separately because its
// letters have codes of their own.
TEST(EncodingDetector, FindsEachEncodingInManyKindsOfText) {
    const std::string samples[][2] = {
        {"short line", "Tiếng Việt\n"},
        {"one sentence", "Chúng tôi về quê thăm ông bà."},
        {"paragraph", paragraph},
        {"upper case", unicode::toUpper(paragraph)},
        {"long generated document", brelin::testing::SampleText(7).text(EncodingDetector::prefixSize * 2)},
    };
    for (TextEncoding encoding : allCases<TextEncoding>())
        for (const auto& [name, text] : samples)
            for (bool mixed : {false, true}) {
                EncodingDetection d =
                    EncodingDetector::detect(bytesOf(mixed ? englishAround(text) : text, encoding));
                EXPECT_EQ(d.encoding, encoding)
                    << rawValue(encoding) << ", " << name << (mixed ? ", mixed" : "");
                EXPECT_TRUE(d.isDecisive) << rawValue(encoding) << ", " << name << (mixed ? ", mixed" : "");
            }
}

// Pure ASCII, the empty string included, must be a decisive Unicode answer and not a refusal.
TEST(EncodingDetector, AsciiStaysUnicode) {
    for (const std::string& text :
         {english, std::string(), std::string("me. so? a. I see."), english + english}) {
        EncodingDetection d = EncodingDetector::detect(text);
        EXPECT_EQ(d.encoding, TextEncoding::unicode) << text;
        EXPECT_TRUE(d.isDecisive) << text;
    }
}

// The literal is split after some escapes because a hex escape takes in every hex digit that
// follows: "\xE7" joined to "aise" would swallow the a.
TEST(EncodingDetector, RefusesWhenNoReadingWinsAndGivesEveryScore) {
    // Latin-1 French: neither legacy encoding nor VIQR reads it as Vietnamese.
    EncodingDetection d = EncodingDetector::detect("Le caf\xE9 cr\xE8me \xE0 la fran\xE7"
                                                   "aise, tr\xE8s "
                                                   "appr\xE9"
                                                   "ci\xE9, co\xFBte cher.\n");
    EXPECT_FALSE(d.isDecisive);
    // An ASSERT, since the lines below index into the scores.
    ASSERT_EQ(d.scores.size(), 3u);
    for (const EncodingScore& score : d.scores)
        EXPECT_GT(score.words, 0u);
    // The best reading comes first, by plausible words; a tie is allowed.
    EXPECT_GE(d.scores[0].plausibleWords, d.scores[1].plausibleWords);
}

// The two added bytes begin a three-byte UTF-8 sequence. The second argument says whether the
// input is complete: with false the broken end is ignored, with true it rules out Unicode.
TEST(EncodingDetector, UnicodeIsDecidedByItsForm) {
    EXPECT_EQ(EncodingDetector::detect(paragraph).encoding, TextEncoding::unicode);
    EXPECT_EQ(EncodingDetector::detect(unicode::nfd(paragraph)).encoding, TextEncoding::unicodeDecomposed);
    // A sequence cut by the end of a prefix is not an error; at the end of a whole input it is.
    std::string cut = paragraph + "\xE1\xBB";
    EXPECT_EQ(EncodingDetector::detect(cut, false).encoding, TextEncoding::unicode);
    EXPECT_NE(EncodingDetector::detect(cut, true).encoding, TextEncoding::unicode);
}

// VIQR saved as UTF-8 with typographic punctuation: the characters beyond ASCII are not Vietnamese
// letters, so the letters decide, and VIQR reads them.
TEST(EncodingDetector, FindsViqrAmongTypographicPunctuation) {
    const std::string sentences[] = {
        "Bà tôi thường nói: “Ăn quả nhớ kẻ trồng cây” — câu ấy tôi nhớ mãi.\n",
        "Chiếc xe buýt chạy chậm qua cầu… hành khách ai cũng mệt mỏi.\n",
        "“Con đã làm bài tập chưa?” mẹ hỏi. “Dạ, con làm xong rồi ạ.”\n",
        "Cơn bão đi qua — cây đổ ngổn ngang, nhưng không ai bị thương.\n",
        "Anh nói nhỏ: ‘Mọi chuyện rồi sẽ ổn thôi’ – và tôi tin anh.\n",
    };
    for (const std::string& sentence : sentences) {
        std::string viqr = TextConverter::convert(sentence, TextEncoding::unicode, TextEncoding::viqr);
        EncodingDetection d = EncodingDetector::detect(viqr);
        EXPECT_EQ(d.encoding, TextEncoding::viqr) << viqr;
        EXPECT_TRUE(d.isDecisive) << viqr;
        // Converting back must restore the dashes and curly quotes too, not only the letters.
        EXPECT_EQ(TextConverter::convert(viqr, d.encoding, TextEncoding::unicode), sentence);
    }
}

// Text whose characters beyond ASCII are punctuation or letters of other languages stays Unicode
// unless VIQR clearly reads it better; one Vietnamese letter makes it Unicode at once.
TEST(EncodingDetector, KeepsOtherTextWithTypographicPunctuationAsUnicode) {
    // The last sample holds the VIQR spelling "Vie^.t", but also real letters such as "à", which
    // settle it.
    for (const std::string& text :
         {std::string("“Don’t worry,” she said — it’s fine… really. Is it? I see.\n"),
          std::string("Ça va? Señor Müller’s bar, naïve – “Straße” ¿no?\n"),
          "Vie^.t Nam là “Việt Nam” — " + english}) {
        EncodingDetection d = EncodingDetector::detect(text);
        EXPECT_EQ(d.encoding, TextEncoding::unicode) << text;
        EXPECT_TRUE(d.isDecisive) << text;
    }
}

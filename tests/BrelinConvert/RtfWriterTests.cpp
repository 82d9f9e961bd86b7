/*
 * Writes rich text as RTF and reads it back, expecting the same runs and attributes. The first
 * test does this for random texts put together from awkward pieces, font names and colours by the
 * helpers before it. The other two use fixed input and also look into the RTF itself, for the
 * spelling of escapes and for the font table. A failure of a round trip may therefore lie in the
 * writer or in the reader.
 */
#include "BrelinConvert/RtfReader.h"
#include "BrelinConvert/RtfWriter.h"
#include "BrelinEngine/Unicode.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

namespace brelin {
namespace {

// Pieces of text a run may be made of: Vietnamese in both normal forms, the characters RTF must
// escape, the marks it spells as control words, carriage returns, and characters beyond 16 bits.
constexpr std::array<std::string_view, 24> pieces{
    "Tiếng Việt ", "ĐƯỜNG ", "thuở ", "Nguyễn", "e\u0323\u0302", "a", " ",  "{", "}", "\\",
    ";",           "\n",     "\t",    "\u2028", "\u00A0",        "😀", "𠀀", "?", "0", "x1",
    "\u00E1",      "\u0001", "\r",    "\r\n",
};

// The last three names hold characters with a meaning in RTF or in its font table, so they come
// back whole only if the writer escapes names as well as text.
constexpr std::array<std::string_view, 8> fontNames{
    "", "Helvetica", "Times New Roman", "VNI-Times", "Phông chữ", "A;B", "Odd {\\} name", "Tab\tand\nline",
};

template <typename T> const T& pick(std::mt19937& random, const T* values, std::size_t count) {
    // Both bounds are inclusive, hence count - 1. The count must not be 0, as it would wrap round
    // to the largest std::size_t and index far beyond the array.
    return values[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
}

bool coin(std::mt19937& random) {
    return std::bernoulli_distribution(0.5)(random);
}

TextAttributes randomAttributes(std::mt19937& random) {
    TextAttributes a;
    a.fontName = pick(random, fontNames.data(), fontNames.size());
    a.fontHalfPoints = std::uniform_int_distribution(1, 400)(random);
    a.bold = coin(random);
    a.italic = coin(random);
    a.underline = coin(random);
    // About half of the runs get no colour, so its absence has to survive the round trip too.
    if (coin(random)) {
        // Drawn as int and then narrowed, because the standard does not allow the distribution to
        // be used with 8-bit types.
        std::uniform_int_distribution<int> component(0, 255);
        a.color = TextColor{static_cast<std::uint8_t>(component(random)),
                            static_cast<std::uint8_t>(component(random)),
                            static_cast<std::uint8_t>(component(random))};
    }
    return a;
}

RichText randomText(std::mt19937& random) {
    RichText text;
    // Zero runs is a wanted case: an empty text must also be written and read back.
    int runs = std::uniform_int_distribution(0, 8)(random);
    for (int r = 0; r < runs; ++r) {
        std::string piece;
        int length = std::uniform_int_distribution(1, 6)(random);
        for (int i = 0; i < length; ++i)
            piece += pick(random, pieces.data(), pieces.size());
        text.append(piece, randomAttributes(random));
    }
    return text;
}

TEST(RtfWriter, WrittenTextReadsBackWithTheSameRunsAndAttributes) {
    // A fixed seed makes a failing trial come up again in the next run.
    std::mt19937 random(20261216);
    for (int trial = 0; trial < 500; ++trial) {
        RichText text = randomText(random);
        std::string rtf = RtfWriter::write(text);
        // Letters beyond ASCII must leave the writer as escapes, so the file does not depend on a
        // code page for its raw bytes.
        ASSERT_TRUE(unicode::isAscii(rtf)) << rtf;
        std::optional<RichText> read = RtfReader::read(rtf);
        ASSERT_TRUE(read) << rtf;
        ASSERT_EQ(*read, text) << rtf;
    }
}

TEST(RtfWriter, EscapesTextAndSpellsMarksAsControlWords) {
    TextAttributes bold;
    bold.fontName = "Helvetica";
    bold.bold = true;
    RichText text;
    text.append("{a}\\\nb\tc ệ😀", bold);
    std::string rtf = RtfWriter::write(text);
    EXPECT_NE(rtf.find(R"(\{a\}\\\par)"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find(R"(b\tab c \u7879?\u-10179?\u-8704?)"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find(R"({\f0\fnil Helvetica;})"), std::string::npos) << rtf;
    EXPECT_EQ(RtfReader::read(rtf)->string(), "{a}\\\nb\tc ệ😀");
}

// Many distinct fonts and colours each get their own entry, in the order of first use.
TEST(RtfWriter, KeepsManyDistinctFontsAndColoursApart) {
    RichText text;
    for (int i = 0; i < 3000; ++i) {
        TextAttributes a;
        // 1500 names serve 3000 runs, so run 1500 must find the entry of "Font 0" again instead of
        // adding a new one.
        a.fontName = "Font " + std::to_string(i % 1500);
        // The two components are the low and high part of i, which makes the 3000 colours
        // distinct: 2999 gives 183 and 11.
        a.color = TextColor{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256), 0};
        text.append("x" + std::to_string(i), a);
    }
    std::string rtf = RtfWriter::write(text);
    // Entries are numbered from 0, so the last of the 1500 fonts is 1499.
    EXPECT_NE(rtf.find(R"({\f1499\fnil Font 1499;})"), std::string::npos);
    EXPECT_EQ(RtfReader::read(rtf), text);
}

} // namespace
} // namespace brelin

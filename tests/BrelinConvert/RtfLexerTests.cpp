/*
 * Checks how the lexer cuts RTF into tokens, which control word names and parameters it reports,
 * and which error it gives for input it must refuse. Most tests go through tokensOf(), which
 * drives next() to the end token and returns either the list or the first error. Several documents
 * are read twice, once whole and once in small pieces, because the result must not depend on how
 * the input arrives. The last test compares the nesting limit of the reader and the converter,
 * which must agree.
 */
#include "BrelinConvert/RtfDocumentConverter.h"
#include "BrelinConvert/RtfLexer.h"
#include "BrelinConvert/RtfReader.h"
#include "tests/BrelinConvert/PieceByPiece.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelin {
namespace {

using Kind = RtfToken::Kind;
using testing::readingInPieces;

// A token as a test compares it.
struct Piece {
    Kind kind;
    // An owned copy, because the same token object is filled again by the following next() while
    // earlier pieces are still kept.
    std::string raw;
    bool operator==(const Piece&) const = default;
};

// Lets GoogleTest print a mismatch as the kind's number and the raw text, such as "3:abc".
std::ostream& operator<<(std::ostream& out, const Piece& piece) {
    return out << static_cast<int>(piece.kind) << ":" << piece.raw;
}

// Every token up to the end, or the error; pieces of binary data and text are joined.
std::expected<std::vector<Piece>, RtfError> tokensOf(RtfLexer lexer) {
    std::vector<Piece> pieces;
    RtfToken token;
    do {
        // An error discards the pieces gathered so far, so a caller sees either a complete list or
        // the reason.
        if (std::expected<void, RtfError> read = lexer.next(token); !read)
            return std::unexpected(read.error());
        // Where such a run is split may depend on the size of the reads: "rest" may arrive as four
        // tokens when read byte by byte. Other kinds stay apart, so "\r" and "\n" remain two line
        // ends.
        if (!pieces.empty() && pieces.back().kind == token.kind &&
            (token.kind == Kind::text || token.kind == Kind::binary || token.kind == Kind::outside))
            pieces.back().raw += token.raw;
        else
            pieces.push_back({token.kind, std::string(token.raw)});
    } while (token.kind != Kind::end);
    return pieces;
}

TEST(RtfLexer, SplitsADocumentIntoTokens) {
    std::string document = "\xEF\xBB\xBF{\\rtf1\\b0 a\\'e9\\~{\\*\\x\\bin3 {\\}}\r\n\\u-10179?b}rest";
    std::vector<Piece> expected{
        {Kind::outside, "\xEF\xBB\xBF"},
        {Kind::groupStart, "{"},
        {Kind::controlWord, "\\rtf1"},
        {Kind::controlWord, "\\b0 "},
        {Kind::text, "a"},
        {Kind::hexByte, "\\'e9"},
        {Kind::controlSymbol, "\\~"},
        {Kind::groupStart, "{"},
        {Kind::controlSymbol, "\\*"},
        {Kind::controlWord, "\\x"},
        {Kind::controlWord, "\\bin3 "},
        {Kind::binary, "{\\}"},
        {Kind::groupEnd, "}"},
        {Kind::lineEnd, "\r"},
        {Kind::lineEnd, "\n"},
        {Kind::controlWord, "\\u-10179"},
        {Kind::text, "?b"},
        {Kind::groupEnd, "}"},
        {Kind::outside, "rest"},
        {Kind::end, ""},
    };
    EXPECT_EQ(tokensOf(RtfLexer(document)), expected);
    // Read one byte at a time, the document gives the same tokens.
    EXPECT_EQ(tokensOf(RtfLexer(readingInPieces(document, 1))), expected);
}

TEST(RtfLexer, ReadsTheNameAndParameterOfControlWords) {
    struct Case {
        std::string_view rtf, name;
        std::optional<int> parameter;
        bool isDelimited;
    };
    // A space after the word belongs to it and sets isDelimited. A hyphen without a digit behind
    // it is no parameter, and a number too large for int is held at 2147483647.
    for (const Case& c : {Case{"\\b", "b", std::nullopt, false}, Case{"\\fs24 ", "fs", 24, true},
                          Case{"\\u-8704?", "u", -8704, false}, Case{"\\li-x", "li", std::nullopt, false},
                          Case{"\\fs99999999999 ", "fs", 2147483647, true}}) {
        std::string document = "{\\rtf1 " + std::string(c.rtf) + "}";
        RtfLexer lexer(document);
        RtfToken token;
        // The first two tokens are the brace and "\rtf1 ", whose space is part of the control
        // word, so the third is the one under test.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(lexer.next(token));
        ASSERT_EQ(token.kind, Kind::controlWord) << c.rtf;
        EXPECT_EQ(token.name, c.name) << c.rtf;
        EXPECT_EQ(token.parameter, c.parameter) << c.rtf;
        EXPECT_EQ(token.isDelimited, c.isDelimited) << c.rtf;
    }
}

TEST(RtfLexer, NamesWhyADocumentCannotBeRead) {
    // The braces balance, so depth is the one thing wrong with this document.
    std::string deep = "{\\rtf1 " + std::string(100000, '{') + std::string(100000, '}') + "}";
    // With its backslash the word is one character longer than longestControlWord.
    std::string longWord = "{\\rtf1 \\" + std::string(RtfLexer::longestControlWord, 'x') + "}";
    using enum RtfError::Kind;
    // Even spaces before the first brace make a document notRtf. "\bin9 " asks for nine bytes
    // where two are left, which counts as unbalanced, like a missing brace.
    for (auto [document, kind] :
         {std::pair{std::string("plain text"), notRtf}, std::pair{std::string("  {\\rtf1 a}"), notRtf},
          std::pair{std::string("{\\rtf1 {a}"), unbalanced},
          std::pair{std::string("{\\rtf1 a\\"), unbalanced},
          std::pair{std::string("{\\rtf1 \\bin9 a}"), unbalanced}, std::pair{deep, tooDeep},
          std::pair{longWord, longControlWord}}) {
        EXPECT_EQ(tokensOf(RtfLexer(document)).error().kind, kind) << document.substr(0, 20);
        EXPECT_EQ(tokensOf(RtfLexer(readingInPieces(document, 1000))).error().kind, kind);
    }
}

TEST(RtfLexer, PassesOnAnErrorOfTheInput) {
    // The input fails at its first read; the error number must come out beside the kind.
    RtfLexer lexer([](std::span<char>) -> std::expected<std::size_t, int> { return std::unexpected(EIO); });
    EXPECT_EQ(tokensOf(std::move(lexer)).error(), (RtfError{RtfError::Kind::unreadable, EIO}));
}

// Groups nested as deep as the limit allows are read, by the reader and the converter alike; one
// more is refused by both, and said to be too deep.
TEST(RtfLexer, OneDepthLimitForReaderAndConverter) {
    // The outer group is itself one level, so depth - 1 braces are added: a depth of 3 gives
    // "{\rtf1 {{x}}}".
    auto nested = [](std::size_t depth) {
        return "{\\rtf1 " + std::string(depth - 1, '{') + "x" + std::string(depth - 1, '}') + "}";
    };
    std::string deepest = nested(RtfLexer::maximumDepth);
    std::string tooDeep = nested(RtfLexer::maximumDepth + 1);
    EXPECT_EQ(RtfReader::read(deepest)->string(), "x");
    EXPECT_TRUE(RtfDocumentConverter::convert(deepest, TextEncoding::vniWindows, TextEncoding::unicode, {}));
    // The reader returns an optional, so just its refusal can be checked; the converter's error
    // also tells why.
    EXPECT_FALSE(RtfReader::read(tooDeep));
    EXPECT_EQ(RtfDocumentConverter::convert(tooDeep, TextEncoding::vniWindows, TextEncoding::unicode, {})
                  .error()
                  .kind,
              RtfError::Kind::tooDeep);
}

} // namespace
} // namespace brelin

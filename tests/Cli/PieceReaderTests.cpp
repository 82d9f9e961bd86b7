#include "Brelin/Cli/PieceReader.h"
#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

using brelin::TextEncoding;
using brelin::cli::PieceReader;
using brelin::TextConverter::decode;
using brelin::TextConverter::decodeBytes;

namespace {

// A descriptor reading the bytes from the start.
int descriptorWith(std::string_view bytes) {
    int fd = memfd_create("pieces", 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string decoded(std::string_view text, TextEncoding source) {
    return source == TextEncoding::vniWindows || source == TextEncoding::tcvn3 ? decodeBytes(text, source)
                                                                               : decode(text, source);
}

} // namespace

// A line far longer than the longest piece and without white space is cut only where the pieces
// convert exactly as the whole line does.
TEST(PieceReader, CutsLongLinesOnlyWhereNothingJoinsAcrossTheCut) {
    struct Case {
        TextEncoding source;
        std::string unit; // repeated to make one line
    };
    const Case cases[] = {
        {TextEncoding::vniWindows, "a\xF9o\xE2\xF4\xF9"
                                   "D\xF1"
                                   "e\xE4"},
        {TextEncoding::tcvn3, "\xB8\xD5\xA7"
                              "a"},
        {TextEncoding::viqr, "a'e^.o+`dd,u+.Vie^.t-to^i.\\."},
        {TextEncoding::unicodeDecomposed, "a\u0301e\u0323\u0302o\u031B\u0300"},
        {TextEncoding::unicode, "ệ中a\u0301😀"},
    };
    for (const Case& c : cases)
        for (std::size_t longest : {std::size_t{7}, std::size_t{64}, std::size_t{1000}}) {
            std::string line;
            while (line.size() < 20 * longest)
                line += c.unit;
            int fd = descriptorWith(line + "\n" + line);
            PieceReader reader(fd, c.source, line.substr(0, 3), longest, 5);
            lseek(fd, 3, SEEK_SET);
            std::string joined, piece;
            std::size_t pieces = 0;
            while (auto more = reader.next(piece)) {
                if (!*more)
                    break;
                joined += decoded(piece, c.source);
                ++pieces;
            }
            close(fd);
            EXPECT_GT(pieces, 8u) << rawValue(c.source);
            EXPECT_TRUE(joined == decoded(line + "\n" + line, c.source))
                << rawValue(c.source) << ", " << longest;
        }
}

TEST(PieceReader, RefusesALineWithNowhereToCut) {
    // VIQR letters run on with marks: any cut could change how a later "." or "?" reads.
    std::string line;
    while (line.size() < 20 * 64)
        line += "vie^.tnam";
    int fd = descriptorWith(line);
    PieceReader reader(fd, TextEncoding::viqr, {}, 64);
    std::string piece;
    auto more = reader.next(piece);
    close(fd);
    ASSERT_FALSE(more.has_value());
    EXPECT_EQ(more.error(), EFBIG);
}

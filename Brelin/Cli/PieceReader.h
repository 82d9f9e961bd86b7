#pragma once

#include "BrelinEngine/TextEncoding.h"

#include <cstdint>
#include <expected>
#include <string>

namespace brelin::cli {

// Reads a file descriptor in pieces that end at a line end, so that text can be converted piece by
// piece in little memory whatever the size of the input. A line longer than `longestPiece` is cut
// instead at a place where the source encoding cannot join what comes before with what comes after
// (after white space; else, as the encoding allows, between two bytes that form no letter, between
// two characters, or after a character that ends a VIQR word), so every piece converts exactly as
// it would within the whole line. A line that offers no such place within 16 times `longestPiece`
// is refused with EFBIG rather than converted wrongly.
class PieceReader {
public:
    static constexpr std::size_t defaultReadSize = std::size_t{1} << 20;
    static constexpr std::size_t defaultLongestPiece = std::size_t{4} << 20;

    // `start` holds bytes already read from the descriptor (a prefix looked at to detect the
    // encoding); they come first. The sizes are the program's unless a test makes them small.
    PieceReader(int fd, TextEncoding source, std::string start = {},
                std::size_t longestPiece = defaultLongestPiece, std::size_t readSize = defaultReadSize)
        : fd_(fd), source_(source), longestPiece_(longestPiece), readSize_(readSize),
          buffer_(std::move(start)) {}

    // Fills `piece` with the next piece and returns true, or returns false at the end of the input;
    // an unreadable input gives the errno value.
    std::expected<bool, int> next(std::string& piece);

    // The byte offset in the input at which the last piece returned starts.
    std::uint64_t pieceOffset() const { return pieceOffset_; }

private:
    std::size_t cutPoint() const;
    std::size_t cutInLongLine() const;
    bool canCutBefore(std::size_t i) const;

    int fd_;
    TextEncoding source_;
    std::size_t longestPiece_;
    std::size_t readSize_;
    bool atEnd_ = false;
    std::string buffer_;
    std::uint64_t pieceOffset_ = 0;
    std::uint64_t consumed_ = 0;
};

} // namespace brelin::cli

#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace brelin::cli {

// Reads a file descriptor in pieces that end at a line end, so that text can be converted piece by
// piece in little memory whatever the size of the input. A line longer than `longestPiece` is cut
// after its last white space instead (or, lacking any, anywhere that does not split a UTF-8
// sequence), so memory stays bounded even for input without line breaks.
class PieceReader {
public:
    PieceReader(int fd, bool isUtf8) : fd_(fd), isUtf8_(isUtf8) {}

    // Fills `piece` with the next piece and returns true, or returns false at the end of the input;
    // an unreadable input gives the errno value.
    std::expected<bool, int> next(std::string& piece);

    // The byte offset in the input at which the last piece returned starts.
    std::uint64_t pieceOffset() const { return pieceOffset_; }

    static constexpr std::size_t readSize = std::size_t{1} << 20;
    static constexpr std::size_t longestPiece = std::size_t{4} << 20;

private:
    std::size_t cutPoint() const;
    std::size_t cutInLongLine() const;

    int fd_;
    bool isUtf8_;
    bool atEnd_ = false;
    std::string buffer_;
    std::uint64_t pieceOffset_ = 0;
    std::uint64_t consumed_ = 0;
};

} // namespace brelin::cli

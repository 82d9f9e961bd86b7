#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <sys/types.h>

namespace brelin::cli {

// An input that is read from its start a second time after a first look: a file by seeking back, a
// pipe or terminal by replaying what the first look kept of it (at most `longestKept` bytes; the
// first look ends there, as at the end of the input). The descriptor is opened once and not owned.
class RewindableInput {
public:
    static constexpr std::size_t longestKept = std::size_t{16} << 20;

    // `start` holds the first bytes, already read from the descriptor.
    RewindableInput(int fd, std::string start);

    // Reads further bytes into the buffer: how many (0 at the end), or the errno value.
    std::expected<std::size_t, int> read(std::span<char> buffer);
    // Whether the first look has read all that a pipe keeps.
    bool isFull() const { return isFull_; }
    // Starts again from the first byte. What is read from then on is not kept.
    std::expected<void, int> rewind();

private:
    int fd_;
    bool isSeekable_ = false;
    off_t afterStart_ = 0; // the offset after `start`, for an input that can seek
    std::string kept_;     // the start, and for a pipe everything read in the first look
    std::size_t at_ = 0;   // the next byte of `kept_` to hand out
    bool keeps_ = true;
    bool isFull_ = false;
};

} // namespace brelin::cli

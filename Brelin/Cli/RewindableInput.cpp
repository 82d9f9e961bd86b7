/*
 * Serves an input twice: read() for a first look, rewind(), then read() for the real pass. The
 * kept bytes are handed out before the descriptor is read again.
 */
#include "Brelin/Cli/RewindableInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace brelin::cli {

RewindableInput::RewindableInput(int fd, std::string start) : fd_(fd), kept_(std::move(start)) {
    struct stat info {};
    off_t offset = lseek(fd, 0, SEEK_CUR);
    // For a pipe lseek fails, so its input is kept in memory instead.
    isSeekable_ = fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode)) && offset >= 0;
    afterStart_ = offset;
}

std::expected<std::size_t, int> RewindableInput::read(std::span<char> buffer) {
    if (at_ < kept_.size()) {
        std::size_t count = std::min(buffer.size(), kept_.size() - at_);
        std::memcpy(buffer.data(), kept_.data() + at_, count);
        at_ += count;
        if (!keeps_ && at_ == kept_.size()) {
            // Replayed: not needed again.
            kept_ = std::string();
            at_ = 0;
        }
        return count;
    }
    bool keeps = keeps_ && !isSeekable_;
    if (keeps && kept_.size() >= longestKept) {
        isFull_ = true;
        return 0;
    }
    // Keeps the total within the limit: with 15 MiB kept, at most 1 MiB more is read.
    std::size_t want = keeps ? std::min(buffer.size(), longestKept - kept_.size()) : buffer.size();
    ssize_t count;
    do
        count = ::read(fd_, buffer.data(), want);
    while (count < 0 && errno == EINTR);
    if (count < 0)
        return std::unexpected(errno);
    if (keeps) {
        kept_.append(buffer.data(), static_cast<std::size_t>(count));
        // These bytes go to the caller now, so they count as handed out until rewind() sets the
        // position back.
        at_ = kept_.size();
    }
    return static_cast<std::size_t>(count);
}

std::expected<void, int> RewindableInput::rewind() {
    // Seeks to just after the start, which is replayed from memory. The second pass drops that
    // memory, so it cannot be rewound again.
    if (isSeekable_ && lseek(fd_, afterStart_, SEEK_SET) < 0)
        return std::unexpected(errno);
    keeps_ = false;
    isFull_ = false;
    at_ = 0;
    return {};
}

} // namespace brelin::cli

#include "Brelin/Cli/PieceReader.h"

#include <cerrno>
#include <unistd.h>

namespace brelin::cli {

std::expected<bool, int> PieceReader::next(std::string& piece) {
    for (;;) {
        std::size_t cut = cutPoint();
        if (cut == 0 && atEnd_)
            cut = buffer_.size();
        if (cut > 0) {
            piece.assign(buffer_, 0, cut);
            buffer_.erase(0, cut);
            pieceOffset_ = consumed_;
            consumed_ += cut;
            return true;
        }
        if (atEnd_)
            return false;
        std::size_t filled = buffer_.size();
        buffer_.resize(filled + readSize);
        ssize_t count = read(fd_, buffer_.data() + filled, readSize);
        while (count < 0 && errno == EINTR)
            count = read(fd_, buffer_.data() + filled, readSize);
        if (count < 0) {
            int error = errno;
            buffer_.resize(filled);
            return std::unexpected(error);
        }
        buffer_.resize(filled + static_cast<std::size_t>(count));
        atEnd_ = count == 0;
    }
}

// Just after the last line end, or 0 while the buffer holds no whole line and may take more.
std::size_t PieceReader::cutPoint() const {
    std::size_t lineEnd = buffer_.rfind('\n');
    if (lineEnd != std::string::npos)
        return lineEnd + 1;
    return buffer_.size() >= longestPiece ? cutInLongLine() : 0;
}

std::size_t PieceReader::cutInLongLine() const {
    std::size_t space = buffer_.find_last_of(" \t\r\f\v");
    if (space != std::string::npos)
        return space + 1;
    std::size_t cut = buffer_.size();
    if (isUtf8_) {
        // Step back to the lead byte of the last sequence so that it stays whole.
        for (std::size_t back = 1; back <= 4 && back <= buffer_.size(); ++back) {
            auto byte = static_cast<unsigned char>(buffer_[buffer_.size() - back]);
            if ((byte & 0xC0) != 0x80) {
                cut = buffer_.size() - back;
                break;
            }
        }
    }
    return cut > 0 ? cut : buffer_.size();
}

} // namespace brelin::cli

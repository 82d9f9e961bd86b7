#include "Brelin/Cli/PieceReader.h"

#include "BrelinEngine/LegacyDecoding.h"
#include "BrelinEngine/Unicode.h"

#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace brelin::cli {

namespace {

bool isAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A character after which VIQR decoding starts afresh, exactly as at the start of a text: not a
// letter, not a mark or tone, not the escape.
bool endsViqrWord(char c) {
    return isAscii(c) && !unicode::isAsciiLetter(static_cast<char32_t>(c)) &&
           std::string_view("^(+*'`?~.\\").find(c) == std::string_view::npos;
}

// How far back a long line is searched for a place to cut it.
constexpr std::size_t searchedBytes = std::size_t{1} << 20;

} // namespace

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
        if (buffer_.size() >= 16 * longestPiece_)
            return std::unexpected(EFBIG);
        std::size_t filled = buffer_.size();
        buffer_.resize(filled + readSize_);
        ssize_t count = read(fd_, buffer_.data() + filled, readSize_);
        while (count < 0 && errno == EINTR)
            count = read(fd_, buffer_.data() + filled, readSize_);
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
    return buffer_.size() >= longestPiece_ ? cutInLongLine() : 0;
}

// The last place in the buffer where it can be cut safely, or 0 for none.
std::size_t PieceReader::cutInLongLine() const {
    std::size_t space = buffer_.find_last_of(" \t\r\f\v");
    if (space != std::string::npos &&
        !(source_ == TextEncoding::viqr && space > 0 && buffer_[space - 1] == '\\'))
        return space + 1;
    std::size_t lowest = buffer_.size() > searchedBytes ? buffer_.size() - searchedBytes : 1;
    for (std::size_t i = buffer_.size() - 1; i >= lowest; --i)
        if (canCutBefore(i))
            return i;
    return 0;
}

// Whether the text may be cut between bytes i-1 and i.
bool PieceReader::canCutBefore(std::size_t i) const {
    char before = buffer_[i - 1], after = buffer_[i];
    switch (source_) {
    case TextEncoding::tcvn3:
        return true; // every TCVN3 letter is one byte
    case TextEncoding::vniWindows:
        return LegacyDecoding::vniWindows().pair(static_cast<unsigned char>(before),
                                                 static_cast<unsigned char>(after)) == 0;
    case TextEncoding::viqr: {
        if (!endsViqrWord(before) || isContinuation(after))
            return false;
        // The character must not itself be escaped: count the backslashes before it.
        std::size_t slashes = 0;
        while (slashes + 2 <= i && buffer_[i - 2 - slashes] == '\\')
            ++slashes;
        return slashes % 2 == 0;
    }
    case TextEncoding::unicode:
    case TextEncoding::unicodeDecomposed:
        if (isContinuation(after))
            return false;
        if (isAscii(before) && isAscii(after))
            return before != '\r';
        // Elsewhere only at the start of a character, found from a little way back, in a window
        // that ends with a whole scalar (the rest of the last one may not have been read yet).
        std::size_t from = i >= 64 ? i - 64 : 0;
        while (from > 0 && isContinuation(buffer_[from]))
            --from;
        std::string_view window(buffer_.data() + from, std::min(i + 64, buffer_.size()) - from);
        window = window.substr(0, unicode::lengthWithoutCutSequence(window));
        if (from + window.size() <= i)
            return false;
        for (std::size_t at = 0; at < window.size(); at = unicode::nextGraphemeEnd(window, at))
            if (from + at == i)
                return from > 0 || at > 0;
        return false;
    }
    return false;
}

} // namespace brelin::cli

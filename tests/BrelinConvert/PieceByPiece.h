#pragma once

#include "BrelinConvert/RtfLexer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace brelin::testing {

// Reads a document handed out at most `pieceSize` bytes at a time, as a pipe may.
inline RtfRead readingInPieces(std::string document, std::size_t pieceSize) {
    return [document = std::move(document), pieceSize, at = std::size_t{0}](std::span<char> buffer) mutable {
        std::size_t count = std::min({pieceSize, buffer.size(), document.size() - at});
        std::memcpy(buffer.data(), document.data() + at, count);
        at += count;
        return std::expected<std::size_t, int>(count);
    };
}

} // namespace brelin::testing

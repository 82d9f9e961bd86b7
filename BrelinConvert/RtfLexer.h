#pragma once

#include "BrelinConvert/RtfError.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brelin {

// One piece of an RTF document as it is written.
struct RtfToken {
    enum class Kind {
        groupStart,    // {
        groupEnd,      // }
        controlWord,   // a backslash, letters, an optional number and the space that may end them
        controlSymbol, // a backslash and one character that is not a letter (\'hh aside)
        hexByte,       // \'hh
        binary,        // a piece of the data of \binN, which is not read as RTF
        text,          // bytes that stand for themselves
        lineEnd,       // a carriage return or line feed, which RTF does not count as text
        outside,       // bytes before the document (a byte-order mark) or after its last brace
        end,           // the end of the input, after the document
    };

    Kind kind = Kind::end;
    // The bytes as written; valid until the next token is read.
    std::string_view raw;
    // A control word's name and parameter (clamped to the range of int), and whether its
    // delimiting space is part of `raw`.
    std::string_view name;
    std::optional<int> parameter;
    bool isDelimited = false;
    // The character of a control symbol, the value of a hex byte.
    char symbol = 0;
    std::uint8_t byte = 0;
};

// Reads further bytes of an input into the buffer: how many (0 at its end), or the errno value.
using RtfRead = std::function<std::expected<std::size_t, int>(std::span<char> buffer)>;

// Splits an RTF document into tokens, from a document held whole or read piece by piece (then in
// memory bounded by the longest control word, whatever the size of the document). It checks the
// document's outline: it starts with {\rtf, optionally after a UTF-8 byte-order mark, its groups
// nest no deeper than `maximumDepth`, and the input does not end inside its outermost group.
class RtfLexer {
public:
    // Real documents nest a few dozen groups at most; anything deeper is garbage or an attack.
    static constexpr std::size_t maximumDepth = 1024;
    // Real control words are a few dozen bytes long.
    static constexpr std::size_t longestControlWord = std::size_t{64} << 10;

    // Whether bytes read from the start of an input begin an RTF document.
    static bool startsDocument(std::string_view bytes);

    explicit RtfLexer(std::string_view document) : data_(document), isAtEnd_(true) {}
    explicit RtfLexer(RtfRead read) : read_(std::move(read)) {}

    // Reads the next token into `token` (the fields its kind has; the others keep what they held):
    // `end` once the input has ended after the document.
    std::expected<void, RtfError> next(RtfToken& token);

    // How many groups are open after the last token.
    std::size_t depth() const { return depth_; }

private:
    enum class Phase { before, inside, after };

    // Makes `count` bytes from the position available unless the input ends first; whether they are.
    std::expected<bool, RtfError> fill(std::size_t count) {
        if (available() >= count || isAtEnd_)
            return available() >= count;
        return read(count);
    }
    std::expected<bool, RtfError> read(std::size_t count);
    std::expected<void, RtfError> start(RtfToken& token);
    std::expected<void, RtfError> control(RtfToken& token);
    std::expected<void, RtfError> controlWord(RtfToken& token);
    void take(RtfToken& token, RtfToken::Kind kind, std::size_t length);
    std::size_t available() const { return data_.size() - pos_; }

    RtfRead read_;
    std::string buffer_; // what was read and not yet taken, when reading piece by piece
    std::string_view data_;
    std::size_t pos_ = 0;
    bool isAtEnd_ = false;
    Phase phase_ = Phase::before;
    std::size_t depth_ = 0;
    std::size_t binaryLeft_ = 0;
};

} // namespace brelin

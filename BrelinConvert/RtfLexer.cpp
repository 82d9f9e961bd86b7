/*
 * Cuts RTF bytes into tokens: `next` looks at the byte at `pos_` and either takes the token itself
 * or hands a backslash to `control` and `controlWord`. They ask `fill` for the bytes they need,
 * then `take` points the token at them and moves on. `phase_`, `depth_` and `binaryLeft_` carry
 * over from call to call and decide whether a byte is markup, raw data or outside the document. A
 * document held whole has `isAtEnd_` set from the start, so it is never copied into `buffer_`.
 */
#include "BrelinConvert/RtfLexer.h"

#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <climits>

namespace brelin {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view documentStart = "{\\rtf";
constexpr std::size_t readSize = std::size_t{64} << 10;

bool isLetter(char c) {
    return unicode::isAsciiLetter(static_cast<unsigned char>(c));
}

bool isDigit(char c) {
    return unicode::isAsciiDigit(static_cast<unsigned char>(c));
}

bool isHexDigit(char c) {
    return unicode::hexDigitValue(static_cast<unsigned char>(c)) >= 0;
}

// The parts of a control word: a backslash, letters, an optional parameter (digits, with a minus
// before them for a negative number) and an optional delimiting space.
struct WordShape {
    // Letters alone, without the backslash, whereas `length` counts the backslash and the
    // delimiting space too.
    std::size_t nameLength = 0;
    std::optional<int> parameter;
    bool isDelimited = false;
    std::size_t length = 0;
};

// The shape of the control word that `bytes` start with; no value when it may go on past their end
// (unless they are `isWhole`, the rest of the input).
std::optional<WordShape> shapeOf(std::string_view bytes, bool isWhole) {
    // For "\li-720 x" the result is nameLength 2, parameter -720, isDelimited true and length 8.
    WordShape shape;
    std::size_t i = 1;
    while (i < bytes.size() && isLetter(bytes[i]))
        ++i;
    shape.nameLength = i - 1;
    bool isNegative = i + 1 < bytes.size() && bytes[i] == '-' && isDigit(bytes[i + 1]);
    // A minus as the last byte is undecided: with a digit after it, it is a sign; otherwise it is
    // text that follows the word.
    if (i + 1 == bytes.size() && bytes[i] == '-' && !isWhole)
        return std::nullopt;
    if (isNegative)
        ++i;
    long long value = 0;
    for (; i < bytes.size() && isDigit(bytes[i]); ++i) {
        // Clamping at each digit keeps the product within long long however many digits come; the
        // lowest parameter is therefore -INT_MAX.
        value = std::min<long long>(value * 10 + (bytes[i] - '0'), INT_MAX);
        shape.parameter = static_cast<int>(isNegative ? -value : value);
    }
    // Even a finished-looking word may go on with another letter, digit or delimiting space in the
    // next read.
    if (i == bytes.size() && !isWhole)
        return std::nullopt;
    shape.isDelimited = i < bytes.size() && bytes[i] == ' ';
    shape.length = i + (shape.isDelimited ? 1 : 0);
    return shape;
}

// The bytes that end a stretch of text.
bool isSpecial(char c) {
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

std::unexpected<RtfError> failure(RtfError::Kind kind, int systemError = 0) {
    return std::unexpected(RtfError{kind, systemError});
}

} // namespace

bool RtfLexer::startsDocument(std::string_view bytes) {
    if (bytes.starts_with(byteOrderMark))
        bytes.remove_prefix(byteOrderMark.size());
    return bytes.starts_with(documentStart);
}

// Reads until `count` bytes from the position are available or the input ends. Bytes before the
// position are dropped, so offsets from it stay valid.
std::expected<bool, RtfError> RtfLexer::read(std::size_t count) {
    while (available() < count && !isAtEnd_) {
        buffer_.erase(0, pos_);
        pos_ = 0;
        std::size_t filled = buffer_.size();
        buffer_.resize(filled + readSize);
        std::expected<std::size_t, int> got = read_(std::span<char>(buffer_.data() + filled, readSize));
        buffer_.resize(filled + (got ? std::min(*got, readSize) : 0));
        // The resizing may have moved the buffer, so the view is renewed before a failure is
        // returned as well.
        data_ = buffer_;
        if (!got)
            return failure(RtfError::Kind::unreadable, got.error());
        // Only a read of nothing marks the end; a short read just sends the loop round again.
        isAtEnd_ = *got == 0;
    }
    return available() >= count;
}

void RtfLexer::take(RtfToken& token, RtfToken::Kind kind, std::size_t length) {
    token.kind = kind;
    token.raw = data_.substr(pos_, length);
    pos_ += length;
}

std::expected<void, RtfError> RtfLexer::next(RtfToken& token) {
    if (phase_ == Phase::before)
        return start(token);
    std::expected<bool, RtfError> more = fill(1);
    if (!more)
        return std::unexpected(more.error());
    if (!*more) {
        if (phase_ == Phase::inside)
            return failure(RtfError::Kind::unbalanced);
        take(token, RtfToken::Kind::end, 0);
        return {};
    }
    if (phase_ == Phase::after) {
        take(token, RtfToken::Kind::outside, available());
        return {};
    }
    // Must come before the switch, since braces and backslashes in binary data are not markup.
    // With 100 bytes due and 60 buffered, this token gets 60 and the next ones the other 40.
    if (binaryLeft_ > 0) {
        std::size_t length = std::min(binaryLeft_, available());
        binaryLeft_ -= length;
        take(token, RtfToken::Kind::binary, length);
        return {};
    }
    switch (data_[pos_]) {
    case '{':
        if (depth_ >= maximumDepth)
            return failure(RtfError::Kind::tooDeep);
        ++depth_;
        take(token, RtfToken::Kind::groupStart, 1);
        return {};
    case '}':
        // The depth is at least 1 here: the document began with a brace, and the phase changes as
        // soon as the count reaches zero.
        if (--depth_ == 0)
            phase_ = Phase::after;
        take(token, RtfToken::Kind::groupEnd, 1);
        return {};
    case '\r':
    case '\n':
        take(token, RtfToken::Kind::lineEnd, 1);
        return {};
    case '\\':
        return control(token);
    default: {
        // The search stops at the end of the buffered bytes, so one stretch of text can arrive as
        // several tokens.
        std::size_t end = pos_ + 1;
        while (end < data_.size() && !isSpecial(data_[end]))
            ++end;
        take(token, RtfToken::Kind::text, end - pos_);
        return {};
    }
    }
}

std::expected<void, RtfError> RtfLexer::start(RtfToken& token) {
    std::expected<bool, RtfError> filled = fill(byteOrderMark.size() + documentStart.size());
    if (!filled)
        return std::unexpected(filled.error());
    if (!startsDocument(data_.substr(pos_)))
        return failure(RtfError::Kind::notRtf);
    // Set before the call of `next` below, which would otherwise come straight back here.
    phase_ = Phase::inside;
    if (!data_.substr(pos_).starts_with(byteOrderMark))
        return next(token);
    take(token, RtfToken::Kind::outside, byteOrderMark.size());
    return {};
}

std::expected<void, RtfError> RtfLexer::control(RtfToken& token) {
    // Four bytes cover \'hh, the longest form read here; having fewer at the end of the input is
    // not an error in itself.
    std::expected<bool, RtfError> filled = fill(4);
    if (!filled)
        return std::unexpected(filled.error());
    if (available() < 2)
        return failure(RtfError::Kind::unbalanced);
    char c = data_[pos_ + 1];
    if (isLetter(c))
        return controlWord(token);
    if (c == '\'' && available() >= 4 && isHexDigit(data_[pos_ + 2]) && isHexDigit(data_[pos_ + 3])) {
        token.byte = static_cast<std::uint8_t>(unicode::hexDigitValue(data_[pos_ + 2]) * 16 +
                                               unicode::hexDigitValue(data_[pos_ + 3]));
        take(token, RtfToken::Kind::hexByte, 4);
        return {};
    }
    // A \' without two hex digits also ends up here, as the symbol ' with a length of two.
    token.symbol = c;
    take(token, RtfToken::Kind::controlSymbol, 2);
    return {};
}

std::expected<void, RtfError> RtfLexer::controlWord(RtfToken& token) {
    for (;;) {
        // One byte more than the limit tells a word that is too long from one that just fits.
        std::string_view bytes = data_.substr(pos_, std::min(available(), longestControlWord + 1));
        if (std::optional<WordShape> shape = shapeOf(bytes, isAtEnd_ && bytes.size() == available())) {
            if (shape->length > longestControlWord)
                return failure(RtfError::Kind::longControlWord);
            take(token, RtfToken::Kind::controlWord, shape->length);
            token.name = token.raw.substr(1, shape->nameLength);
            token.parameter = shape->parameter;
            token.isDelimited = shape->isDelimited;
            // A missing, zero or negative parameter announces no data.
            if (token.name == "bin" && token.parameter.value_or(0) > 0)
                binaryLeft_ = static_cast<std::size_t>(*token.parameter);
            return {};
        }
        if (bytes.size() > longestControlWord)
            return failure(RtfError::Kind::longControlWord);
        // At the end of the input this adds nothing, but the next round then treats the bytes as
        // whole and gets a shape.
        if (std::expected<bool, RtfError> filled = fill(available() + 1); !filled)
            return std::unexpected(filled.error());
    }
}

} // namespace brelin

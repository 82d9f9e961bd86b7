#pragma once

#include <optional>

namespace brelin {

// The characters of an RTF document's \uN escapes. N is a 16-bit code unit, negative for the upper
// half of the range; a character beyond 16 bits is written as two escapes, its surrogate halves,
// which make one character only when the second directly follows the first: any other token between
// them, or a half without its partner, gives U+FFFD in its place. Each escape is followed by as many
// fallback characters as \ucN asks (for readers that cannot read it), which are skipped; a group
// mark ends them early.
class RtfUnicodeEscapes {
public:
    // Takes \uN followed by `fallbackCount` fallback characters; calls `emit(char32_t)` with each
    // character this completes.
    template <typename Emit> void escape(std::optional<int> parameter, int fallbackCount, Emit&& emit) {
        int value = parameter.value_or(0);
        if (value < 0)
            value += 0x10000;
        char32_t scalar = value >= 0 && value <= 0x10FFFF ? static_cast<char32_t>(value) : U'\uFFFD';
        fallbackLeft_ = fallbackCount;
        if (scalar >= 0xDC00 && scalar <= 0xDFFF) {
            emit(firstHalf_ ? 0x10000 + ((*firstHalf_ - 0xD800) << 10) + (scalar - 0xDC00) : U'\uFFFD');
            firstHalf_.reset();
            return;
        }
        interrupt(emit);
        if (scalar >= 0xD800 && scalar <= 0xDBFF)
            firstHalf_ = scalar;
        else
            emit(scalar);
    }

    // Another token than an escape or a fallback character: a first half waiting for its partner
    // is emitted as U+FFFD.
    template <typename Emit> void interrupt(Emit&& emit) {
        if (firstHalf_) {
            firstHalf_.reset();
            emit(U'\uFFFD');
        }
    }

    // Whether the next token is a fallback character, to be skipped; counts it.
    bool skipsFallback() {
        if (fallbackLeft_ == 0)
            return false;
        --fallbackLeft_;
        return true;
    }

    // A group starts or ends: no more fallback characters.
    void endFallback() { fallbackLeft_ = 0; }

private:
    int fallbackLeft_ = 0;
    std::optional<char32_t> firstHalf_;
};

} // namespace brelin

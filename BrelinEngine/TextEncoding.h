#pragma once

#include "BrelinEngine/RawValue.h"

#include <array>
#include <string_view>

namespace brelin {

// The five forms of Vietnamese text the converter reads and writes. The legacy byte encodings
// (vniWindows, tcvn3) are carried as text whose characters are U+0000–U+00FF, one per byte.
enum class TextEncoding { unicode, unicodeDecomposed, vniWindows, tcvn3, viqr };

template <> struct EnumCases<TextEncoding> {
    static constexpr std::array cases{TextEncoding::unicode, TextEncoding::unicodeDecomposed,
                                      TextEncoding::vniWindows, TextEncoding::tcvn3, TextEncoding::viqr};
    static std::string_view rawValue(TextEncoding e) {
        switch (e) {
        case TextEncoding::unicode:
            return "unicode";
        case TextEncoding::unicodeDecomposed:
            return "unicodeDecomposed";
        case TextEncoding::vniWindows:
            return "vniWindows";
        case TextEncoding::tcvn3:
            return "tcvn3";
        case TextEncoding::viqr:
            return "viqr";
        }
        return "unicode";
    }
};

} // namespace brelin

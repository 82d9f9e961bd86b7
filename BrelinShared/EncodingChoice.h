#pragma once

#include "BrelinEngine/OutputEncoding.h"
#include "BrelinEngine/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace brelin {

// The user's fixed output encoding for one application; `automatic` lets the policy decide.
enum class EncodingChoice { automatic, unicode, vniWindows };

template <> struct EnumCases<EncodingChoice> {
    static constexpr std::array cases{EncodingChoice::automatic, EncodingChoice::unicode,
                                      EncodingChoice::vniWindows};
    static std::string_view rawValue(EncodingChoice choice) {
        switch (choice) {
        case EncodingChoice::unicode:
            return "unicode";
        case EncodingChoice::vniWindows:
            return "vniWindows";
        case EncodingChoice::automatic:
            break;
        }
        return "automatic";
    }
};

// The encoding the choice fixes, no value for `automatic`.
constexpr std::optional<OutputEncoding> fixedEncoding(EncodingChoice choice) {
    switch (choice) {
    case EncodingChoice::unicode:
        return OutputEncoding::unicode;
    case EncodingChoice::vniWindows:
        return OutputEncoding::vniWindows;
    case EncodingChoice::automatic:
        break;
    }
    return std::nullopt;
}

} // namespace brelin

#pragma once

#include "BrelinEngine/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace brelin {

// The user's fixed V/E choice for one application; `automatic` lets the other rules decide.
enum class ModeChoice { automatic, vietnamese, english };

template <> struct EnumCases<ModeChoice> {
    static constexpr std::array cases{ModeChoice::automatic, ModeChoice::vietnamese, ModeChoice::english};
    static std::string_view rawValue(ModeChoice choice) {
        switch (choice) {
        case ModeChoice::vietnamese:
            return "vietnamese";
        case ModeChoice::english:
            return "english";
        case ModeChoice::automatic:
            break;
        }
        return "automatic";
    }
};

// True for Vietnamese, false for English, no value for `automatic`.
constexpr std::optional<bool> fixedMode(ModeChoice choice) {
    if (choice == ModeChoice::automatic)
        return std::nullopt;
    return choice == ModeChoice::vietnamese;
}

} // namespace brelin

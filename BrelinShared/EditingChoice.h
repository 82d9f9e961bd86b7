#pragma once

#include "BrelinEngine/RawValue.h"

#include <array>
#include <string_view>

namespace brelin {

// How text is edited in one application: `inPlace` changes the text the application shows, `preedit`
// composes each word apart until it ends, and `automatic` lets the client's abilities decide.
enum class EditingChoice { automatic, inPlace, preedit };

template <> struct EnumCases<EditingChoice> {
    static constexpr std::array cases{EditingChoice::automatic, EditingChoice::inPlace,
                                      EditingChoice::preedit};
    static std::string_view rawValue(EditingChoice choice) {
        switch (choice) {
        case EditingChoice::inPlace:
            return "inPlace";
        case EditingChoice::preedit:
            return "preedit";
        case EditingChoice::automatic:
            break;
        }
        return "automatic";
    }
};

} // namespace brelin

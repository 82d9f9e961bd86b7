#pragma once

#include "BrelinEngine/ChordModifiers.h"

#include <string>
#include <vector>

namespace brelin {

// The picker of a switch chord: every selectable chord by its title, a divider, then "Không dùng"
// for no chord.
struct ChordPicker {
    struct Entry {
        std::string title; // empty for the divider
        ChordModifiers chord;
        bool isDivider = false;
        bool operator==(const Entry&) const = default;
    };

    static const std::vector<Entry>& entries();
    // The title the picker shows for a chord.
    static std::string title(ChordModifiers chord);
};

} // namespace brelin

/*
 * Counts, names and validates sets of modifier keys, with fixed lists deciding the naming order
 * and which pairs a chord may be.
 */
#include "BrelinEngine/ChordModifiers.h"

#include <bit>

namespace brelin {

int ChordModifiers::count() const {
    // Bits above the four modifiers are masked off, so a raw value of 17 counts as 1.
    return std::popcount(static_cast<unsigned>(rawValue & 0xF));
}

const std::array<ChordModifiers, 4>& ChordModifiers::displayOrder() {
    static const std::array<ChordModifiers, 4> order{control, option, shift, command};
    return order;
}

const std::array<ChordModifiers, 6>& ChordModifiers::selectableChords() {
    static const std::array<ChordModifiers, 6> chords{
        ChordModifiers{control, shift}, ChordModifiers{control, option}, ChordModifiers{control, command},
        ChordModifiers{option, shift},  ChordModifiers{option, command}, ChordModifiers{shift, command},
    };
    return chords;
}

// The whole set must equal a listed pair, so a single modifier or three together are refused.
bool ChordModifiers::isSelectable(ChordModifiers chord) {
    for (ChordModifiers c : selectableChords())
        if (c == chord)
            return true;
    return false;
}

std::string ChordModifiers::title() const {
    std::string out;
    for (ChordModifiers member : displayOrder()) {
        // Walking the display order makes the title independent of how the set was built.
        if (!contains(member))
            continue;
        if (!out.empty())
            out += " + ";
        if (member == control)
            out += "Control";
        else if (member == option)
            out += "Option";
        else if (member == shift)
            out += "Shift";
        else
            out += "Command";
    }
    return out;
}

} // namespace brelin

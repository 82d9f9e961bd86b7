/*
 * Builds the chord list on first use and hands out that same list afterwards. The divider and the
 * closing "Không dùng" entry both hold an empty chord, so isDivider must be checked before the
 * chord is used.
 */
#include "Brelin/Core/ChordPicker.h"

namespace brelin {

const std::vector<ChordPicker::Entry>& ChordPicker::entries() {
    static const std::vector<Entry> list = [] {
        std::vector<Entry> built;
        for (ChordModifiers chord : ChordModifiers::selectableChords())
            built.push_back({chord.title(), chord, false});
        built.push_back({{}, {}, true});
        built.push_back({"Không dùng", {}, false});
        return built;
    }();
    return list;
}

std::string ChordPicker::title(ChordModifiers chord) {
    return chord.isEmpty() ? "Không dùng" : chord.title();
}

} // namespace brelin

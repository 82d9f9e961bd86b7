#pragma once

#include "BrelinEngine/ChordModifiers.h"

namespace brelin {

// Recognises the clean press and release of one modifier chord from the stream of modifier changes.
struct ModifierChord {
    ChordModifiers chord;
    bool isArmed = false;   // exactly the chord has been held since the modifiers were last all released
    bool isSpoiled = false; // since then another key or an extra modifier was pressed
    ChordModifiers held;

    ModifierChord() = default;
    explicit ModifierChord(ChordModifiers chord) : chord(chord) {}

    // Called with the full set of held modifiers whenever it changes; true when the chord has just
    // been completed.
    bool modifiersChanged(ChordModifiers to);
    // Anything other than a modifier change happened (a key press, a mouse click).
    void interrupt();

    bool operator==(const ModifierChord&) const = default;
};

} // namespace brelin

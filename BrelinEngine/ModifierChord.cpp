/*
 * Arms when exactly the chord is held and fires once all modifiers are released, unless other
 * input spoiled it.
 */
#include "BrelinEngine/ModifierChord.h"

namespace brelin {

bool ModifierChord::modifiersChanged(ChordModifiers to) {
    held = to;
    if (to.isEmpty()) {
        bool fired = isArmed && !isSpoiled;
        isArmed = false;
        isSpoiled = false;
        return fired;
    }
    if (isSpoiled || chord.isEmpty())
        return false;
    // A mere part of the chord changes nothing, so its keys may go down or up one by one.
    if (to == chord) {
        isArmed = true;
    } else if (!to.isSubset(chord)) {
        isArmed = false;
        isSpoiled = true;
    }
    return false;
}

void ModifierChord::interrupt() {
    isArmed = false;
    if (!held.isEmpty())
        isSpoiled = true;
}

} // namespace brelin

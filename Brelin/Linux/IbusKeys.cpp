/*
 * Converts between the symbol, code and state bits IBus uses for a key and the KeyPress the rest
 * of the program works with. Modifiers survive a trip through both directions, but state bits with
 * no counterpart here are dropped.
 */
#include "Brelin/Linux/IbusKeys.h"

#include "BrelinEngine/Unicode.h"

#include <ibus.h>

namespace brelin::IbusKeys {

KeyPress translate(std::uint32_t keyval, std::uint32_t keycode, std::uint32_t state) {
    KeyPress key;
    key.keysym = keyval;
    key.keycode = keycode;
    key.isRelease = (state & IBUS_RELEASE_MASK) != 0;
    key.capsLock = (state & IBUS_LOCK_MASK) != 0;
    if (state & IBUS_SHIFT_MASK)
        key.modifiers = key.modifiers | ChordModifiers::shift;
    if (state & IBUS_CONTROL_MASK)
        key.modifiers = key.modifiers | ChordModifiers::control;
    if (state & IBUS_MOD1_MASK)
        key.modifiers = key.modifiers | ChordModifiers::option;
    // Either bit alone counts as command, while state() sets both, so a key that came with one
    // goes back with two.
    if (state & (IBUS_SUPER_MASK | IBUS_MOD4_MASK))
        key.modifiers = key.modifiers | ChordModifiers::command;
    // The text comes from the symbol alone, so Control+a still carries "a"; a symbol with no
    // character yields 0 and sets no text.
    if (gunichar scalar = ibus_keyval_to_unicode(keyval); scalar != 0)
        key.text = unicode::fromScalar(scalar);
    return key;
}

std::uint32_t state(const KeyPress& key) {
    std::uint32_t state = 0;
    if (key.modifiers.contains(ChordModifiers::shift))
        state |= IBUS_SHIFT_MASK;
    if (key.modifiers.contains(ChordModifiers::control))
        state |= IBUS_CONTROL_MASK;
    if (key.modifiers.contains(ChordModifiers::option))
        state |= IBUS_MOD1_MASK;
    if (key.modifiers.contains(ChordModifiers::command))
        state |= IBUS_SUPER_MASK | IBUS_MOD4_MASK;
    if (key.capsLock)
        state |= IBUS_LOCK_MASK;
    // Shift with release, for instance, gives 1 | 1 << 30, or 0x40000001.
    if (key.isRelease)
        state |= IBUS_RELEASE_MASK;
    return state;
}

// Codes of the keyboard's keys as the kernel numbers them, which IBus passes on. XIM clients drop a
// key sent without one.
std::uint32_t keycodeOf(std::uint32_t keysym) {
    switch (keysym) {
    case keysyms::backSpace:
        return 14;
    case keysyms::left:
        return 105;
    default:
        return 0;
    }
}

} // namespace brelin::IbusKeys

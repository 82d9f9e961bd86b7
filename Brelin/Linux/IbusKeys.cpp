#include "Brelin/Linux/IbusKeys.h"

#include <ibus.h>

namespace brelin::IbusKeys {

EventFlags flags(std::uint32_t state) {
    EventFlags result = eventFlags::none;
    if (state & IBUS_SHIFT_MASK)
        result |= eventFlags::shift;
    if (state & IBUS_CONTROL_MASK)
        result |= eventFlags::control;
    if (state & IBUS_MOD1_MASK)
        result |= eventFlags::option;
    if (state & (IBUS_SUPER_MASK | IBUS_MOD4_MASK))
        result |= eventFlags::command;
    if (state & IBUS_LOCK_MASK)
        result |= eventFlags::capsLock;
    return result;
}

std::optional<EventFlags> modifierFlag(std::uint32_t keyval) {
    switch (keyval) {
    case IBUS_KEY_Shift_L:
    case IBUS_KEY_Shift_R:
        return eventFlags::shift;
    case IBUS_KEY_Control_L:
    case IBUS_KEY_Control_R:
        return eventFlags::control;
    case IBUS_KEY_Alt_L:
    case IBUS_KEY_Alt_R:
    case IBUS_KEY_Meta_L:
    case IBUS_KEY_Meta_R:
        return eventFlags::option;
    case IBUS_KEY_Super_L:
    case IBUS_KEY_Super_R:
    case IBUS_KEY_Hyper_L:
    case IBUS_KEY_Hyper_R:
        return eventFlags::command;
    case IBUS_KEY_Caps_Lock:
        return eventFlags::capsLock;
    default:
        return std::nullopt;
    }
}

std::uint16_t keyCode(std::uint32_t keyval) {
    switch (keyval) {
    case IBUS_KEY_BackSpace:
        return keyCodes::deleteBackward;
    case IBUS_KEY_Escape:
        return keyCodes::escape;
    case IBUS_KEY_Left:
    case IBUS_KEY_KP_Left:
        return keyCodes::leftArrow;
    case IBUS_KEY_Right:
    case IBUS_KEY_KP_Right:
        return keyCodes::rightArrow;
    case IBUS_KEY_Return:
    case IBUS_KEY_KP_Enter:
        return keyCodes::returnKey;
    case IBUS_KEY_Tab:
        return keyCodes::tab;
    case IBUS_KEY_space:
        return keyCodes::space;
    default:
        return noKeyCode;
    }
}

TranslatedKey translate(std::uint32_t keyval, std::uint32_t state) {
    TranslatedKey key;
    bool released = (state & IBUS_RELEASE_MASK) != 0;
    key.event.flags = flags(state);
    if (std::optional<EventFlags> flag = modifierFlag(keyval)) {
        // The state names what was held before this key; the tap wants what is held after it. Caps
        // Lock is a lock, not a held key: its state already says what the lock is.
        if (*flag == eventFlags::capsLock)
            return key;
        key.kind = TranslatedKey::Kind::modifier;
        key.event.type = EventType::flagsChanged;
        key.event.flags = released ? key.event.flags & ~*flag : key.event.flags | *flag;
        return key;
    }
    if (released)
        return key;
    key.kind = TranslatedKey::Kind::keyDown;
    key.event.type = EventType::keyDown;
    key.event.keyCode = keyCode(keyval);
    if (gunichar scalar = ibus_keyval_to_unicode(keyval); scalar != 0) {
        if (scalar > 0xFFFF) {
            scalar -= 0x10000;
            key.event.unicodeString = {char16_t(0xD800 + (scalar >> 10)),
                                       char16_t(0xDC00 + (scalar & 0x3FF))};
        } else {
            key.event.unicodeString = std::u16string(1, char16_t(scalar));
        }
    }
    return key;
}

std::uint32_t keyvalForScalar(char32_t scalar) {
    return ibus_unicode_to_keyval(scalar);
}

} // namespace brelin::IbusKeys

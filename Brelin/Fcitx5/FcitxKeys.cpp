#include "Brelin/Fcitx5/FcitxKeys.h"

#include "BrelinEngine/Unicode.h"

namespace brelin::FcitxKeys {

namespace {

// X11 key codes (the kernel's plus 8, as fcitx5 passes them on) of the keys the engine sends itself:
// clients over XIM drop a key that comes without one.
int keycodeOf(std::uint32_t keysym) {
    switch (keysym) {
    case keysyms::backSpace:
        return 22;
    case keysyms::left:
        return 113;
    default:
        return 0;
    }
}

// fcitx5's XIM bridge looks a key's symbol up in a keyboard state of its own, which can lag behind the
// event it hands over: "v" arrives with Shift held, "O" without. For a Latin letter the event's own
// Shift and Caps Lock decide the case.
std::uint32_t letterInEventCase(std::uint32_t keysym, bool shift, bool capsLock) {
    bool lower = keysym >= 'a' && keysym <= 'z';
    bool upper = keysym >= 'A' && keysym <= 'Z';
    if (!lower && !upper)
        return keysym;
    std::uint32_t base = lower ? keysym - 'a' : keysym - 'A';
    return (shift != capsLock ? 'A' : 'a') + base;
}

} // namespace

KeyPress translate(const fcitx::Key& key, bool isRelease) {
    fcitx::KeyStates states = key.states();
    KeyPress press;
    press.keysym = key.sym();
    press.keycode = static_cast<std::uint32_t>(key.code());
    press.isRelease = isRelease;
    press.capsLock = states.test(fcitx::KeyState::CapsLock);
    if (states.test(fcitx::KeyState::Shift))
        press.modifiers = press.modifiers | ChordModifiers::shift;
    if (states.test(fcitx::KeyState::Ctrl))
        press.modifiers = press.modifiers | ChordModifiers::control;
    if (states.test(fcitx::KeyState::Alt))
        press.modifiers = press.modifiers | ChordModifiers::option;
    if (states.test(fcitx::KeyState::Super) || states.test(fcitx::KeyState::Super2))
        press.modifiers = press.modifiers | ChordModifiers::command;
    press.keysym = letterInEventCase(press.keysym, states.test(fcitx::KeyState::Shift), press.capsLock);
    if (std::uint32_t scalar = fcitx::Key::keySymToUnicode(static_cast<fcitx::KeySym>(press.keysym));
        scalar != 0)
        press.text = unicode::fromScalar(static_cast<char32_t>(scalar));
    return press;
}

fcitx::Key keyOf(const KeyPress& key) {
    fcitx::KeyStates states;
    if (key.modifiers.contains(ChordModifiers::shift))
        states |= fcitx::KeyState::Shift;
    if (key.modifiers.contains(ChordModifiers::control))
        states |= fcitx::KeyState::Ctrl;
    if (key.modifiers.contains(ChordModifiers::option))
        states |= fcitx::KeyState::Alt;
    if (key.modifiers.contains(ChordModifiers::command))
        states |= fcitx::KeyState::Super;
    if (key.capsLock)
        states |= fcitx::KeyState::CapsLock;
    int code = key.keycode != 0 ? static_cast<int>(key.keycode) : keycodeOf(key.keysym);
    return fcitx::Key(static_cast<fcitx::KeySym>(key.keysym), states, code);
}

} // namespace brelin::FcitxKeys

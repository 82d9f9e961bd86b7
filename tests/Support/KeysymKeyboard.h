#pragma once

#include "tests/Support/Keyboard.h"

#include <string>

namespace brelin::testing {

// A keyboard that sends one key at a time by its keysym, as a compositor's virtual keyboards take
// them: characters, named keys and chords are made of such presses and releases.
class KeysymKeyboard : public Keyboard {
public:
    using Keyboard::type;
    void type(const std::string& text, std::chrono::milliseconds pace) override;
    void key(const std::string& keys) override;
    void chord(const std::vector<std::string>& modifiers) override;

protected:
    virtual void send(unsigned keysym, bool pressed) = 0;
    // Whether the key of `keysym` types it only with Shift held.
    virtual bool needsShift(unsigned keysym) const = 0;
};

// The keysym of a name as X11 spells it, with the short modifier names xdotool takes too
// ("ctrl", "shift", "alt", "super"); 0 when unknown.
unsigned keysymNamed(const std::string& name);

} // namespace brelin::testing

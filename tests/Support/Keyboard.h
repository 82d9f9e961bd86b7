#pragma once

#include <string>
#include <vector>

namespace brelin::testing {

// Keys as a keyboard sends them to the desktop, whatever carries them there.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Each character of `text` (ASCII) as a key press and release.
    virtual void type(const std::string& text) = 0;
    // Keys by their X keysym names, separated by spaces, modifiers joined with '+':
    // "Escape", "ctrl+a ctrl+c", "super+space".
    virtual void key(const std::string& keys) = 0;
    // Presses the modifiers in order and releases them in reverse order: a chord.
    virtual void chord(const std::vector<std::string>& modifiers) = 0;
};

} // namespace brelin::testing

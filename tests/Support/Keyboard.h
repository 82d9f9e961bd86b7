#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace brelin::testing {

// Keys as a keyboard sends them to the desktop, whatever carries them there.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    // One key every 15 ms: as fast as keys can follow each other with each reaching the input method
    // before the next.
    static constexpr std::chrono::milliseconds machinePace{15};

    // Each character of `text` (ASCII) as a key press and release, at the machine's pace.
    void type(const std::string& text) { type(text, machinePace); }
    // The same, one key every `pace`.
    virtual void type(const std::string& text, std::chrono::milliseconds pace) = 0;
    // Keys by their X keysym names, separated by spaces, modifiers joined with '+':
    // "Escape", "ctrl+a ctrl+c", "super+space".
    virtual void key(const std::string& keys) = 0;
    // Presses the modifiers in order and releases them in reverse order: a chord.
    virtual void chord(const std::vector<std::string>& modifiers) = 0;
};

} // namespace brelin::testing

#include "tests/Support/KeysymKeyboard.h"

#include <X11/Xlib.h>

#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace brelin::testing {

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

} // namespace

unsigned keysymNamed(const std::string& name) {
    static const std::map<std::string, std::string> shortNames = {
        {"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"}, {"super", "Super_L"}};
    auto found = shortNames.find(name);
    KeySym keysym = XStringToKeysym(found == shortNames.end() ? name.c_str() : found->second.c_str());
    return keysym == NoSymbol ? 0 : static_cast<unsigned>(keysym);
}

void KeysymKeyboard::type(const std::string& text, std::chrono::milliseconds pace) {
    unsigned shift = keysymNamed("Shift_L");
    for (char c : text) {
        // Printable ASCII characters are their own keysyms. A key reaches the client after the input
        // method answered it, so Shift is held as a user holds it, a moment past the key.
        unsigned keysym = c == '\n' ? keysymNamed("Return") : static_cast<unsigned char>(c);
        bool shifted = needsShift(keysym);
        if (shifted)
            send(shift, true);
        send(keysym, true);
        send(keysym, false);
        if (shifted) {
            std::this_thread::sleep_for(pace);
            send(shift, false);
        }
        std::this_thread::sleep_for(pace);
    }
}

void KeysymKeyboard::key(const std::string& keys) {
    std::istringstream names(keys);
    for (std::string combination; names >> combination;) {
        std::vector<std::string> parts = split(combination, '+');
        for (const std::string& part : parts)
            send(keysymNamed(part), true);
        // The input method answers the press later than the releases arrive; held a moment, the
        // modifiers are still down when the client gets the key.
        if (parts.size() > 1)
            std::this_thread::sleep_for(machinePace);
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            send(keysymNamed(*part), false);
        std::this_thread::sleep_for(machinePace);
    }
}

void KeysymKeyboard::chord(const std::vector<std::string>& modifiers) {
    for (const std::string& modifier : modifiers)
        send(keysymNamed(modifier), true);
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        send(keysymNamed(*modifier), false);
    std::this_thread::sleep_for(machinePace);
}

} // namespace brelin::testing

#include "tests/Support/X11Keyboard.h"

#include <sstream>

namespace brelin::testing {

void X11Keyboard::type(const std::string& text, std::chrono::milliseconds pace) {
    run_({"xdotool", "type", "--delay", std::to_string(pace.count()), text});
}

void X11Keyboard::key(const std::string& keys) {
    std::vector<std::string> arguments{"xdotool", "key", "--delay", std::to_string(machinePace.count())};
    std::istringstream names(keys);
    for (std::string name; names >> name;)
        arguments.push_back(name);
    run_(arguments);
}

void X11Keyboard::chord(const std::vector<std::string>& modifiers) {
    std::vector<std::string> arguments{"xdotool"};
    for (const std::string& modifier : modifiers)
        arguments.insert(arguments.end(), {"keydown", modifier});
    // Releases in reverse order, so shift then ctrl go down, and ctrl then shift come up.
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        arguments.insert(arguments.end(), {"keyup", *modifier});
    run_(arguments);
}

} // namespace brelin::testing

#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace brelin::cli {

// One key of a written key sequence.
struct Key {
    enum class Kind { character, deleteBackward, escape, reset };
    Kind kind = Kind::character;
    std::string character; // for characters: one character (grapheme)

    // How the key is written in a trace: the character itself, or its name in braces.
    std::string name() const;
    bool operator==(const Key&) const = default;
};

// Reads a key sequence: each character is a key, "{bs}" delete-backward, "{esc}" Escape, "{reset}" a
// reset of the engine and "{{" a literal "{". Fails with a message for any other use of "{".
std::expected<std::vector<Key>, std::string> parseKeySequence(std::string_view text);

} // namespace brelin::cli

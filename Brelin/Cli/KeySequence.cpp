/*
 * Reads a written key sequence into keys and names keys for a trace. The parser moves a byte
 * offset from key to key, and the first unknown brace form ends it with an error instead of a
 * partial list.
 */
#include "Brelin/Cli/KeySequence.h"

#include "BrelinEngine/Unicode.h"

namespace brelin::cli {

std::string Key::name() const {
    switch (kind) {
    case Kind::character:
        // A literal brace comes out as a single "{", although it is written "{{".
        return character;
    case Kind::deleteBackward:
        return "{bs}";
    case Kind::escape:
        return "{esc}";
    case Kind::reset:
        return "{reset}";
    }
    return character;
}

std::expected<std::vector<Key>, std::string> parseKeySequence(std::string_view text) {
    static const std::pair<std::string_view, Key::Kind> names[] = {
        {"{{", Key::Kind::character},
        {"{bs}", Key::Kind::deleteBackward},
        {"{esc}", Key::Kind::escape},
        {"{reset}", Key::Kind::reset},
    };
    std::vector<Key> keys;
    std::size_t at = 0;
    while (at < text.size()) {
        std::string_view rest = text.substr(at);
        if (rest.front() == '{') {
            bool known = false;
            for (const auto& [name, kind] : names) {
                if (!rest.starts_with(name))
                    continue;
                // Named keys carry no character. In "a{bs}{{" the offset goes 0, 1, 5, 7.
                keys.push_back({kind, kind == Key::Kind::character ? "{" : ""});
                at += name.size();
                known = true;
                break;
            }
            if (!known)
                return std::unexpected("unknown key at position " + std::to_string(at) +
                                       ": write {bs}, {esc}, {reset}, or {{ for a literal {");
            continue;
        }
        // Takes a whole grapheme, so a letter followed by combining marks is one key.
        std::size_t end = unicode::nextGraphemeEnd(text, at);
        keys.push_back({Key::Kind::character, std::string(text.substr(at, end - at))});
        at = end;
    }
    return keys;
}

} // namespace brelin::cli

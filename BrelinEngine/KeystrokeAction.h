#pragma once

#include <string>
#include <variant>
#include <vector>

namespace brelin {

// How the host deletes characters: one delete-backward per character, or, in browsers whose
// autocomplete would swallow a plain backspace, a selection step first.
enum class DeletionStyle { backspace, selectThenBackspace };

// One synthetic input the host posts.
struct KeyStroke {
    struct Text {
        std::string text;
        bool operator==(const Text&) const = default;
    };
    struct Backspace {
        bool operator==(const Backspace&) const = default;
    };
    // Shift + Left Arrow: extend the selection by one character to the left.
    struct SelectPreviousCharacter {
        bool operator==(const SelectPreviousCharacter&) const = default;
    };

    std::variant<Text, Backspace, SelectPreviousCharacter> value;

    static KeyStroke text(std::string s) { return {Text{std::move(s)}}; }
    static KeyStroke backspace() { return {Backspace{}}; }
    static KeyStroke selectPreviousCharacter() { return {SelectPreviousCharacter{}}; }

    bool operator==(const KeyStroke&) const = default;
};

// The processor's answer to the host for one key.
struct KeystrokeAction {
    // Delete `deleteCount` characters before the cursor, type `insert`, then let the incoming key
    // continue if `passesKeyThrough`, otherwise swallow it.
    struct Replace {
        int deleteCount = 0;
        std::string insert;
        bool passesKeyThrough = false;
        bool operator==(const Replace&) const = default;
    };
    // Change nothing; the key continues unchanged.
    struct PassThrough {
        bool operator==(const PassThrough&) const = default;
    };

    std::variant<PassThrough, Replace> value;

    static KeystrokeAction passThrough() { return {PassThrough{}}; }
    static KeystrokeAction replace(int deleteCount, std::string insert, bool passesKeyThrough) {
        return {Replace{deleteCount, std::move(insert), passesKeyThrough}};
    }
    bool isPassThrough() const { return std::holds_alternative<PassThrough>(value); }
    const Replace* asReplace() const { return std::get_if<Replace>(&value); }

    // The strokes that carry the action out; `passesKeyThrough` is read from the action itself.
    std::vector<KeyStroke> keyStrokes(DeletionStyle deletion) const;

    bool operator==(const KeystrokeAction&) const = default;
};

} // namespace brelin

#pragma once

#include <string>
#include <variant>

namespace brelin {

// What the composer reports for one key.
struct TypingResult {
    // The word is finished; `text` is its final form in Unicode. `consumesKey`: the key that finished
    // it is already part of the text; otherwise the key comes after it.
    struct Commit {
        std::string text;
        bool consumesKey = false;
        bool operator==(const Commit&) const = default;
    };
    // The key went into the word, which stays open.
    struct Composing {
        bool operator==(const Composing&) const = default;
    };

    std::variant<Commit, Composing> value;

    static TypingResult commit(std::string text, bool consumesKey) {
        return {Commit{std::move(text), consumesKey}};
    }
    static TypingResult composing() { return {Composing{}}; }
    const Commit* asCommit() const { return std::get_if<Commit>(&value); }
    bool isComposing() const { return std::holds_alternative<Composing>(value); }

    bool operator==(const TypingResult&) const = default;
};

} // namespace brelin

#pragma once

#include "BrelinEngine/Letter.h"
#include "BrelinEngine/Tone.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brelin {

// The user's kept words in the form the composer asks about: letters (all lower case) and a tone.
struct VietnameseWordList {
    struct Entry {
        Letters letters;
        std::optional<Tone> tone;
        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> entries;

    VietnameseWordList() = default;
    // Normalises the texts and keeps, in order, the words that parse as Vietnamese letters with at
    // most one tone.
    explicit VietnameseWordList(const std::vector<std::string>& texts);

    bool isEmpty() const { return entries.empty(); }
    // The typed word, letter for letter and with its tone, is one of the entries (case ignored).
    bool contains(std::span<const Letter> letters, std::optional<Tone> tone) const;
    // The typed word can still grow into one of the entries.
    bool canBecome(std::span<const Letter> letters, std::optional<Tone> tone) const;

    // The entry for one normalised word, or no value when it does not parse.
    static std::optional<Entry> parseWord(std::string_view word);

    bool operator==(const VietnameseWordList&) const = default;
};

} // namespace brelin

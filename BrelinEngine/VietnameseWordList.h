#pragma once

#include "BrelinEngine/Letter.h"
#include "BrelinEngine/SharedValue.h"
#include "BrelinEngine/Tone.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace brelin {

// The user's kept words in the form the composer asks about: letters (all lower case) and a tone.
// Both questions walk a tree of the entries' letters, so they cost the length of the typed word, not
// the number of entries. Copies share the entries.
class VietnameseWordList {
public:
    struct Entry {
        Letters letters;
        std::optional<Tone> tone;
        bool operator==(const Entry&) const = default;
    };

    VietnameseWordList() = default;
    // Normalises the texts and keeps, in order, the words that parse as Vietnamese letters with at
    // most one tone.
    explicit VietnameseWordList(const std::vector<std::string>& texts);
    // The list of exactly these entries, in order.
    static VietnameseWordList fromEntries(std::vector<Entry> entries);

    const std::vector<Entry>& entries() const { return index_->entries; }
    bool isEmpty() const { return index_->entries.empty(); }
    // The typed word, letter for letter and with its tone, is one of the entries (case ignored).
    bool contains(std::span<const Letter> letters, std::optional<Tone> tone) const;
    // The typed word can still grow into one of the entries.
    bool canBecome(std::span<const Letter> letters, std::optional<Tone> tone) const;

    // The entry for one normalised word, or no value when it does not parse.
    static std::optional<Entry> parseWord(std::string_view word);

    bool operator==(const VietnameseWordList&) const = default;

private:
    // The entries and a tree of their letters. Node 0 is the root; a node stands for the letters on
    // the path to it, and knows the tones of the entries that end there and of those that go on.
    struct Index {
        std::vector<Entry> entries;
        std::unordered_map<std::uint64_t, std::uint32_t> children; // (node, letter) → node
        std::vector<std::uint8_t> endingTones{0};                  // tone bits of entries ending here
        std::vector<std::uint8_t> reachableTones{0};               // … ending here or further on

        explicit Index(std::vector<Entry> entries = {});
        std::optional<std::uint32_t> child(std::uint32_t node, char32_t base, std::optional<Mark> mark) const;
        bool anyBecomes(std::uint32_t node, std::span<const Letter> letters, std::uint8_t tones) const;
        // The tree is derived from the entries.
        bool operator==(const Index& other) const { return entries == other.entries; }
    };

    SharedValue<Index> index_;
};

} // namespace brelin

#pragma once

#include "BrelinEngine/Calendar.h"
#include "BrelinEngine/SharedValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelin {

// The user's shortcuts in lookup form. Abbreviations are kept composed canonically, so a word finds
// its abbreviation however either was spelled. Copies share the maps.
class ShortcutTable {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    ShortcutTable() = default;
    // Built from (key, expansion) pairs in order; the last pair wins in each map. Pairs whose key is
    // blank or whose expansion is empty are skipped.
    explicit ShortcutTable(const Pairs& pairs);
    explicit ShortcutTable(Pairs&& pairs);
    // This table with the pairs' entries added over its own.
    ShortcutTable adding(const Pairs& pairs) const;

    // The expansion stored under the abbreviation (no white space), or null.
    const std::string* exact(std::string_view abbreviation) const;
    // The expansion stored under the lower-cased abbreviation, or null.
    const std::string* caseInsensitive(std::string_view lowerCased) const;
    // The number of entries of each map.
    std::size_t exactCount() const { return maps_->exactCount; }
    std::size_t caseInsensitiveCount() const { return maps_->caseInsensitiveCount; }
    bool isEmpty() const { return maps_->exactCount == 0; }

    // Whether a finished word is an abbreviation: asked first at every word's end, so that the time
    // is read only for words that have an expansion.
    bool hasExpansion(std::string_view word) const;
    // The expansion of a finished word with its variables filled in for `now`, adapted to the case in
    // which the word was typed; no value when the word is no abbreviation.
    std::optional<std::string> expansion(std::string_view word, Instant now, const Calendar& calendar) const;

    // Equal when both maps hold the same entries.
    bool operator==(const ShortcutTable&) const = default;

private:
    // The numbers of the expansions stored under one key in each map; `none` where it has none.
    struct Entry {
        static constexpr std::uint32_t none = UINT32_MAX;
        std::uint32_t exact = none;
        std::uint32_t caseInsensitive = none;
    };

    // Keys to their entries in one flat table with open addressing, shared by both maps (most
    // abbreviations are their own lower-cased form): a hundred thousand shortcuts take a few large
    // allocations instead of one per entry and map.
    class KeyIndex {
    public:
        std::size_t size() const { return keys_.size(); }
        void reserve(std::size_t count);
        const Entry* find(std::string_view key) const;
        // The entry of the key, added empty when the key is new; valid until the next call.
        Entry& entry(std::string key);
        const std::string& keyAt(std::size_t index) const { return keys_[index]; }
        const Entry& entryAt(std::size_t index) const { return entries_[index]; }

    private:
        std::size_t slotOf(std::string_view key, std::uint64_t hash) const;
        void rehash(std::size_t slotCount);

        std::vector<std::string> keys_;
        std::vector<Entry> entries_;
        // The high half of the key's hash, so that most keys are told apart without reading them,
        // and the entry's number + 1 in the low half; 0 for a free slot.
        std::vector<std::uint64_t> slots_;
    };

    struct Maps {
        std::vector<std::string> expansions; // each pair's, stored once for both maps
        // exact: abbreviation → expansion; caseInsensitive: lower-cased abbreviation → expansion
        KeyIndex keys;
        std::size_t exactCount = 0;
        std::size_t caseInsensitiveCount = 0;
        void add(Pairs pairs);
        const std::string* find(std::string_view key, std::uint32_t Entry::*map) const;
        bool operator==(const Maps& other) const;
    };

    SharedValue<Maps> maps_;
};

} // namespace brelin

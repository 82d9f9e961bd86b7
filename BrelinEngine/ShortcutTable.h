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
    std::size_t exactCount() const { return maps_->exact.size(); }
    std::size_t caseInsensitiveCount() const { return maps_->caseInsensitive.size(); }
    bool isEmpty() const { return maps_->exact.size() == 0; }

    // The expansion of a finished word with its variables filled in for `now`, adapted to the case in
    // which the word was typed; no value when the word is no abbreviation.
    std::optional<std::string> expansion(std::string_view word, Instant now, const Calendar& calendar) const;

    // Equal when both maps hold the same entries.
    bool operator==(const ShortcutTable&) const = default;

private:
    // Keys to expansion numbers in one flat table with open addressing: a hundred thousand
    // shortcuts take a few large allocations instead of one per entry and map.
    class KeyIndex {
    public:
        std::size_t size() const { return keys_.size(); }
        void reserve(std::size_t count);
        std::optional<std::uint32_t> find(std::string_view key) const;
        // Stores the number under the key, replacing the one stored before.
        void assign(std::string key, std::uint32_t expansion);
        const std::vector<std::string>& keys() const { return keys_; }
        std::uint32_t expansionAt(std::size_t entry) const { return expansions_[entry]; }

    private:
        std::size_t slotOf(std::string_view key, std::uint64_t hash) const;
        void rehash(std::size_t slotCount);

        std::vector<std::string> keys_;
        std::vector<std::uint32_t> expansions_;
        // The high half of the key's hash, so that most keys are told apart without reading them,
        // and the entry's number + 1 in the low half; 0 for a free slot.
        std::vector<std::uint64_t> slots_;
    };

    struct Maps {
        std::vector<std::string> expansions; // each pair's, stored once for both maps
        KeyIndex exact;                      // abbreviation → expansion
        KeyIndex caseInsensitive;            // lower-cased abbreviation → expansion
        void add(Pairs pairs);
        const std::string* find(const KeyIndex& index, std::string_view key) const;
        bool operator==(const Maps& other) const;
    };

    SharedValue<Maps> maps_;
};

} // namespace brelin

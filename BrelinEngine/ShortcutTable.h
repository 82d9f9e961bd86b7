#pragma once

#include "BrelinEngine/Calendar.h"
#include "BrelinEngine/SharedValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brelin {

// The user's shortcuts in lookup form. Abbreviations are kept composed canonically, so a word finds
// its abbreviation however either was spelled. Copies share the maps.
class ShortcutTable {
public:
    using Map = std::unordered_map<std::string, std::string>;
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    ShortcutTable() = default;
    // Built from (key, expansion) pairs in order; the last pair wins in each map. Pairs whose key is
    // blank or whose expansion is empty are skipped.
    explicit ShortcutTable(const Pairs& pairs);
    // This table with the pairs' entries added over its own.
    ShortcutTable adding(const Pairs& pairs) const;

    // abbreviation (no white space) → expansion
    const Map& exact() const { return maps_->exact; }
    // lower-cased abbreviation → expansion
    const Map& caseInsensitive() const { return maps_->caseInsensitive; }
    bool isEmpty() const { return maps_->exact.empty(); }

    // The expansion of a finished word with its variables filled in for `now`, adapted to the case in
    // which the word was typed; no value when the word is no abbreviation.
    std::optional<std::string> expansion(std::string_view word, Instant now, const Calendar& calendar) const;

    bool operator==(const ShortcutTable&) const = default;

private:
    struct Maps {
        Map exact;
        Map caseInsensitive;
        void add(const Pairs& pairs);
        bool operator==(const Maps&) const = default;
    };

    SharedValue<Maps> maps_;
};

} // namespace brelin

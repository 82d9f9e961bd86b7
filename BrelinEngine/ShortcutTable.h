#pragma once

#include "BrelinEngine/Calendar.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brelin {

// The user's shortcuts in lookup form. Abbreviations are kept composed canonically, so a word finds
// its abbreviation however either was spelled.
struct ShortcutTable {
    std::unordered_map<std::string, std::string> exact; // abbreviation (no white space) → expansion
    std::unordered_map<std::string, std::string> caseInsensitive; // lower-cased abbreviation → expansion

    using Pairs = std::vector<std::pair<std::string, std::string>>;

    ShortcutTable() = default;
    // Built from (key, expansion) pairs in order; the last pair wins in each map. Pairs whose key is
    // blank or whose expansion is empty are skipped.
    explicit ShortcutTable(const Pairs& pairs);

    bool isEmpty() const { return exact.empty(); }

    // The expansion of a finished word with its variables filled in for `now`, adapted to the case in
    // which the word was typed; no value when the word is no abbreviation.
    std::optional<std::string> expansion(std::string_view word, Instant now, const Calendar& calendar) const;

    bool operator==(const ShortcutTable&) const = default;
};

} // namespace brelin

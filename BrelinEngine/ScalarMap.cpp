/*
 * Builds the lookup in two passes: the largest key sizes the slots, then each text is stored and
 * its position plus one recorded.
 */
#include "BrelinEngine/ScalarMap.h"

#include <algorithm>

namespace brelin {

ScalarMap::ScalarMap(const std::unordered_map<char32_t, std::string>& entries) {
    char32_t largest = 0;
    for (const auto& entry : entries)
        largest = std::max(largest, entry.first);
    slots_.assign(entries.empty() ? 0 : largest + 1, 0);
    values_.reserve(entries.size());
    for (const auto& [scalar, text] : entries) {
        values_.push_back(text);
        slots_[scalar] = static_cast<std::uint16_t>(values_.size());
    }
}

} // namespace brelin

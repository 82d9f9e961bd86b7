#include "BrelinEngine/ShortcutTable.h"

#include "BrelinEngine/ShortcutVariables.h"
#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace brelin {

namespace {

std::string capitalizedFirst(std::string_view text) {
    std::string_view first = unicode::firstGrapheme(text);
    return unicode::toUpper(first) + std::string(text.substr(first.size()));
}

// The key without white space, composed canonically. Plain ASCII, as nearly every key is, needs
// neither the grapheme walk nor the normaliser.
std::string abbreviation(std::string key) {
    if (!unicode::isAscii(key))
        return unicode::nfc(unicode::removingWhitespace(key));
    std::erase_if(key, [](char c) { return unicode::isWhitespace(static_cast<char32_t>(c)); });
    return key;
}

std::uint64_t hashOf(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

constexpr std::uint64_t entryBits = 0xFFFF'FFFF;

std::uint64_t slotValue(std::uint64_t hash, std::size_t entry) {
    return (hash & ~entryBits) | (entry + 1);
}

} // namespace

// MARK: The key index

void ShortcutTable::KeyIndex::reserve(std::size_t count) {
    keys_.reserve(count);
    expansions_.reserve(count);
    if (count * 2 > slots_.size())
        rehash(std::bit_ceil(count * 2));
}

// The slot that holds the key, or the free slot where it belongs.
std::size_t ShortcutTable::KeyIndex::slotOf(std::string_view key, std::uint64_t hash) const {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        std::uint64_t held = slots_[slot];
        if (held == 0 || ((held & ~entryBits) == (hash & ~entryBits) && keys_[(held & entryBits) - 1] == key))
            return slot;
    }
}

void ShortcutTable::KeyIndex::rehash(std::size_t slotCount) {
    slots_.assign(slotCount, 0);
    for (std::size_t entry = 0; entry < keys_.size(); ++entry) {
        std::uint64_t hash = hashOf(keys_[entry]);
        slots_[slotOf(keys_[entry], hash)] = slotValue(hash, entry);
    }
}

std::optional<std::uint32_t> ShortcutTable::KeyIndex::find(std::string_view key) const {
    if (keys_.empty())
        return std::nullopt;
    std::uint64_t held = slots_[slotOf(key, hashOf(key))];
    return held == 0 ? std::nullopt : std::optional(expansions_[(held & entryBits) - 1]);
}

void ShortcutTable::KeyIndex::assign(std::string key, std::uint32_t expansion) {
    // At most half full, so that probes stay short.
    if ((keys_.size() + 1) * 2 > slots_.size())
        rehash(std::max<std::size_t>(16, slots_.size() * 2));
    std::uint64_t hash = hashOf(key);
    std::size_t slot = slotOf(key, hash);
    if (slots_[slot] != 0) {
        expansions_[(slots_[slot] & entryBits) - 1] = expansion;
        return;
    }
    slots_[slot] = slotValue(hash, keys_.size());
    keys_.push_back(std::move(key));
    expansions_.push_back(expansion);
}

// MARK: The table

void ShortcutTable::Maps::add(Pairs pairs) {
    expansions.reserve(expansions.size() + pairs.size());
    exact.reserve(exact.size() + pairs.size());
    caseInsensitive.reserve(caseInsensitive.size() + pairs.size());
    for (auto& [rawKey, expansionText] : pairs) {
        std::string key = abbreviation(std::move(rawKey));
        if (key.empty() || expansionText.empty())
            continue;
        auto number = static_cast<std::uint32_t>(expansions.size());
        expansions.push_back(std::move(expansionText));
        caseInsensitive.assign(unicode::toLower(key), number);
        exact.assign(std::move(key), number);
    }
}

const std::string* ShortcutTable::Maps::find(const KeyIndex& index, std::string_view key) const {
    std::optional<std::uint32_t> number = index.find(key);
    return number ? &expansions[*number] : nullptr;
}

bool ShortcutTable::Maps::operator==(const Maps& other) const {
    auto sameEntries = [&](const KeyIndex& mine, const KeyIndex& theirs) {
        if (mine.size() != theirs.size())
            return false;
        for (std::size_t entry = 0; entry < mine.size(); ++entry) {
            const std::string* found = other.find(theirs, mine.keys()[entry]);
            if (!found || *found != expansions[mine.expansionAt(entry)])
                return false;
        }
        return true;
    };
    return sameEntries(exact, other.exact) && sameEntries(caseInsensitive, other.caseInsensitive);
}

ShortcutTable::ShortcutTable(const Pairs& pairs) {
    if (!pairs.empty())
        maps_.edit().add(pairs);
}

ShortcutTable::ShortcutTable(Pairs&& pairs) {
    if (!pairs.empty())
        maps_.edit().add(std::move(pairs));
}

ShortcutTable ShortcutTable::adding(const Pairs& pairs) const {
    ShortcutTable table = *this;
    if (!pairs.empty())
        table.maps_.edit().add(pairs);
    return table;
}

const std::string* ShortcutTable::exact(std::string_view abbreviation) const {
    return maps_->find(maps_->exact, abbreviation);
}

const std::string* ShortcutTable::caseInsensitive(std::string_view lowerCased) const {
    return maps_->find(maps_->caseInsensitive, lowerCased);
}

std::optional<std::string> ShortcutTable::expansion(std::string_view word, Instant now,
                                                    const Calendar& calendar) const {
    if (isEmpty())
        return std::nullopt;
    std::string key = unicode::nfc(word);
    if (const std::string* found = exact(key))
        return ShortcutVariables::expand(*found, now, calendar);
    const std::string* found = caseInsensitive(unicode::toLower(key));
    if (!found)
        return std::nullopt;
    std::string filled = ShortcutVariables::expand(*found, now, calendar);
    if (unicode::graphemeCount(key) >= 2 && unicode::toUpper(key) == key)
        return unicode::toUpper(filled);
    if (unicode::isUppercaseLetter(unicode::firstGrapheme(key)))
        return capitalizedFirst(filled);
    return filled;
}

} // namespace brelin

/*
 * Turns the user's pairs into a hash index and looks finished words up in it. Adding a pair stores
 * its text once and records the text's number under the key and under its lower-cased form. A
 * finished word is composed, tried as typed and then lower-cased, and the text found has its
 * variables filled in. Tables share one set of maps until `edit` gives the changed one its own.
 */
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
    // The cast relies on the key being ASCII here; a negative char would widen to a huge scalar.
    std::erase_if(key, [](char c) { return unicode::isWhitespace(static_cast<char32_t>(c)); });
    return key;
}

std::uint64_t hashOf(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

constexpr std::uint64_t entryBits = 0xFFFF'FFFF;

// Entry 0 is stored as 1, so a taken slot differs from a free one even when the hash's high half
// is zero.
std::uint64_t slotValue(std::uint64_t hash, std::size_t entry) {
    return (hash & ~entryBits) | (entry + 1);
}

} // namespace

// MARK: The key index

void ShortcutTable::KeyIndex::reserve(std::size_t count) {
    keys_.reserve(count);
    entries_.reserve(count);
    // Room for twice the count keeps the table at most half full: 100 keys ask for 200 slots and
    // get 256. The power of two is what the mask in `slotOf` needs.
    if (count * 2 > slots_.size())
        rehash(std::bit_ceil(count * 2));
}

// The slot that holds the key, or the free slot where it belongs.
std::size_t ShortcutTable::KeyIndex::slotOf(std::string_view key, std::uint64_t hash) const {
    // Needs a power of two of slots, at least one of them free: the probe wraps from the last slot
    // to the first and ends only at the key or a free slot.
    std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        std::uint64_t held = slots_[slot];
        if (held == 0 || ((held & ~entryBits) == (hash & ~entryBits) && keys_[(held & entryBits) - 1] == key))
            return slot;
    }
}

// A slot's position depends on the slot count, so every key is placed afresh. Keys and entries
// keep their numbers.
void ShortcutTable::KeyIndex::rehash(std::size_t slotCount) {
    slots_.assign(slotCount, 0);
    for (std::size_t index = 0; index < keys_.size(); ++index) {
        std::uint64_t hash = hashOf(keys_[index]);
        slots_[slotOf(keys_[index], hash)] = slotValue(hash, index);
    }
}

const ShortcutTable::Entry* ShortcutTable::KeyIndex::find(std::string_view key) const {
    // Without keys there may be no slots either, and `slotOf` could not form its mask.
    if (keys_.empty())
        return nullptr;
    std::uint64_t held = slots_[slotOf(key, hashOf(key))];
    return held == 0 ? nullptr : &entries_[(held & entryBits) - 1];
}

// Growth comes before the slot is chosen, since a rehash moves slots. The first key makes 16 slots
// and the ninth, needing 18, makes 32.
ShortcutTable::Entry& ShortcutTable::KeyIndex::entry(std::string key) {
    // At most half full, so that probes stay short.
    if ((keys_.size() + 1) * 2 > slots_.size())
        rehash(std::max<std::size_t>(16, slots_.size() * 2));
    std::uint64_t hash = hashOf(key);
    std::size_t slot = slotOf(key, hash);
    if (slots_[slot] != 0)
        return entries_[(slots_[slot] & entryBits) - 1];
    slots_[slot] = slotValue(hash, keys_.size());
    keys_.push_back(std::move(key));
    return entries_.emplace_back();
}

// MARK: The table

void ShortcutTable::Maps::add(Pairs pairs) {
    expansions.reserve(expansions.size() + pairs.size());
    // Each pair adds at most its key and its lower-cased key.
    keys.reserve(keys.size() + 2 * pairs.size());
    // Counts an entry only when it had no number in that map, so a repeated key replaces the
    // number without raising the count.
    auto store = [](Entry& entry, std::uint32_t Entry::*map, std::size_t& count, std::uint32_t number) {
        if (entry.*map == Entry::none)
            ++count;
        entry.*map = number;
    };
    for (auto& [rawKey, expansionText] : pairs) {
        std::string key = abbreviation(std::move(rawKey));
        if (key.empty() || expansionText.empty())
            continue;
        auto number = static_cast<std::uint32_t>(expansions.size());
        expansions.push_back(std::move(expansionText));
        std::string lowerCased = unicode::toLower(key);
        bool isLowerCase = lowerCased == key;
        // The lower-cased entry is finished before the other is fetched, because a further call to
        // `entry` may move the entries. "VN" fills two entries, "vn" and "VN"; "vn" fills both
        // fields of one.
        if (!isLowerCase)
            store(keys.entry(std::move(lowerCased)), &Entry::caseInsensitive, caseInsensitiveCount, number);
        Entry& entry = keys.entry(std::move(key));
        store(entry, &Entry::exact, exactCount, number);
        if (isLowerCase)
            store(entry, &Entry::caseInsensitive, caseInsensitiveCount, number);
    }
}

const std::string* ShortcutTable::Maps::find(std::string_view key, std::uint32_t Entry::*map) const {
    const Entry* entry = keys.find(key);
    return entry && entry->*map != Entry::none ? &expansions[entry->*map] : nullptr;
}

// Compares texts, not numbers, which depend on the order of the pairs. With equal counts, finding
// each entry of this side in the other is enough.
bool ShortcutTable::Maps::operator==(const Maps& other) const {
    if (exactCount != other.exactCount || caseInsensitiveCount != other.caseInsensitiveCount)
        return false;
    for (std::size_t index = 0; index < keys.size(); ++index)
        for (std::uint32_t Entry::*map : {&Entry::exact, &Entry::caseInsensitive}) {
            std::uint32_t number = keys.entryAt(index).*map;
            if (number == Entry::none)
                continue;
            const std::string* found = other.find(keys.keyAt(index), map);
            if (!found || *found != expansions[number])
                return false;
        }
    return true;
}

ShortcutTable::ShortcutTable(const Pairs& pairs) {
    // Skipping `edit` for no pairs keeps the shared empty maps from being copied.
    if (!pairs.empty())
        maps_.edit().add(pairs);
}

ShortcutTable::ShortcutTable(Pairs&& pairs) {
    if (!pairs.empty())
        maps_.edit().add(std::move(pairs));
}

// The copy shares its maps with this table, so `edit` copies them before adding and this table
// stays as it was.
ShortcutTable ShortcutTable::adding(const Pairs& pairs) const {
    ShortcutTable table = *this;
    if (!pairs.empty())
        table.maps_.edit().add(pairs);
    return table;
}

const std::string* ShortcutTable::exact(std::string_view abbreviation) const {
    return maps_->find(abbreviation, &Entry::exact);
}

const std::string* ShortcutTable::caseInsensitive(std::string_view lowerCased) const {
    return maps_->find(lowerCased, &Entry::caseInsensitive);
}

bool ShortcutTable::hasExpansion(std::string_view word) const {
    // Each stored pair sets an exact entry, so an exact count of zero means that both maps are
    // empty.
    if (isEmpty())
        return false;
    std::string key = unicode::nfc(word);
    return exact(key) != nullptr || caseInsensitive(unicode::toLower(key)) != nullptr;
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
    // Filled in before the case changes, since upper-casing first would turn `{date}` into
    // `{DATE}`, which is no variable name.
    std::string filled = ShortcutVariables::expand(*found, now, calendar);
    // Two characters are required so that a single capital counts as capitalised, not as all
    // capitals. For the expansion "việt nam" stored under "vn", "VN" gives "VIỆT NAM" and "Vn"
    // gives "Việt nam".
    if (unicode::graphemeCount(key) >= 2 && unicode::toUpper(key) == key)
        return unicode::toUpper(filled);
    if (unicode::isUppercaseLetter(unicode::firstGrapheme(key)))
        return capitalizedFirst(filled);
    return filled;
}

} // namespace brelin

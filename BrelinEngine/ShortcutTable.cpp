#include "BrelinEngine/ShortcutTable.h"

#include "BrelinEngine/ShortcutVariables.h"
#include "BrelinEngine/Unicode.h"

namespace brelin {

namespace {

std::string capitalizedFirst(std::string_view text) {
    std::string_view first = unicode::firstGrapheme(text);
    return unicode::toUpper(first) + std::string(text.substr(first.size()));
}

} // namespace

void ShortcutTable::Maps::add(const Pairs& pairs) {
    exact.reserve(exact.size() + pairs.size());
    caseInsensitive.reserve(caseInsensitive.size() + pairs.size());
    for (const auto& [rawKey, expansionText] : pairs) {
        std::string key = unicode::nfc(unicode::removingWhitespace(rawKey));
        if (key.empty() || expansionText.empty())
            continue;
        caseInsensitive[unicode::toLower(key)] = expansionText;
        exact[std::move(key)] = expansionText;
    }
}

ShortcutTable::ShortcutTable(const Pairs& pairs) {
    if (!pairs.empty())
        maps_.edit().add(pairs);
}

ShortcutTable ShortcutTable::adding(const Pairs& pairs) const {
    ShortcutTable table = *this;
    if (!pairs.empty())
        table.maps_.edit().add(pairs);
    return table;
}

std::optional<std::string> ShortcutTable::expansion(std::string_view word, Instant now,
                                                    const Calendar& calendar) const {
    const Maps& maps = *maps_;
    if (maps.exact.empty())
        return std::nullopt;
    std::string key = unicode::nfc(word);
    if (auto found = maps.exact.find(key); found != maps.exact.end())
        return ShortcutVariables::expand(found->second, now, calendar);
    auto found = maps.caseInsensitive.find(unicode::toLower(key));
    if (found == maps.caseInsensitive.end())
        return std::nullopt;
    std::string filled = ShortcutVariables::expand(found->second, now, calendar);
    if (unicode::graphemeCount(key) >= 2 && unicode::toUpper(key) == key)
        return unicode::toUpper(filled);
    if (unicode::isUppercaseLetter(unicode::firstGrapheme(key)))
        return capitalizedFirst(filled);
    return filled;
}

} // namespace brelin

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

ShortcutTable::ShortcutTable(const Pairs& pairs) {
    for (const auto& [rawKey, expansionText] : pairs) {
        std::string key = unicode::nfc(unicode::removingWhitespace(rawKey));
        if (key.empty() || expansionText.empty())
            continue;
        caseInsensitive[unicode::toLower(key)] = expansionText;
        exact[std::move(key)] = expansionText;
    }
}

std::optional<std::string> ShortcutTable::expansion(std::string_view word, Instant now,
                                                    const Calendar& calendar) const {
    if (exact.empty())
        return std::nullopt;
    std::string key = unicode::nfc(word);
    if (auto found = exact.find(key); found != exact.end())
        return ShortcutVariables::expand(found->second, now, calendar);
    auto found = caseInsensitive.find(unicode::toLower(key));
    if (found == caseInsensitive.end())
        return std::nullopt;
    std::string filled = ShortcutVariables::expand(found->second, now, calendar);
    if (unicode::graphemeCount(key) >= 2 && unicode::toUpper(key) == key)
        return unicode::toUpper(filled);
    if (unicode::isUppercaseLetter(unicode::firstGrapheme(key)))
        return capitalizedFirst(filled);
    return filled;
}

} // namespace brelin

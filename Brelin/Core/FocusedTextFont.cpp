/*
 * Finds the font names of the character before the cursor through a chain of accessibility
 * requests: the system-wide element, the focused element, its selected range, then the attributed
 * text of one character. A step that fails or answers with another type ends the chain with an
 * empty list. Only the system-wide element is kept between calls.
 */
#include "Brelin/Core/FocusedTextFont.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace brelin {

namespace {

const std::array<std::string_view, 3>& fontNameKeys() {
    static const std::array<std::string_view, 3> keys{accessibilityNames::fontNameKey,
                                                      accessibilityNames::fontFamilyKey,
                                                      accessibilityNames::visibleNameKey};
    return keys;
}

} // namespace

AccessibilityElement FocusedTextFont::systemWide() {
    // Made once, so that its timeout is set once and applies to every later request.
    if (!systemWide_) {
        systemWide_ = accessibility_.systemWideElement();
        accessibility_.setMessagingTimeout(*systemWide_, messagingTimeout);
    }
    return *systemWide_;
}

std::optional<AccessibilityElement> FocusedTextFont::focusedElement() {
    AccessibilityResult value =
        accessibility_.copyAttributeValue(systemWide(), accessibilityNames::focusedUIElement);
    if (!value)
        return std::nullopt;
    if (const auto* element = std::get_if<AccessibilityElement>(&*value))
        return *element;
    return std::nullopt;
}

std::optional<std::int64_t> FocusedTextFont::cursorLocation(AccessibilityElement element) {
    AccessibilityResult value =
        accessibility_.copyAttributeValue(element, accessibilityNames::selectedTextRange);
    if (!value)
        return std::nullopt;
    // Only the start of the range is used, so with text selected the character before the
    // selection counts.
    if (const auto* range = std::get_if<TextRange>(&*value))
        return range->location;
    return std::nullopt;
}

std::vector<std::string> FocusedTextFont::namesBeforeCursor() {
    std::optional<AccessibilityElement> element = focusedElement();
    if (!element)
        return {};
    std::optional<std::int64_t> cursor = cursorLocation(*element);
    if (!cursor)
        return {};
    // A cursor at 5 gives location 4, length 1. At 0 nothing comes before it, so the location is
    // held at 0 and the first character is asked for instead.
    TextRange before{std::max<std::int64_t>(*cursor - 1, 0), 1};
    AccessibilityResult value = accessibility_.copyParameterizedAttributeValue(
        *element, accessibilityNames::attributedStringForRange, before);
    if (!value)
        return {};
    if (const auto* text = std::get_if<AttributedText>(&*value))
        return names(*text);
    return {};
}

std::vector<std::string> FocusedTextFont::names(const AttributedText& text) {
    // The font is read at index 0, which exists only in text that is not empty.
    if (text.length() <= 0)
        return {};
    const TextAttributeValue* font = text.attribute(accessibilityNames::fontTextAttribute, 0);
    const auto* dictionary = font == nullptr ? nullptr : std::get_if<AttributeDictionary>(font);
    if (dictionary == nullptr)
        return {};
    std::vector<std::string> result;
    // The names follow the order of fontNameKeys(), not the dictionary's. A key that is absent or
    // holds no string is skipped, so the result has from zero to three names, and equal names are
    // kept.
    for (std::string_view key : fontNameKeys()) {
        auto found = dictionary->find(std::string(key));
        if (found == dictionary->end())
            continue;
        if (const auto* name = std::get_if<std::string>(&found->second))
            result.push_back(*name);
    }
    return result;
}

} // namespace brelin

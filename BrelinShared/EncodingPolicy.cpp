/*
 * Resolves an application's output encoding from the most specific rule to the least, with
 * `choice` as the lookup that the other two methods share.
 */
#include "BrelinShared/EncodingPolicy.h"

namespace brelin {

EncodingChoice EncodingPolicy::choice(const std::string& bundleIdentifier) const {
    auto entry = choices.find(bundleIdentifier);
    return entry != choices.end() ? entry->second : EncodingChoice::automatic;
}

// Must agree with the branches of `encoding`: true exactly when that method would get as far as
// `fontNames`.
bool EncodingPolicy::readsFont(const std::string& bundleIdentifier) const {
    return detectsFromFont && choice(bundleIdentifier) == EncodingChoice::automatic;
}

OutputEncoding EncodingPolicy::encoding(const std::string& bundleIdentifier,
                                        const std::vector<std::string>& fontNames) const {
    if (std::optional<OutputEncoding> fixed = fixedEncoding(choice(bundleIdentifier)))
        return *fixed;
    if (!detectsFromFont)
        return defaultEncoding;
    return detectedEncoding(fontNames).value_or(defaultEncoding);
}

} // namespace brelin

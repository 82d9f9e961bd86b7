/*
 * Decides whether an application starts out typing Vietnamese, and records the user's manual
 * switches. A fixed choice wins over a remembered mode, that over the English preference for
 * developer tools, and the base mode decides the rest. source and typesVietnamese spell out this
 * order separately, so they must be changed together.
 */
#include "BrelinShared/ApplicationModePolicy.h"

#include "BrelinShared/DeveloperTools.h"

namespace brelin {

std::optional<bool> ApplicationModePolicy::fixedMode(const std::string& bundleIdentifier) const {
    auto choice = choices.find(bundleIdentifier);
    // A choice that fixes no mode also gives no value, and the later rules then decide.
    return choice != choices.end() ? brelin::fixedMode(choice->second) : std::nullopt;
}

std::optional<bool> ApplicationModePolicy::rememberedMode(const std::string& bundleIdentifier) const {
    // Switching remembering off ignores the stored modes but does not erase them.
    if (!remembersPerApplication)
        return std::nullopt;
    auto remembered = rememberedModes.find(bundleIdentifier);
    return remembered != rememberedModes.end() ? std::optional(remembered->second) : std::nullopt;
}

bool ApplicationModePolicy::isEnglishDeveloperTool(const std::string& bundleIdentifier) const {
    return prefersEnglishInDeveloperTools && DeveloperTools::contains(bundleIdentifier);
}

ApplicationModePolicy::Source
ApplicationModePolicy::source(const std::optional<std::string>& bundleIdentifier) const {
    if (!bundleIdentifier)
        return Source::base;
    // Tests that a value is present, not that it is true: an application fixed to English counts
    // too.
    if (fixedMode(*bundleIdentifier))
        return Source::fixed;
    if (rememberedMode(*bundleIdentifier))
        return Source::remembered;
    if (isEnglishDeveloperTool(*bundleIdentifier))
        return Source::developerTool;
    return Source::base;
}

bool ApplicationModePolicy::typesVietnamese(const std::optional<std::string>& bundleIdentifier) const {
    if (!bundleIdentifier)
        return baseTypesVietnamese;
    if (std::optional<bool> fixed = fixedMode(*bundleIdentifier))
        return *fixed;
    if (std::optional<bool> remembered = rememberedMode(*bundleIdentifier))
        return *remembered;
    if (isEnglishDeveloperTool(*bundleIdentifier))
        return false;
    return baseTypesVietnamese;
}

void ApplicationModePolicy::recordManualChange(bool typesVietnamese,
                                               const std::optional<std::string>& bundleIdentifier) {
    // Remembered even under a fixed choice, which still decides the next time.
    if (bundleIdentifier && remembersPerApplication) {
        rememberedModes[*bundleIdentifier] = typesVietnamese;
        return;
    }
    // With remembering off, a switch in an application ruled by a fixed choice or the developer
    // tool preference is dropped, so it cannot alter the base mode of the others.
    if (bundleIdentifier && source(bundleIdentifier) != Source::base)
        return;
    baseTypesVietnamese = typesVietnamese;
}

} // namespace brelin

#pragma once

#include "BrelinShared/ModeChoice.h"

#include <map>
#include <optional>
#include <string>

namespace brelin {

// Decides the V/E mode for an application from, in order: a fixed choice, the mode remembered for it,
// English in developer tools, and the base mode. Bundle identifiers are compared exactly.
struct ApplicationModePolicy {
    // What decides the mode for an application, in order of precedence.
    enum class Source { fixed, remembered, developerTool, base };

    bool baseTypesVietnamese = true; // also the mode when no application is known
    bool remembersPerApplication = false;
    bool prefersEnglishInDeveloperTools = false;
    std::map<std::string, ModeChoice> choices; // an `automatic` entry counts as no entry
    std::map<std::string, bool> rememberedModes;

    Source source(const std::optional<std::string>& bundleIdentifier) const;
    // True for Vietnamese.
    bool typesVietnamese(const std::optional<std::string>& bundleIdentifier) const;
    // Records a V/E change the user made while the application was in front: as its remembered mode
    // when remembering is on, as the new base mode when the application follows the base mode, and
    // not at all when a fixed choice or the developer-tool rule decides for it.
    void recordManualChange(bool typesVietnamese, const std::optional<std::string>& bundleIdentifier);

    bool operator==(const ApplicationModePolicy&) const = default;

private:
    std::optional<bool> fixedMode(const std::string& bundleIdentifier) const;
    std::optional<bool> rememberedMode(const std::string& bundleIdentifier) const;
    bool isEnglishDeveloperTool(const std::string& bundleIdentifier) const;
};

} // namespace brelin

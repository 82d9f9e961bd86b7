#pragma once

#include "Brelin/Platform/InstalledApplications.h"

#include <map>
#include <string>

namespace brelin {

// The applications installed on the simulated desktop.
class SimulatedInstalledApplications final : public InstalledApplications {
public:
    std::optional<std::string> applicationPath(std::string_view bundleIdentifier) override;
    std::string displayName(std::string_view path) override;

    void install(std::string bundleIdentifier, std::string path, std::string displayName);

private:
    std::map<std::string, std::string, std::less<>> paths_;        // bundle identifier → path
    std::map<std::string, std::string, std::less<>> displayNames_; // path → name
};

} // namespace brelin

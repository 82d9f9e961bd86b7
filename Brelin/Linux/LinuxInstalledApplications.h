#pragma once

#include "Brelin/Platform/InstalledApplications.h"

namespace brelin {

// The applications the desktop files of this system describe, named by desktop-file id.
class LinuxInstalledApplications final : public InstalledApplications {
public:
    std::optional<std::string> applicationPath(std::string_view bundleIdentifier) override;
    std::string displayName(std::string_view path) override;
};

} // namespace brelin

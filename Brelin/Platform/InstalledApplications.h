#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelin {

// The applications installed on this desktop, as the settings window names them.
class InstalledApplications {
public:
    virtual ~InstalledApplications() = default;

    // The location of the application with this id, when one is installed.
    virtual std::optional<std::string> applicationPath(std::string_view bundleIdentifier) = 0;
    // The name a user sees for the application at `path`.
    virtual std::string displayName(std::string_view path) = 0;
};

} // namespace brelin

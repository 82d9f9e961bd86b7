#pragma once

#include "Brelin/Platform/Bundle.h"

#include <optional>
#include <string>

namespace brelin {

// The application facts shown on the About page, from the bundle's information dictionary.
struct AppInfo {
    std::string name;
    std::optional<std::string> version; // "2.1 (45)", or "2.1" without a build number
    std::optional<std::string> author;
    std::optional<std::string> copyright;
    std::optional<std::string> requirement; // "macOS 14 trở lên"

    // Values of the wrong kind count as missing.
    static AppInfo from(const PropertyList::Dictionary& info);

    bool operator==(const AppInfo&) const = default;
};

} // namespace brelin

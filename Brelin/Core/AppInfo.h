#pragma once

#include "Brelin/Platform/Bundle.h"

#include <optional>
#include <string>

namespace brelin {

// The application facts as the About page shows them.
struct AppInfo {
    std::string name;
    std::optional<std::string> version; // "2.1 (45)", or "2.1" without a build number
    std::optional<std::string> author;
    std::optional<std::string> copyright;
    std::optional<std::string> requirement; // "IBus 1.5 trở lên"

    static AppInfo from(const ApplicationFacts& facts);

    bool operator==(const AppInfo&) const = default;
};

} // namespace brelin

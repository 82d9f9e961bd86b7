#pragma once

#include "Brelin/Platform/Subscription.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brelin {

using ProcessIdentifier = int;

// A running application as the workspace describes it.
struct RunningApplication {
    ProcessIdentifier processIdentifier = 0;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    bool operator==(const RunningApplication&) const = default;
};

// The user's workspace: which application is in front, and the services around applications.
class Workspace {
public:
    // Told the application that became active; no value when the notification carried none.
    using ActivationHandler = std::function<void(const std::optional<RunningApplication>&)>;

    virtual ~Workspace() = default;

    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // Calls `handler` on the main queue each time an application becomes active.
    virtual Subscription observeActivations(ActivationHandler handler) = 0;

    // Opens a URL with its default handler; false when it could not be opened.
    virtual bool openURL(std::string_view url) = 0;
    // The location of the application with the bundle identifier, when one is installed.
    virtual std::optional<std::string> applicationPath(std::string_view bundleIdentifier) = 0;
    // The name a user sees for the file or application at `path`.
    virtual std::string displayName(std::string_view path) = 0;

    virtual ProcessIdentifier ownProcessIdentifier() = 0;
};

} // namespace brelin

#pragma once

#include "Brelin/Platform/Subscription.h"

#include <functional>
#include <optional>
#include <string>

namespace brelin {

using ProcessIdentifier = int;

// A running application: its process and, where known, the id that names it on this desktop (the
// desktop-file id on Linux: `org.gnome.TextEditor`, `google-chrome`).
struct RunningApplication {
    ProcessIdentifier processIdentifier = 0;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    bool operator==(const RunningApplication&) const = default;
};

// Which application the user works in.
class Workspace {
public:
    // Told the application that became active; no value when it is not known.
    using ActivationHandler = std::function<void(const std::optional<RunningApplication>&)>;

    virtual ~Workspace() = default;

    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // Calls `handler` on the main queue each time another application becomes active.
    [[nodiscard]] virtual Subscription observeActivations(ActivationHandler handler) = 0;
    virtual ProcessIdentifier ownProcessIdentifier() = 0;
};

} // namespace brelin

#pragma once

#include "Brelin/Platform/Workspace.h"

#include <optional>

namespace brelin {

// The application of the accessible that has the keyboard focus, named by its desktop file, for
// desktops where neither X11 nor the input framework names it (Wayland clients). Followed from one
// focused process to the next: a process is looked up once, when the focus reaches it.
class AccessibleFront {
public:
    // True when the application changed. A process the desktop names nothing for, or its shell,
    // leaves the last application standing.
    bool follow(std::optional<int> focusedProcess);
    const std::optional<RunningApplication>& application() const { return application_; }

private:
    std::optional<RunningApplication> application_;
};

} // namespace brelin

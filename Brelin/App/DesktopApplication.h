#pragma once

#include "Brelin/Core/ClipboardConversions.h"

#include <optional>

namespace brelin {

// How the desktop application was asked to start.
struct DesktopApplicationStart {
    // ibus-daemon started this process from the installed component.
    bool byIbus = false;
    // The settings window opens once the application runs (as it does in an instance already running).
    bool showingSettings = false;
    // The clipboard is converted once the application runs, in an instance already running if there
    // is one (which then opens no window).
    std::optional<ClipboardConversion> convertingClipboard;
    // The application crashed and is started again in its place.
    bool restartedAfterCrash = false;
    bool operator==(const DesktopApplicationStart&) const = default;
};

// Runs Brelin as the desktop application: the IBus engine and its typing rules, the tray icon or the
// engine's menu, the notice and the windows, until the user quits. Gives the exit status.
int runDesktopApplication(DesktopApplicationStart start);

} // namespace brelin

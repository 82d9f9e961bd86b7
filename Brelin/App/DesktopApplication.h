#pragma once

namespace brelin {

// Runs Brelin as the desktop application: the IBus engine and its typing rules, the tray icon or the
// engine's menu, the notice and the windows, until the user quits. Gives the exit status.
// `startedByIbus`: ibus-daemon started this process from the installed component.
int runDesktopApplication(bool startedByIbus);

} // namespace brelin

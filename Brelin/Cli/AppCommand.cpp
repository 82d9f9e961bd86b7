/*
 * Registers the `app` subcommand and decides whether a bare `brelin` starts the desktop
 * application or the typing pad. Both rest on the same test of the environment for a graphical
 * session, so the subcommand refuses to start under the very conditions in which the default falls
 * to the typing pad.
 */
#include "Brelin/App/DesktopApplication.h"
#include "Brelin/Cli/Commands.h"

#include <cstdlib>
#include <iostream>

namespace brelin::cli {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset: DISPLAY= without WAYLAND_DISPLAY is no graphical session.
    return value != nullptr && *value != '\0';
}

bool hasDisplay() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace

int runApp(DesktopApplicationStart start) {
    if (!hasDisplay()) {
        std::cerr << "brelin app: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "run it on the desktop, or use `brelin type` in a terminal\n";
        return exitFailure;
    }
    return runDesktopApplication(start);
}

bool prefersApplication() {
    if (hasDisplay()) {
        std::cerr << "brelin: starting the desktop application (a graphical session is present); "
                     "`brelin type` opens the typing pad\n";
        return true;
    }
    std::cerr
        << "brelin: opening the typing pad (no graphical session: DISPLAY and WAYLAND_DISPLAY are unset)\n";
    return false;
}

void addAppCommand(CLI::App& app, int& status) {
    auto* command =
        app.add_subcommand("app", "Run the desktop application: the input method, its tray icon and "
                                  "its windows");
    // The flags are written here only during parsing, after this function has returned, so the
    // callback shares ownership. `status` is held by reference and must outlive the parse.
    auto start = std::make_shared<DesktopApplicationStart>();
    command->add_flag("--ibus", start->byIbus, "Started by ibus-daemon from the installed component");
    command->add_flag("--settings", start->showingSettings,
                      "Open the settings window, in this instance or in the one already running");
    command->callback([&status, start] { status = runApp(*start); });
}

} // namespace brelin::cli

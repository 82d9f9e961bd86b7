#include "Brelin/App/DesktopApplication.h"
#include "Brelin/Cli/Commands.h"

#include <cstdlib>
#include <iostream>

namespace brelin::cli {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool hasDisplay() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace

int runApp(bool startedByIbus) {
    if (!hasDisplay()) {
        std::cerr << "brelin app: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "run it on the desktop, or use `brelin type` in a terminal\n";
        return exitFailure;
    }
    return runDesktopApplication(startedByIbus);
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
    auto startedByIbus = std::make_shared<bool>(false);
    command->add_flag("--ibus", *startedByIbus, "Started by ibus-daemon from the installed component");
    command->callback([&status, startedByIbus] { status = runApp(*startedByIbus); });
}

} // namespace brelin::cli

/*
 * Turns the options of `brelin app` into a DesktopApplicationStart and runs the desktop
 * application with it. The option callbacks fill one shared start value while the command line is
 * parsed; the command's callback then hands it to runApp, which refuses to start without a display
 * and otherwise runs under the crash restarter. The same display test decides what `brelin`
 * without arguments opens.
 */
#include "Brelin/App/DesktopApplication.h"
#include "Brelin/Cli/Commands.h"
#include "Brelin/Cli/EncodingName.h"
#include "Brelin/Linux/CrashRestart.h"

#include <cstdlib>
#include <iostream>

namespace brelin::cli {

namespace {

// A variable set to the empty string counts as unset.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// "vni:unicode": one of the conversions the clipboard menu offers, its encodings named as on the
// command line.
std::optional<ClipboardConversion> conversionNamed(std::string_view names) {
    std::size_t colon = names.find(':');
    // The first colon splits the names; a later one stays in the target's name.
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::optional<TextEncoding> source = encodingNamed(names.substr(0, colon));
    std::optional<TextEncoding> target = encodingNamed(names.substr(colon + 1));
    if (!source || !target)
        return std::nullopt;
    ClipboardConversion conversion{*source, *target};
    // Two known encodings are not enough: the pair itself must be one the converter offers.
    if (!ClipboardConverter::offers(conversion))
        return std::nullopt;
    return conversion;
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
    // The lambda is mutable so that it can set the flag in its own copy of the options; the other
    // options are the same for every run.
    return runRestartingAfterCrashes([start](bool restarted) mutable {
        start.restartedAfterCrash = restarted;
        return runDesktopApplication(start);
    });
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
    // Shared because the callbacks run after this function has returned: the flags bind to
    // references into it, and the copies held by the lambdas keep it alive.
    auto start = std::make_shared<DesktopApplicationStart>();
    command->add_flag("--ibus", start->byIbus, "Started by ibus-daemon from the installed component");
    command->add_flag("--settings", start->showingSettings,
                      "Open the settings window, in this instance or in the one already running");
    command
        ->add_option_function<std::string>(
            "--convert-clipboard",
            [start](const std::string& names) {
                start->convertingClipboard = conversionNamed(names);
                // Throwing here fails the parse, so the command's callback does not run with an
                // empty conversion.
                if (!start->convertingClipboard)
                    throw CLI::ValidationError("--convert-clipboard",
                                               "not one of the clipboard menu's conversions: " + names);
            },
            "Convert the clipboard, in this instance or in the one already running: FROM:TO, one of "
            "the clipboard menu's conversions (vni:unicode, tcvn:unicode, viqr:unicode, "
            "nfd:unicode, unicode:vni, …)")
        ->type_name("FROM:TO");
    command->callback([&status, start] { status = runApp(*start); });
}

} // namespace brelin::cli

/*
 * Opens the terminal, runs a TypePad on it and, when standard output goes elsewhere, prints the
 * typed text there. An aborted pad prints no text and gives its own exit code. The encoding is
 * checked before the terminal is opened, so a refusal never changes the terminal's mode.
 */
#include "Brelin/Cli/Commands.h"
#include "Brelin/Cli/EngineOptions.h"
#include "Brelin/Cli/TypePad.h"

#include <iostream>
#include <memory>
#include <unistd.h>

namespace brelin::cli {

namespace {

constexpr int exitAborted = 130; // as a shell reports an interrupted program

int runTypePad(const EngineOptions& engine) {
    if (engine.encoding != OutputEncoding::unicode) {
        std::cerr << "brelin type: the typing pad writes Unicode only\n";
        return exitUsage;
    }
    auto terminal = Terminal::open();
    if (!terminal) {
        std::cerr << "brelin type: needs a terminal to type in\n";
        return exitFailure;
    }
    TypePad pad(*terminal, engine.preferences(), engine.clock());
    TypePad::Ending ending = pad.run();
    // Restores the terminal's previous mode before anything is printed. `pad` still refers to the
    // destroyed Terminal, so nothing that draws may be called on it from here on.
    terminal.reset();
    if (ending == TypePad::Ending::aborted)
        return exitAborted;
    // On the terminal the text is already on screen; elsewhere it is what the user typed for.
    if (!isatty(STDOUT_FILENO)) {
        std::string text = pad.text();
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        std::cout << text << std::flush;
    }
    return exitSuccess;
}

} // namespace

void addTypeCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<EngineOptions>();
    CLI::App* command = app.add_subcommand("type", "A typing pad in the terminal: type Vietnamese, Ctrl-T "
                                                   "switches V/E, Ctrl-D ends and prints the text");
    options->addTo(*command);
    command->callback([options, &status] { status = runTypePad(*options); });
}

} // namespace brelin::cli

/*
 * Registers the subcommands, parses the command line and returns the status left by the command
 * that ran. Commands run inside app.parse through their callbacks, which write to `status`, so it
 * has to outlive the parse.
 */
#include "Brelin/Cli/Commands.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace brelin::cli;
    CLI::App app{"Brelin: type Vietnamese with Telex or VNI, and convert Vietnamese text between encodings."};
    app.require_subcommand(0, 1);
    int status = exitSuccess;
    addTransliterateCommand(app, status);
    addTraceCommand(app, status);
    addTypeCommand(app, status);
    addConvertCommand(app, status);
    addSettingsCommand(app, status);
    addAppCommand(app, status);
    try {
        // Without arguments the program runs the desktop application on a desktop, and opens the
        // typing pad elsewhere.
        if (argc <= 1)
            app.parse(std::vector<std::string>{prefersApplication() ? "app" : "type"});
        else
            app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // The help and version handlers stand before the one for ParseError, their base class,
        // which would otherwise report such a request as a usage error.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "brelin: " << e.what() << "\nRun with --help for more information.\n";
        return exitUsage;
    }
    return status;
}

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
    addSettingsCommand(app, status);
    addConvertCommand(app, status);
    try {
        // Without arguments the program opens the typing pad.
        if (argc <= 1)
            app.parse(std::vector<std::string>{"type"});
        else
            app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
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

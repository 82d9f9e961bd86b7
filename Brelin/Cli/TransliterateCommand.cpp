#include "Brelin/Cli/Commands.h"
#include "Brelin/Cli/EngineOptions.h"

#include "BrelinEngine/Composer.h"

#include <iostream>
#include <memory>

namespace brelin::cli {

namespace {

struct TransliterateOptions {
    EngineOptions engine;
    std::vector<std::string> text;
};

int runTransliterate(const TransliterateOptions& options) {
    // One configuration and one clock for every line.
    auto configuration =
        std::make_shared<const Configuration>(options.engine.configuration(baseConfiguration()));
    Clock clock = options.engine.clock();
    auto convert = [&](std::string_view line) {
        std::cout << encode(options.engine.encoding, Composer::transliterate(line, configuration, clock))
                  << "\n";
    };
    if (!options.text.empty()) {
        std::string joined;
        for (const std::string& word : options.text)
            joined += (joined.empty() ? "" : " ") + word;
        convert(joined);
        return exitSuccess;
    }
    for (std::string line; std::getline(std::cin, line);)
        convert(line);
    return exitSuccess;
}

} // namespace

void addTransliterateCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<TransliterateOptions>();
    CLI::App* command = app.add_subcommand(
        "transliterate",
        "Turn a line of Telex or VNI keys into Vietnamese (standard input when no TEXT is given)");
    options->engine.addTo(*command);
    command->add_option("TEXT", options->text, "The keys; several arguments are joined by a space");
    command->callback([options, &status] { status = runTransliterate(*options); });
}

} // namespace brelin::cli

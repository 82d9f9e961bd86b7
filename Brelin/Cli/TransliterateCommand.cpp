/*
 * Converts Telex or VNI keys to Vietnamese, either the arguments joined into one line or standard
 * input line by line. Each line goes through Composer::transliterate on its own and is printed at
 * once in the chosen encoding. Output for earlier lines has therefore been written when a later
 * line is refused as too long.
 */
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

// No one types a line longer than this; reading one whole would take memory without bound.
constexpr std::size_t longestLine = std::size_t{1} << 20;

enum class LineRead { line, end, tooLong };

// Reads the next line of the input without its line end, as std::getline does, up to `longestLine`.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    int c;
    // `c` is an int so that the end marker stays distinct from the byte 0xFF. Reading the buffer
    // directly leaves the stream's state flags alone, so callers must rely on the returned
    // LineRead.
    while ((c = buffer->sbumpc()) != std::char_traits<char>::eof() && c != '\n') {
        // Tested before appending: a line of exactly 1048576 bytes is accepted, one byte more is
        // not.
        if (line.size() == longestLine)
            return LineRead::tooLong;
        line += static_cast<char>(c);
    }
    // A last line without a line end still counts: "a\nb" gives two lines, then the end. An empty
    // line stops at '\n', not at the end marker, so it is a line too.
    return c == std::char_traits<char>::eof() && line.empty() ? LineRead::end : LineRead::line;
}

int runTransliterate(const TransliterateOptions& options) {
    // One configuration and one clock for every line.
    auto configuration = std::make_shared<const Configuration>(options.engine.configuration());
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
    std::string line;
    for (LineRead read; (read = readLine(std::cin, line)) != LineRead::end;) {
        if (read == LineRead::tooLong) {
            std::cerr << "brelin transliterate: standard input holds a line of more than "
                      << (longestLine >> 20) << " MiB\n";
            // The rest of the long line is still unread; going on would convert its tail as a line
            // of its own.
            return exitFailure;
        }
        convert(line);
    }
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

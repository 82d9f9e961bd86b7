#pragma once

// What every test client does with its text: after each change, the whole text goes to the report
// file, replaced in one rename so that the test never reads half of it.

#include <cstdio>
#include <string>

namespace brelin::testclient {

inline void report(const std::string& file, const std::string& text) {
    std::string temporary = file + ".tmp";
    if (FILE* out = std::fopen(temporary.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        std::rename(temporary.c_str(), file.c_str());
    }
}

// The options every client takes: the report file, whether its field is a password field, a
// window title other than its own, and a font family for the field (the GTK 3 client's only).
struct ClientOptions {
    std::string reportFile;
    bool password = false;
    std::string title;
    std::string font;
};

inline ClientOptions parseOptions(int argc, char** argv) {
    ClientOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--password")
            options.password = true;
        else if (argument == "--report" && i + 1 < argc)
            options.reportFile = argv[++i];
        else if (argument == "--title" && i + 1 < argc)
            options.title = argv[++i];
        else if (argument == "--font" && i + 1 < argc)
            options.font = argv[++i];
    }
    return options;
}

} // namespace brelin::testclient

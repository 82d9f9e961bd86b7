#include "tests/Support/Clients/TextEditor.h"

#include "tests/Support/WaitUntil.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

constexpr const char* fileName = "brelin-editor.txt";

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TextEditor::TextEditor(PrivateDesktop& desktop) : desktop_(desktop), file_(desktop.folder() / fileName) {
    std::ofstream(file_).close();
    desktop_.start({"gnome-text-editor", "--standalone", "--ignore-session", file_.string()});
    if (!waitUntil([&] { return desktop_.focusWindow(fileName); }, 30s, 500ms))
        throw std::runtime_error("gnome-text-editor did not show: " + desktop_.log("gnome-text-editor"));
}

void TextEditor::focus() {
    desktop_.focusWindow(fileName);
}

void TextEditor::clear() {
    focus();
    desktop_.keyboard().key("ctrl+a Delete");
}

std::string TextEditor::text() {
    // The editor writes the file anew on each save: a marker written first tells when it has.
    std::ofstream(file_) << "\x01";
    desktop_.keyboard().key("ctrl+s");
    std::string saved;
    waitUntil(
        [&] {
            saved = readFile(file_);
            return saved != "\x01";
        },
        5s, 50ms);
    if (saved == "\x01")
        return "";
    // The editor ends the file with a line end the user does not see.
    if (saved.ends_with('\n'))
        saved.pop_back();
    return saved;
}

} // namespace brelin::testing

#include "tests/Support/Clients/Xterm.h"

#include "tests/Support/WaitUntil.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

constexpr const char* title = "brelin-xterm";

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

} // namespace

Xterm::Xterm(PrivateDesktop& desktop) : desktop_(desktop), file_(desktop.folder() / "xterm.txt") {
    std::ofstream(file_).close();
    // Right after fcitx5 started, xterm's first message to its XIM server is at times never answered
    // (1 start in 8, also with no input method but the keyboard's), and xterm waits for the answer
    // before it shows its window: such an xterm is ended and another started.
    for (int attempt = 0;; ++attempt) {
        // An outline font of the machine's: xterm's bitmap default may not be installed.
        Process& xterm = desktop_.start({"xterm", "-u8", "-fa", "DejaVu Sans Mono", "-fs", "11", "-geometry",
                                         "80x10+0+0", "-title", title, "-e", "sh", "-c",
                                         "stty iutf8; exec cat >> '" + file_.string() + "'"});
        if (desktop_.findX11Window(std::string("^") + title + "$", 5s))
            break;
        if (attempt == 2)
            throw std::runtime_error("xterm did not show: " + desktop_.log("xterm"));
        xterm.stop();
    }
    focus();
}

void Xterm::focus() {
    desktop_.focusWindow(std::string("^") + title + "$");
}

void Xterm::clear() {
    focus();
    desktop_.keyboard().key("ctrl+u");
}

// With linesRead_ at 2, the file must reach 3 lines and written[2] is the answer; if it does not
// within 5 seconds, the text is empty and the count stays at 2.
std::string Xterm::text() {
    std::size_t before = linesRead_;
    desktop_.keyboard().key("Return");
    std::vector<std::string> written;
    waitUntil(
        [&] {
            written = lines(file_);
            return written.size() > before;
        },
        5s);
    if (written.size() <= before)
        return "";
    linesRead_ = written.size();
    return written[before];
}

} // namespace brelin::testing

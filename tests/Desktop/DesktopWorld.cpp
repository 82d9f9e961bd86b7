/*
 * Runs Brelin and small client programs on a private desktop and reads back what typing did to
 * them. A client writes its text to a report file in the desktop's folder; the tests poll that
 * file instead of asking the window. Programs are started with a shared set of environment
 * overrides, so a change to these reaches only what is started afterwards. Brelin has to be
 * started and its engine selected before keys can come out as Vietnamese, and a client has to be
 * started before it can be focused, clicked or read.
 */
#include "tests/Desktop/DesktopWorld.h"

#include "tests/Support/WaitUntil.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

// A file that is missing reads as empty text, the same as an empty one, so callers can poll before
// it has been written.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* clientProgram(DesktopWorld::Client client) {
    switch (client) {
    case DesktopWorld::Client::gtk3:
        return BRELIN_CLIENT_GTK3;
    case DesktopWorld::Client::gtk4:
        return BRELIN_CLIENT_GTK4;
    case DesktopWorld::Client::qt:
        return BRELIN_CLIENT_QT;
    }
    return "";
}

// Windows are found by these titles, so they must match what the client programs call their
// windows.
const char* clientTitle(DesktopWorld::Client client) {
    switch (client) {
    case DesktopWorld::Client::gtk3:
        return "Brelin test GTK 3";
    case DesktopWorld::Client::gtk4:
        return "Brelin test GTK 4";
    case DesktopWorld::Client::qt:
        return "Brelin test Qt";
    }
    return "";
}

} // namespace

DesktopWorld::DesktopWorld(DesktopOptions options) : desktop(std::move(options)) {
}

ProcessResult DesktopWorld::runBrelin(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), BRELIN_BINARY);
    return run(arguments);
}

void DesktopWorld::startBrelin() {
    // The desktop keeps the process; this pointer only refers to it and is null until Brelin is
    // first started.
    brelin_ = &desktop.start({BRELIN_BINARY, "app"}, overrides_);
    // The daemon takes the engine as the current one once the application has offered it.
    bool selected = desktop.selectInputMethod("brelin");
    ASSERT_TRUE(selected) << "ibus-daemon never learnt the engine brelin; brelin "
                          << (brelinIsRunning() ? "runs" : "ended") << ": " << desktop.log("brelin");
}

pid_t DesktopWorld::startProgram(const std::vector<std::string>& arguments) {
    Process& started = desktop.start(arguments, overrides_);
    started_[started.pid()] = &started;
    return started.pid();
}

// Knows only the programs begun with startProgram: for the pid of Brelin or of a client it answers
// false even while they run.
bool DesktopWorld::isRunning(pid_t pid) {
    auto found = started_.find(pid);
    return found != started_.end() && found->second->isRunning();
}

void DesktopWorld::useRuntimeFolderOf(const DesktopWorld& other) {
    overrides_["XDG_RUNTIME_DIR"] = other.desktop.environment().get("XDG_RUNTIME_DIR");
}

std::optional<pid_t> DesktopWorld::brelinProcess() {
    if (!brelinIsRunning())
        return std::nullopt;
    return brelin_->pid();
}

bool DesktopWorld::brelinIsRunning() {
    return brelin_ != nullptr && brelin_->isRunning();
}

// One file for each kind of client, so a world should run one client of a kind: a second would
// find the first one's file and not be waited for.
std::filesystem::path DesktopWorld::reportFile(Client client) const {
    return folder() / ("text-" + std::to_string(static_cast<int>(client)));
}

void DesktopWorld::startClient(Client client, bool passwordField) {
    std::vector<std::string> arguments{clientProgram(client), "--report", reportFile(client).string()};
    if (passwordField)
        arguments.push_back("--password");
    desktop.start(arguments, overrides_);
    // The report file's appearance is the sign that the client is up; only then is there a window
    // to focus.
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(reportFile(client)); }, 10s))
        << "the client never showed";
    focusClient(client);
}

void DesktopWorld::focusClient(Client client) {
    focusWindow(clientTitle(client));
}

void DesktopWorld::focusWindow(const std::string& title) {
    ASSERT_TRUE(desktop.focusWindow(title)) << "no window " << title;
}

void DesktopWorld::clickAtStartOfField(Client client) {
    std::optional<std::string> window = desktop.findX11Window(clientTitle(client));
    ASSERT_TRUE(window) << "no window " << clientTitle(client);
    // Where the first character begins: GTK fields take no clicks on their frame.
    std::string x = client == Client::qt ? "3" : "12";
    run({"xdotool", "mousemove", "--window", *window, "--sync", x, "20", "click", "1"});
    // Gives the client time to move its caret. A key sent too early would still go to the old
    // place: "s" after "viet" would give "viets" instead of "sviet".
    std::this_thread::sleep_for(300ms);
}

std::string DesktopWorld::clientText(Client client) const {
    return readFile(reportFile(client));
}

std::string DesktopWorld::waitForClientText(Client client, const std::string& expected,
                                            std::chrono::milliseconds timeout) const {
    // The outcome of the wait is not used: after a timeout the caller gets the text as it stands,
    // and its own comparison then shows the difference.
    waitUntil([&] { return clientText(client) == expected; }, timeout);
    return clientText(client);
}

int DesktopWorld::passedEscapes() const {
    std::string text = readFile(reportFile(Client::gtk3).string() + ".escapes");
    // No file yet, or an empty one, counts as no Escape passed on.
    return text.empty() ? 0 : std::stoi(text);
}

std::vector<std::string> DesktopWorld::brelinWindowTitles() {
    // Hidden windows are left out, so a notice is listed only while it shows. Each line of the
    // output is one title.
    ProcessResult found =
        run({"xdotool", "search", "--onlyvisible", "--classname", "brelin", "getwindowname", "%@"});
    std::vector<std::string> titles;
    std::istringstream lines(found.out);
    for (std::string line; std::getline(lines, line);)
        titles.push_back(line);
    return titles;
}

std::string DesktopWorld::clipboardText() const {
    // Another process does the reading, so text copied in Brelin's window has to arrive through
    // the desktop's clipboard.
    return run({BRELIN_CLIENT_QT, "--print-clipboard"}).out;
}

} // namespace brelin::testing

/*
 * Starts an entry program on a private desktop and reads its text back through the report file the
 * program is told to write.
 */
#include "tests/Support/Clients/TestEntry.h"

#include "tests/Support/WaitUntil.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

} // namespace

// Report path and title differ only by backend, so an "x11" and a "wayland" entry can share one
// desktop.
TestEntry::TestEntry(PrivateDesktop& desktop, const std::filesystem::path& program,
                     const std::string& backend, const std::string& font)
    : desktop_(desktop), report_(desktop.folder() / ("entry-" + backend)),
      title_("Brelin test entry " + backend) {
    std::map<std::string, std::string> environment{{"GDK_BACKEND", backend}};
    // An X11 client under GNOME reaches ibus-daemon through its own input module.
    if (backend == "x11" && desktop_.shell() != nullptr)
        environment["GTK_IM_MODULE"] = "ibus";
    std::vector<std::string> arguments{program.string(), "--report", report_.string(), "--title", title_};
    if (!font.empty())
        arguments.insert(arguments.end(), {"--font", font});
    desktop_.start(arguments, environment);
    // The report file's appearance is the sign that the program is up, so focus waits for it.
    if (!waitUntil([&] { return std::filesystem::exists(report_); }, 20s))
        throw std::runtime_error("the test entry never showed");
    focus();
}

void TestEntry::focus() {
    // The anchors demand the whole title, as in "^Brelin test entry x11$".
    desktop_.focusWindow("^" + title_ + "$");
}

void TestEntry::clear() {
    focus();
    desktop_.keyboard().key("ctrl+a BackSpace");
    // Each check sleeps 300 ms inside text(); running out of time raises no error.
    waitUntil([&] { return text().empty(); }, 2s);
}

std::string TestEntry::text() {
    // The entry reports each change at once; a moment lets the last key's change arrive.
    std::this_thread::sleep_for(300ms);
    // An unreadable report gives an empty string.
    std::ifstream in(report_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace brelin::testing

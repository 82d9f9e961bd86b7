#include "tests/Support/Clients/LibreOfficeWriter.h"

#include "tests/Support/WaitUntil.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <thread>

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

// A pattern, not a full name: the $ ties it to the end, so the document's name before it may vary.
constexpr const char* title = "LibreOffice Writer$";

} // namespace

LibreOfficeWriter::LibreOfficeWriter(PrivateDesktop& desktop) : desktop_(desktop) {
    // Writer opens its document in a few seconds; once in a while its first start on a new machine
    // never gets there, and a second start does.
    for (int attempt = 0;; ++attempt) {
        std::string pipe = "brelin-" + desktop_.folder().filename().string() + "-" + std::to_string(attempt);
        Process& office = desktop_.start({"soffice", "--writer", "--norestore", "--nologo", "--nodefault",
                                          "--nolockcheck", "--accept=pipe,name=" + pipe + ";urp;"},
                                         {{"SAL_USE_VCLPLUGIN", "gtk3"}});
        document_ = std::make_unique<LineProcess>(
            std::vector<std::string>{"/usr/bin/python3", BRELIN_WRITER_SCRIPT, pipe}, desktop_.environment());
        if (document_->readLine(45s) == "ready")
            break;
        if (attempt == 1)
            throw std::runtime_error("LibreOffice Writer did not open a document: " +
                                     desktop_.log("soffice"));
        document_.reset();
        office.stop();
    }
    if (!desktop_.findX11Window(title, 30s))
        throw std::runtime_error("LibreOffice Writer showed no window");
    focus();
}

LibreOfficeWriter::~LibreOfficeWriter() = default;

std::string LibreOfficeWriter::ask(const std::string& command) {
    document_->send(command);
    return document_->readLine(10s).value_or("");
}

void LibreOfficeWriter::focus() {
    desktop_.focusWindow(title);
}

// As a user empties it, and takes off the formatting the empty paragraph keeps (Control+M): replacing
// the text through UNO leaves no paragraph with the focus that accessibility reports.
void LibreOfficeWriter::clear() {
    focus();
    desktop_.keyboard().key("ctrl+a Delete ctrl+m");
    waitUntil([this] { return ask("text") == "\"\""; }, 5s);
}

std::string LibreOfficeWriter::text() {
    return settled("text");
}

// Writer handles keys on its own time: what the command answers is read once it stopped changing.
std::string LibreOfficeWriter::settled(const std::string& command) {
    auto read = [&] {
        nlohmann::json text = nlohmann::json::parse(ask(command), nullptr, false);
        return text.is_string() ? text.get<std::string>() : "";
    };
    std::string last = read();
    auto deadline = std::chrono::steady_clock::now() + 10s;
    for (auto since = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(100ms);
        std::string now = read();
        if (now != last) {
            last = now;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since >= 500ms) {
            break;
        }
    }
    return last;
}

std::vector<std::string> LibreOfficeWriter::fonts() {
    nlohmann::json names = nlohmann::json::parse(ask("fonts"), nullptr, false);
    return names.is_array() ? names.get<std::vector<std::string>>() : std::vector<std::string>{};
}

void LibreOfficeWriter::useFont(const std::string& name) {
    // The reply is read though unused; left behind, it would be taken for the next command's
    // answer.
    ask("font " + name);
}

std::string LibreOfficeWriter::selection() {
    return settled("selection");
}

void LibreOfficeWriter::focusToolbarBox(const std::string& name) {
    if (ask("box " + name) != "ok")
        throw std::runtime_error("LibreOffice Writer has no toolbar box " + name);
    // The box's input context takes over from the document's through the input framework.
    std::this_thread::sleep_for(300ms);
}

} // namespace brelin::testing

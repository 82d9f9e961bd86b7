/*
 * Types into a password dialog whose output a shell sends to a file. Each dialog gives one answer:
 * text() accepts it and waits for the program to end, so clear() must open a new one before more
 * typing.
 */
#include "tests/Support/Clients/ZenityPassword.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

constexpr const char* title = "brelin-password";

} // namespace

ZenityPassword::ZenityPassword(PrivateDesktop& desktop)
    : desktop_(desktop), answer_(desktop.folder() / "zenity-answer") {
    clear();
}

void ZenityPassword::focus() {
    desktop_.focusWindow(title);
}

void ZenityPassword::clear() {
    // The old dialog goes first, because both carry the same title and focusWindow finds the new
    // one by it.
    if (dialog_ != nullptr)
        dialog_->stop();
    std::filesystem::remove(answer_);
    dialog_ = &desktop_.start(
        {"sh", "-c",
         "exec zenity --password --title=" + std::string(title) + " > '" + answer_.string() + "'"});
    if (!desktop_.focusWindow(title))
        throw std::runtime_error("zenity did not show: " + desktop_.log("sh"));
}

std::string ZenityPassword::text() {
    desktop_.keyboard().key("Return");
    if (!dialog_->waitFor(5s))
        return "";
    std::ifstream in(answer_, std::ios::binary);
    std::string answer;
    std::getline(in, answer);
    return answer;
}

} // namespace brelin::testing

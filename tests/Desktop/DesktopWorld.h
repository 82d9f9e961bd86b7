#pragma once

#include "tests/Support/PrivateDesktop.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brelin::testing {

// Brelin on a private X11 desktop with ibus-daemon (see PrivateDesktop), with the small GTK 3,
// GTK 4 and Qt 6 test windows that report their text to a file.
class DesktopWorld {
public:
    enum class Client { gtk3, gtk4, qt };

    explicit DesktopWorld(DesktopOptions options = {.inputMethods = {"brelin"}});

    // Starts `brelin app` and waits until ibus-daemon knows its engine; then selects it.
    void startBrelin();
    bool brelinIsRunning();
    // The process `startBrelin` started, while it runs.
    std::optional<pid_t> brelinProcess();
    // Starts a client window with one text field, waits until it shows and gives it the focus.
    void startClient(Client client, bool passwordField = false);
    // The text the client's field holds, as it last reported it.
    std::string clientText(Client client) const;
    // Waits until the client's text equals `expected` (or the time is up); gives the last text.
    std::string waitForClientText(Client client, const std::string& expected,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // The number of Escape presses that reached the GTK 3 client's window passed on by IBus.
    int passedEscapes() const;

    void type(const std::string& text) { desktop.keyboard().type(text); }
    void key(const std::string& keys) { desktop.keyboard().key(keys); }
    void chord(const std::vector<std::string>& modifiers) { desktop.keyboard().chord(modifiers); }
    // Gives the keyboard focus to the window whose title matches `title` (a regular expression).
    void focusWindow(const std::string& title);
    void focusClient(Client client);
    // Clicks with the first button at the start of the client's text field, before its first character.
    void clickAtStartOfField(Client client);
    // The titles of the brelin program's windows on screen (its notice, its windows).
    std::vector<std::string> brelinWindowTitles();

    // Starts a program in this world that runs until the world ends (or it ends itself).
    pid_t startProgram(const std::vector<std::string>& arguments);
    bool isRunning(pid_t pid);
    // Programs started from now on share `other`'s runtime folder, as on a second display of the
    // same user.
    void useRuntimeFolderOf(const DesktopWorld& other);
    ProcessResult run(const std::vector<std::string>& arguments) const {
        return desktop.run(arguments, overrides_);
    }
    ProcessResult runBrelin(std::vector<std::string> arguments) const;
    // What another program in this world finds on the clipboard.
    std::string clipboardText() const;

    const std::filesystem::path& folder() const { return desktop.folder(); }
    std::string sessionBusAddress() const { return desktop.sessionBusAddress(); }

    PrivateDesktop desktop;

private:
    std::filesystem::path reportFile(Client client) const;

    Process* brelin_ = nullptr;
    std::map<pid_t, Process*> started_;
    std::map<std::string, std::string> overrides_;
};

} // namespace brelin::testing

#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace brelin::testing {

// A private desktop for one test: its own D-Bus session, X server (Xvfb), ibus-daemon without a
// panel, and a temporary HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and cache, all started here and
// ended when the world goes away. Nothing of the session that runs the tests is used or touched.
class DesktopWorld {
public:
    enum class Client { gtk3, gtk4, qt };

    DesktopWorld();
    ~DesktopWorld();
    DesktopWorld(const DesktopWorld&) = delete;
    DesktopWorld& operator=(const DesktopWorld&) = delete;

    // Starts `brelin app` and waits until ibus-daemon knows its engine; then selects it.
    void startBrelin();
    bool brelinIsRunning();
    // Starts a client window with one text field, waits until it shows and gives it the focus.
    void startClient(Client client, bool passwordField = false);
    // The text the client's field holds, as it last reported it.
    std::string clientText(Client client) const;
    // Waits until the client's text equals `expected` (or the time is up); gives the last text.
    std::string waitForClientText(Client client, const std::string& expected,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // The number of Escape presses that reached the GTK 3 client's window passed on by IBus.
    int passedEscapes() const;

    // Keys through XTest, as a keyboard would send them.
    void type(const std::string& text);
    // Keys by the names xdotool knows, separated by spaces: "Escape", "ctrl+a ctrl+c".
    void key(const std::string& keys);
    // Presses the modifiers in order and releases them in reverse order: a chord.
    void chord(const std::vector<std::string>& modifiers);
    // Gives the keyboard focus to the window whose title matches `title` (a regular expression).
    void focusWindow(const std::string& title);
    void focusClient(Client client);
    // Clicks with the first button at the start of the client's text field, before its first character.
    void clickAtStartOfField(Client client);
    // The titles of the brelin program's windows on screen (its notice, its windows).
    std::vector<std::string> brelinWindowTitles();

    // Starts a program in this world that runs until the world ends (or it ends itself); its
    // output goes to `<name>.log` in the world's folder.
    pid_t startProgram(const std::vector<std::string>& arguments);
    bool isRunning(pid_t pid);
    // Programs started from now on share `other`'s runtime folder, as on a second display of the
    // same user.
    void useRuntimeFolderOf(const DesktopWorld& other);
    // Checks `condition` until it holds or the time is up; says whether it held.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) const;

    // Runs a program to its end in this world; gives its exit status and standard output.
    struct Result {
        int status = -1;
        std::string out;
    };
    Result run(std::vector<std::string> arguments) const;
    Result runBrelin(std::vector<std::string> arguments) const;
    // What another program in this world finds on the clipboard.
    std::string clipboardText() const;

    const std::filesystem::path& folder() const { return folder_; }
    // The address of the world's D-Bus session.
    std::string sessionBusAddress() const { return variables_.at("DBUS_SESSION_BUS_ADDRESS"); }

private:
    pid_t spawn(const std::vector<std::string>& arguments, const std::filesystem::path& output);
    void stop(pid_t pid);
    std::vector<std::string> environment() const;

    std::filesystem::path folder_;
    std::map<std::string, std::string> variables_;
    std::vector<pid_t> processes_;
    std::filesystem::path reportFile(Client client) const;

    pid_t brelin_ = 0;
};

} // namespace brelin::testing

#pragma once

#include "tests/Support/Environment.h"
#include "tests/Support/Keyboard.h"
#include "tests/Support/Process.h"
#include "tests/Support/ScratchFolder.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brelin::testing {

class GnomeShell;

// What a private desktop is made of.
struct DesktopOptions {
    enum class Display {
        x11,          // Xvfb
        gnomeWayland, // a headless GNOME Shell on Wayland, with Xwayland
        kwinWayland,  // KWin in its virtual mode on Wayland, with fcitx5 as its input method
    };
    enum class InputFramework { none, ibus, fcitx5 };

    Display display = Display::x11;
    // On X11: which framework the test starts. GNOME Shell starts ibus-daemon itself, and KWin
    // fcitx5 (the framework is fcitx5 there).
    InputFramework framework = InputFramework::ibus;
    // An X11 window manager (openbox), for clients that need one to take the focus.
    bool windowManager = false;
    // ibus-daemon also serves X11 clients over XIM.
    bool xim = false;
    // Toolkits talk to the accessibility bus (it is started on demand on the private session).
    bool accessibility = false;
    // fcitx5 offers its status area to a panel over D-Bus (the kimpanel protocol), for a test that
    // stands in for the panel.
    bool fcitx5Panel = false;
    // The input methods the user has: IBus's preloaded engines, the fcitx5 group after keyboard-us,
    // or GNOME's input sources after the US layout. None is selected until the test says so.
    // GNOME's input sources are named as here too: "brelin" for an IBus engine, "xkb:gb" for a layout.
    std::vector<std::string> inputMethods{};
    // On GNOME: the source the user's session used last (first in its most-recently-used list),
    // which the shell makes current as it starts, as it does at a login.
    std::string lastUsedInputMethod{};
    // A prefix Brelin was installed into (ScratchInstall): its IBus component and fcitx5 addon are
    // found there beside the system's.
    std::filesystem::path installPrefix{};
    // Variables for the input framework's own process only (fcitx5 loads Brelin's addon into itself:
    // an addon built with a sanitizer needs its runtime loaded first).
    std::map<std::string, std::string> frameworkEnvironment{};
    std::string screen = "1024x768";
};

// A desktop of the test's own: temporary HOME and XDG folders, a private D-Bus session with its
// own dconf, the display and input framework the options ask for. Every program it starts, and
// everything those start, is ended when it goes away, also when a test fails or throws; nothing of
// the session running the tests is used or touched. BRELIN_KEEP_WORLD keeps its folder (logs,
// screenshots) for a look afterwards.
class PrivateDesktop {
public:
    explicit PrivateDesktop(DesktopOptions options = {});
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    const DesktopOptions& options() const { return options_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    const Environment& environment() const { return environment_; }
    std::string sessionBusAddress() const { return environment_.get("DBUS_SESSION_BUS_ADDRESS"); }
    // The X display: Xvfb's, or GNOME Shell's Xwayland.
    std::string x11Display() const { return environment_.get("DISPLAY"); }

    // Starts a program that runs until it is stopped or the desktop ends; its output goes to
    // `<name>.log` in the desktop's folder.
    Process& start(const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& environment = {});
    // Runs a program to its end on this desktop.
    ProcessResult run(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment = {},
                      std::string_view input = {}) const;
    std::string log(const std::string& name) const;

    // The keyboard of the display: XTest on X11, mutter's remote-desktop API on GNOME, KWin's fake
    // input on KWin.
    Keyboard& keyboard();
    // GNOME Shell, on a GNOME desktop; null elsewhere.
    GnomeShell* shell() { return shell_.get(); }

    // Makes `name` (one of the options' input methods, or an engine the framework knows) the
    // current one: `ibus engine`, `fcitx5-remote -s`, or its item in GNOME's input-source menu.
    bool selectInputMethod(const std::string& name,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::string currentInputMethod() const;

    // The X11 window whose name matches `pattern` (a regular expression), once one shows.
    std::optional<std::string>
    findX11Window(const std::string& pattern,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    std::string x11WindowName(const std::string& window) const;
    // Gives the keyboard focus to the window whose title matches `pattern`, on X11 or Wayland.
    bool focusWindow(const std::string& pattern);
    // The text of the X11 CLIPBOARD selection.
    std::string clipboardText() const;

    // How long the desktop took to start, for the figures.
    std::chrono::milliseconds startTime() const { return startTime_; }

private:
    void startBus();
    void startXvfb();
    void startIbus();
    void startFcitx5();
    void writeFcitx5Profile();
    void waitForFcitx5(const std::string& logName);
    void startGnomeShell();
    void startKwin();
    bool focusKwinWindow(const std::string& pattern);
    void endStragglers();

    DesktopOptions options_;
    ScratchFolder folder_;
    Environment environment_;
    std::deque<Process> processes_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<GnomeShell> shell_;
    std::chrono::milliseconds startTime_{0};
};

} // namespace brelin::testing

namespace brelin::testing {

// A private desktop that this process itself lives in while it lasts: its environment points at
// the desktop, for libraries used in process (X11, AT-SPI, GSettings), and comes back afterwards.
class EnteredDesktop {
public:
    explicit EnteredDesktop(DesktopOptions options)
        : desktop(std::move(options)), entered_(desktop.environment()) {}

    PrivateDesktop desktop;

private:
    EnvironmentOverride entered_;
};

} // namespace brelin::testing

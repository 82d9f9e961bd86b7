#pragma once

#include "tests/Support/Keyboard.h"

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;

namespace brelin::testing {

// A rectangle of the screen, in pixels from its top left corner.
struct ScreenRectangle {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRectangle&) const = default;
};

// A headless GNOME Shell of a private desktop, seen from its D-Bus session: what its top bar and
// input-source menu show, its screen, its windows, and a keyboard through mutter's remote-desktop
// API. The shell's own state is read with Eval, which a small extension of the tests' own opens
// (GNOME Shell 43 allows it in unsafe mode only).
class GnomeShell {
public:
    explicit GnomeShell(const std::string& busAddress);
    ~GnomeShell();
    GnomeShell(const GnomeShell&) = delete;
    GnomeShell& operator=(const GnomeShell&) = delete;

    // Puts the extension that opens Eval into a data folder (XDG_DATA_HOME); gives the gsettings
    // value that enables it.
    static std::string installTestExtension(const std::filesystem::path& dataHome);

    // Waits until the shell answers Eval and shows the desktop, its overview left.
    bool waitUntilReady(std::chrono::milliseconds timeout);
    // Runs JavaScript in the shell; gives its value as JSON text, or the error.
    std::expected<std::string, std::string> eval(const std::string& script);
    // Runs JavaScript whose value is a string; gives the string.
    std::expected<std::string, std::string> evalText(const std::string& script);

    // The text of the input-source indicator in the top bar ("en", "V").
    std::string inputSourceIndicator();
    // The input-source menu as it shows when opened, submenus open: one line per item, its label,
    // indented by two spaces per submenu level; a separator is "---".
    std::vector<std::string> inputSourceMenu();
    // The natural height of that menu, in pixels.
    int inputSourceMenuHeight();
    // Opens or closes that menu, as a click on the indicator does; false when the shell refused.
    bool showInputSourceMenu(bool shown);
    // The current input source's id ("us", "brelin") and display name.
    std::string currentInputSourceId();
    std::string currentInputSourceName();
    // The IBus engine the shell last saw selected: "brelin", or "xkb:us::eng" for a layout.
    std::string ibusEngine();
    // Picks the input source of that id in the input-source menu, as a click on its item does;
    // false when the menu has no such item.
    bool activateInputSource(const std::string& id);
    // Gives the keyboard focus to the window whose title matches `pattern` (a regular expression), as
    // a click on it in the overview does.
    bool focusWindow(const std::string& pattern);
    // The desktop-file id of the application the shell takes the window whose title matches
    // `pattern` for, as the top bar and the dash show it; empty when it knows none.
    std::string windowApplication(const std::string& pattern);
    // The titles of the windows on screen.
    std::vector<std::string> windowTitles();
    // Where the window whose title matches `pattern` is on screen; none when no such window shows.
    std::optional<ScreenRectangle> windowFrame(const std::string& pattern);
    // The title of the window that has the keyboard focus; empty when none has it.
    std::string focusedWindowTitle();
    // The screen without the top bar: where windows go.
    ScreenRectangle workArea();
    // Saves a picture of the whole screen as a PNG.
    bool screenshot(const std::filesystem::path& file);

    Keyboard& keyboard();

private:
    GDBusConnection* connection_ = nullptr;
    std::unique_ptr<Keyboard> keyboard_;
};

} // namespace brelin::testing

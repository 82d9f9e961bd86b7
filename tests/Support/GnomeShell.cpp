/*
 * Sends JavaScript to a running GNOME Shell over D-Bus and turns the JSON it answers into C++
 * values. Queries go through eval, or through evalText where the value is a string, and a failed
 * one mostly ends as an empty text, false or -1 instead of an exception. Scripts about input
 * sources start with indicatorScript, whose names manager, indicator and menuLines the appended
 * code uses. The test extension must be installed and enabled for Eval to answer, and
 * waitUntilReady comes before the other queries. One connection serves the queries, the screenshot
 * and the keyboard.
 */
#include "tests/Support/GnomeShell.h"

#include <cstdio>

#include "tests/Support/RemoteDesktopKeyboard.h"
#include "tests/Support/WaitUntil.h"

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brelin::testing {

namespace {

// GNOME Shell loads an extension only when its folder has the same name as the uuid in its
// metadata, so both are made from this constant, as is the settings value.
constexpr const char* extensionUuid = "brelin-test@brelin.vn";

// GNOME Shell 43 answers Eval only in unsafe mode, which nothing but the shell's own code may set.
constexpr const char* extensionScript = R"(function init() {
    return {
        enable() { global.context.unsafe_mode = true; },
        disable() { global.context.unsafe_mode = false; },
    };
}
)";

// The input-source indicator of the top bar, and a walk through a menu's items.
constexpr const char* indicatorScript = R"(
const Main = imports.ui.main;
const PopupMenu = imports.ui.popupMenu;
const indicator = Main.panel.statusArea.keyboard;
const manager = indicator._inputSourceManager;
function menuLines(menu, depth) {
    let lines = [];
    for (const item of menu._getMenuItems()) {
        if (!(item.actor ?? item).visible)
            continue;
        const indent = '  '.repeat(depth);
        if (item instanceof PopupMenu.PopupMenuSection) {
            lines = lines.concat(menuLines(item, depth));
        } else if (item instanceof PopupMenu.PopupSeparatorMenuItem) {
            lines.push(indent + '---');
        } else if (item instanceof PopupMenu.PopupSubMenuMenuItem) {
            lines.push(indent + item.label.text);
            lines = lines.concat(menuLines(item.menu, depth + 1));
        } else {
            lines.push(indent + (item.label ? item.label.text : ''));
        }
    }
    return lines;
}
)";

// A JSON string is also a JavaScript string literal, so text can be put into a script whatever
// quotes or backslashes it holds: a\d becomes "a\\d", which the shell reads as a\d again. Text
// that is not valid UTF-8 makes dump throw.
std::string quoted(const std::string& text) {
    return nlohmann::json(text).dump();
}

} // namespace

GnomeShell::GnomeShell(const std::string& busAddress) {
    connection_ = g_dbus_connection_new_for_address_sync(
        busAddress.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    // Throwing here means the other methods and the destructor can count on a connection.
    if (connection_ == nullptr)
        throw std::runtime_error("no connection to the D-Bus session of GNOME Shell");
}

GnomeShell::~GnomeShell() {
    // The keyboard was made with this connection, so it goes before the connection is closed.
    keyboard_.reset();
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
}

std::string GnomeShell::installTestExtension(const std::filesystem::path& dataHome) {
    std::filesystem::path folder = dataHome / "gnome-shell" / "extensions" / extensionUuid;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "metadata.json") << nlohmann::json{
        {"uuid", extensionUuid},
        {"name", "Brelin tests"},
        {"description", "Opens Eval to the tests of a private desktop"},
        {"shell-version", {"43"}}}.dump();
    // The stream is a temporary, closed at the end of the statement, so the script is written out
    // when the method returns.
    std::ofstream(folder / "extension.js") << extensionScript;
    return std::string("['") + extensionUuid + "']";
}

// Eval answers a success flag and a text: the value as JSON, or the error when the script threw.
// The value is that of the script's last expression: 1 + 1 gives 2, and 'V' gives "V" with its
// quotes, which evalText takes off. A D-Bus failure, or no answer within 5 seconds, comes back as
// an error too.
std::expected<std::string, std::string> GnomeShell::eval(const std::string& script) {
    GError* error = nullptr;
    GVariant* answer =
        g_dbus_connection_call_sync(connection_, "org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell",
                                    "Eval", g_variant_new("(s)", script.c_str()), G_VARIANT_TYPE("(bs)"),
                                    G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (answer == nullptr) {
        std::string message = error->message;
        g_error_free(error);
        return std::unexpected(message);
    }
    gboolean succeeded = FALSE;
    const gchar* value = nullptr;
    g_variant_get(answer, "(b&s)", &succeeded, &value);
    // The & in the format lends a pointer into answer, so the text is copied before answer is
    // released.
    std::string result = value;
    g_variant_unref(answer);
    if (!succeeded)
        return std::unexpected(result);
    return result;
}

std::expected<std::string, std::string> GnomeShell::evalText(const std::string& script) {
    auto json = eval(script);
    if (!json)
        return json;
    // With exceptions off, text that is no JSON parses to a discarded value, which is not a string
    // either; numbers, booleans and null are refused by the same check.
    nlohmann::json value = nlohmann::json::parse(*json, nullptr, false);
    if (!value.is_string())
        return std::unexpected("not a text: " + *json);
    return value.get<std::string>();
}

// The shell opens its overview as a session starts, and the overview takes every key typed, Super+Space
// included, until it is left; the desktop starts where a user is once they left it.
bool GnomeShell::waitUntilReady(std::chrono::milliseconds timeout) {
    return waitUntil(
        [&] {
            // An error counts as not ready, since the shell may not answer yet. The state is read
            // after hide was called, and a running animation counts as not ready, so it takes a
            // later round to see the overview gone.
            auto ready = eval("const Main = imports.ui.main;"
                              "const overview = Main.overview;"
                              "const started = !Main.layoutManager._startingUp;"
                              "if (started && overview.visible && !overview.animationInProgress)"
                              "    overview.hide();"
                              "started && !overview.visible && !overview.animationInProgress");
            return ready && *ready == "true";
        },
        timeout, std::chrono::milliseconds(100));
}

std::string GnomeShell::inputSourceIndicator() {
    return evalText(std::string(indicatorScript) +
                    "const s = manager.currentSource; s ? indicator._indicatorLabels[s.index].text : ''")
        .value_or("");
}

std::vector<std::string> GnomeShell::inputSourceMenu() {
    std::string lines =
        evalText(std::string(indicatorScript) + "menuLines(indicator.menu, 0).join('\\n')").value_or("");
    // An empty text gives no lines at all, so an empty menu and a failed query look alike.
    std::vector<std::string> result;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

int GnomeShell::inputSourceMenuHeight() {
    // get_preferred_height gives the minimum and the natural height, and [1] takes the second; -1
    // asks without a given width. The number may have a fraction, which the cast drops: 412.5
    // becomes 412.
    auto height = eval(std::string(indicatorScript) + "indicator.menu.box.get_preferred_height(-1)[1]");
    return height ? static_cast<int>(std::stod(*height)) : -1;
}

bool GnomeShell::showInputSourceMenu(bool shown) {
    // The false passed to open and close turns the animation off. The last expression reads the
    // menu's state back, so the result tells whether it is now as asked.
    auto done = eval(std::string(indicatorScript) +
                     (shown ? "indicator.menu.open(false);" : "indicator.menu.close(false);") +
                     "indicator.menu.isOpen");
    return done && *done == (shown ? "true" : "false");
}

std::string GnomeShell::currentInputSourceId() {
    // Without a current source the script still ends in a string, as evalText needs; the empty
    // text therefore means no source or a failed query.
    return evalText(std::string(indicatorScript) + "manager.currentSource ? manager.currentSource.id : ''")
        .value_or("");
}

std::string GnomeShell::currentInputSourceName() {
    return evalText(std::string(indicatorScript) +
                    "manager.currentSource ? manager.currentSource.displayName : ''")
        .value_or("");
}

std::string GnomeShell::ibusEngine() {
    return evalText("imports.misc.ibusManager.getIBusManager()._currentEngineName ?? ''").value_or("");
}

bool GnomeShell::activateInputSource(const std::string& id) {
    // The source's index finds its menu item, as it finds its label in inputSourceIndicator. The
    // closing !!item makes the answer a plain true or false: it tells that an item was found and
    // activated, not that the engine has finished switching.
    auto done = eval(std::string(indicatorScript) +
                     "const source = Object.values(manager.inputSources)"
                     "    .find(s => s.id === " +
                     quoted(id) +
                     ");"
                     "const item = source ? indicator._menuItems[source.index] : null;"
                     "if (item) item.activate(imports.gi.Clutter.get_current_event());"
                     "!!item");
    return done && *done == "true";
}

bool GnomeShell::focusWindow(const std::string& pattern) {
    // The expression may match anywhere in a title: Edit finds "Text Editor". The first match
    // among the window actors is taken, and a window without a title counts as an empty one. A
    // malformed expression throws in the shell and so gives false.
    auto done = eval("const pattern = new RegExp(" + quoted(pattern) +
                     ");"
                     "const window = global.get_window_actors().map(a => a.meta_window)"
                     "    .find(w => pattern.test(w.get_title() || ''));"
                     "if (window) imports.ui.main.activateWindow(window);"
                     "!!window");
    return done && *done == "true";
}

std::string GnomeShell::windowApplication(const std::string& pattern) {
    return evalText("const pattern = new RegExp(" + quoted(pattern) +
                    ");"
                    "const window = global.get_window_actors().map(a => a.meta_window)"
                    "    .find(w => pattern.test(w.get_title() || ''));"
                    "const app = window ? imports.gi.Shell.WindowTracker.get_default().get_window_app(window)"
                    "                   : null;"
                    "app && app.get_id() ? app.get_id() : ''")
        .value_or("");
}

std::vector<std::string> GnomeShell::windowTitles() {
    std::string lines =
        evalText("global.get_window_actors().map(a => a.meta_window.get_title() || '').join('\\n')")
            .value_or("");
    std::vector<std::string> result;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

namespace {

// All four numbers must be read: "0 27 1280 693" gives a rectangle, while the empty text of a
// missing window or a failed query gives none.
std::optional<ScreenRectangle> rectangleOf(const std::string& text) {
    ScreenRectangle r;
    if (std::sscanf(text.c_str(), "%d %d %d %d", &r.x, &r.y, &r.width, &r.height) != 4)
        return std::nullopt;
    return r;
}

} // namespace

std::optional<ScreenRectangle> GnomeShell::windowFrame(const std::string& pattern) {
    return rectangleOf(evalText("const pattern = new RegExp(" + quoted(pattern) +
                                ");"
                                "const window = global.get_window_actors().map(a => a.meta_window)"
                                "    .find(w => pattern.test(w.get_title() || ''));"
                                "const r = window ? window.get_frame_rect() : null;"
                                "r ? [r.x, r.y, r.width, r.height].join(' ') : ''")
                           .value_or(""));
}

std::string GnomeShell::focusedWindowTitle() {
    return evalText("const w = global.display.focus_window; w ? (w.get_title() || '') : ''").value_or("");
}

// Looks at the active workspace on the primary monitor; a failed query gives a rectangle of zeros.
ScreenRectangle GnomeShell::workArea() {
    return rectangleOf(evalText("const r = global.display.get_workspace_manager().get_active_workspace()"
                                "    .get_work_area_for_monitor(global.display.get_primary_monitor());"
                                "[r.x, r.y, r.width, r.height].join(' ')")
                           .value_or(""))
        .value_or(ScreenRectangle{});
}

bool GnomeShell::screenshot(const std::filesystem::path& file) {
    // This is a D-Bus method of its own, not Eval, and has 10 seconds to answer. The two FALSE
    // values leave out the pointer and the flash.
    GVariant* answer = g_dbus_connection_call_sync(
        connection_, "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
        "org.gnome.Shell.Screenshot", "Screenshot", g_variant_new("(bbs)", FALSE, FALSE, file.c_str()),
        G_VARIANT_TYPE("(bs)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
    if (answer == nullptr)
        return false;
    gboolean succeeded = FALSE;
    // The null skips the file name in the answer; the given path is checked on disk instead.
    g_variant_get(answer, "(b&s)", &succeeded, nullptr);
    g_variant_unref(answer);
    return succeeded && std::filesystem::exists(file);
}

Keyboard& GnomeShell::keyboard() {
    if (!keyboard_) {
        // The session is started at the first call and kept for later ones. It is stored once it
        // has started, so after a throw the next call tries again. The reference given out is
        // valid as long as this object lives.
        auto keyboard = std::make_unique<RemoteDesktopKeyboard>(connection_);
        if (!keyboard->isStarted())
            throw std::runtime_error("mutter started no remote-desktop session");
        keyboard_ = std::move(keyboard);
    }
    return *keyboard_;
}

} // namespace brelin::testing

#include "tests/Support/PrivateDesktop.h"

#include "tests/Support/FakeInputKeyboard.h"
#include "tests/Support/GnomeShell.h"
#include "tests/Support/LineProcess.h"
#include "tests/Support/WaitUntil.h"
#include "tests/Support/X11Keyboard.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

// Variables of the session running the tests that must not reach the desktop's programs.
constexpr const char* outerSessionVariables[] = {"DISPLAY",
                                                 "WAYLAND_DISPLAY",
                                                 "XAUTHORITY",
                                                 "DBUS_SESSION_BUS_ADDRESS",
                                                 "DBUS_SYSTEM_BUS_ADDRESS",
                                                 "AT_SPI_BUS_ADDRESS",
                                                 "IBUS_ADDRESS",
                                                 "IBUS_COMPONENT_PATH",
                                                 "HOME",
                                                 "XDG_CONFIG_HOME",
                                                 "XDG_RUNTIME_DIR",
                                                 "XDG_CACHE_HOME",
                                                 "XDG_DATA_HOME",
                                                 "XDG_CURRENT_DESKTOP",
                                                 "XDG_SESSION_TYPE",
                                                 "XDG_SESSION_DESKTOP",
                                                 "DESKTOP_SESSION",
                                                 "SESSION_MANAGER",
                                                 "GTK_IM_MODULE",
                                                 "QT_IM_MODULE",
                                                 "XMODIFIERS",
                                                 "IBUS_ENABLE_SYNC_MODE",
                                                 "QT_QPA_PLATFORM",
                                                 "GDK_BACKEND",
                                                 "GSETTINGS_BACKEND",
                                                 "NO_AT_BRIDGE",
                                                 "GTK_A11Y",
                                                 "FCITX_ADDON_DIRS",
                                                 "GNOME_SETUP_DISPLAY"};

// Marks every program of one desktop, down to the services D-Bus starts for it, so that none
// outlives it.
constexpr const char* worldMarker = "BRELIN_WORLD";

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The processes whose environment carries `entry`.
std::vector<pid_t> processesWith(const std::string& entry) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& folder : std::filesystem::directory_iterator("/proc", error)) {
        std::string name = folder.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t pid = std::stoi(name);
        if (pid == ::getpid())
            continue;
        std::string environment = readFile(folder.path() / "environ");
        std::size_t at = 0;
        for (std::size_t end; (end = environment.find('\0', at)) != std::string::npos; at = end + 1)
            if (environment.compare(at, end - at, entry) == 0) {
                found.push_back(pid);
                break;
            }
    }
    return found;
}

// A program that writes one line on descriptor 3 when it is ready: gives that line.
std::string announcedLine(std::deque<Process>& processes, const std::vector<std::string>& arguments,
                          const Environment& environment, const std::filesystem::path& log) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    try {
        processes.emplace_back(arguments, environment,
                               ProcessOptions{.output = log, .descriptors = {{3, ends[1]}}});
    } catch (...) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw;
    }
    ::close(ends[1]);
    std::string buffered;
    std::optional<std::string> line = readLineFrom(ends[0], buffered, 20s);
    ::close(ends[0]);
    if (!line)
        throw std::runtime_error(arguments.front() + " did not start: " + readFile(log));
    return *line;
}

// An input method of the options as GNOME lists it: ('ibus', 'brelin'), ('xkb', 'gb').
std::string gnomeSource(const std::string& name) {
    return name.starts_with("xkb:") ? "('xkb', '" + name.substr(4) + "')" : "('ibus', '" + name + "')";
}

// The id GNOME Shell gives that source: "gb", "brelin".
std::string gnomeSourceId(const std::string& name) {
    return name.starts_with("xkb:") ? name.substr(4) : name;
}

// The IBus engine GNOME Shell selects for that source: a layout is typed through IBus's US engine.
std::string gnomeSourceEngine(const std::string& name) {
    return name.starts_with("xkb:") ? "xkb:us::eng" : name;
}

std::string joinPaths(const std::vector<std::filesystem::path>& paths) {
    std::string joined;
    for (const auto& path : paths)
        joined += (joined.empty() ? "" : ":") + path.string();
    return joined;
}

std::string multiarch() {
#if defined(__x86_64__)
    return "x86_64-linux-gnu";
#elif defined(__aarch64__)
    return "aarch64-linux-gnu";
#else
    return "";
#endif
}

} // namespace

PrivateDesktop::PrivateDesktop(DesktopOptions options)
    : options_(std::move(options)), folder_("brelin-desktop") {
    auto started = std::chrono::steady_clock::now();
    // Services that leave their parent are handed to this process, so that they can be ended.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    environment_ = Environment::current();
    for (const char* name : outerSessionVariables)
        environment_.erase(name);
    for (const char* sub : {"home", "config", "runtime", "cache", "data"})
        std::filesystem::create_directories(folder() / sub);
    std::filesystem::permissions(folder() / "runtime", std::filesystem::perms::owner_all);
    environment_ = environment_.with({
        {worldMarker, folder().string()},
        {"HOME", (folder() / "home").string()},
        {"XDG_CONFIG_HOME", (folder() / "config").string()},
        {"XDG_RUNTIME_DIR", (folder() / "runtime").string()},
        {"XDG_CACHE_HOME", (folder() / "cache").string()},
        {"XDG_DATA_HOME", (folder() / "data").string()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder() / "bus").string()},
        {"LC_ALL", "C.UTF-8"},
        {"GSK_RENDERER", "cairo"},
        {"LIBGL_ALWAYS_SOFTWARE", "1"},
    });
    if (!options_.accessibility)
        environment_.set("NO_AT_BRIDGE", "1");
    try {
        startBus();
        if (options_.display == DesktopOptions::Display::gnomeWayland) {
            startGnomeShell();
        } else if (options_.display == DesktopOptions::Display::kwinWayland) {
            startKwin();
        } else {
            startXvfb();
            if (options_.windowManager) {
                start({"openbox", "--sm-disable"});
                waitUntil(
                    [&] {
                        return run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") !=
                               std::string::npos;
                    },
                    10s);
            }
            if (options_.framework == DesktopOptions::InputFramework::ibus)
                startIbus();
            else if (options_.framework == DesktopOptions::InputFramework::fcitx5)
                startFcitx5();
        }
    } catch (...) {
        shell_.reset();
        keyboard_.reset();
        while (!processes_.empty())
            processes_.pop_back();
        endStragglers();
        throw;
    }
    startTime_ =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
}

PrivateDesktop::~PrivateDesktop() {
    shell_.reset();
    keyboard_.reset();
    while (!processes_.empty())
        processes_.pop_back();
    endStragglers();
}

void PrivateDesktop::endStragglers() {
    std::string marker = std::string(worldMarker) + "=" + folder().string();
    for (int signal : {SIGTERM, SIGKILL}) {
        std::vector<pid_t> left = processesWith(marker);
        for (pid_t pid : left)
            ::kill(pid, signal);
        waitUntil(
            [&] {
                for (pid_t pid : left)
                    ::waitpid(pid, nullptr, WNOHANG);
                return processesWith(marker).empty();
            },
            signal == SIGTERM ? 2s : 5s);
    }
}

Process& PrivateDesktop::start(const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& environment) {
    std::filesystem::path log =
        folder() / (std::filesystem::path(arguments.front()).filename().string() + ".log");
    return processes_.emplace_back(arguments, environment_.with(environment), ProcessOptions{.output = log});
}

ProcessResult PrivateDesktop::run(const std::vector<std::string>& arguments,
                                  const std::map<std::string, std::string>& environment,
                                  std::string_view input) const {
    return runProcess(arguments, environment_.with(environment), input, 60s);
}

std::string PrivateDesktop::log(const std::string& name) const {
    return readFile(folder() / (name + ".log"));
}

void PrivateDesktop::startBus() {
    start({"dbus-daemon", "--session", "--nofork", "--nopidfile",
           "--address=" + environment_.get("DBUS_SESSION_BUS_ADDRESS")});
    if (!waitUntil([&] { return std::filesystem::exists(folder() / "bus"); }, 10s))
        throw std::runtime_error("dbus-daemon did not start: " + log("dbus-daemon"));
}

void PrivateDesktop::startXvfb() {
    std::string display = announcedLine(
        processes_, {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", options_.screen + "x24"},
        environment_, folder() / "Xvfb.log");
    environment_.set("DISPLAY", ":" + display);
    environment_.set("GDK_BACKEND", "x11");
    environment_.set("QT_QPA_PLATFORM", "xcb");
    environment_.set("XDG_SESSION_TYPE", "x11");
    keyboard_ =
        std::make_unique<X11Keyboard>([this](const std::vector<std::string>& arguments) { run(arguments); });
}

void PrivateDesktop::startIbus() {
    environment_.set("IBUS_ADDRESS", "unix:path=" + (folder() / "ibus").string());
    environment_.set("GTK_IM_MODULE", "ibus");
    environment_.set("QT_IM_MODULE", "ibus");
    if (options_.xim)
        environment_.set("XMODIFIERS", "@im=ibus");
    if (!options_.installPrefix.empty())
        environment_.set("IBUS_COMPONENT_PATH", joinPaths({options_.installPrefix / "share/ibus/component",
                                                           "/usr/share/ibus/component"}));
    std::vector<std::string> daemon{"ibus-daemon", "--panel=disable", "--emoji-extension=disable",
                                    "--cache=none", "--address=" + environment_.get("IBUS_ADDRESS")};
    if (options_.xim)
        daemon.push_back("--xim");
    if (!options_.inputMethods.empty()) {
        std::string engines;
        for (const std::string& engine : options_.inputMethods)
            engines += (engines.empty() ? "'" : ", '") + engine + "'";
        run({"gsettings", "set", "org.freedesktop.ibus.general", "preload-engines", "[" + engines + "]"});
    }
    start(daemon);
    if (!waitUntil([&] { return std::filesystem::exists(folder() / "ibus"); }, 10s))
        throw std::runtime_error("ibus-daemon did not start: " + log("ibus-daemon"));
}

void PrivateDesktop::startFcitx5() {
    environment_.set("GTK_IM_MODULE", "fcitx");
    environment_.set("QT_IM_MODULE", "fcitx");
    environment_.set("XMODIFIERS", "@im=fcitx");
    writeFcitx5Profile();
    // No panel of its own and no Wayland: the X server is the only display.
    start({"fcitx5", options_.fcitx5Panel
                         ? "--disable=wayland,waylandim,classicui,notificationitem"
                         : "--disable=wayland,waylandim,kimpanel,classicui,notificationitem"},
          options_.frameworkEnvironment);
    waitForFcitx5("fcitx5");
}

// Where fcitx5 finds Brelin's addon, and the user's input methods.
void PrivateDesktop::writeFcitx5Profile() {
    if (!options_.installPrefix.empty()) {
        environment_.set("FCITX_ADDON_DIRS",
                         joinPaths({options_.installPrefix / "lib" / multiarch() / "fcitx5",
                                    "/usr/lib/" + multiarch() + "/fcitx5"}));
        environment_.set("XDG_DATA_DIRS",
                         joinPaths({options_.installPrefix / "share", "/usr/local/share", "/usr/share"}));
    }
    // The group holds the US keyboard and the input methods the test names.
    std::filesystem::create_directories(folder() / "config/fcitx5");
    std::ofstream profile(folder() / "config/fcitx5/profile");
    profile << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=keyboard-us\n\n"
               "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n";
    for (std::size_t i = 0; i < options_.inputMethods.size(); ++i)
        profile << "[Groups/0/Items/" << i + 1 << "]\nName=" << options_.inputMethods[i] << "\nLayout=\n\n";
    profile << "[GroupOrder]\n0=Default\n";
    profile.close();
    // One input method for every field, as a user who picked one expects (fcitx5 keeps one per field
    // unless told otherwise): a field that shows later, a new dialog, gets the one selected.
    std::ofstream(folder() / "config/fcitx5/config") << "[Behavior]\nShareInputState=All\n";
}

// `logName` is the log of the program that started it.
void PrivateDesktop::waitForFcitx5(const std::string& logName) {
    // Asked without starting it: a question to fcitx5 before it owns its name would have D-Bus start
    // a second one, without the environment above.
    auto owned = [&] {
        return run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                    "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.fcitx.Fcitx5"})
                   .out.find("boolean true") != std::string::npos;
    };
    if (!waitUntil(owned, 15s) || !waitUntil([&] { return run({"fcitx5-remote"}).status == 0; }, 15s))
        throw std::runtime_error("fcitx5 did not start: " + log(logName));
}

void PrivateDesktop::startKwin() {
    environment_.set("XDG_SESSION_TYPE", "wayland");
    environment_.set("WAYLAND_DISPLAY", "brelin-wayland");
    environment_.set("GDK_BACKEND", "wayland");
    environment_.set("QT_QPA_PLATFORM", "wayland");
    // The test's keyboard is a client of KWin's fake input, which KWin otherwise offers only to the
    // programs its desktop files name.
    environment_.set("KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1");
    // The toolkits reach fcitx5 through the compositor (text input), as on a KDE Plasma session.
    writeFcitx5Profile();
    // kwin_wayland carries a file capability (CAP_SYS_RESOURCE) that a sandbox without it may not
    // grant, and then refuses to start it; a copy carries none, and KWin does without it.
    std::filesystem::path kwin = folder() / "kwin_wayland";
    std::filesystem::copy_file("/usr/bin/kwin_wayland", kwin);
    auto [width, height] = std::pair(options_.screen.substr(0, options_.screen.find('x')),
                                     options_.screen.substr(options_.screen.find('x') + 1));
    std::map<std::string, std::string> kwinEnvironment = options_.frameworkEnvironment;
    start({kwin.string(), "--virtual", "--socket", environment_.get("WAYLAND_DISPLAY"), "--width", width,
           "--height", height, "--no-lockscreen", "--no-global-shortcuts", "--inputmethod", "fcitx5"},
          kwinEnvironment);
    std::filesystem::path socket = folder() / "runtime" / environment_.get("WAYLAND_DISPLAY");
    if (!waitUntil([&] { return std::filesystem::exists(socket); }, 15s))
        throw std::runtime_error("KWin did not start: " + log("kwin_wayland"));
    waitForFcitx5("kwin_wayland");
    auto keyboard = std::make_unique<FakeInputKeyboard>(socket);
    if (!keyboard->isConnected())
        throw std::runtime_error("KWin offers no fake input: " + log("kwin_wayland"));
    keyboard_ = std::move(keyboard);
}

// A KWin script gives the window its focus, as a click would.
bool PrivateDesktop::focusKwinWindow(const std::string& pattern) {
    std::filesystem::path script = folder() / "focus-window.js";
    std::ofstream(script) << "const pattern = new RegExp(" << nlohmann::json(pattern).dump() << ");\n"
                          << "for (const window of workspace.clientList())\n"
                          << "    if (pattern.test(window.caption))\n"
                          << "        workspace.activeClient = window;\n";
    auto kwin = [&](const std::string& path, const std::string& method, std::vector<std::string> arguments) {
        std::vector<std::string> call{"dbus-send",           "--session", "--print-reply",
                                      "--dest=org.kde.KWin", path,        method};
        call.insert(call.end(), arguments.begin(), arguments.end());
        return run(call);
    };
    ProcessResult loaded = kwin("/Scripting", "org.kde.kwin.Scripting.loadScript",
                                {"string:" + script.string(), "string:brelin-focus"});
    std::size_t id = loaded.out.find("int32 ");
    if (loaded.status != 0 || id == std::string::npos)
        return false;
    std::string number =
        loaded.out.substr(id + 6, loaded.out.find_first_not_of("0123456789", id + 6) - id - 6);
    bool ran = kwin("/Scripting/Script" + number, "org.kde.kwin.Script.run", {}).status == 0;
    kwin("/Scripting", "org.kde.kwin.Scripting.unloadScript", {"string:brelin-focus"});
    return ran;
}

void PrivateDesktop::startGnomeShell() {
    environment_.set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (folder() / "system_bus").string());
    environment_.set("XDG_SESSION_TYPE", "wayland");
    environment_.set("XDG_CURRENT_DESKTOP", "GNOME");
    environment_.set("WAYLAND_DISPLAY", "brelin-wayland");
    if (!options_.installPrefix.empty()) {
        environment_.set("IBUS_COMPONENT_PATH", joinPaths({options_.installPrefix / "share/ibus/component",
                                                           "/usr/share/ibus/component"}));
        // The shell matches windows to the installed desktop files, which it takes only when their
        // program is found.
        environment_.set("XDG_DATA_DIRS",
                         joinPaths({options_.installPrefix / "share", "/usr/local/share", "/usr/share"}));
        environment_.set("PATH", (options_.installPrefix / "bin").string() + ":" + environment_.get("PATH"));
    }
    // Xwayland's socket folder, as the system makes it at boot: mutter would make it with the
    // process's umask and then refuse it as not writable by all.
    std::error_code error;
    if (std::filesystem::create_directory("/tmp/.X11-unix", error))
        std::filesystem::permissions("/tmp/.X11-unix",
                                     std::filesystem::perms::all | std::filesystem::perms::sticky_bit, error);
    // The system bus is a stand-in of the desktop's own: GNOME Shell wants one, and nothing on it.
    start({"dbus-daemon", "--session", "--nofork", "--nopidfile",
           "--address=" + environment_.get("DBUS_SYSTEM_BUS_ADDRESS")});
    std::string extensions = GnomeShell::installTestExtension(folder() / "data");
    std::string sources = gnomeSource("xkb:us");
    for (const std::string& source : options_.inputMethods)
        sources += ", " + gnomeSource(source);
    // The shell orders its sources by this list only when it names more than one of them.
    std::string lastUsed = options_.lastUsedInputMethod.empty()
                               ? "[]"
                               : "[" + gnomeSource(options_.lastUsedInputMethod) + ", " + sources + "]";
    for (const auto& setting : std::vector<std::vector<std::string>>{
             {"org.gnome.shell", "enabled-extensions", extensions},
             {"org.gnome.desktop.input-sources", "sources", "[" + sources + "]"},
             {"org.gnome.desktop.input-sources", "mru-sources", lastUsed},
             {"org.gnome.desktop.session", "idle-delay", "uint32 0"},
             {"org.gnome.desktop.screensaver", "lock-enabled", "false"}}) {
        std::vector<std::string> arguments{"gsettings", "set"};
        arguments.insert(arguments.end(), setting.begin(), setting.end());
        run(arguments);
    }
    start({"gnome-shell", "--headless", "--wayland", "--virtual-monitor", options_.screen,
           "--wayland-display=" + environment_.get("WAYLAND_DISPLAY")});
    shell_ = std::make_unique<GnomeShell>(sessionBusAddress());
    if (!shell_->waitUntilReady(30s))
        throw std::runtime_error("GNOME Shell did not start: " + log("gnome-shell"));
    // Its Xwayland, for X11 clients, which admits only those that have its key.
    std::string display;
    waitUntil(
        [&] {
            display = shell_->evalText("imports.gi.GLib.getenv('DISPLAY') ?? ''").value_or("");
            return !display.empty();
        },
        10s);
    // The keyboard is made here, long before a test types, so that it is in place when it does.
    shell_->keyboard();
    environment_.set("DISPLAY", display);
    environment_.set("XAUTHORITY",
                     shell_->evalText("imports.gi.GLib.getenv('XAUTHORITY') ?? ''").value_or(""));
    keyboard_.reset();
}

Keyboard& PrivateDesktop::keyboard() {
    return shell_ ? shell_->keyboard() : *keyboard_;
}

bool PrivateDesktop::selectInputMethod(const std::string& name, std::chrono::milliseconds timeout) {
    if (shell_) {
        // As a user picks it in the menu of the top bar; the shell knows the IBus engines only once
        // ibus-daemon answers it, so the item may come a moment after the shell. The source is in
        // use once IBus has started its engine: until then the shell holds the keys back, and
        // drops them when that takes too long. The shell also restarts ibus-daemon once as it
        // starts, and selects the engine again then.
        return waitUntil(
            [&] {
                if (currentInputMethod() != name &&
                    !(shell_->activateInputSource(gnomeSourceId(name)) &&
                      waitUntil([&] { return currentInputMethod() == name; }, 1s, 50ms)))
                    return false;
                return waitUntil([&] { return shell_->ibusEngine() == gnomeSourceEngine(name); }, 2s, 50ms);
            },
            timeout, 100ms);
    }
    if (options_.framework == DesktopOptions::InputFramework::fcitx5)
        return waitUntil(
            [&] {
                run({"fcitx5-remote", "-s", name});
                return currentInputMethod() == name;
            },
            timeout, 200ms);
    return waitUntil([&] { return run({"ibus", "engine", name}).status == 0; }, timeout, 100ms);
}

std::string PrivateDesktop::currentInputMethod() const {
    if (shell_) {
        std::string id = shell_->currentInputSourceId();
        for (const std::string& name : options_.inputMethods)
            if (gnomeSourceId(name) == id)
                return name;
        return id == "us" ? "xkb:us" : id;
    }
    std::string name = options_.framework == DesktopOptions::InputFramework::fcitx5
                           ? run({"fcitx5-remote", "-n"}).out
                           : run({"ibus", "engine"}).out;
    while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
        name.pop_back();
    return name;
}

std::optional<std::string> PrivateDesktop::findX11Window(const std::string& pattern,
                                                         std::chrono::milliseconds timeout) const {
    std::string window;
    waitUntil(
        [&] {
            ProcessResult found = run({"xdotool", "search", "--onlyvisible", "--name", pattern});
            window = found.out.substr(0, found.out.find('\n'));
            return found.status == 0 && !window.empty();
        },
        timeout, 100ms);
    return window.empty() ? std::nullopt : std::optional(window);
}

std::string PrivateDesktop::x11WindowName(const std::string& window) const {
    std::string name = run({"xdotool", "getwindowname", window}).out;
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

bool PrivateDesktop::focusWindow(const std::string& pattern) {
    bool focused = false;
    if (shell_) {
        focused = waitUntil([&] { return shell_->focusWindow(pattern); }, 10s, 100ms);
    } else if (options_.display == DesktopOptions::Display::kwinWayland) {
        focused = focusKwinWindow(pattern);
    } else if (std::optional<std::string> window = findX11Window(pattern)) {
        ProcessResult done = run(
            options_.windowManager ? std::vector<std::string>{"xdotool", "windowactivate", "--sync", *window}
                                   : std::vector<std::string>{"xdotool", "windowfocus", "--sync", *window});
        focused = done.status == 0;
    }
    // The client's input context follows the focus through the input framework; give it that moment.
    std::this_thread::sleep_for(300ms);
    return focused;
}

std::string PrivateDesktop::clipboardText() const {
    return run({"xclip", "-o", "-selection", "clipboard"}).out;
}

} // namespace brelin::testing

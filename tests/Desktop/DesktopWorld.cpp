#include "tests/Desktop/DesktopWorld.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Variables of the outer session that must not leak into the world.
bool isOuterSessionVariable(const std::string& name) {
    static const char* names[] = {"DISPLAY",
                                  "WAYLAND_DISPLAY",
                                  "DBUS_SESSION_BUS_ADDRESS",
                                  "IBUS_ADDRESS",
                                  "HOME",
                                  "XDG_CONFIG_HOME",
                                  "XDG_RUNTIME_DIR",
                                  "XDG_CACHE_HOME",
                                  "XDG_DATA_HOME",
                                  "XDG_CURRENT_DESKTOP",
                                  "SESSION_MANAGER",
                                  "GTK_IM_MODULE",
                                  "QT_IM_MODULE",
                                  "XMODIFIERS",
                                  "IBUS_ENABLE_SYNC_MODE",
                                  "QT_QPA_PLATFORM",
                                  "GSETTINGS_BACKEND"};
    for (const char* known : names)
        if (name == known)
            return true;
    return false;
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

DesktopWorld::DesktopWorld() {
    char pattern[] = "/tmp/brelin-desktop-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    for (const char* sub : {"home", "config", "runtime", "cache", "data"})
        std::filesystem::create_directories(folder_ / sub);
    std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
    variables_ = {
        {"HOME", (folder_ / "home").string()},
        {"XDG_CONFIG_HOME", (folder_ / "config").string()},
        {"XDG_RUNTIME_DIR", (folder_ / "runtime").string()},
        {"XDG_CACHE_HOME", (folder_ / "cache").string()},
        {"XDG_DATA_HOME", (folder_ / "data").string()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder_ / "bus").string()},
        {"IBUS_ADDRESS", "unix:path=" + (folder_ / "ibus").string()},
        {"GTK_IM_MODULE", "ibus"},
        {"QT_IM_MODULE", "ibus"},
        {"GDK_BACKEND", "x11"},
        {"QT_QPA_PLATFORM", "xcb"},
        {"GSK_RENDERER", "cairo"},
        {"NO_AT_BRIDGE", "1"},
        {"LC_ALL", "C.UTF-8"},
    };
    spawn({"dbus-daemon", "--session", "--nofork", "--address=" + variables_["DBUS_SESSION_BUS_ADDRESS"]},
          folder_ / "dbus.log");

    // Xvfb picks a free display itself and says which on the pipe.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> xvfb{
        "Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-nolisten", "tcp", "-screen", "0", "1024x768x24"};
    std::vector<char*> argv;
    for (std::string& argument : xvfb)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t xvfbPid = 0;
    if (posix_spawnp(&xvfbPid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("Xvfb does not start");
    posix_spawn_file_actions_destroy(&actions);
    processes_.push_back(xvfbPid);
    close(pipeEnds[1]);
    std::string display;
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(pipeEnds[0]);
    if (display.empty())
        throw std::runtime_error("Xvfb gave no display");
    variables_["DISPLAY"] = ":" + display;

    waitUntil([this] { return std::filesystem::exists(folder_ / "bus"); }, 5s);
    spawn({"ibus-daemon", "--panel=disable", "--emoji-extension=disable", "--cache=none",
           "--address=" + variables_["IBUS_ADDRESS"]},
          folder_ / "ibus.log");
    waitUntil([this] { return std::filesystem::exists(folder_ / "ibus"); }, 5s);
    // The user has chosen Brelin as an input source.
    run({"gsettings", "set", "org.freedesktop.ibus.general", "preload-engines", "['brelin']"});
}

DesktopWorld::~DesktopWorld() {
    for (auto pid = processes_.rbegin(); pid != processes_.rend(); ++pid)
        stop(*pid);
    std::error_code error;
    if (!std::getenv("BRELIN_KEEP_WORLD"))
        std::filesystem::remove_all(folder_, error);
}

std::vector<std::string> DesktopWorld::environment() const {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        std::string name = text.substr(0, text.find('='));
        if (!isOuterSessionVariable(name) && !variables_.contains(name))
            result.push_back(text);
    }
    for (const auto& [name, value] : variables_)
        result.push_back(name + "=" + value);
    return result;
}

pid_t DesktopWorld::spawn(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment();
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    processes_.push_back(pid);
    return pid;
}

void DesktopWorld::stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) != 0)
            return;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool DesktopWorld::waitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

DesktopWorld::Result DesktopWorld::run(std::vector<std::string> arguments) const {
    auto* self = const_cast<DesktopWorld*>(this);
    std::filesystem::path output = folder_ / "run.out";
    std::filesystem::remove(output);
    pid_t pid = self->spawn(arguments, output);
    int status = 0;
    waitpid(pid, &status, 0);
    std::erase(self->processes_, pid);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(output)};
}

pid_t DesktopWorld::startProgram(const std::vector<std::string>& arguments) {
    return spawn(arguments,
                 folder_ / (std::filesystem::path(arguments.front()).filename().string() + ".log"));
}

bool DesktopWorld::isRunning(pid_t pid) {
    return waitpid(pid, nullptr, WNOHANG) == 0;
}

void DesktopWorld::useRuntimeFolderOf(const DesktopWorld& other) {
    variables_["XDG_RUNTIME_DIR"] = other.variables_.at("XDG_RUNTIME_DIR");
}

DesktopWorld::Result DesktopWorld::runBrelin(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), BRELIN_BINARY);
    return run(std::move(arguments));
}

void DesktopWorld::startBrelin() {
    brelin_ = spawn({BRELIN_BINARY, "app"}, folder_ / "brelin.log");
    // The daemon takes the engine as the current one once the application has offered it.
    bool selected = waitUntil([this] { return run({"ibus", "engine", "brelin"}).status == 0; }, 10s);
    ASSERT_TRUE(selected) << "ibus-daemon never learnt the engine brelin; brelin "
                          << (brelinIsRunning() ? "runs" : "ended") << ": "
                          << readFile(folder_ / "brelin.log");
}

bool DesktopWorld::brelinIsRunning() {
    return brelin_ != 0 && isRunning(brelin_);
}

std::filesystem::path DesktopWorld::reportFile(Client client) const {
    return folder_ / ("text-" + std::to_string(static_cast<int>(client)));
}

void DesktopWorld::startClient(Client client, bool passwordField) {
    std::vector<std::string> arguments{clientProgram(client), "--report", reportFile(client).string()};
    if (passwordField)
        arguments.push_back("--password");
    spawn(arguments, folder_ / "client.log");
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(reportFile(client)); }, 10s))
        << "the client never showed";
    focusClient(client);
}

void DesktopWorld::focusClient(Client client) {
    focusWindow(clientTitle(client));
}

void DesktopWorld::focusWindow(const std::string& title) {
    Result found;
    waitUntil(
        [&] {
            found = run({"xdotool", "search", "--onlyvisible", "--name", title});
            return found.status == 0 && !found.out.empty();
        },
        5s);
    ASSERT_FALSE(found.out.empty()) << "no window " << title;
    std::string window = found.out.substr(0, found.out.find('\n'));
    run({"xdotool", "windowfocus", "--sync", window});
    // The client's input context follows the focus through the daemon; give it that moment.
    std::this_thread::sleep_for(300ms);
}

void DesktopWorld::clickAtStartOfField(Client client) {
    Result found = run({"xdotool", "search", "--onlyvisible", "--name", clientTitle(client)});
    ASSERT_FALSE(found.out.empty()) << "no window " << clientTitle(client);
    std::string window = found.out.substr(0, found.out.find('\n'));
    // Where the first character begins: GTK fields take no clicks on their frame.
    std::string x = client == Client::qt ? "3" : "12";
    run({"xdotool", "mousemove", "--window", window, "--sync", x, "20", "click", "1"});
    std::this_thread::sleep_for(300ms);
}

std::string DesktopWorld::clientText(Client client) const {
    return readFile(reportFile(client));
}

std::string DesktopWorld::waitForClientText(Client client, const std::string& expected,
                                            std::chrono::milliseconds timeout) const {
    waitUntil([&] { return clientText(client) == expected; }, timeout);
    return clientText(client);
}

int DesktopWorld::passedEscapes() const {
    std::string text = readFile(reportFile(Client::gtk3).string() + ".escapes");
    return text.empty() ? 0 : std::stoi(text);
}

void DesktopWorld::type(const std::string& text) {
    run({"xdotool", "type", "--delay", "15", text});
}

void DesktopWorld::key(const std::string& keys) {
    std::vector<std::string> arguments{"xdotool", "key", "--delay", "15"};
    std::istringstream names(keys);
    for (std::string name; names >> name;)
        arguments.push_back(name);
    run(arguments);
}

void DesktopWorld::chord(const std::vector<std::string>& modifiers) {
    std::vector<std::string> arguments{"xdotool"};
    for (const std::string& modifier : modifiers)
        arguments.insert(arguments.end(), {"keydown", modifier});
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        arguments.insert(arguments.end(), {"keyup", *modifier});
    run(arguments);
}

std::vector<std::string> DesktopWorld::brelinWindowTitles() {
    Result found =
        run({"xdotool", "search", "--onlyvisible", "--classname", "brelin", "getwindowname", "%@"});
    std::vector<std::string> titles;
    std::istringstream lines(found.out);
    for (std::string line; std::getline(lines, line);)
        titles.push_back(line);
    return titles;
}

std::string DesktopWorld::clipboardText() const {
    return run({BRELIN_CLIENT_QT, "--print-clipboard"}).out;
}

} // namespace brelin::testing

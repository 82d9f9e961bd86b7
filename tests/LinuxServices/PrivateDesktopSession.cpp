/*
 * Builds a throwaway desktop by starting helper programs and rewriting this process's environment
 * to point at them. The constructor makes the folders, then starts the X server, then the bus, and
 * stores a message if either stays silent; the destructor undoes this in reverse. Server start-up
 * and Program share spawn, readLineFrom and end, so process groups, pipes and time limits behave
 * alike for both. Since spawn copies the current environment, a Program has to be created after
 * the session to land in it.
 */
#include "tests/LinuxServices/PrivateDesktopSession.h"

#include <glib.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

// The environment of this process with `changes` applied (an empty value removes the name).
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        // Compares the name only, the part before '='. A change of {"DISPLAY", ""} therefore drops
        // the inherited DISPLAY here and is not added back below.
        if (!changes.contains(text.substr(0, text.find('='))))
            result.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty())
            result.push_back(name + "=" + value);
    return result;
}

// Starts a program in a process group of its own (so that ending the group ends whatever it
// started), with `descriptors` moved to the child's descriptors of the same index.
pid_t spawn(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& changes,
            const std::map<int, int>& descriptors) {
    // The lists are built before the fork so that the child allocates nothing between fork and
    // exec. argv and envp only borrow the strings' memory, so arguments and environment must stay
    // unchanged until then.
    std::vector<std::string> environment = environmentWith(changes);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t pid = ::fork();
    // The parent leaves here, also with -1 when the fork failed, a value that end() ignores.
    if (pid != 0)
        return pid;
    ::setpgid(0, 0);
    // The copy dup2 makes has no close-on-exec flag, so it outlives the exec while the pipe ends
    // opened with O_CLOEXEC close by themselves.
    for (const auto& [target, source] : descriptors)
        ::dup2(source, target);
    // Input and output that were not asked for go to /dev/null; standard error stays shared with
    // the test, so a helper's complaints remain visible.
    int devNull = ::open("/dev/null", O_RDWR);
    if (!descriptors.contains(0))
        ::dup2(devNull, 0);
    if (!descriptors.contains(1))
        ::dup2(devNull, 1);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

void end(pid_t& pid) {
    if (pid <= 0)
        return;
    ::kill(-pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + 3s;
    // WNOHANG gives 0 while the program still runs. A program stopped by pause() does not act on
    // SIGTERM, so it uses up the three seconds and is then ended by SIGKILL, which works on
    // stopped processes too.
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
        ::usleep(20'000);
    }
    // What the program started lives on in its group until told to end too.
    ::kill(-pid, SIGKILL);
    // Makes a second call do nothing, so a process number the system has reused is not signalled.
    pid = -1;
}

// Reads from `fd` until a line ends or the time is up.
std::optional<std::string> readLineFrom(int fd, std::string& buffered, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Looks at the buffer before the clock, so a line already received is given even with no
        // time left. With "ab\ncd" buffered, "ab" is returned and "cd" waits for the next call.
        if (auto end = buffered.find('\n'); end != std::string::npos) {
            std::string line = buffered.substr(0, end);
            buffered.erase(0, end + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left <= 0ms)
            return std::nullopt;
        pollfd watched{fd, POLLIN, 0};
        // A timeout and an interrupted poll both go round again, where the remaining time is
        // worked out afresh and decides.
        if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char chunk[256];
        ssize_t count = ::read(fd, chunk, sizeof chunk);
        // End of file or a read error gives up at once; an unfinished line stays in buffered.
        if (count <= 0)
            return std::nullopt;
        buffered.append(chunk, static_cast<std::size_t>(count));
    }
}

// Starts a program that writes one line on descriptor 3 when it is ready; gives that line.
std::optional<std::string> startAnnouncing(const std::vector<std::string>& arguments, pid_t& pid) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return std::nullopt;
    // The parent's copy of the write end is closed right after this. Otherwise a program that
    // exits without a word would never cause end of file, and the read would wait the full ten
    // seconds. The pid is handed out even when no line comes, so the caller can still end the
    // program.
    pid = spawn(arguments, {}, {{3, pipe[1]}});
    ::close(pipe[1]);
    std::string buffered;
    std::optional<std::string> line = readLineFrom(pipe[0], buffered, 10s);
    ::close(pipe[0]);
    return line;
}

} // namespace

PrivateDesktopSession::PrivateDesktopSession() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brelin-atspi-session-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    // The runtime folder is then narrowed to mode 0700, since XDG_RUNTIME_DIR must be accessible
    // to its owner only.
    for (const char* folder : {"home", "config", "data", "cache", "runtime"})
        std::filesystem::create_directory(root_ / folder);
    ::chmod((root_ / "runtime").c_str(), 0700);
    setEnvironment("HOME", (root_ / "home").string());
    setEnvironment("XDG_CONFIG_HOME", (root_ / "config").string());
    setEnvironment("XDG_DATA_HOME", (root_ / "data").string());
    setEnvironment("XDG_CACHE_HOME", (root_ / "cache").string());
    setEnvironment("XDG_RUNTIME_DIR", (root_ / "runtime").string());
    // Keeps settings in memory, so GSettings neither reads nor changes the user's stored ones.
    setEnvironment("GSETTINGS_BACKEND", "memory");
    setEnvironment("GDK_BACKEND", "x11");
    // Removes inherited addresses that could lead a program back to the real session. DISPLAY and
    // the bus address return below once the private ones are known.
    for (const char* name : {"WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE", "DISPLAY",
                             "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE"})
        setEnvironment(name, std::nullopt);

    // With -displayfd the server picks a free display number and writes it to descriptor 3, so
    // parallel runs do not collide; an answer of "99" becomes ":99".
    std::optional<std::string> display =
        startAnnouncing({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "800x600x24"}, xvfb_);
    if (!display) {
        failure_ = "Xvfb did not start";
        // Returning instead of throwing lets the destructor run later, which restores the
        // environment and removes the folders.
        return;
    }
    setEnvironment("DISPLAY", ":" + *display);
    // Started after DISPLAY is set, because services the bus launches inherit its environment.
    std::optional<std::string> bus =
        startAnnouncing({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=3"}, bus_);
    if (!bus) {
        failure_ = "dbus-daemon did not start";
        return;
    }
    setEnvironment("DBUS_SESSION_BUS_ADDRESS", *bus);
}

PrivateDesktopSession::~PrivateDesktopSession() {
    end(bus_);
    end(xvfb_);
    for (const auto& [name, value] : previous_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // The error_code form is used so that a file that cannot be removed does not throw out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void PrivateDesktopSession::setEnvironment(const char* name, const std::optional<std::string>& value) {
    // Keeps only the first value seen. DISPLAY is changed twice, first removed and then set to the
    // private server; recording the second time would lose the user's own value.
    if (!previous_.contains(name)) {
        const char* old = std::getenv(name);
        previous_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

PrivateDesktopSession::Program::Program(const std::vector<std::string>& arguments,
                                        const std::map<std::string, std::string>& environment) {
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    // The parent then closes the child's two ends, so that each side can see end of file when the
    // other goes away.
    pid_ = spawn(arguments, environment, {{0, in[0]}, {1, out[1]}});
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
}

PrivateDesktopSession::Program::~Program() {
    // Closed before end() so that a program reading commands sees the end of its input.
    if (input_ >= 0)
        ::close(input_);
    end(pid_);
    if (output_ >= 0)
        ::close(output_);
}

void PrivateDesktopSession::Program::send(const std::string& line) {
    std::string text = line + "\n";
    // A program that went away shows in the answer it does not give.
    [[maybe_unused]] ssize_t written = ::write(input_, text.data(), text.size());
}

void PrivateDesktopSession::Program::pause() {
    if (pid_ > 0)
        ::kill(pid_, SIGSTOP);
}

void PrivateDesktopSession::Program::resume() {
    if (pid_ > 0)
        ::kill(pid_, SIGCONT);
}

std::optional<std::string> PrivateDesktopSession::Program::readLine(std::chrono::milliseconds timeout) {
    return readLineFrom(output_, buffered_, timeout);
}

bool runMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so it is checked at least once even with a zero
    // timeout. Pending events are then drained without blocking, and the short sleep keeps the
    // wait from spinning.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(10'000);
    }
    return true;
}

} // namespace brelin::testing

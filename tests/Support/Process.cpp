/*
 * Starts child programs with posix_spawnp, tracks them until they are reaped and ends them
 * together with what they started. The constructor puts the child at the head of its own process
 * group or session, so the pid also names the group that stop() signals. Waiting goes through
 * wait4, and the first result is kept in exit_, because a child can be reaped just once.
 * runProcess builds on this: it connects three pipes, feeds and drains them in one poll loop under
 * a deadline, then collects the exit.
 */
#include "tests/Support/Process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

// Just one of status and signal is filled in, depending on how the child ended; the other keeps
// its default.
ProcessExit exitFrom(int status, const rusage& usage) {
    ProcessExit exit;
    if (WIFEXITED(status))
        exit.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        exit.signal = WTERMSIG(status);
    // Linux gives ru_maxrss in kilobytes, so it needs no conversion.
    exit.peakKilobytes = usage.ru_maxrss;
    return exit;
}

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { close(); }
    // The moved-from object is left with -1, so a growing vector of these doesn't close the
    // descriptors it moves.
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

} // namespace

Process::Process(const std::vector<std::string>& arguments, const Environment& environment,
                 const ProcessOptions& options)
    : name_(arguments.empty() ? std::string()
                              : std::filesystem::path(arguments.front()).filename().string()) {
    if (arguments.empty())
        throw std::runtime_error("no program to start");
    // posix_spawnp takes null-terminated arrays of mutable char pointers. These copies own the
    // text, so they must stay unchanged and alive until the call returns.
    std::vector<std::string> args = arguments;
    std::vector<std::string> variables = environment.entries();
    std::vector<char*> argv, envp;
    for (std::string& argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    // The given descriptors are copied out of the way first, so that one's number may be another's
    // source.
    std::vector<Descriptor> copies;
    // Each copy gets the lowest free number from 10 up, clear of targets such as 0 to 3. With {0,
    // 5} and {1, 0}, the first dup2 would otherwise overwrite 0 before the second reads it. The
    // copies close on exec; the dup2 targets stay open.
    for (const auto& [target, source] : options.descriptors)
        copies.emplace_back(::fcntl(source, F_DUPFD_CLOEXEC, 10));

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.terminal.empty()) {
        // Group 0 means a new group numbered like the child's pid, which stop() relies on when it
        // signals -pid_.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, options.input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        // Opened by a session leader without a terminal, it becomes the controlling terminal.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, options.terminal.c_str(), O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
    }
    // These come after the standard streams are set up, so an entry for 0, 1 or 2 replaces the
    // file opened above. The iterator keeps step with options.descriptors, as copies was filled in
    // that order.
    auto copy = copies.begin();
    for (const auto& [target, source] : options.descriptors)
        posix_spawn_file_actions_adddup2(&actions, (copy++)->get(), target);
    int error = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        pid_ = 0;
        throw std::runtime_error("cannot start " + arguments.front());
    }
}

Process::~Process() {
    if (pid_ > 0)
        stop();
}

// The source's pid becomes 0, so its destructor doesn't stop a child that now belongs to this
// object.
Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), name_(std::move(other.name_)), exit_(std::move(other.exit_)) {
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        if (pid_ > 0)
            stop();
        pid_ = std::exchange(other.pid_, 0);
        name_ = std::move(other.name_);
        exit_ = std::move(other.exit_);
    }
    return *this;
}

// Not a pure query: a child found to have ended is reaped here and its exit stored for later
// calls.
bool Process::isRunning() {
    return pid_ > 0 && !waitFor(0ms);
}

// Once the child is reaped the kernel may give its pid to another process, hence the check of
// exit_.
void Process::signal(int signal) const {
    if (pid_ > 0 && !exit_)
        ::kill(pid_, signal);
}

ProcessExit Process::wait() {
    while (pid_ > 0 && !exit_) {
        int status = 0;
        rusage usage{};
        pid_t ended = ::wait4(pid_, &status, 0, &usage);
        if (ended == pid_)
            exit_ = exitFrom(status, usage);
        else if (ended < 0 && errno != EINTR)
            exit_ = ProcessExit{};
    }
    return exit_.value_or(ProcessExit{});
}

// The deadline is checked after wait4, so a timeout of zero still polls once.
std::optional<ProcessExit> Process::waitFor(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0 && !exit_) {
        int status = 0;
        rusage usage{};
        pid_t ended = ::wait4(pid_, &status, WNOHANG, &usage);
        if (ended == pid_)
            exit_ = exitFrom(status, usage);
        else if (ended < 0 && errno != EINTR)
            exit_ = ProcessExit{};
        else if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        else
            std::this_thread::sleep_for(10ms);
    }
    return exit_;
}

ProcessExit Process::stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0)
        return {};
    // The group outlives its first member: what the program started is ended with it.
    ::kill(-pid_, SIGTERM);
    ::kill(pid_, SIGTERM);
    if (!waitFor(grace)) {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
    }
    // If the grace ran out, this blocks until SIGKILL has taken effect; otherwise it returns the
    // stored exit. The kill after it reaches group members that outlasted SIGTERM although the
    // leader did not.
    ProcessExit exit = wait();
    ::kill(-pid_, SIGKILL);
    pid_ = 0;
    return exit;
}

ProcessResult runProcess(const std::vector<std::string>& arguments, const Environment& environment,
                         std::string_view input, std::chrono::milliseconds timeout) {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    Descriptor inRead(in[0]), inWrite(in[1]), outRead(out[0]), outWrite(out[1]), errRead(err[0]),
        errWrite(err[1]);
    Process process(arguments, environment, {.descriptors = {{0, in[0]}, {1, out[1]}, {2, err[1]}}});
    // While this process holds a write end, reading that pipe never reaches end of file, so the
    // child's ends are closed here.
    inRead.close();
    outWrite.close();
    errWrite.close();
    // A program that stops reading its input ends the feeding, not this process.
    std::signal(SIGPIPE, SIG_IGN);
    ::fcntl(inWrite.get(), F_SETFL, O_NONBLOCK);
    if (input.empty())
        inWrite.close();

    ProcessResult result;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t written = 0;
    // End of file or a real error closes the descriptor, which is what ends the loop below; an
    // interrupted read is retried on the next round.
    auto readInto = [](Descriptor& fd, std::string& into) {
        char buffer[65536];
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count > 0)
            into.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0 || errno != EINTR)
            fd.close();
    };
    while (outRead.get() >= 0 || errRead.get() >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left <= 0ms) {
            process.stop();
            break;
        }
        // poll skips negative descriptors, so closed ones can stay in the array. Any revents
        // counts, since a pipe closed without data reports only POLLHUP.
        pollfd fds[3] = {{outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}, {inWrite.get(), POLLOUT, 0}};
        if (::poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        if (outRead.get() >= 0 && fds[0].revents != 0)
            readInto(outRead, result.out);
        if (errRead.get() >= 0 && fds[1].revents != 0)
            readInto(errRead, result.err);
        if (inWrite.get() >= 0 && fds[2].revents != 0) {
            // A write may take only part of the input: if 65536 of 100000 bytes fit, the other
            // 34464 wait for the next POLLOUT. A blocking write could deadlock with a child that
            // is itself stuck on a full output pipe.
            ssize_t count = ::write(inWrite.get(), input.data() + written, input.size() - written);
            if (count > 0)
                written += static_cast<std::size_t>(count);
            if ((count < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                inWrite.close();
        }
    }
    // Input may be left over here; closing the pipe gives a child still reading its end of file
    // before the wait.
    inWrite.close();
    result.exit = process.wait();
    result.status = result.exit.status;
    return result;
}

} // namespace brelin::testing

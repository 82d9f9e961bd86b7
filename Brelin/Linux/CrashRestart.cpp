#include "Brelin/Linux/CrashRestart.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <optional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brelin {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t crashesGivenUpAfter = 3;
constexpr auto crashWindow = std::chrono::minutes(1);
constexpr int forwardedSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t runningChild = 0;

void forward(int signal) {
    if (runningChild > 0)
        kill(runningChild, signal);
}

// A fault of the program itself, not a request to end it (SIGKILL is the user's or the system's).
bool isCrash(int status) {
    if (!WIFSIGNALED(status))
        return false;
    switch (WTERMSIG(status)) {
    case SIGSEGV:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGTRAP:
    case SIGSYS:
        return true;
    default:
        return false;
    }
}

int exitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

[[noreturn]] void runChild(const std::function<int(bool)>& run, bool restarted, pid_t parent) {
    for (int signal : forwardedSignals)
        std::signal(signal, SIG_DFL);
    // The child goes with this process, also when it is killed outright.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        std::_Exit(0);
    std::exit(run(restarted));
}

// The handlers of the forwarded signals, while the supervision lasts.
class ForwardedSignals {
public:
    ForwardedSignals() {
        for (std::size_t i = 0; i < std::size(forwardedSignals); ++i)
            previous_[i] = std::signal(forwardedSignals[i], forward);
    }
    ~ForwardedSignals() {
        for (std::size_t i = 0; i < std::size(forwardedSignals); ++i)
            std::signal(forwardedSignals[i], previous_[i]);
    }
    ForwardedSignals(const ForwardedSignals&) = delete;
    ForwardedSignals& operator=(const ForwardedSignals&) = delete;

private:
    void (*previous_[std::size(forwardedSignals)])(int);
};

} // namespace

int runRestartingAfterCrashes(const std::function<int(bool restarted)>& run) {
    std::deque<Clock::time_point> crashes;
    std::optional<ForwardedSignals> forwarding;
    forwarding.emplace();
    bool restarted = false;
    for (;;) {
        pid_t parent = getpid();
        pid_t child = fork();
        if (child < 0) {
            // No child to watch over: the program runs here, with the signals' own handlers.
            forwarding.reset();
            return run(restarted);
        }
        if (child == 0)
            runChild(run, restarted, parent);
        runningChild = child;
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        runningChild = 0;
        if (!isCrash(status))
            return exitStatus(status);
        auto now = Clock::now();
        while (!crashes.empty() && now - crashes.front() > crashWindow)
            crashes.pop_front();
        crashes.push_back(now);
        if (crashes.size() >= crashesGivenUpAfter) {
            std::cerr << "brelin app: crashed " << crashes.size()
                      << " times within a minute; not started again\n";
            return exitStatus(status);
        }
        std::cerr << "brelin app: crashed (signal " << WTERMSIG(status) << "); starting again\n";
        restarted = true;
    }
}

} // namespace brelin

#pragma once

#include "tests/Support/Environment.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelin::testing {

// Where a started program's standard streams go.
struct ProcessOptions {
    std::filesystem::path input = "/dev/null";
    // Standard output and error, appended to.
    std::filesystem::path output = "/dev/null";
    // When set, the program runs in a session of its own whose controlling terminal this is (a
    // pseudo-terminal's other end), and it is the program's standard input, output and error.
    std::filesystem::path terminal{};
    // Descriptors of this process given to the program, by the number they get there; they apply
    // after the streams above.
    std::map<int, int> descriptors{};
};

// How a program ended.
struct ProcessExit {
    int status = -1; // its exit status, or -1 when a signal ended it
    int signal = 0;  // the signal that ended it, or 0
    long peakKilobytes = 0;
};

// A program started in a process group of its own, so that whatever it starts in turn is ended with
// it. Stopping sends SIGTERM to the group, waits up to a deadline and then sends SIGKILL; a program
// still running when its Process goes away is stopped then.
class Process {
public:
    Process() = default;
    // Throws std::runtime_error when the program cannot be started.
    Process(const std::vector<std::string>& arguments, const Environment& environment,
            const ProcessOptions& options = {});
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    const std::string& name() const { return name_; }
    bool isRunning();
    // Sends `signal` to the program alone.
    void signal(int signal) const;
    ProcessExit wait();
    std::optional<ProcessExit> waitFor(std::chrono::milliseconds timeout);
    ProcessExit stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

private:
    pid_t pid_ = 0;
    std::string name_;
    std::optional<ProcessExit> exit_;
};

// What a program run to its end wrote, and how it ended.
struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
    ProcessExit exit;
};

// Runs a program to its end, feeding it `input`; stopped when it takes longer than `timeout`.
ProcessResult runProcess(const std::vector<std::string>& arguments, const Environment& environment,
                         std::string_view input = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(120));

} // namespace brelin::testing

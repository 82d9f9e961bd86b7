#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brelin::testing {

// A desktop session of the test's own, started and ended by it: Xvfb, a D-Bus session bus (which
// starts the accessibility bus on demand), and temporary HOME, XDG folders and runtime folder.
// While it lives, this process's environment points at it, so nothing reaches the session of the
// person running the tests; the previous environment comes back afterwards.
class PrivateDesktopSession {
public:
    PrivateDesktopSession();
    ~PrivateDesktopSession();
    PrivateDesktopSession(const PrivateDesktopSession&) = delete;
    PrivateDesktopSession& operator=(const PrivateDesktopSession&) = delete;

    // Empty when the session is up; otherwise what failed.
    const std::string& failure() const { return failure_; }

    // A program running in the session, talked to by lines on its standard input and output.
    class Program {
    public:
        Program(const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& environment);
        ~Program();
        Program(const Program&) = delete;
        Program& operator=(const Program&) = delete;

        void send(const std::string& line);
        // Stops the program where it is (it answers nothing) and lets it go on again.
        void pause();
        void resume();
        // The next line it writes, or none when it wrote none in time.
        std::optional<std::string> readLine(std::chrono::milliseconds timeout);

    private:
        pid_t pid_ = -1;
        int input_ = -1;
        int output_ = -1;
        std::string buffered_;
    };

private:
    void setEnvironment(const char* name, const std::optional<std::string>& value);

    std::filesystem::path root_;
    pid_t xvfb_ = -1;
    pid_t bus_ = -1;
    std::string failure_;
    std::map<std::string, std::optional<std::string>> previous_;
};

// Runs the default main context until `done` gives true or the time is up; gives the last answer.
bool runMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

} // namespace brelin::testing

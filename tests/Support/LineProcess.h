#pragma once

#include "tests/Support/Process.h"

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

namespace brelin::testing {

// A program talked to by lines on its standard input and output.
class LineProcess {
public:
    LineProcess(const std::vector<std::string>& arguments, const Environment& environment);
    ~LineProcess();
    LineProcess(const LineProcess&) = delete;
    LineProcess& operator=(const LineProcess&) = delete;

    void send(const std::string& line);
    // The next line it writes, or none when it wrote none in time.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Stops the program where it is (it answers nothing) and lets it go on again.
    void pause() { process_.signal(SIGSTOP); }
    void resume() { process_.signal(SIGCONT); }

private:
    int input_ = -1;
    int output_ = -1;
    Process process_;
    std::string buffered_;
};

// Reads from `fd` until a line ends or the time is up; `buffered` keeps what came after the line.
std::optional<std::string> readLineFrom(int fd, std::string& buffered, std::chrono::milliseconds timeout);

} // namespace brelin::testing

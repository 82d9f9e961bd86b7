/*
 * Runs a program with pipes as its standard input and output, and exchanges lines with it. send()
 * writes a line, and readLine() hands out the next one, keeping in buffered_ whatever arrived
 * beyond it for the following call.
 */
#include "tests/Support/LineProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace brelin::testing {

using namespace std::chrono_literals;

namespace {

std::pair<int, int> makePipe() {
    int ends[2];
    // Close-on-exec keeps this side's ends out of started programs; a child holding the write end
    // of its own input would never see that input end.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    return {ends[0], ends[1]};
}

} // namespace

LineProcess::LineProcess(const std::vector<std::string>& arguments, const Environment& environment) {
    auto [inRead, inWrite] = makePipe();
    auto [outRead, outWrite] = makePipe();
    input_ = inWrite;
    output_ = outRead;
    try {
        process_ = Process(arguments, environment, {.descriptors = {{0, inRead}, {1, outWrite}}});
    } catch (...) {
        // The destructor does not run when a constructor throws, so all four ends are closed here.
        for (int fd : {inRead, inWrite, outRead, outWrite})
            ::close(fd);
        throw;
    }
    ::close(inRead);
    ::close(outWrite);
}

LineProcess::~LineProcess() {
    ::close(input_);
    process_.stop();
    ::close(output_);
}

void LineProcess::send(const std::string& line) {
    std::string text = line + "\n";
    // A program that went away shows in the answer it does not give.
    std::signal(SIGPIPE, SIG_IGN);
    [[maybe_unused]] ssize_t written = ::write(input_, text.data(), text.size());
}

std::optional<std::string> LineProcess::readLine(std::chrono::milliseconds timeout) {
    return readLineFrom(output_, buffered_, timeout);
}

std::optional<std::string> readLineFrom(int fd, std::string& buffered, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // The buffer is searched before the clock is checked, so a line already there is returned
        // even with no time left. From "ab\ncd" the call returns "ab" and keeps "cd".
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
        if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char chunk[256];
        ssize_t count = ::read(fd, chunk, sizeof chunk);
        // At the end of the output or on a read error, an unfinished line stays in the buffer and
        // is not returned.
        if (count <= 0)
            return std::nullopt;
        buffered.append(chunk, static_cast<std::size_t>(count));
    }
}

} // namespace brelin::testing

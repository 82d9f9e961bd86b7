#pragma once

// The processor time of other processes, for the key-to-text benchmarks: what an engine's process
// spent while the keys were typed.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace brelin::bench {

// Nanoseconds the process has run on a processor so far, its threads together.
inline std::uint64_t processorTime(pid_t pid) {
    std::uint64_t total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(
             std::filesystem::path("/proc") / std::to_string(pid) / "task", error)) {
        std::uint64_t ran = 0;
        if (std::ifstream(task.path() / "schedstat") >> ran)
            total += ran;
    }
    return total;
}

// The processes under `root`, itself excluded, whose name (as /proc shows it, 15 bytes at most) is
// `name`.
inline std::vector<pid_t> descendantsNamed(pid_t root, const std::string& name) {
    std::vector<pid_t> found;
    std::ifstream children(std::filesystem::path("/proc") / std::to_string(root) / "task" /
                           std::to_string(root) / "children");
    for (pid_t child; children >> child;) {
        std::string comm;
        std::getline(std::ifstream(std::filesystem::path("/proc") / std::to_string(child) / "comm"), comm);
        if (comm == name.substr(0, 15))
            found.push_back(child);
        std::vector<pid_t> below = descendantsNamed(child, name);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

inline std::uint64_t processorTime(const std::vector<pid_t>& processes) {
    std::uint64_t total = 0;
    for (pid_t process : processes)
        total += processorTime(process);
    return total;
}

} // namespace brelin::bench

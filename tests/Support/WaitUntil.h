#pragma once

#include <chrono>
#include <thread>

namespace brelin::testing {

// Asks `condition` every `interval` until it holds or the time is up; gives its last answer.
template <typename Condition>
bool waitUntil(Condition&& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

} // namespace brelin::testing

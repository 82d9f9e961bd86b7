/*
 * Handles waiting GLib events without blocking and sleeps 10 ms between rounds; the condition is
 * tested before the deadline, so one already true succeeds with no time left.
 */
#include "tests/Support/MainLoop.h"

#include <glib.h>

namespace brelin::testing {

bool runMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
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

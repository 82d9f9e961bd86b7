#pragma once

#include <functional>

namespace brelin {

// Runs `run` in a child process and starts it again when it crashes, so that an input method that
// died while it was selected comes back instead of leaving the user with keys that pass untouched.
// `run` is told whether it is a restart. Signals that end a program (SIGTERM, SIGINT, SIGHUP) are
// passed on to the child; the child ends when this process goes. After three crashes within a
// minute it is not started again. Gives the child's exit status, 128 + the signal for a signal.
// Call it before any thread starts.
int runRestartingAfterCrashes(const std::function<int(bool restarted)>& run);

} // namespace brelin

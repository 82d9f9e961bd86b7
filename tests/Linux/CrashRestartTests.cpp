// The supervision of the desktop application: a crash starts it again, any other end is its last.
#include "Brelin/Linux/CrashRestart.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace brelin {
namespace {

TEST(CrashRestart, ACrashStartsTheProgramAgainToldItIsARestart) {
    int status = runRestartingAfterCrashes([](bool restarted) {
        if (!restarted)
            std::abort();
        return 7;
    });
    EXPECT_EQ(status, 7);
}

TEST(CrashRestart, ThreeCrashesWithinAMinuteAreTheLast) {
    EXPECT_EQ(runRestartingAfterCrashes([](bool) -> int { std::abort(); }), 128 + SIGABRT);
}

// Ended on request (or killed outright), the program stays ended.
TEST(CrashRestart, AnEndThatIsNoCrashIsNotRestarted) {
    for (int signal : {SIGTERM, SIGKILL}) {
        int status = runRestartingAfterCrashes([signal](bool restarted) {
            if (restarted)
                return 9;
            std::signal(signal, SIG_DFL);
            raise(signal);
            return 0;
        });
        EXPECT_EQ(status, 128 + signal) << signal;
    }
    EXPECT_EQ(runRestartingAfterCrashes([](bool) { return 3; }), 3);
}

} // namespace
} // namespace brelin

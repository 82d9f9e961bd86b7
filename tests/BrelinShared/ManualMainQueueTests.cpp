/*
 * Drives a hand-operated queue from the test's own thread and checks the order, timing, cancelling
 * and thread identity of its work. Work waits until runPending or advance is called, so the logs
 * and counters that the callbacks capture by reference can be compared exactly, without sleeping.
 */
#include "tests/Support/ManualMainQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace brelin {
namespace {

using namespace std::chrono_literals;

TEST(ManualMainQueue, RunsPostedWorkInOrderIncludingWorkItPosts) {
    ManualMainQueue queue;
    std::string log;
    queue.post([&] {
        log += "a";
        queue.post([&] { log += "c"; });
    });
    queue.post([&] { log += "b"; });
    EXPECT_EQ(log, "");
    // Work posted during the run is drained by the same call, behind what was already waiting: a,
    // b, then c makes 3.
    EXPECT_EQ(queue.runPending(), 3u);
    EXPECT_EQ(log, "abc");
}

TEST(ManualMainQueue, DelayedWorkRunsAtItsTimeUnlessCancelled) {
    ManualMainQueue queue;
    std::string log;
    ScheduledWork late = queue.postAfter(2s, [&] { log += "late"; });
    ScheduledWork early = queue.postAfter(1s, [&] { log += "early,"; });
    ScheduledWork dropped = queue.postAfter(1s, [&] { log += "dropped"; });
    dropped.cancel();
    queue.advance(999ms);
    EXPECT_EQ(log, "");
    // The clock now stands at 999 ms + 1 s = 1.999 s, 1 ms short of the later item.
    queue.advance(1s);
    EXPECT_EQ(log, "early,");
    queue.advance(1ms);
    EXPECT_EQ(log, "early,late");
    EXPECT_EQ(queue.now(), 2s);
}

TEST(ManualMainQueue, DestroyingTheHandleCancels) {
    ManualMainQueue queue;
    bool ran = false;
    {
        ScheduledWork work = queue.postAfter(1s, [&] { ran = true; });
    }
    queue.advance(5s);
    EXPECT_FALSE(ran);
}

TEST(ManualMainQueue, RepeatingTimerRunsEachIntervalUntilCancelled) {
    ManualMainQueue queue;
    int ticks = 0;
    // Declared before it is assigned so that the callback can capture it and cancel the timer from
    // inside its own tick.
    ScheduledWork timer;
    timer = queue.repeatEvery(1s, [&] {
        if (++ticks == 3)
            timer.cancel();
    });
    queue.advance(10s);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(ManualMainQueue, KnowsItsMainThreadAndTakesWorkFromOthers) {
    ManualMainQueue queue;
    bool otherIsMain = true;
    bool ranOnMain = false;
    std::thread other([&] {
        otherIsMain = queue.isMainThread();
        queue.post([&] { ranOnMain = queue.isMainThread(); });
    });
    other.join();
    EXPECT_TRUE(queue.isMainThread());
    EXPECT_FALSE(otherIsMain);
    queue.runPending();
    EXPECT_TRUE(ranOnMain);
}

} // namespace
} // namespace brelin

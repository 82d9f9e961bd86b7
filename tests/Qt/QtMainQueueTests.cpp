// The main queue on Qt's event loop.
#include "Brelin/Qt/QtMainQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace brelin {
namespace {

using namespace std::chrono_literals;

// Runs the event loop for `milliseconds`.
void runLoop(int milliseconds) {
    QEventLoop loop;
    // The timer fires inside the loop it ends, so work that falls due in the meantime is run
    // before exec() returns.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(QtMainQueue, PostedWorkRunsLaterInOrder) {
    QtMainQueue queue;
    std::vector<int> ran;
    queue.post([&] { ran.push_back(1); });
    queue.post([&] { ran.push_back(2); });
    // Nothing may run inside post() itself; the work has to wait for the event loop.
    EXPECT_TRUE(ran.empty());
    runLoop(10);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(QtMainQueue, WorkPostedFromAnotherThreadRunsOnTheMainThread) {
    QtMainQueue queue;
    bool onMain = false;
    bool ran = false;
    std::thread worker([&] {
        EXPECT_FALSE(queue.isMainThread());
        queue.post([&] {
            onMain = queue.isMainThread();
            ran = true;
        });
    });
    // The worker has ended before the loop starts, so its work must outlive the posting thread.
    // The plain bools need no lock, as they are written later on this thread.
    worker.join();
    runLoop(10);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onMain);
}

TEST(QtMainQueue, DelayedWorkWaitsAndCanBeCancelled) {
    QtMainQueue queue;
    int ran = 0;
    ScheduledWork kept = queue.postAfter(30ms, [&] { ++ran; });
    // Adds 10 where the kept work adds 1, so a final count of 1 tells which of the two ran.
    ScheduledWork cancelled = queue.postAfter(30ms, [&] { ran += 10; });
    cancelled.cancel();
    runLoop(10);
    EXPECT_EQ(ran, 0);
    runLoop(60);
    EXPECT_EQ(ran, 1);
}

TEST(QtMainQueue, RepeatingWorkRunsUntilCancelled) {
    QtMainQueue queue;
    int ticks = 0;
    ScheduledWork timer = queue.repeatEvery(10ms, [&] { ++ticks; });
    runLoop(75);
    // About seven ticks fit into 75 ms; asking for three leaves room for a slow machine.
    EXPECT_GE(ticks, 3);
    timer.cancel();
    // Counted after cancelling, so any later tick would show as a difference.
    int stopped = ticks;
    runLoop(40);
    EXPECT_EQ(ticks, stopped);
}

} // namespace
} // namespace brelin

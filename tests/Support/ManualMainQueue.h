#pragma once

#include "BrelinShared/MainQueue.h"

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace brelin {

// A main queue driven by hand, with its own clock that only moves when told to. Tests and the
// simulated desktop use it to run posted work and timers at exactly the moments they choose.
// The thread that makes it is its main thread.
class ManualMainQueue final : public MainQueue {
public:
    ManualMainQueue();

    void post(Task task) override;
    [[nodiscard]] ScheduledWork postAfter(Duration delay, Task task) override;
    [[nodiscard]] ScheduledWork repeatEvery(Duration interval, Task task) override;
    bool isMainThread() const override;

    // The time on the queue's clock, counted from its creation.
    Duration now() const;
    // Runs everything that is due now, including work that this work posts for now; gives the
    // number of tasks run.
    std::size_t runPending();
    // Moves the clock forward by `duration`, running each piece of work at its own due time, in
    // order of due time and then of scheduling; gives the number of tasks run.
    std::size_t advance(Duration duration);
    // Work scheduled and not yet run or cancelled (a repeating timer counts once).
    std::size_t pendingCount() const;

private:
    struct Entry {
        Duration due;
        std::uint64_t sequence;
        Duration interval; // zero for work that runs once
        Task task;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    std::shared_ptr<std::atomic<bool>> schedule(Duration due, Duration interval, Task task);
    bool runNextDueBy(Duration limit);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    Duration now_{0};
    std::uint64_t nextSequence_ = 0;
    std::thread::id mainThread_;
};

} // namespace brelin

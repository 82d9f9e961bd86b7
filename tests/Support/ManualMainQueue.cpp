/*
 * Keeps posted work and timers in one list and runs them on the thread that calls runPending() or
 * advance(). Both take entries one at a time through runNextDueBy(), which moves the clock to each
 * entry's due time. The mutex guards the list and the clock, and is released while a task runs.
 */
#include "tests/Support/ManualMainQueue.h"

#include <algorithm>

namespace brelin {

ManualMainQueue::ManualMainQueue() : mainThread_(std::this_thread::get_id()) {
}

void ManualMainQueue::post(Task task) {
    std::scoped_lock lock(mutex_);
    schedule(now_, Duration::zero(), std::move(task));
}

ScheduledWork ManualMainQueue::postAfter(Duration delay, Task task) {
    std::scoped_lock lock(mutex_);
    return ScheduledWork(
        schedule(now_ + std::max(delay, Duration::zero()), Duration::zero(), std::move(task)));
}

ScheduledWork ManualMainQueue::repeatEvery(Duration interval, Task task) {
    // A timer that never advances the clock would run forever within one step.
    interval = std::max(interval, Duration(1));
    std::scoped_lock lock(mutex_);
    return ScheduledWork(schedule(now_ + interval, interval, std::move(task)));
}

bool ManualMainQueue::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

MainQueue::Duration ManualMainQueue::now() const {
    std::scoped_lock lock(mutex_);
    return now_;
}

std::size_t ManualMainQueue::runPending() {
    std::size_t count = 0;
    // The clock is read again each round, because a task may itself advance it.
    while (runNextDueBy(now()))
        ++count;
    return count;
}

// With a timer repeating every 10 units from time 0, advancing by 25 runs it at 10 and 20, returns
// 2 and leaves the clock at 25.
std::size_t ManualMainQueue::advance(Duration duration) {
    Duration limit = now() + duration;
    std::size_t count = 0;
    while (runNextDueBy(limit))
        ++count;
    std::scoped_lock lock(mutex_);
    // The clock never goes back, even when a task has already moved it past the limit.
    now_ = std::max(now_, limit);
    return count;
}

std::size_t ManualMainQueue::pendingCount() const {
    std::scoped_lock lock(mutex_);
    return std::ranges::count_if(entries_, [](const Entry& e) { return !e.cancelled->load(); });
}

// The caller must hold mutex_, which cannot be locked twice by one thread. The flag is shared with
// the entry, so setting it cancels the work without searching the list.
std::shared_ptr<std::atomic<bool>> ManualMainQueue::schedule(Duration due, Duration interval, Task task) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    entries_.push_back(Entry{due, nextSequence_++, interval, std::move(task), cancelled});
    return cancelled;
}

// Takes the earliest entry due by `limit` out of the queue and runs it without holding the lock,
// so the task may post, schedule or cancel freely.
bool ManualMainQueue::runNextDueBy(Duration limit) {
    Entry entry;
    {
        std::scoped_lock lock(mutex_);
        std::erase_if(entries_, [](const Entry& e) { return e.cancelled->load(); });
        auto next = std::ranges::min_element(entries_, [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        if (next == entries_.end() || next->due > limit)
            return false;
        entry = std::move(*next);
        entries_.erase(next);
        now_ = std::max(now_, entry.due);
        // The next run is queued before this one starts and shares its flag, so a task that
        // cancels its own timer stops it. Counting from the due time keeps the interval from
        // drifting.
        if (entry.interval > Duration::zero())
            entries_.push_back(Entry{entry.due + entry.interval, nextSequence_++, entry.interval, entry.task,
                                     entry.cancelled});
    }
    entry.task();
    return true;
}

} // namespace brelin

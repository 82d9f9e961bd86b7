/*
 * Wraps tasks in fcitx5 event sources that fire on the loop's thread. keep files a source under a
 * number, and the source's callback passes that number to release, which parks the source until a
 * later deferred event destroys it. The table of sources has no lock: post sends calls from other
 * threads through the dispatcher, while postAfter and repeatEvery go straight to the loop and
 * belong on the main thread.
 */
#include "Brelin/Fcitx5/FcitxMainQueue.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace brelin {

namespace {

std::uint64_t microseconds(MainQueue::Duration duration) {
    // A negative duration counts as zero: -5 ms gives -5000 and returns 0, where a bare cast to
    // unsigned would wrap to an enormous wait.
    auto count = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

std::uint64_t fromNow(MainQueue::Duration duration) {
    return fcitx::now(CLOCK_MONOTONIC) + microseconds(duration);
}

} // namespace

FcitxMainQueue::FcitxMainQueue(fcitx::EventLoop& loop)
    : loop_(loop), mainThread_(std::this_thread::get_id()) {
    dispatcher_.attach(&loop_);
}

FcitxMainQueue::~FcitxMainQueue() {
    dispatcher_.detach();
}

void FcitxMainQueue::post(Task task) {
    if (!isMainThread()) {
        dispatcher_.schedule(std::move(task));
        return;
    }
    // The number exists only once keep has the source, after the callback is built, so the two
    // share a cell that is filled before the loop can run the callback.
    auto id = std::make_shared<std::uint64_t>(0);
    *id = keep(loop_.addDeferEvent([this, id, task = std::move(task)](fcitx::EventSource*) {
        release(*id);
        task();
        return true;
    }));
}

ScheduledWork FcitxMainQueue::postAfter(Duration delay, Task task) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto id = std::make_shared<std::uint64_t>(0);
    *id = keep(loop_.addTimeEvent(
        CLOCK_MONOTONIC, fromNow(delay), 0,
        [this, id, cancelled, task = std::move(task)](fcitx::EventSourceTime*, std::uint64_t) {
            release(*id);
            if (!cancelled->load())
                task();
            return true;
        }));
    return ScheduledWork(cancelled);
}

ScheduledWork FcitxMainQueue::repeatEvery(Duration interval, Task task) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto id = std::make_shared<std::uint64_t>(0);
    std::uint64_t step = microseconds(interval);
    *id = keep(loop_.addTimeEvent(
        CLOCK_MONOTONIC, fromNow(interval), 0,
        [this, id, cancelled, step, task = std::move(task)](fcitx::EventSourceTime* source, std::uint64_t) {
            // A cancelled repetition gives up its source at its next tick, without running the
            // task.
            if (cancelled->load()) {
                release(*id);
                return true;
            }
            // Armed again before the task runs, so the next interval counts from this tick and not
            // from the task's end.
            source->setNextInterval(step);
            source->setOneShot();
            task();
            return true;
        }));
    return ScheduledWork(cancelled);
}

std::uint64_t FcitxMainQueue::keep(Source source) {
    std::uint64_t id = ++nextId_;
    sources_.emplace(id, std::move(source));
    return id;
}

void FcitxMainQueue::release(std::uint64_t id) {
    auto found = sources_.find(id);
    if (found == sources_.end())
        return;
    released_.push_back(std::move(found->second));
    sources_.erase(found);
    if (!releaser_)
        releaser_ = loop_.addDeferEvent([this](fcitx::EventSource*) {
            dropReleased();
            return true;
        });
    else
        releaser_->setOneShot();
}

void FcitxMainQueue::dropReleased() {
    released_.clear();
}

} // namespace brelin

#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace brelin {

// Work scheduled on a queue for later. Cancelling stops it from running (again); destroying the
// handle cancels too, so a callback never outlives whoever asked for it. Moving hands the work on.
class ScheduledWork {
public:
    ScheduledWork() = default;
    explicit ScheduledWork(std::shared_ptr<std::atomic<bool>> cancelled) : cancelled_(std::move(cancelled)) {}
    ScheduledWork(const ScheduledWork&) = delete;
    ScheduledWork& operator=(const ScheduledWork&) = delete;
    ScheduledWork(ScheduledWork&& other) noexcept = default;
    ScheduledWork& operator=(ScheduledWork&& other) noexcept {
        if (this != &other) {
            cancel();
            cancelled_ = std::move(other.cancelled_);
        }
        return *this;
    }
    ~ScheduledWork() { cancel(); }

    void cancel() {
        if (cancelled_)
            cancelled_->store(true);
    }
    // True when nothing is scheduled through this handle or it was cancelled.
    bool isCancelled() const { return !cancelled_ || cancelled_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

// The main thread's run queue. Everything in the program runs on the main thread; other threads hand
// work to it with `post`. Backends provide it (the desktop's event loop, or a manual queue in tests).
class MainQueue {
public:
    using Task = std::function<void()>;
    using Duration = std::chrono::nanoseconds;

    virtual ~MainQueue() = default;

    // Runs `task` on the main thread soon, after the work already posted. Callable from any thread.
    virtual void post(Task task) = 0;
    // Runs `task` once on the main thread after `delay`, unless the handle is cancelled first.
    [[nodiscard]] virtual ScheduledWork postAfter(Duration delay, Task task) = 0;
    // Runs `task` on the main thread every `interval`, the first time one interval from now, until
    // the handle is cancelled.
    [[nodiscard]] virtual ScheduledWork repeatEvery(Duration interval, Task task) = 0;
    // True when the caller runs on the main thread.
    virtual bool isMainThread() const = 0;
};

// The program's main queue, installed once by the backend before anything uses the shared
// preferences; null while none is installed (command-line tools run everything on one thread).
void installMainQueue(std::shared_ptr<MainQueue> queue);
std::shared_ptr<MainQueue> installedMainQueue();

} // namespace brelin

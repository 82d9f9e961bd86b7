#pragma once

#include "BrelinShared/MainQueue.h"

#include <fcitx-utils/event.h>
#include <fcitx-utils/eventdispatcher.h>

#include <cstdint>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace brelin {

// The main queue on fcitx5's own event loop: the thread that makes it is the main thread, work runs
// between fcitx5's events, and other threads hand work over through fcitx5's dispatcher.
class FcitxMainQueue final : public MainQueue {
public:
    explicit FcitxMainQueue(fcitx::EventLoop& loop);
    ~FcitxMainQueue() override;
    FcitxMainQueue(const FcitxMainQueue&) = delete;
    FcitxMainQueue& operator=(const FcitxMainQueue&) = delete;

    void post(Task task) override;
    [[nodiscard]] ScheduledWork postAfter(Duration delay, Task task) override;
    [[nodiscard]] ScheduledWork repeatEvery(Duration interval, Task task) override;
    bool isMainThread() const override { return std::this_thread::get_id() == mainThread_; }

private:
    using Source = std::unique_ptr<fcitx::EventSource>;

    // Keeps `source` until it has fired for the last time.
    std::uint64_t keep(Source source);
    // A source may not be destroyed while its own callback runs: it is let go of on the next turn.
    void release(std::uint64_t id);
    void dropReleased();

    fcitx::EventLoop& loop_;
    fcitx::EventDispatcher dispatcher_;
    std::thread::id mainThread_;
    std::map<std::uint64_t, Source> sources_;
    std::vector<Source> released_;
    Source releaser_;
    std::uint64_t nextId_ = 0;
};

} // namespace brelin

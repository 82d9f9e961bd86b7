#pragma once

#include "Brelin/Platform/TypingServices.h"

#include <chrono>
#include <thread>
#include <vector>

namespace brelin::cli {

// The main queue of a program that waits for one key at a time: what is posted runs between two
// keys, once it is due.
class PadQueue final : public MainQueue {
public:
    void post(Task task) override;
    ScheduledWork postAfter(Duration delay, Task task) override;
    ScheduledWork repeatEvery(Duration interval, Task task) override;
    bool isMainThread() const override { return std::this_thread::get_id() == thread_; }

    // Runs what is due now, the work posted meanwhile included.
    void runDue();

private:
    struct Work {
        std::chrono::steady_clock::time_point due;
        Duration interval{0};
        Task task;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    std::shared_ptr<std::atomic<bool>> schedule(Duration delay, Duration interval, Task task);

    std::thread::id thread_ = std::this_thread::get_id();
    std::vector<Work> work_;
};

// The terminal as the only application there is: it is never named, so no rule for a named
// application applies, and it tells no font at its caret.
class PadWorkspace final : public Workspace, public FocusedTextFont {
public:
    std::optional<RunningApplication> frontmostApplication() override { return std::nullopt; }
    Subscription observeActivations(ActivationHandler) override { return {}; }
    ProcessIdentifier ownProcessIdentifier() override;
    std::vector<std::string> namesBeforeCursor() override { return {}; }
};

// The pad is always the input source in use, and the only one.
class PadInputSources final : public InputSources {
public:
    InputSourceFramework framework() const override { return InputSourceFramework::ibus; }
    InputSourceState state() override { return {true, true, true}; }
    Subscription observe(std::function<void()>) override { return {}; }
    bool addBrelin() override { return true; }
    void openSettings() override {}
};

} // namespace brelin::cli

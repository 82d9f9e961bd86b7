#pragma once

#include "BrelinShared/MainQueue.h"

namespace brelin {

// The main queue on Qt's event loop (which, with the GLib dispatcher, also serves GLib sources).
// Create it after the QCoreApplication.
class QtMainQueue final : public MainQueue {
public:
    void post(Task task) override;
    [[nodiscard]] ScheduledWork postAfter(Duration delay, Task task) override;
    [[nodiscard]] ScheduledWork repeatEvery(Duration interval, Task task) override;
    bool isMainThread() const override;
};

} // namespace brelin

/*
 * Keeps timed work in a list and runs it on the caller's thread when runDue is called. The posting
 * methods go through schedule, whose shared flag marks an entry as cancelled or finished; runDue
 * drops flagged entries after each pass.
 */
#include "Brelin/Cli/PadServices.h"

#include <unistd.h>

namespace brelin::cli {

void PadQueue::post(Task task) {
    schedule(Duration{0}, Duration{0}, std::move(task));
}

ScheduledWork PadQueue::postAfter(Duration delay, Task task) {
    return ScheduledWork(schedule(delay, Duration{0}, std::move(task)));
}

ScheduledWork PadQueue::repeatEvery(Duration interval, Task task) {
    return ScheduledWork(schedule(interval, interval, std::move(task)));
}

std::shared_ptr<std::atomic<bool>> PadQueue::schedule(Duration delay, Duration interval, Task task) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    work_.push_back({std::chrono::steady_clock::now() + delay, interval, std::move(task), cancelled});
    return cancelled;
}

void PadQueue::runDue() {
    for (bool ran = true; ran;) {
        ran = false;
        auto now = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < work_.size(); ++i) {
            if (work_[i].cancelled->load() || work_[i].due > now)
                continue;
            // A copy, because the task may post work and so reallocate the vector while it runs.
            Work due = work_[i];
            // The next time counts from this pass, so missed intervals are skipped: 350 ms late at
            // a 100 ms interval is still one run.
            if (due.interval > Duration{0})
                work_[i].due = now + due.interval;
            else
                work_[i].cancelled->store(true);
            due.task();
            ran = true;
        }
        std::erase_if(work_, [](const Work& work) { return work.cancelled->load(); });
    }
}

ProcessIdentifier PadWorkspace::ownProcessIdentifier() {
    return ::getpid();
}

} // namespace brelin::cli

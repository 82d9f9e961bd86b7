/*
 * Keeps the process's one installed main queue behind a mutex; installing replaces the earlier
 * queue, and each lookup returns its own shared pointer to it.
 */
#include "BrelinShared/MainQueue.h"

#include <mutex>

namespace brelin {
namespace {

std::mutex installedMutex;
std::shared_ptr<MainQueue>& installed() {
    static std::shared_ptr<MainQueue> queue;
    return queue;
}

} // namespace

void installMainQueue(std::shared_ptr<MainQueue> queue) {
    std::scoped_lock lock(installedMutex);
    installed() = std::move(queue);
}

std::shared_ptr<MainQueue> installedMainQueue() {
    std::scoped_lock lock(installedMutex);
    return installed();
}

} // namespace brelin

/*
 * Runs tasks on the application's thread, at once queued, after a delay, or repeatedly. Delayed
 * and repeated work shares an atomic flag with the returned ScheduledWork, and the flag is read on
 * the main thread when a timer fires. Calls from other threads first hop over through post,
 * because the timers belong to the application's thread.
 */
#include "Brelin/Qt/QtMainQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace brelin {

namespace {

std::chrono::milliseconds milliseconds(MainQueue::Duration duration) {
    // Rounded up: work never runs before its time.
    return std::chrono::ceil<std::chrono::milliseconds>(duration);
}

} // namespace

void QtMainQueue::post(Task task) {
    // Queued even when called on the main thread, so the task never runs inside post itself.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

ScheduledWork QtMainQueue::postAfter(Duration delay, Task task) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto run = [cancelled, task = std::move(task)] {
        // Cancelling leaves the timer running; it still fires, but the task is skipped.
        if (!cancelled->load())
            task();
    };
    if (isMainThread())
        QTimer::singleShot(milliseconds(delay), QCoreApplication::instance(), std::move(run));
    else
        post([delay, run = std::move(run)]() mutable {
            QTimer::singleShot(milliseconds(delay), QCoreApplication::instance(), std::move(run));
        });
    return ScheduledWork(cancelled);
}

ScheduledWork QtMainQueue::repeatEvery(Duration interval, Task task) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto start = [cancelled, interval, task = std::move(task)] {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(milliseconds(interval));
        QObject::connect(timer, &QTimer::timeout, timer, [timer, cancelled, task] {
            if (cancelled->load()) {
                // The timer is in the middle of emitting its own signal, so it is deleted later
                // rather than here.
                timer->deleteLater();
                return;
            }
            task();
            // The task may have cancelled its own repetition; checking again drops the timer now
            // instead of one interval later.
            if (cancelled->load())
                timer->deleteLater();
        });
        timer->start();
    };
    if (isMainThread())
        start();
    else
        post(std::move(start));
    return ScheduledWork(cancelled);
}

bool QtMainQueue::isMainThread() const {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no main thread to compare with, and the answer is
    // false.
    return app != nullptr && QThread::currentThread() == app->thread();
}

} // namespace brelin

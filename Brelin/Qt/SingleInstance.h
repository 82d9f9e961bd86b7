#pragma once

#include <QLocalServer>
#include <functional>
#include <memory>

namespace brelin {

// One running application per user session: the first start listens on a socket in the user's
// runtime folder; a later start finds it there, asks the running one to reopen, and ends.
class SingleInstance {
public:
    // Whether another instance already runs; if one does it has been asked to reopen.
    static bool askRunningInstanceToReopen();

    // Listens for later starts; `onReopen` runs on the main thread for each.
    explicit SingleInstance(std::function<void()> onReopen);

    static QString socketPath();

private:
    std::function<void()> onReopen_;
    QLocalServer server_;
};

} // namespace brelin

#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brelin::testing {

// The watcher and host of StatusNotifierItem tray icons, as KDE Plasma and the AppIndicator
// extensions run them, on a given D-Bus session: it owns org.kde.StatusNotifierWatcher, says a host
// is registered, records the items that register, and lets a test click them as a panel would.
class StatusNotifierWatcher {
public:
    explicit StatusNotifierWatcher(const std::string& busAddress);
    ~StatusNotifierWatcher();
    StatusNotifierWatcher(const StatusNotifierWatcher&) = delete;
    StatusNotifierWatcher& operator=(const StatusNotifierWatcher&) = delete;

    // The bus name of the first item that registered, once one has (waits up to `timeout`).
    std::optional<std::string> waitForItem(std::chrono::milliseconds timeout);

    // What the panel calls when the icon is clicked with the left or the right button.
    bool activate(const std::string& item);
    bool openContextMenu(const std::string& item);
    // The largest picture of the item's IconPixmap, averaged into one colour; none without one.
    struct Color {
        int red = 0;
        int green = 0;
        int blue = 0;
    };
    std::optional<Color> iconColor(const std::string& item);
    std::optional<std::string> toolTipTitle(const std::string& item);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace brelin::testing

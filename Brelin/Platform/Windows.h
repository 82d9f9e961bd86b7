#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace brelin {

// What a window is made of. The content is named by the view it hosts; the views themselves are
// drawn by the backend.
struct WindowSpec {
    std::string title;
    std::string content;
    // An image the content shows (a logo), by resource name.
    std::optional<std::string> imageName;
    unsigned styleMask = 0;
    bool titlebarAppearsTransparent = false;
    int titlebarSeparatorStyle = 0;
    bool isReleasedWhenClosed = true;
    bool operator==(const WindowSpec&) const = default;
};

namespace windowStyle {
inline constexpr unsigned titled = 1;
inline constexpr unsigned closable = 2;
} // namespace windowStyle

namespace titlebarSeparatorStyle {
inline constexpr int none = 1;
} // namespace titlebarSeparatorStyle

struct WindowId {
    std::uint64_t value = 0;
    bool operator==(const WindowId&) const = default;
};

// The application object and its windows.
class Windows {
public:
    virtual ~Windows() = default;

    // Keeps the application out of the Dock and without a menu bar of its own.
    virtual void setAccessoryActivationPolicy() = 0;
    // Brings the application in front of the others.
    virtual void activateIgnoringOtherApps() = 0;
    virtual void terminate() = 0;

    virtual WindowId createWindow(const WindowSpec& spec) = 0;
    // Changes an existing window's appearance and content.
    virtual void updateWindow(WindowId window, const WindowSpec& spec) = 0;
    // Called just before the window closes (only one handler per window).
    virtual void setWillClose(WindowId window, std::function<void()> handler) = 0;
    virtual void center(WindowId window) = 0;
    virtual void makeKeyAndOrderFront(WindowId window) = 0;
    virtual void close(WindowId window) = 0;
};

} // namespace brelin

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct _XDisplay;

namespace brelin {

// What the X server says about the window in front: the active window of the window manager
// (_NET_ACTIVE_WINDOW), else the window with the keyboard focus, climbed up to its top level.
struct X11WindowFacts {
    std::optional<std::string> applicationId; // _GTK_APPLICATION_ID
    std::optional<std::string> className;     // WM_CLASS, class part
    std::optional<std::string> instanceName;  // WM_CLASS, instance part
    int processIdentifier = 0;                // _NET_WM_PID, 0 when unknown
    bool operator==(const X11WindowFacts&) const = default;
};

class X11EventSource;

class X11FocusedWindow {
public:
    // Opens its own connection to the display of $DISPLAY; does nothing without one.
    X11FocusedWindow();
    ~X11FocusedWindow();
    X11FocusedWindow(const X11FocusedWindow&) = delete;
    X11FocusedWindow& operator=(const X11FocusedWindow&) = delete;

    bool isAvailable() const { return display_ != nullptr; }
    std::optional<X11WindowFacts> facts();

    // Calls `changed` from the GLib main loop each time the window manager names another active
    // window (_NET_ACTIVE_WINDOW on the root window). Does nothing without a display.
    void watchActiveWindow(std::function<void()> changed);

private:
    // Reads every event the server sent; tells `changed_` once when the active window was among them.
    void readEvents();

    ::_XDisplay* display_ = nullptr;
    std::unique_ptr<X11EventSource> events_;
    unsigned long activeWindowAtom_ = 0;
    std::function<void()> changed_;
};

} // namespace brelin

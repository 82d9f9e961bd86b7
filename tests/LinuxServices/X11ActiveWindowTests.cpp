// The application in front follows the active window a window manager names on X11, in a private X
// server where the test plays the window manager.
#include "Brelin/Linux/LinuxWorkspace.h"
#include "BrelinShared/ManualMainQueue.h"
#include "tests/LinuxServices/PrivateDesktopSession.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, Status) would clash with the test framework's names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace brelin {
namespace {

using namespace std::chrono_literals;

// Two top-level windows of two applications, and the root property a window manager keeps.
class WindowManager {
public:
    WindowManager() : display_(XOpenDisplay(nullptr)) {}
    ~WindowManager() {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    bool isConnected() const { return display_ != nullptr; }

    Window openWindow(const char* instance, const char* className) {
        Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(className)};
        XSetClassHint(display_, window, &hint);
        XMapWindow(display_, window);
        XSync(display_, False);
        return window;
    }

    void activate(Window window) {
        Atom active = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        XChangeProperty(display_, DefaultRootWindow(display_), active, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&window), 1);
        XSync(display_, False);
    }

private:
    Display* display_;
};

TEST(X11ActiveWindow, ObserversHearEachOtherApplicationTheWindowManagerActivates) {
    testing::PrivateDesktopSession session;
    ASSERT_EQ(session.failure(), "");
    WindowManager manager;
    ASSERT_TRUE(manager.isConnected());
    Window writer = manager.openWindow("org.example.Writer", "Writer");
    Window viewer = manager.openWindow("org.example.Viewer", "Viewer");

    ManualMainQueue queue;
    LinuxWorkspace workspace(queue, {});
    std::vector<std::optional<std::string>> heard;
    Subscription subscription =
        workspace.observeActivations([&heard](const std::optional<RunningApplication>& front) {
            heard.push_back(front ? front->bundleIdentifier : std::nullopt);
        });
    auto hearUntil = [&](std::size_t count) {
        testing::runMainLoopUntil(
            [&] {
                queue.runPending();
                return heard.size() >= count;
            },
            3s);
    };

    manager.activate(writer);
    hearUntil(1);
    manager.activate(viewer);
    hearUntil(2);
    // The same window named again is no news; the next switch shows it was read and let go.
    manager.activate(viewer);
    manager.activate(writer);
    hearUntil(3);
    testing::runMainLoopUntil([&] { return queue.runPending() > 0; }, 200ms);
    using Heard = std::vector<std::optional<std::string>>;
    EXPECT_EQ(heard, (Heard{"org.example.Writer", "org.example.Viewer", "org.example.Writer"}));
    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, "org.example.Writer");
}

} // namespace
} // namespace brelin

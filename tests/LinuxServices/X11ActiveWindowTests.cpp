// The application in front follows the active window a window manager names on X11, in a private X
// server where the test plays the window manager.
#include "Brelin/Linux/LinuxWorkspace.h"
#include "tests/Support/MainLoop.h"
#include "tests/Support/ManualMainQueue.h"
#include "tests/Support/PrivateDesktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

    // A window of the process `pid` (0: unknown) that says which application it belongs to.
    Window openWindow(const char* instance, const char* className, long pid = 0) {
        Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(className)};
        XSetClassHint(display_, window, &hint);
        if (pid != 0)
            XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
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
    testing::EnteredDesktop session({.framework = testing::DesktopOptions::InputFramework::none});
    WindowManager manager;
    ASSERT_TRUE(manager.isConnected());
    Window writer = manager.openWindow("org.example.Writer", "Writer");
    Window viewer = manager.openWindow("org.example.Viewer", "Viewer");
    Window own = manager.openWindow("brelin", "Brelin", getpid());

    ManualMainQueue queue;
    LinuxWorkspace workspace(queue, {});
    // This program's own windows are its own process, without an identifier.
    std::vector<std::string> heard;
    Subscription subscription =
        workspace.observeActivations([&heard](const std::optional<RunningApplication>& front) {
            if (!front)
                heard.push_back("none");
            else if (front->processIdentifier == getpid() && !front->bundleIdentifier)
                heard.push_back("own");
            else
                heard.push_back(front->bundleIdentifier.value_or("?"));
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
    manager.activate(own);
    hearUntil(4);
    testing::runMainLoopUntil([&] { return queue.runPending() > 0; }, 200ms);
    EXPECT_EQ(heard, (std::vector<std::string>{"org.example.Writer", "org.example.Viewer",
                                               "org.example.Writer", "own"}));
    manager.activate(writer);
    hearUntil(5);
    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, "org.example.Writer");
}

} // namespace
} // namespace brelin

/*
 * Looks up the window in front over an Xlib connection of its own and turns its properties into
 * X11WindowFacts. A query picks a window, climbs to the one with WM_CLASS and reads each property
 * there, and a property that is missing or has an unexpected format just leaves its fact unset.
 * Watching uses the same connection: property changes on the root window arrive through
 * X11EventSource, and a batch of them ends in at most one callback, which carries no facts itself.
 */
#include "Brelin/Linux/X11FocusedWindow.h"

#include "Brelin/Linux/X11EventSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>

namespace brelin {

namespace {

// Unanswered requests of a window that went away must not end the process.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Reads a window property and hands `read` its format, item count and data while they are valid.
template <typename Read>
auto windowProperty(Display* display, Window window, const char* name, long length, Atom kind, Read read)
    -> decltype(read(0, 0ul, static_cast<unsigned char*>(nullptr))) {
    // With True the atom is only looked up: a name no client has interned yet gives None, so no
    // window can have that property.
    Atom property = XInternAtom(display, name, True);
    if (property == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, length, False, kind, &type, &format, &count, &after,
                           &data) != Success ||
        data == nullptr)
        return std::nullopt;
    auto value = read(format, count, data);
    XFree(data);
    return value;
}

std::optional<std::string> textProperty(Display* display, Window window, const char* name) {
    return windowProperty(
        display, window, name, 1024, AnyPropertyType,
        [](int format, unsigned long count, unsigned char* data) -> std::optional<std::string> {
            // Format 8 means the items are bytes, so `count` is the length in bytes. The limit of
            // 1024 above counts 32-bit units, so longer text is cut at 4096 bytes.
            if (format != 8 || count == 0)
                return std::nullopt;
            return std::string(reinterpret_cast<char*>(data), count);
        });
}

std::optional<unsigned long> cardinalProperty(Display* display, Window window, const char* name, Atom kind) {
    return windowProperty(
        display, window, name, 1, kind,
        [](int format, unsigned long count, unsigned char* data) -> std::optional<unsigned long> {
            if (format != 32 || count != 1)
                return std::nullopt;
            // Xlib hands format 32 items over as C longs, even where a long has 64 bits, so
            // reading a 32-bit type here would not match the array's layout.
            return *reinterpret_cast<unsigned long*>(data);
        });
}

// The focus often sits on a child of the client window; the facts live on the window that carries
// WM_CLASS.
Window clientWindow(Display* display, Window window) {
    // Starting on a child without WM_CLASS whose parent has it, depth 0 moves to the parent and
    // depth 1 returns it. The bound ends the climb after 16 windows, and None as input falls
    // straight through to None.
    for (int depth = 0; window != None && depth < 16; ++depth) {
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint)) {
            XFree(hint.res_name);
            XFree(hint.res_class);
            return window;
        }
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return None;
        if (children != nullptr)
            XFree(children);
        // A child of the root is already top level, so without WM_CLASS there is nothing further
        // up to find.
        if (parent == root)
            return None;
        window = parent;
    }
    return None;
}

} // namespace

X11FocusedWindow::X11FocusedWindow() {
    if (std::getenv("DISPLAY") == nullptr)
        return;
    display_ = XOpenDisplay(nullptr);
    // Xlib's default handler exits the process on a protocol error, and a window can vanish
    // between two requests. The handler is shared by the whole process, not tied to this
    // connection.
    if (display_ != nullptr)
        XSetErrorHandler(ignoreErrors);
}

X11FocusedWindow::~X11FocusedWindow() {
    // The event source works on this connection, so it has to go before the display is closed.
    events_.reset();
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

std::optional<X11WindowFacts> X11FocusedWindow::facts() {
    if (display_ == nullptr)
        return std::nullopt;
    Window window = None;
    if (auto active =
            cardinalProperty(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW))
        window = static_cast<Window>(*active);
    if (window == None) {
        int revert = 0;
        XGetInputFocus(display_, &window, &revert);
        // PointerRoot says that focus follows the pointer; it is a constant, not a window that can
        // be queried.
        if (window == PointerRoot)
            window = None;
    }
    window = clientWindow(display_, window);
    if (window == None)
        return std::nullopt;
    X11WindowFacts facts;
    facts.applicationId = textProperty(display_, window, "_GTK_APPLICATION_ID");
    XClassHint hint{};
    if (XGetClassHint(display_, window, &hint)) {
        if (hint.res_name != nullptr)
            facts.instanceName = hint.res_name;
        if (hint.res_class != nullptr)
            facts.className = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    if (auto pid = cardinalProperty(display_, window, "_NET_WM_PID", XA_CARDINAL))
        facts.processIdentifier = static_cast<int>(*pid);
    return facts;
}

void X11FocusedWindow::watchActiveWindow(std::function<void()> changed) {
    // Only the first call takes effect; a later one leaves the first callback in place.
    if (display_ == nullptr || events_ != nullptr)
        return;
    changed_ = std::move(changed);
    // False creates the atom if needed, so the watch also works when it starts before any window
    // manager has used the name.
    activeWindowAtom_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
    XFlush(display_);
    events_ = std::make_unique<X11EventSource>(display_, [this] { readEvents(); });
}

void X11FocusedWindow::readEvents() {
    bool activeWindowChanged = false;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        activeWindowChanged = activeWindowChanged ||
                              (event.type == PropertyNotify && event.xproperty.atom == activeWindowAtom_);
    }
    // Called after the queue is drained, so three changes in one batch give one call.
    if (activeWindowChanged && changed_)
        changed_();
}

} // namespace brelin

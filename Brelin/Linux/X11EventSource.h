#pragma once

#include <functional>

struct _XDisplay;
typedef struct _GSource GSource;

namespace brelin {

// An Xlib connection's events, read on the GLib main loop of the main thread (the loop Qt's
// dispatcher runs too). `readEvents` runs whenever the server has sent something and must read
// every pending event (XPending, XNextEvent) before it returns.
class X11EventSource {
public:
    X11EventSource(::_XDisplay* display, std::function<void()> readEvents);
    ~X11EventSource();
    X11EventSource(const X11EventSource&) = delete;
    X11EventSource& operator=(const X11EventSource&) = delete;

private:
    GSource* source_;
    std::function<void()> readEvents_;
};

} // namespace brelin

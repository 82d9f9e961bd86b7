#pragma once

#include "Brelin/Platform/InputFramework.h"

#include <functional>
#include <memory>

struct _XDisplay;

namespace brelin {

class X11EventSource;

// Presses of the pointer's buttons anywhere on the X display: an input method engine is told of no click, and
// some clients (Qt fields) move their caret on a click without resetting the input method. Steps of a scroll
// wheel are not presses. Does nothing without an X display that has the input extension 2.
class X11PointerClicks {
public:
    // `pressed` is told each press, on the GLib main loop.
    explicit X11PointerClicks(std::function<void(PointerButton)> pressed);
    ~X11PointerClicks();
    X11PointerClicks(const X11PointerClicks&) = delete;
    X11PointerClicks& operator=(const X11PointerClicks&) = delete;

    bool isAvailable() const { return events_ != nullptr; }

private:
    void readEvents();

    ::_XDisplay* display_ = nullptr;
    int inputExtension_ = 0;
    std::unique_ptr<X11EventSource> events_;
    std::function<void(PointerButton)> pressed_;
};

} // namespace brelin

/*
 * Reports pointer button presses from the whole display by selecting XInput2 raw events on the
 * root window of its own connection. The constructor sets up the connection, the extension and the
 * selection in turn, and creates the event source only when the earlier steps succeed, so that
 * source also marks the object as available. Each batch of events is then read, filtered and
 * passed on press by press.
 */
#include "Brelin/Linux/X11PointerClicks.h"

#include "Brelin/Linux/X11EventSource.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <cstdlib>
#include <optional>

namespace brelin {

namespace {

// Buttons 4 to 7 are the steps of the wheels.
std::optional<PointerButton> pointerButton(int button) {
    if (button == Button1)
        return PointerButton::left;
    if (button == Button3)
        return PointerButton::right;
    if (button == Button2 || button > 7)
        return PointerButton::other;
    return std::nullopt;
}

} // namespace

X11PointerClicks::X11PointerClicks(std::function<void(PointerButton)> pressed)
    : pressed_(std::move(pressed)) {
    if (std::getenv("DISPLAY") == nullptr)
        return;
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr)
        return;
    int firstEvent = 0, firstError = 0;
    int major = 2, minor = 2;
    if (!XQueryExtension(display_, "XInputExtension", &inputExtension_, &firstEvent, &firstError) ||
        XIQueryVersion(display_, &major, &minor) != Success)
        return;
    // Raw events reach the root window whatever window the pointer is over, grabbed or not.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    // Master devices only: asking for all devices would report a press for the physical device and
    // again for its master.
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    // The selection request sits in Xlib's output buffer until flushed, and the main loop would
    // otherwise wait for events the server was never asked for.
    XFlush(display_);
    events_ = std::make_unique<X11EventSource>(display_, [this] { readEvents(); });
}

X11PointerClicks::~X11PointerClicks() {
    events_.reset();
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

void X11PointerClicks::readEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        // The order matters: the event data is fetched only for this extension's events, and each
        // successful fetch needs the XFreeEventData below.
        if (cookie->type != GenericEvent || cookie->extension != inputExtension_ ||
            !XGetEventData(display_, cookie))
            continue;
        std::optional<PointerButton> button;
        // `detail` holds the button number, so 1 gives left, 9 gives other, and wheel step 4 gives
        // no value and is dropped. It is read before the data is freed.
        if (cookie->evtype == XI_RawButtonPress)
            button = pointerButton(static_cast<XIRawEvent*>(cookie->data)->detail);
        XFreeEventData(display_, cookie);
        if (button && pressed_)
            pressed_(*button);
    }
}

} // namespace brelin

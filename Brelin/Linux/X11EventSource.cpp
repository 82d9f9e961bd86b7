#include "Brelin/Linux/X11EventSource.h"

#include <X11/Xlib.h>
#include <glib.h>

namespace brelin {

namespace {

// Replies read by other requests can leave events in Xlib's queue with nothing left to read on the
// socket, so the queue is looked at too, not only the socket.
struct DisplaySource {
    GSource source;
    Display* display;
    GPollFD socket;
};

gboolean prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return XQLength(reinterpret_cast<DisplaySource*>(source)->display) > 0;
}

gboolean check(GSource* source) {
    auto* display = reinterpret_cast<DisplaySource*>(source);
    return (display->socket.revents & G_IO_IN) != 0 || XQLength(display->display) > 0;
}

gboolean dispatch(GSource*, GSourceFunc callback, gpointer data) {
    return callback(data);
}

GSourceFuncs displaySourceFuncs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

} // namespace

X11EventSource::X11EventSource(::_XDisplay* display, std::function<void()> readEvents)
    : source_(g_source_new(&displaySourceFuncs, sizeof(DisplaySource))), readEvents_(std::move(readEvents)) {
    auto* source = reinterpret_cast<DisplaySource*>(source_);
    source->display = display;
    source->socket = GPollFD{ConnectionNumber(display), G_IO_IN, 0};
    g_source_add_poll(source_, &source->socket);
    g_source_set_callback(
        source_,
        [](gpointer self) -> gboolean {
            static_cast<X11EventSource*>(self)->readEvents_();
            return G_SOURCE_CONTINUE;
        },
        this, nullptr);
    g_source_attach(source_, nullptr);
}

X11EventSource::~X11EventSource() {
    g_source_destroy(source_);
    g_source_unref(source_);
}

} // namespace brelin

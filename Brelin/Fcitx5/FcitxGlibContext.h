#pragma once

#include <fcitx-utils/event.h>
#include <glib.h>

#include <map>
#include <memory>
#include <vector>

namespace brelin {

// A GLib main context of its own whose sources fcitx5's event loop serves: the loop waits for the
// context's files and its next timeout, and then the context dispatches what became ready. So a
// library that delivers its work through a GLib context (AT-SPI) runs inside fcitx5 with no GLib
// loop beside fcitx5's.
class FcitxGlibContext {
public:
    explicit FcitxGlibContext(fcitx::EventLoop& loop);
    ~FcitxGlibContext();
    FcitxGlibContext(const FcitxGlibContext&) = delete;
    FcitxGlibContext& operator=(const FcitxGlibContext&) = delete;

    GMainContext* context() const { return context_; }
    // Has the loop serve the context at its next turn: after calls into a library that may have
    // added sources to it, which GLib announces to no one when the context's own thread adds them.
    void serveSoon();

private:
    // Prepares the context and has the loop wait for what it asks for.
    void arm();
    void serve();
    void fileReady(int fd, fcitx::IOEventFlags flags);

    fcitx::EventLoop& loop_;
    GMainContext* context_;
    gint priority_ = 0;
    std::vector<GPollFD> files_;
    std::map<int, std::unique_ptr<fcitx::EventSourceIO>> watches_;
    std::unique_ptr<fcitx::EventSourceTime> timer_;
    std::unique_ptr<fcitx::EventSource> turn_;
};

} // namespace brelin

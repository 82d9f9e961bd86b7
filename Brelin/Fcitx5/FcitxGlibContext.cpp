#include "Brelin/Fcitx5/FcitxGlibContext.h"

#include <ctime>

namespace brelin {

namespace {

fcitx::IOEventFlags watchedFlags(gushort events) {
    fcitx::IOEventFlags flags;
    if ((events & G_IO_IN) != 0)
        flags |= fcitx::IOEventFlag::In;
    if ((events & G_IO_OUT) != 0)
        flags |= fcitx::IOEventFlag::Out;
    return flags;
}

gushort pollEvents(fcitx::IOEventFlags flags) {
    gushort events = 0;
    if (flags.test(fcitx::IOEventFlag::In))
        events |= G_IO_IN;
    if (flags.test(fcitx::IOEventFlag::Out))
        events |= G_IO_OUT;
    if (flags.test(fcitx::IOEventFlag::Err))
        events |= G_IO_ERR;
    if (flags.test(fcitx::IOEventFlag::Hup))
        events |= G_IO_HUP;
    return events;
}

} // namespace

FcitxGlibContext::FcitxGlibContext(fcitx::EventLoop& loop) : loop_(loop), context_(g_main_context_new()) {
    // Held for as long as it lives: only fcitx5's thread ever runs it.
    g_main_context_acquire(context_);
    turn_ = loop_.addDeferEvent([this](fcitx::EventSource*) {
        serve();
        return true;
    });
    timer_ = loop_.addTimeEvent(CLOCK_MONOTONIC, 0, 0, [this](fcitx::EventSourceTime*, std::uint64_t) {
        serveSoon();
        return true;
    });
    timer_->setEnabled(false);
    arm();
}

FcitxGlibContext::~FcitxGlibContext() {
    watches_.clear();
    timer_.reset();
    turn_.reset();
    g_main_context_release(context_);
    g_main_context_unref(context_);
}

void FcitxGlibContext::serveSoon() {
    turn_->setOneShot();
}

// Whatever woke the loop, the context checks every file it polls: a file that did not show ready
// counts as not ready.
void FcitxGlibContext::serve() {
    if (g_main_context_check(context_, priority_, files_.data(), static_cast<gint>(files_.size())))
        g_main_context_dispatch(context_);
    arm();
}

void FcitxGlibContext::arm() {
    if (g_main_context_prepare(context_, &priority_))
        serveSoon();
    gint timeout = -1;
    gint count = 0;
    while ((count = g_main_context_query(context_, priority_, &timeout, files_.data(),
                                         static_cast<gint>(files_.size()))) >
           static_cast<gint>(files_.size()))
        files_.resize(static_cast<std::size_t>(count));
    files_.resize(static_cast<std::size_t>(count));
    // A file may be polled by two sources, one reading and one writing: fcitx5 watches it once.
    std::map<int, gushort> polled;
    for (GPollFD& file : files_) {
        file.revents = 0;
        polled[file.fd] = static_cast<gushort>(polled[file.fd] | file.events);
    }
    std::map<int, std::unique_ptr<fcitx::EventSourceIO>> watches;
    for (const auto& [fd, events] : polled) {
        auto kept = watches_.find(fd);
        std::unique_ptr<fcitx::EventSourceIO> watch;
        if (kept != watches_.end()) {
            watch = std::move(kept->second);
            watch->setEvents(watchedFlags(events));
        } else {
            watch = loop_.addIOEvent(fd, watchedFlags(events),
                                     [this](fcitx::EventSourceIO*, int fd, fcitx::IOEventFlags flags) {
                                         fileReady(fd, flags);
                                         return true;
                                     });
        }
        watch->setEnabled(true);
        watches[fd] = std::move(watch);
    }
    watches_ = std::move(watches);
    if (timeout == 0)
        serveSoon();
    if (timeout > 0) {
        timer_->setTime(fcitx::now(CLOCK_MONOTONIC) + static_cast<std::uint64_t>(timeout) * 1000);
        timer_->setOneShot();
    } else {
        timer_->setEnabled(false);
    }
}

// The file stays quiet until the context has read it: the loop would wake for it again and again.
void FcitxGlibContext::fileReady(int fd, fcitx::IOEventFlags flags) {
    gushort events = pollEvents(flags);
    for (GPollFD& file : files_)
        if (file.fd == fd)
            file.revents =
                static_cast<gushort>(file.revents | (events & (file.events | G_IO_ERR | G_IO_HUP)));
    if (auto watch = watches_.find(fd); watch != watches_.end())
        watch->second->setEnabled(false);
    serveSoon();
}

} // namespace brelin

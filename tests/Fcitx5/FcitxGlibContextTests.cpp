// A GLib context served by fcitx5's event loop: its sources' files and timeouts wake that loop, and
// their callbacks run on it.
#include "Brelin/Fcitx5/FcitxGlibContext.h"

#include <glib-unix.h>
#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>
#include <unistd.h>

namespace brelin {
namespace {

// Attaches a pipe, a 30 ms timeout and an idle source to one GLib context, then runs only fcitx's
// loop, so the callbacks depend on that loop driving the context. Each callback records its name
// in the shared Served, and the third distinct name ends the loop.
struct Served {
    fcitx::EventLoop* loop;
    std::set<std::string> sources;
    void record(const std::string& source) {
        sources.insert(source);
        if (sources.size() == 3)
            loop->exit();
    }
};

gboolean fileReadable(gint fd, GIOCondition, gpointer data) {
    char byte = 0;
    EXPECT_EQ(::read(fd, &byte, 1), 1);
    static_cast<Served*>(data)->record("file");
    return G_SOURCE_REMOVE;
}

gboolean timedOut(gpointer data) {
    static_cast<Served*>(data)->record("timeout");
    return G_SOURCE_REMOVE;
}

gboolean idle(gpointer data) {
    static_cast<Served*>(data)->record("idle");
    return G_SOURCE_REMOVE;
}

TEST(FcitxGlibContext, ServesTheFilesTimeoutsAndIdleWorkOfItsSources) {
    fcitx::EventLoop loop;
    FcitxGlibContext glib(loop);
    Served served{&loop, {}};
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);

    GSource* file = g_unix_fd_source_new(pipe[0], G_IO_IN);
    g_source_set_callback(file, G_SOURCE_FUNC(fileReadable), &served, nullptr);
    g_source_attach(file, glib.context());
    GSource* timeout = g_timeout_source_new(30);
    g_source_set_callback(timeout, timedOut, &served, nullptr);
    g_source_attach(timeout, glib.context());
    GSource* work = g_idle_source_new();
    g_source_set_callback(work, idle, &served, nullptr);
    g_source_attach(work, glib.context());
    // Added by the context's own thread, which GLib announces to no one.
    glib.serveSoon();
    // The byte waits in the pipe until the loop runs, so writing it before exec loses nothing.
    ASSERT_EQ(::write(pipe[1], "x", 1), 1);
    // Times are in microseconds, so this fires after 5 s: a source that is never served fails the
    // comparison below instead of hanging the test. The returned handle must outlive exec, as
    // dropping it cancels the timer.
    auto deadline = loop.addTimeEvent(CLOCK_MONOTONIC, fcitx::now(CLOCK_MONOTONIC) + 5'000'000, 0,
                                      [&](fcitx::EventSourceTime*, std::uint64_t) {
                                          loop.exit();
                                          return true;
                                      });
    loop.exec();

    EXPECT_EQ(served.sources, (std::set<std::string>{"file", "timeout", "idle"}));
    // A source whose callback ran was already destroyed by G_SOURCE_REMOVE, and destroying it
    // again does nothing. One that never ran still holds a pointer to served. The reference from
    // creation is released separately.
    for (GSource* source : {file, timeout, work}) {
        g_source_destroy(source);
        g_source_unref(source);
    }
    ::close(pipe[0]);
    ::close(pipe[1]);
}

} // namespace
} // namespace brelin

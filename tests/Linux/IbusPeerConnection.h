/*
 * Builds a connected pair of GDBus connections over a Unix socket pair, so that code which speaks
 * D-Bus can run without a bus daemon. The constructor returns after both ends have gone through
 * authentication, one of them on a helper thread, and the destructor drops the reference held on
 * each.
 */
#pragma once

// Two ends of a private D-Bus connection within the process: an IBus engine speaks on one, and the
// other stands in for ibus-daemon.

#include <gio/gio.h>
#include <sys/socket.h>
#include <thread>

namespace brelin::testing {

struct IbusPeerConnection {
    GDBusConnection* engineSide = nullptr;
    GDBusConnection* daemonSide = nullptr;

    IbusPeerConnection() {
        int fds[2];
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
        gchar* guid = g_dbus_generate_guid();
        // Each of the two calls blocks until the handshake is over and needs the other's answers,
        // so on one thread the first would wait forever.
        std::thread server([&] {
            daemonSide = g_dbus_connection_new_sync(
                stream(fds[0]), guid,
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_SERVER |
                                     G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_ALLOW_ANONYMOUS),
                nullptr, nullptr, nullptr);
        });
        engineSide =
            g_dbus_connection_new_sync(stream(fds[1]), nullptr, G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT,
                                       nullptr, nullptr, nullptr);
        // Joining comes before the guid is freed, because the thread reads it by reference.
        server.join();
        g_free(guid);
    }
    ~IbusPeerConnection() {
        g_clear_object(&engineSide);
        g_clear_object(&daemonSide);
    }
    IbusPeerConnection(const IbusPeerConnection&) = delete;
    IbusPeerConnection& operator=(const IbusPeerConnection&) = delete;

private:
    static GIOStream* stream(int fd) {
        GSocket* socket = g_socket_new_from_fd(fd, nullptr);
        GIOStream* io = G_IO_STREAM(g_socket_connection_factory_create_connection(socket));
        g_object_unref(socket);
        return io;
    }
};

} // namespace brelin::testing

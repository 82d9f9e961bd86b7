#include "Brelin/Linux/AccessibilityBus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gio/gio.h>

#include <cstdlib>

namespace brelin::AccessibilityBus {

namespace {

// Long enough for the session to start the bus launcher on demand.
constexpr int launchTimeoutMilliseconds = 5000;

std::optional<std::string> fromX11() {
    // Only the presence of the variables counts here, so even an empty WAYLAND_DISPLAY rules out
    // X11.
    if (std::getenv("WAYLAND_DISPLAY") != nullptr || std::getenv("DISPLAY") == nullptr)
        return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    std::optional<std::string> result;
    // With True the atom is only looked up, not created; None means that no client has ever named
    // it, so there is nothing to read.
    Atom property = XInternAtom(display, "AT_SPI_BUS", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Success alone is not enough, since Xlib also returns it for a property that is absent or of
    // another type. Format 8 makes the item count a byte count, which serves as the string's
    // length.
    if (property != None &&
        XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, XA_STRING, &type,
                           &format, &items, &remaining, &data) == Success &&
        type == XA_STRING && format == 8 && data != nullptr)
        result = std::string(reinterpret_cast<const char*>(data), items);
    if (data != nullptr)
        XFree(data);
    XCloseDisplay(display);
    return result;
}

GDBusConnection* connect(const std::string& address) {
    // As a message bus connection it must also complete the Hello call, so a bare listening socket
    // does not pass for a bus.
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    return g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
}

void disconnect(GDBusConnection* connection) {
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
}

// A connection of its own rather than the process's shared one, which ends the process when the
// bus goes away.
std::optional<std::string> fromSessionBus() {
    gchar* sessionAddress = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (sessionAddress == nullptr)
        return std::nullopt;
    GDBusConnection* session = connect(sessionAddress);
    g_free(sessionAddress);
    if (session == nullptr)
        return std::nullopt;
    std::optional<std::string> result;
    // A reply of any other type than one string fails the call, so the unpacking below can rely on
    // it.
    GVariant* reply = g_dbus_connection_call_sync(
        session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
        G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, launchTimeoutMilliseconds, nullptr, nullptr);
    if (reply != nullptr) {
        const gchar* address = nullptr;
        // "&s" borrows the string from the reply, so it must be copied before the reply is
        // released.
        g_variant_get(reply, "(&s)", &address);
        if (address != nullptr && *address != '\0')
            result = address;
        g_variant_unref(reply);
    }
    disconnect(session);
    return result;
}

} // namespace

std::optional<std::string> announcedAddress() {
    if (const char* configured = std::getenv("AT_SPI_BUS_ADDRESS");
        configured != nullptr && *configured != '\0')
        return configured;
    return fromX11();
}

std::optional<std::string> address() {
    if (std::optional<std::string> announced = announcedAddress())
        return announced;
    return fromSessionBus();
}

bool accepts(const std::string& address) {
    GDBusConnection* connection = connect(address);
    if (connection == nullptr)
        return false;
    disconnect(connection);
    return true;
}

} // namespace brelin::AccessibilityBus

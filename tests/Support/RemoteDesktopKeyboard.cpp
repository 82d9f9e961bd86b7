#include "tests/Support/RemoteDesktopKeyboard.h"

#include <gio/gio.h>

#include <cctype>
#include <string_view>

namespace brelin::testing {

namespace {

constexpr const char* mutterName = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* sessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

GVariant* call(GDBusConnection* connection, const char* path, const char* interface, const char* method,
               GVariant* parameters) {
    return g_dbus_connection_call_sync(connection, mutterName, path, interface, method, parameters, nullptr,
                                       G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
}

} // namespace

RemoteDesktopKeyboard::RemoteDesktopKeyboard(GDBusConnection* connection) : connection_(connection) {
    GVariant* created =
        call(connection_, "/org/gnome/Mutter/RemoteDesktop", mutterName, "CreateSession", nullptr);
    if (created == nullptr)
        return;
    const gchar* path = nullptr;
    g_variant_get(created, "(&o)", &path);
    std::string session = path;
    g_variant_unref(created);
    if (GVariant* started = call(connection_, session.c_str(), sessionInterface, "Start", nullptr)) {
        g_variant_unref(started);
        session_ = session;
        // The first key of a new virtual keyboard is lost on its way to the client; a Shift that
        // types nothing goes first.
        key("Shift_L");
    }
}

RemoteDesktopKeyboard::~RemoteDesktopKeyboard() {
    if (!session_.empty())
        if (GVariant* stopped = call(connection_, session_.c_str(), sessionInterface, "Stop", nullptr))
            g_variant_unref(stopped);
}

void RemoteDesktopKeyboard::send(unsigned keysym, bool pressed) {
    if (session_.empty() || keysym == 0)
        return;
    if (GVariant* done = call(connection_, session_.c_str(), sessionInterface, "NotifyKeyboardKeysym",
                              g_variant_new("(ub)", keysym, pressed)))
        g_variant_unref(done);
}

bool RemoteDesktopKeyboard::needsShift(unsigned keysym) const {
    return keysym < 0x80 && (std::isupper(static_cast<int>(keysym)) ||
                             std::string_view("~!@#$%^&*()_+{}|:\"<>?").find(static_cast<char>(keysym)) !=
                                 std::string_view::npos);
}

} // namespace brelin::testing

#include "tests/Support/RemoteDesktopKeyboard.h"

#include <X11/Xlib.h>
#include <gio/gio.h>

#include <cctype>
#include <map>
#include <sstream>
#include <string_view>
#include <thread>

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

constexpr const char* mutterName = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* sessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr auto keyDelay = Keyboard::machinePace;

GVariant* call(GDBusConnection* connection, const char* path, const char* interface, const char* method,
               GVariant* parameters) {
    return g_dbus_connection_call_sync(connection, mutterName, path, interface, method, parameters, nullptr,
                                       G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

} // namespace

unsigned keysymNamed(const std::string& name) {
    static const std::map<std::string, std::string> shortNames = {
        {"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"}, {"super", "Super_L"}};
    auto found = shortNames.find(name);
    KeySym keysym = XStringToKeysym(found == shortNames.end() ? name.c_str() : found->second.c_str());
    return keysym == NoSymbol ? 0 : static_cast<unsigned>(keysym);
}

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

void RemoteDesktopKeyboard::type(const std::string& text, std::chrono::milliseconds pace) {
    for (char c : text) {
        // Printable ASCII characters are their own keysyms. The level a character needs is not
        // enough: its key reaches the client after the input method answered, and by then the
        // Shift mutter added is gone; Shift is held as a user holds it, a moment past the key.
        unsigned keysym = c == '\n' ? keysymNamed("Return") : static_cast<unsigned char>(c);
        bool shifted = std::isupper(static_cast<unsigned char>(c)) ||
                       std::string_view("~!@#$%^&*()_+{}|:\"<>?").find(c) != std::string_view::npos;
        if (shifted)
            send(keysymNamed("Shift_L"), true);
        send(keysym, true);
        send(keysym, false);
        if (shifted) {
            std::this_thread::sleep_for(keyDelay);
            send(keysymNamed("Shift_L"), false);
        }
        std::this_thread::sleep_for(pace);
    }
}

void RemoteDesktopKeyboard::key(const std::string& keys) {
    std::istringstream names(keys);
    for (std::string combination; names >> combination;) {
        std::vector<std::string> parts = split(combination, '+');
        for (const std::string& part : parts)
            send(keysymNamed(part), true);
        // The input method answers the press later than the releases arrive; held a moment, the
        // modifiers are still down when the client gets the key.
        if (parts.size() > 1)
            std::this_thread::sleep_for(keyDelay);
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            send(keysymNamed(*part), false);
        std::this_thread::sleep_for(keyDelay);
    }
}

void RemoteDesktopKeyboard::chord(const std::vector<std::string>& modifiers) {
    for (const std::string& modifier : modifiers)
        send(keysymNamed(modifier), true);
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        send(keysymNamed(*modifier), false);
    std::this_thread::sleep_for(keyDelay);
}

} // namespace brelin::testing

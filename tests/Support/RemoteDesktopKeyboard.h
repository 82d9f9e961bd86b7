#pragma once

#include "tests/Support/Keyboard.h"

#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace brelin::testing {

// Keys through mutter's remote-desktop D-Bus API (org.gnome.Mutter.RemoteDesktop): a session of
// its own, started at once, sending keysyms as a virtual keyboard. The session lives as long as
// this keyboard and the connection it was made on.
class RemoteDesktopKeyboard final : public Keyboard {
public:
    explicit RemoteDesktopKeyboard(GDBusConnection* connection);
    ~RemoteDesktopKeyboard() override;

    bool isStarted() const { return !session_.empty(); }
    using Keyboard::type;
    void type(const std::string& text, std::chrono::milliseconds pace) override;
    void key(const std::string& keys) override;
    void chord(const std::vector<std::string>& modifiers) override;

private:
    void send(unsigned keysym, bool pressed);

    GDBusConnection* connection_;
    std::string session_;
};

// The keysym of a name as X11 spells it, with the short modifier names xdotool takes too
// ("ctrl", "shift", "alt", "super"); 0 when unknown.
unsigned keysymNamed(const std::string& name);

} // namespace brelin::testing

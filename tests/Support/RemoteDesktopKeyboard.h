#pragma once

#include "tests/Support/KeysymKeyboard.h"

#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace brelin::testing {

// Keys through mutter's remote-desktop D-Bus API (org.gnome.Mutter.RemoteDesktop): a session of
// its own, started at once, sending keysyms as a virtual keyboard. The session lives as long as
// this keyboard and the connection it was made on.
class RemoteDesktopKeyboard final : public KeysymKeyboard {
public:
    explicit RemoteDesktopKeyboard(GDBusConnection* connection);
    ~RemoteDesktopKeyboard() override;

    bool isStarted() const { return !session_.empty(); }

private:
    void send(unsigned keysym, bool pressed) override;
    // mutter adds the Shift a keysym's level needs itself, but it is gone by the time the key reaches
    // the client: the keyboard holds it.
    bool needsShift(unsigned keysym) const override;

    GDBusConnection* connection_;
    std::string session_;
};

} // namespace brelin::testing

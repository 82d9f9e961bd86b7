#pragma once

#include "tests/Support/KeysymKeyboard.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>

struct wl_display;
struct org_kde_kwin_fake_input;

namespace brelin::testing {

// Keys through KWin's fake-input Wayland protocol (org_kde_kwin_fake_input), as a keyboard of the
// compositor itself: KWin hands them on as it would a real keyboard's, to the input method first.
// Keys are the evdev codes of the US layout.
class FakeInputKeyboard final : public KeysymKeyboard {
public:
    // `socket` is the compositor's Wayland socket.
    explicit FakeInputKeyboard(const std::filesystem::path& socket);
    ~FakeInputKeyboard() override;
    FakeInputKeyboard(const FakeInputKeyboard&) = delete;
    FakeInputKeyboard& operator=(const FakeInputKeyboard&) = delete;

    bool isConnected() const { return input_ != nullptr; }

private:
    // The evdev code of a keysym's key and whether it needs Shift; none for a keysym the layout lacks.
    std::pair<unsigned, bool> keyOf(unsigned keysym) const;
    void send(unsigned keysym, bool pressed) override;
    bool needsShift(unsigned keysym) const override { return keyOf(keysym).second; }

    wl_display* display_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
    std::map<unsigned, std::pair<unsigned, bool>> keys_;
};

} // namespace brelin::testing

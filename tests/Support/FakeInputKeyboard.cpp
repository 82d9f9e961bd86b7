/*
 * Builds a table from keysyms to evdev key codes of the US layout, binds the compositor's
 * fake-input global, and sends key presses and releases through it. The base class turns text and
 * chords into calls of send, which looks the code up in that table. When connecting or binding
 * fails, input_ stays null: isConnected tells it, and send then does nothing.
 */
#include "tests/Support/FakeInputKeyboard.h"

#include "fake-input-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <vector>

namespace brelin::testing {

namespace {

// Evdev codes are the keymap's key codes less 8.
constexpr unsigned evdevOffset = 8;

void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t version) {
    // data is the address of input_, so binding here sets the member. The version asked for is the
    // lower of the compositor's and 4: 5 binds as 4, 2 stays 2.
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
        *static_cast<org_kde_kwin_fake_input**>(data) = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, std::min(version, 4u)));
}

void withdrawn(void*, wl_registry*, std::uint32_t) {
}

// libwayland keeps a pointer to this table, and aborts when an event finds a null entry, hence the
// empty withdrawn.
constexpr wl_registry_listener registryListener{announced, withdrawn};

// Which key of the US layout types each keysym, and on which level.
std::map<unsigned, std::pair<unsigned, bool>> usKeys() {
    std::map<unsigned, std::pair<unsigned, bool>> keys;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap != nullptr) {
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap);
             ++code)
            for (xkb_level_index_t level = 0; level < 2; ++level) {
                // The first key found for a keysym stays: lower key codes win, and level 0 comes
                // before level 1. Key code 38 gives a as 30 without Shift and A as 30 with it.
                const xkb_keysym_t* syms = nullptr;
                int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms);
                for (int i = 0; i < count; ++i)
                    keys.try_emplace(syms[i], code - evdevOffset, level == 1);
            }
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return keys;
}

} // namespace

FakeInputKeyboard::FakeInputKeyboard(const std::filesystem::path& socket) : keys_(usKeys()) {
    display_ = wl_display_connect(socket.c_str());
    if (display_ == nullptr)
        return;
    wl_registry* registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &registryListener, &input_);
    // The globals are announced during this round trip, so input_ can be judged after it.
    wl_display_roundtrip(display_);
    wl_registry_destroy(registry);
    if (input_ == nullptr)
        return;
    org_kde_kwin_fake_input_authenticate(input_, "Brelin tests", "typing in test windows");
    wl_display_roundtrip(display_);
}

FakeInputKeyboard::~FakeInputKeyboard() {
    if (input_ != nullptr)
        org_kde_kwin_fake_input_destroy(input_);
    if (display_ != nullptr)
        wl_display_disconnect(display_);
}

std::pair<unsigned, bool> FakeInputKeyboard::keyOf(unsigned keysym) const {
    auto found = keys_.find(keysym);
    return found == keys_.end() ? std::pair<unsigned, bool>{0, false} : found->second;
}

void FakeInputKeyboard::send(unsigned keysym, bool pressed) {
    unsigned code = keyOf(keysym).first;
    if (input_ == nullptr || code == 0)
        return;
    org_kde_kwin_fake_input_keyboard_key(
        input_, code, pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    // Waits until the compositor has handled the request, so keys arrive in the order of the
    // calls.
    wl_display_roundtrip(display_);
}

} // namespace brelin::testing

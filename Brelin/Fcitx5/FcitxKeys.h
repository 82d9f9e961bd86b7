#pragma once

#include "Brelin/Platform/KeyPress.h"

#include <fcitx-utils/key.h>

namespace brelin::FcitxKeys {

// A key as fcitx5 hands it to an input method, before fcitx5 normalizes it: its symbol, its code and
// the modifier state.
KeyPress translate(const fcitx::Key& key, bool isRelease);

// The key fcitx5 sends to the client for `key`.
fcitx::Key keyOf(const KeyPress& key);

} // namespace brelin::FcitxKeys

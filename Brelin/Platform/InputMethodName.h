#pragma once

namespace brelin {

// The name IBus and fcitx5 know Brelin's input method by, and the one their settings store.
inline constexpr const char* inputMethodName = "brelin";

} // namespace brelin

#pragma once

#include <map>
#include <string>

namespace brelin::testing {

// fcitx5 loads the addon into itself, and with an addon built with the sanitizers their runtime comes
// in after fcitx5's own libraries. (Preloaded instead, it hangs fcitx5 as it starts, in gettext.)
// What fcitx5 itself leaves allocated at its end is no finding of Brelin's.
inline std::map<std::string, std::string> fcitx5Environment() {
    if (!BRELIN_ADDON_SANITIZED)
        return {};
    return {{"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}};
}

} // namespace brelin::testing

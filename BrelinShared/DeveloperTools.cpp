/*
 * Answers whether an application identifier belongs to a known terminal or code editor. `contains`
 * consults both tables: a hash lookup for identifiers listed in full, then a prefix scan for
 * families that share a beginning.
 */
#include "BrelinShared/DeveloperTools.h"

#include <algorithm>
#include <array>

namespace brelin::DeveloperTools {

const std::unordered_set<std::string_view>& bundleIdentifiers() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The views point into string literals, which need no owner.
    static const std::unordered_set<std::string_view> identifiers{
        "com.apple.Terminal",
        "com.googlecode.iterm2",
        "com.microsoft.VSCode",
        "com.microsoft.VSCodeInsiders",
        "com.todesktop.230313mzl4w4u92",
        "com.exafunction.windsurf",
        "dev.zed.Zed",
        "com.apple.dt.Xcode",
        "com.google.android.studio",
        "dev.warp.Warp-Stable",
        "com.mitchellh.ghostty",
        "net.kovidgoyal.kitty",
        "org.alacritty",
        // The same tools on Linux, by desktop-file id.
        "org.gnome.Terminal",
        "org.gnome.Console",
        "org.kde.konsole",
        "kitty",
        "Alacritty",
        "org.wezfurlong.wezterm",
        "com.gexperts.Tilix",
        "xfce4-terminal",
        "code",
        "code-insiders",
        "com.visualstudio.code",
        "codium",
        "zed",
    };
    return identifiers;
}

std::span<const std::string_view> bundleIdentifierPrefixes() {
    // Static storage is needed because the returned span only borrows the array.
    static constexpr std::array<std::string_view, 2> prefixes{"com.jetbrains.", "jetbrains-"};
    return prefixes;
}

bool contains(std::string_view bundleIdentifier) {
    if (bundleIdentifiers().contains(bundleIdentifier))
        return true;
    // For example, "jetbrains-idea" is not in the set but matches "jetbrains-".
    return std::ranges::any_of(bundleIdentifierPrefixes(),
                               [&](std::string_view prefix) { return bundleIdentifier.starts_with(prefix); });
}

} // namespace brelin::DeveloperTools

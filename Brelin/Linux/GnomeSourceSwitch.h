#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brelin {

// GNOME's input sources, in the order of its `sources` setting: (kind, id) as ("xkb", "us") or
// ("ibus", "brelin").
using GnomeSources = std::vector<std::pair<std::string, std::string>>;

// The writes that make an IBus engine GNOME Shell's current input source, as a program can make them.
// The shell keeps its most-recently-used order in memory and, when the list changes, selects the first
// source of that order still listed; it follows the order of the list itself only while it knows a
// single source. So the engine goes first in the list, and where the shell knows more than one source
// the list holds the engine alone until the shell has switched to it.
struct GnomeSourceSwitch {
    // Written at once.
    GnomeSources first;
    // Written once the shell has switched (or has had its moment to), when `first` is not the whole list.
    std::optional<GnomeSources> then;
    // The most-recently-used order, which the shell reads as it starts: the engine stays current at
    // the next login.
    GnomeSources lastUsed;

    static GnomeSourceSwitch toEngine(const GnomeSources& sources, const std::string& engine);
    bool operator==(const GnomeSourceSwitch&) const = default;
};

} // namespace brelin

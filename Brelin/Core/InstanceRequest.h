#pragma once

#include "Brelin/Core/ClipboardConversions.h"

#include <optional>
#include <string>
#include <string_view>

namespace brelin {

// What a later start of the application asks of the instance already running, as one line over its
// socket: to reopen (the settings window opens), or to convert the clipboard, which only the running
// instance can do for good, since a clipboard lives as long as the program that set it.
struct InstanceRequest {
    // None: reopen.
    std::optional<ClipboardConversion> convertingClipboard;

    bool operator==(const InstanceRequest&) const = default;

    std::string line() const;
    // None for a line that is no request, or asks for a conversion the menus do not offer.
    static std::optional<InstanceRequest> parse(std::string_view line);
};

} // namespace brelin

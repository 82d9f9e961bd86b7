#pragma once

#include "Brelin/Platform/InputContext.h"

#include <string>
#include <string_view>

namespace brelin {

// What the name of an IBus input context tells of its client: the toolkit's module names itself and
// the program ("gtk3-im:gedit", "gtk4-im:org.gnome.TextEditor"); Qt ("QIBusInputContext"), the XIM
// bridge ("xim") and GNOME Shell ("gnome-shell") name only themselves.
struct IbusClientName {
    ClientToolkit toolkit = ClientToolkit::unknown;
    std::string program;
    bool operator==(const IbusClientName&) const = default;

    static IbusClientName parse(std::string_view name);
};

} // namespace brelin

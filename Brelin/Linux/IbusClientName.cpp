/*
 * Splits a client name at its first colon and looks the front part up among the known toolkit
 * modules.
 */
#include "Brelin/Linux/IbusClientName.h"

#include <array>
#include <utility>

namespace brelin {

IbusClientName IbusClientName::parse(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, ClientToolkit>, 5> toolkits{{
        {"gtk3-im", ClientToolkit::gtk3},
        {"gtk4-im", ClientToolkit::gtk4},
        {"QIBusInputContext", ClientToolkit::qt},
        {"xim", ClientToolkit::xim},
        {"gnome-shell", ClientToolkit::gnomeShell},
    }};
    // "gtk3-im:gedit" gives gtk3 and "gedit". Without a colon the whole name is the module and
    // program stays empty; an unlisted module leaves the toolkit unknown.
    std::size_t colon = name.find(':');
    std::string_view module = name.substr(0, colon);
    IbusClientName result;
    for (const auto& [prefix, toolkit] : toolkits)
        if (module == prefix)
            result.toolkit = toolkit;
    if (colon != std::string_view::npos)
        result.program = std::string(name.substr(colon + 1));
    return result;
}

} // namespace brelin

/*
 * Moves an engine to the head of the source list: us, brelin, fr becomes brelin, us, fr, written
 * after brelin alone.
 */
#include "Brelin/Linux/GnomeSourceSwitch.h"

namespace brelin {

GnomeSourceSwitch GnomeSourceSwitch::toEngine(const GnomeSources& sources, const std::string& engine) {
    GnomeSources listed{{"ibus", engine}};
    for (const auto& source : sources)
        if (source != listed.front())
            listed.push_back(source);
    if (sources.size() <= 1)
        return {listed, std::nullopt, listed};
    return {{listed.front()}, listed, listed};
}

} // namespace brelin

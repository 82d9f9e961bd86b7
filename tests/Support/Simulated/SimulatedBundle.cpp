/*
 * An image is found only while its name is registered, and carries just that name.
 */
#include "tests/Support/Simulated/SimulatedBundle.h"

namespace brelin {

std::optional<Image> SimulatedBundle::image(std::string_view name) {
    if (images_.find(name) == images_.end())
        return std::nullopt;
    return Image{std::string(name)};
}

} // namespace brelin

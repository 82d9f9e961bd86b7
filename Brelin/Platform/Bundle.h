#pragma once

#include "BrelinShared/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

namespace brelin {

// An image resource, known by its name.
struct Image {
    std::string name;
    bool operator==(const Image&) const = default;
};

// The application's own bundle: its information dictionary and its resources.
class Bundle {
public:
    virtual ~Bundle() = default;

    // Empty when the bundle has none.
    virtual PropertyList::Dictionary infoDictionary() = 0;
    virtual std::optional<Image> image(std::string_view name) = 0;
    // The icon the system shows for the application; it always has one.
    virtual Image applicationIcon() = 0;
};

} // namespace brelin

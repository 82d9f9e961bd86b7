#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelin {

// An image resource, known by its name.
struct Image {
    std::string name;
    bool operator==(const Image&) const = default;
};

// What the program says of itself, as packaged.
struct ApplicationFacts {
    std::string name;
    std::optional<std::string> version; // "2.1"
    std::optional<std::string> build;   // "45"
    std::optional<std::string> author;
    std::optional<std::string> copyright;
    std::optional<std::string> requirement; // the oldest system it runs on: "IBus 1.5"
    bool operator==(const ApplicationFacts&) const = default;
};

// The program's own facts and resources.
class Bundle {
public:
    virtual ~Bundle() = default;

    virtual ApplicationFacts facts() = 0;
    virtual std::optional<Image> image(std::string_view name) = 0;
    // The icon the desktop shows for the application; it always has one.
    virtual Image applicationIcon() = 0;
};

} // namespace brelin

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brelin {

// The general pasteboard (clipboard), in the two representations the application converts.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // The plain text, when there is any.
    virtual std::optional<std::string> string() = 0;
    // The rich text as RTF data, when there is any.
    virtual std::optional<std::vector<std::uint8_t>> rtfData() = 0;
    // Removes every representation; must come before writing new contents.
    virtual void clearContents() = 0;
    virtual bool setString(const std::string& text) = 0;
    virtual bool setRtfData(const std::vector<std::uint8_t>& data) = 0;
};

} // namespace brelin

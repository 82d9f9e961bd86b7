#pragma once

#include "Brelin/Platform/Pasteboard.h"

#include <string>
#include <vector>

namespace brelin {

// The clipboard: plain text, RTF data, and the types of the other representations it holds
// (an image, HTML, an application's private data), whose contents do not matter here.
class SimulatedPasteboard final : public Pasteboard {
public:
    std::optional<std::string> string() override { return text_; }
    std::optional<std::vector<std::uint8_t>> rtfData() override { return rtf_; }
    void clearContents() override;
    bool setString(const std::string& text) override;
    bool setRtfData(const std::vector<std::uint8_t>& data) override;

    // Another application copies something else (an image, a file): none of the two representations.
    void holdOtherContents();
    bool holdsOtherContents() const { return !otherTypes_.empty(); }
    // Adds a representation of another type beside whatever the clipboard holds, as an
    // application writing several representations of one copy does.
    void addOtherRepresentation(std::string type);
    const std::vector<std::string>& otherTypes() const { return otherTypes_; }
    int changeCount() const { return changeCount_; }

private:
    std::optional<std::string> text_;
    std::optional<std::vector<std::uint8_t>> rtf_;
    std::vector<std::string> otherTypes_;
    int changeCount_ = 0;
};

} // namespace brelin

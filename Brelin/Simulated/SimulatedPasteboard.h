#pragma once

#include "Brelin/Platform/Pasteboard.h"

namespace brelin {

// The clipboard: plain text, RTF data, and a count of the other representations it holds.
class SimulatedPasteboard final : public Pasteboard {
public:
    std::optional<std::string> string() override { return text_; }
    std::optional<std::vector<std::uint8_t>> rtfData() override { return rtf_; }
    void clearContents() override;
    bool setString(const std::string& text) override;
    bool setRtfData(const std::vector<std::uint8_t>& data) override;

    // Another application copies something else (an image, a file): none of the two representations.
    void holdOtherContents();
    bool holdsOtherContents() const { return holdsOther_; }
    int changeCount() const { return changeCount_; }

private:
    std::optional<std::string> text_;
    std::optional<std::vector<std::uint8_t>> rtf_;
    bool holdsOther_ = false;
    int changeCount_ = 0;
};

} // namespace brelin

#pragma once

#include "Brelin/Platform/Pasteboard.h"

namespace brelin {

// The desktop clipboard through QClipboard: plain text, and RTF as `text/rtf`.
class QtPasteboard final : public Pasteboard {
public:
    std::optional<std::string> string() override;
    std::optional<std::vector<std::uint8_t>> rtfData() override;
    void clearContents() override;
    bool setString(const std::string& text) override;
    bool setRtfData(const std::vector<std::uint8_t>& data) override;

private:
    void publish();
    // What this process put on the clipboard since it last cleared it.
    std::optional<std::string> text_;
    std::optional<std::vector<std::uint8_t>> rtf_;
};

} // namespace brelin

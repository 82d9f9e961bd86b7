#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelin {

struct TextColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const TextColor&) const = default;
};

// The character formatting that survives a trip through the clipboard.
struct TextAttributes {
    // Empty when the text names no font.
    std::string fontName;
    // In half-points, RTF's own unit, so that sizes such as 10.5 pt compare exactly.
    int fontHalfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // No value: the reader's default colour.
    std::optional<TextColor> color;

    bool operator==(const TextAttributes&) const = default;
};

// A stretch of text (UTF-8) with one set of attributes. Line feeds end paragraphs, U+2028 breaks
// a line within one, tabs are tabs.
struct TextRun {
    std::string text;
    TextAttributes attributes;

    bool operator==(const TextRun&) const = default;
};

// Styled text as a list of runs. Built through `append`, no run is empty and neighbouring runs
// always differ in their attributes, so two equal texts have equal run lists.
struct RichText {
    std::vector<TextRun> runs;

    void append(std::string_view text, const TextAttributes& attributes);
    std::string string() const;

    bool operator==(const RichText&) const = default;
};

} // namespace brelin

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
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

// The name of a font, shared by every run set in it: a document may use one long name in very many
// runs, and each run holding a copy of its own would multiply the memory the name takes. Compares
// and prints as the text of the name.
class FontName {
public:
    FontName() = default;
    FontName(std::string name)
        : name_(name.empty() ? nullptr : std::make_shared<const std::string>(std::move(name))) {}
    FontName(const char* name) : FontName(std::string(name)) {}
    FontName(std::string_view name) : FontName(std::string(name)) {}

    const std::string& str() const { return name_ ? *name_ : none(); }
    bool empty() const { return !name_; }
    operator std::string_view() const { return str(); }
    // True when both refer to the same stored name (not merely an equal one).
    bool sharesStorageWith(const FontName& other) const { return name_ == other.name_; }

    friend bool operator==(const FontName& a, const FontName& b) {
        return a.name_ == b.name_ || a.str() == b.str();
    }
    friend std::ostream& operator<<(std::ostream& out, const FontName& name) { return out << name.str(); }

private:
    static const std::string& none() {
        static const std::string none;
        return none;
    }

    std::shared_ptr<const std::string> name_; // null for no name
};

// The character formatting that survives a trip through the clipboard.
struct TextAttributes {
    // Empty when the text names no font.
    FontName fontName;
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

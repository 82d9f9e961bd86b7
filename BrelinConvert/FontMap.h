#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brelin {

// Which font takes the place of another when the text in it changes encoding: legacy Vietnamese
// fonts (VNI, TCVN3) draw their own byte layout, so text converted to Unicode needs a Unicode font.
// Names match without regard to case or surrounding spaces.
class FontMap {
public:
    struct Replacement {
        std::string font;
        // The legacy font draws every letter as a capital (TCVN3's "H" fonts hold the lower-case
        // codes of toned capitals), so its text must be upper-cased to read the same.
        bool isCapitals = false;

        bool operator==(const Replacement&) const = default;
    };

    // An empty map.
    FontMap() = default;
    // The legacy VNI and TCVN3 fonts with their Unicode counterparts.
    static FontMap legacyToUnicode();

    // Adds or replaces one entry.
    void set(std::string_view from, std::string_view to, bool isCapitals = false);
    // The replacement for a font, or no value when it keeps its name.
    std::optional<Replacement> find(std::string_view font) const;

private:
    std::unordered_map<std::string, Replacement> entries_; // keyed by the folded name
};

} // namespace brelin

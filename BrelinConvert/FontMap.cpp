/*
 * Looks up replacement fonts by a folded form of their name. Storing and finding both fold the
 * name the same way, which is what makes differently written names meet; a name must otherwise
 * match whole, so ".VnTime" and ".VnTimeH" stay separate entries.
 */
#include "BrelinConvert/FontMap.h"

#include <array>

namespace brelin {

namespace {

// Folds ASCII letters only and leaves other bytes alone, so UTF-8 names stay intact. " .VnArial "
// becomes ".vnarial"; inner spaces are kept.
std::string folded(std::string_view name) {
    std::size_t first = name.find_first_not_of(' ');
    std::size_t last = name.find_last_not_of(' ');
    // A name that is empty or all spaces has no first character, and substr would throw on npos,
    // so it folds to an empty key.
    std::string key(first == std::string_view::npos ? std::string_view()
                                                    : name.substr(first, last - first + 1));
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

struct Entry {
    std::string_view from, to;
    bool isCapitals;
};

constexpr std::array legacyFonts{
    Entry{"VNI-Times", "Times New Roman", false},
    Entry{"VNI-Helve", "Arial", false},
    Entry{"VNI-Helve-Condense", "Arial Narrow", false},
    Entry{"VNI-Arial", "Arial", false},
    Entry{"VNI-Courier", "Courier New", false},
    Entry{".VnTime", "Times New Roman", false},
    Entry{".VnTimeH", "Times New Roman", true},
    Entry{".VnArial", "Arial", false},
    Entry{".VnArialH", "Arial", true},
    Entry{".VnArial Narrow", "Arial Narrow", false},
    Entry{".VnArial NarrowH", "Arial Narrow", true},
    Entry{".VnCourier", "Courier New", false},
    Entry{".VnCourier New", "Courier New", false},
};

} // namespace

FontMap FontMap::legacyToUnicode() {
    FontMap map;
    for (const Entry& e : legacyFonts)
        map.set(e.from, e.to, e.isCapitals);
    return map;
}

void FontMap::set(std::string_view from, std::string_view to, bool isCapitals) {
    // A later entry whose name folds to the same key replaces the earlier one, capitals flag
    // included.
    entries_[folded(from)] = Replacement{std::string(to), isCapitals};
}

std::optional<FontMap::Replacement> FontMap::find(std::string_view font) const {
    auto found = entries_.find(folded(font));
    if (found == entries_.end())
        return std::nullopt;
    return found->second;
}

} // namespace brelin

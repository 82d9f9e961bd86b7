/*
 * Turns encoding names from the command line into encodings and lists the same names for the help.
 * Both directions read the one alias table, so an entry added there is accepted and shown at once.
 */
#include "Brelin/Cli/EncodingName.h"

#include <algorithm>
#include <array>

namespace brelin::cli {

namespace {

struct Alias {
    std::string_view name;
    TextEncoding encoding;
};

// An encoding may have several entries; the help shows them in this order, so tcvn comes before
// abc.
constexpr std::array aliases{
    Alias{"utf8", TextEncoding::unicode},
    Alias{"utf-8", TextEncoding::unicode},
    Alias{"nfd", TextEncoding::unicodeDecomposed},
    Alias{"vni", TextEncoding::vniWindows},
    Alias{"tcvn", TextEncoding::tcvn3},
    Alias{"abc", TextEncoding::tcvn3},
};

// Folds A to Z and leaves other bytes alone, whatever the locale; texts of different lengths are
// unequal.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::optional<TextEncoding> encodingNamed(std::string_view name) {
    // Raw values are tried first, so an alias cannot hide one.
    for (TextEncoding e : allCases<TextEncoding>())
        if (equalIgnoringCase(name, rawValue(e)))
            return e;
    for (const Alias& alias : aliases)
        if (equalIgnoringCase(name, alias.name))
            return alias.encoding;
    return std::nullopt;
}

std::string encodingNames() {
    std::string names;
    for (TextEncoding e : allCases<TextEncoding>()) {
        names += (names.empty() ? "" : ", ") + std::string(rawValue(e));
        std::string friendly;
        for (const Alias& alias : aliases)
            if (alias.encoding == e)
                friendly += (friendly.empty() ? "" : ", ") + std::string(alias.name);
        if (!friendly.empty())
            names += " (" + friendly + ")";
    }
    return names;
}

} // namespace brelin::cli

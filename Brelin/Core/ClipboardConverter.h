#pragma once

#include "Brelin/Platform/Pasteboard.h"
#include "BrelinConvert/RichText.h"
#include "BrelinEngine/TextEncoding.h"

#include <array>
#include <cstddef>
#include <functional>

namespace brelin {

// Converts the clipboard's text between Unicode and the legacy encodings, keeping the fonts and
// styles of rich text. Runs on the main thread, in answer to a menu choice.
class ClipboardConverter {
public:
    struct Conversion {
        TextEncoding source;
        TextEncoding target;

        bool operator==(const Conversion&) const = default;
    };

    ClipboardConverter() = delete;

    // The conversions the menu offers, the four into Unicode first.
    static const std::array<Conversion, 8>& conversions();
    // Whether the menu offers it: none runs between two legacy encodings.
    static bool offers(Conversion conversion);

    // Replaces the pasteboard's contents with its converted plain text and, when it held RTF that
    // could be read, the converted RTF; every other representation is dropped. False, with the
    // pasteboard untouched, when it holds no text.
    static bool convert(Pasteboard& pasteboard, Conversion conversion);

private:
    // Each run on its own, so that a letter never joins with one from a run of other formatting.
    static RichText converted(const RichText& attributed, Conversion conversion);
};

} // namespace brelin

template <> struct std::hash<brelin::ClipboardConverter::Conversion> {
    std::size_t operator()(const brelin::ClipboardConverter::Conversion& c) const noexcept {
        return static_cast<std::size_t>(c.source) * 8 + static_cast<std::size_t>(c.target);
    }
};

#pragma once

#include "Brelin/Core/ClipboardConverter.h"
#include "Brelin/Platform/Pasteboard.h"

#include <functional>
#include <optional>
#include <vector>

namespace brelin {

// One conversion of the clipboard's text, from one encoding to another.
using ClipboardConversion = ClipboardConverter::Conversion;

// What the status menu needs of the clipboard converter: the conversions it offers, in menu order,
// and running one on a pasteboard (false when there was nothing to convert). Held as functions so
// that the menu can be exercised with a converter of the test's own.
struct ClipboardConversions {
    std::function<std::vector<ClipboardConversion>()> conversions;
    std::function<bool(Pasteboard&, const ClipboardConversion&)> convert;

    // The application's clipboard converter.
    static ClipboardConversions converter();
};

// The entries of a clipboard menu: the conversions in order, with a separator (none) between those
// into Unicode and those out of it.
std::vector<std::optional<ClipboardConversion>>
clipboardMenuEntries(const std::vector<ClipboardConversion>& conversions);

} // namespace brelin

#pragma once

#include "BrelinEngine/RawValue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelin {

// The encoding of typed output: Unicode, or VNI Windows carried as characters U+0000–U+00FF.
enum class OutputEncoding { unicode, vniWindows };

template <> struct EnumCases<OutputEncoding> {
    static constexpr std::array cases{OutputEncoding::unicode, OutputEncoding::vniWindows};
    static std::string_view rawValue(OutputEncoding e) {
        return e == OutputEncoding::vniWindows ? "vniWindows" : "unicode";
    }
};

// The text in the encoding: unchanged for Unicode; for VNI Windows each Vietnamese letter with a
// mark or a tone becomes its VNI form and everything else stays.
std::string encode(OutputEncoding encoding, std::string_view text);
// The same for a text made to be encoded: one that stays as it is comes back without a copy.
std::string encodeOwned(OutputEncoding encoding, std::string&& text);
// The same, appended to `out`.
void appendEncoded(OutputEncoding encoding, std::string_view text, std::string& out);

// VNI Windows when a font name begins with "vni-" or "vni " (any case), Unicode when names exist but
// none does, no value for no names.
std::optional<OutputEncoding> detectedEncoding(const std::vector<std::string>& fontNames);

} // namespace brelin

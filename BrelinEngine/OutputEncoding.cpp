#include "BrelinEngine/OutputEncoding.h"

#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VniWindowsTable.h"

namespace brelin {

namespace {

void appendVni(std::string_view text, std::string& out) {
    const auto& table = VniWindowsTable::encoded();
    unicode::forEachGrapheme(text, [&](std::string_view character) {
        if (character.size() == 1) {
            out += character;
            return;
        }
        // Engine output is one precomposed scalar per letter; other spellings are composed first.
        std::optional<char32_t> scalar = unicode::onlyScalar(character);
        if (!scalar)
            scalar = unicode::onlyScalar(unicode::nfc(character));
        if (scalar) {
            if (auto found = table.find(*scalar); found != table.end()) {
                out += found->second;
                return;
            }
        }
        out += character;
    });
}

} // namespace

void appendEncoded(OutputEncoding encoding, std::string_view text, std::string& out) {
    if (encoding == OutputEncoding::unicode || unicode::isAscii(text))
        out += text;
    else
        appendVni(text, out);
}

std::string encode(OutputEncoding encoding, std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    appendEncoded(encoding, text, out);
    return out;
}

std::optional<OutputEncoding> detectedEncoding(const std::vector<std::string>& fontNames) {
    if (fontNames.empty())
        return std::nullopt;
    for (const std::string& name : fontNames) {
        std::string lower = unicode::toLower(name);
        if (lower.starts_with("vni-") || lower.starts_with("vni "))
            return OutputEncoding::vniWindows;
    }
    return OutputEncoding::unicode;
}

} // namespace brelin

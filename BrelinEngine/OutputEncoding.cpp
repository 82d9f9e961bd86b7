#include "BrelinEngine/OutputEncoding.h"

#include "BrelinEngine/ScalarMap.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VniWindowsTable.h"

namespace brelin {

namespace {

// Laid out flat: this runs on every keystroke and over whole documents.
const ScalarMap& vniForms() {
    static const ScalarMap map(VniWindowsTable::encoded());
    return map;
}

void appendVni(std::string_view text, std::string& out) {
    const ScalarMap& forms = vniForms();
    unicode::forEachCharacter(text, [&](const unicode::Character& c) {
        // Engine output is one precomposed scalar per letter; other spellings are composed first.
        char32_t scalar = c.scalar;
        // A letter written as base plus combining marks has no single scalar to look up until NFC
        // joins it; if it doesn't join into one, 0 is used.
        if (scalar == 0)
            scalar = unicode::onlyScalar(unicode::nfc(c.text)).value_or(0);
        std::string_view form = forms.find(scalar);
        out += form.empty() ? c.text : form;
    });
}

bool staysAsIs(OutputEncoding encoding, std::string_view text) {
    return encoding == OutputEncoding::unicode || unicode::isAscii(text);
}

} // namespace

void appendEncoded(OutputEncoding encoding, std::string_view text, std::string& out) {
    if (staysAsIs(encoding, text))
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

std::string encodeOwned(OutputEncoding encoding, std::string&& text) {
    if (staysAsIs(encoding, text))
        return std::move(text);
    return encode(encoding, std::string_view(text));
}

std::optional<OutputEncoding> detectedEncoding(const std::vector<std::string>& fontNames) {
    if (fontNames.empty())
        return std::nullopt;
    // One VNI name is enough, wherever it stands in the list.
    for (const std::string& name : fontNames) {
        std::string lower = unicode::toLower(name);
        if (lower.starts_with("vni-") || lower.starts_with("vni "))
            return OutputEncoding::vniWindows;
    }
    return OutputEncoding::unicode;
}

} // namespace brelin

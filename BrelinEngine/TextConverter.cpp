/*
 * Converts text between encodings with composed Unicode as the meeting point, so each encoding
 * needs one way in and one way out instead of a path to every other. `decode` produces the
 * composed form and `encodeComposed` takes it from there; the public `encode` composes its input
 * first.
 */
#include "BrelinEngine/TextConverter.h"

#include "BrelinEngine/LegacyDecoding.h"
#include "BrelinEngine/OutputEncoding.h"
#include "BrelinEngine/ScalarMap.h"
#include "BrelinEngine/Tcvn3Table.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/ViqrDecoder.h"
#include "BrelinEngine/ViqrEncoder.h"

namespace brelin::TextConverter {

namespace {

// Each byte is kept as the UTF-8 text of the character with that number, so 0xB8 becomes U+00B8,
// two bytes long. Built once, on first use.
const ScalarMap& tcvn3Forms() {
    static const ScalarMap map = [] {
        std::unordered_map<char32_t, std::string> forms;
        for (const auto& [letter, byte] : Tcvn3Table::bytes())
            forms.emplace(letter, unicode::fromScalar(byte));
        return ScalarMap(forms);
    }();
    return map;
}

std::string encodeTcvn3(std::string_view composed) {
    const ScalarMap& forms = tcvn3Forms();
    std::string out;
    out.reserve(composed.size());
    unicode::forEachCharacter(composed, [&](const unicode::Character& c) {
        std::string_view form = forms.find(c.scalar);
        // A character without a TCVN3 form, such as an ASCII letter, is copied as it stands.
        out += form.empty() ? c.text : form;
    });
    return out;
}

// The text must already be composed; the table lookups are keyed by precomposed letters.
std::string encodeComposed(std::string_view composed, TextEncoding target) {
    switch (target) {
    case TextEncoding::unicode:
        return std::string(composed);
    case TextEncoding::unicodeDecomposed:
        return unicode::nfd(composed);
    case TextEncoding::vniWindows:
        return brelin::encode(OutputEncoding::vniWindows, composed);
    case TextEncoding::tcvn3:
        return encodeTcvn3(composed);
    case TextEncoding::viqr:
        return ViqrEncoder::encode(composed);
    }
    // Reached only by a value outside the enumeration, as each case returns.
    return std::string(composed);
}

// Taken by value so that text already composed is handed back without normalising it again.
std::string composed(std::string text) {
    if (unicode::isNfc(text))
        return text;
    return unicode::nfc(text);
}

} // namespace

std::string decode(std::string_view text, TextEncoding source) {
    switch (source) {
    case TextEncoding::unicode:
    case TextEncoding::unicodeDecomposed:
        return unicode::nfc(text);
    case TextEncoding::vniWindows:
        return composed(LegacyDecoding::decode(text, LegacyDecoding::vniWindows()));
    case TextEncoding::tcvn3:
        return composed(LegacyDecoding::decode(text, LegacyDecoding::tcvn3()));
    case TextEncoding::viqr:
        return ViqrDecoder::decode(text);
    }
    return unicode::nfc(text);
}

std::string decodeBytes(std::string_view bytes, TextEncoding source) {
    if (source == TextEncoding::vniWindows)
        return LegacyDecoding::decodeBytes(bytes, LegacyDecoding::vniWindows());
    if (source == TextEncoding::tcvn3)
        return LegacyDecoding::decodeBytes(bytes, LegacyDecoding::tcvn3());
    // The other encodings are read as one character per byte, U+0000 to U+00FF, and then decoded
    // as text.
    return decode(unicode::fromLatin1(bytes), source);
}

std::string encode(std::string_view text, TextEncoding target) {
    // Checking first spares building a second string when the text is already composed.
    if (unicode::isNfc(text))
        return encodeComposed(text, target);
    return encodeComposed(unicode::nfc(text), target);
}

std::string convert(std::string_view text, TextEncoding source, TextEncoding target) {
    // The decoded text is already composed, so encoding skips that step.
    std::string decoded = decode(text, source);
    return target == TextEncoding::unicode ? decoded : encodeComposed(decoded, target);
}

} // namespace brelin::TextConverter

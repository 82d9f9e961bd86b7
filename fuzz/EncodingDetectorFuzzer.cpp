// Feeds arbitrary bytes to the encoding detector, whole and as a cut prefix, and checks its answer:
// one of the five encodings, scores that add up, Unicode only for UTF-8 and an 8-bit encoding only
// for input that is not UTF-8 (ASCII included).

#include "BrelinEngine/EncodingDetector.h"
#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void check(std::string_view bytes, bool isWhole) {
    using brelin::TextEncoding;
    brelin::EncodingDetection d = brelin::EncodingDetector::detect(bytes, isWhole);
    if (std::ranges::find(brelin::allCases<TextEncoding>(), d.encoding) ==
        brelin::allCases<TextEncoding>().end())
        __builtin_trap();
    if (!(d.confidence >= 0.0 && d.confidence <= 1.0))
        __builtin_trap();
    for (const brelin::EncodingScore& score : d.scores)
        if (score.plausibleWords > score.words)
            __builtin_trap();
    if (!d.isDecisive && d.scores.size() < 2)
        __builtin_trap();
    if (!d.scores.empty() && d.scores.front().encoding != d.encoding)
        __builtin_trap();
    std::string_view prefix = bytes.substr(0, brelin::EncodingDetector::prefixSize);
    bool isAscii = brelin::unicode::isAscii(prefix);
    bool isEightBit = d.encoding == TextEncoding::vniWindows || d.encoding == TextEncoding::tcvn3;
    std::string_view uncut =
        isWhole ? prefix : prefix.substr(0, brelin::unicode::lengthWithoutCutSequence(prefix));
    if ((isAscii || brelin::unicode::isValidUtf8(uncut)) && isEightBit)
        __builtin_trap();
    if (d.encoding == TextEncoding::unicodeDecomposed &&
        !brelin::unicode::isValidUtf8(prefix.substr(0, brelin::unicode::lengthWithoutCutSequence(prefix))))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes, true);
    check(bytes, false);
    return 0;
}

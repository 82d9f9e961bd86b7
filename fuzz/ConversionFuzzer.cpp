// Feeds arbitrary bytes to every decoder and encoder of the text converter: nothing may crash, every
// result must be well-formed UTF-8, and decoding legacy bytes directly must agree with decoding
// their text.

#include "BrelinEngine/LegacyDecoding.h"
#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace brelin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto* map : {&LegacyDecoding::vniWindows(), &LegacyDecoding::tcvn3()})
        if (LegacyDecoding::decodeBytes(bytes, *map) !=
            LegacyDecoding::decode(unicode::fromLatin1(bytes), *map))
            std::abort();
    std::string text = unicode::isValidUtf8(bytes) ? std::string(bytes) : unicode::fromLatin1(bytes);
    for (TextEncoding source : allCases<TextEncoding>())
        for (TextEncoding target : allCases<TextEncoding>())
            if (!unicode::isValidUtf8(TextConverter::convert(text, source, target)))
                std::abort();
    return 0;
}
